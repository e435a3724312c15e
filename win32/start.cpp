// Process entry of Vaskerel.exe. The program links no C runtime, so the
// process starts here: it gathers WinMain's four arguments from the system
// and ends the process with WinMain's result.
#include <windows.h>
#include "cmdline.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

extern "C" void __cdecl WinMainCRTStartup(void)
{
    STARTUPINFOA startup;
    HINSTANCE instance;
    LPSTR commandLine;
    int show;

    instance = GetModuleHandleA(NULL);
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
    commandLine = SkipProgramName(GetCommandLineA());
    ExitProcess((UINT)WinMain(instance, NULL, commandLine, show));
}
