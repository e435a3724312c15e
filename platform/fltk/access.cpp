// Accessibility of the FLTK backend.
#include "../backend.h"

bool BackendAccessActive(void)
{
    return false;
}

void BackendAccessChanged(HWND__ *, int, int)
{
}

void BackendAccessAnnounce(HWND__ *, const char *)
{
}
