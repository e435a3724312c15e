// Start-up of the Linux program: WinMain with the same four arguments as on
// Windows, and its result as the exit code. The show state is the X
// convention's: -iconic starts minimised, as a shortcut's "Run: Minimized"
// does on Windows; the command line WinMain sees holds the other arguments.
#include <windows.h>
#include "../backend.h"

#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    int show = SW_SHOWDEFAULT;
    size_t size = 1;
    for (int i = 1; i < argc; i++)
        size += strlen(argv[i]) + 1;
    char *commandLine = (char *)malloc(size);
    if (!commandLine)
        return 1;
    // One pass, each argument copied at the end of the last.
    char *end = commandLine;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "-iconic")) {
            show = SW_SHOWMINIMIZED;
            continue;
        }
        if (end > commandLine)
            *end++ = ' ';
        size_t length = strlen(argv[i]);
        memcpy(end, argv[i], length);
        end += length;
    }
    *end = 0;
    if (!BackendStart()) {
        free(commandLine);
        return 1;
    }
    int result = WinMain(GetModuleHandleA(NULL), NULL, commandLine, show);
    free(commandLine);
    return result;
}
