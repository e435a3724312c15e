// Start-up of the Linux program: WinMain with the same four arguments as on
// Windows, and its result as the exit code. The show state is normal unless
// VASKEREL_SHOW names another (a number, e.g. 2 for minimised). The X
// display is opened first: without it there is nothing to start.
#include <windows.h>

#include "display.h"

#include <stdlib.h>
#include <string.h>

// The name the program was started by, without its folder, for messages.
static const char *BaseName(const char *path)
{
    if (!path)
        return NULL;
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int main(int argc, char **argv)
{
    if (!LayerOpenDisplay(BaseName(argv[0])))
        return 1;
    static char commandLine[1024];
    for (int i = 1; i < argc; i++) {
        if (strlen(commandLine) + strlen(argv[i]) + 2 >= sizeof commandLine)
            break;
        if (i > 1)
            strcat(commandLine, " ");
        strcat(commandLine, argv[i]);
    }
    int show = SW_SHOWDEFAULT;
    const char *state = getenv("VASKEREL_SHOW");
    if (state && *state)
        show = atoi(state);
    return WinMain(GetModuleHandleA(NULL), NULL, commandLine, show);
}
