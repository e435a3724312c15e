// The message queue of the one thread, sending and dispatching, and the
// default window procedure.
#include "layer.h"

#include <FL/Fl.H>
#include <string.h>

#define QUEUE_SIZE 256

static MSG Queue[QUEUE_SIZE];
static int QueueHead, QueueCount;
static int QuitPending, QuitCode;
static int ProcDepth;
static int WakePending;

static void Awake(void *)
{
}

// The toolkit's wait runs timers first and then sleeps until the next event
// or timer; a message posted from a timer must end that sleep. An idle
// function makes the sleep zero; it stays until the wait has returned.
void LayerWake(void)
{
    if (!WakePending) {
        WakePending = 1;
        Fl::add_idle(Awake);
    }
}

// One wait in the toolkit: events, redraws and timers run in here.
void LayerWaitOnce(void)
{
    if (!WakePending)
        Fl::wait(1e20);
    if (WakePending) {
        Fl::remove_idle(Awake);
        WakePending = 0;
    }
}

void LayerResetMessages(void)
{
    QueueHead = QueueCount = 0;
    QuitPending = QuitCode = 0;
}

static int TakeMessage(MSG *msg)
{
    if (QueueCount) {
        *msg = Queue[QueueHead];
        QueueHead = (QueueHead + 1) % QUEUE_SIZE;
        QueueCount--;
        return 1;
    }
    if (QuitPending) {
        memset(msg, 0, sizeof *msg);
        msg->message = WM_QUIT;
        msg->wParam = (WPARAM)QuitCode;
        QuitPending = 0;
        return 1;
    }
    return 0;
}

// The queue has a message (or the quit flag is up) for GetMessageA.
int LayerMessageWaiting(void)
{
    return QueueCount || QuitPending;
}

// Takes one queued message other than the quit message, for a modal loop.
int LayerTakePosted(MSG *msg)
{
    if (!QueueCount)
        return 0;
    return TakeMessage(msg);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    (void)hwnd;
    (void)first;
    (void)last;
    for (;;) {
        if (TakeMessage(msg))
            return msg->message != WM_QUIT;
        LayerRunWaitHook();
        if (LayerMessageWaiting())
            continue;
        // No window is left that could ever bring a message.
        if (!LayerLiveWindowCount()) {
            memset(msg, 0, sizeof *msg);
            return -1;
        }
        LayerWaitOnce();
    }
}

BOOL WINAPI TranslateMessage(const MSG *msg)
{
    // Keys reach the toolkit's widgets as characters already.
    (void)msg;
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    if (!msg || !LayerWindow(msg->hwnd))
        return 0;
    return LayerCallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !LayerWindow(hwnd))
        return FALSE;
    if (QueueCount == QUEUE_SIZE)
        return FALSE;
    MSG *m = &Queue[(QueueHead + QueueCount++) % QUEUE_SIZE];
    memset(m, 0, sizeof *m);
    m->hwnd = hwnd;
    m->message = message;
    m->wParam = wParam;
    m->lParam = lParam;
    LayerWake();
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    QuitPending = 1;
    QuitCode = exitCode;
    LayerWake();
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    hwnd = LayerWindow(hwnd);
    return hwnd ? LayerCallProc(hwnd, message, wParam, lParam) : 0;
}

LRESULT LayerCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd->Proc) {
        int slot = LayerRecordEnter(hwnd, message, wParam, lParam, 0);
        ProcDepth++;
        LRESULT result = hwnd->Proc(hwnd, message, wParam, lParam);
        ProcDepth--;
        LayerRecordLeave(slot, result);
        return result;
    }
    if (hwnd->DialogProc)
        return hwnd->DialogProc(hwnd, message, wParam, lParam);
    // The predefined controls answer the text messages themselves.
    if (message == WM_GETTEXT || message == WM_SETTEXT || message == WM_GETTEXTLENGTH)
        return LayerDefTextMessage(hwnd, message, wParam, lParam);
    return 0;
}

int LayerProcDepth(void)
{
    return ProcDepth;
}

void LayerNotifyParent(HWND control, WORD code)
{
    if (control->Parent)
        SendMessageA(control->Parent, WM_COMMAND, MAKEWPARAM(control->Id, code), (LPARAM)control);
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    int slot = LayerRecordEnter(hwnd, message, wParam, lParam, 1);
    LRESULT result = 0;
    HWND w = LayerWindow(hwnd);
    if (w) {
        switch (message) {
        case WM_NCCREATE:
            result = TRUE;
            break;
        case WM_CLOSE:
            DestroyWindow(w);
            break;
        case WM_GETTEXT:
        case WM_SETTEXT:
        case WM_GETTEXTLENGTH:
            result = LayerDefTextMessage(w, message, wParam, lParam);
            break;
        case WM_PAINT:
            // A paint that nobody bracketed with BeginPaint validates the window.
            w->UpdatePending = 0;
            break;
        case WM_ERASEBKGND:
            result = 1;
            break;
        }
    }
    LayerRecordLeave(slot, result);
    return result;
}
