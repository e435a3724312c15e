// The clipboard as the edit control sees it: text in the ANSI code page,
// held by the backend as UTF-8.
#include "core.h"

int CoreClipboardGet(char *ansi, int size)
{
    static char utf8[CORE_CLIPBOARD_UTF8];
    int n = BackendPaste(utf8, sizeof utf8);
    if (n < 0)
        return -1;
    return AnsiFromUtf8(utf8, n, ansi, size);
}

void CoreClipboardSet(const char *ansi, int length)
{
    int n;
    const char *utf8 = Utf8Text(ansi, length, &n);
    BackendCopy(utf8, n);
}
