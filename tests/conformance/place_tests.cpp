// Placing windows: the z-order of siblings that GetWindow walks and the
// hit test follows, and SetWindowPos's change of it.
#include "testwindows.h"

#include <string.h>

// Each test puts windows in a known state, empties the message record, makes one call and compares
// what the windows received with an expected list. What is sent during the call is checked before
// the queue is pumped, and what waits in the queue is checked after it. The z-order test moves the
// same four children from case to case, while the SetWindowPos test makes a new child for each.
// The window procedures and the tests that use them share static variables, which a test must set
// before the call that sends the message.
enum { ID_A = 200, ID_B, ID_C, ID_HIDDEN };

// The right and bottom edges are exclusive, so this is 50 wide and 30 high, the size written out
// where the children are made. All four lie exactly over each other, and only the z-order decides
// which one a point hits.
static const RECT Overlap = { 10, 10, 60, 40 };

// Looks the child up by identifier at each use, hidden or not. It gives NULL when the window has
// no such child.
static HWND Child(HWND main, int id)
{
    return GetDlgItem(main, id);
}

// The children from the top of the z-order down, as GetWindow gives them,
// and back up from the last.
static void CheckOrder(HWND main, const int *ids, int count, const char *context)
{
    // GW_CHILD gives the topmost child, hidden ones included, or NULL when there is none.
    HWND c = GetWindow(main, GW_CHILD);
    int k;

    // If the list of siblings ends early, c is NULL and stays NULL, since GetWindow of no window
    // fails: each remaining position is then reported with -1 as the identifier found. The count
    // must be at least 1, because ids[0] and ids[count - 1] are used below.
    for (k = 0; k < count; k++, c = GetWindow(c, GW_HWNDNEXT))
        CHECK(c == Child(main, ids[k]), "%s: child %d from the top is %d, not %d", context, k,
              c ? (int)GetWindowLongA(c, GWL_ID) : -1, ids[k]);
    // After count steps c is one past the last expected child, so anything but NULL is an extra
    // sibling.
    CHECK(c == NULL, "%s: more children than %d", context, count);
    // The way back is walked on its own, from GW_HWNDLAST, so that a wrong backward step shows
    // even when the forward walk was right. With four children k runs from 3 to 0, and the
    // messages count 0 to 3 from the bottom.
    c = GetWindow(Child(main, ids[0]), GW_HWNDLAST);
    for (k = count - 1; k >= 0; k--, c = GetWindow(c, GW_HWNDPREV))
        CHECK(c == Child(main, ids[k]), "%s: child %d from the bottom is not %d", context,
              count - 1 - k, ids[k]);
    CHECK(c == NULL, "%s: a child above the first", context);
    CHECK(GetWindow(Child(main, ids[count - 1]), GW_HWNDFIRST) == Child(main, ids[0]),
          "%s: GW_HWNDFIRST is not the first child", context);
}

static void TestZOrder()
{
    // Where SetWindowPos puts one of four overlapping children, the first
    // of them hidden.
    static const struct {
        const char *name;
        int moved;
        int after;        // a child's identifier, or the HWND_ value
        // Tells how to read the field before it: true looks the number up as a child's identifier,
        // false casts it to an HWND, where 0 is HWND_TOP and 1 is HWND_BOTTOM.
        bool sibling;
        // When false, the second expected entry gets message 0, which ends the list after
        // WM_WINDOWPOSCHANGING.
        bool changes;
        // From the top down, after the case. The cases build on each other and cannot be reordered
        // alone: C goes to the top and then to the bottom, A goes below B, which gives hidden, B,
        // A, C, and the last case lifts C from there to give C, hidden, B, A.
        int order[4];
    } cases[] = {
        { "HWND_TOP", ID_C, 0, false, true, { ID_C, ID_HIDDEN, ID_A, ID_B } },
        { "HWND_BOTTOM", ID_C, 1, false, true, { ID_HIDDEN, ID_A, ID_B, ID_C } },
        { "below a sibling", ID_A, ID_B, true, true, { ID_HIDDEN, ID_B, ID_A, ID_C } },
        { "below the sibling it is under already", ID_A, ID_B, true, false,
          { ID_HIDDEN, ID_B, ID_A, ID_C } },
        { "HWND_TOP again", ID_C, 0, false, true, { ID_C, ID_HIDDEN, ID_B, ID_A } },
    };
    HWND main = CreateShownMainWindow(NULL);
    const POINT inside = { 20, 20 };
    const int created[] = { ID_HIDDEN, ID_A, ID_B, ID_C };
    size_t k;

    CreateTestChild(main, ID_HIDDEN, 0, Overlap.left, Overlap.top, 50, 30);
    CreateTestChild(main, ID_A, WS_VISIBLE, Overlap.left, Overlap.top, 50, 30);
    CreateTestChild(main, ID_B, WS_VISIBLE, Overlap.left, Overlap.top, 50, 30);
    CreateTestChild(main, ID_C, WS_VISIBLE, Overlap.left, Overlap.top, 50, 30);
    // The messages of making the children are let through and dropped, so that the first case
    // records only its own.
    Settle();
    ClearSequence();
    // A new child goes below its siblings: the order is the creation's.
    CheckOrder(main, created, 4, "after creation");
    // The hidden child was made first and so is on top. CWP_ALL must find it, and skipping
    // invisible windows must fall through to A, the next one down.
    CHECK(ChildWindowFromPointEx(main, inside, CWP_ALL) == Child(main, ID_HIDDEN),
          "the hidden child on top is not found with CWP_ALL");
    CHECK(ChildWindowFromPointEx(main, inside, CWP_SKIPINVISIBLE) == Child(main, ID_A),
          "the first visible child created is not the one at the point");
    SetRecordedParent(main);
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        HWND moved = Child(main, cases[k].moved);
        // The cast goes through INT_PTR so that the int is widened to the size of a handle first.
        HWND after = cases[k].sibling ? Child(main, cases[k].after) : (HWND)(INT_PTR)cases[k].after;
        const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
        // WM_WINDOWPOSCHANGING carries the call's own arguments, here zeros that the flags make
        // meaningless. WM_WINDOWPOSCHANGED carries the window's real place and size, with flags
        // added to say that the client area neither moved nor changed size.
        const WINDOWPOS changing = { moved, after, 0, 0, 0, 0, flags };
        const WINDOWPOS changed = { moved, after, Overlap.left, Overlap.top, 50, 30,
                                    flags | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE };
        // Without a change, WM_WINDOWPOSCHANGING alone.
        const ExpectedMessage expected[] = {
            { WM_WINDOWPOSCHANGING, SEQ_SENT, 0, 0, &changing },
            { cases[k].changes ? (UINT)WM_WINDOWPOSCHANGED : 0, SEQ_SENT, 0, 0, &changed },
            { 0 }
        };
        // Only one child is hidden, so one step down is enough: hidden, A, B, C gives A, and C,
        // hidden, A, B gives C.
        int top = cases[k].order[0] == ID_HIDDEN ? cases[k].order[1] : cases[k].order[0];

        CHECK(SetWindowPos(moved, after, 0, 0, 0, 0, flags), "%s: SetWindowPos failed",
              cases[k].name);
        // Checked before the queue is pumped, so that only messages sent inside SetWindowPos can
        // be in the list.
        CHECK_SEQUENCE(expected, cases[k].name);
        // Siblings that do not clip each other uncover nothing.
        PumpMessages();
        CHECK_SEQUENCE(NoMessages, cases[k].name);
        CheckOrder(main, cases[k].order, 4, cases[k].name);
        CHECK(ChildWindowFromPointEx(main, inside, CWP_SKIPINVISIBLE) == Child(main, top),
              "%s: the child at the point is not the top visible one", cases[k].name);
    }
    DestroyTestWindow(main);
}

// What a region holds, as a list of rectangles (an empty one ends it).
static bool RegionIs(HWND hwnd, const RECT *rects, int count, const char *what, const char *context)
{
    // GetUpdateRgn and CombineRgn write into regions that exist already, so both start as empty
    // ones. The expected one stays empty when the list has no rectangles.
    HRGN update = CreateRectRgn(0, 0, 0, 0), expected = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    bool same;
    int k;

    // FALSE asks for no erasing. With TRUE the query itself would send WM_ERASEBKGND and disturb
    // the paint that is checked later.
    GetUpdateRgn(hwnd, update, FALSE);
    // Ends at the count or at the first rectangle without a width, so a full list needs no end
    // mark. The pieces are joined: { 10, 10, 60, 20 } and { 10, 20, 30, 40 } make one L-shaped
    // region.
    for (k = 0; k < count && rects[k].right > rects[k].left; k++) {
        HRGN piece = CreateRectRgnIndirect(&rects[k]);
        CombineRgn(expected, expected, piece, RGN_OR);
        DeleteObject(piece);
    }
    // EqualRgn compares the areas covered, so it does not matter into which rectangles the table
    // cuts them.
    same = EqualRgn(update, expected) != 0;
    // The box is for the failure message only. Two different regions can have the same box, so it
    // decides nothing.
    GetUpdateRect(hwnd, &box, FALSE);
    CHECK(same, "%s: %s's update region is not as expected; its box is (%ld,%ld)-(%ld,%ld)", context,
          what, (long)box.left, (long)box.top, (long)box.right, (long)box.bottom);
    DeleteObject(update);
    DeleteObject(expected);
    return same;
}

// Indexes into the array of records that TestSetWindowPos builds, which must keep this order.
// PLAIN is a message without a record, and LAST is the array's length.
enum { PLAIN, CHANGING, CHANGED, CALC, LAST };

// One message of a case: how it comes, and which of the case's records it
// carries, or the lParam it must have.
struct Step {
    // Zero ends a list. Entries left out of a table's braces are zero, so a short list ends by
    // itself.
    UINT message;
    unsigned flags = 0;
    int carries = PLAIN;
    // Filled in the table together with SEQ_LPARAM in the flags.
    LPARAM lParam = 0;
};

// Turns a case's steps into the form CHECK_SEQUENCE takes. The output needs room for count + 1
// entries, as a full list still gets its end entry. It keeps pointers to the records, not copies,
// so they must live until the check is made.
static void BuildSteps(const Step *steps, int count, const void *const *records,
                       ExpectedMessage *out)
{
    int k;

    for (k = 0; k < count && steps[k].message; k++) {
        out[k].message = steps[k].message;
        out[k].flags = steps[k].flags;
        out[k].wParam = 0;
        out[k].lParam = steps[k].lParam;
        out[k].contents = steps[k].carries != PLAIN ? records[steps[k].carries] : NULL;
    }
    out[k].message = 0;
}

// The form in which WM_MOVE and WM_SIZE carry a pair, x in the low word and y in the high one:
// XY(30, 20) is 0x0014001E.
#define XY(x, y) MAKELPARAM(x, y)
// Short names that keep the table readable. DEF is for WM_MOVE and WM_SIZE, which DefWindowProc
// sends while it handles WM_WINDOWPOSCHANGED.
enum { SENT = SEQ_SENT, DEF = SEQ_SENT | SEQ_DEFWINPROC, PARENT = SEQ_SENT | SEQ_PARENT,
       BEGIN = SEQ_SENT | SEQ_BEGINPAINT, POSTED = SEQ_POSTED };
// RegionIs stops at such a rectangle, so one in first place means that nothing is left to paint.
#define NO_RECT { 0, 0, 0, 0 }

// A child at (10, 10), 50 x 30, moved, sized, shown and hidden by
// SetWindowPos: the messages and their records, what is left to paint in
// the parent and the child, and the paint that follows. A move keeps what
// the child showed; a new size paints only what is new, for a class
// without CS_HREDRAW and CS_VREDRAW. What the child no longer covers is
// erased at once when it is hidden or has a new size, at its paint when
// it only moved.
struct PlaceCase {
    // More than a label: TestSetWindowPos searches it to choose the child's procedure and its
    // edit. A name with "WM_WINDOWPOSCHANGING" in it gets EditingBody, and "kept" as well selects
    // the second edit.
    const char *name;
    bool shown;
    // The arguments of the call, in the parent's client coordinates. They are zero where the flags
    // have them ignored.
    int x, y, cx, cy;
    UINT flags;
    // The table leaves the window NULL, and the test fills it in when the child exists. An empty
    // changed record goes with a case that sends no WM_WINDOWPOSCHANGED.
    WINDOWPOS changing, changed;
    // The new window rectangle that WM_NCCALCSIZE brings, in the parent's coordinates: 70 x 40 at
    // (10, 10) is { 10, 10, 80, 50 }.
    RECT calc;
    Step sent[8];
    // Each in the client coordinates of its own window. A child moved from (10, 10) to (30, 20)
    // uncovers the strip { 10, 10, 60, 20 } above it and { 10, 20, 30, 40 } to its left, both in
    // the parent.
    RECT parentUpdate[2], childUpdate[2];
    Step painted[4];
    // Where the child's window rectangle ends up, in the parent's client coordinates. The test
    // also compares it with the first place and size to tell a plain move from the rest.
    RECT after;
};

// Keeps the z-order and the activation out of a case. The last case leaves out SWP_NOACTIVATE, and
// that is what brings its WM_CHILDACTIVATE.
static const UINT Quiet = SWP_NOZORDER | SWP_NOACTIVATE;

// The paint areas follow from the old and new rectangles. Grown from 50 x 30 to 70 x 40, the child
// keeps its old picture and paints { 50, 0, 70, 40 } and { 0, 30, 50, 40 }. Where the parent's
// WM_ERASEBKGND is in the sent list, its later WM_PAINT brings no second one.
static const PlaceCase PlaceCases[] = {
    { "a move", true, 30, 20, 0, 0, Quiet | SWP_NOSIZE,
      { NULL, NULL, 30, 20, 0, 0, Quiet | SWP_NOSIZE },
      { NULL, NULL, 30, 20, 50, 30, Quiet | SWP_NOSIZE | SWP_NOCLIENTSIZE }, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_WINDOWPOSCHANGED, SENT, CHANGED },
        { WM_MOVE, DEF | SEQ_LPARAM, PLAIN, XY(30, 20) } },
      { { 10, 10, 60, 20 }, { 10, 20, 30, 40 } }, { NO_RECT },
      { { WM_PAINT, POSTED | SEQ_PARENT }, { WM_ERASEBKGND, BEGIN | SEQ_PARENT } },
      { 30, 20, 80, 50 } },
    { "a move without a repaint", true, 30, 20, 0, 0, Quiet | SWP_NOSIZE | SWP_NOREDRAW,
      { NULL, NULL, 30, 20, 0, 0, Quiet | SWP_NOSIZE | SWP_NOREDRAW },
      { NULL, NULL, 30, 20, 50, 30, Quiet | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOCLIENTSIZE }, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_WINDOWPOSCHANGED, SENT, CHANGED },
        { WM_MOVE, DEF | SEQ_LPARAM, PLAIN, XY(30, 20) } },
      { NO_RECT }, { NO_RECT }, { { 0 } }, { 30, 20, 80, 50 } },
    { "a new size", true, 10, 10, 70, 40, Quiet,
      { NULL, NULL, 10, 10, 70, 40, Quiet },
      { NULL, NULL, 10, 10, 70, 40, Quiet | SWP_NOMOVE | SWP_NOCLIENTMOVE }, { 10, 10, 80, 50 },
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_NCCALCSIZE, SENT, CALC },
        { WM_WINDOWPOSCHANGED, SENT, CHANGED }, { WM_SIZE, DEF | SEQ_LPARAM, PLAIN, XY(70, 40) } },
      { NO_RECT }, { { 50, 0, 70, 40 }, { 0, 30, 50, 40 } },
      { { WM_PAINT, POSTED }, { WM_NCPAINT, BEGIN }, { WM_ERASEBKGND, BEGIN } },
      { 10, 10, 80, 50 } },
    { "the same place and size", true, 10, 10, 50, 30, Quiet,
      { NULL, NULL, 10, 10, 50, 30, Quiet }, {}, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING } },
      { NO_RECT }, { NO_RECT }, { { 0 } }, { 10, 10, 60, 40 } },
    // The child's procedure moves it 10 pixels further and makes it 20 high.
    { "changed by WM_WINDOWPOSCHANGING", true, 30, 20, 50, 30, Quiet,
      { NULL, NULL, 30, 20, 50, 30, Quiet },
      { NULL, NULL, 40, 20, 50, 20, Quiet }, { 40, 20, 90, 40 },
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_NCCALCSIZE, SENT, CALC },
        { WM_ERASEBKGND, PARENT }, { WM_WINDOWPOSCHANGED, SENT, CHANGED },
        { WM_MOVE, DEF | SEQ_LPARAM, PLAIN, XY(40, 20) }, { WM_SIZE, DEF | SEQ_LPARAM, PLAIN, XY(50, 20) } },
      { { 10, 10, 60, 20 }, { 10, 20, 40, 40 } }, { NO_RECT },
      { { WM_PAINT, POSTED | SEQ_PARENT } }, { 40, 20, 90, 40 } },
    // The child's procedure adds SWP_NOMOVE: nothing changes.
    { "kept in place by WM_WINDOWPOSCHANGING", true, 30, 20, 0, 0, Quiet | SWP_NOSIZE,
      { NULL, NULL, 30, 20, 0, 0, Quiet | SWP_NOSIZE }, {}, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING } },
      { NO_RECT }, { NO_RECT }, { { 0 } }, { 10, 10, 60, 40 } },
    // Hidden: the parent's uncovered area is erased at once.
    { "SWP_HIDEWINDOW", true, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW,
      { NULL, NULL, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW },
      { NULL, NULL, 10, 10, 50, 30,
        Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE }, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_ERASEBKGND, PARENT },
        { WM_WINDOWPOSCHANGED, SENT, CHANGED } },
      { { 10, 10, 60, 40 } }, { NO_RECT }, { { WM_PAINT, POSTED | SEQ_PARENT } },
      { 10, 10, 60, 40 } },
    { "SWP_HIDEWINDOW of a hidden child", false, 0, 0, 0, 0,
      Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW,
      { NULL, NULL, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW }, {}, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING } },
      { NO_RECT }, { NO_RECT }, { { 0 } }, { 10, 10, 60, 40 } },
    // Shown: its frame and background at once, its paint from the queue.
    { "SWP_SHOWWINDOW", false, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW,
      { NULL, NULL, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW },
      { NULL, NULL, 10, 10, 50, 30,
        Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE }, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_NCPAINT, SENT }, { WM_ERASEBKGND, SENT },
        { WM_WINDOWPOSCHANGED, SENT, CHANGED } },
      { NO_RECT }, { { 0, 0, 50, 30 } }, { { WM_PAINT, POSTED } }, { 10, 10, 60, 40 } },
    // A child without a frame has nothing to draw again.
    { "SWP_FRAMECHANGED", true, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED,
      { NULL, NULL, 0, 0, 0, 0, Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED },
      { NULL, NULL, 10, 10, 50, 30,
        Quiet | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE },
      { 10, 10, 60, 40 },
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_NCCALCSIZE, SENT, CALC },
        { WM_WINDOWPOSCHANGED, SENT, CHANGED } },
      { NO_RECT }, { NO_RECT }, { { 0 } }, { 10, 10, 60, 40 } },
    { "a move that activates", true, 40, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE,
      { NULL, NULL, 40, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE },
      { NULL, NULL, 40, 20, 50, 30, SWP_NOZORDER | SWP_NOSIZE | SWP_NOCLIENTSIZE }, NO_RECT,
      { { WM_WINDOWPOSCHANGING, SENT, CHANGING }, { WM_CHILDACTIVATE, SENT },
        { WM_WINDOWPOSCHANGED, SENT, CHANGED }, { WM_MOVE, DEF | SEQ_LPARAM, PLAIN, XY(40, 20) } },
      { { 10, 10, 60, 20 }, { 10, 20, 40, 40 } }, { NO_RECT },
      { { WM_PAINT, POSTED | SEQ_PARENT }, { WM_ERASEBKGND, BEGIN | SEQ_PARENT } },
      { 40, 20, 90, 50 } },
};

// The edits of the two cases above.
static int Editing;

// Writes into the WINDOWPOS that SetWindowPos goes on to use, so the edit changes the call's
// result. The expected changing records hold the values from before the edit, 30 and 30 for x and
// cy in the first case, and the changed record those after it, 40 and 20.
static LRESULT EditingBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING) {
        WINDOWPOS *pos = (WINDOWPOS *)lParam;
        if (Editing == 1) {
            // Counts only where the flags lack SWP_NOMOVE, as the height below counts only without
            // SWP_NOSIZE.
            pos->x += 10;
            pos->cy = 20;
        } else if (Editing == 2)
            pos->flags |= SWP_NOMOVE;
    }
    return DefaultMainBody(hwnd, message, wParam, lParam);
}

// A point of the child that lies outside its first place after the moves.
static COLORREF ChildPixel(HWND child)
{
    HDC dc = GetDC(child);
    // Moved to (30, 20), the child has this point at (75, 45) in the parent, outside the old { 10,
    // 10, 60, 40 }. Red found there was copied and is not left over from before the move.
    COLORREF colour = GetPixel(dc, 45, 25);

    ReleaseDC(child, dc);
    return colour;
}

static void TestSetWindowPos()
{
    const COLORREF marked = RGB(255, 0, 0);
    HWND main = CreateShownMainWindow(NULL);
    size_t k;

    SetRecordedParent(main);
    for (k = 0; k < sizeof PlaceCases / sizeof PlaceCases[0]; k++) {
        const PlaceCase *c = &PlaceCases[k];
        // Copies, because the table is constant and the child's handle is known only at run time.
        WINDOWPOS changing = c->changing, changed = c->changed;
        const void *records[LAST] = { NULL, &changing, &changed, &c->calc };
        // One entry more than the 8 and 4 steps of a case, for the end entry that BuildSteps
        // writes.
        ExpectedMessage sent[9], painted[5];
        // A child that only moved shows what it showed, copied.
        bool keeps = c->shown && !(c->flags & SWP_NOREDRAW) && c->after.right - c->after.left == 50 &&
                     c->after.bottom - c->after.top == 30 && (c->after.left != 10 || c->after.top != 10);
        RECT window;
        HWND child;

        // 0 is no edit, 1 the shift and the new height, 2 the added SWP_NOMOVE. Set before the
        // child is made, since it also decides which procedure the child gets.
        Editing = !strstr(c->name, "WM_WINDOWPOSCHANGING") ? 0 : strstr(c->name, "kept") ? 2 : 1;
        child = CreateTestChild(main, ID_A, c->shown ? WS_VISIBLE : 0, 10, 10, 50, 30,
                                Editing ? EditingBody : NULL);
        changing.hwnd = changed.hwnd = child;
        BuildSteps(c->sent, 8, records, sent);
        BuildSteps(c->painted, 4, records, painted);
        Settle();
        // Filled only after Settle, when the child's own first paint is done and can no longer
        // cover the colour. Cases with a new size, without a redraw or without a move are left
        // out.
        if (keeps) {
            HDC dc = GetDC(child);
            HBRUSH brush = CreateSolidBrush(marked);
            RECT all = { 0, 0, 50, 30 };

            FillRect(dc, &all, brush);
            DeleteObject(brush);
            ReleaseDC(child, dc);
            // GDI may hold drawing calls back in a batch. They must reach the screen before the
            // move copies the child's picture.
            GdiFlush();
        }
        // Leaves the parent with nothing to paint, so that the region checked below comes from
        // this call alone.
        ValidateRect(main, NULL);
        ClearSequence();
        // The NULL would mean HWND_TOP, but every case has SWP_NOZORDER, which makes it ignored.
        CHECK(SetWindowPos(child, NULL, c->x, c->y, c->cx, c->cy, c->flags), "%s: SetWindowPos failed",
              c->name);
        CHECK_SEQUENCE(sent, c->name);
        // Both regions are read before the queue is pumped, because the paint that follows empties
        // them.
        RegionIs(main, c->parentUpdate, 2, "the parent", c->name);
        RegionIs(child, c->childUpdate, 2, "the child", c->name);
        if (keeps)
            CHECK(ChildPixel(child) == marked, "%s: the child's picture did not move with it: 0x%06lx",
                  c->name, (unsigned long)ChildPixel(child));
        PumpMessages();
        CHECK_SEQUENCE(painted, c->name);
        GetWindowRect(child, &window);
        // A RECT is laid out as two points, so one call maps both corners from the screen to the
        // parent's client area.
        MapWindowPoints(NULL, main, (POINT *)&window, 2);
        CHECK(window.left == c->after.left && window.top == c->after.top &&
                  window.right == c->after.right && window.bottom == c->after.bottom,
              "%s: the child is at (%ld,%ld)-(%ld,%ld)", c->name, (long)window.left, (long)window.top,
              (long)window.right, (long)window.bottom);
        // The next case makes a new child with the same identifier at the first place, so no case
        // depends on the one before.
        DestroyWindow(child);
    }
    DestroyTestWindow(main);
}

// ShowWindow of what is shown already does nothing, but for SW_SHOWNA,
// which goes through WM_WINDOWPOSCHANGING to find nothing to change. A
// child of a hidden window is only marked: WM_SHOWWINDOW and no more.
static void TestShowWindow()
{
    HWND main = CreateShownMainWindow(NULL);
    HWND child;
    POINT origin = { 10, 10 };
    const UINT showAgain = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    const WINDOWPOS again = { main, NULL, 0, 0, 0, 0, showAgain };
    const ExpectedMessage showNoActivate[] = {
        { WM_SHOWWINDOW, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, TRUE, 0 },
        { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_PARENT, 0, 0, &again },
        { 0 }
    };
    const ExpectedMessage shownMarked[] = {
        { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, TRUE, 0 },
        { 0 }
    };
    const ExpectedMessage hiddenMarked[] = {
        { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, FALSE, 0 },
        { 0 }
    };
    RECT screen;

    SetRecordedParent(main);
    ShowWindow(main, SW_SHOW);
    CHECK_SEQUENCE(NoMessages, "SW_SHOW of the shown main window");
    ShowWindow(main, SW_SHOWNORMAL);
    CHECK_SEQUENCE(NoMessages, "SW_SHOWNORMAL of the shown main window");
    ShowWindow(main, SW_SHOWNA);
    CHECK_SEQUENCE(showNoActivate, "SW_SHOWNA of the shown main window");

    ShowWindow(main, SW_HIDE);
    Settle();
    ClearSequence();
    // The child's WM_NCCALCSIZE at creation carries its rectangle in screen coordinates, so its
    // place in the client area is mapped first.
    ClientToScreen(main, &origin);
    screen = { origin.x, origin.y, origin.x + 50, origin.y + 30 };
    {
        // Created visible in the hidden window: its size and place, then
        // WM_SHOWWINDOW alone.
        const ExpectedMessage created[] = {
            { WM_NCCREATE, SEQ_SENT },
            { WM_NCCALCSIZE, SEQ_SENT | SEQ_WPARAM, FALSE, 0, &screen },
            { WM_CREATE, SEQ_SENT },
            { WM_SIZE, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, SIZE_RESTORED, MAKELPARAM(50, 30) },
            { WM_MOVE, SEQ_SENT | SEQ_LPARAM, 0, MAKELPARAM(10, 10) },
            { WM_PARENTNOTIFY, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, MAKEWPARAM(WM_CREATE, ID_A) },
            { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, TRUE, 0 },
            { 0 }
        };
        child = CreateTestChild(main, ID_A, WS_VISIBLE, 10, 10, 50, 30);
        CHECK_SEQUENCE(created, "a visible child made in the hidden window");
    }
    // WS_VISIBLE is the child's own mark, while IsWindowVisible also needs every parent to be
    // visible.
    CHECK((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) && !IsWindowVisible(child),
          "the child is not marked visible, or is visible in a hidden window");
    // The child was made with WS_VISIBLE, so it has to be hidden first: SW_SHOW would otherwise
    // find it marked already and send nothing.
    ShowWindow(child, SW_HIDE);
    CHECK_SEQUENCE(hiddenMarked, "SW_HIDE of the child in the hidden window");
    ShowWindow(child, SW_SHOW);
    CHECK_SEQUENCE(shownMarked, "SW_SHOW of the child in the hidden window");
    ShowWindow(child, SW_SHOW);
    CHECK_SEQUENCE(NoMessages, "SW_SHOW again of the child in the hidden window");
    // The window shown, the child comes with it and is painted from the
    // queue, its frame and background from its BeginPaint.
    ShowWindow(main, SW_SHOWNA);
    // Drops what showing the window sent directly, which leaves the paints from the queue to be
    // checked.
    ClearSequence();
    PumpMessages();
    {
        const ExpectedMessage painted[] = {
            { WM_PAINT, SEQ_POSTED | SEQ_PARENT },
            { WM_PAINT, SEQ_POSTED },
            { WM_NCPAINT, SEQ_SENT | SEQ_BEGINPAINT },
            { WM_ERASEBKGND, SEQ_SENT | SEQ_BEGINPAINT },
            { 0 }
        };
        CHECK_SEQUENCE(painted, "the main window shown with its child");
    }
    CHECK(IsWindowVisible(child), "the child is not visible with its window");
    DestroyTestWindow(main);
}

// An overlapped window asks WM_GETMINMAXINFO, filled with the system's
// sizes, when it is made and when its size changes; what it answers holds.
// A popup is not asked.
static MINMAXINFO Offered;
// How often the window was asked since the test last set it to 0.
static int Asked;

// Limits the window to between 150 x 60 and 200 x 100.
static LRESULT LimitedBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO) {
        MINMAXINFO *info = (MINMAXINFO *)lParam;
        // Copied before the fields are overwritten, so the test sees the system's sizes and not
        // the answer.
        Offered = *info;
        Asked++;
        info->ptMinTrackSize.x = 150;
        info->ptMinTrackSize.y = 60;
        info->ptMaxTrackSize.x = 200;
        info->ptMaxTrackSize.y = 100;
        return 0;
    }
    return DefaultMainBody(hwnd, message, wParam, lParam);
}

static void TestMinMaxInfo()
{
    static const struct {
        const char *name;
        DWORD style;
        bool move;        // MoveWindow to the size, else made at it
        int cx, cy;
        // How many times the window must be asked, by its creation or, in a moving case, by the
        // move alone.
        int asked;
        int width, height;
    } cases[] = {
        { "made larger", MAIN_STYLE, false, 375, 240, 1, 200, 100 },
        { "made smaller", MAIN_STYLE, false, 20, 20, 1, 150, 60 },
        { "moved larger", MAIN_STYLE, true, 300, 300, 1, 200, 100 },
        { "moved smaller", MAIN_STYLE, true, 20, 20, 1, 150, 60 },
        { "a popup made smaller", WS_POPUP | WS_CAPTION, false, 20, 20, 0, 20, 20 },
    };
    const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        HWND hwnd;
        RECT r;

        Asked = 0;
        // A window that is to be moved starts at 175 x 80, inside both limits, so that its
        // creation changes nothing and the move alone meets a limit.
        hwnd = CreateTopWindow(cases[k].style, 40, 40, cases[k].move ? 175 : cases[k].cx,
                               cases[k].move ? 80 : cases[k].cy, NULL, LimitedBody);
        if (cases[k].move) {
            // Creation has asked once already, and that must not count for the move.
            Asked = 0;
            MoveWindow(hwnd, 40, 40, cases[k].cx, cases[k].cy, FALSE);
        }
        GetWindowRect(hwnd, &r);
        CHECK_EQUAL(cases[k].asked, Asked, "WM_GETMINMAXINFO sent");
        CHECK(r.right - r.left == cases[k].width && r.bottom - r.top == cases[k].height,
              "%s: %ld x %ld, not %d x %d", name, (long)(r.right - r.left), (long)(r.bottom - r.top),
              cases[k].width, cases[k].height);
        // The popup is never asked, so Offered would still hold what the case before it left
        // there.
        if (cases[k].asked) {
            // A maximised window covers the screen with its frame just outside: with a frame of 3
            // on a 640 x 480 screen it is 646 x 486 at (-3, -3).
            CHECK(Offered.ptMaxSize.x == GetSystemMetrics(SM_CXSCREEN) + 2 * frame &&
                      Offered.ptMaxSize.y == GetSystemMetrics(SM_CYSCREEN) + 2 * frame &&
                      Offered.ptMaxPosition.x == -frame && Offered.ptMaxPosition.y == -frame,
                  "%s: maximised at %ld,%ld, %ld x %ld, not over the screen with the frame outside",
                  name, (long)Offered.ptMaxPosition.x, (long)Offered.ptMaxPosition.y,
                  (long)Offered.ptMaxSize.x, (long)Offered.ptMaxSize.y);
            CHECK(Offered.ptMinTrackSize.x == GetSystemMetrics(SM_CXMINTRACK) &&
                      Offered.ptMinTrackSize.y == GetSystemMetrics(SM_CYMINTRACK) &&
                      Offered.ptMaxTrackSize.x == GetSystemMetrics(SM_CXMAXTRACK) &&
                      Offered.ptMaxTrackSize.y == GetSystemMetrics(SM_CYMAXTRACK),
                  "%s: tracking sizes %ld x %ld to %ld x %ld, not the system's", name,
                  (long)Offered.ptMinTrackSize.x, (long)Offered.ptMinTrackSize.y,
                  (long)Offered.ptMaxTrackSize.x, (long)Offered.ptMaxTrackSize.y);
        }
        DestroyTestWindow(hwnd);
    }
}

// A const object at file level is private to its file in C++ unless it is declared extern. The
// pair of NULLs ends the table.
extern const TestCase PlaceTests[] = {
    { "WM_GETMINMAXINFO: the system's sizes offered, the window's answer kept", TestMinMaxInfo },
    { "ShowWindow: shown already, and a child of a hidden window", TestShowWindow },
    { "SetWindowPos on a child: WINDOWPOS, WM_NCCALCSIZE, WM_MOVE, WM_SIZE, what is left to paint",
      TestSetWindowPos },
    { "the z-order: creation, SetWindowPos's hwndInsertAfter, GetWindow and the hit test", TestZOrder },
    { NULL, NULL }
};
