// The program's boxes: a modal box from an in-memory template, owned by
// the main window, as DialogBoxParamA shows About and Help: the owner
// disabled and enabled, WM_INITDIALOG and the focus, the keys and the OK
// button that close it, EndDialog's result, and where the box stands. Then
// a box of more controls, driven by the real keyboard from its modal loop:
// Tab, the arrows, Enter, Space, Esc, the mnemonics, the default button.
#include "testwindows.h"
#include "input.h"

#include <stdio.h>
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

// --- A box of more controls, and the real keyboard ---------------------

enum { ID_LABEL = 200, ID_FIELD = 10, ID_ALPHA = 20, ID_BETA = 21 };

static WORD *PutItem(WORD *p, DWORD style, short x, short y, short cx, short cy, WORD id,
                     WORD classOrdinal, const char *text)
{
    DLGITEMTEMPLATE *item;

    p = (WORD *)(((ULONG_PTR)p + 3) & ~(ULONG_PTR)3);
    item = (DLGITEMTEMPLATE *)p;
    item->style = style | WS_CHILD | WS_VISIBLE;
    item->x = x;
    item->y = y;
    item->cx = cx;
    item->cy = cy;
    item->id = id;
    p = (WORD *)(item + 1);
    *p++ = 0xFFFF;
    *p++ = classOrdinal;
    p = PutString(p, text);
    *p++ = 0;
    return p;
}

// A label with a mnemonic before a field; two checkboxes in a group; OK,
// the default button, and Cancel in a group of their own. okStyle makes OK
// a default push button or a plain one.
static const DLGTEMPLATE *BuildKeysTemplate(DWORD okStyle)
{
    DLGTEMPLATE *box = (DLGTEMPLATE *)TemplateBuffer;
    WORD *p;

    memset(TemplateBuffer, 0, sizeof TemplateBuffer);
    box->style = WS_POPUP | DS_MODALFRAME | DS_SETFONT;
    box->cdit = 6;
    box->cx = 160;
    box->cy = 80;
    p = (WORD *)(box + 1);
    *p++ = 0;
    *p++ = 0;
    *p++ = 0;
    *p++ = 8;
    p = PutString(p, "MS Sans Serif");
    p = PutItem(p, 0, 5, 5, 30, 10, ID_LABEL, 0x0082, "&Name:");
    p = PutItem(p, WS_TABSTOP | WS_BORDER | WS_GROUP, 40, 5, 60, 12, ID_FIELD, 0x0081, "abc");
    p = PutItem(p, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 5, 20, 50, 10, ID_ALPHA, 0x0080, "&Alpha");
    p = PutItem(p, BS_AUTOCHECKBOX, 5, 32, 50, 10, ID_BETA, 0x0080, "&Beta");
    p = PutItem(p, WS_TABSTOP | WS_GROUP | okStyle, 60, 60, 40, 14, IDOK, 0x0080, "OK");
    PutItem(p, WS_TABSTOP | BS_PUSHBUTTON, 105, 60, 40, 14, IDCANCEL, 0x0080, "&Cancel");
    return box;
}

// The box's windows, known from WM_INITDIALOG on.
static struct {
    HWND owner, box, label, field, alpha, beta, ok, cancel;
    int step;
    DWORD stepStarted;
    bool checked;     // the step's table checked; the next input waits for the paints
    bool closing;
} Keys;

// What the dialog manager asks of the controls to decide (WM_GETDLGCODE,
// and their texts for the mnemonics), when and how often, is its own; what
// it does with the answers is what the tables check. Paints and timers are
// not what they are about either.
static const UINT KeysNoise[] = { WM_GETDLGCODE, WM_GETTEXT, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC,
                                  WM_CTLCOLOREDIT, WM_CTLCOLORDLG, WM_PAINT, WM_NCPAINT,
                                  WM_ERASEBKGND, WM_TIMER, WM_ENTERIDLE, WM_QUERYNEWPALETTE, 0 };
// The opening is checked with the colour the box's erase asks for and the
// owner's idle; when the controls draw their frames and backgrounds, in the
// showing or in their own paints, is not what it is about.
static const UINT OpeningNoise[] = { WM_GETDLGCODE, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC,
                                     WM_CTLCOLOREDIT, WM_PAINT, WM_NCPAINT, WM_ERASEBKGND,
                                     WM_TIMER, 0 };

static void ExpectKeyUp(Sequence *s, HWND to, UINT key)
{
    Expect(s, WM_KEYUP, SEQ_POSTED | SEQ_WPARAM, key, 0, to);
}

static void ExpectFocus(Sequence *s, HWND from, HWND to)
{
    Expect(s, WM_KILLFOCUS, SEQ_SENT | SEQ_WPARAM, (WPARAM)to, 0, from);
    if (from == Keys.field)
        Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(ID_FIELD, EN_KILLFOCUS),
               (LPARAM)Keys.field, Keys.box);
    Expect(s, WM_SETFOCUS, SEQ_SENT | SEQ_WPARAM, (WPARAM)from, 0, to);
    if (to == Keys.field)
        Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(ID_FIELD, EN_SETFOCUS),
               (LPARAM)Keys.field, Keys.box);
}

// The default button's look moves: the old one loses it first.
static void ExpectDefaultMoves(Sequence *s, HWND from, HWND to)
{
    Expect(s, BM_SETSTYLE, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, BS_PUSHBUTTON, TRUE, from);
    Expect(s, BM_SETSTYLE, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, BS_DEFPUSHBUTTON, TRUE, to);
}

// Tab or Shift+Tab: WM_NEXTDLGCTL to the box, which moves the focus (a
// field's text selected first) and the default button with it.
static void ExpectTab(Sequence *s, HWND from, HWND to, bool shift)
{
    if (shift)
        Expect(s, WM_KEYDOWN, SEQ_POSTED | SEQ_WPARAM, VK_SHIFT, 0, from);
    Expect(s, WM_NEXTDLGCTL, SEQ_SENT | SEQ_LPARAM, 0, 0, Keys.box);
    if (to == Keys.field)
        Expect(s, EM_SETSEL, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, 0, -1, to);
    ExpectFocus(s, from, to);
}

// A mnemonic's click of a checkbox, BM_CLICK's press and release.
static void ExpectMnemonicClick(Sequence *s, HWND from, HWND box, int id)
{
    Expect(s, BM_CLICK, SEQ_SENT, 0, 0, box);
    Expect(s, WM_LBUTTONDOWN, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, 0, 0, box);
    ExpectFocus(s, from, box);
    Expect(s, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, TRUE, 0, box);
    Expect(s, WM_LBUTTONUP, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, 0, 0, box);
    Expect(s, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, FALSE, 0, box);
    Expect(s, BM_SETCHECK, SEQ_SENT | SEQ_WPARAM, BST_CHECKED, 0, box);
    Expect(s, WM_CAPTURECHANGED, SEQ_SENT | SEQ_LPARAM, 0, 0, box);
    Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(id, BN_CLICKED),
           (LPARAM)box, Keys.box);
}

// The pointer rests on the disabled owner: when a capture goes while
// input is handled, the owner is asked for a cursor with HTERROR.
static void ExpectRestingPointer(Sequence *s)
{
    Expect(s, WM_SETCURSOR, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)Keys.owner,
           MAKELPARAM(HTERROR, WM_MOUSEMOVE), Keys.owner);
}

static void PressWith(UINT modifier, UINT key)
{
    RealKey(modifier, true);
    RealKeyPress(key);
    RealKey(modifier, false);
}

// One step: the input given, and the table it must bring.
static void KeyStep(int step, Sequence *s)
{
    switch (step) {
    case 1:
        RealKeyPress(VK_TAB);
        ExpectTab(s, Keys.field, Keys.alpha, false);
        ExpectKeyUp(s, Keys.alpha, VK_TAB);
        break;
    case 2:
        RealKeyPress(VK_TAB);
        ExpectTab(s, Keys.alpha, Keys.ok, false);
        ExpectKeyUp(s, Keys.ok, VK_TAB);
        break;
    case 3:
        RealKeyPress(VK_TAB);
        ExpectTab(s, Keys.ok, Keys.cancel, false);
        ExpectDefaultMoves(s, Keys.ok, Keys.cancel);
        ExpectKeyUp(s, Keys.cancel, VK_TAB);
        break;
    case 4:
        // Enter on the focused default button is its command.
        RealKeyPress(VK_RETURN);
        Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               (LPARAM)Keys.cancel, Keys.box);
        ExpectKeyUp(s, Keys.cancel, VK_RETURN);
        break;
    case 5:
        PressWith(VK_SHIFT, VK_TAB);
        ExpectTab(s, Keys.cancel, Keys.ok, true);
        ExpectDefaultMoves(s, Keys.cancel, Keys.ok);
        ExpectKeyUp(s, Keys.ok, VK_TAB);
        ExpectKeyUp(s, Keys.ok, VK_SHIFT);
        break;
    case 6:
        // Down within OK's group: the next of the group.
        RealKeyPress(VK_DOWN);
        Expect(s, WM_NEXTDLGCTL, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)Keys.cancel, TRUE,
               Keys.box);
        ExpectFocus(s, Keys.ok, Keys.cancel);
        ExpectDefaultMoves(s, Keys.ok, Keys.cancel);
        ExpectKeyUp(s, Keys.cancel, VK_DOWN);
        break;
    case 7:
        // Alt+A clicks Alpha; the default button stays where it was.
        PressWith(VK_MENU, 'A');
        Expect(s, WM_SYSKEYDOWN, SEQ_POSTED | SEQ_WPARAM, VK_MENU, 0, Keys.cancel);
        Expect(s, WM_SYSKEYDOWN, SEQ_POSTED | SEQ_WPARAM, 'A', 0, Keys.cancel);
        ExpectMnemonicClick(s, Keys.cancel, Keys.alpha, ID_ALPHA);
        Expect(s, WM_SYSKEYUP, SEQ_POSTED | SEQ_WPARAM, 'A', 0, Keys.alpha);
        ExpectKeyUp(s, Keys.alpha, VK_MENU);
        ExpectRestingPointer(s);
        break;
    case 8:
        // B alone, on a checkbox that takes no characters: Beta's mnemonic.
        RealKeyPress('B');
        Expect(s, WM_KEYDOWN, SEQ_POSTED | SEQ_WPARAM, 'B', 0, Keys.alpha);
        ExpectMnemonicClick(s, Keys.alpha, Keys.beta, ID_BETA);
        ExpectKeyUp(s, Keys.beta, 'B');
        ExpectRestingPointer(s);
        break;
    case 9:
        // Alt+N, a label's mnemonic: the focus goes to the label, then to
        // the field after it, and the default button back to OK.
        PressWith(VK_MENU, 'N');
        Expect(s, WM_SYSKEYDOWN, SEQ_POSTED | SEQ_WPARAM, VK_MENU, 0, Keys.beta);
        Expect(s, WM_SYSKEYDOWN, SEQ_POSTED | SEQ_WPARAM, 'N', 0, Keys.beta);
        Expect(s, WM_NEXTDLGCTL, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)Keys.label, TRUE,
               Keys.box);
        ExpectFocus(s, Keys.beta, Keys.label);
        ExpectDefaultMoves(s, Keys.cancel, Keys.ok);
        Expect(s, WM_NEXTDLGCTL, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, 0, 0, Keys.box);
        Expect(s, EM_SETSEL, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, 0, -1, Keys.field);
        ExpectFocus(s, Keys.label, Keys.field);
        Expect(s, WM_SYSKEYUP, SEQ_POSTED | SEQ_WPARAM, 'N', 0, Keys.field);
        ExpectKeyUp(s, Keys.field, VK_MENU);
        break;
    case 10: {
        // DM_SETDEFID moves the default button's look and identifier; Enter
        // in the field is then Cancel's command, with the button.
        Sequence moved = {};
        Expect(&moved, DM_SETDEFID, SEQ_SENT | SEQ_WPARAM, IDCANCEL, 0, Keys.box);
        ExpectDefaultMoves(&moved, Keys.ok, Keys.cancel);
        Expect(&moved, DM_GETDEFID, SEQ_SENT, 0, 0, Keys.box);
        SendMessageA(Keys.box, DM_SETDEFID, IDCANCEL, 0);
        CHECK_EQUAL(MAKELONG(IDCANCEL, DC_HASDEFID), SendMessageA(Keys.box, DM_GETDEFID, 0, 0),
                    "DM_GETDEFID after DM_SETDEFID(IDCANCEL)");
        CHECK_SEQUENCE(moved.messages, "DM_SETDEFID");
        RealKeyPress(VK_RETURN);
        Expect(s, DM_GETDEFID, SEQ_SENT, 0, 0, Keys.box);
        Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               (LPARAM)Keys.cancel, Keys.box);
        ExpectKeyUp(s, Keys.field, VK_RETURN);
        break;
    }
    case 11:
        // Shift+Tab from the first tab stop goes round to the last.
        SendMessageA(Keys.box, DM_SETDEFID, IDOK, 0);
        ClearSequence();
        PressWith(VK_SHIFT, VK_TAB);
        ExpectTab(s, Keys.field, Keys.cancel, true);
        ExpectDefaultMoves(s, Keys.ok, Keys.cancel);
        ExpectKeyUp(s, Keys.cancel, VK_TAB);
        ExpectKeyUp(s, Keys.cancel, VK_SHIFT);
        break;
    case 12:
        // Space on a button of the box clicks it, as outside a box.
        RealKeyPress(VK_SPACE);
        Expect(s, WM_KEYDOWN, SEQ_POSTED | SEQ_WPARAM, VK_SPACE, 0, Keys.cancel);
        Expect(s, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, TRUE, 0, Keys.cancel);
        Expect(s, WM_CHAR, SEQ_POSTED | SEQ_WPARAM, ' ', 0, Keys.cancel);
        Expect(s, WM_KEYUP, SEQ_POSTED | SEQ_WPARAM, VK_SPACE, 0, Keys.cancel);
        Expect(s, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, FALSE, 0, Keys.cancel);
        Expect(s, WM_CAPTURECHANGED, SEQ_SENT | SEQ_LPARAM, 0, 0, Keys.cancel);
        Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               (LPARAM)Keys.cancel, Keys.box);
        ExpectRestingPointer(s);
        break;
    case 13:
        // Esc: Cancel's command, with the button, which ends the box.
        Keys.closing = true;
        RealKeyPress(VK_ESCAPE);
        break;
    }
    RealInputSent();
}

static Sequence KeysExpected;

// The box opened: the owner disabled, WM_INITDIALOG, the field's text
// selected before it takes the focus (which activates the box), a message
// posted in WM_INITDIALOG, and only then, the queue empty, the box shown,
// its background as WM_CTLCOLORDLG gives it, and the owner told the loop
// is idle.
static void ExpectOpening(Sequence *s)
{
    Expect(s, WM_CANCELMODE, SEQ_SENT | SEQ_PARENT);
    Expect(s, WM_KILLFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, 0);
    Expect(s, WM_ENABLE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE);
    Expect(s, WM_SETFONT, SEQ_SENT, 0, 0, Keys.box);
    Expect(s, WM_INITDIALOG, SEQ_SENT | SEQ_WPARAM, (WPARAM)Keys.field, 0, Keys.box);
    Expect(s, DM_GETDEFID, SEQ_SENT, 0, 0, Keys.box);   // the test's own
    Expect(s, EM_SETSEL, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, 0, 0x7FFFFFFF, Keys.field);
    Expect(s, WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE);
    Expect(s, WM_GETTEXT, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_OPTIONAL);
    Expect(s, WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_INACTIVE);
    Expect(s, WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_OPTIONAL);
    Expect(s, WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, TRUE, 0, Keys.box);
    Expect(s, WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_ACTIVE, 0, Keys.box);
    Expect(s, WM_SETFOCUS, SEQ_SENT | SEQ_WPARAM, 0, 0, Keys.field);
    Expect(s, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(ID_FIELD, EN_SETFOCUS),
           (LPARAM)Keys.field, Keys.box);
    Expect(s, WM_APP, SEQ_POSTED, 0, 0, Keys.box);
    Expect(s, WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM, TRUE, 0, Keys.box);
    Expect(s, WM_WINDOWPOSCHANGING, SEQ_SENT, 0, 0, Keys.box);
    Expect(s, WM_CTLCOLORDLG, SEQ_SENT | SEQ_LPARAM, 0, (LPARAM)Keys.box, Keys.box);
    Expect(s, WM_WINDOWPOSCHANGED, SEQ_SENT, 0, 0, Keys.box);
    Expect(s, WM_ENTERIDLE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, MSGF_DIALOGBOX,
           (LPARAM)Keys.box);
}

// Each time the loop goes idle, a step whose messages have all come (or
// that has waited long enough) is checked; the next step's input is given
// once nothing is left to paint.
static void KeysIdle()
{
    MSG msg;
    char context[80];

    if (Keys.closing)
        return;
    if (!Keys.checked) {
        if (RecordedSoFar() < RequiredCount(KeysExpected.messages) &&
            GetTickCount() - Keys.stepStarted < 3000)
            return;
        snprintf(context, sizeof context, "step %d", Keys.step);
        CHECK_SEQUENCE(KeysExpected.messages, context);
        IgnoreMessages(KeysNoise);
        Keys.checked = true;
    }
    if (PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_NOREMOVE))
        return;
    KeysExpected = Sequence();
    Keys.step++;
    Keys.checked = false;
    Keys.stepStarted = GetTickCount();
    KeyStep(Keys.step, &KeysExpected);
}

static LRESULT KeysOwnerBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && Keys.box && (HWND)lParam == Keys.box) {
        LRESULT result = DefaultMainBody(hwnd, message, wParam, lParam);
        KeysIdle();
        return result;
    }
    return DefaultMainBody(hwnd, message, wParam, lParam);
}

static INT_PTR CALLBACK KeysBoxBody(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Keys.box = box;
        Keys.label = GetDlgItem(box, ID_LABEL);
        Keys.field = GetDlgItem(box, ID_FIELD);
        Keys.alpha = GetDlgItem(box, ID_ALPHA);
        Keys.beta = GetDlgItem(box, ID_BETA);
        Keys.ok = GetDlgItem(box, IDOK);
        Keys.cancel = GetDlgItem(box, IDCANCEL);
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            RecordControl(c);
        ExpectOpening(&KeysExpected);
        CHECK_EQUAL(MAKELONG(IDOK, DC_HASDEFID), SendMessageA(box, DM_GETDEFID, 0, 0),
                    "DM_GETDEFID of a box whose OK is the default button");
        // Steps whose messages do not all come are checked all the same.
        SetTimer(box, 1, 200, NULL);
        PostMessageA(box, WM_APP, 0, 0);
        return TRUE;
    case WM_COMMAND:
        if (Keys.closing && LOWORD(wParam) == IDCANCEL)
            EndDialog(box, 7);
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK KeysBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordedDialogCall(box, message, wParam, lParam, KeysBoxBody);
}

static void TestRealKeysInABox()
{
    HWND owner = CreateShownMainWindow(KeysOwnerBody);
    Sequence closing = {};
    INT_PTR result;

    memset(&Keys, 0, sizeof Keys);
    KeysExpected = Sequence();
    Keys.owner = owner;
    // The pointer rests on the owner, where the box will not be.
    RealPointerTo(owner, 300, 180);
    RealInputSent();
    Settle();
    SetRecordedParent(owner);
    IgnoreMessages(OpeningNoise);
    ClearSequence();
    Keys.stepStarted = GetTickCount();
    result = DialogBoxIndirectParamA(TestInstance(), BuildKeysTemplate(BS_DEFPUSHBUTTON), owner,
                                     KeysBoxProc, 0);
    CHECK_EQUAL(13, Keys.step, "the steps taken");
    CHECK_EQUAL(7, result, "DialogBoxIndirectParamA's result");
    // Esc: Cancel's command, then EndDialog: the owner enabled, the focus
    // on the box, the box hidden, the activation back to the owner.
    Expect(&closing, WM_COMMAND, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, MAKEWPARAM(IDCANCEL, BN_CLICKED),
           (LPARAM)Keys.cancel, Keys.box);
    Expect(&closing, WM_ENABLE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE);
    ExpectFocus(&closing, Keys.cancel, Keys.box);
    Expect(&closing, WM_WINDOWPOSCHANGING, SEQ_SENT, 0, 0, Keys.box);
    Expect(&closing, WM_WINDOWPOSCHANGED, SEQ_SENT, 0, 0, Keys.box);
    Expect(&closing, WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, FALSE, 0, Keys.box);
    Expect(&closing, WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_INACTIVE, 0, Keys.box);
    Expect(&closing, WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE);
    Expect(&closing, WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_ACTIVE);
    Expect(&closing, WM_KILLFOCUS, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, (WPARAM)owner, 0, Keys.box);
    Expect(&closing, WM_SETFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_WPARAM, (WPARAM)Keys.box);
    // The box goes before its controls, which finish first.
    HWND controls[] = { Keys.label, Keys.field, Keys.alpha, Keys.beta, Keys.ok, Keys.cancel };
    Expect(&closing, WM_DESTROY, SEQ_SENT, 0, 0, Keys.box);
    for (HWND c : controls)
        Expect(&closing, WM_DESTROY, SEQ_SENT, 0, 0, c);
    for (HWND c : controls)
        Expect(&closing, WM_NCDESTROY, SEQ_SENT, 0, 0, c);
    Expect(&closing, WM_NCDESTROY, SEQ_SENT, 0, 0, Keys.box);
    CHECK_SEQUENCE(closing.messages, "Esc");
    CHECK(IsWindowEnabled(owner) && GetActiveWindow() == owner && GetFocus() == owner,
          "the owner is not enabled, active and focused after the box");
    Keys.box = NULL;
    DestroyTestWindow(owner);
}

// DialogBoxIndirectParamA's edges: an owner that is no window fails the
// call, with no box made; a box without a default push button still has
// IDOK as its default identifier; EndDialog enables the owner even when
// the owner was disabled before the box opened.
static INT_PTR CALLBACK EdgeBoxProc(HWND box, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        CHECK_EQUAL(MAKELONG(IDOK, DC_HASDEFID), SendMessageA(box, DM_GETDEFID, 0, 0),
                    "DM_GETDEFID of a box without a default push button");
        EndDialog(box, 3);
        return TRUE;
    }
    return FALSE;
}

static void TestBoxEdges()
{
    HWND owner = CreateShownMainWindow(NULL);

    CHECK_EQUAL(-1, DialogBoxIndirectParamA(TestInstance(), BuildKeysTemplate(BS_PUSHBUTTON),
                                            (HWND)(UINT_PTR)0x1234, EdgeBoxProc, 0),
                "DialogBoxIndirectParamA with an owner that is no window");
    CHECK_EQUAL(3, DialogBoxIndirectParamA(TestInstance(), BuildKeysTemplate(BS_PUSHBUTTON), owner,
                                           EdgeBoxProc, 0),
                "DialogBoxIndirectParamA of a box without a default push button");
    EnableWindow(owner, FALSE);
    CHECK_EQUAL(3, DialogBoxIndirectParamA(TestInstance(), BuildKeysTemplate(BS_PUSHBUTTON), owner,
                                           EdgeBoxProc, 0),
                "DialogBoxIndirectParamA with the owner disabled before");
    CHECK(IsWindowEnabled(owner), "EndDialog left the owner disabled");
    DestroyTestWindow(owner);
}

extern const TestCase DialogTests[] = {
    { "a modal box: owner, WM_INITDIALOG, focus, Enter, Esc, WM_CLOSE, OK, EndDialog, placement",
      TestModalBox },
    { "the real keyboard in a box: Tab, arrows, Enter, Space, Esc, mnemonics, the default button",
      TestRealKeysInABox },
    { "a box's edges: an owner that is no window, no default button, an owner disabled before",
      TestBoxEdges },
    { NULL, NULL }
};
