// Where the keyboard focus goes when the window that has it is hidden,
// destroyed or disabled, and the order in which a window and what it owns
// go: an edit control of the main window holds the focus, and tells its
// parent when it gains and loses it.
#include "testwindows.h"

enum { ID_FIELD = 300, ID_OTHER = 301 };

// What the field and its parent hear as the focus moves from the field to
// the parent: the field is told first, with the window that takes it.
static void FocusToParent(HWND main, HWND field, ExpectedMessage *out)
{
    const ExpectedMessage lost[] = {
        { WM_KILLFOCUS, SEQ_SENT | SEQ_WPARAM, (WPARAM)main },
        { WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
          MAKEWPARAM(ID_FIELD, EN_KILLFOCUS), (LPARAM)field },
        { WM_SETFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, (WPARAM)field },
        { 0 }
    };
    int k;

    for (k = 0; lost[k].message; k++)
        out[k] = lost[k];
    out[k].message = 0;
}

// The colour queries of the field's paints.
static const UINT FieldNoise[] = { WM_CTLCOLOREDIT, 0 };

static HWND FocusedField(HWND main)
{
    HWND field = CreateChild(main, ID_FIELD, "EDIT", NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, 70, 10,
                             50, 20);

    RecordControl(field);
    SetFocus(field);
    Settle();
    ClearSequence();
    return field;
}

static void TestHideAndDestroyTheFocus()
{
    // ShowWindow and DestroyWindow of the focused field: it is hidden (a
    // child with WM_SHOWWINDOW), the parent's uncovered area erased, then
    // the focus goes to the parent. SetWindowPos hides without moving it.
    static const struct {
        const char *name;
        int how;          // 0 ShowWindow, 1 SetWindowPos, 2 DestroyWindow
    } cases[] = {
        { "ShowWindow(SW_HIDE)", 0 },
        { "SetWindowPos(SWP_HIDEWINDOW)", 1 },
        { "DestroyWindow", 2 },
    };
    HWND main = CreateShownMainWindow(NULL);
    size_t k;

    SetRecordedParent(main);
    IgnoreMessages(FieldNoise);
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        HWND field = FocusedField(main);
        const UINT hide = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        const WINDOWPOS changing = { field, NULL, 0, 0, 0, 0, hide };
        const WINDOWPOS changed = { field, NULL, 70, 10, 50, 20, hide | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE };
        ExpectedMessage expected[16];
        int n = 0;

        if (cases[k].how == 2)
            expected[n++] = { WM_PARENTNOTIFY, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
                              MAKEWPARAM(WM_DESTROY, ID_FIELD), (LPARAM)field };
        if (cases[k].how != 1)
            expected[n++] = { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, FALSE, 0 };
        expected[n++] = { WM_WINDOWPOSCHANGING, SEQ_SENT, 0, 0, &changing };
        expected[n++] = { WM_ERASEBKGND, SEQ_SENT | SEQ_PARENT };
        expected[n++] = { WM_WINDOWPOSCHANGED, SEQ_SENT, 0, 0, &changed };
        if (cases[k].how != 1) {
            FocusToParent(main, field, &expected[n]);
            n += 3;
        }
        if (cases[k].how == 2) {
            expected[n++] = { WM_DESTROY, SEQ_SENT };
            expected[n++] = { WM_NCDESTROY, SEQ_SENT };
        }
        expected[n].message = 0;

        if (cases[k].how == 0)
            ShowWindow(field, SW_HIDE);
        else if (cases[k].how == 1)
            SetWindowPos(field, NULL, 0, 0, 0, 0, hide);
        else
            DestroyWindow(field);
        CHECK_SEQUENCE(expected, cases[k].name);
        CHECK(GetFocus() == (cases[k].how == 1 ? field : main), "%s: the focus is on %p", cases[k].name,
              (void *)GetFocus());
        if (IsWindow(field))
            DestroyWindow(field);
        Settle();
        ClearSequence();
    }
    DestroyTestWindow(main);
}

// EnableWindow(FALSE) takes the focus from the window disabled, not from a
// child of it: the field keeps it while its parent is disabled.
static void TestDisableTheFocus()
{
    HWND main = CreateShownMainWindow(NULL);
    HWND field;
    const ExpectedMessage disableParent[] = {
        { WM_CANCELMODE, SEQ_SENT | SEQ_PARENT },
        { WM_ENABLE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE },
        { 0 }
    };
    const ExpectedMessage disableField[] = {
        { WM_CANCELMODE, SEQ_SENT },
        { WM_KILLFOCUS, SEQ_SENT | SEQ_WPARAM, 0 },
        { WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, MAKEWPARAM(ID_FIELD, EN_KILLFOCUS) },
        { WM_ENABLE, SEQ_SENT | SEQ_WPARAM, FALSE },
        { 0 }
    };

    SetRecordedParent(main);
    IgnoreMessages(FieldNoise);
    field = FocusedField(main);
    EnableWindow(main, FALSE);
    CHECK_SEQUENCE(disableParent, "the parent disabled");
    CHECK(GetFocus() == field, "the field lost the focus when its parent was disabled");
    EnableWindow(main, TRUE);
    ClearSequence();
    EnableWindow(field, FALSE);
    CHECK_SEQUENCE(disableField, "the field disabled");
    CHECK(GetFocus() == NULL, "the disabled field kept the focus");
    DestroyTestWindow(main);
}

// DestroyWindow of an owner: it is hidden first, then the window it owns
// is hidden and destroyed, then the owner gives up the activation and goes,
// its child with it.
static void TestDestroyTheOwner()
{
    HWND main = CreateShownMainWindow(NULL);
    HWND child = CreateTestChild(main, ID_OTHER, WS_VISIBLE, 10, 10, 50, 30);
    HWND owned = CreateTopWindow(WS_POPUP | WS_CAPTION, 0, 0, 100, 100, main, NULL);
    const UINT hide = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    const UINT hidden = hide | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;
    RECT place;
    WINDOWPOS mainChanging = { main, NULL, 0, 0, 0, 0, hide }, mainChanged;
    const WINDOWPOS ownedChanging = { owned, NULL, 0, 0, 0, 0, hide };
    const WINDOWPOS ownedChanged = { owned, NULL, 0, 0, 100, 100, hidden };

    GetWindowRect(main, &place);
    // The window it owns stays above it, and is the one it is put after.
    mainChanged = { main, owned, (int)place.left, (int)place.top, (int)(place.right - place.left),
                    (int)(place.bottom - place.top), hidden };
    const ExpectedMessage destroying[] = {
        { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_PARENT, 0, 0, &mainChanging },
        { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_PARENT, 0, 0, &mainChanged },
        { WM_WINDOWPOSCHANGING, SEQ_SENT, 0, 0, &ownedChanging },
        { WM_WINDOWPOSCHANGED, SEQ_SENT, 0, 0, &ownedChanged },
        { WM_DESTROY, SEQ_SENT },
        { WM_NCDESTROY, SEQ_SENT },
        { WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE },
        { WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_INACTIVE },
        { WM_ACTIVATEAPP, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, FALSE },
        { WM_KILLFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, 0 },
        { WM_DESTROY, SEQ_SENT | SEQ_PARENT },
        { WM_DESTROY, SEQ_SENT },
        { WM_NCDESTROY, SEQ_SENT },
        { WM_NCDESTROY, SEQ_SENT | SEQ_PARENT },
        { 0 }
    };

    (void)child;
    ShowWindow(owned, SW_SHOWNA);
    Settle();
    SetRecordedParent(main);
    ClearSequence();
    DestroyWindow(main);
    CHECK_SEQUENCE(destroying, "DestroyWindow of the owner");
    CHECK(!IsWindow(owned), "the owned window outlived its owner");
    DestroyTestWindow(NULL);
}

extern const TestCase FocusTests[] = {
    { "the focused field hidden and destroyed: WM_SHOWWINDOW, the focus to the parent", TestHideAndDestroyTheFocus },
    { "EnableWindow(FALSE) and the focus", TestDisableTheFocus },
    { "DestroyWindow of an owner: hidden, then what it owns, then the activation", TestDestroyTheOwner },
    { NULL, NULL }
};
