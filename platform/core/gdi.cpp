// GDI on the layer's device contexts: colours and brushes, filling, text
// output and measuring, icons, the non-client frames, and small helpers
// on rectangles. Every drawing call is clipped to the context's region and
// goes to the backend in surface coordinates.
#include "core.h"

#include <string.h>

// Drawing calls resolve their handle with CoreDC, find the surface of the window's top-level
// ancestor, hand it the context's clip and then draw with the context's Origin added. The setters
// only store a mode, colour or font in the context, and TextOutA reads them later. Brushes are
// slots in two static tables, which CoreBrushColour turns back into colours by looking at the
// pointer's value. CoreDrawFrame works without a context: it computes its own clip from the
// window's parents and presents the result itself.
static const COLORREF SysColours[] = {
    CORE_RGB(212, 208, 200), CORE_RGB(58, 110, 165), CORE_RGB(10, 36, 106), CORE_RGB(128, 128, 128),
    CORE_RGB(212, 208, 200), CORE_RGB(255, 255, 255), CORE_RGB(0, 0, 0), CORE_RGB(0, 0, 0),
    CORE_RGB(0, 0, 0), CORE_RGB(255, 255, 255), CORE_RGB(212, 208, 200), CORE_RGB(212, 208, 200),
    CORE_RGB(128, 128, 128), CORE_RGB(10, 36, 106), CORE_RGB(255, 255, 255), CORE_RGB(212, 208, 200),
    CORE_RGB(128, 128, 128), CORE_RGB(128, 128, 128), CORE_RGB(0, 0, 0), CORE_RGB(212, 208, 200),
    CORE_RGB(255, 255, 255), CORE_RGB(64, 64, 64), CORE_RGB(212, 208, 200), CORE_RGB(0, 0, 0),
    CORE_RGB(255, 255, 225),
};
// An entry's position is its Win32 COLOR_ index, so the order of the table must not change: entry
// 5 is COLOR_WINDOW, white. The count also sizes SysBrushes and bounds the index-plus-one values
// that CoreBrushColour accepts.
#define SYS_COLOUR_COUNT (int)(sizeof SysColours / sizeof SysColours[0])

static HBRUSH__ SysBrushes[SYS_COLOUR_COUNT];
#define MAX_SOLID_BRUSHES 16
static HBRUSH__ SolidBrushes[MAX_SOLID_BRUSHES];

COLORREF CoreSysColour(int index)
{
    return index >= 0 && index < SYS_COLOUR_COUNT ? SysColours[index] : 0;
}

DWORD WINAPI GetSysColor(int index)
{
    return CoreSysColour(index);
}

HBRUSH WINAPI GetSysColorBrush(int index)
{
    if (index < 0 || index >= SYS_COLOUR_COUNT)
        return NULL;
    // The static array starts zeroed, so without this every system brush would read as colour 0.
    SysBrushes[index].SysColour = index;
    return &SysBrushes[index];
}

// A class brush may be given as a system colour index plus one.
COLORREF CoreBrushColour(HBRUSH brush)
{
    // Small integers are tested before the pointer is followed, because they are no addresses: 6
    // means index 5, COLOR_WINDOW. After that the table a pointer falls in decides which field
    // holds its colour. Null and unknown brushes end at the window colour.
    UINT_PTR value = (UINT_PTR)brush;
    if (value > 0 && value <= (UINT_PTR)SYS_COLOUR_COUNT)
        return CoreSysColour((int)value - 1);
    if (brush >= SysBrushes && brush < SysBrushes + SYS_COLOUR_COUNT)
        return CoreSysColour(brush->SysColour);
    if (brush >= SolidBrushes && brush < SolidBrushes + MAX_SOLID_BRUSHES)
        return brush->Colour;
    return CoreSysColour(COLOR_WINDOW);
}

// Child windows have no surface of their own here; they draw into that of their top-level window.
static BackendSurface *SurfaceOf(HDC dc)
{
    HWND top = CoreTopLevel(dc->Window);
    return top ? top->Surface : NULL;
}

// The clip rectangles are in surface coordinates already, so Origin is not added. The clip belongs
// to the surface, which other contexts and CoreDrawFrame also set, so each drawing call must set
// its own just before it draws. Clip.Count may not exceed CORE_REGION_MAX.
static void UseClip(HDC dc, BackendSurface *surface)
{
    BackendRect rects[CORE_REGION_MAX];
    for (int i = 0; i < dc->Clip.Count; i++) {
        const RECT *r = &dc->Clip.Rects[i];
        rects[i].Left = r->left;
        rects[i].Top = r->top;
        rects[i].Right = r->right;
        rects[i].Bottom = r->bottom;
    }
    BackendSetClip(surface, rects, dc->Clip.Count);
}

void CoreFillRect(HDC dc, const RECT *r, COLORREF colour)
{
    dc = CoreDC(dc);
    BackendSurface *surface = dc ? SurfaceOf(dc) : NULL;
    if (!surface || !r || RectIsEmpty(r) || RegionIsEmpty(&dc->Clip))
        return;
    UseClip(dc, surface);
    // With Origin at 5, 7 a rectangle 0, 0, 10, 10 becomes 5, 7, 15, 17 on the surface.
    BackendRect b = { r->left + dc->Origin.x, r->top + dc->Origin.y, r->right + dc->Origin.x,
                      r->bottom + dc->Origin.y };
    BackendFill(surface, &b, colour);
}

// Returns 1 for a valid context and rectangle even when the clip is empty and nothing is painted.
int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush)
{
    if (!CoreDC(dc) || !rect)
        return 0;
    CoreFillRect(dc, rect, CoreBrushColour(brush));
    return 1;
}

int WINAPI SetBkMode(HDC dc, int mode)
{
    dc = CoreDC(dc);
    if (!dc)
        return 0;
    int old = dc->BkMode;
    dc->BkMode = mode;
    return old;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour)
{
    dc = CoreDC(dc);
    if (!dc)
        return 0xFFFFFFFF;
    COLORREF old = dc->TextColour;
    dc->TextColour = colour;
    return old;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour)
{
    dc = CoreDC(dc);
    if (!dc)
        return 0xFFFFFFFF;
    COLORREF old = dc->BkColour;
    dc->BkColour = colour;
    return old;
}

int CoreDeleteRegion(HGDIOBJ object);

// Only fonts are selected into the layer's contexts.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    dc = CoreDC(dc);
    if (!dc || !object)
        return NULL;
    HFONT old = dc->Font;
    dc->Font = (HFONT)object;
    return old;
}

// Takes the first free of 16 slots, which stays taken until DeleteObject releases it; with all in
// use the result is null, which FillRect would paint in the window colour.
HBRUSH WINAPI CreateSolidBrush(COLORREF colour)
{
    for (int i = 0; i < MAX_SOLID_BRUSHES; i++) {
        if (!SolidBrushes[i].InUse) {
            SolidBrushes[i].InUse = 1;
            SolidBrushes[i].SysColour = -1;
            SolidBrushes[i].Colour = colour & 0xFFFFFF;
            return &SolidBrushes[i];
        }
    }
    return NULL;
}

// Only a solid brush still in use is released here. Everything else, a system brush or a brush
// already deleted included, is passed on to CoreDeleteRegion.
BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    HBRUSH brush = (HBRUSH)object;
    if (brush >= SolidBrushes && brush < SolidBrushes + MAX_SOLID_BRUSHES && brush->InUse) {
        brush->InUse = 0;
        return TRUE;
    }
    return CoreDeleteRegion(object);
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    dc = CoreDC(dc);
    BackendSurface *surface = dc ? SurfaceOf(dc) : NULL;
    if (!surface || !PtVisible(dc, x, y))
        return 0xFFFFFFFF;   // CLR_INVALID
    return BackendPixel(surface, x + dc->Origin.x, y + dc->Origin.y) & 0xFFFFFF;
}

BOOL WINAPI PtVisible(HDC dc, int x, int y)
{
    dc = CoreDC(dc);
    if (!dc)
        return FALSE;
    // The clip is kept in surface coordinates, so the point is moved there first. Right and bottom
    // edges are outside: a rectangle from 10 to 20 holds 10 but not 20.
    x += dc->Origin.x;
    y += dc->Origin.y;
    for (int i = 0; i < dc->Clip.Count; i++) {
        const RECT *r = &dc->Clip.Rects[i];
        if (x >= r->left && x < r->right && y >= r->top && y < r->bottom)
            return TRUE;
    }
    return FALSE;
}

// Drawing reaches the backend's picture at once; there is no batch to flush.
BOOL WINAPI GdiFlush(void)
{
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    dc = CoreDC(dc);
    if (!dc || !metrics)
        return FALSE;
    *metrics = *CoreFontMetrics(dc->Font);
    return TRUE;
}

// The one face the layer draws with stands in for every font.
int WINAPI GetTextFaceA(HDC dc, int count, LPSTR face)
{
    static const char name[] = "System";
    if (!CoreDC(dc))
        return 0;
    // Without a buffer the answer is the size needed, 7 with the terminator; with one it is the
    // characters copied without it. A count of 4 gives "Sys" and 3, and a count of 0 writes
    // nothing.
    if (!face)
        return (int)sizeof name;
    int n = count - 1 < (int)sizeof name - 1 ? count - 1 : (int)sizeof name - 1;
    if (n < 0)
        return 0;
    memcpy(face, name, (size_t)n);
    face[n] = 0;
    return n;
}

// The point is the text's top left corner.
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    dc = CoreDC(dc);
    if (!dc || !text || length < 0)
        return FALSE;
    BackendSurface *surface = SurfaceOf(dc);
    // Having nothing to draw counts as success; only bad arguments fail.
    if (!surface || RegionIsEmpty(&dc->Clip) || !length)
        return TRUE;
    const TEXTMETRICA *tm = CoreFontMetrics(dc->Font);
    if (dc->BkMode == OPAQUE) {
        // The cell stays in the context's coordinates because CoreFillRect adds Origin itself. It
        // must be filled before the text is drawn, or it would cover it.
        RECT cell = { x, y, x + CoreTextWidth(dc->Font, text, length), y + tm->tmHeight };
        CoreFillRect(dc, &cell, dc->BkColour);
    }
    int n;
    const char *utf8 = Utf8Text(text, length, &n);
    UseClip(dc, surface);
    BackendText(surface, x + dc->Origin.x, y + dc->Origin.y, utf8, n, dc->Font->PixelSize,
                dc->TextColour);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    dc = CoreDC(dc);
    if (!dc || !text || length < 0 || !size)
        return FALSE;
    // The same width that TextOutA uses for its opaque cell, so measured and painted extents
    // agree. Empty text has width 0 but still the full line height.
    size->cx = CoreTextWidth(dc->Font, text, length);
    size->cy = CoreFontMetrics(dc->Font)->tmHeight;
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon)
{
    dc = CoreDC(dc);
    BackendSurface *surface = dc ? SurfaceOf(dc) : NULL;
    if (!surface || !icon || !icon->Rgba)
        return FALSE;
    if (RegionIsEmpty(&dc->Clip))
        return TRUE;
    UseClip(dc, surface);
    BackendRect r = { x + dc->Origin.x, y + dc->Origin.y, x + dc->Origin.x + icon->Width,
                      y + dc->Origin.y + icon->Height };
    BackendImage(surface, &r, icon->Rgba, icon->Width, icon->Height);
    return TRUE;
}

int WINAPI GetClipBox(HDC dc, LPRECT rect)
{
    dc = CoreDC(dc);
    if (!dc || !rect)
        return ERROR;
    RegionBox(&dc->Clip, rect);
    // The box comes from the clip in surface coordinates, so Origin is taken off again to give the
    // caller the context's own.
    OffsetRect(rect, -dc->Origin.x, -dc->Origin.y);
    return dc->Clip.Count == 0 ? NULLREGION : dc->Clip.Count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The non-client area: a child's one-pixel border, a dialog box's raised
// modal frame. Captions and the frames of captioned windows are the
// toolkit's.
void CoreDrawFrame(HWND hwnd)
{
    HWND top = CoreTopLevel(hwnd);
    if (!top || !top->Surface || !CoreIsVisible(hwnd) || (hwnd == top && top->SurfaceFramed))
        return;
    if (!hwnd->Frame.left && !hwnd->Frame.top)
        return;
    // The window's outer rectangle in surface coordinates.
    POINT o = { 0, 0 };
    CoreClientToSurface(hwnd, &o);
    // The client origin less the frame's thickness is the outer corner: a client area at 53, 43
    // inside a 3-pixel frame starts at 50, 40.
    RECT outer = { o.x - hwnd->Frame.left, o.y - hwnd->Frame.top, 0, 0 };
    outer.right = outer.left + (hwnd->Window.right - hwnd->Window.left);
    outer.bottom = outer.top + (hwnd->Window.bottom - hwnd->Window.top);
    // Clipped to the parents' client areas, as any drawing of a child is.
    BackendRect clip = { outer.left, outer.top, outer.right, outer.bottom };
    for (HWND p = hwnd->Parent; p; p = p->Parent) {
        RECT pc;
        CoreSurfaceClientRect(p, &pc);
        RECT c = { clip.Left, clip.Top, clip.Right, clip.Bottom };
        IntersectRectangles(&c, &c, &pc);
        clip.Left = c.left;
        clip.Top = c.top;
        clip.Right = c.right;
        clip.Bottom = c.bottom;
    }
    // A window wholly outside a parent's client area leaves an empty intersection, which is passed
    // as no rectangles at all.
    BackendSetClip(top->Surface, &clip, clip.Right > clip.Left && clip.Bottom > clip.Top ? 1 : 0);
    int W = outer.right - outer.left, H = outer.bottom - outer.top;
    if (hwnd->Parent || hwnd->Frame.left == 1) {
        const COLORREF black = CORE_RGB(0, 0, 0);
        BackendRect edges[4] = { { outer.left, outer.top, outer.right, outer.top + 1 },
                                 { outer.left, outer.bottom - 1, outer.right, outer.bottom },
                                 { outer.left, outer.top, outer.left + 1, outer.bottom },
                                 { outer.right - 1, outer.top, outer.right, outer.bottom } };
        for (int i = 0; i < 4; i++)
            BackendFill(top->Surface, &edges[i], black);
    } else {
        // Outer, middle and inner line of the raised frame.
        const COLORREF topLeft[3] = { CoreSysColour(COLOR_3DLIGHT), CoreSysColour(COLOR_3DHILIGHT),
                                      CoreSysColour(COLOR_3DFACE) };
        const COLORREF bottomRight[3] = { CoreSysColour(COLOR_3DDKSHADOW),
                                          CoreSysColour(COLOR_BTNSHADOW), CoreSysColour(COLOR_3DFACE) };
        // Each pass draws a one-pixel ring inside the last, at most as many as the frame is thick.
        // For W = 100 and i = 2 the ring starts 2 pixels in and is 96 wide. Bottom and right come
        // last, so the corners they share with the left and top lines take the darker colours.
        for (int i = 0; i < 3 && i < hwnd->Frame.left; i++) {
            int x = outer.left + i, y = outer.top + i, w = W - 2 * i, h = H - 2 * i;
            BackendRect t = { x, y, x + w, y + 1 }, l = { x, y, x + 1, y + h };
            BackendRect b = { x, y + h - 1, x + w, y + h }, r = { x + w - 1, y, x + w, y + h };
            BackendFill(top->Surface, &t, topLeft[i]);
            BackendFill(top->Surface, &l, topLeft[i]);
            BackendFill(top->Surface, &b, bottomRight[i]);
            BackendFill(top->Surface, &r, bottomRight[i]);
        }
    }
    BackendRect all = { outer.left, outer.top, outer.right, outer.bottom };
    BackendPresent(top->Surface, &all);
}

int WINAPI MulDiv(int number, int numerator, int denominator)
{
    if (!denominator)
        return -1;
    // The product is formed in 64 bits, where two ints cannot overflow it. The sign of the
    // denominator moves to the product so that the rounding below deals with a positive divisor: 7
    // * 3 / 2 gives (21 + 1) / 2 = 11, and -7 * 3 / 2 gives -11.
    long long product = (long long)number * numerator, d = denominator;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    // Rounded half away from zero.
    long long result = product >= 0 ? (product + d / 2) / d : -((-product + d / 2) / d);
    // A result that does not fit an int returns -1, as a zero denominator does; -1 can also be a
    // true quotient, so callers cannot tell them apart.
    if (result > 0x7FFFFFFF || result < -0x7FFFFFFF - 1)
        return -1;
    return (int)result;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

