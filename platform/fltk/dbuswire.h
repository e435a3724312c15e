// D-Bus messages as bytes, as far as the accessibility status client
// (a11ystatus.cpp) needs them: how long a message is, its header, the
// values of its body, and the method calls and error replies it sends.
// The bytes come from another process: every length, offset and type is
// checked against the message before it is used, and a message that breaks
// the format reads as nothing. No toolkit, no allocation; the fuzz target
// and the table test link this file alone.
#ifndef VASKEREL_DBUSWIRE_H
#define VASKEREL_DBUSWIRE_H

enum { DBUS_METHOD_CALL = 1, DBUS_METHOD_RETURN = 2, DBUS_ERROR = 3, DBUS_SIGNAL = 4 };
enum { DBUS_NO_REPLY_EXPECTED = 1, DBUS_NO_AUTO_START = 2 };

// The longest message the protocol allows, header included.
#define DBUS_MESSAGE_MAX (1L << 27)

// One whole message, read; the strings point into its bytes, empty when
// the header does not have them.
struct DbusMessage {
    const unsigned char *Data;
    unsigned Length;
    int Big;                   // big-endian
    int Type, Flags;
    unsigned Serial, ReplySerial;
    const char *Path, *Interface, *Member, *ErrorName, *Destination, *Sender, *Signature;
    unsigned Body;             // the body's offset in Data
};

// A place in a message. A read that would go past the message's end, or
// that finds a value the format forbids, sets Failed; after that every read
// gives 0 or null and moves nothing.
struct DbusCursor {
    const DbusMessage *Message;
    unsigned At;
    int Failed;
};

// The length of the message whose first size bytes are at data: 0 while
// its fixed header (16 bytes) is not all there, -1 for bytes that are no
// message.
long DbusMessageLength(const unsigned char *data, unsigned size);
// Reads the header of a whole message of length bytes; false if it breaks
// the format.
bool DbusReadHeader(const unsigned char *data, unsigned length, DbusMessage *m);

// A cursor at the start of the message's body.
DbusCursor DbusBody(const DbusMessage *m);
unsigned DbusReadU32(DbusCursor *c);
int DbusReadBool(DbusCursor *c);
// A string or an object path, without a NUL inside it.
const char *DbusReadString(DbusCursor *c);
const char *DbusReadSignature(DbusCursor *c);
// An array whose elements align to align bytes: the offset where it ends.
// The elements are read while DbusInArray says so.
unsigned DbusEnterArray(DbusCursor *c, int align);
bool DbusInArray(DbusCursor *c, unsigned end);
void DbusAlign(DbusCursor *c, int align);
// Passes over one value of the type at the start of signature: the rest of
// the signature, or null.
const char *DbusSkip(DbusCursor *c, const char *signature);
// A variant holding a boolean: its value, or -1 for any other type, which
// is passed over.
int DbusReadVariantBool(DbusCursor *c);
// A dictionary of properties, a{sv}: the booleans among them named in
// names go into values; false, and values left as they were, if the
// dictionary breaks the format. At most 8 names.
bool DbusReadBoolProperties(DbusCursor *c, const char *const *names, int *values, int count);

// A method call with string arguments, in buffer: its length, or 0 if it
// does not fit.
unsigned DbusMethodCall(unsigned char *buffer, unsigned size, unsigned serial, int flags,
                        const char *destination, const char *path, const char *interface,
                        const char *member, const char *const *arguments, int count);
// The error reply to a call.
unsigned DbusErrorReply(unsigned char *buffer, unsigned size, unsigned serial, const DbusMessage *call,
                        const char *error);

#endif
