// The keyboard of a dialog box: Tab among the tab stops and the arrow keys
// within a group (WM_NEXTDLGCTL, which selects a field's text, moves the
// focus and the default button), Enter for the default button, Esc for
// Cancel, and the mnemonics of the controls' texts.
#include "core.h"

#include <ctype.h>

// Controls that may take the focus.
static int CanFocus(HWND c)
{
    return (c->Style & WS_VISIBLE) && !(c->Style & WS_DISABLED);
}

int CoreCanTakeTab(HWND c)
{
    return (c->Style & WS_TABSTOP) && CanFocus(c);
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
    for (HWND c = GetWindow(dialog, GW_CHILD); c && n < CORE_MAX_WINDOWS; c = GetWindow(c, GW_HWNDNEXT)) {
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
        if (CoreCanTakeTab(c))
            return c;
    }
    return NULL;
}

// The next (or previous) control of control's group, going round within
// it: a group runs from a control with WS_GROUP to the one before the next.
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    dialog = CoreWindow(dialog);
    control = CoreWindow(control);
    if (!dialog || !control || control->Parent != dialog)
        return NULL;
    HWND children[CORE_MAX_WINDOWS];
    int n = 0, at = 0, first = 0, end;
    for (HWND c = GetWindow(dialog, GW_CHILD); c && n < CORE_MAX_WINDOWS; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == control)
            at = n;
        children[n++] = c;
    }
    for (first = at; first > 0 && !(children[first]->Style & WS_GROUP); first--)
        ;
    for (end = at + 1; end < n && !(children[end]->Style & WS_GROUP); end++)
        ;
    int size = end - first;
    for (int step = 1; step < size; step++) {
        int k = ((at - first + (previous ? -step : step)) % size + size) % size;
        if (CanFocus(children[first + k]))
            return children[first + k];
    }
    return control;
}

static int IsPushButton(LRESULT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The push button that shows itself as the default one, if any.
static HWND ShownDefault(HWND dialog)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return c;
    return NULL;
}

// The focused push button is the default one; elsewhere the box's default
// identifier's button is. The button that loses the look first.
static void MoveDefaultButton(HWND dialog, HWND focus)
{
    HWND wanted = focus && IsPushButton(SendMessageA(focus, WM_GETDLGCODE, 0, 0))
                      ? focus
                      : GetDlgItem(dialog, dialog->DialogDefId);
    HWND shown = ShownDefault(dialog);
    if (shown == wanted)
        return;
    if (shown)
        SendMessageA(shown, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (CoreWindow(wanted) && (SendMessageA(wanted, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// WM_NEXTDLGCTL: a field's text is selected before it takes the focus,
// then the default button follows the focus.
void CoreNextDialogControl(HWND dialog, HWND control)
{
    control = CoreWindow(control);
    if (!control || !IsChild(dialog, control))
        return;
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    if (CoreWindow(dialog) && CoreWindow(control))
        MoveDefaultButton(dialog, control);
}

// DM_SETDEFID: the old default button loses the look, the new one takes it.
void CoreSetDefaultId(HWND dialog, int id)
{
    HWND old = GetDlgItem(dialog, dialog->DialogDefId), button = GetDlgItem(dialog, id);
    if (old && (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (!CoreWindow(dialog))
        return;
    dialog->DialogDefId = id;
    if (button && (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Whether a text marks c as its mnemonic: '&' before it, "&&" being a
// plain '&'.
static int HasMnemonic(const char *text, int c)
{
    for (; *text; text++)
        if (*text == '&') {
            if (text[1] == '&')
                text++;
            else
                return tolower((unsigned char)text[1]) == tolower(c);
        }
    return 0;
}

// The control whose text has the mnemonic, from the one after the focus,
// going round. A field's text has none, nor a static's with SS_NOPREFIX.
static HWND FindMnemonic(HWND dialog, int c)
{
    HWND start = GetFocus();
    if (!IsChild(dialog, start))
        start = NULL;
    HWND w = start ? GetWindow(start, GW_HWNDNEXT) : NULL;
    for (int n = 0; n < CORE_MAX_WINDOWS; n++, w = GetWindow(w, GW_HWNDNEXT)) {
        if (!w)
            w = GetWindow(dialog, GW_CHILD);
        if (!w)
            return NULL;
        if (CanFocus(w)) {
            LRESULT code = SendMessageA(w, WM_GETDLGCODE, 0, 0);
            if (!(code & DLGC_WANTCHARS) && !((code & DLGC_STATIC) && (w->Style & SS_NOPREFIX))) {
                char text[256];
                GetWindowTextA(w, text, sizeof text);
                if (HasMnemonic(text, c))
                    return w;
            }
        }
        if (w == start)
            return NULL;
    }
    return NULL;
}

// A mnemonic clicks its button; a static's gives the focus to the control
// after it, by way of the static itself.
static int Mnemonic(HWND dialog, int c)
{
    HWND w = FindMnemonic(dialog, c);
    if (!w)
        return 0;
    LRESULT code = SendMessageA(w, WM_GETDLGCODE, 0, 0);
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        CoreSendMayWait(w, BM_CLICK, 0, 0);
    else if (code & DLGC_STATIC) {
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)w, TRUE);
        SendMessageA(dialog, WM_NEXTDLGCTL, FALSE, FALSE);
    } else
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)w, TRUE);
    return 1;
}

// Enter: a focused default push button's command, else the box's default
// identifier's.
static void Enter(HWND dialog)
{
    HWND focus = GetFocus(), button;
    int id;
    if (focus && IsChild(dialog, focus) && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        button = focus;
        id = focus->Id;
    } else {
        LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        button = GetDlgItem(dialog, id);
    }
    if (!button || !(button->Style & WS_DISABLED))
        CoreSendMayWait(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}

static int Key(HWND dialog, const MSG *msg, LRESULT code)
{
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return 0;
        SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) & 0x8000, 0);
        return 1;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return 0;
        SendMessageA(dialog, WM_NEXTDLGCTL,
                     (WPARAM)GetNextDlgGroupItem(dialog, msg->hwnd,
                                                 msg->wParam == VK_LEFT || msg->wParam == VK_UP),
                     TRUE);
        return 1;
    case VK_RETURN:
        Enter(dialog);
        return 1;
    case VK_ESCAPE:
        CoreSendMayWait(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        (LPARAM)GetDlgItem(dialog, IDCANCEL));
        return 1;
    }
    return 0;
}

// The box's keyboard, for a message of the box or of one of its controls;
// what it does not take is translated and dispatched.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg)
{
    dialog = CoreWindow(dialog);
    if (!dialog || !msg || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, (LPARAM)msg);
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) {
            if (msg->message == WM_KEYDOWN && Key(dialog, msg, code))
                return TRUE;
            if (msg->message == WM_CHAR && !(code & DLGC_WANTCHARS) && Mnemonic(dialog, (int)msg->wParam))
                return TRUE;
        }
    } else if (msg->message == WM_SYSCHAR && Mnemonic(dialog, (int)msg->wParam))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
