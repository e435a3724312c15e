// The layer without its accessibility bridge, for the benchmark that
// measures what the bridge costs (bench/access.sh): what the FLTK backend
// answers when nothing listens, and nothing looked for. Linked into
// vaskerel_benchbuild_plain only.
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

void FltkAccessWait(void)
{
}
