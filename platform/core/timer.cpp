// Timers: WM_TIMER comes out of the queue when nothing else is there and a
// timer is due, as on Windows; a timer with a procedure is dispatched to it.
#include "core.h"

#include <string.h>

#define MAX_TIMERS 16

struct Timer {
    int InUse;
    HWND Window;
    UINT_PTR Id;
    UINT Elapse;
    TIMERPROC Proc;
    unsigned Due;
};

static Timer Timers[MAX_TIMERS];
static UINT_PTR NextThreadTimer = 0x7FFF;

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !CoreWindow(hwnd))
        return 0;
    if (!hwnd)
        id = NextThreadTimer++;
    Timer *free = NULL;
    for (int i = 0; i < MAX_TIMERS; i++) {
        Timer *t = &Timers[i];
        if (t->InUse && t->Window == hwnd && t->Id == id) {
            free = t;
            break;
        }
        if (!t->InUse && !free)
            free = t;
    }
    if (!free)
        return 0;
    free->InUse = 1;
    free->Window = hwnd;
    free->Id = id;
    free->Elapse = elapse ? elapse : 1;
    free->Proc = proc;
    free->Due = BackendTime() + free->Elapse;
    BackendWake();
    return hwnd ? 1 : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    for (int i = 0; i < MAX_TIMERS; i++) {
        Timer *t = &Timers[i];
        if (t->InUse && t->Window == hwnd && t->Id == id) {
            t->InUse = 0;
            return TRUE;
        }
    }
    return FALSE;
}

// A due timer's message for hwnd itself (any window when null). Taking it
// from the queue starts the next period, in step with the first: a timer
// taken late loses the ticks it missed but not its phase.
int CoreDueTimer(MSG *msg, HWND hwnd, int remove)
{
    unsigned now = BackendTime();
    for (int i = 0; i < MAX_TIMERS; i++) {
        Timer *t = &Timers[i];
        if (!t->InUse || (int)(now - t->Due) < 0)
            continue;
        if (t->Window && !CoreWindow(t->Window)) {
            t->InUse = 0;
            continue;
        }
        if (hwnd && t->Window != hwnd)
            continue;
        memset(msg, 0, sizeof *msg);
        msg->hwnd = t->Window;
        msg->message = WM_TIMER;
        msg->wParam = t->Id;
        msg->lParam = (LPARAM)t->Proc;
        msg->time = now;
        if (remove)
            while ((int)(now - t->Due) >= 0)
                t->Due += t->Elapse;
        return 1;
    }
    return 0;
}

// Milliseconds until the next timer is due, -1 for none.
int CoreTimerWait(void)
{
    unsigned now = BackendTime();
    int wait = -1;
    for (int i = 0; i < MAX_TIMERS; i++) {
        Timer *t = &Timers[i];
        if (!t->InUse)
            continue;
        int left = (int)(t->Due - now);
        if (left < 0)
            left = 0;
        if (wait < 0 || left < wait)
            wait = left;
    }
    return wait;
}

void CoreResetTimers(void)
{
    for (int i = 0; i < MAX_TIMERS; i++)
        Timers[i].InUse = 0;
}
