// Accessibility of the FLTK backend: AT-SPI spoken over D-Bus with sd-bus,
// the accessibility bus's descriptor in the toolkit's own loop; no thread,
// no other library. Nothing is loaded until an assistive technology is on:
// - with no session bus, nothing is looked for;
// - under X, the session bus is asked only once the accessibility bus
//   exists (its launcher puts the bus's address on the root window,
//   AT_SPI_BUS; the root is watched for it until then);
// - then the program's own small client (a11ystatus.cpp) asks the session
//   bus whether org.a11y.Status says IsEnabled or ScreenReaderEnabled, and
//   watches it, without libsystemd;
// - and only while it says so is libsystemd loaded and the program
//   registered on the accessibility bus (the registry's Socket.Embed).
// All of it starts when the program first waits, after its first paint.
// A bus that goes away is let go, and the program goes on as before.
#include "fltk.h"
#include "sdbus.h"

#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

FltkSdBus Sd;

bool FltkLoadSdBus(void)
{
    static int loaded;   // 1 loaded, -1 not to be had
    if (loaded)
        return loaded > 0;
    loaded = -1;
    void *library = dlopen("libsystemd.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return false;
#define FLTK_SDBUS_LOAD(f)                                    \
    if (!(Sd.f = (decltype(Sd.f))dlsym(library, #f))) {   \
        dlclose(library);                                     \
        return false;                                         \
    }
    FLTK_SDBUS_FUNCTIONS(FLTK_SDBUS_LOAD)
#undef FLTK_SDBUS_LOAD
    loaded = 1;
    return true;
}

static int Started;
static Atom BusAtom;
static sd_bus *A11y;
// The descriptor as given to the loop: a bus that has closed no longer
// says which it was.
static int A11yFd = -1;

/* The accessibility bus's launcher, seen from X */

static bool BusOnRoot(void)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    bool found = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), BusAtom, 0, 1, False,
                                    AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                 type != None;
    if (data)
        XFree(data);
    return found;
}

static int RootChanged(void *event, void *)
{
    XEvent *e = (XEvent *)event;
    if (e->type == PropertyNotify && e->xproperty.atom == BusAtom &&
        e->xproperty.window == RootWindow(fl_display, fl_screen) && e->xproperty.state == PropertyNewValue)
        FltkStatusOpen();
    return 0;
}

/* The accessibility bus */

static void Unregister(void)
{
    if (A11yFd >= 0)
        Fl::remove_fd(A11yFd);
    A11yFd = -1;
    if (A11y)
        Sd.sd_bus_close_unref(A11y);
    A11y = NULL;
}

void FltkAccessRemember(void);

static int EmbedReply(sd_bus_message *m, void *, sd_bus_error *)
{
    const char *name, *path;
    if (!Sd.sd_bus_message_get_error(m) && Sd.sd_bus_message_read(m, "(so)", &name, &path) >= 0)
        FltkAtspiSetDesktop(name);
    return 0;
}

// The bus has something to read. Its callbacks only take note; what they
// ask for is done when the program next waits, outside sd_bus_process.
static void Readable(int, void *)
{
    int r = 0;
    while (A11y && (r = Sd.sd_bus_process(A11y, NULL)) > 0)
        ;
    if (r < 0)
        Unregister();
    FltkEventQueued();
}

static void Register(const char *address)
{
    sd_bus *bus = NULL;
    if (!FltkLoadSdBus() || Sd.sd_bus_new(&bus) < 0)
        return;
    if (Sd.sd_bus_set_address(bus, address) < 0 || Sd.sd_bus_set_bus_client(bus, 1) < 0 ||
        Sd.sd_bus_start(bus) < 0 || FltkAtspiAddObjects(bus) < 0) {
        Sd.sd_bus_close_unref(bus);
        return;
    }
    const char *unique = NULL;
    Sd.sd_bus_get_unique_name(bus, &unique);
    A11y = bus;
    A11yFd = Sd.sd_bus_get_fd(bus);
    if (A11yFd < 0) {
        Unregister();
        return;
    }
    Fl::add_fd(A11yFd, FL_READ, Readable);
    FltkAccessRemember();
    Sd.sd_bus_call_method_async(bus, NULL, "org.a11y.atspi.Registry", ATSPI_ROOT, "org.a11y.atspi.Socket",
                                "Embed", EmbedReply, NULL, "(so)", unique, ATSPI_ROOT);
}

/* The loop */

void FltkAccessWait(void)
{
    if (!Started) {
        Started = 1;
        if (!FltkStatusBusNamed())
            return;
        BusAtom = XInternAtom(fl_display, "AT_SPI_BUS", False);
        // Under Wayland the launcher leaves the root window alone.
        if (getenv("WAYLAND_DISPLAY") || BusOnRoot())
            FltkStatusOpen();
        else {
            Window root = RootWindow(fl_display, fl_screen);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(fl_display, root, &attributes))
                XSelectInput(fl_display, root, attributes.your_event_mask | PropertyChangeMask);
            Fl::add_system_handler(RootChanged, NULL);
        }
    }
    // The address is given once each time the status turns on: a bus
    // that cannot be joined is not tried again until then.
    const char *address;
    if (FltkStatusOn() && !A11y && (address = FltkStatusTakeAddress()))
        Register(address);
    else if (!FltkStatusOn() && A11y)
        Unregister();
    int r = 0;
    while (A11y && (r = Sd.sd_bus_process(A11y, NULL)) > 0)
        ;
    if (A11y && (r < 0 || Sd.sd_bus_flush(A11y) < 0))
        Unregister();
}

bool BackendAccessActive(void)
{
    return A11y != NULL;
}

/* Events */

// What the assistive technology last heard of each text and caret, by the
// core's number for its window, so that a change can say what it changed.
#define HEARD_SIZE 128

struct Heard {
    unsigned Id;
    char *Text;
    int Caret;
};

static Heard Texts[HEARD_SIZE];

static Heard *HeardOf(HWND__ *w, int make)
{
    unsigned id = CoreAccessId(w);
    Heard *empty = NULL;
    for (Heard &h : Texts) {
        if (h.Id == id)
            return &h;
        if (!h.Id && !empty)
            empty = &h;
    }
    if (!make || !empty)
        return NULL;
    empty->Id = id;
    empty->Text = NULL;
    empty->Caret = 0;
    return empty;
}

static void Forget(HWND__ *w)
{
    Heard *h = HeardOf(w, 0);
    if (h) {
        free(h->Text);
        h->Text = NULL;
        h->Id = 0;
    }
}

// Every text as it stands when the program is registered.
static void RememberTree(HWND__ *parent)
{
    HWND__ *children[128];
    int n = CoreAccessChildren(parent, children, 128);
    for (int i = 0; i < n && i < 128; i++) {
        if (CoreAccessRole(children[i]) == ACCESS_ROLE_ENTRY || CoreAccessRole(children[i]) == ACCESS_ROLE_LABEL) {
            Heard *h = HeardOf(children[i], 1);
            if (h) {
                int anchor;
                free(h->Text);
                h->Text = FltkAtspiText(children[i], 0, -1);
                CoreAccessSelection(children[i], &anchor, &h->Caret);
            }
        }
        RememberTree(children[i]);
    }
}

void FltkAccessRemember(void)
{
    for (Heard &h : Texts) {
        free(h.Text);
        h.Text = NULL;
        h.Id = 0;
    }
    RememberTree(NULL);
}

// An event of org.a11y.atspi.Event.<kind>: (siiva{sv}), the variant an
// int, a string or an object's reference.
static void Emit(HWND__ *w, const char *kind, const char *member, const char *detail, int detail1, int detail2,
                 const char *text, HWND__ *object)
{
    char path[64], interface[64];
    sd_bus_message *m = NULL;
    FltkAtspiPath(w, path, sizeof path);
    snprintf(interface, sizeof interface, "org.a11y.atspi.Event.%s", kind);
    if (Sd.sd_bus_message_new_signal(A11y, &m, path, interface, member) < 0)
        return;
    int r = Sd.sd_bus_message_append(m, "sii", detail, detail1, detail2);
    if (r >= 0 && object) {
        if ((r = Sd.sd_bus_message_open_container(m, 'v', "(so)")) >= 0 &&
            (r = FltkAtspiAppendReference(m, object)) >= 0)
            r = Sd.sd_bus_message_close_container(m);
    } else if (r >= 0 && text)
        r = Sd.sd_bus_message_append(m, "v", "s", text);
    else if (r >= 0)
        r = Sd.sd_bus_message_append(m, "v", "i", 0);
    if (r >= 0)
        r = Sd.sd_bus_message_append(m, "a{sv}", 0);
    if (r >= 0)
        Sd.sd_bus_send(A11y, m, NULL);
    Sd.sd_bus_message_unref(m);
}

static int Characters(const char *utf8, int bytes)
{
    int n = 0;
    for (int i = 0; i < bytes; i++)
        n += ((unsigned char)utf8[i] & 0xC0) != 0x80;
    return n;
}

// What was deleted and what was inserted, from the text last heard.
static void TextChanged(HWND__ *w)
{
    Heard *h = HeardOf(w, 1);
    char *now = FltkAtspiText(w, 0, -1);
    if (!h || !now) {
        free(now);
        return;
    }
    const char *old = h->Text ? h->Text : "";
    int oldLength = (int)strlen(old), nowLength = (int)strlen(now), same = 0, tail = 0;
    while (same < oldLength && same < nowLength && old[same] == now[same])
        same++;
    while (same > 0 && ((unsigned char)now[same] & 0xC0) == 0x80)
        same--;
    while (tail < oldLength - same && tail < nowLength - same &&
           old[oldLength - 1 - tail] == now[nowLength - 1 - tail])
        tail++;
    while (tail > 0 && ((unsigned char)now[nowLength - tail] & 0xC0) == 0x80)
        tail--;
    int start = Characters(old, same);
    if (oldLength - tail > same) {
        char *gone = strndup(old + same, (size_t)(oldLength - tail - same));
        if (gone)
            Emit(w, "Object", "TextChanged", "delete", start, Characters(gone, (int)strlen(gone)), gone, NULL);
        free(gone);
    }
    if (nowLength - tail > same) {
        char *added = strndup(now + same, (size_t)(nowLength - tail - same));
        if (added)
            Emit(w, "Object", "TextChanged", "insert", start, Characters(added, (int)strlen(added)), added,
                 NULL);
        free(added);
    }
    free(h->Text);
    h->Text = now;
}

static void StateChanged(HWND__ *w, int state)
{
    int on = (CoreAccessStates(w) & state) != 0;
    const char *const *names = FltkAtspiStateNames(state);
    for (int i = 0; names && i < 2; i++)
        if (names[i])
            Emit(w, "Object", "StateChanged", names[i], on, 0, NULL, NULL);
    if (CoreAccessParent(w))
        return;
    // A top-level window: the application's children, and the window manager's words.
    if (state == ACCESS_SHOWING) {
        Emit(NULL, "Object", "ChildrenChanged", on ? "add" : "remove", on ? CoreAccessIndex(w) : -1, 0, NULL, w);
        Emit(w, "Window", on ? "Create" : "Destroy", "", 0, 0, "", NULL);
    } else if (state == ACCESS_ACTIVE)
        Emit(w, "Window", on ? "Activate" : "Deactivate", "", 0, 0, "", NULL);
}

static void CaretMoved(HWND__ *w)
{
    Heard *h = HeardOf(w, 1);
    int anchor, caret;
    CoreAccessSelection(w, &anchor, &caret);
    if (h && h->Caret != caret) {
        h->Caret = caret;
        Emit(w, "Object", "TextCaretMoved", "", caret, 0, NULL, NULL);
    }
}

void BackendAccessChanged(HWND__ *w, int what, int detail)
{
    if (!A11y)
        return;
    HWND__ *parent = CoreAccessParent(w);
    switch (what) {
    case ACCESS_TEXT:
        if (CoreAccessRole(w) == ACCESS_ROLE_ENTRY || CoreAccessRole(w) == ACCESS_ROLE_LABEL)
            TextChanged(w);
        if (CoreAccessRole(w) != ACCESS_ROLE_ENTRY)
            Emit(w, "Object", "PropertyChange", "accessible-name", 0, 0, "", NULL);
        break;
    case ACCESS_STATE:
        StateChanged(w, detail);
        break;
    case ACCESS_SELECTION:
        CaretMoved(w);
        break;
    case ACCESS_CREATED:
        if (parent)
            Emit(parent, "Object", "ChildrenChanged", "add", CoreAccessIndex(w), 0, NULL, w);
        break;
    case ACCESS_DESTROYED:
        if (parent)
            Emit(parent, "Object", "ChildrenChanged", "remove", -1, 0, NULL, w);
        Forget(w);
        break;
    }
}

// One announcement of what the live fields said, politely.
void BackendAccessAnnounce(HWND__ *top, const char *text)
{
    if (A11y)
        Emit(top, "Object", "Announcement", "", 1, 0, text, NULL);
}
