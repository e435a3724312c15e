// The ANSI code page of the layer, Windows-1252, and UTF-8, the toolkits'
// encoding. Characters that 1252 lacks take the system's best fit where it
// has one (fullwidth forms become their ASCII letters and digits), and '?'
// otherwise, as WideCharToMultiByte gives them.
#include "core.h"

#include <stdlib.h>

// 0x80 to 0x9F; the rest of 1252 is Latin-1. Unassigned bytes map to the
// C1 control of the same value, as Windows does.
static const unsigned short High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static int ByteFor(unsigned cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return (int)cp;
    for (int i = 0; i < 32; i++)
        if (High[i] == cp)
            return 0x80 + i;
    if (cp >= 0xFF01 && cp <= 0xFF5E)
        return (int)(cp - 0xFEE0);   // fullwidth ASCII
    if (cp == 0x3000 || cp == 0x2002 || cp == 0x2003 || cp == 0x2009)
        return ' ';
    if (cp == 0x2010 || cp == 0x2011 || cp == 0x2212)
        return '-';
    return '?';
}

// Reads one code point; a malformed sequence counts as one byte of '?':
// a stray continuation byte, a sequence cut short, one longer than its
// value needs (C0 80 is no NUL), a surrogate, a value above U+10FFFF.
static unsigned Decode(const unsigned char *s, int left, int *used)
{
    static const unsigned Least[5] = { 0, 0, 0x80, 0x800, 0x10000 };
    unsigned c = s[0];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    *used = 1;
    if (n == 0 || n > left)
        return '?';
    unsigned cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < n; i++) {
        if ((s[i] & 0xC0) != 0x80)
            return '?';
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < Least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return '?';
    *used = n;
    return cp;
}

int AnsiFromUtf8(const char *utf8, int length, char *ansi, int size)
{
    if (size <= 0)
        return 0;
    const unsigned char *s = (const unsigned char *)utf8;
    if (length < 0)
        for (length = 0; s[length]; length++) {
        }
    int out = 0;
    for (int i = 0; i < length && out < size - 1;) {
        int used;
        unsigned cp = Decode(s + i, length - i, &used);
        i += used;
        ansi[out++] = (char)ByteFor(cp);
    }
    ansi[out] = 0;
    return out;
}

int Utf8FromAnsi(const char *ansi, int length, char *utf8, int size)
{
    if (size <= 0)
        return 0;
    int out = 0;
    for (int i = 0; i < length; i++) {
        unsigned c = (unsigned char)ansi[i];
        unsigned cp = c >= 0x80 && c < 0xA0 ? High[c - 0x80] : c;
        int n = cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
        if (out + n > size - 1)
            break;
        if (n == 1)
            utf8[out++] = (char)cp;
        else if (n == 2) {
            utf8[out++] = (char)(0xC0 | (cp >> 6));
            utf8[out++] = (char)(0x80 | (cp & 0x3F));
        } else {
            utf8[out++] = (char)(0xE0 | (cp >> 12));
            utf8[out++] = (char)(0x80 | ((cp >> 6) & 0x3F));
            utf8[out++] = (char)(0x80 | (cp & 0x3F));
        }
    }
    utf8[out] = 0;
    return out;
}

// A text of any length in UTF-8, in a buffer that grows as needed; it
// stays valid until the next call.
const char *Utf8Text(const char *ansi, int length, int *utf8Length)
{
    static char *buffer;
    static int size;
    if (length < 0)
        length = 0;
    if (3 * length + 1 > size) {
        char *grown = (char *)realloc(buffer, (size_t)3 * length + 1);
        if (!grown) {
            *utf8Length = 0;
            return "";
        }
        buffer = grown;
        size = 3 * length + 1;
    }
    *utf8Length = Utf8FromAnsi(ansi, length, buffer, size);
    return buffer;
}
