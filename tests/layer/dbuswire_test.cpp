// The D-Bus reader of the accessibility status client against messages as
// GIO writes them (an implementation of its own), and the same messages
// damaged where a bus's bytes could be wrong: every length, offset and type
// is bounded by the message, and a message that breaks the format reads as
// nothing. The writer's messages read back.
#include "fltk/dbuswire.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Runs the D-Bus reader and writer over fixed messages and compares what comes out with known
// values. The hex messages become bytes in FromHex and are changed in one place by Damaged, while
// Reply wraps a hand-written body in a minimal header. Reading follows one order:
// DbusMessageLength frames the message, DbusReadHeader fills a DbusMessage, DbusBody gives a
// cursor, and values are then taken in the order of the signature. The tables name each case, so a
// failure prints the damage that was let through or wrongly refused.
typedef std::vector<unsigned char> Bytes;

// Made by GIO (Gio.DBusMessage.to_blob): a reply to GetAll of
// org.a11y.Status (serial 9, to serial 4, from :1.8 to :1.7) holding
// IsEnabled true, Extra (a{sas}) and ScreenReaderEnabled false; the same
// big-endian; and a big-endian PropertiesChanged saying IsEnabled false
// and ScreenReaderEnabled changed without its value.
const char ReplyLittle[] =
    "6c02010178000000090000003800000007017300040000003a312e380000000006017300040000003a312e3700000000"
    "0801670005617b73767d00000000000005017500040000007000000000000000090000004973456e61626c6564000162"
    "00000000010000000500000045787472610006617b7361737d0000001a00000001000000610000000e00000001000000"
    "620000000100000063000000000000001300000053637265656e526561646572456e61626c6564000162000000000000";
// Each value lies at the same offset as in ReplyLittle; only the bytes of the multi-byte numbers
// are reversed. The fields take 0x38 bytes after the 16 fixed ones, so the body starts at 72, and
// its 0x78 bytes end the message at 192.
const char ReplyBig[] =
    "4202010100000078000000090000003807017300000000043a312e380000000006017300000000043a312e3700000000"
    "0801670005617b73767d00000000000005017500000000040000007000000000000000094973456e61626c6564000162"
    "00000000000000010000000545787472610006617b7361737d0000000000001a00000001610000000000000e00000001"
    "620000000000000163000000000000000000001353637265656e526561646572456e61626c6564000162000000000000";
// The fields take 0x7a bytes and end at 138, which is padded to 144 before the body of 0x4c bytes;
// the message ends at 220. Unlike the replies, it needs that padding between header and body.
const char SignalBig[] =
    "420401010000004c0000000a0000007a07017300000000043a312e380000000001016f000000000d2f6f72672f613131"
    "792f627573000000020173000000001f6f72672e667265656465736b746f702e444275732e50726f7065727469657300"
    "080167000873617b73767d6173000000030173000000001150726f706572746965734368616e67656400000000000000"
    "0000000f6f72672e613131792e5374617475730000000018000000094973456e61626c65640001620000000000000000"
    "000000180000001353637265656e526561646572456e61626c656400";

Bytes FromHex(const char *hex)
{
    // Two digits make one byte, and the loop stops at the terminating NUL, so an odd last digit
    // would be dropped.
    Bytes bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        bytes.push_back((unsigned char)std::stoi(std::string(hex + i, 2), nullptr, 16));
    return bytes;
}

// A change to a message: bytes written at an offset from the first place
// the marker is (from the start without one), or bytes cut off its end.
struct Damage {
    const char *Marker;
    int Offset;
    std::string Written;
    size_t Cut;
};

// The search runs over the whole message and takes the first match, so a marker has to be text
// whose first occurrence is the place meant. Writing replaces bytes and never inserts any, which
// keeps every later offset as it was; the cut comes last.
Bytes Damaged(const char *hex, const Damage &d)
{
    Bytes bytes = FromHex(hex);
    size_t at = 0;
    if (d.Marker) {
        std::string all(bytes.begin(), bytes.end());
        size_t found = all.find(d.Marker);
        EXPECT_NE(found, std::string::npos) << d.Marker;
        at = found;
    }
    // A negative Offset wraps as size_t and the sum wraps back: the sender's text is at 24 in
    // ReplyLittle, so ":1.8" with -4 writes at 20, where its length is. The at() call throws if a
    // write would fall outside the message.
    for (size_t i = 0; i < d.Written.size(); i++)
        bytes.at(at + (size_t)d.Offset + i) = (unsigned char)d.Written[i];
    bytes.resize(bytes.size() - d.Cut);
    return bytes;
}

bool ReadHeader(const Bytes &bytes, DbusMessage *m)
{
    return DbusReadHeader(bytes.data(), (unsigned)bytes.size(), m);
}

// The order fixes the result slots: values[0] is IsEnabled and values[1] is ScreenReaderEnabled in
// the tests below.
const char *const Switches[] = { "IsEnabled", "ScreenReaderEnabled" };

// The length call has three answers: 0 while fewer than 16 bytes are there, -1 for a header that
// cannot be valid, and otherwise the full length. Cutting 177 of 192 bytes leaves 15 and gives 0;
// cutting 176 leaves 16 and already gives 192. The array length 0x04000001 is one over 64 MiB, and
// a body of 0x08000000 bytes is 128 MiB before the header is added.
TEST(DbusWire, FramesMessages)
{
    struct {
        const char *Name;
        Bytes Message;
        long Length;
    } cases[] = {
        { "fewer bytes than the fixed header", Damaged(ReplyLittle, { NULL, 0, "", 177 }), 0 },
        { "no byte order mark", Damaged(ReplyLittle, { NULL, 0, "L", 0 }), -1 },
        { "protocol version 2", Damaged(ReplyLittle, { NULL, 3, "\x02", 0 }), -1 },
        { "header fields longer than any array", Damaged(ReplyLittle, { NULL, 12, std::string("\x01\x00\x00\x04", 4), 0 }), -1 },
        { "a body of 2 GiB", Damaged(ReplyLittle, { NULL, 4, std::string("\xff\xff\xff\x7f", 4), 0 }), -1 },
        { "a body just over the longest message", Damaged(ReplyBig, { NULL, 4, std::string("\x08\x00\x00\x00", 4), 0 }), -1 },
        { "a little-endian reply", FromHex(ReplyLittle), 192 },
        { "a big-endian reply", FromHex(ReplyBig), 192 },
        { "a big-endian signal", FromHex(SignalBig), 220 },
        // Only the fixed header is looked at: the rest may still be coming.
        { "a reply of which 16 bytes came", Damaged(ReplyLittle, { NULL, 0, "", 176 }), 192 },
    };
    for (auto &c : cases)
        EXPECT_EQ(DbusMessageLength(c.Message.data(), (unsigned)c.Message.size()), c.Length) << c.Name;
}

// Both byte orders must give the same fields. A text field the message does not carry reads as an
// empty string, not as null, which the Member check on the replies holds to.
TEST(DbusWire, ReadsHeaders)
{
    for (const char *hex : { ReplyLittle, ReplyBig }) {
        DbusMessage m;
        Bytes bytes = FromHex(hex);
        ASSERT_TRUE(ReadHeader(bytes, &m));
        EXPECT_EQ(m.Type, DBUS_METHOD_RETURN);
        EXPECT_EQ(m.Serial, 9u);
        EXPECT_EQ(m.ReplySerial, 4u);
        EXPECT_STREQ(m.Sender, ":1.8");
        EXPECT_STREQ(m.Destination, ":1.7");
        EXPECT_STREQ(m.Signature, "a{sv}");
        EXPECT_STREQ(m.Member, "");
        // The body's offset counts from the start of the message: 16 fixed bytes and 56 of fields
        // make 72, already a multiple of 8.
        EXPECT_EQ(m.Body, 0x48u);
    }
    DbusMessage m;
    Bytes bytes = FromHex(SignalBig);
    ASSERT_TRUE(ReadHeader(bytes, &m));
    EXPECT_EQ(m.Type, DBUS_SIGNAL);
    EXPECT_STREQ(m.Path, "/org/a11y/bus");
    EXPECT_STREQ(m.Interface, "org.freedesktop.DBus.Properties");
    EXPECT_STREQ(m.Member, "PropertiesChanged");
    EXPECT_STREQ(m.Signature, "sa{sv}as");
}

// Each row breaks one rule, so a refusal can be traced to it. The length 0xffffff00 would wrap a
// 32-bit sum of offset and length. A sender length of 5 puts the expected NUL at 29, a padding
// byte that is zero anyway, so only the NUL inside the text at 28 gives it away. Code 0x21 in
// place of 5 is an unknown field and passed over, which leaves the reply without its serial.
// Fields of 0x37 bytes end at 71, one byte before the last field does.
TEST(DbusWire, RefusesBrokenHeaders)
{
    struct {
        const char *Name;
        const char *Message;
        Damage Change;
        bool Read;
    } cases[] = {
        { "the sender's length past the message", ReplyLittle, { ":1.8", -4, std::string("\x00\xff\xff\xff", 4), 0 }, false },
        { "the sender's length past the message, big-endian", ReplyBig, { ":1.8", -4, std::string("\xff\xff\xff\x00", 4), 0 }, false },
        { "the sender's length one past its NUL", ReplyLittle, { ":1.8", -4, "\x05", 0 }, false },
        { "the sender without its NUL", ReplyLittle, { ":1.8", 4, "x", 0 }, false },
        { "a NUL inside the sender", ReplyLittle, { ":1.8", 2, std::string("\0", 1), 0 }, false },
        { "the signature's length past the fields", ReplyLittle, { "a{sv}", -1, "\xf0", 0 }, false },
        { "the reply serial typed as a string", ReplyLittle, { "\x05\x01" "u", 2, "s", 0 }, false },
        { "a field's type without its NUL", ReplyLittle, { "\x05\x01" "u", 1, "\x02", 0 }, false },
        { "field code 0", ReplyLittle, { "\x06\x01" "s", 0, std::string("\0", 1), 0 }, false },
        { "serial 0", ReplyLittle, { NULL, 8, std::string("\0\0\0\0", 4), 0 }, false },
        { "a reply without its reply serial", ReplyLittle, { "\x05\x01" "u", 0, "\x21", 0 }, false },
        { "an error without its name", ReplyLittle, { NULL, 1, "\x03", 0 }, false },
        { "a signal without a path", ReplyLittle, { NULL, 1, "\x04", 0 }, false },
        { "message type 0", ReplyLittle, { NULL, 1, std::string("\0", 1), 0 }, false },
        { "the fields' array ending inside a field", ReplyLittle, { NULL, 12, "\x37", 0 }, false },
        { "a byte short", ReplyLittle, { NULL, 0, "", 1 }, false },
        { "the signal's path without its NUL", SignalBig, { "/org/a11y/bus", 13, "/", 0 }, false },
        // What is to come is passed over, and what the reader knows is kept.
        { "a field of a code to come", ReplyLittle, { "\x06\x01" "s", 0, "\x20", 0 }, true },
        { "a message type to come", ReplyLittle, { NULL, 1, "\x09", 0 }, true },
    };
    for (auto &c : cases) {
        DbusMessage m;
        Bytes bytes = Damaged(c.Message, c.Change);
        EXPECT_EQ(ReadHeader(bytes, &m), c.Read) << c.Name;
        // The fields are looked at only after a successful read. Both accepted rows start from
        // ReplyLittle, so the sender to find is the same.
        if (c.Read) {
            EXPECT_STREQ(m.Sender, ":1.8") << c.Name;
        }
    }
}

// The two switches of a GetAll reply, from 7 and 7; whether it could be read.
bool ReadSwitches(const Bytes &bytes, int values[2])
{
    DbusMessage m;
    // 7 is neither 0 nor 1, so a switch that was not written can be told from one read as false or
    // true. It is set before the header is read, so a refused header also leaves 7 and 7.
    values[0] = values[1] = 7;
    if (!ReadHeader(bytes, &m))
        return false;
    DbusCursor c = DbusBody(&m);
    return DbusReadBoolProperties(&c, Switches, values, 2);
}

// The dictionary's content runs from 80 to 192, so a length of 0x71 leaves the message and 0x6f
// cuts the last boolean. IsEnabled has been passed by then, yet 7 and 7 are expected: values are
// stored only if the whole dictionary reads. An inner array of 0x20 bytes would end at 172, inside
// the message but past its outer array's end at 154. In the last row 'y' makes the value one byte
// at 97; the next entry still starts at 104, so ScreenReaderEnabled is read.
TEST(DbusWire, ReadsTheStatus)
{
    struct {
        const char *Name;
        const char *Message;
        Damage Change;
        bool Read;
        int IsEnabled, ScreenReaderEnabled;
    } cases[] = {
        { "a little-endian reply, a property of another type passed over", ReplyLittle, {}, true, 1, 0 },
        { "a big-endian reply", ReplyBig, {}, true, 1, 0 },
        { "the dictionary past the message", ReplyLittle, { NULL, 0x48, "\x71", 0 }, false, 7, 7 },
        { "a dictionary shorter than its entries", ReplyLittle, { NULL, 0x48, "\x6f", 0 }, false, 7, 7 },
        { "an empty dictionary", ReplyLittle, { NULL, 0x48, std::string("\0", 1), 0 }, true, 7, 7 },
        { "a name's length past the message", ReplyLittle, { "IsEnabled", -4, std::string("\xff\xff\xff\x0f", 4), 0 }, false, 7, 7 },
        { "a boolean of 2", ReplyLittle, { "IsEnabled", 16, "\x02", 0 }, false, 7, 7 },
        { "an unknown type in a variant", ReplyLittle, { "IsEnabled", 11, "z", 0 }, false, 7, 7 },
        { "a variant's signature without its NUL", ReplyLittle, { "IsEnabled", 12, "b", 0 }, false, 7, 7 },
        { "a signature that does not close", ReplyLittle, { "a{sas}", 5, ")", 0 }, false, 7, 7 },
        { "an inner array past its entry", ReplyLittle, { "a{sas}", 21, "\x20", 0 }, false, 7, 7 },
        { "IsEnabled a string: left alone", ReplyLittle, { "IsEnabled", 11, "y", 0 }, true, 7, 0 },
    };
    for (auto &c : cases) {
        int values[2];
        EXPECT_EQ(ReadSwitches(Damaged(c.Message, c.Change), values), c.Read) << c.Name;
        EXPECT_EQ(values[0], c.IsEnabled) << c.Name;
        EXPECT_EQ(values[1], c.ScreenReaderEnabled) << c.Name;
    }
}

TEST(DbusWire, ReadsASignal)
{
    // The body holds a string, a dictionary and an array of strings with nothing between them to
    // mark their kind, so the cursor must be read in exactly this order.
    DbusMessage m;
    Bytes bytes = FromHex(SignalBig);
    ASSERT_TRUE(ReadHeader(bytes, &m));
    DbusCursor c = DbusBody(&m);
    int values[2] = { 7, 7 };
    EXPECT_STREQ(DbusReadString(&c), "org.a11y.Status");
    EXPECT_TRUE(DbusReadBoolProperties(&c, Switches, values, 2));
    EXPECT_EQ(values[0], 0);
    // The signal names this property only in the closing list, without a value, so the dictionary
    // must leave its slot alone.
    EXPECT_EQ(values[1], 7);
    // The second argument is the alignment of the elements; a string starts with a 32-bit length,
    // hence 4. The returned end is what DbusInArray compares the cursor with, and one string must
    // use the array up.
    unsigned end = DbusEnterArray(&c, 4);
    ASSERT_TRUE(DbusInArray(&c, end));
    EXPECT_STREQ(DbusReadString(&c), "ScreenReaderEnabled");
    EXPECT_FALSE(DbusInArray(&c, end));
    EXPECT_FALSE(c.Failed);
    EXPECT_EQ(c.At, m.Length);
    // Past the end, every read gives nothing.
    EXPECT_EQ(DbusReadString(&c), nullptr);
    // The failure stays on the cursor, so a caller can make several reads and check Failed once
    // after them.
    EXPECT_TRUE(c.Failed);
    EXPECT_EQ(DbusReadU32(&c), 0u);
}

// A little-endian method return to serial 1 with the given body.
Bytes Reply(const char *signature, const Bytes &body)
{
    // Byte 12 holds the length of the fields and bytes 4 and 5 that of the body; both are filled
    // in below, once known. The serial is 2, since 0 would be refused.
    Bytes m = { 'l', DBUS_METHOD_RETURN, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0 };
    // The reply serial field takes 8 bytes, so the signature field starts at 24, on the 8-byte
    // boundary each field needs, without padding.
    Bytes fields = { 5, 1, 'u', 0, 1, 0, 0, 0, 8, 1, 'g', 0, (unsigned char)strlen(signature) };
    fields.insert(fields.end(), signature, signature + strlen(signature) + 1);
    // One byte is enough only below 256: the longest signature used here has 201 characters and
    // gives 13 + 202 = 215. The length is taken before the padding, which does not count as part
    // of the fields.
    m[12] = (unsigned char)fields.size();
    m.insert(m.end(), fields.begin(), fields.end());
    while (m.size() % 8)
        m.push_back(0);
    // Two bytes carry the body's length, so a body must stay under 65536 bytes.
    m[4] = (unsigned char)body.size();
    m[5] = (unsigned char)(body.size() >> 8);
    m.insert(m.end(), body.begin(), body.end());
    return m;
}

// Whether the whole body passes as values of its signature.
bool Skips(const Bytes &bytes)
{
    DbusMessage m;
    if (!ReadHeader(bytes, &m))
        return false;
    DbusCursor c = DbusBody(&m);
    const char *signature = m.Signature;
    // Each call passes one complete value and returns the rest of the signature, or null when the
    // value or its type is bad. Testing the pointer first ends the loop on a failure.
    while (signature && *signature)
        signature = DbusSkip(&c, signature);
    // Bytes left over after the last value count as a failure too.
    return signature && c.At == m.Length;
}

// n variants inside each other around one byte.
Bytes Variants(int n)
{
    // Each layer is a signature of one 'v': its length, the letter and a NUL. The 'v' in the
    // message's own signature is one more level, so Variants(63) gives 64 variants and
    // Variants(64) gives 65.
    Bytes body;
    for (int i = 0; i < n; i++)
        body.insert(body.end(), { 1, 'v', 0 });
    body.insert(body.end(), { 1, 'y', 0, 42 });
    return body;
}

// In "(yqs)" the 16-bit number moves to offset 2 and the string's length to 4. An empty "a(y)"
// still pads from 4 to 8, so the number after it lies at 8. In "aqy" the array ends at 7 while its
// second element would end at 8.
TEST(DbusWire, PassesOverValues)
{
    // The outermost array is empty, so no inner one is ever in the body; this case must be refused
    // for the depth of its signature alone.
    std::string deep(200, 'a');
    struct {
        const char *Name;
        Bytes Message;
        bool Passes;
    } cases[] = {
        { "a struct aligned within", Reply("(yqs)", { 7, 0, 3, 0, 2, 0, 0, 0, 'h', 'i', 0 }), true },
        { "an empty array of structs, still padded", Reply("a(y)u", { 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0 }), true },
        { "doubles and 64-bit integers", Reply("ydx", Bytes(24, 0)), true },
        { "variants 64 deep", Reply("v", Variants(63)), true },
        { "variants 65 deep", Reply("v", Variants(64)), false },
        { "arrays 200 deep, empty", Reply((deep + "y").c_str(), { 0, 0, 0, 0 }), false },
        { "an empty struct", Reply("()", {}), false },
        { "an array of nothing", Reply("a", { 0, 0, 0, 0 }), false },
        { "a dictionary entry that does not close", Reply("a{sv", { 0, 0, 0, 0 }), false },
        { "a variant of two types", Reply("v", { 2, 'y', 'y', 0, 1, 2 }), false },
        { "a variant of no type", Reply("v", { 0, 0 }), false },
        { "an array longer than any may be", Reply("ay", { 1, 0, 0, 4 }), false },
        { "an array's elements past its end", Reply("aqy", { 3, 0, 0, 0, 1, 0, 2, 0, 9 }), false },
        { "a string past the message", Reply("s", { 4, 0, 0, 0, 'a', 'b', 0 }), false },
        { "a 64-bit integer cut short", Reply("x", { 1, 2, 3, 4 }), false },
    };
    for (auto &c : cases)
        EXPECT_EQ(Skips(c.Message), c.Passes) << c.Name;
}

TEST(DbusWire, WritesCallsAndErrors)
{
    unsigned char buffer[512];
    const char *const arguments[] = { "org.a11y.Status" };
    unsigned length = DbusMethodCall(buffer, sizeof buffer, 3, DBUS_NO_AUTO_START, "org.a11y.Bus",
                                     "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll", arguments, 1);
    // A length of 0 means that no message was written, so nothing after this line would make sense
    // with it.
    ASSERT_GT(length, 0u);
    EXPECT_EQ(DbusMessageLength(buffer, length), (long)length);
    DbusMessage call;
    ASSERT_TRUE(DbusReadHeader(buffer, length, &call));
    EXPECT_EQ(call.Type, DBUS_METHOD_CALL);
    EXPECT_EQ(call.Flags, DBUS_NO_AUTO_START);
    EXPECT_EQ(call.Serial, 3u);
    EXPECT_STREQ(call.Destination, "org.a11y.Bus");
    EXPECT_STREQ(call.Path, "/org/a11y/bus");
    EXPECT_STREQ(call.Interface, "org.freedesktop.DBus.Properties");
    EXPECT_STREQ(call.Member, "GetAll");
    EXPECT_STREQ(call.Signature, "s");
    DbusCursor c = DbusBody(&call);
    EXPECT_STREQ(DbusReadString(&c), "org.a11y.Status");
    // The single argument must end the body exactly, with no padding behind it.
    EXPECT_EQ(c.At, length);
    // Too small a buffer, at any size, gives no message.
    for (unsigned size = 0; size < length; size++)
        EXPECT_EQ(DbusMethodCall(buffer, size, 3, 0, "org.a11y.Bus", "/org/a11y/bus",
                                 "org.freedesktop.DBus.Properties", "GetAll", arguments, 1), 0u) << size;

    // Any message with a sender and a serial can be answered, so the GIO reply serves here: its
    // serial 9 must come back as the reply serial and its sender ":1.8" as the destination.
    DbusMessage ping;
    Bytes reply = FromHex(ReplyLittle);
    ASSERT_TRUE(ReadHeader(reply, &ping));
    length = DbusErrorReply(buffer, sizeof buffer, 5, &ping, "org.freedesktop.DBus.Error.UnknownMethod");
    DbusMessage error;
    ASSERT_TRUE(DbusReadHeader(buffer, length, &error));
    EXPECT_EQ(error.Type, DBUS_ERROR);
    EXPECT_EQ(error.ReplySerial, 9u);
    EXPECT_STREQ(error.Destination, ":1.8");
    EXPECT_STREQ(error.ErrorName, "org.freedesktop.DBus.Error.UnknownMethod");
    // A body that starts where the message ends is empty: the error carries its name and no text.
    EXPECT_EQ(error.Body, length);
}

} // namespace
