// The AT-SPI objects on the accessibility bus: the application at the root
// path, and an object for every window under the core's number for it,
// which no later window takes, so that a reference to a window that has
// gone finds nothing. Every answer comes from the core's model; actions go
// back as the user's own input. The events tell an assistive technology of
// each change the core reports.
#include "fltk.h"
#include "sdbus.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The layout of the vtables below: the format of libsystemd 242 and later,
// which the header they are compiled with describes.
extern const unsigned FltkVtableFormat = 242;

// Only the address is used: Find hands it out as the root path's object, and WindowOf turns it
// back into a null window.
static char RootObject;            // the application: the root path's object
// Empty until FltkAtspiAddObjects fills it. Each reference to one of our own objects carries it,
// so it must be set before a request is answered.
static char BusName[256];          // our unique name on the accessibility bus

// Bytes, the ending zero included. A name gets this much and a description four times as much,
// 4096.
#define TEXT_BUFFER 1024

// The inverse of what Find stores. Handlers get their object from sd-bus as a plain pointer and
// pass it through here first, so a null window means the application in the rest of this code.
static HWND__ *WindowOf(void *object)
{
    return object == &RootObject ? NULL : (HWND__ *)object;
}

// The path is made from the number, not the pointer, and Find reads it back: window number 7
// becomes ATSPI_PREFIX "/7". Null gives the root path, so a top-level window's missing parent
// needs no special case in GetParent.
void FltkAtspiPath(HWND__ *window, char *path, int size)
{
    unsigned id = window ? CoreAccessId(window) : 0;
    if (id)
        snprintf(path, (size_t)size, ATSPI_PREFIX "/%u", id);
    else
        snprintf(path, (size_t)size, "%s", ATSPI_ROOT);
}

// Appends to a message that is still being built, as a single value or inside an open array or
// variant. The path can live on the stack because sd-bus copies strings into the message.
int FltkAtspiAppendReference(sd_bus_message *m, HWND__ *window)
{
    char path[64];
    FltkAtspiPath(window, path, sizeof path);
    return Sd.sd_bus_message_append(m, "(so)", BusName, path);
}

/* The model in AT-SPI's terms */

enum {
    // These numbers are AT-SPI's own and go over the bus in GetRole, so they cannot be renumbered
    // or packed.
    ROLE_CHECK_BOX = 7, ROLE_DIALOG = 16, ROLE_FRAME = 23, ROLE_ICON = 26, ROLE_LABEL = 29,
    ROLE_PANEL = 39, ROLE_PUSH_BUTTON = 43, ROLE_APPLICATION = 75, ROLE_ENTRY = 79
};

// Indexed directly by the core's role, so the rows must stand in the order of the core's role
// values, and a new role there needs its row here. The application has no row; RoleOf and
// GetRoleName answer for it themselves.
static const struct {
    int Role;
    const char *Name;
} Roles[] = {
    { ROLE_PANEL, "panel" },          { ROLE_FRAME, "frame" },       { ROLE_DIALOG, "dialog" },
    { ROLE_PUSH_BUTTON, "push button" }, { ROLE_CHECK_BOX, "check box" }, { ROLE_ENTRY, "entry" },
    { ROLE_LABEL, "label" },          { ROLE_ICON, "icon" },
};

// The model's states, the AT-SPI states each stands for, and the names a
// change of it is told by (a field's text stays selectable whether it is
// editable or read-only).
static const struct {
    // A bit as CoreAccessStates reports it. StateWords tests it as a mask, while
    // FltkAtspiStateNames looks for an exact match.
    int State;
    // Bit numbers in AT-SPI's state set, with -1 where there is no second one.
    int Atspi[2];
    // Each name that is not null becomes one StateChanged event, so the editable row sets two bits
    // but is told by one name.
    const char *Names[2];
} States[] = {
    { ACCESS_ENABLED, { 8, 24 }, { "enabled", "sensitive" } },
    { ACCESS_SHOWING, { 25, 30 }, { "showing", "visible" } },
    { ACCESS_FOCUSABLE, { 11, -1 }, { "focusable", NULL } },
    { ACCESS_FOCUSED, { 12, -1 }, { "focused", NULL } },
    { ACCESS_CHECKABLE, { 41, -1 }, { "checkable", NULL } },
    { ACCESS_CHECKED, { 4, -1 }, { "checked", NULL } },
    { ACCESS_EDITABLE, { 7, 38 }, { "editable", NULL } },    // and its text selectable
    { ACCESS_READ_ONLY, { 43, 38 }, { "read-only", NULL } },
    { ACCESS_SINGLE_LINE, { 26, -1 }, { "single-line", NULL } },
    { ACCESS_DEFAULT, { 39, -1 }, { "is-default", NULL } },
    { ACCESS_ACTIVE, { 1, -1 }, { "active", NULL } },
    { ACCESS_MODAL, { 16, -1 }, { "modal", NULL } },
    { ACCESS_MINIMIZED, { 15, -1 }, { "iconified", NULL } },
};

// Gives an array of two names, the second of which may be null. The argument must be a single
// state: two states joined together match no row.
const char *const *FltkAtspiStateNames(int state)
{
    // The reference matters: the array returned is the table's own. With a copy in the loop, the
    // caller would be left with a pointer into a variable that has gone.
    for (const auto &s : States)
        if (s.State == state)
            return s.Names;
    // A state without a row, such as ACCESS_LIVE, has no AT-SPI counterpart here, and the caller
    // has to expect the null.
    return NULL;
}

static int RoleOf(HWND__ *w)
{
    return w ? Roles[CoreAccessRole(w)].Role : ROLE_APPLICATION;
}

static int HasText(HWND__ *w)
{
    // The application is given the empty role so that the core is not asked about a null window.
    int role = w ? CoreAccessRole(w) : ACCESS_ROLE_NONE;
    return role == ACCESS_ROLE_ENTRY || role == ACCESS_ROLE_LABEL;
}

// The one place that decides which interfaces an object has. Find refuses calls by it and
// GetInterfaces builds its list from it, so what is advertised and what is answered stay the same.
static int Implements(HWND__ *w, const char *interface)
{
    if (!strcmp(interface, "org.a11y.atspi.Accessible"))
        return 1;
    if (!strcmp(interface, "org.a11y.atspi.Application"))
        return !w;
    // From here on the interfaces belong to windows only, which is why the Component, Action, Text
    // and EditableText handlers can use WindowOf's result without testing for null.
    if (!w)
        return 0;
    if (!strcmp(interface, "org.a11y.atspi.Component"))
        return 1;
    // Asked of the core at each call, so the answer follows what the window can do at that moment.
    if (!strcmp(interface, "org.a11y.atspi.Action"))
        return (CoreAccessActions(w) & ACCESS_ACTION_CLICK) != 0;
    if (!strcmp(interface, "org.a11y.atspi.Text"))
        return HasText(w);
    if (!strcmp(interface, "org.a11y.atspi.EditableText"))
        return (CoreAccessActions(w) & ACCESS_ACTION_EDIT) != 0;
    return 0;
}

// The order must be that of Tables: FltkAtspiAddObjects pairs the two by index.
static const char *const Interfaces[] = {
    "org.a11y.atspi.Accessible", "org.a11y.atspi.Application", "org.a11y.atspi.Component",
    "org.a11y.atspi.Action",     "org.a11y.atspi.Text",        "org.a11y.atspi.EditableText",
};

// The object at a path: the root, or a live window's number.
static int Find(sd_bus *, const char *path, const char *interface, void *, void **found, sd_bus_error *)
{
    // Stays null for the root path, which skips the parsing below.
    HWND__ *w = NULL;
    if (strcmp(path, ATSPI_ROOT)) {
        // sd-bus calls this only for paths at or under the prefix it was registered with, so
        // skipping the prefix's length stays inside the string.
        const char *number = path + strlen(ATSPI_PREFIX);
        char *end;
        // The bare prefix ends here: its next character is the ending zero, not a slash.
        if (*number++ != '/')
            return 0;
        unsigned long id = strtoul(number, &end, 10);
        // The whole rest must be digits. "/12" looks up window 12; "/12/3" and "/12x" leave
        // something at end, and "/" alone or "/x" leaves end at number. A number with no live
        // window is refused as well.
        if (*end || end == number || !(w = CoreAccessWindow((unsigned)id)))
            return 0;
    }
    // Zero tells sd-bus that the object does not have this interface, and the caller gets an error
    // reply instead of a handler being run.
    if (!Implements(w, interface))
        return 0;
    *found = w ? (void *)w : (void *)&RootObject;
    // A positive result means found; sd-bus then passes the pointer stored above to the handler as
    // its object.
    return 1;
}

// Replies with one value of the given type.
#define REPLY(m, type, value) Sd.sd_bus_reply_method_return(m, type, value)

// Replies with a window's reference, (so); the application's for null.
static int ReplyReference(sd_bus_message *m, HWND__ *w)
{
    // Sends a complete reply, unlike FltkAtspiAppendReference, which adds to one under
    // construction.
    char path[64];
    FltkAtspiPath(w, path, sizeof path);
    return Sd.sd_bus_reply_method_return(m, "(so)", BusName, path);
}

// The core returns how many children there are, even when more than fit. Clamping keeps callers
// inside their arrays: 200 children with room for 128 gives 128.
static int Children(HWND__ *w, HWND__ **children, int size)
{
    int n = CoreAccessChildren(w, children, size);
    return n < size ? n : size;
}

/* org.a11y.atspi.Accessible */

static int GetName(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                   void *object, sd_bus_error *)
{
    // Shared by all calls; the message takes its own copy before the next call can overwrite it.
    static char name[TEXT_BUFFER];
    HWND__ *w = WindowOf(object);
    if (!w) {
        HWND__ *top[1];
        // The buffer still holds the previous answer, which would be given again if there were no
        // top-level window to write a new one.
        name[0] = 0;
        // The application is named after its first top-level window. With no window, or one
        // without a name, the program's short name is used instead.
        if (Children(NULL, top, 1))
            CoreAccessName(top[0], name, sizeof name);
        if (!name[0])
            snprintf(name, sizeof name, "%s", program_invocation_short_name);
    } else
        CoreAccessName(w, name, sizeof name);
    return Sd.sd_bus_message_append(reply, "s", name);
}

static int GetDescription(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                          void *object, sd_bus_error *)
{
    static char text[TEXT_BUFFER * 4];
    HWND__ *w = WindowOf(object);
    // The application has no description, so it must answer with an empty string and not with what
    // an earlier window left here.
    text[0] = 0;
    if (w)
        CoreAccessDescription(w, text, sizeof text);
    return Sd.sd_bus_message_append(reply, "s", text);
}

// The registry's desktop, the application's parent.
static char Desktop[256] = "org.a11y.atspi.Registry";

// Called when the registry answers Embed. The name is copied because it belongs to that reply. A
// D-Bus name is at most 255 bytes, so it fits; until the answer comes, the registry's well-known
// name stands in.
void FltkAtspiSetDesktop(const char *name)
{
    snprintf(Desktop, sizeof Desktop, "%s", name);
}

// The application's parent lives in another process, so its reference carries Desktop and not
// BusName. A top-level window has a null parent in the core, which comes out as the application's
// path.
static int GetParent(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                     void *object, sd_bus_error *)
{
    HWND__ *w = WindowOf(object);
    if (!w)
        return Sd.sd_bus_message_append(reply, "(so)", Desktop, ATSPI_ROOT);
    return FltkAtspiAppendReference(reply, CoreAccessParent(w));
}

static int GetChildCount(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                         void *object, sd_bus_error *)
{
    HWND__ *children[1];
    // With a size of 0 the core only counts and the array is not written to.
    return Sd.sd_bus_message_append(reply, "i", CoreAccessChildren(WindowOf(object), children, 0));
}

// Serves both AccessibleId and HelpText.
static int GetEmpty(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
                    sd_bus_error *)
{
    return Sd.sd_bus_message_append(reply, "s", "");
}

static int GetLocale(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
                     sd_bus_error *)
{
    return Sd.sd_bus_message_append(reply, "s", "en_US");
}

// Valid indexes run from 0 to n - 1. For others, sd_bus_error_set fills in the error and returns a
// negative number, which sd-bus turns into an error reply.
static int GetChildAtIndex(sd_bus_message *m, void *object, sd_bus_error *error)
{
    HWND__ *children[128];
    int index;
    int r = Sd.sd_bus_message_read(m, "i", &index);
    if (r < 0)
        return r;
    int n = Children(WindowOf(object), children, 128);
    if (index < 0 || index >= n)
        return Sd.sd_bus_error_set(error, "org.freedesktop.DBus.Error.InvalidArgs", "No such child");
    return ReplyReference(m, children[index]);
}

// The array is built by hand because its length is known only at run time. Once a step fails, r
// stays negative and the later steps are skipped, down to the unref.
static int GetChildren(sd_bus_message *m, void *object, sd_bus_error *)
{
    HWND__ *children[128];
    int n = Children(WindowOf(object), children, 128);
    sd_bus_message *reply;
    int r = Sd.sd_bus_message_new_method_return(m, &reply);
    if (r < 0)
        return r;
    r = Sd.sd_bus_message_open_container(reply, 'a', "(so)");
    for (int i = 0; i < n && r >= 0; i++)
        r = FltkAtspiAppendReference(reply, children[i]);
    if (r >= 0)
        r = Sd.sd_bus_message_close_container(reply);
    // With a null bus, sd-bus sends on the bus the message belongs to.
    if (r >= 0)
        r = Sd.sd_bus_send(NULL, reply, NULL);
    // Done on success and failure alike: sending takes its own reference, so ours must still be
    // given up.
    Sd.sd_bus_message_unref(reply);
    return r;
}

static int GetIndexInParent(sd_bus_message *m, void *object, sd_bus_error *)
{
    HWND__ *w = WindowOf(object);
    // The application has no place among the core's windows, hence -1.
    return REPLY(m, "i", w ? CoreAccessIndex(w) : -1);
}

static int GetRelationSet(sd_bus_message *m, void *, sd_bus_error *)
{
    // The 0 is the array's element count: no relations follow.
    return Sd.sd_bus_reply_method_return(m, "a(ua(so))", 0);
}

static int GetRole(sd_bus_message *m, void *object, sd_bus_error *)
{
    return REPLY(m, "u", (unsigned)RoleOf(WindowOf(object)));
}

// Also answers GetLocalizedRoleName, so the two give the same words.
static int GetRoleName(sd_bus_message *m, void *object, sd_bus_error *)
{
    HWND__ *w = WindowOf(object);
    return REPLY(m, "s", w ? Roles[CoreAccessRole(w)].Name : "application");
}

// Packs the states into AT-SPI's 64-bit set, low word first. ACCESS_EDITABLE stands for 7 and 38:
// 7 sets 0x80 in words[0], and 38 is bit 6 of the second word, 0x40 in words[1]. Two states may
// share a bit, as editable and read-only share 38, because bits are only ever added. The
// application has no states, so both words stay 0.
static void StateWords(HWND__ *w, unsigned words[2])
{
    words[0] = words[1] = 0;
    int states = w ? CoreAccessStates(w) : 0;
    for (const auto &s : States)
        for (int bit : s.Atspi)
            if (bit >= 0 && (states & s.State))
                words[bit / 32] |= 1u << (bit % 32);
}

static int GetState(sd_bus_message *m, void *object, sd_bus_error *)
{
    unsigned words[2];
    StateWords(WindowOf(object), words);
    // The 2 is the array's length and must match the number of words that follow.
    return Sd.sd_bus_reply_method_return(m, "au", 2, words[0], words[1]);
}

// A live field is its own live region, read whole when it changes.
static int GetAttributes(sd_bus_message *m, void *object, sd_bus_error *)
{
    HWND__ *w = WindowOf(object);
    // The 4 counts pairs, so eight strings must follow it. The application is tested for first
    // because it has no states to ask for.
    if (w && (CoreAccessStates(w) & ACCESS_LIVE))
        return Sd.sd_bus_reply_method_return(m, "a{ss}", 4, "live", "polite", "atomic", "true",
                                             "container-live", "polite", "container-atomic", "true");
    return Sd.sd_bus_reply_method_return(m, "a{ss}", 0);
}

static int GetApplication(sd_bus_message *m, void *, sd_bus_error *)
{
    return ReplyReference(m, NULL);
}

// Lists the names that Implements accepts for this object: for the application that is Accessible
// and Application alone.
static int GetInterfaces(sd_bus_message *m, void *object, sd_bus_error *)
{
    HWND__ *w = WindowOf(object);
    sd_bus_message *reply;
    int r = Sd.sd_bus_message_new_method_return(m, &reply);
    if (r < 0)
        return r;
    r = Sd.sd_bus_message_open_container(reply, 'a', "s");
    for (const char *interface : Interfaces)
        if (r >= 0 && Implements(w, interface))
            r = Sd.sd_bus_message_append(reply, "s", interface);
    if (r >= 0)
        r = Sd.sd_bus_message_close_container(reply);
    if (r >= 0)
        r = Sd.sd_bus_send(NULL, reply, NULL);
    Sd.sd_bus_message_unref(reply);
    return r;
}

/* org.a11y.atspi.Application */

static int ApplicationId;

// One getter for three properties, told apart by the name sd-bus passes in. The last value is
// AtspiVersion's, so another property given this getter needs its own test.
static int GetToolkit(sd_bus *, const char *, const char *, const char *property, sd_bus_message *reply,
                      void *, sd_bus_error *)
{
    const char *value = !strcmp(property, "ToolkitName") ? "Vaskerel Win32 layer"
                        : !strcmp(property, "Version")   ? "1.0"
                                                         : "2.1";
    return Sd.sd_bus_message_append(reply, "s", value);
}

static int GetId(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
                 sd_bus_error *)
{
    return Sd.sd_bus_message_append(reply, "i", ApplicationId);
}

// Written by the registry through the writable Id property. GetId gives the same number back, 0
// before the first write.
static int SetId(sd_bus *, const char *, const char *, const char *, sd_bus_message *value, void *,
                 sd_bus_error *)
{
    return Sd.sd_bus_message_read(value, "i", &ApplicationId);
}

// Separate from GetLocale because Application has a method of that name where Accessible has a
// property, and sd-bus calls the two with different arguments.
static int GetApplicationLocale(sd_bus_message *m, void *, sd_bus_error *)
{
    return REPLY(m, "s", "en_US");
}

/* org.a11y.atspi.Component: screen pixels, or the window's, or the parent's */

enum { COORDS_SCREEN, COORDS_WINDOW, COORDS_PARENT };

// The core's rectangle is relative to the top-level surface, and ox and oy move it to the origin
// asked for. If ToDevice changes nothing, a window at (25, 50) in a parent at (20, 30) is at (5,
// 20) in parent coordinates. Width and height are differences of converted edges, so controls that
// share an edge still meet after rounding.
static void Extents(HWND__ *w, unsigned type, int *x, int *y, int *width, int *height)
{
    BackendRect r;
    CoreAccessExtents(w, &r);
    // Zero is the answer for window coordinates, and also what remains when the surface is not
    // shown or the window has no parent.
    int ox = 0, oy = 0;
    BackendSurface *s = CoreAccessSurface(w);
    // A surface that is not shown has no X window to translate from.
    if (type == COORDS_SCREEN && s && s->shown()) {
        // Xlib requires somewhere to put this; the value is not needed.
        Window child;
        XTranslateCoordinates(fl_display, fl_xid(s), RootWindow(fl_display, fl_screen), 0, 0, &ox, &oy,
                              &child);
    } else if (type == COORDS_PARENT && CoreAccessParent(w)) {
        BackendRect p;
        CoreAccessExtents(CoreAccessParent(w), &p);
        ox = -ToDevice(p.Left);
        oy = -ToDevice(p.Top);
    }
    *x = ox + ToDevice(r.Left);
    *y = oy + ToDevice(r.Top);
    *width = ToDevice(r.Right) - ToDevice(r.Left);
    *height = ToDevice(r.Bottom) - ToDevice(r.Top);
}

// The right and bottom edges are outside: with x 10 and width 5, the columns 10 to 14 count. A
// point on the border of two neighbours therefore belongs to one of them.
static int Inside(HWND__ *w, int px, int py, unsigned type)
{
    int x, y, width, height;
    Extents(w, type, &x, &y, &width, &height);
    return px >= x && py >= y && px < x + width && py < y + height;
}

static int GetExtents(sd_bus_message *m, void *object, sd_bus_error *)
{
    unsigned type;
    int x, y, width, height;
    int r = Sd.sd_bus_message_read(m, "u", &type);
    if (r < 0)
        return r;
    Extents(WindowOf(object), type, &x, &y, &width, &height);
    // One structure of four numbers, as ComponentTable declares. GetCharacterExtents must send the
    // same four without the brackets.
    return Sd.sd_bus_reply_method_return(m, "(iiii)", x, y, width, height);
}

static int GetPosition(sd_bus_message *m, void *object, sd_bus_error *)
{
    unsigned type;
    int x, y, width, height;
    int r = Sd.sd_bus_message_read(m, "u", &type);
    if (r < 0)
        return r;
    Extents(WindowOf(object), type, &x, &y, &width, &height);
    return Sd.sd_bus_reply_method_return(m, "ii", x, y);
}

static int GetSize(sd_bus_message *m, void *object, sd_bus_error *)
{
    int x, y, width, height;
    // The size is the same in all three coordinate systems; the window's own needs no round trip
    // to the X server.
    Extents(WindowOf(object), COORDS_WINDOW, &x, &y, &width, &height);
    return Sd.sd_bus_reply_method_return(m, "ii", width, height);
}

static int Contains(sd_bus_message *m, void *object, sd_bus_error *)
{
    int x, y;
    unsigned type;
    int r = Sd.sd_bus_message_read(m, "iiu", &x, &y, &type);
    if (r < 0)
        return r;
    return REPLY(m, "b", Inside(WindowOf(object), x, y, type));
}

// Goes down one level at a time, taking the first child that holds the point, until no child does.
// A point on a button inside a panel gives the button when asked of the panel's window. The object
// asked is not itself an answer: if none of its children is hit, the null reference is returned.
static int GetAccessibleAtPoint(sd_bus_message *m, void *object, sd_bus_error *)
{
    int x, y;
    unsigned type;
    int r = Sd.sd_bus_message_read(m, "iiu", &x, &y, &type);
    if (r < 0)
        return r;
    HWND__ *at = NULL, *children[128];
    for (HWND__ *w = WindowOf(object); w;) {
        HWND__ *next = NULL;
        int n = Children(w, children, 128);
        for (int i = 0; i < n && !next; i++)
            if (Inside(children[i], x, y, type))
                next = children[i];
        // Keeps the last hit, since next becomes null on the level where the search ends.
        if (next)
            at = next;
        w = next;
    }
    // Nothing there: the null reference.
    if (!at)
        return Sd.sd_bus_reply_method_return(m, "(so)", "", "/org/a11y/atspi/null");
    return ReplyReference(m, at);
}

static int GetLayer(sd_bus_message *m, void *object, sd_bus_error *)
{
    return REPLY(m, "u", CoreAccessParent(WindowOf(object)) ? 3u : 7u);   // widget, window
}

static int GetMDIZOrder(sd_bus_message *m, void *, sd_bus_error *)
{
    return Sd.sd_bus_reply_method_return(m, "n", (int16_t)0);
}

static int GetAlpha(sd_bus_message *m, void *, sd_bus_error *)
{
    return REPLY(m, "d", 1.0);
}

// The request goes to the core as an input event. The reply says that it was passed on, not that
// the focus has moved; DoAction and the editing methods answer in the same way.
static int GrabFocus(sd_bus_message *m, void *object, sd_bus_error *)
{
    CoreControlEvent(WindowOf(object), CORE_CONTROL_FOCUS, NULL, 0, 0);
    FltkEventQueued();
    return REPLY(m, "b", 1);
}

/* org.a11y.atspi.Action: a button's click */

static int GetNActions(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
                       sd_bus_error *)
{
    // A constant, because the Action interface is only offered by windows that can be clicked.
    return Sd.sd_bus_message_append(reply, "i", 1);
}

// A malformed message and an index other than 0 both come back negative, so callers need only the
// one test.
static int ReadAction(sd_bus_message *m, sd_bus_error *error, int *index)
{
    int r = Sd.sd_bus_message_read(m, "i", index);
    if (r >= 0 && *index != 0)
        return Sd.sd_bus_error_set(error, "org.freedesktop.DBus.Error.InvalidArgs", "No such action");
    return r;
}

static int GetActionName(sd_bus_message *m, void *, sd_bus_error *error)
{
    int index, r = ReadAction(m, error, &index);
    return r < 0 ? r : REPLY(m, "s", "click");
}

static int GetActionDescription(sd_bus_message *m, void *object, sd_bus_error *error)
{
    int index, r = ReadAction(m, error, &index);
    if (r < 0)
        return r;
    int checkBox = CoreAccessRole(WindowOf(object)) == ACCESS_ROLE_CHECK_BOX;
    return REPLY(m, "s", checkBox ? "Ticks or clears the box" : "Presses the button");
}

static int GetKeyBinding(sd_bus_message *m, void *, sd_bus_error *error)
{
    int index, r = ReadAction(m, error, &index);
    return r < 0 ? r : REPLY(m, "s", "");
}

static int GetActions(sd_bus_message *m, void *object, sd_bus_error *)
{
    int checkBox = CoreAccessRole(WindowOf(object)) == ACCESS_ROLE_CHECK_BOX;
    // The 1 is the number of structures, each of three strings: name, description and key binding.
    // They should say the same as GetActionName, GetActionDescription and GetKeyBinding.
    return Sd.sd_bus_reply_method_return(m, "a(sss)", 1, "click",
                                         checkBox ? "Ticks or clears the box" : "Presses the button", "");
}

// The click a user makes: BM_CLICK's press and release, from the queue.
static int DoAction(sd_bus_message *m, void *object, sd_bus_error *error)
{
    int index, r = ReadAction(m, error, &index);
    if (r < 0)
        return r;
    CoreControlEvent(WindowOf(object), CORE_CONTROL_CLICK, NULL, 0, 0);
    FltkEventQueued();
    return REPLY(m, "b", 1);
}

/* org.a11y.atspi.Text: offsets in characters */

// An ANSI character is at most three bytes of UTF-8.
char *FltkAtspiText(HWND__ *w, int start, int end)
{
    // The length of the whole text, whatever range is asked for, so a part always fits. Ten
    // characters take 31 bytes with the ending zero, and an empty text still takes one. An end of
    // -1 means up to the end of the text. The caller frees the result, which is null when memory
    // runs out.
    int length = CoreAccessTextLength(w);
    char *text = (char *)malloc((size_t)length * 3 + 1);
    if (text)
        CoreAccessText(w, start, end, text, length * 3 + 1);
    return text;
}

// The caller's start and end are sent back unchanged when withRange is set, as the methods that
// pick their own range must report it. The text can be freed afterwards because the reply holds a
// copy.
static int ReplyText(sd_bus_message *m, HWND__ *w, int start, int end, int withRange)
{
    char *text = FltkAtspiText(w, start, end);
    if (!text)
        return -ENOMEM;
    int r = withRange ? Sd.sd_bus_reply_method_return(m, "sii", text, start, end)
                      : Sd.sd_bus_reply_method_return(m, "s", text);
    free(text);
    return r;
}

static int GetCharacterCount(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                             void *object, sd_bus_error *)
{
    return Sd.sd_bus_message_append(reply, "i", CoreAccessTextLength(WindowOf(object)));
}

static int GetCaretOffset(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                          void *object, sd_bus_error *)
{
    int anchor, caret;
    // The caret is the moving end of the selection; the anchor is fetched only because both come
    // together.
    CoreAccessSelection(WindowOf(object), &anchor, &caret);
    return Sd.sd_bus_message_append(reply, "i", caret);
}

static int GetText(sd_bus_message *m, void *object, sd_bus_error *)
{
    int start, end;
    int r = Sd.sd_bus_message_read(m, "ii", &start, &end);
    return r < 0 ? r : ReplyText(m, WindowOf(object), start, end, 0);
}

// The range of a character, a word (with the spaces after it) or the whole
// line around offset: the text is one line, so a sentence, a line and a
// paragraph are all of it.
static void Around(HWND__ *w, int offset, int unit, int *start, int *end)
{
    int length = CoreAccessTextLength(w);
    // After these two tests the offset is between 0 and length. The length itself is allowed: it
    // is the caret's place after the last character, where a character range is empty.
    if (offset < 0)
        offset = 0;
    if (offset > length)
        offset = length;
    *start = 0;
    *end = length;
    if (unit == 0) {
        *start = offset;
        *end = offset < length ? offset + 1 : offset;
    } else if (unit == 1) {
        // Should this fail, the range set above stands, so the answer is the whole line.
        char *text = FltkAtspiText(w, 0, -1);
        if (!text)
            return;
        // Character offsets are byte offsets of the ANSI text; spaces are
        // ASCII in both, and the rest is counted by its first bytes.
        int count = 0, startAt = 0, wordEnd = length, inSpace = 0;
        // In "ab cd ef", length 8, with offset 4: "c" starts a word at 3, not past the offset, so
        // startAt is 3; "e" starts one at 6, past it, so wordEnd is 6. The range 3 to 6 is "cd "
        // with its space. Spaces before the first word form a range of their own.
        for (const char *p = text; *p; p++) {
            // A continuation byte belongs to a character already counted.
            if (((unsigned char)*p & 0xC0) == 0x80)
                continue;
            if (*p == ' ')
                inSpace = 1;
            else if (inSpace) {
                inSpace = 0;
                // startAt is overwritten by each word start up to the offset, so the last one
                // wins, while only the first start beyond it sets wordEnd. The length can mean
                // "not set yet" because no character starts there.
                if (count <= offset)
                    startAt = count;
                else if (wordEnd == length)
                    wordEnd = count;
            }
            // Counted after the tests, so that above, count is the index of the character being
            // looked at.
            count++;
        }
        free(text);
        *start = startAt;
        *end = wordEnd;
    }
}

static int GetStringAtOffset(sd_bus_message *m, void *object, sd_bus_error *)
{
    int offset, start, end;
    unsigned granularity;
    int r = Sd.sd_bus_message_read(m, "iu", &offset, &granularity);
    if (r < 0)
        return r;
    // Granularity 0 is a character and 1 a word; sentence, line and paragraph all become the whole
    // line.
    Around(WindowOf(object), offset, granularity == 0 ? 0 : granularity == 1 ? 1 : 2, &start, &end);
    return ReplyText(m, WindowOf(object), start, end, 1);
}

static int GetTextAtOffset(sd_bus_message *m, void *object, sd_bus_error *)
{
    int offset, start, end;
    unsigned boundary;
    int r = Sd.sd_bus_message_read(m, "iu", &offset, &boundary);
    if (r < 0)
        return r;
    // Boundaries 1 and 2 are the start and the end of a word; both get the same range, the word
    // with its spaces.
    Around(WindowOf(object), offset, boundary == 0 ? 0 : boundary <= 2 ? 1 : 2, &start, &end);
    return ReplyText(m, WindowOf(object), start, end, 1);
}

static int GetCharacterAtOffset(sd_bus_message *m, void *object, sd_bus_error *)
{
    int offset;
    int r = Sd.sd_bus_message_read(m, "i", &offset);
    if (r < 0)
        return r;
    // Room for the three bytes one character can take and the ending zero.
    char one[8];
    const unsigned char *c = (const unsigned char *)one;
    // The UTF-8 is decoded by its byte count. C3 A9 gives (3 << 6) | 0x29 = 233, which is U+00E9,
    // and E2 82 AC gives 0x20AC. Where there is no character to read, the code is 0.
    int n = CoreAccessText(WindowOf(object), offset, offset + 1, one, sizeof one);
    int code = n == 1 ? c[0] : n == 2 ? ((c[0] & 0x1F) << 6) | (c[1] & 0x3F)
             : n == 3 ? ((c[0] & 0x0F) << 12) | ((c[1] & 0x3F) << 6) | (c[2] & 0x3F) : 0;
    return REPLY(m, "i", code);
}

static int GetNSelections(sd_bus_message *m, void *object, sd_bus_error *)
{
    int anchor, caret;
    CoreAccessSelection(WindowOf(object), &anchor, &caret);
    // A field has at most one selection, and equal ends mean a bare caret, not a selection.
    return REPLY(m, "i", anchor != caret ? 1 : 0);
}

static int GetSelection(sd_bus_message *m, void *object, sd_bus_error *)
{
    int index, anchor, caret;
    int r = Sd.sd_bus_message_read(m, "i", &index);
    if (r < 0)
        return r;
    CoreAccessSelection(WindowOf(object), &anchor, &caret);
    // Another index, or no selection, is answered with 0 and 0 rather than an error.
    if (index != 0 || anchor == caret)
        anchor = caret = 0;
    // The anchor may lie after the caret when the selection was made backwards: anchor 7 and caret
    // 3 are given as 3 and 7.
    return Sd.sd_bus_reply_method_return(m, "ii", anchor < caret ? anchor : caret,
                                         anchor < caret ? caret : anchor);
}

// Selecting, as a drag of the mouse would.
static int Select(sd_bus_message *m, HWND__ *w, int start, int end)
{
    // Labels have the Text interface too, but only an entry can hold a selection or caret, so the
    // others are told no.
    if (CoreAccessRole(w) != ACCESS_ROLE_ENTRY)
        return REPLY(m, "b", 0);
    CoreControlEvent(w, CORE_CONTROL_SELECT, NULL, start, end);
    FltkEventQueued();
    return REPLY(m, "b", 1);
}

static int SetSelection(sd_bus_message *m, void *object, sd_bus_error *)
{
    int index, start, end;
    int r = Sd.sd_bus_message_read(m, "iii", &index, &start, &end);
    return r < 0 ? r : Select(m, WindowOf(object), start, end);
}

// With one selection at most, adding one does the same as setting it.
static int AddSelection(sd_bus_message *m, void *object, sd_bus_error *)
{
    int start, end;
    int r = Sd.sd_bus_message_read(m, "ii", &start, &end);
    return r < 0 ? r : Select(m, WindowOf(object), start, end);
}

static int RemoveSelection(sd_bus_message *m, void *object, sd_bus_error *)
{
    int index, anchor, caret;
    int r = Sd.sd_bus_message_read(m, "i", &index);
    if (r < 0)
        return r;
    CoreAccessSelection(WindowOf(object), &anchor, &caret);
    // An empty selection at the caret: the marking goes and the caret stays where it was.
    return Select(m, WindowOf(object), caret, caret);
}

static int SetCaretOffset(sd_bus_message *m, void *object, sd_bus_error *)
{
    int offset;
    int r = Sd.sd_bus_message_read(m, "i", &offset);
    // Moving the caret is selecting nothing at its new place.
    return r < 0 ? r : Select(m, WindowOf(object), offset, offset);
}

static int GetTextAttributes(sd_bus_message *m, void *object, sd_bus_error *)
{
    int offset;
    int r = Sd.sd_bus_message_read(m, "i", &offset);
    if (r < 0)
        return r;
    // An empty dictionary, then the run it holds for. The run is the whole text, so the offset
    // makes no difference.
    return Sd.sd_bus_reply_method_return(m, "a{ss}ii", 0, 0, CoreAccessTextLength(WindowOf(object)));
}

static int GetDefaultAttributes(sd_bus_message *m, void *, sd_bus_error *)
{
    return Sd.sd_bus_reply_method_return(m, "a{ss}", 0);
}

// A character's place is not kept apart: the whole control's is given.
static int GetCharacterExtents(sd_bus_message *m, void *object, sd_bus_error *)
{
    int offset, x, y, width, height;
    unsigned type;
    // The offset must be read although it is not used: arguments come out of a message in order,
    // and the type is behind it.
    int r = Sd.sd_bus_message_read(m, "iu", &offset, &type);
    if (r < 0)
        return r;
    Extents(WindowOf(object), type, &x, &y, &width, &height);
    return Sd.sd_bus_reply_method_return(m, "iiii", x, y, width, height);
}

/* org.a11y.atspi.EditableText: the user's selection and typing */

static int Edited(sd_bus_message *m, HWND__ *w, int start, int end, const char *text)
{
    CoreAccessEdit(w, start, end, text);
    FltkEventQueued();
    return REPLY(m, "b", 1);
}

static int SetTextContents(sd_bus_message *m, void *object, sd_bus_error *)
{
    const char *text;
    int r = Sd.sd_bus_message_read(m, "s", &text);
    return r < 0 ? r : Edited(m, WindowOf(object), 0, -1, text);
}

static int InsertText(sd_bus_message *m, void *object, sd_bus_error *)
{
    int position, length;
    const char *text;
    int r = Sd.sd_bus_message_read(m, "isi", &position, &text, &length);
    if (r < 0)
        return r;
    // length counts characters of text.
    char *cut = strdup(text);
    // The copy is there to be shortened: the string read belongs to the message and must not be
    // written to.
    if (!cut)
        return -ENOMEM;
    int n = 0;
    // Cuts before the character with index length. For "héllo" and 2, "h" and "é" count 0 and 1,
    // the second byte of "é" is passed over without counting, and the first "l" finds n at 2,
    // leaving "hé". A length of 0 leaves nothing; one that is negative or beyond the text is never
    // met and keeps it all.
    for (char *p = cut; *p; p++)
        if ((((unsigned char)*p & 0xC0) != 0x80) && n++ == length) {
            *p = 0;
            break;
        }
    // The copy is freed as soon as this returns, so CoreAccessEdit may not hold on to the pointer.
    r = Edited(m, WindowOf(object), position, position, cut);
    free(cut);
    return r;
}

static int DeleteText(sd_bus_message *m, void *object, sd_bus_error *)
{
    int start, end;
    int r = Sd.sd_bus_message_read(m, "ii", &start, &end);
    return r < 0 ? r : Edited(m, WindowOf(object), start, end, NULL);
}

static int CutText(sd_bus_message *m, void *object, sd_bus_error *)
{
    int start, end;
    int r = Sd.sd_bus_message_read(m, "ii", &start, &end);
    if (r < 0)
        return r;
    // The selection must come first: the cut carries no range and acts on what is selected.
    CoreControlEvent(WindowOf(object), CORE_CONTROL_SELECT, NULL, start, end);
    CoreControlEvent(WindowOf(object), CORE_CONTROL_CUT, NULL, 0, 0);
    FltkEventQueued();
    return REPLY(m, "b", 1);
}

static int PasteText(sd_bus_message *m, void *object, sd_bus_error *)
{
    int position;
    int r = Sd.sd_bus_message_read(m, "i", &position);
    if (r < 0)
        return r;
    // Puts the caret at the position before pasting, since the paste event carries no place of its
    // own. The selection is empty, so nothing is replaced.
    CoreControlEvent(WindowOf(object), CORE_CONTROL_SELECT, NULL, position, position);
    CoreControlEvent(WindowOf(object), CORE_CONTROL_PASTE, NULL, 0, 0);
    FltkEventQueued();
    return REPLY(m, "b", 1);
}

/* The vtables. Any client may call: an assistive technology runs as
   whoever the user is, and sd-bus would otherwise ask for privileges. */

#define ANY SD_BUS_VTABLE_UNPRIVILEGED
// Tells clients that the value can change and that a change notice names the property without its
// new value. The properties marked constant may be cached by a client for good.
#define CHANGING SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION

// In each table the signatures must agree with what the handlers read and append, or calls fail at
// run time. The 0 in the property rows is an offset sd-bus adds to the object's pointer; any other
// number would break WindowOf.
static const sd_bus_vtable AccessibleTable[] = {
    SD_BUS_VTABLE_START(ANY),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, CHANGING),
    SD_BUS_PROPERTY("Description", "s", GetDescription, 0, CHANGING),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, CHANGING),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, CHANGING),
    SD_BUS_PROPERTY("Locale", "s", GetLocale, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AccessibleId", "s", GetEmpty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HelpText", "s", GetEmpty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, ANY),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, ANY),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, ANY),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, ANY),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, ANY),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, ANY),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, ANY),
    SD_BUS_METHOD("GetState", "", "au", GetState, ANY),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, ANY),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, ANY),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, ANY),
    SD_BUS_VTABLE_END
};

// Find gives this table to the root path alone. Id is the only property in these tables that a
// client may write.
static const sd_bus_vtable ApplicationTable[] = {
    SD_BUS_VTABLE_START(ANY),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkit, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", GetToolkit, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetToolkit, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, ANY),
    SD_BUS_METHOD("GetLocale", "u", "s", GetApplicationLocale, ANY),
    SD_BUS_VTABLE_END
};

static const sd_bus_vtable ComponentTable[] = {
    SD_BUS_VTABLE_START(ANY),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, ANY),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, ANY),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, ANY),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, ANY),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, ANY),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, ANY),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, ANY),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, ANY),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, ANY),
    SD_BUS_VTABLE_END
};

static const sd_bus_vtable ActionTable[] = {
    SD_BUS_VTABLE_START(ANY),
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetDescription", "i", "s", GetActionDescription, ANY),
    SD_BUS_METHOD("GetName", "i", "s", GetActionName, ANY),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetActionName, ANY),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetKeyBinding, ANY),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, ANY),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, ANY),
    SD_BUS_VTABLE_END
};

// GetAttributes here is about a run of text and has its own handler; the Accessible method of that
// name describes the object.
static const sd_bus_vtable TextTable[] = {
    SD_BUS_VTABLE_START(ANY),
    SD_BUS_PROPERTY("CharacterCount", "i", GetCharacterCount, 0, CHANGING),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, CHANGING),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, ANY),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", SetCaretOffset, ANY),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, ANY),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, ANY),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, ANY),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", GetTextAttributes, ANY),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, ANY),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", GetCharacterExtents, ANY),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, ANY),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, ANY),
    SD_BUS_METHOD("AddSelection", "ii", "b", AddSelection, ANY),
    SD_BUS_METHOD("RemoveSelection", "i", "b", RemoveSelection, ANY),
    SD_BUS_METHOD("SetSelection", "iii", "b", SetSelection, ANY),
    SD_BUS_VTABLE_END
};

static const sd_bus_vtable EditableTextTable[] = {
    SD_BUS_VTABLE_START(ANY),
    SD_BUS_METHOD("SetTextContents", "s", "b", SetTextContents, ANY),
    SD_BUS_METHOD("InsertText", "isi", "b", InsertText, ANY),
    SD_BUS_METHOD("DeleteText", "ii", "b", DeleteText, ANY),
    SD_BUS_METHOD("CutText", "ii", "b", CutText, ANY),
    SD_BUS_METHOD("PasteText", "i", "b", PasteText, ANY),
    SD_BUS_VTABLE_END
};

// sd-bus keeps pointers to the tables instead of copying them, so they must last as long as the
// bus does.
static const sd_bus_vtable *const Tables[] = { AccessibleTable, ApplicationTable, ComponentTable,
                                               ActionTable,     TextTable,        EditableTextTable };

// Needs a bus that has been started, because the unique name is given by the bus when the
// connection is made. A negative result makes Register close the bus and give up.
int FltkAtspiAddObjects(sd_bus *bus)
{
    const char *unique = NULL;
    int r = Sd.sd_bus_get_unique_name(bus, &unique);
    if (r < 0)
        return r;
    snprintf(BusName, sizeof BusName, "%s", unique);
    // A fallback table answers for every path below the prefix, so windows can come and go without
    // being registered: Find decides at each call. With no slot asked for, the tables stay until
    // the bus is freed. The loop ends at the first failure.
    for (int i = 0; i < (int)(sizeof Tables / sizeof Tables[0]) && r >= 0; i++)
        r = Sd.sd_bus_add_fallback_vtable(bus, NULL, ATSPI_PREFIX, Interfaces[i], Tables[i], Find, NULL);
    return r;
}
