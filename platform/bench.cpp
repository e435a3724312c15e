// The benchmark build's measurements, chosen by VASKEREL_BENCH:
//   startup  - at the end of the main window's first paint, print its client
//              size and the monotonic time, then exit;
//   roll:N   - print the font metrics at the first paint, then for each
//              click on Roll the time from the click to the end of the paint
//              that rewrote the result boxes; exit after N.
#include "bench.h"
#include "layer.h"
#include "../resources/resource.h"

#include <FL/x.H>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long RollClickNs;   // a Roll click waiting for its paint, or 0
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

void LayerBenchClicked(HWND button)
{
    if (strncmp(Mode(), "roll", 4) == 0 && GetWindowLongA(button, GWL_ID) == IDC_ROLL)
        RollClickNs = MonotonicNs();
}

void LayerBenchPainted(HWND window)
{
    if (window->Parent || window->Kind != KIND_TOP)
        return;
    // The paint is over when the X server has drawn it.
    XSync(fl_display, False);
    long long now = MonotonicNs();
    if (strcmp(Mode(), "startup") == 0) {
        RECT client;
        GetClientRect(window, &client);
        printf("client %d %d\npainted %lld\n", (int)client.right, (int)client.bottom, now);
        fflush(stdout);
        _exit(0);
    }
    if (!MetricsShown) {
        // The layout is a formula in these: the driver places its clicks by them.
        TEXTMETRICA tm;
        LayerMeasureFont(LayerSystemFontSize(), &tm);
        printf("metrics %d %d %d\n", (int)tm.tmHeight, (int)tm.tmAveCharWidth,
               (int)tm.tmMaxCharWidth);
        fflush(stdout);
        MetricsShown = 1;
    }
    if (RollClickNs) {
        if (RollsLeft < 0)
            RollsLeft = Mode()[4] == ':' ? atoi(Mode() + 5) : 1;
        printf("roll %lld\n", now - RollClickNs);
        fflush(stdout);
        RollClickNs = 0;
        if (--RollsLeft <= 0)
            _exit(0);
    }
}
