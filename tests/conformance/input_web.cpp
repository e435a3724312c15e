// Real input on the page: the browser's own mouse and key events, which
// run-web.py dispatches through the DevTools protocol (Input.dispatch...)
// when the page asks through its binding, as a user's would come.
#include "input.h"

#include <emscripten.h>
#include <stdio.h>

EM_JS(void, PageInput, (const char *action), {
    window.conformanceSend(UTF8ToString(action));
});

// Resolves when the driver has dispatched everything sent.
EM_ASYNC_JS(void, PageInputSent, (void), {
    await window.conformanceSent();
});

void RealPointerTo(HWND hwnd, int x, int y)
{
    POINT p = { x, y };
    char action[64];

    ClientToScreen(hwnd, &p);
    snprintf(action, sizeof action, "{\"move\":[%ld,%ld]}", (long)p.x, (long)p.y);
    PageInput(action);
}

void RealButton(bool down)
{
    PageInput(down ? "{\"button\":1}" : "{\"button\":0}");
}

void RealKey(UINT virtualKey, bool down)
{
    char action[64];

    snprintf(action, sizeof action, "{\"key\":%u,\"down\":%d}", virtualKey, down ? 1 : 0);
    PageInput(action);
}

void RealInputSent()
{
    PageInputSent();
}
