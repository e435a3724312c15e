// The benchmark build's measuring points, set up before main and chosen by
// VASKEREL_BENCH. Linked into the benchmark build only. A paint is over
// when the program next waits for input: a window's children paint after
// it, and a Roll's result boxes after the main window.
//   startup  - when the program first waits with a top-level window shown,
//              print its client size and the monotonic time, then exit;
//   startup:MS - the same, but go on for MS milliseconds more before the
//              exit, so that the peak memory holds what the program does
//              after its first paint (its look for an assistive technology);
//   roll:N   - print the font metrics then, and for each button click that
//              reaches a top-level window the time from the click to the end
//              of the paints that follow; exit after N.
#include "../core/core.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long ClickNs;        // a click waiting for its paint, or 0
static int RollsLeft = -1;
static int MetricsShown;

static long long MonotonicNs(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static const char *Mode(void)
{
    const char *mode = getenv("VASKEREL_BENCH");
    return mode ? mode : "";
}

static void Entered(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fromDefProc, int *slot)
{
    *slot = -1;
    // A click notification from a push button to a top-level window.
    if (!fromDefProc && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam &&
        !hwnd->Parent && (GetWindowLongA((HWND)lParam, GWL_STYLE) & 0x0F) <= 1)
        ClickNs = MonotonicNs();
}

static HWND Shown;   // the top-level window once it has been on the screen
static int Painted;

static void Quit(int)
{
    _exit(0);
}

static void Presented(HWND top)
{
    if (!top->DialogProc)
        Shown = top;
}

static void Idle(void)
{
    if (!Shown)
        return;
    // The paint is over when the screen shows it.
    BackendFlush();
    long long now = MonotonicNs();
    if (strncmp(Mode(), "startup", 7) == 0) {
        if (Painted)
            return;
        RECT client;
        GetClientRect(Shown, &client);
        printf("client %d %d\npainted %lld\n", (int)client.right, (int)client.bottom, now);
        fflush(stdout);
        int more = Mode()[7] == ':' ? atoi(Mode() + 8) : 0;
        if (more <= 0)
            _exit(0);
        Painted = 1;
        signal(SIGALRM, Quit);
        ualarm((useconds_t)more * 1000, 0);
        return;
    }
    if (!MetricsShown) {
        // The layout is a formula in these: the driver places its clicks by them.
        const TEXTMETRICA *tm = CoreFontMetrics(CoreSystemFont());
        printf("metrics %d %d %d\n", (int)tm->tmHeight, (int)tm->tmAveCharWidth, (int)tm->tmMaxCharWidth);
        fflush(stdout);
        MetricsShown = 1;
    }
    if (ClickNs) {
        if (RollsLeft < 0)
            RollsLeft = Mode()[4] == ':' ? atoi(Mode() + 5) : 1;
        printf("roll %lld\n", now - ClickNs);
        fflush(stdout);
        ClickNs = 0;
        if (--RollsLeft <= 0)
            _exit(0);
    }
}

__attribute__((constructor)) static void InstallMeasuringPoints(void)
{
    if (!*Mode())
        return;
    CoreHook.MessageEnter = Entered;
    CoreHook.Presented = Presented;
    CoreHook.BeforeWait = Idle;
}
