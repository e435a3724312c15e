// The dialog manager: boxes built from dialog templates in the dialog
// font's units, the modal loop and the default dialog procedure; the
// dialog keyboard is in dialogkeys.cpp.
#include "core.h"
#include "dlgtemplate.h"

#include <string.h>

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
    if (!focus || !IsChild(dialog, focus) || !CoreCanTakeTab(focus))
        focus = GetNextDlgTabItem(dialog, NULL, FALSE);
    if (focus && GetFocus() != focus)
        SetFocus(focus);
}

// What the dialog manager does for a message the box's procedure left.
static LRESULT DefaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        // The box's own colour, as WM_CTLCOLORDLG gives it.
        RECT client;
        GetClientRect(dialog, &client);
        HBRUSH brush = (HBRUSH)SendMessageA(dialog, WM_CTLCOLORDLG, wParam, (LPARAM)dialog);
        FillRect((HDC)wParam, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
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
    case DM_GETDEFID:
        return dialog->DialogDefId ? MAKELONG(dialog->DialogDefId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        CoreSetDefaultId(dialog, (int)wParam);
        return TRUE;
    case WM_NEXTDLGCTL:
        CoreNextDialogControl(dialog, lParam ? (HWND)wParam
                                             : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0));
        return 0;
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
    // The default button's identifier: OK, or the template's default push
    // button's.
    box->DialogDefId = IDOK;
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
        if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            box->DialogDefId = c->Id;
        if (c->TextOrdinal) {
            HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(c->TextOrdinal));
            SendMessageA(control, STM_SETICON, (WPARAM)icon, 0);
        }
    }
    if (!CoreWindow(box))
        return NULL;
    // A TRUE from WM_INITDIALOG gives the focus to the control its wParam
    // named, a field's text selected first.
    HWND first = GetNextDlgTabItem(box, NULL, FALSE);
    if (SendMessageA(box, WM_INITDIALOG, (WPARAM)first, init) && CoreWindow(box) && first &&
        CoreWindow(first)) {
        if (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageA(first, EM_SETSEL, 0, 0x7FFFFFFF);
        SetFocus(first);
    }
    return CoreWindow(box);
}

// The modal loop: the owner disabled before the box exists, so that nothing
// the box does at its creation reaches the owner as input; the box shown
// when the queue is first empty, and the owner told each time the loop
// goes idle (WM_ENTERIDLE); the owner enabled again when the box ends. An
// owner that is no window fails the call.
static INT_PTR RunModal(HINSTANCE instance, const DlgTemplate *t, HWND owner, DLGPROC proc, LPARAM init)
{
    if (owner && !CoreWindow(owner))
        return -1;
    owner = CoreTopLevel(owner);
    if (owner)
        EnableWindow(owner, FALSE);
    HWND box = CreateBox(instance, t, owner, proc, init);
    if (!box) {
        if (CoreWindow(owner))
            EnableWindow(owner, TRUE);
        return -1;
    }
    CoreModalDepth++;
    while (CoreWindow(box) && !box->DialogEnded) {
        MSG msg;
        if (!PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!(box->Style & WS_VISIBLE))
                ShowWindow(box, SW_SHOWNORMAL);
            if (CoreWindow(owner) && CoreWindow(box) && !(box->Style & DS_NOIDLEMSG))
                SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)box);
            if (!CoreWindow(box) || box->DialogEnded)
                break;
        }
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
    if (!box->DialogEnded && CoreWindow(owner))
        EnableWindow(owner, TRUE);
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

// Ends the box: the owner is enabled again, whoever had disabled it, and
// the box hidden at once; the modal loop destroys it when it next looks,
// woken by a WM_NULL.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    dialog = CoreWindow(dialog);
    if (!dialog || !dialog->DialogProc)
        return FALSE;
    dialog->DialogEnded = 1;
    dialog->DialogResult = result;
    if (CoreWindow(dialog->Owner))
        EnableWindow(dialog->Owner, TRUE);
    // The focus goes to the box itself first, as Windows does.
    if (IsChild(dialog, GetFocus()))
        SetFocus(dialog);
    SetWindowPos(dialog, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}
