#include "screen.h"
#include "program.h"
#include "../../ui/frontend.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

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

static int Luminance(unsigned long pixel)
{
    return (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

static bool ReadLabelsOnce(LabelPixels *p)
{
    RECT origin;
    int H = MainTextMetrics.tmHeight;
    std::vector<unsigned long> pixels;
    const int left = 36, width = 12;
    // The first checkbox sits at the client area's origin.
    if (!GetWindowRect(Control(IDC_CHECK_D4), &origin) ||
        !ReadScreen(origin.left + left, origin.top, width, 9 * H, &pixels))
        return false;
    for (int k = 0; k < 9; k++) {
        p->Top[k] = p->Bottom[k] = 0;
        for (int y = k * H; y < (k + 1) * H; y++)
            for (int x = 4; x < width; x++) {
                unsigned long pixel = pixels[(size_t)y * width + x];
                if (Luminance(pixel) < 100)
                    (y < k * H + H / 2 ? p->Top : p->Bottom)[k]++;
            }
    }
    p->Background = pixels[(size_t)(H / 2) * width + 1];
    return true;
}

// A window mapped but not yet painted reads as black, which would pass for
// dark label pixels everywhere: the paint has arrived when the labels and a
// light background are both there.
static bool PaintArrived(const LabelPixels &p)
{
    for (int k = 0; k < 8; k++)
        if (!p.Top[k] || !p.Bottom[k])
            return false;
    return Luminance(p.Background) >= 100;
}

// Another client's view of the screen: the paint may not have reached it yet.
bool ReadLabels(LabelPixels *p)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        if (!ReadLabelsOnce(p))
            return false;
        if (PaintArrived(*p))
            return true;
        struct timespec pause = { 0, 20 * 1000 * 1000 };
        nanosleep(&pause, NULL);
    }
    return true;
}
