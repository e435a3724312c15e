// Start-up of the FLTK backend: the display, the fonts, the scale of the
// screen; and waiting, waking and the clock.
#include "fltk.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/XKBlib.h>
#include <fontconfig/fontconfig.h>
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

double FltkScale = 1.0;

static char DisplayName[256];

// Where the sans face is installed. Reading fontconfig's whole configuration
// (dozens of XML files and the caches of every installed font) costs more
// than all the rest of start-up, and even scanning this one face to match a
// name against it is a good part of it: the face is opened by its file
// (draw.cpp) under an empty configuration, which reads nothing. Without the
// face the system's configuration serves.
static const char *const SansFaceFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

const char *FltkFaceFile;

static void UseOnlyTheSansFace(void)
{
    for (const char *file : SansFaceFiles) {
        if (access(file, R_OK) != 0)
            continue;
        FcConfig *config = FcConfigCreate();
        if (!config)
            return;
        if (FcConfigSetCurrent(config)) {
            FltkFaceFile = file;
            return;
        }
        FcConfigDestroy(config);
    }
}

// Xft.dpi from the server's resource database; 96 dpi, the scale of 1, when
// it is unset. Windows has no scale below 100%.
static double ReadScale(Display *display)
{
    const char *resources = XResourceManagerString(display);
    if (!resources)
        return 1.0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db)
        return 1.0;
    char *type = NULL;
    XrmValue value;
    double dpi = 96;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = atof(value.addr);
    XrmDestroyDatabase(db);
    if (!(dpi > 96))
        return 1.0;
    return dpi < 960 ? dpi / 96 : 10.0;
}

// The font's rendering settings are a dozen XGetDefault calls, and with no
// resources anywhere each reads the resource files again: an empty
// database once they have been found empty says the same once for all.
static void KeepDefaults(Display *display)
{
    XGetDefault(display, "Xft", "dpi");
    if (!XrmGetDatabase(display)) {
        XrmDatabase empty = XrmGetStringDatabase("");
        if (empty)
            XrmSetDatabase(display, empty);
    }
}

static int LostDisplay(Display *)
{
    fprintf(stderr, "%s: lost the connection to the X display %s\n",
            program_invocation_short_name, DisplayName);
    _exit(1);
    return 0;
}

// A request on a window that has just gone is no reason to stop.
static int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

static bool Started;

bool BackendStart(void)
{
    if (Started)
        return true;
    const char *name = getenv("DISPLAY");
    if (!name || !*name) {
        fprintf(stderr, "%s: cannot open the X display (DISPLAY is not set)\n",
                program_invocation_short_name);
        return false;
    }
    snprintf(DisplayName, sizeof DisplayName, "%s", name);
    UseOnlyTheSansFace();
    // What the toolkit's own opening would do: the input method reads the
    // locale.
    setlocale(LC_CTYPE, "");
    XSetIOErrorHandler(LostDisplay);
    XSetErrorHandler(IgnoreError);
    Display *display = XOpenDisplay(name);
    if (!display) {
        fprintf(stderr, "%s: cannot open the X display %s\n", program_invocation_short_name,
                DisplayName);
        return false;
    }
    FltkOpenDisplay(display);
    // A held key repeats as presses alone: without this X sends a release
    // before each repeat, and one that comes before its press is seen as
    // the key let go (a held Space would click a button more than once).
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    FltkScale = ReadScale(display);
    KeepDefaults(display);
    FltkRouteKeys();
    Started = true;
    return true;
}

// A program that draws or measures before BackendStart (a test that calls
// WinMain itself) gets the same set-up, or the same one line and the end.
void FltkStart(void)
{
    if (!Started && !BackendStart())
        exit(1);
}

double BackendScale(void)
{
    FltkStart();
    return FltkScale;
}

void BackendScreenSize(int *width, int *height)
{
    FltkStart();
    int x, y, w, h;
    Fl::screen_xywh(x, y, w, h, 0);
    if (width)
        *width = (int)floor(w / FltkScale + 1e-9);
    if (height)
        *height = (int)floor(h / FltkScale + 1e-9);
}

unsigned BackendTime(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (unsigned)((unsigned long long)now.tv_sec * 1000u + (unsigned long long)now.tv_nsec / 1000000u);
}

// The toolkit's wait runs its timers first and then sleeps until the next
// event; a wake must end that sleep. An idle function makes the sleep zero;
// it stays until the wait has returned.
static int WakePending;
static int EventPending;

static void WakeIdle(void *)
{
}

void BackendWake(void)
{
    if (!WakePending) {
        WakePending = 1;
        Fl::add_idle(WakeIdle);
    }
}

// The toolkit's wait returns before the program goes on: nothing to unwind.
void BackendMayWait(void)
{
}

void FltkEventQueued(void)
{
    EventPending = 1;
}

void BackendWait(int timeout)
{
    BackendSendPresents();
    FltkAccessWait();
    if (!WakePending && !EventPending)
        Fl::wait(timeout < 0 ? 1e20 : timeout / 1000.0);
    if (WakePending) {
        Fl::remove_idle(WakeIdle);
        WakePending = 0;
    }
    EventPending = 0;
}
