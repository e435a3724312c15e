// The seam through which tests see the messages the layer delivers, give it
// resources and feed it input as the backend would. Linked into
// tests only; the program has none of it.
#include "../core/core.h"
#include "layer_test.h"

#include <ctype.h>
#include <string.h>

#define MAX_EVENTS 8192

static LayerTestEvent Events[MAX_EVENTS];
static int EventCount;
static int Recording;
void LayerTestSetResources(const unsigned char *bytes, size_t size)
{
    CoreHook.Resources = bytes;
    CoreHook.ResourcesSize = size;
}

static LayerTestEvent *NewEvent(LayerTestEventKind kind, HWND hwnd)
{
    if (!Recording || EventCount >= MAX_EVENTS)
        return NULL;
    LayerTestEvent *e = &Events[EventCount++];
    memset(e, 0, sizeof *e);
    e->Kind = kind;
    e->Hwnd = hwnd;
    e->Depth = CoreProcDepth();
    return e;
}

static int IsBuiltIn(HWND hwnd)
{
    return hwnd->Class && hwnd->Class->Ordinal;
}

// Messages of the program's own windows: the built-in controls' traffic
// would drown them.
static void Enter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fromDefProc, int *slot)
{
    *slot = -1;
    if (IsBuiltIn(hwnd))
        return;
    LayerTestEvent *e = NewEvent(fromDefProc ? LAYER_TEST_DEFPROC : LAYER_TEST_PROC, hwnd);
    if (!e)
        return;
    e->Message = message;
    e->WParam = wParam;
    e->LParam = lParam;
    *slot = (int)(e - Events);
}

static void Leave(int slot, LRESULT result)
{
    if (slot >= 0 && slot < EventCount)
        Events[slot].Result = result;
}

static void Invalidated(HWND hwnd, const RECT *rect, BOOL erase)
{
    LayerTestEvent *e = NewEvent(LAYER_TEST_INVALIDATE, hwnd);
    if (!e)
        return;
    e->Erase = erase;
    if (rect) {
        e->HasRect = 1;
        e->Rect = *rect;
    }
}

void LayerTestStartRecording(void)
{
    EventCount = 0;
    Recording = 1;
    CoreHook.MessageEnter = Enter;
    CoreHook.MessageLeave = Leave;
    CoreHook.Invalidated = Invalidated;
}

void LayerTestStopRecording(void)
{
    Recording = 0;
}

int LayerTestEventCount(void)
{
    return EventCount;
}

const LayerTestEvent *LayerTestEventAt(int index)
{
    return index >= 0 && index < EventCount ? &Events[index] : NULL;
}

void LayerTestSetWaitHook(void (*hook)(void))
{
    CoreHook.BeforeWait = hook;
}

// Calls come from the queue as thread timers, so they run wherever the
// program takes its messages, the modal loop of a box included.
#define MAX_CALLS 16
static struct {
    UINT_PTR Timer;
    void (*Fn)(void *);
    void *Data;
} Calls[MAX_CALLS];

static void CALLBACK CallNow(HWND, UINT, UINT_PTR id, DWORD)
{
    for (int i = 0; i < MAX_CALLS; i++) {
        if (Calls[i].Fn && Calls[i].Timer == id) {
            void (*fn)(void *) = Calls[i].Fn;
            void *data = Calls[i].Data;
            Calls[i].Fn = NULL;
            KillTimer(NULL, id);
            fn(data);
            return;
        }
    }
    KillTimer(NULL, id);
}

void LayerTestCallLater(double seconds, void (*fn)(void *), void *data)
{
    for (int i = 0; i < MAX_CALLS; i++) {
        if (!Calls[i].Fn) {
            Calls[i].Fn = fn;
            Calls[i].Data = data;
            Calls[i].Timer = SetTimer(NULL, 0, (UINT)(seconds * 1000), CallNow);
            return;
        }
    }
}

void LayerTestCallSoon(void (*fn)(void *), void *data)
{
    LayerTestCallLater(0.0, fn, data);
}

// Runs what the queue holds, timers too, as the program's loop (or a
// box's) would, until the quit message, which is put back for that loop.
void LayerTestPump(void)
{
    MSG msg;
    for (int guard = 0; guard < 10000; guard++) {
        if (!PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            return;
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            return;
        }
        // An open box has its keyboard, as in its modal loop.
        HWND box = LayerTestActiveDialog();
        if (box && IsDialogMessageA(box, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A left click in the middle of a window, as the backend reports one.
void LayerTestClick(HWND hwnd)
{
    LayerTestClickAt(hwnd, -1, -1, CORE_BUTTON_LEFT);
}

void LayerTestClickAt(HWND hwnd, int x, int y, int button)
{
    hwnd = CoreWindow(hwnd);
    HWND top = CoreTopLevel(hwnd);
    if (!hwnd || !top)
        return;
    RECT client;
    CoreClientRect(hwnd, &client);
    POINT p = { x >= 0 ? x : client.right / 2, y >= 0 ? y : client.bottom / 2 };
    CoreClientToSurface(hwnd, &p);
    CoreMouseEvent(top, CORE_MOUSE_DOWN, button, p.x, p.y, 0, 0);
    CoreMouseEvent(top, CORE_MOUSE_UP, button, p.x, p.y, 0, 0);
    LayerTestPump();
}

static int VirtualKey(int key)
{
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB || key == VK_BACK)
        return key;
    if (key >= 'a' && key <= 'z')
        return toupper(key);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == ' ')
        return key;
    return 0;
}

void LayerTestKey(int key)
{
    HWND focus = GetFocus();
    HWND top = CoreTopLevel(focus ? focus : GetActiveWindow());
    if (!top)
        return;
    char text[2] = { 0, 0 };
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB && key != VK_BACK)
        text[0] = (char)key;
    int vk = VirtualKey(key);
    CoreKeyEvent(top, 1, vk, 0, text, 0);
    CoreKeyEvent(top, 0, vk, 0, "", 0);
    LayerTestPump();
}

void LayerTestType(HWND hwnd, const char *text)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return;
    SetFocus(hwnd);
    LayerTestPump();
    for (const char *p = text; *p; p++)
        LayerTestKey((unsigned char)*p);
}

void LayerTestFailGetMessage(void)
{
    CoreHook.FailGetMessage = 1;
}

HWND LayerTestActiveDialog(void)
{
    HWND active = GetActiveWindow();
    return active && active->DialogProc ? active : NULL;
}

void LayerTestReset(void)
{
    CoreResetWindows();
    CoreResetMessages();
    CoreResetInput();
    CoreResetTimers();
    for (int i = 0; i < MAX_CALLS; i++)
        Calls[i].Fn = NULL;
}
