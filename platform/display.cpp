// Opening the X display, and the end of the program when it goes away. The
// toolkit would report either in words of its own ("Can't open display",
// "X I/O error"), without the program's name and, when DISPLAY is unset,
// with an empty display name; these say what happened in one line.
#include "display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static const char *ProgramName = "vaskerel";
static char DisplayName[256];

// Xlib calls this when the connection breaks; it must not return.
static int DisplayLost(Display *)
{
    fprintf(stderr, "%s: lost the connection to the X display %s\n", ProgramName, DisplayName);
    // Not exit(): the toolkit's clean-up would talk to the lost server again.
    _exit(1);
}

bool LayerOpenDisplay(const char *programName)
{
    if (programName && *programName)
        ProgramName = programName;
    const char *name = getenv("DISPLAY");
    if (!name || !*name) {
        fprintf(stderr, "%s: cannot open the X display (DISPLAY is not set)\n", ProgramName);
        return false;
    }
    snprintf(DisplayName, sizeof DisplayName, "%s", name);
    Display *display = XOpenDisplay(name);
    if (!display) {
        fprintf(stderr, "%s: cannot open the X display %s\n", ProgramName, DisplayName);
        return false;
    }
    // The toolkit sets its own I/O error handler here; this one replaces it.
    fl_open_display(display);
    XSetIOErrorHandler(DisplayLost);
    return true;
}
