// Whether an assistive technology is on: org.a11y.Status (IsEnabled,
// ScreenReaderEnabled) asked of the accessibility bus's launcher on the
// session bus, with auto-start off, and its changes watched, by a client of
// the program's own over the bus's socket, so that nothing is loaded for
// it: on most desktops the launcher runs in every session and no assistive
// technology is on. The socket is in the toolkit's loop and never waited
// on. While the status is on, the accessibility bus's address is asked
// too (GetAddress), for access.cpp to register there. A bus that closes or
// breaks the protocol is let go, and the status is off.
#include "dbuswire.h"
#include "fltk.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#define BUS_NAME "org.freedesktop.DBus"
#define BUS_PATH "/org/freedesktop/DBus"
#define PROPERTIES "org.freedesktop.DBus.Properties"
#define LAUNCHER "org.a11y.Bus"
#define LAUNCHER_PATH "/org/a11y/bus"
#define STATUS "org.a11y.Status"

static int Fd = -1;
static int Authenticated;
static int WaitingToWrite;
// What came and has not been read yet; a message longer than In is
// passed over (Discard is what remains of it), since none that matters
// here comes near that.
static unsigned char In[8192];
static unsigned InLength;
static unsigned long Discard;
static unsigned char Out[4096];
static unsigned OutLength;
static unsigned Serial, StatusCall, AddressCall;
// org.a11y.Status's two switches, as last heard.
static const char *const Switches[] = { "IsEnabled", "ScreenReaderEnabled" };
static int SwitchOn[2];
static char Address[1024];

static void Readable(int, void *);

static void Close(void)
{
    if (Fd < 0)
        return;
    Fl::remove_fd(Fd);
    close(Fd);
    Fd = -1;
    Authenticated = WaitingToWrite = 0;
    InLength = OutLength = 0;
    Discard = 0;
    StatusCall = AddressCall = 0;
    SwitchOn[0] = SwitchOn[1] = 0;
    Address[0] = 0;
    FltkEventQueued();
}

/* Writing */

static void Flush(void);

static void Writable(int, void *)
{
    Flush();
}

static void Flush(void)
{
    while (Fd >= 0 && OutLength) {
        ssize_t sent = send(Fd, Out, OutLength, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            OutLength -= (unsigned)sent;
            memmove(Out, Out + sent, OutLength);
        } else if (sent < 0 && errno == EINTR)
            continue;
        else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitingToWrite)
                Fl::add_fd(Fd, FL_WRITE, Writable);
            WaitingToWrite = 1;
            return;
        } else {
            Close();
            return;
        }
    }
    if (Fd >= 0 && WaitingToWrite)
        Fl::remove_fd(Fd, FL_WRITE);
    WaitingToWrite = 0;
}

// Queues bytes; a bus that lets them pile up is not reading and is let go.
static void Send(const void *bytes, unsigned length)
{
    if (Fd < 0)
        return;
    if (length > sizeof Out - OutLength) {
        Close();
        return;
    }
    memcpy(Out + OutLength, bytes, length);
    OutLength += length;
    Flush();
}

// A method call; its serial, or 0 if it could not be sent.
static unsigned Call(int flags, const char *destination, const char *path, const char *interface,
                     const char *member, const char *argument)
{
    unsigned char message[1024];
    if (++Serial == 0)
        Serial = 1;
    unsigned length = DbusMethodCall(message, sizeof message, Serial, flags, destination, path, interface,
                                     member, &argument, argument ? 1 : 0);
    if (length)
        Send(message, length);
    return length && Fd >= 0 ? Serial : 0;
}

static void AskStatus(void)
{
    StatusCall = Call(DBUS_NO_AUTO_START, LAUNCHER, LAUNCHER_PATH, PROPERTIES, "GetAll", STATUS);
}

static void AskAddress(void)
{
    Address[0] = 0;
    AddressCall = Call(DBUS_NO_AUTO_START, LAUNCHER, LAUNCHER_PATH, LAUNCHER, "GetAddress", NULL);
}

// Once the bus has taken us: our name, the two signals to be told of, and
// the status itself.
static void Begin(void)
{
    Send("BEGIN\r\n", 7);
    Call(0, BUS_NAME, BUS_PATH, BUS_NAME, "Hello", NULL);
    Call(DBUS_NO_REPLY_EXPECTED, BUS_NAME, BUS_PATH, BUS_NAME, "AddMatch",
         "type='signal',sender='" LAUNCHER "',path='" LAUNCHER_PATH "',interface='" PROPERTIES
         "',member='PropertiesChanged'");
    Call(DBUS_NO_REPLY_EXPECTED, BUS_NAME, BUS_PATH, BUS_NAME, "AddMatch",
         "type='signal',sender='" BUS_NAME "',member='NameOwnerChanged',arg0='" LAUNCHER "'");
    AskStatus();
}

/* Reading */

static bool Is(const char *a, const char *b)
{
    return !strcmp(a, b);
}

static void Handle(const DbusMessage *m)
{
    int was = SwitchOn[0] || SwitchOn[1], gotAddress = 0;
    DbusCursor c = DbusBody(m);
    int reply = m->Type == DBUS_METHOD_RETURN || m->Type == DBUS_ERROR;
    int answer = m->Type == DBUS_METHOD_RETURN;
    if (reply && StatusCall && m->ReplySerial == StatusCall) {
        // An error: no launcher on the bus, nobody listening.
        StatusCall = 0;
        int status[2] = { 0, 0 };
        if (answer && Is(m->Signature, "a{sv}"))
            DbusReadBoolProperties(&c, Switches, status, 2);
        memcpy(SwitchOn, status, sizeof SwitchOn);
    } else if (reply && AddressCall && m->ReplySerial == AddressCall) {
        AddressCall = 0;
        const char *address = answer && Is(m->Signature, "s") ? DbusReadString(&c) : NULL;
        if (address && strlen(address) < sizeof Address) {
            memcpy(Address, address, strlen(address) + 1);
            gotAddress = 1;
        }
    } else if (m->Type == DBUS_SIGNAL && Is(m->Member, "PropertiesChanged") && Is(m->Interface, PROPERTIES) &&
               Is(m->Path, LAUNCHER_PATH) && Is(m->Signature, "sa{sv}as")) {
        const char *interface = DbusReadString(&c);
        int status[2] = { SwitchOn[0], SwitchOn[1] }, again = 0;
        if (interface && Is(interface, STATUS) && DbusReadBoolProperties(&c, Switches, status, 2)) {
            // A property said to have changed without its value: asked anew.
            unsigned end = DbusEnterArray(&c, 4);
            while (DbusInArray(&c, end)) {
                const char *name = DbusReadString(&c);
                again |= name && (Is(name, Switches[0]) || Is(name, Switches[1]));
            }
            if (!c.Failed) {
                memcpy(SwitchOn, status, sizeof SwitchOn);
                if (again)
                    AskStatus();
            }
        }
    } else if (m->Type == DBUS_SIGNAL && Is(m->Member, "NameOwnerChanged") && Is(m->Sender, BUS_NAME) &&
               Is(m->Interface, BUS_NAME) && Is(m->Signature, "sss")) {
        const char *name = DbusReadString(&c);
        DbusReadString(&c);   // the old owner
        const char *now = DbusReadString(&c);
        if (!c.Failed && Is(name, LAUNCHER)) {
            // The launcher went, or another took its place: what the old one
            // said holds no more.
            SwitchOn[0] = SwitchOn[1] = 0;
            Address[0] = 0;
            AddressCall = 0;
            if (*now)
                AskStatus();
        }
    } else if (m->Type == DBUS_METHOD_CALL && !(m->Flags & DBUS_NO_REPLY_EXPECTED)) {
        // We serve nothing here, but a caller is owed an answer.
        unsigned char message[512];
        if (++Serial == 0)
            Serial = 1;
        unsigned length = DbusErrorReply(message, sizeof message, Serial, m,
                                         "org.freedesktop.DBus.Error.UnknownMethod");
        if (length)
            Send(message, length);
    }
    int on = SwitchOn[0] || SwitchOn[1];
    if (on && !was)
        AskAddress();
    if (on != was || gotAddress)
        FltkEventQueued();
}

static void Consume(unsigned length)
{
    InLength -= length;
    memmove(In, In + length, InLength);
}

// The bus's answer to our authentication: one line, OK and the bus's id.
static void Authenticate(void)
{
    unsigned char *end = (unsigned char *)memchr(In, '\n', InLength);
    if (!end) {
        if (InLength > 512)
            Close();
        return;
    }
    unsigned length = (unsigned)(end - In) + 1;
    if (length < 5 || memcmp(In, "OK ", 3) || end[-1] != '\r') {
        Close();
        return;
    }
    Consume(length);
    Authenticated = 1;
    Begin();
}

static void Process(void)
{
    if (!Authenticated)
        Authenticate();
    while (Fd >= 0 && Authenticated) {
        if (Discard) {
            unsigned length = Discard < InLength ? (unsigned)Discard : InLength;
            Consume(length);
            Discard -= length;
            if (Discard)
                return;
            continue;
        }
        long length = DbusMessageLength(In, InLength);
        if (length < 0) {
            Close();
            return;
        }
        if (length > (long)sizeof In) {
            Discard = (unsigned long)length;
            continue;
        }
        if (length == 0 || length > (long)InLength)
            return;
        DbusMessage m;
        if (!DbusReadHeader(In, (unsigned)length, &m)) {
            Close();
            return;
        }
        Handle(&m);
        if (Fd < 0)
            return;
        Consume((unsigned)length);
    }
}

static void Readable(int, void *)
{
    // A few buffers at a time, so that a bus that floods us cannot hold
    // the program; the toolkit calls again while there is more.
    for (int round = 0; round < 8 && Fd >= 0; round++) {
        // Process leaves only the start of a message that fits.
        ssize_t got = InLength < sizeof In ? read(Fd, In + InLength, sizeof In - InLength) : 0;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0) {
            Close();
            return;
        }
        InLength += (unsigned)got;
        Process();
    }
}

/* The session bus's socket */

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The socket of one of the bus's addresses, "unix:path=..." or
// "unix:abstract=...", its values %-escaped; false for any other kind.
static bool SocketOf(const char *entry, size_t size, struct sockaddr_un *to, socklen_t *length)
{
    const char *end = entry + size;
    if (size < 5 || strncmp(entry, "unix:", 5))
        return false;
    for (const char *pair = entry + 5; pair < end;) {
        const char *comma = (const char *)memchr(pair, ',', (size_t)(end - pair));
        const char *pairEnd = comma ? comma : end;
        const char *equals = (const char *)memchr(pair, '=', (size_t)(pairEnd - pair));
        int abstract = equals == pair + 8 && !strncmp(pair, "abstract", 8);
        if (abstract || (equals == pair + 4 && !strncmp(pair, "path", 4))) {
            memset(to, 0, sizeof *to);
            to->sun_family = AF_UNIX;
            size_t n = abstract;   // an abstract name starts with a NUL
            for (const char *v = equals + 1; v < pairEnd; v++) {
                int c = (unsigned char)*v;
                if (c == '%') {
                    if (pairEnd - v < 3 || HexDigit(v[1]) < 0 || HexDigit(v[2]) < 0)
                        return false;
                    c = HexDigit(v[1]) * 16 + HexDigit(v[2]);
                    v += 2;
                }
                if (n >= sizeof to->sun_path - 1 || (!c && !abstract))
                    return false;
                to->sun_path[n++] = (char)c;
            }
            if (n == (size_t)abstract)
                return false;
            *length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + n + !abstract);
            return true;
        }
        pair = pairEnd + 1;
    }
    return false;
}

// The bus's usual place when the environment names none.
static bool RuntimeSocket(struct sockaddr_un *to, socklen_t *length)
{
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    memset(to, 0, sizeof *to);
    to->sun_family = AF_UNIX;
    if (!runtime || !*runtime ||
        snprintf(to->sun_path, sizeof to->sun_path, "%s/bus", runtime) >= (int)sizeof to->sun_path)
        return false;
    *length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + strlen(to->sun_path) + 1);
    return true;
}

static int ConnectTo(const struct sockaddr_un *to, socklen_t length)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A bus whose backlog is full refuses at once (EAGAIN) rather than
    // keep us waiting: it is not tried again.
    if (fd >= 0 && connect(fd, (const struct sockaddr *)to, length) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

static int ConnectToSession(void)
{
    struct sockaddr_un to;
    socklen_t length;
    const char *addresses = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!addresses || !*addresses)
        return RuntimeSocket(&to, &length) ? ConnectTo(&to, length) : -1;
    // The addresses are tried in their order.
    for (const char *entry = addresses;;) {
        const char *semicolon = strchr(entry, ';');
        size_t size = semicolon ? (size_t)(semicolon - entry) : strlen(entry);
        int fd = SocketOf(entry, size, &to, &length) ? ConnectTo(&to, length) : -1;
        if (fd >= 0 || !semicolon)
            return fd;
        entry = semicolon + 1;
    }
}

bool FltkStatusBusNamed(void)
{
    const char *address = getenv("DBUS_SESSION_BUS_ADDRESS");
    struct sockaddr_un to;
    socklen_t length;
    struct stat st;
    if (address && *address)
        return true;
    return RuntimeSocket(&to, &length) && stat(to.sun_path, &st) == 0 && S_ISSOCK(st.st_mode);
}

void FltkStatusOpen(void)
{
    if (Fd >= 0 || (Fd = ConnectToSession()) < 0)
        return;
    Fl::add_fd(Fd, FL_READ, Readable);
    // SASL's EXTERNAL: the bus knows us by the socket's credentials; we say
    // which user we are, in hex of its decimal digits, after a NUL.
    char uid[16], line[64] = "";
    int n = snprintf(uid, sizeof uid, "%u", (unsigned)geteuid());
    int length = 1 + snprintf(line + 1, sizeof line - 1, "AUTH EXTERNAL ");
    for (int i = 0; i < n; i++)
        length += snprintf(line + length, sizeof line - (size_t)length, "%02x", (unsigned char)uid[i]);
    length += snprintf(line + length, sizeof line - (size_t)length, "\r\n");
    Send(line, (unsigned)length);
}

bool FltkStatusOn(void)
{
    return SwitchOn[0] || SwitchOn[1];
}

const char *FltkStatusTakeAddress(void)
{
    static char taken[sizeof Address];
    if (!FltkStatusOn() || !Address[0])
        return NULL;
    memcpy(taken, Address, sizeof taken);
    Address[0] = 0;
    return taken;
}
