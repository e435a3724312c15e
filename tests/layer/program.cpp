#include "program.h"
#include "../../ui/frontend.h"
#include <gtest/gtest.h>
#include <chrono>

static void (*Script)(void);
static int ScriptRan;
static int Generation;
bool KeepOpen;

static void Hook(void)
{
    if (ScriptRan)
        return;
    ScriptRan = 1;
    KeepOpen = false;
    if (Script)
        Script();
    if (!KeepOpen && IsWindow(MainWindow))
        PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

#define WATCHDOG_SECONDS 10.0

// Ends a run that went astray; stale watchdogs of earlier runs do nothing.
static void Watchdog(void *data)
{
    if ((intptr_t)data != Generation)
        return;
    ADD_FAILURE() << "the program did not end within its time";
    PostQuitMessage(99);
}

int RunProgram(void (*script)(void))
{
    return RunProgramShown(script, SW_SHOWDEFAULT);
}

int RunProgramShown(void (*script)(void), int show)
{
    int result;
    Script = script;
    ScriptRan = 0;
    Generation++;
    LayerTestSetWaitHook(Hook);
    LayerTestCallLater(WATCHDOG_SECONDS, Watchdog, (void *)(intptr_t)Generation);
    auto start = std::chrono::steady_clock::now();
    result = WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", show);
    // A loop that blocked until the watchdog's timer woke it may end well
    // after all, without the watchdog's own callback ever running.
    std::chrono::duration<double> lasted = std::chrono::steady_clock::now() - start;
    EXPECT_LT(lasted.count(), WATCHDOG_SECONDS) << "the run lasted until the watchdog";
    LayerTestSetWaitHook(NULL);
    EXPECT_EQ(ScriptRan, 1) << "the message loop never waited";
    LayerTestReset();
    return result;
}

// The recorded events of one kind for one window, in order.
static std::vector<LayerTestEvent> EventsOf(LayerTestEventKind kind, HWND hwnd)
{
    std::vector<LayerTestEvent> events;
    for (int k = 0; k < LayerTestEventCount(); k++) {
        const LayerTestEvent *e = LayerTestEventAt(k);
        if (e->Kind == kind && e->Hwnd == hwnd)
            events.push_back(*e);
    }
    return events;
}

std::vector<LayerTestEvent> ProcEvents(HWND hwnd)
{
    return EventsOf(LAYER_TEST_PROC, hwnd);
}

std::vector<LayerTestEvent> InvalidateEvents(HWND hwnd)
{
    return EventsOf(LAYER_TEST_INVALIDATE, hwnd);
}

std::string WindowText(HWND hwnd)
{
    char buffer[256];
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

HWND Control(int id)
{
    return GetDlgItem(MainWindow, id);
}
