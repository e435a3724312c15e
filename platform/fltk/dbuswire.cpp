// D-Bus messages as bytes. A message is a fixed header (byte order,
// type, flags, version, the body's length, the serial), an array of header
// fields (code, variant), padding to 8, then the body; every value is
// aligned to its size from the message's start. See dbuswire.h.
#include "dbuswire.h"

#include <string.h>

// Containers inside containers, variants included: deeper is refused,
// which also bounds the recursion below.
#define DEPTH_MAX 64
// The longest array the protocol allows.
#define ARRAY_MAX (1UL << 26)

// Works byte by byte, so p needs no alignment and this machine's order does not matter. The bytes
// 01 00 00 00 give 1 when little-endian and 0x01000000 when big-endian. The cast comes before the
// shift because a byte of 0x80 or more shifted by 24 would not fit an int.
static unsigned Get32(const unsigned char *p, int big)
{
    return big ? (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3]
               : (unsigned)p[3] << 24 | (unsigned)p[2] << 16 | (unsigned)p[1] << 8 | p[0];
}

long DbusMessageLength(const unsigned char *data, unsigned size)
{
    if (size < 16)
        return 0;
    if ((data[0] != 'l' && data[0] != 'B') || data[3] != 1)
        return -1;
    unsigned long body = Get32(data + 4, data[0] == 'B'), fields = Get32(data + 12, data[0] == 'B');
    // Both figures are bounded before they are added, so the sum below cannot wrap even where
    // unsigned long has 32 bits.
    if (fields > ARRAY_MAX || body > (unsigned long)DBUS_MESSAGE_MAX)
        return -1;
    // Only the header fields are padded: 61 bytes of fields and a body of 10 give 16 + 64 + 10 =
    // 90.
    unsigned long length = 16 + ((fields + 7) & ~7UL) + body;
    return length > (unsigned long)DBUS_MESSAGE_MAX ? -1 : (long)length;
}

/* Reading */

// The next size bytes after padding to align, or null when they are not
// all in the message.
static const unsigned char *Take(DbusCursor *c, int align, unsigned size)
{
    if (c->Failed)
        return NULL;
    unsigned length = c->Message->Length;
    // The mask needs align to be a power of two: At 5 with align 4 gives 8. At is an offset, so
    // the alignment counts from the message's start, wherever Data lies in memory.
    unsigned at = (c->At + (unsigned)align - 1) & ~((unsigned)align - 1);
    // Written as a subtraction so that a huge size cannot wrap at + size. The first test keeps
    // length - at from wrapping in turn. A size of 0 at the very end is accepted.
    if (at > length || size > length - at) {
        c->Failed = 1;
        return NULL;
    }
    c->At = at + size;
    return c->Message->Data + at;
}

static void Fail(DbusCursor *c)
{
    c->Failed = 1;
}

void DbusAlign(DbusCursor *c, int align)
{
    Take(c, align, 0);
}

DbusCursor DbusBody(const DbusMessage *m)
{
    // With an empty body At equals the message's length, so the first read of a value fails.
    DbusCursor c = { m, m->Body, 0 };
    return c;
}

unsigned DbusReadU32(DbusCursor *c)
{
    const unsigned char *p = Take(c, 4, 4);
    return p ? Get32(p, c->Message->Big) : 0;
}

int DbusReadBool(DbusCursor *c)
{
    unsigned value = DbusReadU32(c);
    if (value > 1)
        Fail(c);
    return c->Failed ? 0 : (int)value;
}

// length bytes and the NUL after them, with no NUL among them.
static const char *Characters(DbusCursor *c, unsigned length)
{
    // A length of 0xFFFFFFFF would make length + 1 wrap to 0, and Take would then succeed without
    // covering a byte. This test rules that out.
    if (c->Failed || length >= c->Message->Length) {
        Fail(c);
        return NULL;
    }
    const unsigned char *p = Take(c, 1, length + 1);
    if (!p || p[length] || memchr(p, 0, length)) {
        Fail(c);
        return NULL;
    }
    return (const char *)p;
}

const char *DbusReadString(DbusCursor *c)
{
    unsigned length = DbusReadU32(c);
    return Characters(c, length);
}

const char *DbusReadSignature(DbusCursor *c)
{
    // A signature's length is a single byte without alignment, unlike a string's, which is an
    // aligned 32-bit figure.
    const unsigned char *length = Take(c, 1, 1);
    return length ? Characters(c, *length) : NULL;
}

unsigned DbusEnterArray(DbusCursor *c, int align)
{
    unsigned length = DbusReadU32(c);
    if (length > ARRAY_MAX)
        Fail(c);
    // The padding before the first element is not part of the array's length, so it is passed
    // before the end is worked out, for an empty array too. With the length at 16, a value of 8
    // and align 8, At goes from 20 to 24 and the end is 32.
    DbusAlign(c, align);
    if (c->Failed || length > c->Message->Length - c->At) {
        Fail(c);
        // The 0 is no usable end, but Failed is set by now and DbusInArray answers false whatever
        // the end.
        return 0;
    }
    return c->At + length;
}

bool DbusInArray(DbusCursor *c, unsigned end)
{
    // The last element must stop exactly at the end; one that reads beyond it has broken the
    // array's length.
    if (!c->Failed && c->At > end)
        Fail(c);
    return !c->Failed && c->At < end;
}

// The alignment of a value of a type; 0 for no type.
static int Alignment(char type)
{
    switch (type) {
    // A variant starts with its signature, hence 1; the value inside aligns itself when it is
    // read.
    case 'y': case 'g': case 'v':
        return 1;
    case 'n': case 'q':
        return 2;
    case 'b': case 'i': case 'u': case 'h': case 's': case 'o': case 'a':
        return 4;
    case 'x': case 't': case 'd': case '(': case '{':
        return 8;
    }
    return 0;
}

// The rest of the signature after one complete type, or null.
static const char *TypeEnd(const char *signature, int depth)
{
    if (depth > DEPTH_MAX)
        return NULL;
    char type = *signature;
    // An array has no closing mark: it ends where its element type ends, so for "aus" the rest is
    // "s".
    if (type == 'a')
        return TypeEnd(signature + 1, depth + 1);
    if (type == '(' || type == '{') {
        char close = type == '(' ? ')' : '}';
        // An empty structure is refused. It would take no bytes, and an array of them would keep
        // the loop in Skip from ever reaching the array's end.
        if (*++signature == close)
            return NULL;
        // An unclosed "(s" ends here too: the NUL has no alignment, so TypeEnd gives null for it.
        while (signature && *signature != close)
            signature = TypeEnd(signature, depth + 1);
        return signature ? signature + 1 : NULL;
    }
    return Alignment(type) ? signature + 1 : NULL;
}

// Walks the signature and the bytes together, and returns the place after the type it consumed.
// The depth is handed on through variants, since each brings a signature of its own and could
// otherwise nest without limit.
static const char *Skip(DbusCursor *c, const char *signature, int depth)
{
    if (depth > DEPTH_MAX)
        Fail(c);
    if (c->Failed)
        return NULL;
    char type = *signature;
    switch (type) {
    case 'y':
        Take(c, 1, 1);
        break;
    case 'n': case 'q':
        Take(c, 2, 2);
        break;
    case 'i': case 'u': case 'h':
        Take(c, 4, 4);
        break;
    case 'x': case 't': case 'd':
        Take(c, 8, 8);
        break;
    case 'b':
        DbusReadBool(c);
        break;
    case 's': case 'o':
        DbusReadString(c);
        break;
    case 'g':
        DbusReadSignature(c);
        break;
    case 'v': {
        const char *inner = DbusReadSignature(c);
        const char *rest = inner ? Skip(c, inner, depth + 1) : NULL;
        // A variant holds exactly one complete type: "ss" would leave "s" over, and an empty
        // signature fails inside Skip.
        if (!rest || *rest)
            Fail(c);
        break;
    }
    case 'a': {
        // The end of the element type comes from the signature alone, because an empty array has
        // no value to walk. The loop below starts from the same element for each value.
        const char *element = signature + 1, *after = TypeEnd(element, depth + 1);
        if (!after) {
            Fail(c);
            break;
        }
        unsigned end = DbusEnterArray(c, Alignment(*element));
        while (DbusInArray(c, end))
            Skip(c, element, depth + 1);
        return c->Failed ? NULL : after;
    }
    case '(': case '{': {
        char close = type == '(' ? ')' : '}';
        DbusAlign(c, 8);
        if (*++signature == close)
            Fail(c);
        // When Skip fails it returns null, but Failed is then set and is tested before signature
        // is read again.
        while (!c->Failed && *signature != close)
            signature = Skip(c, signature, depth + 1);
        return c->Failed ? NULL : signature + 1;
    }
    default:
        Fail(c);
    }
    return c->Failed ? NULL : signature + 1;
}

const char *DbusSkip(DbusCursor *c, const char *signature)
{
    return Skip(c, signature, 0);
}

int DbusReadVariantBool(DbusCursor *c)
{
    const char *type = DbusReadSignature(c);
    // A boolean other than 0 or 1 gives 0 here with Failed set, so a caller has to look at Failed
    // before it trusts the value.
    if (type && !strcmp(type, "b"))
        return DbusReadBool(c);
    const char *rest = type ? DbusSkip(c, type) : NULL;
    if (!rest || *rest)
        Fail(c);
    return -1;
}

bool DbusReadBoolProperties(DbusCursor *c, const char *const *names, int *values, int count)
{
    int read[8];
    if (count < 0 || count > 8)
        return false;
    // The copy starts from the caller's values, so a name the dictionary lacks keeps what it had;
    // values must be filled in beforehand. If a name comes twice, the later one counts.
    memcpy(read, values, sizeof *values * (size_t)count);
    unsigned end = DbusEnterArray(c, 8);
    while (DbusInArray(c, end)) {
        DbusAlign(c, 8);
        const char *name = DbusReadString(c);
        int value = DbusReadVariantBool(c);
        for (int i = 0; name && value >= 0 && i < count; i++)
            if (!strcmp(name, names[i]))
                read[i] = value;
    }
    if (c->Failed)
        return false;
    memcpy(values, read, sizeof *values * (size_t)count);
    return true;
}

// The type each header field's code must have: path, interface, member,
// error name, reply serial, destination, sender, signature, descriptors.
static const char FieldTypes[] = "?osssussgu";

bool DbusReadHeader(const unsigned char *data, unsigned length, DbusMessage *m)
{
    memset(m, 0, sizeof *m);
    // The length must match exactly: a message cut short or with bytes after it is refused. On
    // this return the strings in m are still null, not empty.
    if (DbusMessageLength(data, length) != (long)length)
        return false;
    m->Data = data;
    m->Length = length;
    m->Big = data[0] == 'B';
    m->Type = data[1];
    m->Flags = data[2];
    m->Path = m->Interface = m->Member = m->ErrorName = m->Destination = m->Sender = m->Signature = "";
    // Offset 4 holds the body's length, 8 the serial and 12 the length of the fields, which start
    // at 16.
    DbusCursor c = { m, 4, 0 };
    unsigned bodyLength = DbusReadU32(&c);
    m->Serial = DbusReadU32(&c);
    unsigned end = DbusEnterArray(&c, 8);
    while (DbusInArray(&c, end)) {
        DbusAlign(&c, 8);
        const unsigned char *code = Take(&c, 1, 1);
        const char *type = DbusReadSignature(&c);
        // A type that is not null means that Take succeeded before it, so code can be read here.
        if (!type || !*code) {
            Fail(&c);
            break;
        }
        // Fields of codes to come are passed over.
        if (*code >= sizeof FieldTypes - 1) {
            const char *rest = DbusSkip(&c, type);
            if (!rest || *rest)
                Fail(&c);
            continue;
        }
        if (type[0] != FieldTypes[*code] || type[1]) {
            Fail(&c);
            break;
        }
        // The null entries are never written through: code 0 was refused above, and 5 and 9 have
        // type 'u', which takes the other branch.
        const char **text[] = { NULL, &m->Path, &m->Interface, &m->Member, &m->ErrorName, NULL,
                                &m->Destination, &m->Sender, &m->Signature, NULL };
        if (*type == 'u') {
            unsigned value = DbusReadU32(&c);
            // Code 9 is also a 'u'; its value is read to move the cursor on, and dropped.
            if (*code == 5)
                m->ReplySerial = value;
        } else {
            const char *value = *type == 'g' ? DbusReadSignature(&c) : DbusReadString(&c);
            if (value)
                *text[*code] = value;
        }
    }
    DbusAlign(&c, 8);
    // Fields of 61 bytes end at 77, so the body starts at 80.
    m->Body = c.At;
    if (c.Failed || !m->Serial || m->Body + bodyLength != length)
        return false;
    switch (m->Type) {
    case DBUS_METHOD_CALL:
        // A call may come without an interface; a signal may not.
        return *m->Path && *m->Member;
    case DBUS_SIGNAL:
        return *m->Path && *m->Interface && *m->Member;
    case DBUS_ERROR:
        return *m->ErrorName && m->ReplySerial;
    case DBUS_METHOD_RETURN:
        return m->ReplySerial != 0;
    case 0:
        return false;
    }
    // A message of a type to come is read, and left alone by its reader.
    return true;
}

/* Writing, in this machine's byte order */

struct Writer {
    unsigned char *Data;
    // At never exceeds Size, which the subtraction in PutBytes relies on. Once Failed is set
    // nothing more is written, so callers test it only in Finish.
    unsigned Size, At;
    int Failed;
};

static void PutBytes(Writer *w, const void *bytes, unsigned count)
{
    if (w->Failed || count > w->Size - w->At) {
        w->Failed = 1;
        return;
    }
    memcpy(w->Data + w->At, bytes, count);
    w->At += count;
}

static void PutByte(Writer *w, unsigned char byte)
{
    PutBytes(w, &byte, 1);
}

static void PutPad(Writer *w, unsigned align)
{
    // Without the test of Failed this would loop for ever on a full buffer, as At would no longer
    // move.
    while (!w->Failed && w->At % align)
        PutByte(w, 0);
}

static void PutU32(Writer *w, unsigned value)
{
    PutPad(w, 4);
    PutBytes(w, &value, 4);
}

static void PutString(Writer *w, const char *s)
{
    size_t length = strlen(s);
    // Tested before the length is narrowed to unsigned, which could turn a huge one into a small
    // one.
    if (length > w->Size) {
        w->Failed = 1;
        return;
    }
    PutU32(w, (unsigned)length);
    // The NUL is written but is not counted in the length.
    PutBytes(w, s, (unsigned)length + 1);
}

static void PutField(Writer *w, int code, char type, const char *value)
{
    // The field's code, then the variant's signature: its length 1, the type and a NUL. These four
    // bytes after a multiple of 8 leave a string's length already aligned to 4.
    const unsigned char head[] = { (unsigned char)code, 1, (unsigned char)type, 0 };
    PutPad(w, 8);
    PutBytes(w, head, sizeof head);
    if (type == 'g') {
        size_t length = strlen(value);
        if (length > 255)
            w->Failed = 1;
        PutByte(w, (unsigned char)length);
        PutBytes(w, value, (unsigned)length + 1);
    } else
        PutString(w, value);
}

static void PutFieldU32(Writer *w, int code, unsigned value)
{
    const unsigned char head[] = { (unsigned char)code, 1, 'u', 0 };
    PutPad(w, 8);
    PutBytes(w, head, sizeof head);
    PutU32(w, value);
}

static Writer Start(unsigned char *buffer, unsigned size, int type, int flags, unsigned serial)
{
    const unsigned one = 1;
    Writer w = { buffer, size, 0, 0 };
    // The lowest-addressed byte of one is 1 only on a little-endian machine, so the mark agrees
    // with the values PutU32 copies as they lie in memory.
    const unsigned char head[] = { *(const unsigned char *)&one ? (unsigned char)'l' : (unsigned char)'B',
                                   (unsigned char)type, (unsigned char)flags, 1 };
    PutBytes(&w, head, sizeof head);
    PutU32(&w, 0);   // the body's length, once known
    // The serial must not be 0: DbusReadHeader refuses such a message.
    PutU32(&w, serial);
    PutU32(&w, 0);   // the header fields' length, once known
    return w;
}

static void Put32At(Writer *w, unsigned at, unsigned value)
{
    if (!w->Failed)
        memcpy(w->Data + at, &value, 4);
}

// Ends the header fields; the offset of the body.
static unsigned StartBody(Writer *w)
{
    // The length is taken before the padding, which belongs to neither the fields nor the body.
    Put32At(w, 12, w->At - 16);
    PutPad(w, 8);
    return w->At;
}

static unsigned Finish(Writer *w, unsigned body)
{
    Put32At(w, 4, w->At - body);
    return w->Failed ? 0 : w->At;
}

unsigned DbusMethodCall(unsigned char *buffer, unsigned size, unsigned serial, int flags,
                        const char *destination, const char *path, const char *interface,
                        const char *member, const char *const *arguments, int count)
{
    char signature[9] = "";
    // Eight arguments at most, which leaves the ninth character as the signature's NUL.
    if (count < 0 || count >= (int)sizeof signature)
        return 0;
    memset(signature, 's', (size_t)count);
    Writer w = Start(buffer, size, DBUS_METHOD_CALL, flags, serial);
    PutField(&w, 1, 'o', path);
    PutField(&w, 2, 's', interface);
    PutField(&w, 3, 's', member);
    PutField(&w, 6, 's', destination);
    // A call without arguments has an empty body and carries no signature field.
    if (count)
        PutField(&w, 8, 'g', signature);
    unsigned body = StartBody(&w);
    for (int i = 0; i < count; i++)
        PutString(&w, arguments[i]);
    return Finish(&w, body);
}

unsigned DbusErrorReply(unsigned char *buffer, unsigned size, unsigned serial, const DbusMessage *call,
                        const char *error)
{
    Writer w = Start(buffer, size, DBUS_ERROR, DBUS_NO_REPLY_EXPECTED, serial);
    PutField(&w, 4, 's', error);
    PutFieldU32(&w, 5, call->Serial);
    // Sender is empty when the call's header had none; the reply then names no destination.
    if (*call->Sender)
        PutField(&w, 6, 's', call->Sender);
    // StartBody runs before Finish is entered, so the body begins where the message ends and its
    // length is 0.
    return Finish(&w, StartBody(&w));
}
