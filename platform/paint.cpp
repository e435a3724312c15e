// Painting: update regions, the paint bracket, device contexts, and the
// text drawing and measuring of GDI. Drawing reaches the screen only inside
// the toolkit's draw of the window (see topwin.cpp).
#include "layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <string.h>

// Keeps one invalid rectangle per top-level window, lends device contexts from a small fixed pool,
// and draws and measures text through FLTK. InvalidateRect grows the rectangle and passes it to
// the toolkit as damage; UpdateWindow forces the flush. BeginPaint hands the rectangle to the
// painter and clears it, and EndPaint returns the context. The window's Painting flag decides
// whether text output is drawn.
#define MAX_DCS 8

static HDC__ Contexts[MAX_DCS];
static int InUse[MAX_DCS];

// Takes the first free slot, or gives null when all eight are lent out. The caller must pass a
// live window, since its Painting flag is read here.
static HDC TakeContext(HWND hwnd)
{
    for (int i = 0; i < MAX_DCS; i++) {
        if (!InUse[i]) {
            InUse[i] = 1;
            Contexts[i].Window = hwnd;
            Contexts[i].BkMode = OPAQUE;
            // A snapshot: a context taken outside the toolkit's draw stays a non-drawing one even
            // if a draw starts later.
            Contexts[i].InDraw = hwnd->Painting;
            return &Contexts[i];
        }
    }
    return NULL;
}

// Accepts only a handle that lies in the pool, is lent out and belongs to a live window. The range
// test must come first because the index is computed from the pointer.
static HDC Context(HDC dc)
{
    if (dc < Contexts || dc >= Contexts + MAX_DCS || !InUse[dc - Contexts])
        return NULL;
    return LayerWindow(dc->Window) ? dc : NULL;
}

// Does not ask whether the window still lives, so EndPaint can free the slot after its window is
// destroyed. Null is ignored.
static void GiveBack(HDC dc)
{
    if (dc >= Contexts && dc < Contexts + MAX_DCS)
        InUse[dc - Contexts] = 0;
}

void LayerFill(int x, int y, int w, int h, COLORREF colour)
{
    // Red sits in the low byte: 0xC8D0D4 gives 212, 208, 200.
    fl_color((uchar)(colour & 0xFF), (uchar)((colour >> 8) & 0xFF), (uchar)((colour >> 16) & 0xFF));
    fl_rectf(x, y, w, h);
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return FALSE;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT r = rect ? *rect : client;
    LayerRecordInvalidate(hwnd, &r);
    // A child keeps no update rectangle; its whole widget is redrawn and the erase flag is not
    // used.
    if (hwnd->Parent) {
        hwnd->Widget->redraw();
        return TRUE;
    }
    if (r.left < 0)
        r.left = 0;
    if (r.top < 0)
        r.top = 0;
    if (r.right > client.right)
        r.right = client.right;
    if (r.bottom > client.bottom)
        r.bottom = client.bottom;
    // Nothing is left after clipping: in a client 100 wide, 120 to 150 becomes 120 to 100.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    if (!hwnd->UpdatePending) {
        hwnd->Update = r;
        hwnd->UpdateErase = erase;
    } else {
        // The bounding box may cover area nobody named: (10,10,20,20) with (50,5,60,15) gives
        // (10,5,60,20).
        if (r.left < hwnd->Update.left)
            hwnd->Update.left = r.left;
        if (r.top < hwnd->Update.top)
            hwnd->Update.top = r.top;
        if (r.right > hwnd->Update.right)
            hwnd->Update.right = r.right;
        if (r.bottom > hwnd->Update.bottom)
            hwnd->Update.bottom = r.bottom;
        hwnd->UpdateErase |= erase;
    }
    hwnd->UpdatePending = 1;
    // Damage is given as position and size in widget coordinates, hence the client offset.
    hwnd->Widget->damage(FL_DAMAGE_USER1, r.left + hwnd->ClientX, r.top + hwnd->ClientY,
                         r.right - r.left, r.bottom - r.top);
    return TRUE;
}

// Paints at once what is pending: the window is mapped first (its first
// expose brings the paint), then the toolkit flushes. A minimised window is
// not mapped and has nothing to show.
BOOL WINAPI UpdateWindow(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd || hwnd->Parent)
        return hwnd != NULL;
    Fl_Window *win = (Fl_Window *)hwnd->Widget;
    if (!hwnd->UpdatePending || !hwnd->Visible || hwnd->Minimized || !win->shown())
        return TRUE;
    win->wait_for_expose();
    // Events handled during the wait may have destroyed the window or already painted it, so both
    // are checked again.
    if (LayerWindow(hwnd) && hwnd->UpdatePending) {
        RECT r = hwnd->Update;
        win->damage(FL_DAMAGE_USER1, r.left + hwnd->ClientX, r.top + hwnd->ClientY,
                    r.right - r.left, r.bottom - r.top);
        Fl::flush();
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd || !ps)
        return NULL;
    memset(ps, 0, sizeof *ps);
    HDC dc = TakeContext(hwnd);
    ps->hdc = dc;
    ps->fErase = hwnd->UpdateErase;
    if (hwnd->UpdatePending)
        ps->rcPaint = hwnd->Update;
    // Cleared at the start of the paint, so an invalidation made while painting begins a new
    // rectangle.
    hwnd->UpdatePending = 0;
    hwnd->UpdateErase = FALSE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    (void)hwnd;
    if (ps)
        GiveBack(ps->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    return hwnd ? TakeContext(hwnd) : NULL;
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc)
{
    (void)hwnd;
    if (!Context(dc))
        return 0;
    GiveBack(dc);
    return 1;
}

int WINAPI SetBkMode(HDC dc, int mode)
{
    dc = Context(dc);
    if (!dc)
        return 0;
    int old = dc->BkMode;
    dc->BkMode = mode;
    return old;
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    static TEXTMETRICA cached;
    static int cachedSize;
    dc = Context(dc);
    if (!dc || !metrics)
        return FALSE;
    int size = dc->Window->FontSize;
    if (cachedSize != size) {
        LayerMeasureFont(size, &cached);
        cachedSize = size;
    }
    *metrics = cached;
    // Overrides go into the caller's copy only, leaving the cache with the measured values.
    if (LayerTestState.MetricsSet) {
        metrics->tmHeight = LayerTestState.Height;
        metrics->tmAveCharWidth = LayerTestState.AveCharWidth;
        metrics->tmMaxCharWidth = LayerTestState.MaxCharWidth;
    }
    return TRUE;
}

// The point is the text's top left corner; black text, on white when the
// background mode is opaque.
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    dc = Context(dc);
    if (!dc || !text || length < 0)
        return FALSE;
    HWND hwnd = dc->Window;
    // Reports success without drawing.
    if (!dc->InDraw || !hwnd->Painting)
        return TRUE;
    fl_font(FL_HELVETICA, hwnd->FontSize);
    int px = x + hwnd->ClientX, py = y + hwnd->ClientY;
    if (dc->BkMode == OPAQUE)
        LayerFill(px, py, (int)(fl_width(text, length) + 0.5), fl_height(), LAYER_WINDOW_COLOUR);
    fl_color(FL_BLACK);
    // The toolkit draws from the baseline: with top 10, height 16 and descent 4 it is 22.
    fl_draw(text, length, px, py + fl_height() - fl_descent());
    return TRUE;
}

// Measured in the font the window's text is drawn in.
BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    dc = Context(dc);
    if (!dc || !text || length < 0 || !size)
        return FALSE;
    fl_font(FL_HELVETICA, dc->Window->FontSize);
    // Rounds a fractional width up, so 41.2 becomes 42 while 41.0 stays 41.
    size->cx = (LONG)(fl_width(text, length) + 0.999);
    size->cy = fl_height();
    return TRUE;
}
