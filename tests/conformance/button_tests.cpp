// The program's buttons: its automatic checkboxes and default push
// buttons, and a checkbox that is not automatic, clicked and pressed with
// Space. The input is posted to the control, as the queue would deliver
// it: synthetic input through the display is not reliable enough for a
// test on a display without a window manager.
#include "testwindows.h"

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

// Space on the focused button clicks it once, on the key's release; the
// key's repeats while held do nothing.
static void TestSpace()
{
    static const struct {
        const char *name;
        int id;
        LRESULT checkAfter;
    } cases[] = {
        { "checkbox", ID_CHECK, BST_CHECKED },
        { "push button", ID_ROLL, BST_UNCHECKED },
    };
    // lParam of the key messages: repeat count 1, the Space key's scan
    // code, and bit 30 when the key was already down.
    const LPARAM firstDown = 0x00390001, repeatDown = 0x40390001, up = (LPARAM)0xC0390001;
    HWND main = CreateButtonsWindow();
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        HWND button = GetDlgItem(main, cases[k].id);
        LRESULT before = SendMessageA(button, BM_GETCHECK, 0, 0);
        const ExpectedMessage clicked[] = {
            { WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
              MAKEWPARAM(cases[k].id, BN_CLICKED), (LPARAM)button },
            { 0 }
        };

        SetFocus(button);
        Settle();
        ClearSequence();
        PostMessageA(button, WM_KEYDOWN, VK_SPACE, firstDown);
        PumpMessages();
        CHECK_SEQUENCE(NoMessages, name);
        CHECK(Pushed(button), "%s: not pushed while Space is down", name);
        PostMessageA(button, WM_KEYDOWN, VK_SPACE, repeatDown);
        PostMessageA(button, WM_KEYDOWN, VK_SPACE, repeatDown);
        PumpMessages();
        CHECK_SEQUENCE(NoMessages, name);
        CHECK_EQUAL(before, SendMessageA(button, BM_GETCHECK, 0, 0), "the mark while Space is down");
        PostMessageA(button, WM_KEYUP, VK_SPACE, up);
        PumpMessages();
        CHECK_SEQUENCE(clicked, name);
        CHECK_EQUAL(cases[k].checkAfter, SendMessageA(button, BM_GETCHECK, 0, 0),
                    "the mark after Space");
        CHECK(!Pushed(button), "%s: still pushed after Space", name);
    }
    DestroyTestWindow(main);
}

extern const TestCase ButtonTests[] = {
    { "checkbox and push-button clicks: left button, release inside, mark on release", TestClicks },
    { "Space on a focused button clicks once, on release", TestSpace },
    { NULL, NULL }
};
