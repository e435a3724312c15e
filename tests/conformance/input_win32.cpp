// Real input under Windows: SendInput, the same path a user's mouse and
// keyboard take, with the pointer placed in the absolute coordinates that
// span the screen.
#include "input.h"

static void Send(INPUT *input)
{
    SendInput(1, input, sizeof *input);
}

void RealPointerTo(HWND hwnd, int x, int y)
{
    POINT p = { x, y };
    INPUT input = {};
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);

    ClientToScreen(hwnd, &p);
    input.type = INPUT_MOUSE;
    // 0 to 65535 across the screen; rounded up, so that the pixel reached
    // is the one asked for.
    input.mi.dx = (p.x * 65536 + width - 1) / width;
    input.mi.dy = (p.y * 65536 + height - 1) / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(&input);
}

void RealButton(bool down)
{
    INPUT input = {};

    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    Send(&input);
}

void RealKey(UINT virtualKey, bool down)
{
    INPUT input = {};

    input.type = INPUT_KEYBOARD;
    input.ki.wVk = (WORD)virtualKey;
    input.ki.wScan = (WORD)MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    Send(&input);
}

void RealInputSent()
{
}
