// Real input on the layer: XTest on the X display the program runs on, so
// that the X server sends the backend the events a user's mouse and
// keyboard send. The tests have a display of their own (no window manager:
// windows stand where they are placed, and the keys go to the window under
// the pointer). A key pressed again while it is down is the keyboard's own
// repeat: the server's, which the test display makes come once, after a
// fixed delay.
#include "input.h"
#include "../../platform/backend.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

enum { REPEAT_DELAY_MS = 400, REPEAT_INTERVAL_MS = 60000 };

static Display *Connection()
{
    static Display *display;
    if (!display) {
        if (!(display = XOpenDisplay(NULL))) {
            fprintf(stderr, "conformance: no X display for the input\n");
            exit(2);
        }
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, REPEAT_DELAY_MS, REPEAT_INTERVAL_MS);
    }
    return display;
}

void RealPointerTo(HWND hwnd, int x, int y)
{
    POINT p = { x, y };
    double scale = BackendScale();

    ClientToScreen(hwnd, &p);
    XTestFakeMotionEvent(Connection(), -1, (int)(p.x * scale), (int)(p.y * scale), CurrentTime);
    XFlush(Connection());
}

void RealButton(bool down)
{
    XTestFakeButtonEvent(Connection(), 1, down, CurrentTime);
    XFlush(Connection());
}

static KeySym SymbolOf(UINT virtualKey)
{
    static const struct {
        UINT key;
        KeySym symbol;
    } keys[] = {
        { VK_TAB, XK_Tab }, { VK_RETURN, XK_Return }, { VK_ESCAPE, XK_Escape },
        { VK_SPACE, XK_space }, { VK_BACK, XK_BackSpace }, { VK_SHIFT, XK_Shift_L },
        { VK_CONTROL, XK_Control_L }, { VK_MENU, XK_Alt_L }, { VK_LEFT, XK_Left },
        { VK_RIGHT, XK_Right }, { VK_UP, XK_Up }, { VK_DOWN, XK_Down }, { VK_HOME, XK_Home },
        { VK_END, XK_End }, { VK_DELETE, XK_Delete },
    };
    for (const auto &k : keys)
        if (k.key == virtualKey)
            return k.symbol;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    return NoSymbol;
}

void RealKey(UINT virtualKey, bool down)
{
    static bool held[256];
    KeyCode code = XKeysymToKeycode(Connection(), SymbolOf(virtualKey));
    if (!code) {
        fprintf(stderr, "conformance: no key for virtual key 0x%x\n", virtualKey);
        exit(2);
    }
    if (down && held[code]) {
        // Held until the server repeats it.
        usleep((REPEAT_DELAY_MS + 200) * 1000);
        return;
    }
    held[code] = down;
    XTestFakeKeyEvent(Connection(), code, down, CurrentTime);
    XFlush(Connection());
}

// Once the server has answered, it has sent the backend its events.
void RealInputSent()
{
    XSync(Connection(), False);
}
