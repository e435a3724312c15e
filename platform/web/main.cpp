// Start-up of the page's program: WinMain with the four arguments it has
// on Windows, a show state of the default, and its result told to the page.
#include <windows.h>
#include "../backend.h"

extern "C" void WebEnded(int code);

int main(void)
{
    if (!BackendStart())
        return 1;
    char commandLine[1] = { 0 };
    int result = WinMain(GetModuleHandleA(NULL), NULL, commandLine, SW_SHOWDEFAULT);
    WebEnded(result);
    return result;
}
