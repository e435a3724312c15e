// The EDIT class, single-line only. As on Windows the control keeps its own
// text, answering WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH from it; the
// window record's copy is kept in step for the rest of the layer.
#include "core.h"

#include <stdlib.h>
#include <string.h>

// The clipboard, in the ANSI code page (clipboard.cpp).
int CoreClipboardGet(char *ansi, int size);
void CoreClipboardSet(const char *ansi, int length);

#define DEFAULT_LIMIT 30000        // EM_GETLIMITTEXT of a new control
#define MAX_LIMIT 0x7FFFFFFE       // what EM_LIMITTEXT 0 sets for a single-line control
#define MARGIN 1                   // between the border and the text, on each side

struct EditState {
    char *Text;         // NUL-terminated, never null
    int Length;
    int Limit;          // for typing, pasting and EM_REPLACESEL; WM_SETTEXT ignores it
    int Anchor, Caret;  // the selection runs from Anchor to Caret, where the caret is
    int First;          // the first character shown; only ES_AUTOHSCROLL moves it
    int Focused;
    int Tracking;       // selecting with the mouse, the capture ours
    int Border;         // created with WS_BORDER: the control draws it in its client area
    HFONT Font;         // WM_SETFONT; null for the system font
};

static EditState *StateOf(HWND hwnd)
{
    return (EditState *)hwnd->Data;
}

static HFONT FontOf(const EditState *s)
{
    return s->Font ? s->Font : CoreSystemFont();
}

static int SelStart(const EditState *s)
{
    return s->Anchor < s->Caret ? s->Anchor : s->Caret;
}

static int SelEnd(const EditState *s)
{
    return s->Anchor < s->Caret ? s->Caret : s->Anchor;
}

static int IsReadOnly(HWND hwnd)
{
    return (hwnd->Style & ES_READONLY) != 0;
}

static int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

/* Measuring */

// Within the client area, inside the border the control draws.
static void InsideBorder(HWND hwnd, const EditState *s, RECT *r)
{
    GetClientRect(hwnd, r);
    if (s->Border) {
        r->left++;
        r->top++;
        r->right--;
        r->bottom--;
    }
}

// The width the text may take: inside the border, less the margins.
static int FormatWidth(HWND hwnd, const EditState *s)
{
    RECT r;
    InsideBorder(hwnd, s, &r);
    return r.right - r.left - 2 * MARGIN;
}

// Windows leaves a pixel between the border and the text only in a control
// tall enough for one above and one below the line; in a control of just
// the line's height the text starts on the border's row.
static int TextTop(HWND hwnd, const EditState *s, int lineHeight)
{
    RECT r;
    if (!s->Border)
        return 0;
    InsideBorder(hwnd, s, &r);
    return r.top + (r.bottom - r.top >= lineHeight + 2 ? 1 : -1);
}

// Where the text starts across: inside the border, after the margin.
static int TextLeft(const EditState *s)
{
    return (s->Border ? 1 : 0) + MARGIN;
}

static int NextPrefix(int n, int length)
{
    return n > length / 2 ? length : n * 2;
}

// Whether the first length characters of text fit in width pixels. The
// text is measured on growing prefixes and the measuring stops as soon as
// one is too wide, so that a long text is never measured whole.
static int TextFits(HFONT font, const char *text, int length, int width)
{
    for (int n = 16; n < length; n = NextPrefix(n, length))
        if (CoreTextWidth(font, text, n) > width)
            return 0;
    return CoreTextWidth(font, text, length) <= width;
}

// How many characters of text reach at least width pixels: all of them
// when the text is narrower. Enough to draw, or to hit-test, that width.
static int CoverCount(HFONT font, const char *text, int length, int width)
{
    int n = length < 16 ? length : 16;
    while (n < length && CoreTextWidth(font, text, n) <= width)
        n = NextPrefix(n, length);
    return n;
}

// The character boundary nearest to x (client coordinates). Left of the
// text it is the character before the first shown, so that a drag there
// scrolls back.
static int CharFromX(EditState *s, int x)
{
    HFONT font = FontOf(s);
    const char *text = s->Text + s->First;
    int px = x - TextLeft(s);
    if (px < 0)
        return s->First > 0 ? s->First - 1 : 0;
    int n = CoverCount(font, text, s->Length - s->First, px);
    if (CoreTextWidth(font, text, n) <= px)
        return s->First + n;
    int low = 0, high = n;   // low is at most px wide, high wider
    while (high - low > 1) {
        int middle = low + (high - low) / 2;
        if (CoreTextWidth(font, text, middle) <= px)
            low = middle;
        else
            high = middle;
    }
    int before = px - CoreTextWidth(font, text, low);
    int after = CoreTextWidth(font, text, high) - px;
    return s->First + (before <= after ? low : high);
}

// With ES_AUTOHSCROLL the text scrolls as little as keeps the caret in the
// format width, and space freed at the end is filled from the left. Windows
// scrolls by larger steps; what the program sees is the same.
static void ScrollToCaret(HWND hwnd, EditState *s)
{
    if (!(hwnd->Style & ES_AUTOHSCROLL)) {
        s->First = 0;
        return;
    }
    HFONT font = FontOf(s);
    int width = FormatWidth(hwnd, s) - 1;   // the caret's own pixel
    if (s->First > s->Caret)
        s->First = s->Caret;
    if (!TextFits(font, s->Text + s->First, s->Caret - s->First, width)) {
        // Characters kept before the caret: low of them fit, high do not.
        int low = 0, high = s->Caret - s->First;
        while (high - low > 1) {
            int middle = low + (high - low) / 2;
            if (TextFits(font, s->Text + s->Caret - middle, middle, width))
                low = middle;
            else
                high = middle;
        }
        s->First = s->Caret - low;
    }
    while (s->First > 0 && TextFits(font, s->Text + s->First - 1, s->Length - s->First + 1, width))
        s->First--;
}

/* Changing the text */

// Puts count characters of insert in place of the text from start to end.
// False, the text unchanged, when memory runs out.
static int Splice(EditState *s, int start, int end, const char *insert, int count)
{
    size_t length = (size_t)(s->Length - (end - start)) + (size_t)count;
    if (length > MAX_LIMIT)
        return 0;
    char *text = (char *)malloc(length + 1);
    if (!text)
        return 0;
    memcpy(text, s->Text, (size_t)start);
    memcpy(text + start, insert, (size_t)count);
    memcpy(text + start + count, s->Text + end, (size_t)(s->Length - end));
    text[length] = 0;
    free(s->Text);
    s->Text = text;
    s->Length = (int)length;
    return 1;
}

// The one place for the notifications of a change, by the user or by the
// program: EN_UPDATE before the control shows it, then EN_CHANGE.
static void NotifyChanged(HWND hwnd)
{
    CoreNotifyParent(hwnd, EN_UPDATE);
    if (StateOf(hwnd))
        CoreNotifyParent(hwnd, EN_CHANGE);
}

// After any change of text, caret or selection. A native control is told
// the text and the selection, and is painted all the same: its paint asks
// the parent for its colours, as on Windows.
static void Refresh(HWND hwnd, EditState *s)
{
    ScrollToCaret(hwnd, s);
    CoreAccessChanged(hwnd, ACCESS_SELECTION, 0);
    if (hwnd->Native && !CoreNativeFromUser) {
        CoreNativeText(hwnd, s->Text, s->Length);
        BackendSetControlSelection(hwnd->Native, s->Anchor, s->Caret);
    }
    InvalidateRect(hwnd, NULL, TRUE);
}

static void TextChanged(HWND hwnd, EditState *s)
{
    CoreSetWindowText(hwnd, s->Text, s->Length);
    Refresh(hwnd, s);
    NotifyChanged(hwnd);
}

// The composed line with k characters of text inserted at start: whether
// it fits the format width.
static int LineFits(HFONT font, char *line, int start, const char *text, int k, const char *tail,
                    int tailLength, int width)
{
    memcpy(line + start, text, (size_t)k);
    memcpy(line + start + k, tail, (size_t)tailLength);
    return TextFits(font, line, start + k + tailLength, width);
}

// How many of the count characters of text, put in place of the text from
// start to end, still let the whole line fit the format width.
static int CountThatFits(HWND hwnd, EditState *s, int start, int end, const char *text, int count)
{
    HFONT font = FontOf(s);
    int width = FormatWidth(hwnd, s);
    int tailLength = s->Length - end;
    char *line = (char *)malloc((size_t)start + (size_t)count + (size_t)tailLength + 1);
    if (!line)
        return 0;
    memcpy(line, s->Text, (size_t)start);
    const char *tail = s->Text + end;
    int low = -1, high = count;   // low characters fit (none at all for -1), high do not
    if (LineFits(font, line, start, text, count, tail, tailLength, width))
        low = count;
    while (high - low > 1) {
        int middle = low + (high - low) / 2;
        if (LineFits(font, line, start, text, middle, tail, tailLength, width))
            low = middle;
        else
            high = middle;
    }
    free(line);
    return low < 0 ? 0 : low;
}

// What typing, pasting and EM_REPLACESEL put in place of the selection: no
// more than the limit allows and, without ES_AUTOHSCROLL, no more than lets
// the line fit the format width; characters come off the end of the
// inserted text, and EN_MAXTEXT says so.
static void InsertText(HWND hwnd, EditState *s, const char *text, int length)
{
    int start = SelStart(s), end = SelEnd(s);
    int count = Clamp(s->Limit - (s->Length - (end - start)), 0, length);
    if (!(hwnd->Style & ES_AUTOHSCROLL))
        count = CountThatFits(hwnd, s, start, end, text, count);
    int changed = (count > 0 || start < end) && Splice(s, start, end, text, count);
    if (changed) {
        s->Anchor = s->Caret = start + count;
        CoreSetWindowText(hwnd, s->Text, s->Length);
        Refresh(hwnd, s);
    }
    if (count < length)
        CoreNotifyParent(hwnd, EN_MAXTEXT);
    if (changed && StateOf(hwnd))
        NotifyChanged(hwnd);
}

static void DeleteRange(HWND hwnd, EditState *s, int start, int end)
{
    if (start >= end || !Splice(s, start, end, "", 0))
        return;
    s->Anchor = s->Caret = start;
    TextChanged(hwnd, s);
}

/* Caret and selection */

static void MoveCaret(HWND hwnd, EditState *s, int to, int extend)
{
    to = Clamp(to, 0, s->Length);
    if (to == s->Caret && (extend || s->Anchor == s->Caret))
        return;
    s->Caret = to;
    if (!extend)
        s->Anchor = to;
    Refresh(hwnd, s);
}

static int WordBefore(const EditState *s, int at)
{
    while (at > 0 && s->Text[at - 1] == ' ')
        at--;
    while (at > 0 && s->Text[at - 1] != ' ')
        at--;
    return at;
}

static int WordAfter(const EditState *s, int at)
{
    while (at < s->Length && s->Text[at] != ' ')
        at++;
    while (at < s->Length && s->Text[at] == ' ')
        at++;
    return at;
}

// The word (or the run of spaces) at a character boundary.
static void SelectWordAt(EditState *s, int at)
{
    int space = at < s->Length ? s->Text[at] == ' ' : at > 0 && s->Text[at - 1] == ' ';
    int start = at, end = at;
    while (start > 0 && (s->Text[start - 1] == ' ') == space)
        start--;
    while (end < s->Length && (s->Text[end] == ' ') == space)
        end++;
    s->Anchor = start;
    s->Caret = end;
}

/* The clipboard */

// The clipboard's text up to its first line break, which a single-line
// control keeps; null when the clipboard holds no text. One read takes all
// a paste can: asked again, the owner would have to send it all again.
static char *ClipboardLine(int *length)
{
    char *buffer = (char *)malloc(CORE_CLIPBOARD_UTF8);
    if (!buffer)
        return NULL;
    int n = CoreClipboardGet(buffer, CORE_CLIPBOARD_UTF8);
    if (n < 0) {
        free(buffer);
        return NULL;
    }
    int line = 0;
    while (line < n && buffer[line] && buffer[line] != '\r' && buffer[line] != '\n')
        line++;
    *length = line;
    return buffer;
}

static LRESULT OnCopy(EditState *s)
{
    int start = SelStart(s), end = SelEnd(s);
    if (start < end)
        CoreClipboardSet(s->Text + start, end - start);
    return 0;
}

static LRESULT OnClear(HWND hwnd, EditState *s)
{
    if (!IsReadOnly(hwnd))
        DeleteRange(hwnd, s, SelStart(s), SelEnd(s));
    return 0;
}

static LRESULT OnCut(HWND hwnd, EditState *s)
{
    if (IsReadOnly(hwnd))
        return 0;
    OnCopy(s);
    return OnClear(hwnd, s);
}

// Pasted text is not filtered by ES_NUMBER, as on Windows.
static LRESULT OnPaste(HWND hwnd, EditState *s)
{
    if (IsReadOnly(hwnd))
        return 0;
    int length;
    char *line = ClipboardLine(&length);
    if (!line)
        return 0;
    InsertText(hwnd, s, line, length);
    free(line);
    return 0;
}

/* Keyboard */

static LRESULT OnKeyDown(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    int shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    switch (wParam) {
    case VK_LEFT:
    case VK_UP:     // a single line has no line above: Up and Down move as Left and Right
        MoveCaret(hwnd, s, control ? WordBefore(s, s->Caret) : s->Caret - 1, shift);
        return 0;
    case VK_RIGHT:
    case VK_DOWN:
        MoveCaret(hwnd, s, control ? WordAfter(s, s->Caret) : s->Caret + 1, shift);
        return 0;
    case VK_HOME:
        MoveCaret(hwnd, s, 0, shift);
        return 0;
    case VK_END:
        MoveCaret(hwnd, s, s->Length, shift);
        return 0;
    case VK_DELETE:
        if (shift)
            SendMessageA(hwnd, WM_CUT, 0, 0);
        else if (!IsReadOnly(hwnd)) {
            int start = SelStart(s), end = SelEnd(s);
            if (start == end && end < s->Length)
                end++;
            DeleteRange(hwnd, s, start, end);
        }
        return 0;
    case VK_INSERT:
        if (shift)
            SendMessageA(hwnd, WM_PASTE, 0, 0);
        else if (control)
            SendMessageA(hwnd, WM_COPY, 0, 0);
        return 0;
    }
    return DefWindowProcA(hwnd, WM_KEYDOWN, wParam, lParam);
}

static LRESULT OnBackspace(HWND hwnd, EditState *s)
{
    if (IsReadOnly(hwnd))
        return 0;
    int start = SelStart(s), end = SelEnd(s);
    if (start == end && start > 0)
        start--;
    DeleteRange(hwnd, s, start, end);
    return 0;
}

// Characters in the ANSI code page. Enter, Tab and Esc, which the dialog
// manager takes before they get here, and the other control characters
// are ignored; undo (Ctrl+Z) is not kept.
static LRESULT OnChar(HWND hwnd, EditState *s, WPARAM wParam)
{
    if (wParam > 0xFF)
        return 0;
    unsigned char c = (unsigned char)wParam;
    switch (c) {
    case 0x01:   // Ctrl+A
        s->Anchor = 0;
        s->Caret = s->Length;
        Refresh(hwnd, s);
        return 0;
    case 0x03:   // Ctrl+C
        SendMessageA(hwnd, WM_COPY, 0, 0);
        return 0;
    case 0x16:   // Ctrl+V
        SendMessageA(hwnd, WM_PASTE, 0, 0);
        return 0;
    case 0x18:   // Ctrl+X
        SendMessageA(hwnd, WM_CUT, 0, 0);
        return 0;
    case VK_BACK:
        return OnBackspace(hwnd, s);
    }
    if (c < 0x20 || IsReadOnly(hwnd))
        return 0;
    if ((hwnd->Style & ES_NUMBER) && (c < '0' || c > '9')) {
        MessageBeep(MB_OK);
        return 0;
    }
    char typed = (char)c;
    InsertText(hwnd, s, &typed, 1);
    return 0;
}

/* Mouse */

static LRESULT OnLButtonDown(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    int at = CharFromX(s, (short)LOWORD(lParam));
    SetCapture(hwnd);
    s->Tracking = 1;
    s->Caret = at;
    if (!(wParam & MK_SHIFT))
        s->Anchor = at;
    Refresh(hwnd, s);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    return 0;
}

static LRESULT OnLButtonDblClk(HWND hwnd, EditState *s, LPARAM lParam)
{
    SelectWordAt(s, CharFromX(s, (short)LOWORD(lParam)));
    Refresh(hwnd, s);
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    return 0;
}

static LRESULT OnMouseMove(HWND hwnd, EditState *s, LPARAM lParam)
{
    if (!s->Tracking || GetCapture() != hwnd)
        return 0;
    int at = CharFromX(s, (short)LOWORD(lParam));
    if (at != s->Caret) {
        s->Caret = at;
        Refresh(hwnd, s);
    }
    return 0;
}

static LRESULT OnLButtonUp(HWND hwnd, EditState *s)
{
    if (s->Tracking) {
        s->Tracking = 0;
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    return 0;
}

static LRESULT OnCaptureChanged(HWND hwnd, EditState *s, LPARAM lParam)
{
    if ((HWND)lParam != hwnd)
        s->Tracking = 0;
    return 0;
}

/* Focus */

// Without ES_NOHIDESEL the selection shows only while focused.
static LRESULT OnSetFocus(HWND hwnd, EditState *s)
{
    s->Focused = 1;
    InvalidateRect(hwnd, NULL, TRUE);
    CoreNotifyParent(hwnd, EN_SETFOCUS);
    return 0;
}

static LRESULT OnKillFocus(HWND hwnd, EditState *s)
{
    s->Focused = 0;
    if (s->Tracking && GetCapture() == hwnd)
        ReleaseCapture();
    s = StateOf(hwnd);
    if (!s)
        return 0;
    s->Tracking = 0;
    InvalidateRect(hwnd, NULL, TRUE);
    CoreNotifyParent(hwnd, EN_KILLFOCUS);
    return 0;
}

/* Window text */

// WM_SETTEXT keeps any length whole: neither the limit nor the width cut
// it. The caret goes to the start.
static LRESULT OnSetText(HWND hwnd, EditState *s, LPARAM lParam)
{
    const char *text = lParam ? (const char *)lParam : "";
    size_t length = strlen(text);
    if (length > MAX_LIMIT || !Splice(s, 0, s->Length, text, (int)length))
        return FALSE;
    s->Anchor = s->Caret = s->First = 0;
    TextChanged(hwnd, s);
    return TRUE;
}

static LRESULT OnGetText(EditState *s, WPARAM wParam, LPARAM lParam)
{
    char *buffer = (char *)lParam;
    if (!buffer || !wParam)
        return 0;
    int n = (WPARAM)s->Length < wParam - 1 ? s->Length : (int)(wParam - 1);
    memcpy(buffer, s->Text, (size_t)n);
    buffer[n] = 0;
    return n;
}

/* Edit messages */

static LRESULT OnGetSel(EditState *s, WPARAM wParam, LPARAM lParam)
{
    DWORD start = (DWORD)SelStart(s), end = (DWORD)SelEnd(s);
    if (wParam)
        *(DWORD *)wParam = start;
    if (lParam)
        *(DWORD *)lParam = end;
    return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELONG(start, end);
}

// A start of -1 takes the selection away and leaves the caret; any other
// position past the text (-1 for the end included) is the end of the text.
// A start after the end selects backwards, the caret at the end given.
static LRESULT OnSetSel(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    int start = (int)(INT_PTR)wParam, end = (int)lParam;
    if (start == -1)
        s->Anchor = s->Caret;
    else {
        s->Anchor = start < 0 || start > s->Length ? s->Length : start;
        s->Caret = end < 0 || end > s->Length ? s->Length : end;
    }
    Refresh(hwnd, s);
    return 1;
}

static LRESULT OnReplaceSel(HWND hwnd, EditState *s, LPARAM lParam)
{
    const char *text = lParam ? (const char *)lParam : "";
    size_t length = strlen(text);
    InsertText(hwnd, s, text, length > MAX_LIMIT ? MAX_LIMIT : (int)length);
    return 1;
}

static LRESULT OnLimitText(EditState *s, WPARAM wParam)
{
    s->Limit = wParam == 0 || wParam > MAX_LIMIT ? MAX_LIMIT : (int)wParam;
    return 0;
}

// The style is changed as the program would change it, with its messages.
static LRESULT OnSetReadOnly(HWND hwnd, WPARAM wParam)
{
    DWORD style = hwnd->Style;
    SetWindowLongA(hwnd, GWL_STYLE, (LONG)(wParam ? style | ES_READONLY : style & ~(DWORD)ES_READONLY));
    InvalidateRect(hwnd, NULL, TRUE);
    return TRUE;
}

static LRESULT OnSetFont(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    s->Font = (HFONT)wParam;
    hwnd->Font = s->Font;
    CoreNativePlace(hwnd);
    ScrollToCaret(hwnd, s);
    if (LOWORD(lParam))
        InvalidateRect(hwnd, NULL, TRUE);
    return 0;
}

/* Painting */

// A read-only or disabled control is coloured as a static, as on Windows.
static HBRUSH AskColours(HWND hwnd, HDC dc)
{
    int asStatic = IsReadOnly(hwnd) || !IsWindowEnabled(hwnd);
    HWND parent = GetParent(hwnd);
    HBRUSH brush = NULL;
    if (parent)
        brush = (HBRUSH)SendMessageA(parent, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                     (WPARAM)dc, (LPARAM)hwnd);
    return brush ? brush : GetSysColorBrush(asStatic ? COLOR_3DFACE : COLOR_WINDOW);
}

// A border as Windows draws a WS_BORDER field's, in its client area.
static void DrawBorder(HDC dc, const RECT *client)
{
    COLORREF black = CoreSysColour(COLOR_WINDOWFRAME);
    RECT edges[4] = { { client->left, client->top, client->right, client->top + 1 },
                      { client->left, client->bottom - 1, client->right, client->bottom },
                      { client->left, client->top, client->left + 1, client->bottom },
                      { client->right - 1, client->top, client->right, client->bottom } };
    for (int i = 0; i < 4; i++)
        CoreFillRect(dc, &edges[i], black);
}

// Only the characters that reach into the area inside the border are
// drawn, and the border last, over what reaches it. The caret is a line of
// the font's height, drawn, not blinking.
static void Paint(HWND hwnd, EditState *s, HDC dc)
{
    RECT client, inside;
    GetClientRect(hwnd, &client);
    InsideBorder(hwnd, s, &inside);
    HFONT font = FontOf(s);
    int height = CoreFontMetrics(font)->tmHeight;
    HGDIOBJ oldFont = SelectObject(dc, font);
    FillRect(dc, &client, AskColours(hwnd, dc));
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, CoreSysColour(COLOR_GRAYTEXT));

    int top = TextTop(hwnd, s, height), left = TextLeft(s);
    const char *text = s->Text + s->First;
    int shown = CoverCount(font, text, s->Length - s->First, inside.right - inside.left - MARGIN);
    int from = Clamp(SelStart(s) - s->First, 0, shown), to = Clamp(SelEnd(s) - s->First, 0, shown);
    if (!s->Focused || from >= to)
        TextOutA(dc, left, top, text, shown);
    else {
        int xFrom = left + CoreTextWidth(font, text, from);
        int xTo = left + CoreTextWidth(font, text, to);
        TextOutA(dc, left, top, text, from);
        RECT band = { xFrom, top, xTo, top + height };
        CoreFillRect(dc, &band, CoreSysColour(COLOR_HIGHLIGHT));
        COLORREF oldText = SetTextColor(dc, CoreSysColour(COLOR_HIGHLIGHTTEXT));
        COLORREF oldBack = SetBkColor(dc, CoreSysColour(COLOR_HIGHLIGHT));
        TextOutA(dc, xFrom, top, text + from, to - from);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
        TextOutA(dc, xTo, top, text + to, shown - to);
    }

    int caret = s->Caret - s->First;
    if (s->Focused && caret >= 0 && caret <= shown) {
        int x = left + CoreTextWidth(font, text, caret);
        RECT line = { x, top, x + 1, top + height };
        CoreFillRect(dc, &line, CoreSysColour(COLOR_WINDOWTEXT));
    }
    if (s->Border)
        DrawBorder(dc, &client);
    if (oldFont)
        SelectObject(dc, oldFont);
}

static void PaintState(HWND hwnd, void *state, HDC dc)
{
    Paint(hwnd, (EditState *)state, dc);
}

static LRESULT OnPaint(HWND hwnd, EditState *s, WPARAM wParam)
{
    if (hwnd->Native) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            BackendSetControlColour(hwnd->Native, CoreBrushColour(AskColours(hwnd, dc)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    CorePaintControl(hwnd, wParam, PaintState, s);
    return 0;
}

void CoreEditSelection(HWND hwnd, int *anchor, int *caret)
{
    EditState *s = StateOf(hwnd);
    *anchor = s ? s->Anchor : 0;
    *caret = s ? s->Caret : 0;
}

/* Creation and destruction */

static LRESULT OnNcCreate(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    if (!(s->Text = (char *)calloc(1, 1)))
        return FALSE;
    s->Limit = DEFAULT_LIMIT;
    // As on Windows, a WS_BORDER field loses the style bit and its
    // non-client frame, and draws the border inside its client area.
    if (hwnd->Style & WS_BORDER) {
        s->Border = 1;
        hwnd->Style &= ~WS_BORDER;
        CoreFrameFor(hwnd->Style, hwnd->ExStyle, (hwnd->Style & WS_CHILD) != 0, &hwnd->Frame);
    }
    LRESULT result = DefWindowProcA(hwnd, WM_NCCREATE, wParam, lParam);
    if (!result)
        free(s->Text);
    return result;
}

// The text given at creation is taken without notifications, the caret at
// its start.
static LRESULT OnCreate(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    const CREATESTRUCTA *cs = (const CREATESTRUCTA *)lParam;
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        size_t length = strlen(cs->lpszName);
        if (length > MAX_LIMIT || !Splice(s, 0, s->Length, cs->lpszName, (int)length))
            return -1;
        CoreSetWindowText(hwnd, s->Text, s->Length);
    }
    CoreNativeCreate(hwnd, BACKEND_EDIT,
                     (IsReadOnly(hwnd) ? BACKEND_CONTROL_READONLY : 0) |
                         (s->Border ? BACKEND_CONTROL_BORDER : 0) |
                         ((hwnd->Style & ES_NUMBER) ? BACKEND_CONTROL_NUMBER : 0));
    if (hwnd->Native)
        Refresh(hwnd, s);
    return DefWindowProcA(hwnd, WM_CREATE, wParam, lParam);
}

static LRESULT OnNcDestroy(HWND hwnd, EditState *s, WPARAM wParam, LPARAM lParam)
{
    CoreNativeDestroy(hwnd);
    free(s->Text);
    return DefWindowProcA(hwnd, WM_NCDESTROY, wParam, lParam);
}

static LRESULT EditMessage(HWND hwnd, void *state, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState *s = (EditState *)state;
    switch (message) {
    case WM_NCCREATE:
        return OnNcCreate(hwnd, s, wParam, lParam);
    case WM_CREATE:
        return OnCreate(hwnd, s, wParam, lParam);
    case WM_NCDESTROY:
        return OnNcDestroy(hwnd, s, wParam, lParam);
    case WM_PAINT:
        return OnPaint(hwnd, s, wParam);
    case WM_ERASEBKGND:
        return 1;   // WM_PAINT fills the background in the parent's colour
    case WM_SETTEXT:
        return OnSetText(hwnd, s, lParam);
    case WM_GETTEXT:
        return OnGetText(s, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return s->Length;
    case WM_SETFONT:
        return OnSetFont(hwnd, s, wParam, lParam);
    case WM_GETFONT:
        return (LRESULT)s->Font;
    case WM_SIZE:
        Refresh(hwnd, s);
        break;
    case WM_ENABLE:
        CoreNativePlace(hwnd);
        InvalidateRect(hwnd, NULL, TRUE);
        return 0;
    case WM_WINDOWPOSCHANGED:
        CoreNativePlace(hwnd);
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
        return OnSetFocus(hwnd, s);
    case WM_KILLFOCUS:
        return OnKillFocus(hwnd, s);
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, s, wParam, lParam);
    case WM_CHAR:
        return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(hwnd, s, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDblClk(hwnd, s, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(hwnd, s, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(hwnd, s);
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(hwnd, s, lParam);
    case WM_CUT:
        return OnCut(hwnd, s);
    case WM_COPY:
        return OnCopy(s);
    case WM_PASTE:
        return OnPaste(hwnd, s);
    case WM_CLEAR:
        return OnClear(hwnd, s);
    case EM_GETSEL:
        return OnGetSel(s, wParam, lParam);
    case EM_SETSEL:
        return OnSetSel(hwnd, s, wParam, lParam);
    case EM_REPLACESEL:
        return OnReplaceSel(hwnd, s, lParam);
    case EM_LIMITTEXT:
        return OnLimitText(s, wParam);
    case EM_GETLIMITTEXT:
        return s->Limit;
    case EM_SETREADONLY:
        return OnSetReadOnly(hwnd, wParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

extern const ControlClass EditClass = { sizeof(EditState), EditMessage };
