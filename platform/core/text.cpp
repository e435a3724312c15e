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
// 1024 bytes of output including the NUL.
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

static void PutPadded(Out *out, const char *text, int length, int width, int left, char pad)
{
    int fill = width > length ? width - length : 0;
    if (!left) {
        // zero padding goes after a sign or a 0x prefix
        if (pad == '0' && length > 0 && (text[0] == '-')) {
            Put(out, *text++);
            length--;
        } else if (pad == '0' && length > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            Put(out, *text++);
            Put(out, *text++);
            length -= 2;
        }
        while (fill-- > 0)
            Put(out, pad);
    }
    for (int i = 0; i < length; i++)
        Put(out, text[i]);
    if (left)
        while (fill-- > 0)
            Put(out, ' ');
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
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        if (*p == '.') {
            precision = 0;
            for (p++; *p >= '0' && *p <= '9'; p++)
                precision = precision * 10 + (*p - '0');
        }
        while (*p == 'l' || *p == 'h')
            p++;
        char digits[40];
        int n = 0;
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
            char rev[16];
            int r = 0;
            do {
                rev[r++] = set[v % base];
                v /= base;
            } while (v);
            if (negative)
                digits[n++] = '-';
            if (alt && base == 16) {
                digits[n++] = '0';
                digits[n++] = *p;
            }
            for (int z = r; z < precision; z++)
                digits[n++] = '0';
            while (r)
                digits[n++] = rev[--r];
            PutPadded(&out, digits, n, width, left, precision >= 0 ? ' ' : pad);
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
