// Fuzz target for the accessibility status client's D-Bus reader: the input
// is what a session bus could send, read as the client reads it, message
// after message. The reader may refuse any of it; it must never read
// outside the input (each message is copied into an exact-size heap block,
// so AddressSanitizer sees a read past its end), and what it accepts must
// hold together: the strings it gives end inside the message, the body
// lies inside it, a cursor never passes its end, and the error reply it
// would write to a call reads back.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "dbuswire.h"

static void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

static void CheckInside(const DbusMessage *m, const char *text)
{
    const unsigned char *p = (const unsigned char *)text;
    Check(!*text || (p >= m->Data && p + strlen(text) < m->Data + m->Length));
}

static void CheckCursor(const DbusCursor *c)
{
    Check(c->At <= c->Message->Length);
}

// The body read as the client reads each kind it knows, and passed over
// by its signature otherwise.
static void ReadBody(const DbusMessage *m)
{
    static const char *const names[] = { "IsEnabled", "ScreenReaderEnabled" };
    int values[2] = { 7, 7 };
    DbusCursor c = DbusBody(m);
    if (!strcmp(m->Signature, "a{sv}")) {
        if (DbusReadBoolProperties(&c, names, values, 2))
            Check(values[0] != 7 ? values[0] == 0 || values[0] == 1 : true);
    } else if (!strcmp(m->Signature, "sa{sv}as")) {
        const char *text = DbusReadString(&c);
        if (text)
            CheckInside(m, text);
        DbusReadBoolProperties(&c, names, values, 2);
        unsigned end = DbusEnterArray(&c, 4);
        while (DbusInArray(&c, end))
            if ((text = DbusReadString(&c)))
                CheckInside(m, text);
    } else {
        const char *signature = m->Signature;
        while (signature && *signature)
            signature = DbusSkip(&c, signature);
    }
    CheckCursor(&c);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    while (size >= 16) {
        long length = DbusMessageLength(data, (unsigned)size);
        if (length <= 0 || (size_t)length > size)
            return 0;
        unsigned char *copy = (unsigned char *)malloc((size_t)length);
        memcpy(copy, data, (size_t)length);
        DbusMessage m;
        if (DbusReadHeader(copy, (unsigned)length, &m)) {
            Check(m.Body <= m.Length && m.Length == (unsigned)length);
            const char *texts[] = { m.Path, m.Interface, m.Member, m.ErrorName, m.Destination, m.Sender,
                                    m.Signature };
            for (const char *text : texts)
                CheckInside(&m, text);
            ReadBody(&m);
            unsigned char reply[512];
            unsigned written =
                DbusErrorReply(reply, sizeof reply, 1, &m, "org.freedesktop.DBus.Error.UnknownMethod");
            DbusMessage error;
            Check(!written || (DbusReadHeader(reply, written, &error) && error.ReplySerial == m.Serial));
        }
        free(copy);
        data += length;
        size -= (size_t)length;
    }
    return 0;
}
