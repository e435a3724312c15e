// The dialog manager: boxes built from dialog templates in the dialog
// font's units, the modal loop, the default dialog procedure and the
// dialog keyboard (Enter, Esc, Tab among the tab stops).
#include "core.h"
#include "dlgtemplate.h"

#include <string.h>

// Tab stops that may take the focus, in the z-order.
static int CanTakeTab(HWND c)
{
    return (c->Style & WS_TABSTOP) && (c->Style & WS_VISIBLE) && !(c->Style & WS_DISABLED);
}

// The next (or previous) tab stop after control, going round; the first
// (or last) one when control is null.
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    dialog = CoreWindow(dialog);
    if (!dialog)
        return NULL;
    HWND children[CORE_MAX_WINDOWS];
    int n = 0, at = -1;
    for (HWND c = dialog->FirstChild; c && n < CORE_MAX_WINDOWS; c = c->Below) {
        if (c == control)
            at = n;
        children[n++] = c;
    }
    if (!n)
        return NULL;
    if (at < 0)
        at = previous ? 0 : n - 1;
    for (int step = 1; step <= n; step++) {
        HWND c = children[((previous ? at - step : at + step) % n + n) % n];
        if (CanTakeTab(c))
            return c;
    }
    return NULL;
}

static HWND DefaultButton(HWND dialog)
{
    for (HWND c = dialog->FirstChild; c; c = c->Below)
        if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return c;
    return NULL;
}

static void SaveFocus(HWND dialog)
{
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        dialog->DialogFocus = focus;
}

static void RestoreFocus(HWND dialog)
{
    if (dialog->DialogEnded || (dialog->Style & WS_MINIMIZE))
        return;
    // The control that had the focus, or else the first tab stop.
    HWND focus = CoreWindow(dialog->DialogFocus);
    if (!focus || !IsChild(dialog, focus) || !CanTakeTab(focus))
        focus = GetNextDlgTabItem(dialog, NULL, FALSE);
    if (focus && GetFocus() != focus)
        SetFocus(focus);
}

// What the dialog manager does for a message the box's procedure left.
static LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(dialog, &client);
        FillRect((HDC)wParam, &client, GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case WM_CLOSE:
        // The close request is the Cancel command.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     (LPARAM)GetDlgItem(dialog, IDCANCEL));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(dialog);
        else
            RestoreFocus(dialog);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog);
        return 0;
    case DM_GETDEFID: {
        HWND button = DefaultButton(dialog);
        return button ? MAKELONG(button->Id, DC_HASDEFID) : 0;
    }
    case WM_NEXTDLGCTL: {
        HWND next = lParam ? (HWND)wParam : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (next)
            SetFocus(next);
        return 0;
    }
    case WM_GETFONT:
        return (LRESULT)CoreDialogFont();
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

// The dialog procedure's answer stands for these as it is; for the others
// a TRUE means handled, with the result in DWLP_MSGRESULT.
static int AnswersDirectly(UINT message)
{
    return message == WM_INITDIALOG || (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC) ||
           message == WM_QUERYDRAGICON || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
           message == WM_CHARTOITEM;
}

// The dialog class's window procedure, as on Windows.
CORE_MAY_WAIT LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    dialog = CoreWindow(dialog);
    if (!dialog)
        return 0;
    if (dialog->DialogProc) {
        BackendMayWait();
        dialog->MsgResult = 0;
        INT_PTR handled = dialog->DialogProc(dialog, message, wParam, lParam);
        if (!CoreWindow(dialog))
            return handled;
        // A FALSE leaves the message to the dialog manager.
        if (handled)
            return AnswersDirectly(message) ? handled : dialog->MsgResult;
        if (message == WM_INITDIALOG)
            return 0;
    }
    return DefaultDialogMessage(dialog, message, wParam, lParam);
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!CoreWindow(dialog) || !rect)
        return FALSE;
    int cx, cy;
    CoreDialogBaseUnits(&cx, &cy);
    rect->left = MulDiv(rect->left, cx, 4);
    rect->right = MulDiv(rect->right, cx, 4);
    rect->top = MulDiv(rect->top, cy, 8);
    rect->bottom = MulDiv(rect->bottom, cy, 8);
    return TRUE;
}

static LPCSTR ClassOf(const DlgControl *c)
{
    if (c->ClassOrdinal)
        return CoreClassForOrdinal(c->ClassOrdinal);
    return c->ClassName;
}

static HWND CreateBox(HINSTANCE instance, const DlgTemplate *t, HWND owner, DLGPROC proc, LPARAM init)
{
    int cx, cy;
    CoreDialogBaseUnits(&cx, &cy);
    DWORD style = t->Style & ~WS_VISIBLE;
    DWORD exStyle = t->ExStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // The template places the client area; the frame lies around it, and
    // without DS_ABSALIGN the place counts from the owner's client area.
    RECT r = { MulDiv(t->X, cx, 4), MulDiv(t->Y, cy, 8), 0, 0 };
    r.right = r.left + MulDiv(t->Cx, cx, 4);
    r.bottom = r.top + MulDiv(t->Cy, cy, 8);
    if (owner && !(style & DS_ABSALIGN)) {
        POINT origin = { 0, 0 };
        ClientToScreen(owner, &origin);
        OffsetRect(&r, origin.x, origin.y);
    }
    RECT frame;
    CoreFrameFor(style, exStyle, 0, &frame);
    char title[DLG_MAX_TEXT];
    AnsiFromUtf8(t->Title, -1, title, sizeof title);
    HWND box = CreateWindowExA(exStyle, "#32770", title, style, r.left - frame.left, r.top - frame.top,
                               r.right - r.left + frame.left + frame.right,
                               r.bottom - r.top + frame.top + frame.bottom, owner, NULL, instance, NULL);
    if (!box)
        return NULL;
    box->DialogProc = proc;
    HFONT font = (t->Style & DS_SETFONT) ? CoreDialogFont() : NULL;
    if (font)
        SendMessageA(box, WM_SETFONT, (WPARAM)font, FALSE);
    for (int i = 0; i < t->ControlCount && CoreWindow(box); i++) {
        const DlgControl *c = &t->Controls[i];
        LPCSTR className = ClassOf(c);
        char text[DLG_MAX_TEXT];
        AnsiFromUtf8(c->Text, -1, text, sizeof text);
        // A box's controls do not tell it of their creation.
        HWND control = className ? CreateWindowExA(c->ExStyle | WS_EX_NOPARENTNOTIFY, className, c->TextOrdinal ? "" : text,
                                                   c->Style | WS_CHILD, MulDiv(c->X, cx, 4),
                                                   MulDiv(c->Y, cy, 8), MulDiv(c->Cx, cx, 4),
                                                   MulDiv(c->Cy, cy, 8), box,
                                                   (HMENU)(INT_PTR)(WORD)c->Id, instance, NULL)
                                 : NULL;
        if (!control) {
            DestroyWindow(box);
            return NULL;
        }
        if (font)
            SendMessageA(control, WM_SETFONT, (WPARAM)font, FALSE);
        if (c->TextOrdinal) {
            HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(c->TextOrdinal));
            SendMessageA(control, STM_SETICON, (WPARAM)icon, 0);
        }
    }
    if (!CoreWindow(box))
        return NULL;
    HWND first = GetNextDlgTabItem(box, NULL, FALSE);
    if (SendMessageA(box, WM_INITDIALOG, (WPARAM)first, init) && CoreWindow(box) && first &&
        CoreWindow(first))
        SetFocus(first);
    return CoreWindow(box);
}

static INT_PTR RunModal(HINSTANCE instance, const DlgTemplate *t, HWND owner, DLGPROC proc, LPARAM init)
{
    owner = CoreTopLevel(CoreWindow(owner));
    // The owner is disabled before the box exists, so that nothing the box
    // does at its creation reaches the owner as input.
    int disabled = owner && IsWindowEnabled(owner);
    if (disabled)
        EnableWindow(owner, FALSE);
    HWND box = CreateBox(instance, t, owner, proc, init);
    if (!box) {
        if (disabled)
            EnableWindow(owner, TRUE);
        return -1;
    }
    box->DialogOwnerDisabled = disabled;
    if (!box->DialogEnded)
        ShowWindow(box, SW_SHOWNORMAL);
    CoreModalDepth++;
    while (CoreWindow(box) && !box->DialogEnded) {
        MSG msg;
        if (!GetMessageA(&msg, NULL, 0, 0)) {
            // The quit message ends the box; the outer loop must see it too.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!IsDialogMessageA(box, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CoreModalDepth--;
    if (!CoreWindow(box))
        return 0;
    INT_PTR result = box->DialogEnded ? box->DialogResult : 0;
    if (box->DialogOwnerDisabled && CoreWindow(owner)) {
        box->DialogOwnerDisabled = 0;
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(box);
    return result;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam)
{
    const unsigned char *bytes;
    unsigned size;
    static DlgTemplate parsed;
    if (!CoreFindResource(RT_DIALOG, templateName, &bytes, &size) ||
        !DlgParseTemplate(bytes, size, &parsed))
        return -1;
    DlgTemplate t = parsed;
    return RunModal(instance, &t, owner, dialogProc, initParam);
}

// An in-memory template of the program's own; its size is not given, so it
// is read up to the end of what a template can hold.
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    static DlgTemplate parsed;
    if (!dialogTemplate || !DlgParseTemplate((const uint8_t *)dialogTemplate, 65536, &parsed))
        return -1;
    DlgTemplate t = parsed;
    return RunModal(instance, &t, owner, dialogProc, initParam);
}

// Ends the box: the owner is enabled again and the box hidden at once; the
// modal loop destroys it when it next looks.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    dialog = CoreWindow(dialog);
    if (!dialog || !dialog->DialogProc)
        return FALSE;
    dialog->DialogEnded = 1;
    dialog->DialogResult = result;
    if (dialog->DialogOwnerDisabled && CoreWindow(dialog->Owner)) {
        dialog->DialogOwnerDisabled = 0;
        EnableWindow(dialog->Owner, TRUE);
    }
    // The focus goes to the box itself first, as Windows does.
    if (IsChild(dialog, GetFocus()))
        SetFocus(dialog);
    SetWindowPos(dialog, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    BackendWake();
    return TRUE;
}

// The keyboard of a dialog box: Tab moves among the tab stops, Enter sends
// the default button's command (a focused push button's own), Esc Cancel.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg)
{
    dialog = CoreWindow(dialog);
    if (!dialog || !msg || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, (LPARAM)msg);
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) {
            switch (msg->wParam) {
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    HWND next = GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0);
                    if (next) {
                        SetFocus(next);
                        if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                            SendMessageA(next, EM_SETSEL, 0, -1);
                    }
                    return TRUE;
                }
                break;
            case VK_RETURN: {
                HWND focus = GetFocus();
                HWND button = NULL;
                if (focus && IsChild(dialog, focus) &&
                    (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                    button = focus;
                int id = IDOK;
                if (button)
                    id = button->Id;
                else {
                    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                    if (HIWORD(def) == DC_HASDEFID)
                        id = LOWORD(def);
                    button = GetDlgItem(dialog, id);
                }
                if (!button || !(button->Style & WS_DISABLED))
                    CoreSendMayWait(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
                return TRUE;
            }
            case VK_ESCAPE:
                CoreSendMayWait(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             (LPARAM)GetDlgItem(dialog, IDCANCEL));
                return TRUE;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
