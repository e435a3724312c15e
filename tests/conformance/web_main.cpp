// The tables in the page: the browser backend started as the page's
// program starts it, every table run, and the result told to the page.
#include "../../platform/backend.h"

int ConformanceMain();
extern "C" void WebEnded(int code);

int main()
{
    if (!BackendStart())
        return 1;
    int result = ConformanceMain();
    WebEnded(result);
    return result;
}
