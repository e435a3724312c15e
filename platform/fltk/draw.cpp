// Drawing into a surface's buffer, bringing the buffer to the screen, and
// the sans face's measures. Figures come in 96-dpi pixels and are drawn at
// the screen's scale; text is drawn at the scaled size of the face, not
// magnified, and measured at its 96-dpi size.
#include "fltk.h"

#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>
#include <stdlib.h>
#include <string.h>

// The picture's background before the core first paints it.
#define BUFFER_COLOUR 0xFFFFFF

static GC BufferGc;

struct Target {
    Window SavedWindow;
    GC SavedGc;
    Fl_Surface_Device *SavedSurface;
};

// Puts the toolkit's drawing into the surface's buffer, clipped as the core
// asked; false when nothing can be drawn.
static bool BeginDrawing(BackendSurface *s, Target *t)
{
    if (!s || s->ClipNothing || !fl_display)
        return false;
    FltkEnsureBuffer(s);
    if (!s->Buffer)
        return false;
    if (!BufferGc)
        BufferGc = XCreateGC(fl_display, s->Buffer, 0, NULL);
    t->SavedWindow = fl_window;
    t->SavedGc = fl_gc;
    t->SavedSurface = Fl_Surface_Device::surface();
    fl_window = s->Buffer;
    fl_gc = BufferGc;
    Fl_Display_Device::display_device()->set_current();
    fl_push_no_clip();
    if (s->Clip) {
        Region copy = XCreateRegion();
        XUnionRegion(s->Clip, copy, copy);
        fl_clip_region(copy);   // the toolkit owns the copy now
    }
    return true;
}

static void EndDrawing(const Target *t)
{
    fl_pop_clip();
    fl_window = t->SavedWindow;
    fl_gc = t->SavedGc;
    t->SavedSurface->set_current();
}

static void SetColour(BackendColour colour)
{
    fl_color((uchar)(colour & 0xFF), (uchar)((colour >> 8) & 0xFF), (uchar)((colour >> 16) & 0xFF));
}

// The buffer follows the window's device size. What it held is kept where
// it still fits.
void FltkEnsureBuffer(BackendSurface *s)
{
    int w = s->w() > 0 ? s->w() : 1, h = s->h() > 0 ? s->h() : 1;
    if (s->Buffer && s->BufferWidth == w && s->BufferHeight == h)
        return;
    FltkStart();
    Fl_Offscreen buffer = XCreatePixmap(fl_display, RootWindow(fl_display, fl_screen), w, h,
                                        fl_visual->depth);
    if (!buffer)
        return;
    GC gc = XCreateGC(fl_display, buffer, 0, NULL);
    XSetForeground(fl_display, gc, fl_xpixel((uchar)(BUFFER_COLOUR >> 16), (uchar)(BUFFER_COLOUR >> 8),
                                             (uchar)BUFFER_COLOUR));
    XFillRectangle(fl_display, buffer, gc, 0, 0, w, h);
    if (s->Buffer) {
        XCopyArea(fl_display, s->Buffer, buffer, gc, 0, 0, s->BufferWidth, s->BufferHeight, 0, 0);
        XFreePixmap(fl_display, s->Buffer);
    }
    XFreeGC(fl_display, gc);
    s->Buffer = buffer;
    s->BufferWidth = w;
    s->BufferHeight = h;
}

// X rectangles hold 16-bit figures.
static int Clamp(int v, int low, int high)
{
    return v < low ? low : v > high ? high : v;
}

void BackendSetClip(BackendSurface *s, const BackendRect *rects, int count)
{
    if (!s)
        return;
    if (s->Clip)
        XDestroyRegion(s->Clip);
    s->Clip = NULL;
    s->ClipNothing = 1;
    if (!rects || count <= 0)
        return;
    Region region = XCreateRegion();
    for (int i = 0; i < count; i++) {
        int left = Clamp(ToDevice(rects[i].Left), 0, 32767);
        int top = Clamp(ToDevice(rects[i].Top), 0, 32767);
        int right = Clamp(ToDevice(rects[i].Right), 0, 32767);
        int bottom = Clamp(ToDevice(rects[i].Bottom), 0, 32767);
        if (right <= left || bottom <= top)
            continue;
        XRectangle r = { (short)left, (short)top, (unsigned short)(right - left),
                         (unsigned short)(bottom - top) };
        XUnionRectWithRegion(&r, region, region);
    }
    if (XEmptyRegion(region)) {
        XDestroyRegion(region);
        return;
    }
    s->Clip = region;
    s->ClipNothing = 0;
}

void BackendFill(BackendSurface *s, const BackendRect *rect, BackendColour colour)
{
    if (!rect)
        return;
    int left = Clamp(ToDevice(rect->Left), -1, 32767), top = Clamp(ToDevice(rect->Top), -1, 32767);
    int right = Clamp(ToDevice(rect->Right), -1, 32767), bottom = Clamp(ToDevice(rect->Bottom), -1, 32767);
    if (right <= left || bottom <= top)
        return;
    Target t;
    if (!BeginDrawing(s, &t))
        return;
    SetColour(colour);
    fl_rectf(left, top, right - left, bottom - top);
    EndDrawing(&t);
}

// Long texts go to the toolkit in pieces: its widths and the X server's
// glyph positions are 16-bit figures, which a few thousand characters
// overflow. The face has no kerning, so the pieces' widths add up exactly.
#define PIECE 64

static int PieceLength(const char *text, int length)
{
    if (length <= PIECE)
        return length;
    int n = PIECE;
    while (n > 1 && ((unsigned char)text[n] & 0xC0) == 0x80)
        n--;
    return n;
}

void BackendText(BackendSurface *s, int x, int y, const char *text, int length, int pixelSize,
                 BackendColour colour)
{
    if (!text || length <= 0 || pixelSize <= 0)
        return;
    Target t;
    if (!BeginDrawing(s, &t))
        return;
    fl_font(FL_HELVETICA, DeviceFontSize(pixelSize));
    SetColour(colour);
    long px = ToDevice(x);
    int baseline = ToDevice(y) + fl_height() - fl_descent();
    for (int i = 0; i < length && px < s->BufferWidth;) {
        int n = PieceLength(text + i, length - i);
        int width = (int)(fl_width(text + i, n) + 0.5);
        if (px + width > 0)
            fl_draw(text + i, n, (int)px, baseline);
        px += width;
        i += n;
    }
    EndDrawing(&t);
}

// Images at the sizes they were last drawn, so that a repaint does not scale
// them again. An image is known by its size and a hash of its pixels.
#define CACHED_IMAGES 8

struct CachedImage {
    unsigned Hash;
    int Width, Height, ToWidth, ToHeight;
    unsigned char *Pixels;
    Fl_RGB_Image *Image;
};

static CachedImage Cache[CACHED_IMAGES];
static int CacheNext;

static unsigned HashPixels(const unsigned char *p, size_t n)
{
    unsigned h = 2166136261u;
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

static Fl_RGB_Image *ImageAt(const unsigned char *rgba, int width, int height, int w, int h)
{
    unsigned hash = HashPixels(rgba, (size_t)width * height * 4);
    for (CachedImage &c : Cache)
        if (c.Image && c.Hash == hash && c.Width == width && c.Height == height &&
            c.ToWidth == w && c.ToHeight == h)
            return c.Image;
    unsigned char *pixels = (unsigned char *)malloc((size_t)w * h * 4);
    if (!pixels)
        return NULL;
    if (w == width && h == height)
        memcpy(pixels, rgba, (size_t)w * h * 4);
    else
        FltkScaleImage(rgba, width, height, pixels, w, h);
    CachedImage &c = Cache[CacheNext];
    CacheNext = (CacheNext + 1) % CACHED_IMAGES;
    delete c.Image;
    free(c.Pixels);
    c.Hash = hash;
    c.Width = width;
    c.Height = height;
    c.ToWidth = w;
    c.ToHeight = h;
    c.Pixels = pixels;
    c.Image = new Fl_RGB_Image(pixels, w, h, 4);
    return c.Image;
}

void BackendImage(BackendSurface *s, const BackendRect *rect, const unsigned char *rgba, int width,
                  int height)
{
    if (!rect || !rgba || width <= 0 || height <= 0)
        return;
    int left = ToDevice(rect->Left), top = ToDevice(rect->Top);
    int w = ToDevice(rect->Right) - left, h = ToDevice(rect->Bottom) - top;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return;
    Target t;
    if (!BeginDrawing(s, &t))
        return;
    Fl_RGB_Image *image = ImageAt(rgba, width, height, w, h);
    if (image)
        image->draw(left, top);
    EndDrawing(&t);
}

void BackendPresent(BackendSurface *s, const BackendRect *rect)
{
    if (!s || !rect || !s->Buffer || !s->shown() || !s->visible())
        return;
    int left = Clamp(ToDevice(rect->Left), 0, s->BufferWidth);
    int top = Clamp(ToDevice(rect->Top), 0, s->BufferHeight);
    int right = Clamp(ToDevice(rect->Right), 0, s->BufferWidth);
    int bottom = Clamp(ToDevice(rect->Bottom), 0, s->BufferHeight);
    if (right <= left || bottom <= top)
        return;
    Window savedWindow = fl_window;
    GC savedGc = fl_gc;
    s->make_current();
    fl_copy_offscreen(left, top, right - left, bottom - top, s->Buffer, left, top);
    fl_window = savedWindow;
    fl_gc = savedGc ? savedGc : fl_gc;
    XFlush(fl_display);
}

static int Round(double v)
{
    return (int)(v + 0.5);
}

// Windows' figures: height = ascent + descent, average width = that of 'x',
// maximum width = the widest printable ASCII character.
void BackendMeasureFont(int pixelSize, BackendFontMetrics *m)
{
    if (!m)
        return;
    memset(m, 0, sizeof *m);
    FltkStart();
    fl_font(FL_HELVETICA, pixelSize > 0 ? pixelSize : 1);
    m->Height = fl_height();
    m->Descent = fl_descent();
    m->Ascent = m->Height - m->Descent;
    m->AveCharWidth = Round(fl_width('x'));
    double widest = 0;
    for (unsigned c = 32; c <= 126; c++) {
        double w = fl_width(c);
        if (w > widest)
            widest = w;
    }
    m->MaxCharWidth = Round(widest);
}

int BackendTextWidth(int pixelSize, const char *text, int length)
{
    if (!text || length <= 0)
        return 0;
    FltkStart();
    fl_font(FL_HELVETICA, pixelSize > 0 ? pixelSize : 1);
    long width = 0;
    for (int i = 0; i < length;) {
        int n = PieceLength(text + i, length - i);
        width += Round(fl_width(text + i, n));
        i += n;
    }
    return width < 0x7FFFFFFF ? (int)width : 0x7FFFFFFF;
}

// Area averaging: each target pixel is the mean of the source area it
// covers, colours weighed by their alpha so that transparent pixels lend
// no colour to their neighbours. At twice the size every pixel is doubled.
void FltkScaleImage(const unsigned char *from, int fromWidth, int fromHeight, unsigned char *to,
                    int toWidth, int toHeight)
{
    double sx = (double)fromWidth / toWidth, sy = (double)fromHeight / toHeight;
    for (int ty = 0; ty < toHeight; ty++) {
        double y0 = ty * sy, y1 = (ty + 1) * sy;
        for (int tx = 0; tx < toWidth; tx++) {
            double x0 = tx * sx, x1 = (tx + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int y = (int)y0; y < fromHeight && y < y1; y++) {
                double wy = (y + 1 < y1 ? y + 1 : y1) - (y > y0 ? y : y0);
                for (int x = (int)x0; x < fromWidth && x < x1; x++) {
                    double wx = (x + 1 < x1 ? x + 1 : x1) - (x > x0 ? x : x0);
                    const unsigned char *p = from + ((size_t)y * fromWidth + x) * 4;
                    double weight = wx * wy, alpha = p[3] * weight;
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                    area += weight;
                }
            }
            unsigned char *q = to + ((size_t)ty * toWidth + tx) * 4;
            if (a > 0) {
                q[0] = (unsigned char)Round(r / a);
                q[1] = (unsigned char)Round(g / a);
                q[2] = (unsigned char)Round(b / a);
            } else
                q[0] = q[1] = q[2] = 0;
            q[3] = (unsigned char)(area > 0 ? Round(a / area) : 0);
        }
    }
}

// The middle of the 96-dpi pixel's device pixels, read back from the picture.
BackendColour BackendPixel(BackendSurface *s, int x, int y)
{
    if (!s || !s->Buffer)
        return 0;
    int dx = (ToDevice(x) + ToDevice(x + 1)) / 2, dy = (ToDevice(y) + ToDevice(y + 1)) / 2;
    if (dx < 0 || dy < 0 || dx >= s->BufferWidth || dy >= s->BufferHeight)
        return 0;
    XImage *image = XGetImage(fl_display, s->Buffer, dx, dy, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // A TrueColor visual: red, green and blue by the image's masks.
    unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r | (g << 8) | (b << 16);
}

void BackendFlush(void)
{
    if (fl_display)
        XSync(fl_display, False);
}
