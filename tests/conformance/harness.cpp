// Recording of messages, the sequence check and the test runner.
#include "harness.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Records the messages that tested windows receive, compares them with tables of expected ones and
// runs the tests. A window procedure or recorded control passes each message through a wrapper,
// which stores it and then pushes a frame for the real procedure; the frame tells how messages
// sent from inside it came about. A hook on the message queue tells dispatched messages from sent
// ones. The recording, frames and settings are file-wide and unlocked, so everything runs on one
// thread. A test sets the recorded parent and ignored list, acts, pumps, and checks; each check
// empties the recording for the next.
struct RecordedMessage {
    HWND hwnd;
    UINT message;
    // SEQ_POSTED or SEQ_SENT, with the bits for DefWindowProcA, BeginPaint and the parent added by
    // Record. Difference leaves SEQ_SENT out of its comparison, as the absence of SEQ_POSTED
    // already says it.
    unsigned flags;
    WPARAM wParam;
    LPARAM lParam;
    // A copy, filled in only for the messages HasContents names and zero for the others.
    MessageContents contents;
};

// A procedure of the tests running: whether it is inside DefWindowProcA or
// BeginPaint, which tells how the messages sent meanwhile came.
struct Frame {
    bool inDefWindowProc;
    bool inBeginPaint;
};

// A full recording drops what follows and makes the next CheckSequence fail, while running out of
// frames or control slots ends the whole program with exit code 2.
enum { MAX_RECORDED = 400, MAX_FRAMES = 64, MAX_CONTROLS = 16 };

// A table whose first entry is already the end mark, so a check against it passes only if nothing
// was recorded.
const ExpectedMessage NoMessages[] = { { 0 } };

static RecordedMessage Recorded[MAX_RECORDED];
static int RecordedCount;
static bool RecordingOverflowed;
static Frame Frames[MAX_FRAMES];
static int FrameDepth;
// NULL while a test has named no parent; Record then gives no message SEQ_PARENT.
static HWND RecordedParent;
// A list ended by 0, or NULL. Only the pointer is kept, so the caller's array must live as long as
// it is in use.
static const UINT *IgnoredMessages;
static const char *CurrentTest;
// Set by Fail and reset by RunTest; a failed check does not stop the test, so one test may report
// several.
static bool CurrentFailed;
static bool Verbose;

// The last message GetMessage or PeekMessage took from the queue, until a
// procedure receives it: a message that arrives matching it was dispatched.
static MSG LastRetrieved;
// Cleared by the first arrival that matches, so one retrieval can mark only one message as posted.
static bool LastRetrievedPending;
static HHOOK RetrieveHook;

// The controls subclassed by RecordControl, each with the procedure it had before. A slot is free
// when its hwnd is NULL or no longer a window.
static struct {
    HWND hwnd;
    WNDPROC original;
} Controls[MAX_CONTROLS];

// What every system sends on its own and no table is about: icon and
// accessibility queries, the input method's context, and (on Windows) the
// undocumented theme messages of the non-client area.
static bool AlwaysIgnored(UINT message)
{
    switch (message) {
    case WM_GETICON:
    case WM_GETOBJECT:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_IME_SELECT:
    case 0x0090: case 0x0091: case 0x0092: case 0x0093: case 0x0094: case 0x0095:
    case 0x031F: // WM_DWMNCRENDERINGCHANGED
        return true;
    }
    return false;
}

// Wine's ntdll exports wine_get_version and that of Windows does not. The answer is looked up once
// and kept; -1 means not looked up yet.
bool RunningOnWine()
{
#ifdef _WIN32
    static int known = -1;
    if (known < 0) {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        known = ntdll && GetProcAddress(ntdll, "wine_get_version") ? 1 : 0;
    }
    return known == 1;
#else
    return false;
#endif
}

HINSTANCE TestInstance()
{
    return GetModuleHandleA(NULL);
}

static LRESULT CALLBACK RetrieveHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // A message peeked at with PM_NOREMOVE stays in the queue and comes through here again, so
    // only its removal counts. The hook runs before the retrieving call returns, hence before the
    // message can be dispatched.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        LastRetrieved = *(MSG *)lParam;
        LastRetrievedPending = true;
    }
    return CallNextHookEx(RetrieveHook, code, wParam, lParam);
}

// The messages whose lParam points to a structure that is kept and compared. KeepContents,
// SameContents and PrintContents each have branches for the same five, so a message added here
// needs one in all three: SameContents would otherwise read its structure as a RECT.
bool HasContents(UINT message)
{
    return message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED ||
           message == WM_STYLECHANGING || message == WM_STYLECHANGED || message == WM_NCCALCSIZE;
}

// Copies the structure because the sender owns it and may reuse it once the call is over, long
// before the check. With a NULL lParam the contents stay zero. PrintSequences also uses this to
// bring a table's structure into the form PrintContents takes.
static void KeepContents(UINT message, LPARAM lParam, MessageContents *contents)
{
    memset(contents, 0, sizeof *contents);
    if (!lParam)
        return;
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED)
        contents->pos = *(const WINDOWPOS *)lParam;
    else if (message == WM_STYLECHANGING || message == WM_STYLECHANGED)
        contents->style = *(const STYLESTRUCT *)lParam;
    else if (message == WM_NCCALCSIZE)
        contents->rect = *(const RECT *)lParam;   // rgrc[0] of NCCALCSIZE_PARAMS too
}

static bool SameContents(UINT message, const void *expected, const MessageContents *got)
{
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED) {
        const WINDOWPOS *e = (const WINDOWPOS *)expected;
        // Every field must agree, the flags bit for bit: an expected SWP_HIDEWINDOW alone does not
        // match a recorded SWP_HIDEWINDOW | SWP_NOCLIENTSIZE.
        return e->hwnd == got->pos.hwnd && e->hwndInsertAfter == got->pos.hwndInsertAfter &&
               e->x == got->pos.x && e->y == got->pos.y && e->cx == got->pos.cx &&
               e->cy == got->pos.cy && e->flags == got->pos.flags;
    }
    if (message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
        const STYLESTRUCT *e = (const STYLESTRUCT *)expected;
        return e->styleOld == got->style.styleOld && e->styleNew == got->style.styleNew;
    }
    const RECT *e = (const RECT *)expected;
    return e->left == got->rect.left && e->top == got->rect.top && e->right == got->rect.right &&
           e->bottom == got->rect.bottom;
}

static void PrintContents(UINT message, const MessageContents *c)
{
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED)
        printf(" pos (%p after %p, %d,%d %dx%d, flags 0x%x)", (void *)c->pos.hwnd,
               (void *)c->pos.hwndInsertAfter, c->pos.x, c->pos.y, c->pos.cx, c->pos.cy,
               c->pos.flags);
    else if (message == WM_STYLECHANGING || message == WM_STYLECHANGED)
        printf(" style 0x%lx to 0x%lx", (unsigned long)c->style.styleOld,
               (unsigned long)c->style.styleNew);
    else if (message == WM_NCCALCSIZE)
        printf(" rect (%ld,%ld)-(%ld,%ld)", (long)c->rect.left, (long)c->rect.top,
               (long)c->rect.right, (long)c->rect.bottom);
}

// Works out how a message came and stores it. It must run before the receiving procedure gets its
// own frame and before that procedure can change the structure behind lParam.
static void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // All four values must agree, since a window may be sent the same message number while a
    // retrieved one is still on its way to it.
    bool posted = LastRetrievedPending && LastRetrieved.hwnd == hwnd &&
                  LastRetrieved.message == message && LastRetrieved.wParam == wParam &&
                  LastRetrieved.lParam == lParam;
    unsigned flags = posted ? SEQ_POSTED : SEQ_SENT;
    const UINT *ignored;

    // Done before the filters below: an ignored message must use up its retrieval too, or an
    // identical one sent later would be taken for posted.
    if (posted)
        LastRetrievedPending = false;
    if (AlwaysIgnored(message))
        return;
    for (ignored = IgnoredMessages; ignored && *ignored; ignored++)
        if (*ignored == message)
            return;
    // The top frame is the procedure running when the message was sent. A posted message gets
    // neither flag, even if a message loop runs inside that procedure, because it came from the
    // queue.
    if (!posted && FrameDepth > 0) {
        if (Frames[FrameDepth - 1].inDefWindowProc)
            flags |= SEQ_DEFWINPROC;
        if (Frames[FrameDepth - 1].inBeginPaint)
            flags |= SEQ_BEGINPAINT;
    }
    if (hwnd && hwnd == RecordedParent)
        flags |= SEQ_PARENT;
    // The messages already held are kept for printing; the flag makes the check fail even if they
    // happen to match the table.
    if (RecordedCount == MAX_RECORDED) {
        RecordingOverflowed = true;
        return;
    }
    Recorded[RecordedCount].hwnd = hwnd;
    Recorded[RecordedCount].message = message;
    Recorded[RecordedCount].flags = flags;
    Recorded[RecordedCount].wParam = wParam;
    Recorded[RecordedCount].lParam = lParam;
    KeepContents(message, lParam, &Recorded[RecordedCount].contents);
    RecordedCount++;
}

static void PushFrame()
{
    if (FrameDepth == MAX_FRAMES) {
        fprintf(stderr, "conformance: procedures nested too deeply\n");
        exit(2);
    }
    // A procedure starts outside both calls, even when it was itself called from DefWindowProcA.
    // So if window A's DefWindowProcA sends to B, that message is marked, but one that B's
    // procedure then sends directly is not.
    Frames[FrameDepth].inDefWindowProc = false;
    Frames[FrameDepth].inBeginPaint = false;
    FrameDepth++;
}

// The wrapper for a window procedure. Record comes before PushFrame so that it looks at the
// sender's frame; the other way round it would see the new, empty frame and mark nothing. The body
// has to return normally for the frame to be taken off.
LRESULT RecordedCall(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, MessageBody body)
{
    LRESULT result;

    Record(hwnd, message, wParam, lParam);
    PushFrame();
    result = body(hwnd, message, wParam, lParam);
    FrameDepth--;
    return result;
}

// As RecordedCall, for a dialog procedure. The dialog manager's default handling follows once the
// body has returned and its frame is gone, so messages sent by it are judged by the frame beneath,
// if there is one.
INT_PTR RecordedDialogCall(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DLGPROC body)
{
    INT_PTR result;

    Record(hwnd, message, wParam, lParam);
    PushFrame();
    result = body(hwnd, message, wParam, lParam);
    FrameDepth--;
    return result;
}

// To be called from a procedure run by one of the wrappers, whose frame it marks for the length of
// the call. Procedures entered meanwhile push and pop their own frames, so the same frame is on
// top again afterwards. Without a frame there is nothing to mark and the call goes straight
// through.
LRESULT RecordedDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool was;
    LRESULT result;

    if (FrameDepth == 0)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    was = Frames[FrameDepth - 1].inDefWindowProc;
    Frames[FrameDepth - 1].inDefWindowProc = true;
    result = DefWindowProcA(hwnd, message, wParam, lParam);
    Frames[FrameDepth - 1].inDefWindowProc = was;
    return result;
}

// Marks the frame as RecordedDefWindowProc does, so that what BeginPaint sends, such as
// WM_ERASEBKGND, is recorded with SEQ_BEGINPAINT.
HDC RecordedBeginPaint(HWND hwnd, PAINTSTRUCT *ps)
{
    bool was;
    HDC dc;

    if (FrameDepth == 0)
        return BeginPaint(hwnd, ps);
    was = Frames[FrameDepth - 1].inBeginPaint;
    Frames[FrameDepth - 1].inBeginPaint = true;
    dc = BeginPaint(hwnd, ps);
    Frames[FrameDepth - 1].inBeginPaint = was;
    return dc;
}

// Stands in for the procedure of a recorded control. The control's own code calls DefWindowProcA
// and BeginPaint directly, not through the recorded versions, so what they send is recorded as
// plain SEQ_SENT; tables for controls are written that way.
static LRESULT CALLBACK ControlRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = NULL;
    LRESULT result;
    int k;

    for (k = 0; k < MAX_CONTROLS; k++)
        if (Controls[k].hwnd == hwnd)
            original = Controls[k].original;
    if (!original)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    Record(hwnd, message, wParam, lParam);
    PushFrame();
    result = CallWindowProcA(original, hwnd, message, wParam, lParam);
    FrameDepth--;
    // WM_NCDESTROY is the last message a window gets. The slot is freed after the original
    // procedure has handled it, because that procedure had to be found through the slot.
    if (message == WM_NCDESTROY)
        for (k = 0; k < MAX_CONTROLS; k++)
            if (Controls[k].hwnd == hwnd)
                Controls[k].hwnd = NULL;
    return result;
}

void RecordControl(HWND control)
{
    int k;

    // Subclassing a control twice would store ControlRecorder as its own original, and the next
    // message would call it without end.
    for (k = 0; k < MAX_CONTROLS; k++)
        if (Controls[k].hwnd == control && IsWindow(control))
            return;
    for (k = 0; k < MAX_CONTROLS; k++) {
        // A slot whose window is gone is used again as well, which covers a control that went
        // without its WM_NCDESTROY passing through ControlRecorder.
        if (!Controls[k].hwnd || !IsWindow(Controls[k].hwnd)) {
            Controls[k].hwnd = control;
            Controls[k].original =
                (WNDPROC)SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)ControlRecorder);
            return;
        }
    }
    fprintf(stderr, "conformance: too many recorded controls\n");
    exit(2);
}

// Affects messages recorded from now on; those already held keep their flags.
void SetRecordedParent(HWND parent)
{
    RecordedParent = parent;
}

// Replaces the earlier list rather than adding to it, and NULL ends the ignoring. Messages already
// recorded stay.
void IgnoreMessages(const UINT *messages)
{
    IgnoredMessages = messages;
}

// Appends one entry to a table built at run time and writes a new end mark after it, so the table
// can be checked after any call. A window other than NULL adds SEQ_WINDOW, which makes the check
// compare the receiver.
void Expect(Sequence *s, UINT message, unsigned flags, WPARAM wParam, LPARAM lParam, HWND window)
{
    // One place is held back for the end mark: an array of n entries takes n - 1 messages.
    if (s->count >= (int)(sizeof s->messages / sizeof s->messages[0]) - 1) {
        fprintf(stderr, "conformance: a table too long to build\n");
        exit(2);
    }
    s->messages[s->count++] = { message, flags | (window ? (unsigned)SEQ_WINDOW : 0u), wParam, lParam,
                                 nullptr, window };
    s->messages[s->count] = { 0 };
}

int RecordedSoFar()
{
    return RecordedCount;
}

// The smallest number of messages that can satisfy a table. Message 0 ends it, so WM_NULL cannot
// be an expected entry.
int RequiredCount(const ExpectedMessage *expected)
{
    int n = 0;
    for (; expected->message; expected++)
        if (!(expected->flags & SEQ_OPTIONAL))
            n++;
    return n;
}

// Leaves the last retrieved message alone: one taken from the queue but not yet delivered is still
// recorded as posted.
void ClearSequence()
{
    RecordedCount = 0;
    RecordingOverflowed = false;
}

// --- Printing ------------------------------------------------------------

static const struct {
    UINT message;
    const char *name;
} MessageNames[] = {
    { WM_CREATE, "WM_CREATE" }, { WM_DESTROY, "WM_DESTROY" }, { WM_MOVE, "WM_MOVE" },
    { WM_SIZE, "WM_SIZE" }, { WM_ACTIVATE, "WM_ACTIVATE" }, { WM_SETFOCUS, "WM_SETFOCUS" },
    { WM_KILLFOCUS, "WM_KILLFOCUS" }, { WM_ENABLE, "WM_ENABLE" },
    { WM_SETTEXT, "WM_SETTEXT" }, { WM_GETTEXT, "WM_GETTEXT" },
    { WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH" }, { WM_PAINT, "WM_PAINT" },
    { WM_CLOSE, "WM_CLOSE" }, { WM_QUIT, "WM_QUIT" }, { WM_ERASEBKGND, "WM_ERASEBKGND" },
    { WM_SHOWWINDOW, "WM_SHOWWINDOW" }, { WM_ACTIVATEAPP, "WM_ACTIVATEAPP" },
    { WM_CANCELMODE, "WM_CANCELMODE" }, { WM_SETCURSOR, "WM_SETCURSOR" },
    { WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE" }, { WM_CHILDACTIVATE, "WM_CHILDACTIVATE" },
    { WM_GETMINMAXINFO, "WM_GETMINMAXINFO" }, { WM_SETFONT, "WM_SETFONT" },
    { WM_GETFONT, "WM_GETFONT" }, { WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING" },
    { WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED" }, { WM_CONTEXTMENU, "WM_CONTEXTMENU" },
    { WM_STYLECHANGING, "WM_STYLECHANGING" }, { WM_STYLECHANGED, "WM_STYLECHANGED" },
    { WM_NCCREATE, "WM_NCCREATE" }, { WM_NCDESTROY, "WM_NCDESTROY" },
    { WM_NCCALCSIZE, "WM_NCCALCSIZE" }, { WM_NCHITTEST, "WM_NCHITTEST" },
    { WM_NCPAINT, "WM_NCPAINT" }, { WM_NCACTIVATE, "WM_NCACTIVATE" },
    { WM_GETDLGCODE, "WM_GETDLGCODE" }, { WM_SYNCPAINT, "WM_SYNCPAINT" },
    { WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE" }, { WM_KEYDOWN, "WM_KEYDOWN" }, { WM_KEYUP, "WM_KEYUP" },
    { WM_CHAR, "WM_CHAR" }, { WM_SYSKEYDOWN, "WM_SYSKEYDOWN" }, { WM_SYSKEYUP, "WM_SYSKEYUP" },
    { WM_INITDIALOG, "WM_INITDIALOG" }, { WM_COMMAND, "WM_COMMAND" },
    { WM_SYSCOMMAND, "WM_SYSCOMMAND" }, { WM_TIMER, "WM_TIMER" },
    { WM_INITMENU, "WM_INITMENU" }, { WM_ENTERIDLE, "WM_ENTERIDLE" },
    { WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT" }, { WM_CTLCOLORBTN, "WM_CTLCOLORBTN" },
    { WM_CTLCOLORDLG, "WM_CTLCOLORDLG" }, { WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC" },
    { WM_MOUSEMOVE, "WM_MOUSEMOVE" }, { WM_LBUTTONDOWN, "WM_LBUTTONDOWN" },
    { WM_LBUTTONUP, "WM_LBUTTONUP" }, { WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK" },
    { WM_RBUTTONDOWN, "WM_RBUTTONDOWN" }, { WM_RBUTTONUP, "WM_RBUTTONUP" },
    { WM_PARENTNOTIFY, "WM_PARENTNOTIFY" }, { WM_CAPTURECHANGED, "WM_CAPTURECHANGED" },
    { WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE" }, { WM_MOUSELEAVE, "WM_MOUSELEAVE" },
    { WM_CHANGEUISTATE, "WM_CHANGEUISTATE" }, { WM_UPDATEUISTATE, "WM_UPDATEUISTATE" },
    { WM_QUERYUISTATE, "WM_QUERYUISTATE" }, { WM_PRINTCLIENT, "WM_PRINTCLIENT" },
    { EM_GETSEL, "EM_GETSEL" }, { EM_SETSEL, "EM_SETSEL" },
    { EM_LIMITTEXT, "EM_LIMITTEXT" }, { EM_GETLIMITTEXT, "EM_GETLIMITTEXT" },
    { BM_GETCHECK, "BM_GETCHECK" }, { BM_SETCHECK, "BM_SETCHECK" },
    { BM_GETSTATE, "BM_GETSTATE" }, { BM_SETSTATE, "BM_SETSTATE" },
    { BM_SETSTYLE, "BM_SETSTYLE" }, { BM_CLICK, "BM_CLICK" },
    { DM_GETDEFID, "DM_GETDEFID" }, { DM_SETDEFID, "DM_SETDEFID" },
    { WM_NEXTDLGCTL, "WM_NEXTDLGCTL" }, { WM_SYSCHAR, "WM_SYSCHAR" }, { WM_NULL, "WM_NULL" },
    { EM_REPLACESEL, "EM_REPLACESEL" }, { EM_SETREADONLY, "EM_SETREADONLY" },
    { WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE" }, { WM_APP, "WM_APP" },
};

// Numbers from WM_USER up mean different things to different window classes, so a name may belong
// to another class: 0x0401 prints as DM_SETDEFID whichever window got it. A number without a name
// is given in hex, such as "message 0x0405".
static void MessageName(char *out, size_t size, UINT message)
{
    size_t k;

    for (k = 0; k < sizeof MessageNames / sizeof MessageNames[0]; k++) {
        if (MessageNames[k].message == message) {
            snprintf(out, size, "%s", MessageNames[k].name);
            return;
        }
    }
    snprintf(out, size, "message 0x%04x", message);
}

static void PrintEntry(const char *mark, UINT message, unsigned flags, WPARAM wParam,
                       LPARAM lParam, bool showWParam, bool showLParam,
                       const MessageContents *contents, HWND window)
{
    char name[40];

    MessageName(name, sizeof name, message);
    printf("    %s %-22s %s%s%s%s%s", mark, name, flags & SEQ_POSTED ? "posted" : "sent",
           flags & SEQ_DEFWINPROC ? " defwinproc" : "", flags & SEQ_BEGINPAINT ? " beginpaint" : "",
           flags & SEQ_PARENT ? " parent" : "", flags & SEQ_OPTIONAL ? " optional" : "");
    if (window)
        printf(" to %p", (void *)window);
    if (showWParam)
        printf(" wParam 0x%lx", (unsigned long)wParam);
    if (showLParam)
        printf(" lParam 0x%lx", (unsigned long)lParam);
    if (contents)
        PrintContents(message, contents);
    printf("\n");
}

// Prints both lists, with ">" at the entries where the comparison stopped, or at "(end)" if one
// list had run out. Passing -1 for both prints them unmarked.
static void PrintSequences(const ExpectedMessage *expected, int expectedAt, int gotAt)
{
    int k;

    printf("  expected:\n");
    for (k = 0; expected[k].message; k++) {
        MessageContents contents;
        bool shown = expected[k].contents && HasContents(expected[k].message);
        if (shown)
            KeepContents(expected[k].message, (LPARAM)expected[k].contents, &contents);
        // Of an expected entry only the values that are compared are shown; of a recorded one,
        // below, both parameters and the receiver, ready to be copied into a table.
        PrintEntry(k == expectedAt ? ">" : " ", expected[k].message, expected[k].flags,
                   expected[k].wParam, expected[k].lParam, expected[k].flags & SEQ_WPARAM,
                   expected[k].flags & SEQ_LPARAM, shown ? &contents : NULL,
                   expected[k].flags & SEQ_WINDOW ? expected[k].window : NULL);
    }
    if (k == expectedAt)
        printf("    > (end)\n");
    printf("  got:\n");
    for (k = 0; k < RecordedCount; k++)
        PrintEntry(k == gotAt ? ">" : " ", Recorded[k].message, Recorded[k].flags,
                   Recorded[k].wParam, Recorded[k].lParam, true, true,
                   HasContents(Recorded[k].message) ? &Recorded[k].contents : NULL, Recorded[k].hwnd);
    if (k == gotAt)
        printf("    > (end)\n");
}

// --- Checks ----------------------------------------------------------------

void Fail(const char *file, int line, const char *format, ...)
{
    va_list args;
    // Shortens a path with forward slashes to its file name; one without any is printed as it is.
    const char *base = strrchr(file, '/');

    printf("  %s, %s:%d: ", CurrentTest, base ? base + 1 : file, line);
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    CurrentFailed = true;
}

// How a recorded message differs from an expected one of the same message
// number; NULL when it matches.
static const char *Difference(const ExpectedMessage *e, const RecordedMessage *g)
{
    const unsigned how = SEQ_POSTED | SEQ_DEFWINPROC | SEQ_BEGINPAINT | SEQ_PARENT;

    // These bits must be equal both ways: a message marked as sent by DefWindowProcA fails against
    // an entry that does not say so. The first difference found is the one named, the receiver
    // before the rest.
    if ((e->flags & how) != (g->flags & how)) {
        if ((e->flags & SEQ_PARENT) != (g->flags & SEQ_PARENT))
            return "received by another window";
        if ((e->flags & SEQ_POSTED) != (g->flags & SEQ_POSTED))
            return e->flags & SEQ_POSTED ? "sent, not dispatched from the queue"
                                         : "dispatched from the queue, not sent";
        if ((e->flags & SEQ_DEFWINPROC) != (g->flags & SEQ_DEFWINPROC))
            return e->flags & SEQ_DEFWINPROC ? "not sent by DefWindowProcA"
                                             : "sent by DefWindowProcA";
        // The other three bits have been found equal, so this is the one that differs.
        return e->flags & SEQ_BEGINPAINT ? "not sent from BeginPaint" : "sent from BeginPaint";
    }
    if ((e->flags & SEQ_WINDOW) && e->window != g->hwnd)
        return "received by another window";
    if ((e->flags & SEQ_WPARAM) && e->wParam != g->wParam)
        return "with another wParam";
    if ((e->flags & SEQ_LPARAM) && e->lParam != g->lParam)
        return "with another lParam";
    if (e->contents && HasContents(e->message) && !SameContents(e->message, e->contents, &g->contents))
        return "with other contents";
    return NULL;
}

// Walks the table and the recording side by side, never going back, and stops at the first entry
// it cannot place. Succeeds only if both are used up, apart from optional entries.
bool CheckSequence(const ExpectedMessage *expected, const char *context, const char *file,
                   int line)
{
    int e = 0, g = 0;
    char name[40], problem[100];

    problem[0] = 0;
    if (RecordingOverflowed)
        snprintf(problem, sizeof problem, "more messages than the recording holds");
    while (!problem[0] && (expected[e].message || g < RecordedCount)) {
        const char *why = "missing";
        // The table is used up but the recording is not. Only here is a message called extra: with
        // A, B expected and A, X, B recorded, the walk stops at X and reports "B missing", and the
        // printed lists show the X.
        if (!expected[e].message) {
            MessageName(name, sizeof name, Recorded[g].message);
            snprintf(problem, sizeof problem, "an extra %s", name);
            break;
        }
        // A different number leaves why at "missing"; the same number with another flag, parameter
        // or content gives the reason from Difference.
        if (g < RecordedCount && Recorded[g].message == expected[e].message) {
            why = Difference(&expected[e], &Recorded[g]);
            if (!why) {
                e++;
                g++;
                continue;
            }
        }
        // An optional entry that does not match is passed over and the same recorded message is
        // tried on the next one. One that could match is taken at once, so an optional entry
        // placed before a required one just like it would use up a single message and leave the
        // required one missing.
        if (expected[e].flags & SEQ_OPTIONAL) {
            e++;
            continue;
        }
        MessageName(name, sizeof name, expected[e].message);
        snprintf(problem, sizeof problem, "%s %s", name, why);
    }
    if (problem[0]) {
        Fail(file, line, "%s: %s", context, problem);
        PrintSequences(expected, e, g);
    } else if (Verbose) {
        printf("  %s:\n", context);
        PrintSequences(expected, -1, -1);
    }
    // Done after a failure too, so that one wrong sequence does not spoil the checks after it.
    ClearSequence();
    return !problem[0];
}

// --- The message loop ----------------------------------------------------

void PumpMessages()
{
    MSG msg;
    int k;

    // Bounded: a window that never validates itself would be painted for ever.
    for (k = 0; k < 1000 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); k++) {
        // No test expects the pump to meet WM_QUIT, so it fails the test and leaves the rest of
        // the queue alone.
        if (msg.message == WM_QUIT) {
            Fail(__FILE__, __LINE__, "WM_QUIT (%ld) taken by the pump", (long)msg.wParam);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until 50 ms pass with nothing new, for messages that come late, such as those following a
// change of activation. A window that keeps getting messages, say from a 10 ms timer, would never
// be quiet that long, so the waiting ends after about 3 seconds.
void Settle()
{
    DWORD start = GetTickCount();

    do {
        PumpMessages();
    } while (MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT) != WAIT_TIMEOUT &&
             GetTickCount() - start < 3000);
    // If the time limit ended the loop, new messages may be waiting that it did not take.
    PumpMessages();
}

static bool RunTest(const TestCase *test)
{
    DWORD started = GetTickCount();

    CurrentTest = test->name;
    CurrentFailed = false;
    // Each test starts without the parent, ignored list, pending retrieval and recording of the
    // one before.
    SetRecordedParent(NULL);
    IgnoreMessages(NULL);
    LastRetrievedPending = false;
    ClearSequence();
    test->run();
    if (FrameDepth != 0) {
        Fail(__FILE__, __LINE__, "a procedure did not return");
        // Put right here so that the next test does not start with a leftover frame, which would
        // shift every later one towards MAX_FRAMES.
        FrameDepth = 0;
    }
    printf("%s %s (%lu ms)\n", CurrentFailed ? "FAIL" : "PASS", test->name,
           (unsigned long)(GetTickCount() - started));
    return !CurrentFailed;
}

// Takes a list of groups ended by NULL, each an array of tests ended by one without a name.
// Returns 0 if no test failed and 1 otherwise, fit for an exit code.
int RunTests(const TestCase *const *groups)
{
    int passed = 0, failed = 0;
    const TestCase *const *group;
    const TestCase *test;
    const char *only;

    // Unbuffered, so that what was printed is not lost if a test crashes or hangs.
    setvbuf(stdout, NULL, _IONBF, 0);
    // Being set is enough, whatever the value: 0 turns it on too. Sequences that match are then
    // printed as well.
    Verbose = getenv("CONFORMANCE_VERBOSE") != NULL;
    // Part of a test's name, upper and lower case distinct; tests without it are skipped and not
    // counted.
    only = getenv("CONFORMANCE_ONLY");
    // Watches this thread's queue only, so the tests must create and pump their windows on the
    // thread that calls RunTests.
    RetrieveHook = SetWindowsHookExA(WH_GETMESSAGE, RetrieveHookProc, NULL, GetCurrentThreadId());
    // Without the hook every dispatched message would be recorded as sent, so no test is run and
    // the summary counts one failure.
    if (!RetrieveHook) {
        printf("cannot watch the message queue (SetWindowsHookExA: error %lu)\n",
               (unsigned long)GetLastError());
        printf("0 passed, 1 failed\n");
        return 1;
    }
    printf("conformance tests%s\n", RunningOnWine() ? ", under Wine" : "");
    for (group = groups; *group; group++) {
        for (test = *group; test->name; test++) {
            if (only && !strstr(test->name, only))
                continue;
            if (RunTest(test))
                passed++;
            else
                failed++;
        }
    }
    UnhookWindowsHookEx(RetrieveHook);
    printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
