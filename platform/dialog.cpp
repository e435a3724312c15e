// The dialog manager: modal boxes built from the dialog templates among the
// program's resources, laid out in the dialog font's base units, with the
// keyboard interface of Windows dialogs (Enter, Esc, Tab among tab stops).
#include "layer.h"
#include "dlgtemplate.h"
#include "layer_test.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <string.h>

// Runs a modal box from resource to result. DialogBoxParamA parses the template, CreateBox builds
// a hidden window with its controls, and a nested loop dispatches messages until the box is marked
// ended or destroyed. EndDialog speaks to that loop only through DialogEnded and DialogResult on
// the window, so a dialog procedure may call it at any point, even during WM_INITDIALOG.
// ActiveDialog is the innermost running box; each call puts the previous one back, which lets
// boxes nest.
#define DIALOG_FRAME 3

static HWND ActiveDialog;

// Goes through LayerWindow because a box can be destroyed before its modal loop has put
// ActiveDialog back.
HWND LayerTestActiveDialog(void)
{
    return LayerWindow(ActiveDialog);
}

// The product is taken in 64 bits so that it cannot overflow, and the fraction is dropped: 7 units
// at a base width of 6 give 42 / 4 = 10 pixels.
static int MulDivDown(int v, int mul, int div)
{
    return (int)(((long long)v * mul) / div);
}

void LayerDrawDialogFrame(HWND dialog)
{
    Fl_Widget *w = dialog->Widget;
    int X = 0, Y = 0, W = w->w(), H = w->h();
    // outer, middle and inner line of the raised modal frame
    const COLORREF topLeft[DIALOG_FRAME] = { LAYER_FACE_COLOUR, LAYER_RGB(255, 255, 255),
                                             LAYER_FACE_COLOUR };
    const COLORREF bottomRight[DIALOG_FRAME] = { LAYER_RGB(64, 64, 64), LAYER_RGB(128, 128, 128),
                                                 LAYER_FACE_COLOUR };
    for (int i = 0; i < DIALOG_FRAME; i++) {
        LayerFill(X + i, Y + i, W - 2 * i, 1, topLeft[i]);
        LayerFill(X + i, Y + i, 1, H - 2 * i, topLeft[i]);
        // Drawn after the light lines, so the bottom-left and top-right corner pixels of each ring
        // take the dark colour.
        LayerFill(X + i, Y + H - 1 - i, W - 2 * i, 1, bottomRight[i]);
        LayerFill(X + W - 1 - i, Y + i, 1, H - 2 * i, bottomRight[i]);
    }
}

static HWND NextTabStop(HWND dialog, HWND from, int backwards)
{
    HWND stops[DLG_MAX_CONTROLS];
    int n = 0, at = -1;
    // the controls in creation order
    for (int i = 0;; i++) {
        HWND c = LayerChildAt(dialog, i);
        if (!c)
            break;
        if ((c->Style & WS_TABSTOP) && c->Enabled && n < DLG_MAX_CONTROLS) {
            if (c == from)
                at = n;
            stops[n++] = c;
        }
    }
    if (!n)
        return NULL;
    // No starting control, or one that is disabled or no tab stop, leads to the first stop in
    // either direction.
    if (at < 0)
        return stops[0];
    // Going back adds n - 1 rather than subtracting 1, which keeps the index from turning
    // negative: with 3 stops, from 0 it gives 2.
    return stops[(at + (backwards ? n - 1 : 1)) % n];
}

// Any key other than Enter and Esc moves the focus, so callers should pass only navigation keys.
void LayerDialogKey(HWND dialog, int key)
{
    if (key == FL_Enter || key == FL_KP_Enter) {
        HWND button = dialog->DefaultButton;
        int id = button ? button->Id : IDOK;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
    } else if (key == FL_Escape) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     (LPARAM)GetDlgItem(dialog, IDCANCEL));
    } else {
        int backwards = key == FL_Left || key == FL_Up ||
                        (key == FL_Tab && (Fl::event_state() & FL_SHIFT));
        HWND next = NextTabStop(dialog, GetFocus(), backwards);
        if (next)
            SetFocus(next);
    }
}

// Ordinal 0 means the template names its class by string. An ordinal not listed gives NULL, which
// makes CreateBox give up the whole box.
static LPCSTR ClassOf(const DlgControl *c)
{
    switch (c->ClassOrdinal) {
    case DLG_CLASS_BUTTON:
        return "BUTTON";
    case DLG_CLASS_EDIT:
        return "EDIT";
    case DLG_CLASS_STATIC:
        return "STATIC";
    case 0:
        return c->ClassName;
    }
    return NULL;
}

static HWND CreateBox(HINSTANCE instance, const DlgTemplate *t, HWND owner, DLGPROC proc)
{
    HWND box = LayerAllocWindow();
    if (!box)
        return NULL;
    box->Kind = KIND_DIALOG;
    box->DialogProc = proc;
    // Kept hidden so that WM_INITDIALOG can fill the controls before the user sees them.
    box->Style = t->Style & ~WS_VISIBLE;
    box->ExStyle = t->ExStyle;
    box->Instance = instance;
    box->Owner = owner;
    box->Enabled = 1;
    box->Background = LAYER_FACE_COLOUR;
    box->FontSize = LayerDialogFontSize();
    box->ClientX = box->ClientY = DIALOG_FRAME;
    strncpy(box->Text, t->Title, LAYER_MAX_TEXT - 1);

    int cx, cy;
    LayerDialogBaseUnits(&cx, &cy);
    // The box counts from the owner's client area (no DS_ABSALIGN here).
    RECT origin = { 0, 0, 0, 0 };
    if (owner && !(t->Style & DS_ABSALIGN)) {
        RECT outer;
        int l, top, r, b;
        GetWindowRect(owner, &outer);
        LayerFrameSize(owner, &l, &top, &r, &b);
        origin.left = outer.left + l;
        origin.top = outer.top + top;
    }
    int x = origin.left + MulDivDown(t->X, cx, 4), y = origin.top + MulDivDown(t->Y, cy, 8);
    // The template gives the client size, so the frame is added on both sides: 100 units at a base
    // width of 6 give 150 + 6 = 156 pixels.
    int w = MulDivDown(t->Cx, cx, 4) + 2 * DIALOG_FRAME, h = MulDivDown(t->Cy, cy, 8) + 2 * DIALOG_FRAME;
    box->Widget = LayerCreateTopWidget(box, x, y, w, h);
    MoveWindow(box, x, y, w, h, FALSE);

    for (int i = 0; i < t->ControlCount; i++) {
        const DlgControl *c = &t->Controls[i];
        LPCSTR className = ClassOf(c);
        HICON icon = NULL;
        if (c->TextOrdinal)
            icon = LoadIconA(instance, MAKEINTRESOURCEA(c->TextOrdinal));
        int px = MulDivDown(c->X, cx, 4), py = MulDivDown(c->Y, cy, 8);
        int pw = MulDivDown(c->Cx, cx, 4), ph = MulDivDown(c->Cy, cy, 8);
        HWND control = className ? CreateWindowExA(c->ExStyle, className, c->TextOrdinal ? "" : c->Text,
                                                   (c->Style | WS_CHILD) & ~WS_VISIBLE, px, py, pw, ph,
                                                   box, (HMENU)(INT_PTR)c->Id, instance, NULL)
                                 : NULL;
        if (!control) {
            DestroyWindow(box);
            return NULL;
        }
        // Style bits depend on the class: the value 3 is SS_ICON for a static but BS_AUTOCHECKBOX
        // for a button, hence the test of Kind as well.
        if ((c->Style & SS_TYPEMASK) == SS_ICON && control->Kind == KIND_STATIC) {
            // an icon control takes the size of its icon
            control->Icon = icon;
            MoveWindow(control, px, py, 32, 32, FALSE);
        }
        if (control->Kind == KIND_BUTTON && (c->Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            box->DefaultButton = control;
        if (c->Style & WS_VISIBLE)
            ShowWindow(control, SW_SHOW);
    }
    return box;
}

// Returns -1 when the template or box cannot be made, and 0 when the box is destroyed without
// EndDialog.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam)
{
    const unsigned char *bytes;
    unsigned size;
    static DlgTemplate parsed;
    if (!LayerFindResource(RT_DIALOG, templateName, &bytes, &size) ||
        !DlgParseTemplate(bytes, size, &parsed))
        return -1;
    // The static buffer is shared by all calls, and a nested box would overwrite it.
    DlgTemplate t = parsed;
    owner = LayerWindow(owner);
    HWND box = CreateBox(instance, &t, owner, dialogProc);
    if (!box)
        return -1;
    HWND previous = ActiveDialog;
    ActiveDialog = box;
    HWND first = NextTabStop(box, NULL, 0);
    // Remembers whether the owner was already disabled, so that a nested box does not enable a
    // window an outer one is holding off.
    BOOL ownerWasDisabled = owner ? EnableWindow(owner, FALSE) : TRUE;
    LRESULT focus = SendMessageA(box, WM_INITDIALOG, (WPARAM)first, initParam);
    (void)focus;
    if (LayerWindow(box) && !box->DialogEnded) {
        ShowWindow(box, SW_SHOWNORMAL);
        // The first tab stop takes the focus when the box becomes active.
        if (first && LayerWindow(first))
            SetFocus(first);
    }
    // The modal loop: posted messages are dispatched, the toolkit runs
    // events and paints of every window, input reaches only the box.
    while (LayerWindow(box) && !box->DialogEnded) {
        MSG msg;
        while (LayerTakePosted(&msg))
            DispatchMessageA(&msg);
        // Tested again before waiting, since a message just dispatched may have ended the box.
        if (!LayerWindow(box) || box->DialogEnded)
            break;
        if (LayerMessageWaiting())
            break; // the quit message ends the box; the outer loop takes it
        LayerWaitOnce();
    }
    // Read before DestroyWindow, while the window still holds it.
    INT_PTR result = LayerWindow(box) ? box->DialogResult : 0;
    if (owner && !ownerWasDisabled)
        EnableWindow(owner, TRUE);
    ActiveDialog = previous;
    DestroyWindow(box);
    return result;
}

// Only marks the box; DialogBoxParamA destroys it once control is back in its loop. A second call
// replaces the result.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    dialog = LayerWindow(dialog);
    if (!dialog || dialog->Kind != KIND_DIALOG)
        return FALSE;
    dialog->DialogEnded = 1;
    dialog->DialogResult = result;
    // The loop may be asleep in LayerWaitOnce and has to look at DialogEnded again.
    LayerWake();
    return TRUE;
}
