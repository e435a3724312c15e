// The STATIC class: text broken into lines at spaces, as DrawText with
// DT_WORDBREAK breaks it, each line to the left, centred or to the right,
// and icons. Statics send no notifications and, without SS_NOTIFY, let the
// mouse through to what lies under them.
#include "core.h"

#include <stdlib.h>
#include <string.h>

#define DEFAULT_ICON_SIZE 32

struct StaticState {
    HFONT Font;         // WM_SETFONT; null for the system font
    HICON Icon;         // SS_ICON
};

static int IsIcon(HWND hwnd)
{
    return (hwnd->Style & SS_TYPEMASK) == SS_ICON;
}

static HFONT FontOf(const StaticState *s)
{
    return s->Font ? s->Font : CoreSystemFont();
}

/* Icons */

// An icon's name is a resource ordinal, its "#101" text, or a name.
static HICON IconNamed(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return NULL;
    if (IS_INTRESOURCE(name))
        return LoadIconA(instance, name);
    if (name[0] == '#')
        return LoadIconA(instance, MAKEINTRESOURCEA(atoi(name + 1)));
    return name[0] ? LoadIconA(instance, name) : NULL;
}

// The control takes the icon's size, as on Windows.
static HICON SetIcon(HWND hwnd, StaticState *s, HICON icon)
{
    HICON old = s->Icon;
    s->Icon = icon;
    if (icon) {
        int width = icon->Width > 0 ? icon->Width : DEFAULT_ICON_SIZE;
        int height = icon->Height > 0 ? icon->Height : DEFAULT_ICON_SIZE;
        SetWindowPos(hwnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd, NULL, TRUE);
    return old;
}

/* Text */

// Whether the first length characters of text fit in width pixels. The
// text is measured on growing prefixes, so that a long one is never
// measured whole.
static int TextFits(HFONT font, const char *text, int length, int width)
{
    for (int n = 16; n < length; n = n > length / 2 ? length : n * 2)
        if (CoreTextWidth(font, text, n) > width)
            return 0;
    return CoreTextWidth(font, text, length) <= width;
}

// The most characters from the start of text (at least one) that fit in
// width: a word too long for its line is broken between characters.
static int CharactersThatFit(HFONT font, const char *text, int length, int width)
{
    int low = 1, high = length;   // low always taken; high the upper bound
    while (low < high) {
        int middle = low + (high - low + 1) / 2;
        if (TextFits(font, text, middle, width))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Lays out the line that starts text: as many whole words as fit in width.
// Gives the characters to draw (*drawn, spaces at the break left off) and
// returns how many the line uses up, the break's spaces or line end
// included.
static int BreakLine(HFONT font, const char *text, int length, int width, int *drawn)
{
    int end = 0;
    while (end < length && text[end] != '\r' && text[end] != '\n')
        end++;
    int fit = 0;
    for (int at = 0; at < end;) {
        int word = at;
        while (word < end && text[word] == ' ')
            word++;
        while (word < end && text[word] != ' ')
            word++;
        if (!TextFits(font, text, word, width))
            break;
        fit = at = word;
    }
    if (fit == 0 && end > 0)
        fit = CharactersThatFit(font, text, end, width);
    int used = fit;
    *drawn = fit;
    while (*drawn > 0 && text[*drawn - 1] == ' ')
        (*drawn)--;
    if (used == end) {
        if (used < length && text[used] == '\r')
            used++;
        if (used < length && text[used] == '\n')
            used++;
    } else
        while (used < end && text[used] == ' ')
            used++;
    return used;
}

// The text as drawn: without SS_NOPREFIX an '&' marks the next character
// as a mnemonic and "&&" is one '&'. Windows hides the underline until the
// keyboard is used; the layer never shows it.
static int StripPrefixes(const char *text, int length, char *out)
{
    int n = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '&' && i + 1 < length)
            i++;
        else if (text[i] == '&')
            continue;
        out[n++] = text[i];
    }
    return n;
}

static void PaintText(HWND hwnd, StaticState *s, HDC dc, const RECT *client)
{
    const char *text = hwnd->Text;
    int length = hwnd->TextLength;
    char *stripped = NULL;
    if (!text || !length)
        return;
    if (!(hwnd->Style & SS_NOPREFIX) && memchr(text, '&', (size_t)length)) {
        stripped = (char *)malloc((size_t)length);
        if (stripped) {
            length = StripPrefixes(text, length, stripped);
            text = stripped;
        }
    }
    HFONT font = FontOf(s);
    int lineHeight = CoreFontMetrics(font)->tmHeight;
    int width = client->right - client->left;
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, CoreSysColour(COLOR_GRAYTEXT));
    // Lines below the control are clipped away; they are not laid out.
    DWORD align = hwnd->Style & SS_TYPEMASK;
    for (int y = client->top, at = 0; at < length && y < client->bottom; y += lineHeight) {
        int drawn;
        int used = BreakLine(font, text + at, length - at, width, &drawn);
        if (drawn) {
            int x = client->left;
            if (align != SS_LEFT) {
                int room = width - CoreTextWidth(font, text + at, drawn);
                x += align == SS_CENTER ? room / 2 : room;
            }
            TextOutA(dc, x, y, text + at, drawn);
        }
        at += used;
    }
    free(stripped);
}

static void Paint(HWND hwnd, StaticState *s, HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(s));
    HWND parent = GetParent(hwnd);
    HBRUSH brush = NULL;
    if (parent)
        brush = (HBRUSH)SendMessageA(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)hwnd);
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
    if (IsIcon(hwnd)) {
        if (s->Icon)
            DrawIcon(dc, 0, 0, s->Icon);
    } else
        PaintText(hwnd, s, dc, &client);
    if (oldFont)
        SelectObject(dc, oldFont);
}

/* Messages */

static void PaintState(HWND hwnd, void *state, HDC dc)
{
    Paint(hwnd, (StaticState *)state, dc);
}

static LRESULT OnPaint(HWND hwnd, StaticState *s, WPARAM wParam)
{
    CorePaintControl(hwnd, wParam, PaintState, s);
    return 0;
}

static LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const CREATESTRUCTA *cs = (const CREATESTRUCTA *)lParam;
    // An icon given by ordinal keeps its "#101" text as the window text.
    CREATESTRUCTA named;
    char ordinal[8];
    if (cs && cs->lpszName && IS_INTRESOURCE(cs->lpszName)) {
        named = *cs;
        wsprintfA(ordinal, "#%u", (unsigned)LOWORD(cs->lpszName));
        named.lpszName = ordinal;
        lParam = (LPARAM)&named;
    }
    return DefWindowProcA(hwnd, WM_NCCREATE, wParam, lParam);
}

// Not as on Windows: the layer builds text (left, centred or to the right)
// and icons alone; the frames, rectangles, bitmaps, owner-drawn and other
// kinds are refused at creation (WM_CREATE answers -1) rather than shown
// as text.
static int IsBuilt(HWND hwnd)
{
    DWORD type = hwnd->Style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_ICON;
}

static LRESULT OnCreate(HWND hwnd, StaticState *s, WPARAM wParam, LPARAM lParam)
{
    const CREATESTRUCTA *cs = (const CREATESTRUCTA *)lParam;
    if (!IsBuilt(hwnd))
        return -1;
    if (IsIcon(hwnd) && cs) {
        HICON icon = IconNamed(cs->hInstance, cs->lpszName);
        if (icon)
            SetIcon(hwnd, s, icon);
    }
    return DefWindowProcA(hwnd, WM_CREATE, wParam, lParam);
}

// An icon static's text names its icon.
static LRESULT OnSetText(HWND hwnd, StaticState *s, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(hwnd, WM_SETTEXT, wParam, lParam);
    if (IsIcon(hwnd))
        SetIcon(hwnd, s, IconNamed(hwnd->Instance, (LPCSTR)lParam));
    else
        InvalidateRect(hwnd, NULL, TRUE);
    return result;
}

static LRESULT OnSetFont(HWND hwnd, StaticState *s, WPARAM wParam, LPARAM lParam)
{
    s->Font = (HFONT)wParam;
    hwnd->Font = s->Font;
    if (LOWORD(lParam))
        InvalidateRect(hwnd, NULL, TRUE);
    return 0;
}

static LRESULT OnSetIcon(HWND hwnd, StaticState *s, WPARAM wParam)
{
    if (!IsIcon(hwnd))
        return 0;
    return (LRESULT)SetIcon(hwnd, s, (HICON)wParam);
}

static LRESULT StaticMessage(HWND hwnd, void *state, UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticState *s = (StaticState *)state;
    switch (message) {
    case WM_NCCREATE:
        return OnNcCreate(hwnd, wParam, lParam);
    case WM_CREATE:
        return OnCreate(hwnd, s, wParam, lParam);
    case WM_PAINT:
        return OnPaint(hwnd, s, wParam);
    case WM_ERASEBKGND:
        return 1;   // WM_PAINT covers the whole control
    case WM_NCHITTEST:
        if (!(hwnd->Style & SS_NOTIFY))
            return HTTRANSPARENT;
        break;
    case WM_ENABLE:
        InvalidateRect(hwnd, NULL, TRUE);
        return 0;
    case WM_SETTEXT:
        return OnSetText(hwnd, s, wParam, lParam);
    case WM_SETFONT:
        return OnSetFont(hwnd, s, wParam, lParam);
    case WM_GETFONT:
        return (LRESULT)s->Font;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON:
        return OnSetIcon(hwnd, s, wParam);
    case STM_GETICON:
        return (LRESULT)s->Icon;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

extern const ControlClass StaticClass = { sizeof(StaticState), StaticMessage };
