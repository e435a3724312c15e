// The FLTK backend has no native controls: the core draws its buttons and
// fields itself, and asks for nothing else of this part of backend.h.
#include "../backend.h"

bool BackendNativeControls(void)
{
    return false;
}

BackendControl *BackendCreateControl(BackendSurface *, HWND__ *, int, int, int)
{
    return nullptr;
}

void BackendDestroyControl(BackendControl *)
{
}

void BackendPlaceControl(BackendControl *, const BackendRect *, int, int, int)
{
}

void BackendSetControlText(BackendControl *, const char *)
{
}

void BackendSetControlCheck(BackendControl *, int)
{
}

void BackendSetControlPushed(BackendControl *, int)
{
}

void BackendSetControlDefault(BackendControl *, int)
{
}

void BackendSetControlColour(BackendControl *, BackendColour)
{
}

void BackendSetControlSelection(BackendControl *, int, int)
{
}

