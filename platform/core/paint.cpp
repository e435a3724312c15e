// Painting: update regions, the paint that GetMessageA produces for a
// window that has one, UpdateWindow, the BeginPaint bracket with its erase
// and frame, and device contexts clipped to what a window may draw on.
#include "core.h"

#include <stdlib.h>
#include <string.h>

// Contexts are slots of one fixed table, so at most 16 can be out at once. CoreTakeDC returns NULL
// when none is free, and a slot comes back through CoreGiveBackDC, which ReleaseDC and EndPaint
// call.
#define MAX_DCS 16

static HDC__ Contexts[MAX_DCS];

// Marks rect (client coordinates of hwnd, null for all of it) for painting;
// children inside it go with it unless the window clips them.
void CoreInvalidate(HWND hwnd, const RECT *rect, int erase, int frame, int children)
{
    RECT client, r;
    CoreClientRect(hwnd, &client);
    if (rect)
        IntersectRectangles(&r, rect, &client);
    else
        r = client;
    // An empty intersection adds no area and asks for no erase, but the frame flag and the
    // children below are still handled: a child hit only on its frame arrives here with a
    // rectangle outside its client area.
    if (!RectIsEmpty(&r)) {
        RegionAddRect(&hwnd->Update, &r);
        if (erase)
            hwnd->UpdateErase = 1;
    }
    if (frame)
        hwnd->UpdateFrame = 1;
    if (!children || (hwnd->Style & WS_CLIPCHILDREN))
        return;
    RECT area = rect ? *rect : client;
    for (HWND c = hwnd->FirstChild; c; c = c->Below) {
        RECT overlap;
        if (!(c->Style & WS_VISIBLE) || !IntersectRectangles(&overlap, &area, &c->Window))
            continue;
        RECT inChild = overlap;
        // A child's Window is in its parent's client coordinates, so taking off its corner and
        // frame widths gives the child's own. With Window (10,10)-(110,60), a frame of 2 and an
        // overlap of (10,10)-(11,30), inChild is (-2,-2)-(-1,18): no client area is hit, but
        // onFrame is set since 10 < 12.
        OffsetRect(&inChild, -(c->Window.left + c->Frame.left), -(c->Window.top + c->Frame.top));
        int onFrame = c->Frame.left && (overlap.left < c->Window.left + c->Frame.left ||
                                        overlap.top < c->Window.top + c->Frame.top ||
                                        overlap.right > c->Window.right - c->Frame.right ||
                                        overlap.bottom > c->Window.bottom - c->Frame.bottom);
        CoreInvalidate(c, &inChild, erase, frame || onFrame, 1);
    }
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    if (CoreHook.Invalidated)
        CoreHook.Invalidated(hwnd, rect, erase);
    CoreAccessInvalidated(hwnd, rect);
    CoreInvalidate(hwnd, rect, erase, FALSE, TRUE);
    BackendWake();
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT *rect)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    // Validating a rectangle leaves a pending frame alone; only a null rect drops that too. The
    // erase flag lasts as long as some of the region does.
    if (rect)
        RegionSubtractRect(&hwnd->Update, rect);
    else {
        RegionEmpty(&hwnd->Update);
        hwnd->UpdateFrame = 0;
    }
    if (RegionIsEmpty(&hwnd->Update))
        hwnd->UpdateErase = 0;
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    (void)erase;
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    RECT box;
    // The bounding box may cover more than the region itself. Nothing is validated or erased here,
    // so the update stays pending for BeginPaint.
    RegionBox(&hwnd->Update, &box);
    if (rect)
        *rect = box;
    return !RegionIsEmpty(&hwnd->Update);
}

// A pending frame is enough even with an empty region, since BeginPaint is what sends WM_NCPAINT
// for it. The minimised state is read from the top-level window, so it holds back the children as
// well.
static int Paintable(HWND hwnd)
{
    return CoreIsVisible(hwnd) && !(CoreTopLevel(hwnd)->Style & WS_MINIMIZE) &&
           (!RegionIsEmpty(&hwnd->Update) || hwnd->UpdateFrame);
}

// Parents before their children, from the top of the z-order.
static HWND FirstToPaint(HWND hwnd)
{
    // A hidden window hides its whole subtree, so its children are not searched.
    if (!(hwnd->Style & WS_VISIBLE))
        return NULL;
    if (Paintable(hwnd))
        return hwnd;
    for (HWND c = hwnd->FirstChild; c; c = c->Below) {
        HWND found = FirstToPaint(c);
        if (found)
            return found;
    }
    return NULL;
}

// Clears nothing: the same window is found again until something such as BeginPaint or
// ValidateRect empties its update state.
HWND CoreNextToPaint(void)
{
    for (HWND w = CoreFirstChild(NULL); w; w = w->Below) {
        HWND found = FirstToPaint(w);
        if (found)
            return found;
    }
    return NULL;
}

static void PaintTree(HWND hwnd)
{
    if (!CoreWindow(hwnd))
        return;
    if (Paintable(hwnd))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    for (HWND c = CoreWindow(hwnd) ? hwnd->FirstChild : NULL; c; c = c->Below)
        PaintTree(c);
}

// The pending paint at once, through the window procedure, its children's
// after it; on the screen when it returns, the whole tree's in one go.
BOOL WINAPI UpdateWindow(HWND hwnd)
{
    // Counts nested calls, since a WM_PAINT handler may itself call UpdateWindow. The inner call
    // brings depth from 2 to 1 and sends nothing; the outer one reaches 0 and sends the presents
    // for both.
    static int depth;
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    depth++;
    PaintTree(hwnd);
    if (--depth == 0)
        BackendSendPresents();
    return TRUE;
}

// What a window may draw on, in surface coordinates: its client area
// within every parent's client area, less clipped children.
static void VisibleArea(HWND hwnd, Region *area)
{
    RECT client;
    CoreSurfaceClientRect(hwnd, &client);
    RegionSetRect(area, &client);
    for (HWND p = hwnd->Parent; p; p = p->Parent) {
        RECT pc;
        CoreSurfaceClientRect(p, &pc);
        RegionIntersectRect(area, &pc);
    }
    if (hwnd->Style & WS_CLIPCHILDREN) {
        for (HWND c = hwnd->FirstChild; c; c = c->Below) {
            if (!(c->Style & WS_VISIBLE))
                continue;
            RECT cr = c->Window;
            // Child rectangles are relative to this client area, so its surface origin is added:
            // with client at (4,23), a child at (10,10) is cut out at (14,33).
            OffsetRect(&cr, client.left, client.top);
            RegionSubtractRect(area, &cr);
        }
    }
}

HDC CoreTakeDC(HWND hwnd, int fromPaint)
{
    for (int i = 0; i < MAX_DCS; i++) {
        HDC dc = &Contexts[i];
        if (dc->InUse)
            continue;
        memset(dc, 0, sizeof *dc);
        dc->InUse = 1;
        dc->Window = hwnd;
        dc->FromPaint = fromPaint;
        dc->BkMode = OPAQUE;
        dc->TextColour = 0;
        dc->BkColour = CORE_RGB(255, 255, 255);
        dc->Font = CoreSystemFont();
        dc->Origin.x = dc->Origin.y = 0;
        CoreClientToSurface(hwnd, &dc->Origin);
        // A hidden or minimised window still gets a context, with an empty clip, so callers need
        // no special case for it.
        if (CoreIsVisible(hwnd) && !(CoreTopLevel(hwnd)->Style & WS_MINIMIZE))
            VisibleArea(hwnd, &dc->Clip);
        else
            RegionEmpty(&dc->Clip);
        if (fromPaint) {
            // Only the update region, which is in client coordinates.
            Region update = hwnd->Update;
            RegionOffset(&update, dc->Origin.x, dc->Origin.y);
            RegionIntersectRegion(&dc->Clip, &update);
        }
        return dc;
    }
    return NULL;
}

HDC CoreDC(HDC dc)
{
    // The range is tested first, so a pointer from outside the table is never dereferenced. A
    // context whose window is gone counts as invalid too.
    if (dc < Contexts || dc >= Contexts + MAX_DCS || !dc->InUse || !CoreWindow(dc->Window))
        return NULL;
    return dc;
}

// What was drawn through the context reaches the screen now.
static void Present(HDC dc)
{
    HWND top = CoreTopLevel(dc->Window);
    if (!top || !top->Surface || RegionIsEmpty(&dc->Clip))
        return;
    RECT box;
    // One rectangle is presented, so a clip of several pieces goes out as its bounding box,
    // whether or not all of it was drawn on.
    RegionBox(&dc->Clip, &box);
    BackendRect r = { box.left, box.top, box.right, box.bottom };
    BackendPresent(top->Surface, &r);
    if (CoreHook.Presented && !dc->Window->Parent)
        CoreHook.Presented(top);
}

void CoreGiveBackDC(HDC dc)
{
    // Does not ask whether the window still exists, so a slot can be freed after a message handler
    // destroyed its window.
    if (dc >= Contexts && dc < Contexts + MAX_DCS)
        dc->InUse = 0;
}

HDC WINAPI GetDC(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    return hwnd ? CoreTakeDC(hwnd, 0) : NULL;
}

int WINAPI ReleaseDC(HWND hwnd, HDC dc)
{
    (void)hwnd;
    dc = CoreDC(dc);
    if (!dc)
        return 0;
    Present(dc);
    CoreGiveBackDC(dc);
    return 1;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || !ps)
        return NULL;
    memset(ps, 0, sizeof *ps);
    if (hwnd->UpdateFrame) {
        // Cleared before the send, so that a paint started from within the WM_NCPAINT handler does
        // not send it again. The handler may also destroy the window, hence the new lookup after
        // it.
        hwnd->UpdateFrame = 0;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        if (!CoreWindow(hwnd))
            return NULL;
    }
    // Must come before the region is emptied, as the clip is made from it. If no context is free,
    // the region stays pending.
    HDC dc = CoreTakeDC(hwnd, 1);
    if (!dc)
        return NULL;
    RegionBox(&hwnd->Update, &ps->rcPaint);
    int erase = hwnd->UpdateErase && !RegionIsEmpty(&hwnd->Update);
    // Emptied before WM_ERASEBKGND goes out, so what the handler invalidates is kept for the next
    // paint.
    RegionEmpty(&hwnd->Update);
    hwnd->UpdateErase = 0;
    ps->hdc = dc;
    if (erase)
        ps->fErase = !SendMessageA(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0);
    return dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    (void)hwnd;
    if (!ps)
        return FALSE;
    HDC dc = CoreDC(ps->hdc);
    if (dc) {
        Present(dc);
        CoreGiveBackDC(dc);
    }
    return TRUE;
}

// A built-in control's paint: into the DC that wParam gives, as the
// controls of Windows do, or else between BeginPaint and EndPaint.
void CorePaintControl(HWND hwnd, WPARAM wParam, void (*paint)(HWND, void *, HDC), void *state)
{
    if (wParam) {
        paint(hwnd, state, (HDC)wParam);
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc)
        paint(hwnd, state, dc);
    EndPaint(hwnd, &ps);
}

// Regions, as far as a program asks about its update region.
struct HRGN__ {
    int InUse;
    Region Area;
};

#define MAX_REGIONS 16
static HRGN__ Regions[MAX_REGIONS];

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    for (int i = 0; i < MAX_REGIONS; i++) {
        if (Regions[i].InUse)
            continue;
        Regions[i].InUse = 1;
        RECT r = { left, top, right, bottom };
        RegionSetRect(&Regions[i].Area, &r);
        return &Regions[i];
    }
    return NULL;
}

static HRGN__ *RegionHandle(HRGN region)
{
    if (region < Regions || region >= Regions + MAX_REGIONS || !region->InUse)
        return NULL;
    return region;
}

static int Kind(const Region *r)
{
    // Goes by the number of stored rectangles: none, one or several.
    return r->Count == 0 ? NULLREGION : r->Count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    (void)erase;
    hwnd = CoreWindow(hwnd);
    HRGN__ *r = RegionHandle(region);
    if (!hwnd || !r)
        return ERROR;
    // A copy in client coordinates; the window's own update region stays pending.
    r->Area = hwnd->Update;
    return Kind(&r->Area);
}

HRGN WINAPI CreateRectRgnIndirect(const RECT *rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : NULL;
}

int WINAPI CombineRgn(HRGN destination, HRGN a, HRGN b, int mode)
{
    HRGN__ *d = RegionHandle(destination), *ra = RegionHandle(a), *rb = RegionHandle(b);
    if (!d || !ra || (mode != RGN_COPY && !rb))
        return ERROR;
    // Built in a local, so destination may be the same region as a or b, and an unknown mode
    // leaves it untouched.
    Region result = ra->Area;
    switch (mode) {
    case RGN_OR:
        for (int i = 0; i < rb->Area.Count; i++)
            RegionAddRect(&result, &rb->Area.Rects[i]);
        break;
    case RGN_AND:
        RegionIntersectRegion(&result, &rb->Area);
        break;
    case RGN_DIFF:
        RegionSubtractRegion(&result, &rb->Area);
        break;
    case RGN_XOR: {
        // Each side less the other, then joined. Where a spans 0 to 10 and b 5 to 15, result keeps
        // 0 to 5 and other 10 to 15. Both subtractions read the untouched operands.
        Region other = rb->Area;
        RegionSubtractRegion(&result, &rb->Area);
        RegionSubtractRegion(&other, &ra->Area);
        for (int i = 0; i < other.Count; i++)
            RegionAddRect(&result, &other.Rects[i]);
        break;
    }
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    d->Area = result;
    return Kind(&d->Area);
}

// Equal as sets of points, however the rectangles are cut.
BOOL WINAPI EqualRgn(HRGN a, HRGN b)
{
    HRGN__ *ra = RegionHandle(a), *rb = RegionHandle(b);
    if (!ra || !rb)
        return FALSE;
    // Both differences are needed: if a lies inside b, onlyA is empty but onlyB is not.
    Region onlyA = ra->Area, onlyB = rb->Area;
    RegionSubtractRegion(&onlyA, &rb->Area);
    RegionSubtractRegion(&onlyB, &ra->Area);
    return RegionIsEmpty(&onlyA) && RegionIsEmpty(&onlyB);
}

int CoreDeleteRegion(HGDIOBJ object)
{
    // An object that is no region in use, such as one already deleted, gives 0 and changes
    // nothing.
    HRGN__ *r = RegionHandle((HRGN)object);
    if (!r)
        return 0;
    r->InUse = 0;
    return 1;
}
