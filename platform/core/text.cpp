// Window texts, lstrlenA and wsprintfA.
#include "core.h"

#include <stdarg.h>
#include <string.h>

int WINAPI lstrlenA(LPCSTR text)
{
    return text ? (int)strlen(text) : 0;
}

// A window's text comes from its procedure, as on Windows.
int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount)
{
    if (text && maxCount > 0)
        text[0] = 0;
    hwnd = CoreWindow(hwnd);
    if (!hwnd || !text || maxCount <= 0)
        return 0;
    return (int)SendMessageA(hwnd, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)text);
}

int WINAPI GetWindowTextLengthA(HWND hwnd)
{
    return (int)SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    return (BOOL)SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)text);
}

// wsprintfA: Windows' format language without floating point, at most
// 1024 bytes of output including the NUL. A width or precision beyond what
// fits is taken as the most that fits: the field is not cut before its
// end, and no figure overflows.
#define WSPRINTF_MAX 1024

struct Out {
    char *Buffer;
    int Length;
};

static void Put(Out *out, char c)
{
    if (out->Length < WSPRINTF_MAX - 1)
        out->Buffer[out->Length++] = c;
}

static void PutCopies(Out *out, char c, int count)
{
    while (count-- > 0)
        Put(out, c);
}

// A width or precision of the format, at most WSPRINTF_MAX - 1.
static int ReadFigure(const char **p)
{
    int figure = 0;
    for (; **p >= '0' && **p <= '9'; (*p)++)
        if (figure < WSPRINTF_MAX - 1)
            figure = figure * 10 + (**p - '0');
    return figure < WSPRINTF_MAX - 1 ? figure : WSPRINTF_MAX - 1;
}

// An integer: its sign or 0x prefix, zeros up to the precision, its
// digits, padded to the width; zero padding goes after the sign or prefix.
static void PutNumber(Out *out, const char *prefix, int zeros, const char *digits, int count,
                      int width, int left, char pad)
{
    int length = (int)strlen(prefix) + zeros + count;
    int fill = width > length ? width - length : 0;
    if (!left && pad == ' ')
        PutCopies(out, ' ', fill);
    for (; *prefix; prefix++)
        Put(out, *prefix);
    if (!left && pad == '0')
        PutCopies(out, '0', fill);
    PutCopies(out, '0', zeros);
    for (int i = 0; i < count; i++)
        Put(out, digits[i]);
    if (left)
        PutCopies(out, ' ', fill);
}

static void PutPadded(Out *out, const char *text, int length, int width, int left, char pad)
{
    int fill = width > length ? width - length : 0;
    if (!left)
        PutCopies(out, pad, fill);
    for (int i = 0; i < length; i++)
        Put(out, text[i]);
    if (left)
        PutCopies(out, ' ', fill);
}

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    Out out = { buffer, 0 };
    va_list args;
    va_start(args, format);
    for (const char *p = format; *p; p++) {
        if (*p != '%') {
            Put(&out, *p);
            continue;
        }
        const char *start = p++;
        int left = 0, zero = 0, alt = 0, width = 0, precision = -1;
        for (;; p++) {
            if (*p == '-')
                left = 1;
            else if (*p == '0')
                zero = 1;
            else if (*p == '#')
                alt = 1;
            else
                break;
        }
        width = ReadFigure(&p);
        if (*p == '.') {
            p++;
            precision = ReadFigure(&p);
        }
        while (*p == 'l' || *p == 'h')
            p++;
        char pad = zero && !left ? '0' : ' ';
        switch (*p) {
        case '%':
            Put(&out, '%');
            break;
        case 'c':
        case 'C': {
            char c = (char)va_arg(args, int);
            PutPadded(&out, &c, 1, width, left, pad);
            break;
        }
        case 's':
        case 'S': {
            const char *s = va_arg(args, const char *);
            if (!s)
                s = "(null)";
            int length = (int)strlen(s);
            if (precision >= 0 && length > precision)
                length = precision;
            PutPadded(&out, s, length, width, left, pad);
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': {
            unsigned int v = va_arg(args, unsigned int);
            int negative = 0;
            if ((*p == 'd' || *p == 'i') && (int)v < 0) {
                negative = 1;
                v = 0u - v;
            }
            unsigned base = (*p == 'x' || *p == 'X') ? 16 : 10;
            const char *set = *p == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            char digits[16];
            int r = (int)sizeof digits;
            do {
                digits[--r] = set[v % base];
                v /= base;
            } while (v);
            char prefix[3] = { 0, 0, 0 };
            if (negative)
                prefix[0] = '-';
            else if (alt && base == 16) {
                prefix[0] = '0';
                prefix[1] = *p;
            }
            int count = (int)sizeof digits - r;
            PutNumber(&out, prefix, precision > count ? precision - count : 0, digits + r, count,
                      width, left, precision >= 0 ? ' ' : pad);
            break;
        }
        default:
            // an unknown conversion is copied as it stands
            if (!*p)
                p--;
            for (const char *q = start; q <= p; q++)
                Put(&out, *q);
            break;
        }
    }
    va_end(args);
    out.Buffer[out.Length] = 0;
    return out.Length;
}
