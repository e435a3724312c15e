// The window classes: the built-in control classes from one table, and
// the classes a program registers. A new control class is one file with
// its ControlClass (its state's size and its message handler) and one line
// in BuiltInClasses; the prologue every control's procedure shares is here.
#include "core.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

// The built-in control classes (button.cpp, edit.cpp, static.cpp).
extern const ControlClass ButtonClass, EditClass, StaticClass;

// What every built-in control's procedure does around its class's handler:
// the state made before WM_NCCREATE and freed after WM_NCDESTROY (or a
// WM_NCCREATE that fails), and a window without it left to
// DefWindowProcA. A handler may send its parent a command on which a box
// opens, so the call may wait.
CORE_MAY_WAIT static LRESULT CallControl(const ControlClass *c, HWND hwnd, UINT message,
                                         WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE && !hwnd->Data && !(hwnd->Data = calloc(1, c->StateSize)))
        return FALSE;
    if (!hwnd->Data)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    BackendMayWait();
    LRESULT result = c->Message(hwnd, hwnd->Data, message, wParam, lParam);
    if ((message == WM_NCCREATE && !result) || message == WM_NCDESTROY) {
        free(hwnd->Data);
        hwnd->Data = NULL;
    }
    return result;
}

// Each class's own window procedure, as a program may call it with
// CallWindowProcA after subclassing one of its windows.
template <const ControlClass *C>
static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallControl(C, hwnd, message, wParam, lParam);
}

struct BuiltInClass {
    const char *Name;
    WORD Ordinal;          // its ordinal in dialog templates, 0 for none
    UINT Style;
    WNDPROC Proc;
    int Background;        // COLOR_ index + 1, or 0 for none
};

static const BuiltInClass BuiltInClasses[] = {
    { "BUTTON", CLASS_BUTTON, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC,
      ControlProc<&ButtonClass>, 0 },
    { "EDIT", CLASS_EDIT, CS_DBLCLKS | CS_PARENTDC, ControlProc<&EditClass>, 0 },
    { "STATIC", CLASS_STATIC, CS_DBLCLKS | CS_PARENTDC, ControlProc<&StaticClass>, 0 },
    { "#32770", 0, CS_SAVEBITS | CS_DBLCLKS, DefDlgProcA, 0 },
};

#define BUILT_IN_COUNT (int)(sizeof BuiltInClasses / sizeof BuiltInClasses[0])

static WindowClass Classes[CORE_MAX_CLASSES];
static int ClassCount, BuiltInsRegistered;

void CoreRegisterBuiltInClasses(void)
{
    if (BuiltInsRegistered)
        return;
    BuiltInsRegistered = 1;
    for (int i = 0; i < BUILT_IN_COUNT; i++) {
        WindowClass *c = &Classes[ClassCount++];
        memset(c, 0, sizeof *c);
        strcpy(c->Name, BuiltInClasses[i].Name);
        c->Info.style = BuiltInClasses[i].Style;
        c->Info.lpfnWndProc = BuiltInClasses[i].Proc;
        c->Info.hCursor = LoadCursorA(NULL, IDC_ARROW);
        c->Info.hbrBackground = (HBRUSH)(UINT_PTR)BuiltInClasses[i].Background;
        c->Info.lpszClassName = c->Name;
        c->Ordinal = BuiltInClasses[i].Ordinal;
    }
}

// A class the program registered comes before a built-in one of the same name.
const WindowClass *CoreFindClass(LPCSTR name)
{
    CoreRegisterBuiltInClasses();
    if (!name || IS_INTRESOURCE(name))
        return NULL;
    for (int i = ClassCount - 1; i >= 0; i--)
        if (!strcasecmp(Classes[i].Name, name))
            return &Classes[i];
    return NULL;
}

int CoreIsClass(HWND hwnd, WORD ordinal)
{
    return hwnd->Class && hwnd->Class->Ordinal == ordinal;
}

LPCSTR CoreClassForOrdinal(WORD ordinal)
{
    for (int i = 0; i < BUILT_IN_COUNT; i++)
        if (BuiltInClasses[i].Ordinal && BuiltInClasses[i].Ordinal == ordinal)
            return BuiltInClasses[i].Name;
    return NULL;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc)
{
    CoreRegisterBuiltInClasses();
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc ||
        ClassCount == CORE_MAX_CLASSES || strlen(wc->lpszClassName) >= sizeof Classes[0].Name)
        return 0;
    // A name the program has registered already is refused; a built-in name is not.
    for (int i = BUILT_IN_COUNT; i < ClassCount; i++)
        if (!strcasecmp(Classes[i].Name, wc->lpszClassName))
            return 0;
    WindowClass *c = &Classes[ClassCount++];
    memset(c, 0, sizeof *c);
    strcpy(c->Name, wc->lpszClassName);
    c->Info = *wc;
    c->Info.lpszClassName = c->Name;
    return (ATOM)(0xC000 + ClassCount - 1);
}

// Forgets the program's classes, for a test that starts the program again.
void CoreResetClasses(void)
{
    if (BuiltInsRegistered)
        ClassCount = BUILT_IN_COUNT;
}
