#include "screen.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool ReadScreen(int x, int y, int width, int height, std::vector<unsigned long> *pixels)
{
    Display *display = XOpenDisplay(NULL);
    if (!display)
        return false;
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    pixels->resize((size_t)width * height);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            (*pixels)[(size_t)row * width + column] = XGetPixel(image, column, row) & 0xFFFFFF;
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}
