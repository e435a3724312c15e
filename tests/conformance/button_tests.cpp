// The program's buttons: its automatic checkboxes and default push
// buttons, and a checkbox that is not automatic, clicked with the real
// mouse and pressed with the real Space key, the buttons' own messages
// recorded with their parent's; and the same clicks posted to the control,
// with the left button and the right one.
#include "testwindows.h"
#include "input.h"

#include <stdio.h>

enum { ID_CHECK = 100, ID_PLAIN_CHECK = 101, ID_ROLL = 102 };

// The colour queries of the controls' paints are not what these tests
// are about.
static const UINT ColourQueries[] = { WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, 0 };

static HWND CreateButtonsWindow()
{
    HWND main = CreateMainWindow(NULL);

    CreateChild(main, ID_CHECK, "BUTTON", NULL, CHECKBOX_STYLE, 0, 0, 15, 15);
    // Not automatic: the program decides the mark itself.
    CreateChild(main, ID_PLAIN_CHECK, "BUTTON", NULL, WS_CHILD | WS_VISIBLE | BS_CHECKBOX,
                0, 20, 15, 15);
    CreateChild(main, ID_ROLL, "BUTTON", "Roll", PUSHBUTTON_STYLE, 0, 150, 60, 21);
    ShowMainWindow(main);
    SetRecordedParent(main);
    IgnoreMessages(ColourQueries);
    return main;
}

static bool Pushed(HWND button)
{
    return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

static void TestClicks()
{
    // A click is a press and a release inside, with the left button; the
    // mark of an automatic checkbox flips on the release.
    static const struct {
        const char *name;
        int id;
        bool left;
        bool releaseInside;
        bool clicks;
        LRESULT checkAfter;
    } cases[] = {
        { "checkbox, left click", ID_CHECK, true, true, true, BST_CHECKED },
        { "checkbox, left click again", ID_CHECK, true, true, true, BST_UNCHECKED },
        { "checkbox, released outside", ID_CHECK, true, false, false, BST_UNCHECKED },
        { "checkbox, right click", ID_CHECK, false, true, false, BST_UNCHECKED },
        { "BS_CHECKBOX, left click", ID_PLAIN_CHECK, true, true, true, BST_UNCHECKED },
        { "push button, left click", ID_ROLL, true, true, true, BST_UNCHECKED },
        { "push button, released outside", ID_ROLL, true, false, false, BST_UNCHECKED },
        { "push button, right click", ID_ROLL, false, true, false, BST_UNCHECKED },
    };
    HWND main = CreateButtonsWindow();
    size_t k;

    CHECK(GetDlgItem(main, ID_PLAIN_CHECK) != NULL, "a BS_CHECKBOX could not be created");
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        HWND button = GetDlgItem(main, cases[k].id);
        LRESULT before = SendMessageA(button, BM_GETCHECK, 0, 0);
        // The left button takes the focus from the main window.
        const ExpectedMessage pressed[] = {
            { WM_KILLFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, (WPARAM)button },
            { 0 }
        };
        const ExpectedMessage clicked[] = {
            { WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
              MAKEWPARAM(cases[k].id, BN_CLICKED), (LPARAM)button },
            { 0 }
        };
        // The right button's release asks for a context menu, which the
        // control's DefWindowProcA passes to its parent.
        const ExpectedMessage contextMenu[] = {
            { WM_CONTEXTMENU, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, (WPARAM)button },
            { 0 }
        };

        SetFocus(main);
        Settle();
        ClearSequence();
        PostMessageA(button, cases[k].left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
                     cases[k].left ? MK_LBUTTON : MK_RBUTTON, ClientPoint(5, 5));
        PumpMessages();
        CHECK_SEQUENCE(cases[k].left ? pressed : NoMessages, name);
        CHECK_EQUAL(before, SendMessageA(button, BM_GETCHECK, 0, 0), "the mark after the press");
        CHECK(Pushed(button) == cases[k].left, "%s: pushed %d after the press", name,
              Pushed(button));
        ClearSequence();
        PostMessageA(button, cases[k].left ? WM_LBUTTONUP : WM_RBUTTONUP, 0,
                     cases[k].releaseInside ? ClientPoint(5, 5) : ClientPoint(100, 60));
        PumpMessages();
        CHECK_SEQUENCE(cases[k].clicks ? clicked : cases[k].left ? NoMessages : contextMenu, name);
        CHECK_EQUAL(cases[k].checkAfter, SendMessageA(button, BM_GETCHECK, 0, 0),
                    "the mark after the release");
        CHECK(!Pushed(button), "%s: still pushed after the release", name);
    }
    // The program sets the mark of a checkbox that is not automatic.
    SendMessageA(GetDlgItem(main, ID_PLAIN_CHECK), BM_SETCHECK, BST_CHECKED, 0);
    CHECK_EQUAL(BST_CHECKED, SendMessageA(GetDlgItem(main, ID_PLAIN_CHECK), BM_GETCHECK, 0, 0),
                "the mark BM_SETCHECK set");
    DestroyTestWindow(main);
}

static LPARAM ScreenPoint(HWND hwnd, POINT at)
{
    ClientToScreen(hwnd, &at);
    return MAKELPARAM(at.x, at.y);
}

static unsigned Whose(HWND hwnd)
{
    return GetParent(hwnd) ? 0 : SEQ_PARENT;
}

// The pointer moved over a window, at a client point: the hit test, the
// cursor asked of the window and of its parent, the move.
static void ExpectHover(Sequence *s, HWND hwnd, POINT at, UINT mouseMessage = WM_MOUSEMOVE)
{
    const LPARAM how = MAKELPARAM(HTCLIENT, mouseMessage);
    HWND parent = GetParent(hwnd);

    Expect(s, WM_NCHITTEST, SEQ_SENT | Whose(hwnd) | SEQ_LPARAM, 0, ScreenPoint(hwnd, at));
    Expect(s, WM_SETCURSOR, SEQ_SENT | Whose(hwnd) | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)hwnd, how);
    if (parent)
        Expect(s, WM_SETCURSOR, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)hwnd, how);
    Expect(s, mouseMessage, SEQ_POSTED | Whose(hwnd) | SEQ_WPARAM | SEQ_LPARAM,
           mouseMessage == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
}

// The left button pressed on a child control: its parent told, the
// control asked whether the press activates, the cursor, the press, and
// the focus taken from the parent.
static void ExpectPress(Sequence *s, HWND control, POINT at)
{
    HWND parent = GetParent(control);
    const LPARAM how = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    POINT inParent = at;

    MapWindowPoints(control, parent, &inParent, 1);
    Expect(s, WM_NCHITTEST, SEQ_SENT | SEQ_LPARAM, 0, ScreenPoint(control, at));
    Expect(s, WM_PARENTNOTIFY, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, WM_LBUTTONDOWN,
           MAKELPARAM(inParent.x, inParent.y));
    Expect(s, WM_MOUSEACTIVATE, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)parent, how);
    Expect(s, WM_MOUSEACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)parent, how);
    Expect(s, WM_SETCURSOR, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)control, how);
    Expect(s, WM_SETCURSOR, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)control, how);
    Expect(s, WM_LBUTTONDOWN, SEQ_POSTED | SEQ_WPARAM | SEQ_LPARAM, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Expect(s, WM_KILLFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, (WPARAM)control);
    Expect(s, WM_SETFOCUS, SEQ_SENT | SEQ_WPARAM, (WPARAM)parent);
    Expect(s, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, TRUE);
}

// The end of a press that clicks: the button comes up, an automatic
// checkbox takes its new mark before the capture goes, then the parent
// hears of the click.
static void ExpectClickEnd(Sequence *s, HWND button, int id, int newCheck)
{
    Expect(s, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, FALSE);
    if (newCheck >= 0)
        Expect(s, BM_SETCHECK, SEQ_SENT | SEQ_WPARAM, (WPARAM)newCheck);
    Expect(s, WM_CAPTURECHANGED, SEQ_SENT | SEQ_LPARAM, 0, 0);
    Expect(s, WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
           MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

// Each step of a test is given, waited for, and checked.
static void CheckStep(const Sequence *expected, const char *name, const char *step)
{
    char context[120];

    RealInputSent();
    Settle();
    snprintf(context, sizeof context, "%s, %s", name, step);
    CHECK_SEQUENCE(expected->messages, context);
}

// When a control draws again after a change, at once or from the queue, is
// not what these tests are about: its paint messages and colour queries.
static const UINT PaintMessages[] = { WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, WM_PAINT, WM_NCPAINT,
                                      WM_ERASEBKGND, 0 };

// A click with the real mouse: the pointer brought over the control, the
// left button pressed, the pointer perhaps moved off (and back), the
// button released. A click comes only of a release over the button; the
// automatic checkbox flips, the other does not.
static void TestRealClicks()
{
    static const struct {
        const char *name;
        int id;
        int x;            // where on the control, apart from the last case's
        bool off, back;   // moved off before the release, and back
        int newCheck;     // BM_SETCHECK's state; -1 for none
    } cases[] = {
        { "push button", ID_ROLL, 10, false, false, -1 },
        { "push button, dragged off", ID_ROLL, 20, true, false, -1 },
        { "push button, dragged off and back", ID_ROLL, 30, true, true, -1 },
        { "checkbox", ID_CHECK, 2, false, false, BST_CHECKED },
        { "checkbox again", ID_CHECK, 8, false, false, BST_UNCHECKED },
        { "checkbox, dragged off", ID_CHECK, 13, true, false, -1 },
        { "BS_CHECKBOX", ID_PLAIN_CHECK, 5, false, false, -1 },
    };
    HWND main = CreateButtonsWindow();
    const POINT rest = { 200, 100 };
    size_t k;

    IgnoreMessages(PaintMessages);
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        HWND button = GetDlgItem(main, cases[k].id);
        const POINT at = { cases[k].x, 5 }, off = { cases[k].x, 45 };
        POINT offInMain = off;
        Sequence hover = {}, press = {}, drag = {}, back = {}, release = {};

        MapWindowPoints(button, main, &offInMain, 1);
        RecordControl(button);
        SetFocus(main);
        RealPointerTo(main, rest.x, rest.y);
        RealInputSent();
        Settle();
        ClearSequence();

        ExpectHover(&hover, button, at);
        RealPointerTo(button, at.x, at.y);
        CheckStep(&hover, name, "the pointer over it");

        ExpectPress(&press, button, at);
        RealButton(true);
        CheckStep(&press, name, "pressed");
        CHECK(GetCapture() == button, "%s: the button has not taken the capture", name);

        if (cases[k].off) {
            // Captured: no hit test and no cursor, the move goes to the button.
            Expect(&drag, WM_MOUSEMOVE, SEQ_POSTED | SEQ_WPARAM | SEQ_LPARAM, MK_LBUTTON,
                   MAKELPARAM(off.x, off.y));
            Expect(&drag, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, FALSE);
            RealPointerTo(button, off.x, off.y);
            CheckStep(&drag, name, "moved off");
        }
        if (cases[k].back) {
            Expect(&back, WM_MOUSEMOVE, SEQ_POSTED | SEQ_WPARAM | SEQ_LPARAM, MK_LBUTTON,
                   MAKELPARAM(at.x, at.y));
            Expect(&back, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, TRUE);
            RealPointerTo(button, at.x, at.y);
            CheckStep(&back, name, "moved back");
        }

        // Released; the window under the pointer then hears of it again,
        // the capture gone.
        bool over = !cases[k].off || cases[k].back;
        Expect(&release, WM_LBUTTONUP, SEQ_POSTED | SEQ_WPARAM | SEQ_LPARAM, 0,
               over ? MAKELPARAM(at.x, at.y) : MAKELPARAM(off.x, off.y));
        if (over)
            ExpectClickEnd(&release, button, cases[k].id, cases[k].newCheck);
        else
            Expect(&release, WM_CAPTURECHANGED, SEQ_SENT | SEQ_LPARAM, 0, 0);
        if (over)
            ExpectHover(&release, button, at);
        else
            ExpectHover(&release, main, offInMain);
        RealButton(false);
        CheckStep(&release, name, "released");
        CHECK(!Pushed(button), "%s: still pushed after the release", name);
    }
    CHECK_EQUAL(BST_UNCHECKED, SendMessageA(GetDlgItem(main, ID_CHECK), BM_GETCHECK, 0, 0),
                "the automatic checkbox's mark after two clicks and a drag");
    CHECK_EQUAL(BST_UNCHECKED, SendMessageA(GetDlgItem(main, ID_PLAIN_CHECK), BM_GETCHECK, 0, 0),
                "the mark of a checkbox that is not automatic after a click");
    DestroyTestWindow(main);
}

// Space on the focused button, with the real key: each press, the
// repeats of a held key too, pushes the button and takes the capture; the
// release clicks it once.
static void TestRealSpace()
{
    static const struct {
        const char *name;
        int id;
        int newCheck;
    } cases[] = {
        { "push button", ID_ROLL, -1 },
        { "checkbox", ID_CHECK, BST_CHECKED },
    };
    HWND main = CreateButtonsWindow();
    const POINT rest = { 200, 100 };
    size_t k;

    IgnoreMessages(PaintMessages);
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        HWND button = GetDlgItem(main, cases[k].id);
        Sequence down = {}, repeat = {}, up = {};

        RecordControl(button);
        RealPointerTo(main, rest.x, rest.y);
        SetFocus(button);
        RealInputSent();
        Settle();
        ClearSequence();

        Expect(&down, WM_KEYDOWN, SEQ_POSTED | SEQ_WPARAM, VK_SPACE);
        Expect(&down, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, TRUE);
        Expect(&down, WM_CHAR, SEQ_POSTED | SEQ_WPARAM, ' ');
        RealKey(VK_SPACE, true);
        CheckStep(&down, name, "Space down");
        CHECK(GetCapture() == button, "%s: Space took no capture", name);

        // The capture is taken again, from the button itself.
        Expect(&repeat, WM_KEYDOWN, SEQ_POSTED | SEQ_WPARAM, VK_SPACE);
        Expect(&repeat, BM_SETSTATE, SEQ_SENT | SEQ_WPARAM, TRUE);
        Expect(&repeat, WM_CAPTURECHANGED, SEQ_SENT | SEQ_LPARAM, 0, (LPARAM)button);
        Expect(&repeat, WM_CHAR, SEQ_POSTED | SEQ_WPARAM, ' ');
        RealKey(VK_SPACE, true);
        CheckStep(&repeat, name, "Space repeated");

        Expect(&up, WM_KEYUP, SEQ_POSTED | SEQ_WPARAM, VK_SPACE);
        ExpectClickEnd(&up, button, cases[k].id, cases[k].newCheck);
        ExpectHover(&up, main, rest);
        RealKey(VK_SPACE, false);
        CheckStep(&up, name, "Space up");
        CHECK(!Pushed(button), "%s: still pushed after Space", name);
    }
    DestroyTestWindow(main);
}

// The kinds of button and static a window may be made of. Windows builds
// every kind; the layer builds the kinds the program and its boxes use,
// and the other text kinds, and refuses the rest at WM_CREATE.
static void TestControlKinds()
{
    static const struct {
        const char *className;
        DWORD type;
        bool windows, layer;    // whether the window is made
    } kinds[] = {
        { "BUTTON", BS_PUSHBUTTON, true, true },
        { "BUTTON", BS_DEFPUSHBUTTON, true, true },
        { "BUTTON", BS_CHECKBOX, true, true },
        { "BUTTON", BS_AUTOCHECKBOX, true, true },
        { "BUTTON", BS_RADIOBUTTON, true, false },
        { "BUTTON", BS_AUTO3STATE, true, false },
        { "BUTTON", BS_GROUPBOX, true, false },
        { "BUTTON", BS_OWNERDRAW, true, false },
        { "STATIC", SS_LEFT, true, true },
        { "STATIC", SS_CENTER, true, true },
        { "STATIC", SS_RIGHT, true, true },
        { "STATIC", SS_ICON, true, true },
        { "STATIC", 0x04, true, false },   // SS_BLACKRECT
        { "STATIC", 0x12, true, false },   // SS_ETCHEDFRAME
    };
    HWND main = CreateMainWindow(NULL);
    size_t k;

    for (k = 0; k < sizeof kinds / sizeof kinds[0]; k++) {
        HWND control = CreateChild(main, 300, kinds[k].className, "", WS_CHILD | kinds[k].type,
                                   0, 0, 40, 20);
        bool made = control != NULL;
        CHECK(made == LAYER_DIFFERS(kinds[k].windows, kinds[k].layer),
              "%s of kind 0x%lx: made %d", kinds[k].className, (unsigned long)kinds[k].type, made);
        if (control)
            DestroyWindow(control);
    }
    // The text kinds: the drawn pixels of a short text lie at the left, in
    // the middle or at the right of a wide control.
    ShowMainWindow(main);
    static const struct {
        DWORD type;
        int from, to;    // where the text's middle is, in tenths of the width
    } aligns[] = { { SS_LEFT, 0, 2 }, { SS_CENTER, 4, 6 }, { SS_RIGHT, 8, 10 } };
    for (k = 0; k < sizeof aligns / sizeof aligns[0]; k++) {
        const int width = 200, height = 20;
        HWND text = CreateChild(main, 301, "STATIC", "MM", WS_CHILD | WS_VISIBLE | aligns[k].type,
                                10, 10, width, height);
        UpdateWindow(text);
        HDC dc = GetDC(text);
        COLORREF background = GetPixel(dc, width - 1, height - 1);
        int left = width, right = -1;
        if (aligns[k].type == SS_RIGHT)
            background = GetPixel(dc, 0, height - 1);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (GetPixel(dc, x, y) != background) {
                    left = x < left ? x : left;
                    right = x > right ? x : right;
                }
        ReleaseDC(text, dc);
        int middle = (left + right) / 2;
        CHECK(right >= left && middle * 10 >= aligns[k].from * width && middle * 10 <= aligns[k].to * width,
              "STATIC of kind 0x%lx: its text drawn from %d to %d of %d", (unsigned long)aligns[k].type,
              left, right, width);
        DestroyWindow(text);
    }
    DestroyTestWindow(main);
}

extern const TestCase ButtonTests[] = {
    { "checkbox and push-button clicks: left button, release inside, mark on release", TestClicks },
    { "real clicks on a push button and checkboxes, dragged off and back", TestRealClicks },
    { "real Space on a focused button: a press on each repeat, a click on release", TestRealSpace },
    { "the kinds of button and static that are made, those refused, the text kinds' alignment",
      TestControlKinds },
    { NULL, NULL }
};
