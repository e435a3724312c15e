// The BUTTON class: push buttons and checkboxes, drawn by the layer in the
// classic 3-D look. A press by the left button or by Space shows the button
// pushed; the click comes on the release, and only over the button.
#include "core.h"

#include <stdlib.h>

#define CHECK_BOX_SIZE 13
#define CHECK_TEXT_GAP 4         // between the box and the checkbox's text

struct ButtonState {
    int Check;          // BST_CHECKED or BST_UNCHECKED
    int Pushed;         // drawn pushed: BST_PUSHED
    int Focused;
    int Tracking;       // the left button went down here and the capture is ours
    HFONT Font;         // WM_SETFONT; null for the system font
};

static ButtonState *StateOf(HWND hwnd)
{
    return (ButtonState *)hwnd->Data;
}

static int TypeOf(HWND hwnd)
{
    return (int)(hwnd->Style & BS_TYPEMASK);
}

static int IsCheckBox(HWND hwnd)
{
    return TypeOf(hwnd) == BS_CHECKBOX || TypeOf(hwnd) == BS_AUTOCHECKBOX;
}

static HFONT FontOf(const ButtonState *s)
{
    return s->Font ? s->Font : CoreSystemFont();
}

static int PointInClient(HWND hwnd, LPARAM lParam)
{
    RECT r;
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    GetClientRect(hwnd, &r);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

/* Drawing */

static void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    RECT r = { left, top, right, bottom };
    CoreFillRect(dc, &r, colour);
}

static void Shrink(RECT *r, int by)
{
    r->left += by;
    r->top += by;
    r->right -= by;
    r->bottom -= by;
}

// One 1-px line round r, laid out as DrawEdge lays it: the top and left
// lines stop a pixel short, the bottom and right ones run the full length.
static void DrawEdgeLine(HDC dc, const RECT *r, int topLeft, int bottomRight)
{
    COLORREF tl = CoreSysColour(topLeft), br = CoreSysColour(bottomRight);
    Fill(dc, r->left, r->top, r->right - 1, r->top + 1, tl);
    Fill(dc, r->left, r->top, r->left + 1, r->bottom - 1, tl);
    Fill(dc, r->left, r->bottom - 1, r->right, r->bottom, br);
    Fill(dc, r->right - 1, r->top, r->right, r->bottom, br);
}

static void DrawFrame(HDC dc, const RECT *r, COLORREF colour)
{
    Fill(dc, r->left, r->top, r->right, r->top + 1, colour);
    Fill(dc, r->left, r->bottom - 1, r->right, r->bottom, colour);
    Fill(dc, r->left, r->top, r->left + 1, r->bottom, colour);
    Fill(dc, r->right - 1, r->top, r->right, r->bottom, colour);
}

// The dotted focus rectangle, one pixel on and one off along the edges.
// Windows inverts those pixels; the layer draws them in the text colour,
// which on the face colour looks the same.
static void DrawFocusDots(HDC dc, const RECT *r, COLORREF colour)
{
    if (r->right <= r->left || r->bottom <= r->top)
        return;
    for (int x = r->left; x < r->right; x++) {
        if (((x + r->top) & 1) == 0)
            Fill(dc, x, r->top, x + 1, r->top + 1, colour);
        if (((x + r->bottom - 1) & 1) == 0)
            Fill(dc, x, r->bottom - 1, x + 1, r->bottom, colour);
    }
    for (int y = r->top + 1; y < r->bottom - 1; y++) {
        if (((r->left + y) & 1) == 0)
            Fill(dc, r->left, y, r->left + 1, y + 1, colour);
        if (((r->right - 1 + y) & 1) == 0)
            Fill(dc, r->right - 1, y, r->right, y + 1, colour);
    }
}

// The classic check mark: seven columns of three pixels, down for three
// and up for four, one pixel in from the box's white square.
static void DrawCheckMark(HDC dc, int left, int top, COLORREF colour)
{
    for (int c = 0; c < 7; c++) {
        int y = top + (c <= 2 ? 3 + c : 7 - c);
        Fill(dc, left + 1 + c, y, left + 2 + c, y + 3, colour);
    }
}

// The parent's colours for the control, as WM_CTLCOLORxxx gives them; its
// DefWindowProcA sets the DC's colours and answers the face brush.
static HBRUSH AskColours(HWND hwnd, HDC dc, UINT message)
{
    HWND parent = GetParent(hwnd);
    HBRUSH brush = NULL;
    if (parent)
        brush = (HBRUSH)SendMessageA(parent, message, (WPARAM)dc, (LPARAM)hwnd);
    return brush ? brush : GetSysColorBrush(COLOR_3DFACE);
}

static void PaintPushButton(HWND hwnd, ButtonState *s, HDC dc)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // Windows asks, then draws a push button in the system colours anyway.
    AskColours(hwnd, dc, WM_CTLCOLORBTN);
    CoreFillRect(dc, &r, CoreSysColour(COLOR_3DFACE));
    if (TypeOf(hwnd) == BS_DEFPUSHBUTTON) {
        DrawFrame(dc, &r, CoreSysColour(COLOR_WINDOWFRAME));
        Shrink(&r, 1);
    }
    if (s->Pushed)
        DrawFrame(dc, &r, CoreSysColour(COLOR_BTNSHADOW));
    else {
        RECT inner = r;
        DrawEdgeLine(dc, &r, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
        Shrink(&inner, 1);
        DrawEdgeLine(dc, &inner, COLOR_3DLIGHT, COLOR_BTNSHADOW);
    }

    HFONT font = FontOf(s);
    int textWidth = CoreTextWidth(font, hwnd->Text, hwnd->TextLength);
    int x = r.left + (r.right - r.left - textWidth) / 2;
    int y = r.top + (r.bottom - r.top - CoreFontMetrics(font)->tmHeight) / 2;
    if (s->Pushed) {
        x++;
        y++;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CoreSysColour(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (hwnd->TextLength)
        TextOutA(dc, x, y, hwnd->Text, hwnd->TextLength);

    if (s->Focused) {
        RECT focus = r;
        Shrink(&focus, 3);
        DrawFocusDots(dc, &focus, CoreSysColour(COLOR_BTNTEXT));
    }
}

static void PaintCheckBox(HWND hwnd, ButtonState *s, HDC dc)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // A checkbox takes its background from the parent, as a static does.
    FillRect(dc, &r, AskColours(hwnd, dc, WM_CTLCOLORSTATIC));

    int enabled = IsWindowEnabled(hwnd);
    RECT box = { r.left, r.top + (r.bottom - r.top - CHECK_BOX_SIZE) / 2, 0, 0 };
    box.right = box.left + CHECK_BOX_SIZE;
    box.bottom = box.top + CHECK_BOX_SIZE;
    DrawEdgeLine(dc, &box, COLOR_BTNSHADOW, COLOR_3DHILIGHT);
    Shrink(&box, 1);
    DrawEdgeLine(dc, &box, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    Shrink(&box, 1);
    // Pushed or disabled, the square shows the face colour.
    CoreFillRect(dc, &box, CoreSysColour(s->Pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW));
    if (s->Check)
        DrawCheckMark(dc, box.left, box.top,
                      CoreSysColour(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));

    if (!hwnd->TextLength)
        return;
    HFONT font = FontOf(s);
    int height = CoreFontMetrics(font)->tmHeight;
    int x = r.left + CHECK_BOX_SIZE + CHECK_TEXT_GAP;
    int y = r.top + (r.bottom - r.top - height) / 2;
    if (!enabled)
        SetTextColor(dc, CoreSysColour(COLOR_GRAYTEXT));
    TextOutA(dc, x, y, hwnd->Text, hwnd->TextLength);
    // Without a text Windows shows no focus at all.
    if (s->Focused) {
        int width = CoreTextWidth(font, hwnd->Text, hwnd->TextLength);
        RECT focus = { x - 1, y, x + width + 1, y + height };
        if (focus.right > r.right)
            focus.right = r.right;
        DrawFocusDots(dc, &focus, CoreSysColour(COLOR_BTNTEXT));
    }
}

static void Paint(HWND hwnd, ButtonState *s, HDC dc)
{
    HGDIOBJ oldFont = SelectObject(dc, FontOf(s));
    if (IsCheckBox(hwnd))
        PaintCheckBox(hwnd, s, dc);
    else
        PaintPushButton(hwnd, s, dc);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// A change of state is drawn at once, outside WM_PAINT, as Windows draws
// it: the pushed look must show while the mouse button is still down.
static void RedrawNow(HWND hwnd, ButtonState *s)
{
    if (hwnd->Native || !IsWindowVisible(hwnd))
        return;
    HDC dc = GetDC(hwnd);
    if (!dc)
        return;
    Paint(hwnd, s, dc);
    ReleaseDC(hwnd, dc);
}

/* Pressing and clicking */

// Ends a press by the mouse or by Space: the button comes up, an automatic
// checkbox flips, the capture goes, and the parent hears of the click. The
// parent may destroy the button on the click, so nothing comes after it.
static void EndPress(HWND hwnd, ButtonState *s, int click)
{
    s->Tracking = 0;
    if (s->Pushed)
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
    s = StateOf(hwnd);
    if (click && s && TypeOf(hwnd) == BS_AUTOCHECKBOX)
        SendMessageA(hwnd, BM_SETCHECK, s->Check ? BST_UNCHECKED : BST_CHECKED, 0);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (click && StateOf(hwnd))
        CoreNotifyClick(hwnd);
}

static LRESULT OnLButtonDown(HWND hwnd, ButtonState *s)
{
    SetCapture(hwnd);
    s->Tracking = 1;
    SetFocus(hwnd);
    SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
    return 0;
}

static LRESULT OnMouseMove(HWND hwnd, ButtonState *s, LPARAM lParam)
{
    if (s->Tracking && GetCapture() == hwnd) {
        int inside = PointInClient(hwnd, lParam);
        if (inside != s->Pushed)
            SendMessageA(hwnd, BM_SETSTATE, inside, 0);
    }
    return 0;
}

static LRESULT OnLButtonUp(HWND hwnd, ButtonState *s, LPARAM lParam)
{
    if (s->Tracking)
        EndPress(hwnd, s, PointInClient(hwnd, lParam));
    return 0;
}

static LRESULT OnCaptureChanged(HWND hwnd, ButtonState *s, LPARAM lParam)
{
    if ((HWND)lParam == hwnd || !s->Tracking)
        return 0;
    s->Tracking = 0;
    if (s->Pushed)
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
    return 0;
}

// Space pushes the button and takes the capture, on its first press and
// on each repeat of a held key.
static LRESULT OnKeyDown(HWND hwnd, ButtonState *s, WPARAM wParam, LPARAM lParam)
{
    (void)s;
    if (wParam != VK_SPACE)
        return DefWindowProcA(hwnd, WM_KEYDOWN, wParam, lParam);
    SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
    if (CoreWindow(hwnd))
        SetCapture(hwnd);
    return 0;
}

static LRESULT OnKeyUp(HWND hwnd, ButtonState *s, WPARAM wParam, LPARAM lParam)
{
    if (wParam != VK_SPACE)
        return DefWindowProcA(hwnd, WM_KEYUP, wParam, lParam);
    if (s->Pushed)
        EndPress(hwnd, s, TRUE);
    return 0;
}

static LRESULT OnSetFocus(HWND hwnd, ButtonState *s)
{
    s->Focused = 1;
    RedrawNow(hwnd, s);
    return 0;
}

// Losing the focus in the middle of a press cancels it: no click.
static LRESULT OnKillFocus(HWND hwnd, ButtonState *s)
{
    s->Focused = 0;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    s = StateOf(hwnd);
    if (!s)
        return 0;
    s->Tracking = 0;
    if (s->Pushed)
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
    s = StateOf(hwnd);
    if (s)
        RedrawNow(hwnd, s);
    return 0;
}

/* Button messages */

static LRESULT OnSetCheck(HWND hwnd, ButtonState *s, WPARAM wParam)
{
    if (!IsCheckBox(hwnd))
        return 0;
    // A two-state checkbox takes any nonzero state as checked.
    int check = wParam ? BST_CHECKED : BST_UNCHECKED;
    if (check != s->Check) {
        s->Check = check;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_CHECKED);
        if (hwnd->Native)
            BackendSetControlCheck(hwnd->Native, check == BST_CHECKED);
        RedrawNow(hwnd, s);
    }
    return 0;
}

static LRESULT OnSetState(HWND hwnd, ButtonState *s, WPARAM wParam)
{
    int pushed = wParam ? 1 : 0;
    if (pushed != s->Pushed) {
        s->Pushed = pushed;
        if (hwnd->Native)
            BackendSetControlPushed(hwnd->Native, pushed);
        RedrawNow(hwnd, s);
    }
    return 0;
}

static LRESULT OnGetState(ButtonState *s)
{
    return (s->Pushed ? BST_PUSHED : 0) | (s->Focused ? BST_FOCUS : 0) | s->Check;
}

static LRESULT OnSetStyle(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    hwnd->Style = (hwnd->Style & ~(DWORD)BS_TYPEMASK) | ((DWORD)wParam & BS_TYPEMASK);
    if (hwnd->Native)
        BackendSetControlDefault(hwnd->Native, TypeOf(hwnd) == BS_DEFPUSHBUTTON);
    if (lParam)
        InvalidateRect(hwnd, NULL, TRUE);
    return 0;
}

// As on Windows, a programmed click is a press and a release at (0, 0),
// with no button held in either.
static LRESULT OnClick(HWND hwnd)
{
    SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
    if (CoreWindow(hwnd))
        CoreSendMayWait(hwnd, WM_LBUTTONUP, 0, 0);
    return 0;
}

static LRESULT OnGetDlgCode(HWND hwnd)
{
    if (IsCheckBox(hwnd))
        return DLGC_BUTTON;
    if (TypeOf(hwnd) == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

static LRESULT OnSetFont(HWND hwnd, ButtonState *s, WPARAM wParam, LPARAM lParam)
{
    s->Font = (HFONT)wParam;
    hwnd->Font = s->Font;
    CoreNativePlace(hwnd);
    if (LOWORD(lParam))
        InvalidateRect(hwnd, NULL, TRUE);
    return 0;
}

// A new text is drawn at once, as Windows draws it.
static LRESULT OnSetText(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(hwnd, WM_SETTEXT, wParam, lParam);
    CoreNativeText(hwnd, hwnd->Text, hwnd->TextLength);
    ButtonState *s = StateOf(hwnd);
    if (s)
        RedrawNow(hwnd, s);
    return result;
}

static void PaintState(HWND hwnd, void *state, HDC dc)
{
    Paint(hwnd, (ButtonState *)state, dc);
}

static LRESULT OnPaint(HWND hwnd, ButtonState *s, WPARAM wParam)
{
    if (hwnd->Native) {
        ValidateRect(hwnd, NULL);
        return 0;
    }
    CorePaintControl(hwnd, wParam, PaintState, s);
    return 0;
}

int CoreButtonChecked(HWND hwnd)
{
    ButtonState *s = StateOf(hwnd);
    return s && IsCheckBox(hwnd) && s->Check == BST_CHECKED;
}

/* Creation and destruction */

// Not as on Windows: the layer builds push buttons and checkboxes alone;
// radio buttons, three-state boxes, group boxes and the owner-drawn and
// other kinds are refused at creation (WM_CREATE answers -1) rather than
// shown as another kind.
static int IsBuilt(HWND hwnd)
{
    int type = TypeOf(hwnd);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_CHECKBOX ||
           type == BS_AUTOCHECKBOX;
}

static LRESULT OnCreate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (!IsBuilt(hwnd))
        return -1;
    int kind = IsCheckBox(hwnd) ? BACKEND_CHECKBOX
               : TypeOf(hwnd) == BS_DEFPUSHBUTTON ? BACKEND_DEFAULT_BUTTON
                                                  : BACKEND_PUSH_BUTTON;
    CoreNativeCreate(hwnd, kind, 0);
    CoreNativeText(hwnd, hwnd->Text, hwnd->TextLength);
    return DefWindowProcA(hwnd, WM_CREATE, wParam, lParam);
}

static LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    CoreNativeDestroy(hwnd);
    return DefWindowProcA(hwnd, WM_NCDESTROY, wParam, lParam);
}

static LRESULT ButtonMessage(HWND hwnd, void *state, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState *s = (ButtonState *)state;
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd, wParam, lParam);
    case WM_NCDESTROY:
        return OnNcDestroy(hwnd, wParam, lParam);
    case WM_PAINT:
        return OnPaint(hwnd, s, wParam);
    case WM_ERASEBKGND:
        return 1;   // WM_PAINT covers the whole button
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return OnLButtonDown(hwnd, s);
    case WM_MOUSEMOVE:
        return OnMouseMove(hwnd, s, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(hwnd, s, lParam);
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(hwnd, s, lParam);
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, s, wParam, lParam);
    case WM_KEYUP:
        return OnKeyUp(hwnd, s, wParam, lParam);
    case WM_SETFOCUS:
        return OnSetFocus(hwnd, s);
    case WM_KILLFOCUS:
        return OnKillFocus(hwnd, s);
    case WM_ENABLE:
        CoreNativePlace(hwnd);
        RedrawNow(hwnd, s);
        return 0;
    case WM_WINDOWPOSCHANGED:
        CoreNativePlace(hwnd);
        break;
    case WM_SETTEXT:
        return OnSetText(hwnd, wParam, lParam);
    case WM_SETFONT:
        return OnSetFont(hwnd, s, wParam, lParam);
    case WM_GETFONT:
        return (LRESULT)s->Font;
    case WM_GETDLGCODE:
        return OnGetDlgCode(hwnd);
    case BM_GETCHECK:
        return IsCheckBox(hwnd) ? s->Check : BST_UNCHECKED;
    case BM_SETCHECK:
        return OnSetCheck(hwnd, s, wParam);
    case BM_GETSTATE:
        return OnGetState(s);
    case BM_SETSTATE:
        return OnSetState(hwnd, s, wParam);
    case BM_SETSTYLE:
        return OnSetStyle(hwnd, wParam, lParam);
    case BM_CLICK:
        return OnClick(hwnd);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

extern const ControlClass ButtonClass = { sizeof(ButtonState), ButtonMessage };
