// Painting: what InvalidateRect leaves to paint, when and how the paint
// comes, what it erases and where BeginPaint lets it draw; UpdateWindow.
#include "testwindows.h"

static const RECT BandA = { 0, 10, 200, 20 };
static const RECT BandB = { 0, 60, 200, 70 };
static const POINT InA = { 100, 15 }, BetweenBands = { 100, 40 }, InB = { 100, 65 };
static const COLORREF Marked = RGB(255, 0, 0), Painted = RGB(0, 0, 255);

// What the paint procedure saw and does.
static bool AppErases;        // WM_ERASEBKGND returns 0: the paint must erase
static bool FillWhenPainting; // WM_PAINT fills the whole client area with Painted
static int Paints;
static PAINTSTRUCT LastPaint;
static RECT LastClipBox;
static BOOL LastVisible[3];

static LRESULT PaintBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND && AppErases)
        return 0;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = RecordedBeginPaint(hwnd, &ps);
        Paints++;
        LastPaint = ps;
        GetClipBox(dc, &LastClipBox);
        LastVisible[0] = PtVisible(dc, InA.x, InA.y);
        LastVisible[1] = PtVisible(dc, BetweenBands.x, BetweenBands.y);
        LastVisible[2] = PtVisible(dc, InB.x, InB.y);
        if (FillWhenPainting) {
            RECT client;
            HBRUSH brush = CreateSolidBrush(Painted);
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return RecordedDefWindowProc(hwnd, message, wParam, lParam);
}

// Fills the client area with Marked from outside any paint, leaving the
// window valid: what a paint then erases or draws shows against it.
static void MarkClient(HWND hwnd)
{
    RECT client;
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(Marked);

    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
    GdiFlush();
    Paints = 0;
    AppErases = false;
    FillWhenPainting = false;
}

static COLORREF PixelAt(HWND hwnd, POINT at)
{
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, at.x, at.y);
    ReleaseDC(hwnd, dc);
    return colour;
}

static bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

#define CHECK_COLOUR(expected, got, what) \
    do { unsigned long e_ = (expected), g_ = (got); \
         CHECK(e_ == g_, "%s: expected 0x%06lx, got 0x%06lx", what, e_, g_); } while (0)

#define CHECK_RECT(expected, got, what) \
    CHECK(SameRect(expected, got), "%s: expected (%ld,%ld)-(%ld,%ld), got (%ld,%ld)-(%ld,%ld)", \
          what, (long)(expected).left, (long)(expected).top, (long)(expected).right, \
          (long)(expected).bottom, (long)(got).left, (long)(got).top, (long)(got).right, \
          (long)(got).bottom)

// The paint of an invalidated band comes from the queue; the background is
// erased from BeginPaint when InvalidateRect asked for it.
static const ExpectedMessage PaintErasing[] = {
    { WM_PAINT, SEQ_POSTED },
    { WM_ERASEBKGND, SEQ_BEGINPAINT | SEQ_SENT },
    { 0 }
};
static const ExpectedMessage PaintOnly[] = {
    { WM_PAINT, SEQ_POSTED },
    { 0 }
};

static void TestInvalidateAndPaint()
{
    static const struct {
        const char *name;
        BOOL erase;
        bool appErases;
        const ExpectedMessage *expected;
        BOOL fErase;      // PAINTSTRUCT.fErase: the paint has to erase
        bool bandErased;  // the band shows the class background afterwards
    } cases[] = {
        { "InvalidateRect TRUE", TRUE, false, PaintErasing, FALSE, true },
        { "InvalidateRect TRUE, WM_ERASEBKGND left undone", TRUE, true, PaintErasing, TRUE, false },
        { "InvalidateRect FALSE", FALSE, false, PaintOnly, FALSE, false },
    };
    HWND hwnd = CreateShownMainWindow(PaintBody);
    COLORREF background = GetSysColor(COLOR_WINDOW);
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        RECT update;

        MarkClient(hwnd);
        AppErases = cases[k].appErases;
        InvalidateRect(hwnd, &BandA, cases[k].erase);
        CHECK_SEQUENCE(NoMessages, name);
        CHECK(GetUpdateRect(hwnd, &update, FALSE), "%s: nothing to update", name);
        CHECK_RECT(BandA, update, "the update rectangle");
        PumpMessages();
        CHECK_SEQUENCE(cases[k].expected, name);
        CHECK_EQUAL(1, Paints, "paints");
        CHECK_RECT(BandA, LastPaint.rcPaint, "rcPaint");
        CHECK_EQUAL(cases[k].fErase, LastPaint.fErase, "fErase");
        CHECK(!GetUpdateRect(hwnd, &update, FALSE), "%s: still invalid after the paint", name);
        CHECK_COLOUR(cases[k].bandErased ? background : Marked, PixelAt(hwnd, InA),
                     "the band's colour");
        CHECK_COLOUR(Marked, PixelAt(hwnd, BetweenBands), "the colour outside the band");
    }
    DestroyTestWindow(hwnd);
}

// Two disjoint bands make a region, not their bounding box: the paint is
// told the box, but draws only in the bands.
static void TestTwoBandsMakeARegion()
{
    HWND hwnd = CreateShownMainWindow(PaintBody);
    HRGN update = CreateRectRgn(0, 0, 0, 0), both = CreateRectRgn(0, 0, 0, 0);
    HRGN a = CreateRectRgnIndirect(&BandA), b = CreateRectRgnIndirect(&BandB);
    RECT box, bounds = { 0, BandA.top, BandA.right, BandB.bottom };

    MarkClient(hwnd);
    InvalidateRect(hwnd, &BandA, FALSE);
    InvalidateRect(hwnd, &BandB, FALSE);
    CombineRgn(both, a, b, RGN_OR);
    CHECK_EQUAL(COMPLEXREGION, GetUpdateRgn(hwnd, update, FALSE), "GetUpdateRgn's kind");
    CHECK(EqualRgn(update, both), "the update region is not the two bands");
    CHECK(GetUpdateRect(hwnd, &box, FALSE), "nothing to update");
    CHECK_RECT(bounds, box, "the update rectangle");
    FillWhenPainting = true;
    PumpMessages();
    CHECK_SEQUENCE(PaintOnly, "two bands");
    CHECK_EQUAL(1, Paints, "paints");
    CHECK_RECT(bounds, LastPaint.rcPaint, "rcPaint");
    CHECK_RECT(bounds, LastClipBox, "the clip box");
    CHECK(LastVisible[0] && !LastVisible[1] && LastVisible[2],
          "PtVisible in the first band, between the bands, in the second: %d %d %d",
          LastVisible[0], LastVisible[1], LastVisible[2]);
    CHECK_COLOUR(Painted, PixelAt(hwnd, InA), "the first band's colour");
    CHECK_COLOUR(Marked, PixelAt(hwnd, BetweenBands), "the colour between the bands");
    CHECK_COLOUR(Painted, PixelAt(hwnd, InB), "the second band's colour");
    DeleteObject(update);
    DeleteObject(both);
    DeleteObject(a);
    DeleteObject(b);
    DestroyTestWindow(hwnd);
}

// WM_PAINT is made by the queue when nothing else waits in it: a message
// posted after the InvalidateRect is taken first.
static const ExpectedMessage PostedBeforePaint[] = {
    { WM_APP, SEQ_POSTED },
    { WM_PAINT, SEQ_POSTED },
    { WM_ERASEBKGND, SEQ_BEGINPAINT | SEQ_SENT },
    { 0 }
};

static void TestPaintAfterPosted()
{
    HWND hwnd = CreateShownMainWindow(PaintBody);

    MarkClient(hwnd);
    InvalidateRect(hwnd, &BandA, TRUE);
    PostMessageA(hwnd, WM_APP, 0, 0);
    PumpMessages();
    CHECK_SEQUENCE(PostedBeforePaint, "a posted message and a paint");
    DestroyTestWindow(hwnd);
}

// UpdateWindow sends the paint at once, or nothing when all is valid.
static const ExpectedMessage PaintSent[] = {
    { WM_PAINT, SEQ_SENT },
    { WM_ERASEBKGND, SEQ_BEGINPAINT | SEQ_SENT },
    { 0 }
};

static void TestUpdateWindow()
{
    static const struct {
        const char *name;
        bool invalidate;
        const ExpectedMessage *expected;
        int paints;
    } cases[] = {
        { "UpdateWindow of a valid window", false, NoMessages, 0 },
        { "UpdateWindow after InvalidateRect", true, PaintSent, 1 },
    };
    HWND hwnd = CreateShownMainWindow(PaintBody);
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        RECT update;

        MarkClient(hwnd);
        if (cases[k].invalidate)
            InvalidateRect(hwnd, &BandA, TRUE);
        UpdateWindow(hwnd);
        CHECK_SEQUENCE(cases[k].expected, cases[k].name);
        CHECK_EQUAL(cases[k].paints, Paints, "paints");
        CHECK(!GetUpdateRect(hwnd, &update, FALSE), "%s: still invalid", cases[k].name);
        // Nothing is left in the queue.
        PumpMessages();
        CHECK_SEQUENCE(NoMessages, cases[k].name);
    }
    DestroyTestWindow(hwnd);
}

extern const TestCase PaintTests[] = {
    { "InvalidateRect with and without erase, and the paint that follows", TestInvalidateAndPaint },
    { "two disjoint bands: an update region and the clip of BeginPaint", TestTwoBandsMakeARegion },
    { "WM_PAINT comes from the queue after posted messages", TestPaintAfterPosted },
    { "UpdateWindow sends WM_PAINT, or nothing when valid", TestUpdateWindow },
    { NULL, NULL }
};
