// The message queue of the one thread: posted messages, the quit flag,
// input, and WM_PAINT for a window with an update region, taken in that
// order by GetMessageA and PeekMessageA; sending, dispatching, and the
// default window procedure.
#include "core.h"

#include <string.h>

#define QUEUE_SIZE 512

struct Queue {
    MSG Messages[QUEUE_SIZE];
    char Chars[QUEUE_SIZE][4];   // what a key message types, for TranslateMessage
    unsigned char Translated[QUEUE_SIZE];   // a character of the user's key
    int Head, Count;
};

static Queue Posted, Input;
static int QuitPending, QuitCode;
static int ProcDepth;
static MSG LastKey;              // the key message GetMessageA gave out last
static char LastKeyChars[4];
int CoreModalDepth;
int CoreHandlingInput;

CoreHooks CoreHook;


static int Push(Queue *q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char *chars)
{
    if (q->Count == QUEUE_SIZE)
        return 0;
    int at = (q->Head + q->Count++) % QUEUE_SIZE;
    MSG *m = &q->Messages[at];
    memset(m, 0, sizeof *m);
    m->hwnd = hwnd;
    m->message = message;
    m->wParam = wParam;
    m->lParam = lParam;
    m->time = BackendTime();
    memset(q->Chars[at], 0, sizeof q->Chars[at]);
    q->Translated[at] = 0;
    if (chars)
        strncpy(q->Chars[at], chars, sizeof q->Chars[at] - 1);
    return 1;
}

static int Matches(const MSG *m, HWND hwnd, UINT first, UINT last)
{
    if (hwnd && m->hwnd != hwnd && !IsChild(hwnd, m->hwnd))
        return 0;
    if ((first || last) && (m->message < first || m->message > last))
        return 0;
    return 1;
}

// Takes (or only looks at) the first message of q that passes the filter.
static int Take(Queue *q, MSG *msg, HWND hwnd, UINT first, UINT last, int remove, char *chars,
                int *translated)
{
    for (int i = 0; i < q->Count; i++) {
        int at = (q->Head + i) % QUEUE_SIZE;
        if (!Matches(&q->Messages[at], hwnd, first, last))
            continue;
        *msg = q->Messages[at];
        if (chars)
            memcpy(chars, q->Chars[at], 4);
        if (translated)
            *translated = q->Translated[at];
        if (remove) {
            for (int j = i; j > 0; j--) {
                int to = (q->Head + j) % QUEUE_SIZE, from = (q->Head + j - 1) % QUEUE_SIZE;
                q->Messages[to] = q->Messages[from];
                memcpy(q->Chars[to], q->Chars[from], 4);
                q->Translated[to] = q->Translated[from];
            }
            q->Head = (q->Head + 1) % QUEUE_SIZE;
            q->Count--;
        }
        return 1;
    }
    return 0;
}

// A destroyed window's posted messages and input go with it, as Windows
// flushes them from the queue.
static void Purge(Queue *q, HWND hwnd)
{
    int kept = 0;
    for (int i = 0; i < q->Count; i++) {
        int from = (q->Head + i) % QUEUE_SIZE, to = (q->Head + kept) % QUEUE_SIZE;
        if (q->Messages[from].hwnd == hwnd)
            continue;
        if (to != from) {
            q->Messages[to] = q->Messages[from];
            memcpy(q->Chars[to], q->Chars[from], sizeof q->Chars[to]);
            q->Translated[to] = q->Translated[from];
        }
        kept++;
    }
    q->Count = kept;
}

void CorePurgeMessages(HWND hwnd)
{
    Purge(&Posted, hwnd);
    Purge(&Input, hwnd);
}

void CoreResetMessages(void)
{
    Posted.Head = Posted.Count = 0;
    Input.Head = Input.Count = 0;
    QuitPending = QuitCode = 0;
    memset(&LastKey, 0, sizeof LastKey);
    CoreHandlingInput = 0;
}

void CorePostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Push(&Input, hwnd, message, wParam, lParam, NULL);
}

void CorePostKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char *chars)
{
    Push(&Input, hwnd, message, wParam, lParam, chars);
}

// The next message in Windows' order: posted, the quit message, input, paint.
static BOOL GetMessageRaw(LPMSG msg, HWND hwnd, UINT first, UINT last);

static int NextMessageOf(MSG *msg, HWND hwnd, UINT first, UINT last, int remove, int *fromInput)
{
    // Input is turned into messages only when the queue has none left.
    for (;;) {
        if (Take(&Posted, msg, hwnd, first, last, remove, NULL, fromInput))
            return 1;
        // The quit message comes whatever the filters ask for.
        if (QuitPending) {
            memset(msg, 0, sizeof *msg);
            msg->message = WM_QUIT;
            msg->wParam = (WPARAM)QuitCode;
            msg->time = BackendTime();
            if (remove)
                QuitPending = 0;
            return 1;
        }
        char chars[4];
        if (Take(&Input, msg, hwnd, first, last, remove, chars, NULL)) {
            *fromInput = 1;
            if (remove && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
                LastKey = *msg;
                memcpy(LastKeyChars, chars, sizeof chars);
            }
            return 1;
        }
        if (!CorePumpEvent())
            break;
    }
    if (!first || (first <= WM_PAINT && last >= WM_PAINT)) {
        HWND paint = CoreNextToPaint();
        if (paint && (!hwnd || paint == hwnd || IsChild(hwnd, paint))) {
            memset(msg, 0, sizeof *msg);
            msg->hwnd = paint;
            msg->message = WM_PAINT;
            msg->time = BackendTime();
            return 1;
        }
    }
    if ((!first || (first <= WM_TIMER && last >= WM_TIMER)) && CoreDueTimer(msg, hwnd, remove))
        return 1;
    return 0;
}

// The user's input is being handled from when a message of it (or a
// character translated from one) is taken until another message is taken
// or the queue is found empty.
static int NextMessage(MSG *msg, HWND hwnd, UINT first, UINT last, int remove)
{
    int fromInput = 0;
    int got = NextMessageOf(msg, hwnd, first, last, remove, &fromInput);
    if (remove || !got)
        CoreHandlingInput = got && fromInput;
    return got;
}

// WH_GETMESSAGE hooks of the one thread, newest first.
struct HHOOK__ {
    int InUse;
    HOOKPROC Proc;
};
#define MAX_HOOKS 4
static HHOOK__ Hooks[MAX_HOOKS];

HHOOK WINAPI SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE instance, DWORD threadId)
{
    (void)instance;
    (void)threadId;
    if (kind != WH_GETMESSAGE || !proc)
        return NULL;
    for (int i = 0; i < MAX_HOOKS; i++) {
        if (!Hooks[i].InUse) {
            Hooks[i].InUse = 1;
            Hooks[i].Proc = proc;
            return &Hooks[i];
        }
    }
    return NULL;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hook)
{
    if (hook < Hooks || hook >= Hooks + MAX_HOOKS || !hook->InUse)
        return FALSE;
    hook->InUse = 0;
    return TRUE;
}

static LRESULT CallHooksFrom(int start, int code, WPARAM wParam, LPARAM lParam)
{
    for (int i = start; i >= 0; i--)
        if (Hooks[i].InUse)
            return Hooks[i].Proc(code, wParam, lParam);
    return 0;
}

LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    int at = hook >= Hooks && hook < Hooks + MAX_HOOKS ? (int)(hook - Hooks) : 0;
    return CallHooksFrom(at - 1, code, wParam, lParam);
}

static void CallGetMessageHooks(MSG *msg, int remove)
{
    CallHooksFrom(MAX_HOOKS - 1, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, (LPARAM)msg);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    BOOL got = GetMessageRaw(msg, hwnd, first, last);
    if (got != -1)
        CallGetMessageHooks(msg, 1);
    return got;
}

// Waits for a message or the time; the layer has no handles to wait on.
// Not as on Windows: a message waiting ends the wait even when the queue
// was looked at since it came.
DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL all, DWORD milliseconds, DWORD mask)
{
    (void)count;
    (void)handles;
    (void)all;
    (void)mask;
    unsigned end = BackendTime() + milliseconds;
    for (;;) {
        MSG msg;
        if (NextMessage(&msg, NULL, 0, 0, 0))
            return WAIT_OBJECT_0;
        int left = milliseconds == 0xFFFFFFFF ? -1 : (int)(end - BackendTime());
        if (milliseconds != 0xFFFFFFFF && left <= 0)
            return WAIT_TIMEOUT;
        int timer = CoreTimerWait();
        CoreAccessFlush();
        BackendWait(timer >= 0 && (left < 0 || timer < left) ? timer : left);
    }
}

DWORD WINAPI GetCurrentThreadId(void)
{
    return 1;
}

DWORD WINAPI GetTickCount(void)
{
    return BackendTime();
}

DWORD WINAPI GetLastError(void)
{
    return 0;
}

// No module of the layer exports anything by name.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name)
{
    (void)module;
    (void)name;
    return NULL;
}

static BOOL GetMessageRaw(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg)
        return -1;
    if (CoreHook.FailGetMessage) {
        CoreHook.FailGetMessage = 0;
        return -1;
    }
    for (;;) {
        if (NextMessage(msg, hwnd, first, last, 1))
            return msg->message != WM_QUIT;
        if (CoreHook.BeforeWait && !CoreModalDepth) {
            CoreHook.BeforeWait();
            if (NextMessage(msg, hwnd, first, last, 1))
                return msg->message != WM_QUIT;
        }
        CoreAccessFlush();
        BackendWait(CoreTimerWait());
    }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg)
        return FALSE;
    if (!NextMessage(msg, hwnd, first, last, (remove & PM_REMOVE) != 0))
        return FALSE;
    CallGetMessageHooks(msg, (remove & PM_REMOVE) != 0);
    return TRUE;
}

// Characters of a key go to the same window as the key, ahead of input.
// A key from the keyboard types what the backend said it typed; a key-down
// the program posted types what it types on a US keyboard in the keys'
// present state. Every key message counts as translated, with a character
// or without.
BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (!msg || msg->message < WM_KEYDOWN || msg->message > WM_SYSDEADCHAR)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return TRUE;
    char typed[4] = { 0, 0, 0, 0 };
    int fromUser = msg->hwnd == LastKey.hwnd && msg->message == LastKey.message &&
                   msg->wParam == LastKey.wParam && msg->lParam == LastKey.lParam;
    if (fromUser) {
        memcpy(typed, LastKeyChars, sizeof typed);
        LastKeyChars[0] = 0;
    } else
        typed[0] = CoreKeyChar((int)msg->wParam);
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    for (int i = 0; i < 4 && typed[i]; i++)
        if (Push(&Posted, msg->hwnd, charMessage, (unsigned char)typed[i], msg->lParam, NULL))
            Posted.Translated[(Posted.Head + Posted.Count - 1) % QUEUE_SIZE] = fromUser;
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!CoreWindow(msg->hwnd))
        return 0;
    return CoreCallProcMayWait(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !CoreWindow(hwnd))
        return FALSE;
    if (!Push(&Posted, hwnd, message, wParam, lParam, NULL))
        return FALSE;
    BackendWake();
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    QuitPending = 1;
    QuitCode = exitCode;
    BackendWake();
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    hwnd = CoreWindow(hwnd);
    return hwnd ? CoreCallProc(hwnd, message, wParam, lParam) : 0;
}

// The call of a window procedure, in each of the two functions below.
static inline __attribute__((always_inline)) LRESULT CallProc(HWND hwnd, UINT message,
                                                               WPARAM wParam, LPARAM lParam)
{
    int slot = -1;
    if (CoreHook.MessageEnter)
        CoreHook.MessageEnter(hwnd, message, wParam, lParam, 0, &slot);
    ProcDepth++;
    LRESULT result = hwnd->Proc ? hwnd->Proc(hwnd, message, wParam, lParam) : 0;
    ProcDepth--;
    if (CoreHook.MessageLeave)
        CoreHook.MessageLeave(slot, result);
    return result;
}

LRESULT CoreCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallProc(hwnd, message, wParam, lParam);
}

CORE_MAY_WAIT LRESULT CoreCallProcMayWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    BackendMayWait();
    return CallProc(hwnd, message, wParam, lParam);
}

LRESULT CoreSendMayWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    hwnd = CoreWindow(hwnd);
    return hwnd ? CoreCallProcMayWait(hwnd, message, wParam, lParam) : 0;
}

int CoreProcDepth(void)
{
    return ProcDepth;
}

void CoreNotifyParent(HWND control, WORD code)
{
    if (control && control->Parent)
        SendMessageA(control->Parent, WM_COMMAND, MAKEWPARAM(control->Id, code), (LPARAM)control);
}

// A click's BN_CLICKED, on which the parent may open a box.
void CoreNotifyClick(HWND control)
{
    if (control && control->Parent)
        CoreSendMayWait(control->Parent, WM_COMMAND, MAKEWPARAM(control->Id, BN_CLICKED),
                        (LPARAM)control);
}

static LRESULT CopyText(HWND w, WPARAM size, LPARAM buffer)
{
    char *to = (char *)buffer;
    int max = (int)size;
    if (!to || max <= 0)
        return 0;
    int n = w->TextLength < max - 1 ? w->TextLength : max - 1;
    memcpy(to, w->Text ? w->Text : "", (size_t)n);
    to[n] = 0;
    return n;
}

static LRESULT ControlColour(WPARAM dc, int background)
{
    SetTextColor((HDC)dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor((HDC)dc, GetSysColor(background));
    return (LRESULT)GetSysColorBrush(background);
}

// A top-level window's text is its caption on the screen.
static void ShowTitle(HWND w)
{
    int n;
    if (w->Surface)
        BackendSetTitle(w->Surface, Utf8Text(w->Text, w->TextLength, &n));
}

static LRESULT DefaultMessage(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCTA *cs = (const CREATESTRUCTA *)lParam;
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            CoreSetWindowText(w, cs->lpszName, -1);
        ShowTitle(w);
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(w);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(w, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(w, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(w, SW_RESTORE);
            break;
        }
        return 0;
    case WM_SYSKEYDOWN: {
        // Alt+F4 asks the top-level window to close, unless its class has
        // no Close.
        HWND top = CoreTopLevel(w);
        if (wParam == VK_F4 && (lParam & (1 << 29)) && !(top->Class && (top->Class->Info.style & CS_NOCLOSE)))
            PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    case WM_GETTEXT:
        return CopyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return w->TextLength;
    case WM_SETTEXT: {
        CoreSetWindowText(w, (LPCSTR)lParam, -1);
        ShowTitle(w);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->Class ? w->Class->Info.hbrBackground : NULL;
        if (!brush)
            return 0;
        RECT client;
        GetClientRect(w, &client);
        FillRect((HDC)wParam, &client, brush);
        return 1;
    }
    case WM_NCPAINT:
        CoreDrawFrame(w);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->Style & WS_MINIMIZE))
            SetFocus(w);
        return 0;
    case WM_MOUSEACTIVATE:
        // A child's parent answers for it.
        if (w->Parent) {
            LRESULT how = SendMessageA(w->Parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (how)
                return how;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // A child's parent may set the cursor first. Over a disabled
        // window a press beeps.
        if (w->Parent && SendMessageA(w->Parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if ((short)LOWORD(lParam) == HTERROR &&
            (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN ||
             HIWORD(lParam) == WM_MBUTTONDOWN))
            MessageBeep(MB_OK);
        // Not as on Windows: the pointer's shape is the toolkit's; the class cursor is
        // taken as set.
        return LOWORD(lParam) == HTCLIENT;
    case WM_RBUTTONUP: {
        // A right click asks for the context menu, at the pointer on the screen.
        POINT p = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
        ClientToScreen(w, &p);
        SendMessageA(w, WM_CONTEXTMENU, (WPARAM)w, MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        // A child without a menu of its own hands it to its parent, as
        // the window the menu is asked for.
        if (w->Parent)
            SendMessageA(w->Parent, WM_CONTEXTMENU, (WPARAM)w, lParam);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // An overlapped window stays within the sizes WM_GETMINMAXINFO gives.
        WINDOWPOS *pos = (WINDOWPOS *)lParam;
        if (pos && !(pos->flags & SWP_NOSIZE) &&
            ((w->Style & WS_THICKFRAME) || !(w->Style & (WS_POPUP | WS_CHILD))))
            CoreLimitSize(w, &pos->cx, &pos->cy);
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS *pos = (const WINDOWPOS *)lParam;
        if (pos && !(pos->flags & SWP_NOCLIENTMOVE))
            CoreSendMove(w);
        if (pos && !(pos->flags & SWP_NOCLIENTSIZE))
            CoreSendSize(w);
        return 0;
    }
    case WM_NCCALCSIZE: {
        // The client area is the window less its frame: lParam is the
        // window's rectangle, or NCCALCSIZE_PARAMS whose first it is.
        RECT *r = (RECT *)lParam;
        if (r) {
            RECT frame;
            CoreFrameFor(w->Style, w->ExStyle, w->Parent != NULL, &frame);
            r->left += frame.left;
            r->top += frame.top;
            r->right -= frame.right;
            r->bottom -= frame.bottom;
            if (r->right < r->left)
                r->right = r->left;
            if (r->bottom < r->top)
                r->bottom = r->top;
        }
        return 0;
    }
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_CTLCOLOREDIT:
        return ControlColour(wParam, COLOR_WINDOW);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        return ControlColour(wParam, COLOR_3DFACE);
    }
    return 0;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    int slot = -1;
    if (CoreHook.MessageEnter)
        CoreHook.MessageEnter(hwnd, message, wParam, lParam, 1, &slot);
    HWND w = CoreWindow(hwnd);
    LRESULT result = w ? DefaultMessage(w, message, wParam, lParam) : 0;
    if (CoreHook.MessageLeave)
        CoreHook.MessageLeave(slot, result);
    return result;
}
