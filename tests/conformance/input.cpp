// What every target's real input is made of.
#include "input.h"

void RealKeyPress(UINT virtualKey)
{
    RealKey(virtualKey, true);
    RealKey(virtualKey, false);
}

void RealClick(HWND hwnd, int x, int y)
{
    RealPointerTo(hwnd, x, y);
    RealButton(true);
    RealButton(false);
}
