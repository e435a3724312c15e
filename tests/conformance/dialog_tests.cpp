// The program's boxes: a modal box from an in-memory template, owned by
// the main window, as DialogBoxParamA shows About and Help: the owner
// disabled and enabled, WM_INITDIALOG and the focus, the keys and the OK
// button that close it, EndDialog's result, and where the box stands.
#include "testwindows.h"

#include <string.h>

// The box: at (0, 0) of the owner's client area, no caption, the
// program's font, one default OK button whose figures in dialog units give
// fractions of pixels.
enum { BOX_CX = 120, BOX_CY = 50, OK_X = 63, OK_Y = 29, OK_CX = 50, OK_CY = 14 };

enum CloseBy { CLOSE_ENTER, CLOSE_ESCAPE, CLOSE_MESSAGE, CLOSE_OK_BUTTON };

static DWORD TemplateBuffer[128];

static WORD *PutString(WORD *p, const char *text)
{
    do
        *p++ = (WORD)(unsigned char)*text;
    while (*text++);
    return p;
}

// DLGTEMPLATE, no menu, the standard class, an empty title, the font; then
// the button's DLGITEMTEMPLATE on a DWORD boundary, its class as the BUTTON
// ordinal, its title and no creation data.
static const DLGTEMPLATE *BuildBoxTemplate()
{
    DLGTEMPLATE *box = (DLGTEMPLATE *)TemplateBuffer;
    DLGITEMTEMPLATE *ok;
    WORD *p;

    memset(TemplateBuffer, 0, sizeof TemplateBuffer);
    box->style = WS_POPUP | DS_MODALFRAME | DS_SETFONT;
    box->cdit = 1;
    box->x = 0;
    box->y = 0;
    box->cx = BOX_CX;
    box->cy = BOX_CY;
    p = (WORD *)(box + 1);
    *p++ = 0; // no menu
    *p++ = 0; // the dialog class
    *p++ = 0; // no title
    *p++ = 8; // points
    p = PutString(p, "MS Sans Serif");
    p = (WORD *)(((ULONG_PTR)p + 3) & ~(ULONG_PTR)3);
    ok = (DLGITEMTEMPLATE *)p;
    ok->style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok->x = OK_X;
    ok->y = OK_Y;
    ok->cx = OK_CX;
    ok->cy = OK_CY;
    ok->id = IDOK;
    p = (WORD *)(ok + 1);
    *p++ = 0xFFFF; // a class ordinal follows
    *p++ = 0x0080; // BUTTON
    p = PutString(p, "OK");
    *p++ = 0; // no creation data
    return box;
}

// One run of the box: how it is asked to behave and close, and what its
// procedure saw.
struct BoxCase {
    const char *name;
    BOOL initResult;
    CloseBy closeBy;
    UINT command;
};

static struct {
    const BoxCase *test;
    HWND owner, okButton;
    bool ownerEnabledAtSetFont, ownerEnabledAtInit;
    HWND initFocus, focusAfterInit, focusInLoop;
    UINT command;
} Run;

// Until the loop first waits (a timer comes only then). With the focus set
// on WM_INITDIALOG's TRUE the box is activated by it, then shown when the
// queue is first empty; with FALSE it is activated by its showing, and the
// default dialog procedure gives the focus to a control then.
static const ExpectedMessage ShownFocused[] = {
    { WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE },
    { WM_GETTEXT, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
    { WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_INACTIVE },
    { WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_OPTIONAL },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, TRUE },
    { WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_ACTIVE },
    { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM, TRUE },
    { WM_WINDOWPOSCHANGING, SEQ_SENT },
    { WM_NCPAINT, SEQ_SENT },
    { WM_ERASEBKGND, SEQ_SENT },
    { WM_WINDOWPOSCHANGED, SEQ_SENT },
    { WM_PAINT, SEQ_POSTED },
    { WM_TIMER, SEQ_POSTED },
    { 0 }
};
static const ExpectedMessage ShownUnfocused[] = {
    { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM, TRUE },
    { WM_WINDOWPOSCHANGING, SEQ_SENT },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE },
    { WM_GETTEXT, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
    { WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_INACTIVE },
    { WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_OPTIONAL },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, TRUE },
    { WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_ACTIVE },
    { WM_SETFOCUS, SEQ_SENT | SEQ_OPTIONAL },
    { WM_KILLFOCUS, SEQ_SENT | SEQ_OPTIONAL },
    { WM_NCPAINT, SEQ_SENT },
    { WM_ERASEBKGND, SEQ_SENT },
    { WM_WINDOWPOSCHANGED, SEQ_SENT },
    { WM_PAINT, SEQ_POSTED },
    { WM_TIMER, SEQ_POSTED },
    { 0 }
};

// The box ends: the owner is enabled first, so that the activation can go
// back to it when the box is hidden; then the box is destroyed.
static const ExpectedMessage Closing[] = {
    { WM_ENABLE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE },
    { WM_SETFOCUS, SEQ_SENT | SEQ_OPTIONAL },
    { WM_WINDOWPOSCHANGING, SEQ_SENT },
    { WM_WINDOWPOSCHANGED, SEQ_SENT },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, FALSE },
    { WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_INACTIVE },
    { WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_PARENT | SEQ_OPTIONAL },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE },
    { WM_GETTEXT, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
    { WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_ACTIVE },
    { WM_KILLFOCUS, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_SETFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC },
    { WM_DESTROY, SEQ_SENT },
    { WM_NCDESTROY, SEQ_SENT },
    { 0 }
};

static void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageA(to, message, wParam, lParam);
}

// Keys go to the control with the focus, as the queue would send them.
static void PostKey(HWND box, UINT key)
{
    HWND target = GetFocus();

    if (target != box && !IsChild(box, target))
        target = box;
    Post(target, WM_KEYDOWN, key, 1);
    Post(target, WM_KEYUP, key, (LPARAM)0xC0000001);
}

#define CHECK_POINT(expected, got, what) \
    CHECK((expected).x == (got).x && (expected).y == (got).y, \
          "%s: expected (%ld,%ld), got (%ld,%ld)", what, (long)(expected).x, \
          (long)(expected).y, (long)(got).x, (long)(got).y)

// Where the box stands, from inside its loop: its client area's origin is
// the owner's; its frame, a dialog frame without caption, is 3 pixels
// around it; its controls are placed in dialog units rounded as MulDiv
// rounds, from the box's own base units.
static void CheckPlacement(HWND box)
{
    POINT boxOrigin = { 0, 0 }, ownerOrigin = { 0, 0 };
    RECT window, client, ok, base = { 0, 0, 4, 8 };
    int baseX, baseY;

    ClientToScreen(box, &boxOrigin);
    ClientToScreen(Run.owner, &ownerOrigin);
    CHECK_POINT(ownerOrigin, boxOrigin, "the box's client origin on the screen");
    GetWindowRect(box, &window);
    GetClientRect(box, &client);
    CHECK(window.left == boxOrigin.x - 3 && window.top == boxOrigin.y - 3 &&
              window.right == boxOrigin.x + client.right + 3 &&
              window.bottom == boxOrigin.y + client.bottom + 3,
          "the box's frame (%ld,%ld)-(%ld,%ld) is not 3 pixels around its client area "
          "(%ld,%ld) %ldx%ld", (long)window.left, (long)window.top, (long)window.right,
          (long)window.bottom, (long)boxOrigin.x, (long)boxOrigin.y, (long)client.right,
          (long)client.bottom);

    MapDialogRect(box, &base);
    baseX = base.right;
    baseY = base.bottom;
    CHECK((OK_X * baseX) % 4 >= 2 || (OK_CY * baseY) % 8 >= 4,
          "with base units %d x %d the OK button's figures round alike either way", baseX,
          baseY);
    CHECK_EQUAL(MulDiv(BOX_CX, baseX, 4), client.right, "the box's client width");
    CHECK_EQUAL(MulDiv(BOX_CY, baseY, 8), client.bottom, "the box's client height");
    GetWindowRect(Run.okButton, &ok);
    MapWindowPoints(NULL, box, (POINT *)&ok, 2);
    CHECK_EQUAL(MulDiv(OK_X, baseX, 4), ok.left, "the OK button's left edge");
    CHECK_EQUAL(MulDiv(OK_Y, baseY, 8), ok.top, "the OK button's top edge");
    CHECK_EQUAL(MulDiv(OK_CX, baseX, 4), ok.right - ok.left, "the OK button's width");
    CHECK_EQUAL(MulDiv(OK_CY, baseY, 8), ok.bottom - ok.top, "the OK button's height");
}

static INT_PTR CALLBACK BoxBody(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_SETFONT:
        Run.ownerEnabledAtSetFont = IsWindowEnabled(Run.owner) != 0;
        return FALSE;
    case WM_INITDIALOG: {
        // DialogBoxIndirectParamA disables the owner before it makes the
        // box: the owner leaves any mode and loses the focus, then hears it
        // is disabled. Then the box gets its font and WM_INITDIALOG, whose
        // wParam is the first control with WS_TABSTOP.
        const ExpectedMessage opening[] = {
            { WM_CANCELMODE, SEQ_SENT | SEQ_PARENT },
            { WM_KILLFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, 0 },
            { WM_ENABLE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE },
            { WM_SETFONT, SEQ_SENT },
            { WM_INITDIALOG, SEQ_SENT | SEQ_WPARAM, (WPARAM)GetDlgItem(box, IDOK) },
            { 0 }
        };
        Run.ownerEnabledAtInit = IsWindowEnabled(Run.owner) != 0;
        Run.initFocus = (HWND)wParam;
        Run.okButton = GetDlgItem(box, IDOK);
        CHECK_SEQUENCE(opening, Run.test->name);
        // Acts once the box is shown and its loop waits: the loop shows the
        // box when the queue is first empty, and only then come timers.
        SetTimer(box, 1, 10, NULL);
        return Run.test->initResult;
    }
    case WM_SHOWWINDOW:
        // The first the box hears after WM_INITDIALOG returned.
        if (wParam)
            Run.focusAfterInit = GetFocus();
        return FALSE;
    case WM_TIMER:
        KillTimer(box, 1);
        CHECK_SEQUENCE(Run.test->initResult ? ShownFocused : ShownUnfocused, Run.test->name);
        Run.focusInLoop = GetFocus();
        CheckPlacement(box);
        switch (Run.test->closeBy) {
        case CLOSE_ENTER:
            PostKey(box, VK_RETURN);
            break;
        case CLOSE_ESCAPE:
            PostKey(box, VK_ESCAPE);
            break;
        case CLOSE_MESSAGE:
            Post(box, WM_CLOSE, 0, 0);
            break;
        case CLOSE_OK_BUTTON:
            Post(Run.okButton, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(5, 5));
            Post(Run.okButton, WM_LBUTTONUP, 0, ClientPoint(5, 5));
            break;
        }
        return TRUE;
    case WM_COMMAND: {
        // Enter is the default button's command, from the button; Esc and
        // WM_CLOSE are IDCANCEL, with no control, and WM_CLOSE posts it.
        const bool byClose = Run.test->closeBy == CLOSE_MESSAGE;
        const unsigned closeFlags = SEQ_POSTED | (byClose ? 0u : (unsigned)SEQ_OPTIONAL);
        const unsigned commandFlags = (byClose ? SEQ_POSTED : SEQ_SENT) | SEQ_WPARAM | SEQ_LPARAM;
        const ExpectedMessage command[] = {
            // Keys that went to the box itself, when no control had the focus.
            { WM_GETDLGCODE, SEQ_SENT | SEQ_OPTIONAL },
            { DM_GETDEFID, SEQ_SENT | SEQ_OPTIONAL },
            { WM_CLOSE, closeFlags },
            { WM_COMMAND, commandFlags, MAKEWPARAM(Run.test->command, BN_CLICKED),
              Run.test->command == IDCANCEL ? 0 : (LPARAM)Run.okButton },
            { 0 }
        };
        CHECK_SEQUENCE(command, Run.test->name);
        Run.command = LOWORD(wParam);
        EndDialog(box, 100 + LOWORD(wParam));
        return TRUE;
    }
    }
    return FALSE;
}

static INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordedDialogCall(box, message, wParam, lParam, BoxBody);
}

// The colour queries of the box's paint, and the owner's WM_ENTERIDLE,
// sent as often as the loop waits.
static const UINT DialogNoise[] = { WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSTATIC,
                                    WM_ENTERIDLE, 0 };

static void TestModalBox()
{
    static const BoxCase cases[] = {
        { "Enter", TRUE, CLOSE_ENTER, IDOK },
        { "Esc", TRUE, CLOSE_ESCAPE, IDCANCEL },
        { "WM_CLOSE", TRUE, CLOSE_MESSAGE, IDCANCEL },
        { "the OK button", TRUE, CLOSE_OK_BUTTON, IDOK },
        { "WM_INITDIALOG FALSE, Enter", FALSE, CLOSE_ENTER, IDOK },
    };
    HWND owner = CreateShownMainWindow(NULL);
    size_t k;

    SetRecordedParent(owner);
    IgnoreMessages(DialogNoise);
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        INT_PTR result;

        memset(&Run, 0, sizeof Run);
        Run.test = &cases[k];
        Run.owner = owner;
        ClearSequence();
        result = DialogBoxIndirectParamA(TestInstance(), BuildBoxTemplate(), owner, BoxProc, 0);
        CHECK_SEQUENCE(Closing, name);
        CHECK_EQUAL(100 + cases[k].command, result, "DialogBoxIndirectParamA's result");
        CHECK_EQUAL(cases[k].command, Run.command, "the command");
        CHECK(!Run.ownerEnabledAtSetFont && !Run.ownerEnabledAtInit,
              "%s: the owner enabled at WM_SETFONT %d, at WM_INITDIALOG %d", name,
              Run.ownerEnabledAtSetFont, Run.ownerEnabledAtInit);
        CHECK(Run.initFocus == Run.okButton, "%s: WM_INITDIALOG's wParam %p, the OK button %p",
              name, (void *)Run.initFocus, (void *)Run.okButton);
        // The default focus is given only for TRUE.
        if (cases[k].initResult)
            CHECK(Run.focusAfterInit == Run.okButton && Run.focusInLoop == Run.okButton,
                  "%s: the focus after WM_INITDIALOG %p, in the loop %p, not the OK button %p",
                  name, (void *)Run.focusAfterInit, (void *)Run.focusInLoop,
                  (void *)Run.okButton);
        else
            CHECK(Run.focusAfterInit != Run.okButton,
                  "%s: the OK button has the focus after WM_INITDIALOG returned FALSE", name);
        CHECK(IsWindowEnabled(owner), "%s: the owner is still disabled", name);
        CHECK(GetActiveWindow() == owner, "%s: the owner is not active again", name);
        Settle();
        ClearSequence();
    }
    DestroyTestWindow(owner);
}

extern const TestCase DialogTests[] = {
    { "a modal box: owner, WM_INITDIALOG, focus, Enter, Esc, WM_CLOSE, OK, EndDialog, placement",
      TestModalBox },
    { NULL, NULL }
};
