// Accessibility: what an assistive technology is told of each window, the
// same for every backend. A window's role comes from its class and style,
// its name from its text or, for a control without one, from the program's
// table of names (AccessibleNames); its states, text, selection and place
// from the window and its class. The backend is told when any of them may
// have changed, and what an assistive technology asks for comes back as the
// CoreControlEvent calls that the user's own actions make.
#include "core.h"

#include <stdlib.h>
#include <string.h>

// The program's own names for its controls that have no text; a program
// without the table leaves them unnamed.
extern const ACCESSIBLENAME AccessibleNames[] __attribute__((weak));

#define ACCESS_TEXT_MAX 512          // a name or a description, in UTF-8
#define ANNOUNCE_MAX 1024

// Each window's number for assistive technologies, never used again for
// another window, so that an old reference finds nothing.
static unsigned Ids[CORE_MAX_WINDOWS];
static unsigned NextId;

// What the live fields said since the program last waited, announced in
// one piece when it next waits.
// A live field's first text, shown with the window, is no news: only the
// fields that were on the screen when the program last waited are heard.
static unsigned char Seen[CORE_MAX_WINDOWS];
// Live fields whose place their parent has marked to be painted again
// (InvalidateRect): the text they are given next is news even when it is
// the text they had, as a die rolled again to the same value.
static unsigned char Marked[CORE_MAX_WINDOWS];
static char Announcement[ANNOUNCE_MAX];
static int AnnouncementLength;
static HWND AnnouncementTop;

static const ACCESSIBLENAME *TableEntry(HWND hwnd)
{
    if (!AccessibleNames || !hwnd->Parent)
        return NULL;
    for (const ACCESSIBLENAME *n = AccessibleNames; n->Id; n++)
        if (n->Id == hwnd->Id)
            return n;
    return NULL;
}

int CoreAccessRole(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return ACCESS_ROLE_NONE;
    if (!hwnd->Parent)
        return hwnd->DialogProc || (hwnd->Class && hwnd->Class->Info.lpfnWndProc == DefDlgProcA) ? ACCESS_ROLE_DIALOG : ACCESS_ROLE_FRAME;
    if (CoreIsClass(hwnd, CLASS_BUTTON)) {
        DWORD type = hwnd->Style & BS_TYPEMASK;
        return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ? ACCESS_ROLE_CHECK_BOX : ACCESS_ROLE_PUSH_BUTTON;
    }
    if (CoreIsClass(hwnd, CLASS_EDIT))
        return ACCESS_ROLE_ENTRY;
    if (CoreIsClass(hwnd, CLASS_STATIC))
        return (hwnd->Style & SS_TYPEMASK) == SS_ICON ? ACCESS_ROLE_ICON : ACCESS_ROLE_LABEL;
    return ACCESS_ROLE_NONE;
}

static int IsMinimized(HWND hwnd)
{
    HWND top = CoreTopLevel(hwnd);
    return top && (top->Style & WS_MINIMIZE);
}

static int IsEnabledTree(HWND hwnd)
{
    for (; hwnd; hwnd = hwnd->Parent)
        if (hwnd->Style & WS_DISABLED)
            return 0;
    return 1;
}

int CoreAccessStates(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    int role = CoreAccessRole(hwnd), states = 0;
    if (IsEnabledTree(hwnd))
        states |= ACCESS_ENABLED;
    if (CoreIsVisible(hwnd) && !IsMinimized(hwnd))
        states |= ACCESS_SHOWING;
    if (IsMinimized(hwnd) && !hwnd->Parent)
        states |= ACCESS_MINIMIZED;
    if (GetFocus() == hwnd)
        states |= ACCESS_FOCUSED;
    switch (role) {
    case ACCESS_ROLE_FRAME:
    case ACCESS_ROLE_DIALOG:
        if (CoreActiveWindow() == hwnd)
            states |= ACCESS_ACTIVE;
        // Every box the layer makes is a modal one (DialogBoxParamA).
        if (hwnd->DialogProc)
            states |= ACCESS_MODAL;
        break;
    case ACCESS_ROLE_CHECK_BOX:
        states |= ACCESS_FOCUSABLE | ACCESS_CHECKABLE;
        if (CoreButtonChecked(hwnd))
            states |= ACCESS_CHECKED;
        break;
    case ACCESS_ROLE_PUSH_BUTTON:
        states |= ACCESS_FOCUSABLE;
        if ((hwnd->Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            states |= ACCESS_DEFAULT;
        break;
    case ACCESS_ROLE_ENTRY:
        states |= ACCESS_FOCUSABLE | ACCESS_SINGLE_LINE;
        states |= (hwnd->Style & ES_READONLY) ? ACCESS_READ_ONLY : ACCESS_EDITABLE;
        break;
    }
    const ACCESSIBLENAME *entry = TableEntry(hwnd);
    if (entry && entry->Announced)
        states |= ACCESS_LIVE;
    return states;
}

/* Texts */

// Copies a text of the ANSI code page as UTF-8, without the '&' that marks
// a mnemonic when prefixes is set ("&&" is one '&').
static int PutUtf8(const char *ansi, int length, int prefixes, char *utf8, int size, int at)
{
    for (int i = 0; i < length; i++) {
        if (prefixes && ansi[i] == '&') {
            if (i + 1 >= length)
                break;
            i++;
        }
        char one[4];
        int n = Utf8FromAnsi(ansi + i, 1, one, sizeof one);
        if (at + n >= size)
            break;
        memcpy(utf8 + at, one, (size_t)n);
        at += n;
    }
    if (size > 0)
        utf8[at < size ? at : size - 1] = 0;
    return at;
}

static int HasPrefixes(HWND hwnd)
{
    int role = CoreAccessRole(hwnd);
    if (role == ACCESS_ROLE_LABEL)
        return !(hwnd->Style & SS_NOPREFIX);
    return role == ACCESS_ROLE_PUSH_BUTTON || role == ACCESS_ROLE_CHECK_BOX;
}

// The static texts of a box, in reading order: the first names the box,
// the others describe it.
static HWND BoxText(HWND box, int index)
{
    HWND children[CORE_MAX_WINDOWS];
    int n = CoreAccessChildren(box, children, CORE_MAX_WINDOWS);
    for (int i = 0; i < n; i++)
        if (CoreAccessRole(children[i]) == ACCESS_ROLE_LABEL && children[i]->TextLength && index-- == 0)
            return children[i];
    return NULL;
}

int CoreAccessName(HWND hwnd, char *utf8, int size)
{
    if (size > 0)
        utf8[0] = 0;
    hwnd = CoreWindow(hwnd);
    if (!hwnd || size <= 0)
        return 0;
    int role = CoreAccessRole(hwnd);
    if (role == ACCESS_ROLE_DIALOG && !hwnd->TextLength) {
        HWND title = BoxText(hwnd, 0);
        return title ? PutUtf8(title->Text, title->TextLength, HasPrefixes(title), utf8, size, 0) : 0;
    }
    if (role != ACCESS_ROLE_ENTRY && hwnd->TextLength && role != ACCESS_ROLE_ICON)
        return PutUtf8(hwnd->Text, hwnd->TextLength, HasPrefixes(hwnd), utf8, size, 0);
    const ACCESSIBLENAME *entry = TableEntry(hwnd);
    return entry ? PutUtf8(entry->Name, (int)strlen(entry->Name), 0, utf8, size, 0) : 0;
}

// A box without a title of its own says its other texts as its description.
int CoreAccessDescription(HWND hwnd, char *utf8, int size)
{
    if (size > 0)
        utf8[0] = 0;
    hwnd = CoreWindow(hwnd);
    if (!hwnd || size <= 0 || CoreAccessRole(hwnd) != ACCESS_ROLE_DIALOG)
        return 0;
    int at = 0;
    for (int i = hwnd->TextLength ? 0 : 1;; i++) {
        HWND line = BoxText(hwnd, i);
        if (!line)
            break;
        if (at && at + 1 < size)
            utf8[at++] = ' ';
        at = PutUtf8(line->Text, line->TextLength, HasPrefixes(line), utf8, size, at);
    }
    return at;
}

// The text an assistive technology reads and edits: a field's or a
// label's. Offsets count characters, and a character of the ANSI code page
// is one byte of the window's text.
int CoreAccessTextLength(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    int role = hwnd ? CoreAccessRole(hwnd) : ACCESS_ROLE_NONE;
    return role == ACCESS_ROLE_ENTRY || role == ACCESS_ROLE_LABEL ? hwnd->TextLength : 0;
}

int CoreAccessText(HWND hwnd, int start, int end, char *utf8, int size)
{
    int length = CoreAccessTextLength(hwnd);
    if (size > 0)
        utf8[0] = 0;
    if (end < 0 || end > length)
        end = length;
    if (start < 0)
        start = 0;
    if (start >= end || size <= 0)
        return 0;
    return PutUtf8(hwnd->Text + start, end - start, 0, utf8, size, 0);
}

void CoreAccessSelection(HWND hwnd, int *anchor, int *caret)
{
    *anchor = *caret = 0;
    hwnd = CoreWindow(hwnd);
    if (hwnd && CoreAccessRole(hwnd) == ACCESS_ROLE_ENTRY)
        CoreEditSelection(hwnd, anchor, caret);
}

/* Places and order */

void CoreAccessExtents(HWND hwnd, BackendRect *r)
{
    r->Left = r->Top = r->Right = r->Bottom = 0;
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return;
    POINT p = { 0, 0 };
    int width = hwnd->Window.right - hwnd->Window.left, height = hwnd->Window.bottom - hwnd->Window.top;
    if (hwnd->Parent) {
        p.x = -hwnd->Frame.left;
        p.y = -hwnd->Frame.top;
        CoreClientToSurface(hwnd, &p);
    } else if (hwnd->SurfaceFramed) {
        width -= hwnd->Frame.left + hwnd->Frame.right;
        height -= hwnd->Frame.top + hwnd->Frame.bottom;
    }
    r->Left = p.x;
    r->Top = p.y;
    r->Right = p.x + width;
    r->Bottom = p.y + height;
}

BackendSurface *CoreAccessSurface(HWND hwnd)
{
    HWND top = CoreTopLevel(CoreWindow(hwnd));
    return top ? top->Surface : NULL;
}

HWND CoreAccessParent(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    return hwnd ? hwnd->Parent : NULL;
}

// Reading order: row by row from the top, each row from the left, however
// the windows were created (Windows' own order, the creation order, stays
// the order of the dialog keyboard).
static int ReadsBefore(HWND a, HWND b)
{
    if (a->Window.top != b->Window.top)
        return a->Window.top < b->Window.top;
    if (a->Window.left != b->Window.left)
        return a->Window.left < b->Window.left;
    return a < b;
}

static int IsListed(HWND parent, HWND w)
{
    if (w->Parent != parent)
        return 0;
    return parent || (w->Style & WS_VISIBLE);
}

// The shown top-level windows in creation order when parent is null, else
// the parent's children in reading order; returns how many there are.
int CoreAccessChildren(HWND parent, HWND *children, int size)
{
    if (parent && !CoreWindow(parent))
        return 0;
    int n = 0;
    for (int i = 0; i < CORE_MAX_WINDOWS; i++) {
        HWND w = CoreWindow(CoreWindowAt(i));
        if (!w || !IsListed(parent, w))
            continue;
        if (n < size) {
            int at = n;
            while (parent && at > 0 && ReadsBefore(w, children[at - 1])) {
                children[at] = children[at - 1];
                at--;
            }
            children[at] = w;
        }
        n++;
    }
    return n;
}

int CoreAccessIndex(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    HWND children[CORE_MAX_WINDOWS];
    int n = hwnd ? CoreAccessChildren(hwnd->Parent, children, CORE_MAX_WINDOWS) : 0;
    for (int i = 0; i < n; i++)
        if (children[i] == hwnd)
            return i;
    return -1;
}

unsigned CoreAccessId(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    int i = CoreWindowIndex(hwnd);
    if (!Ids[i])
        Ids[i] = ++NextId;
    return Ids[i];
}

HWND CoreAccessWindow(unsigned id)
{
    for (int i = 0; id && i < CORE_MAX_WINDOWS; i++)
        if (Ids[i] == id)
            return CoreWindow(CoreWindowAt(i));
    return NULL;
}

/* Actions: the user's own input, queued */

int CoreAccessActions(HWND hwnd)
{
    int states = CoreAccessStates(hwnd);
    switch (CoreAccessRole(hwnd)) {
    case ACCESS_ROLE_PUSH_BUTTON:
    case ACCESS_ROLE_CHECK_BOX:
        return ACCESS_ACTION_CLICK | ACCESS_ACTION_FOCUS;
    case ACCESS_ROLE_ENTRY:
        return ACCESS_ACTION_FOCUS | ((states & ACCESS_EDITABLE) ? ACCESS_ACTION_EDIT : 0);
    case ACCESS_ROLE_FRAME:
    case ACCESS_ROLE_DIALOG:
        return ACCESS_ACTION_FOCUS;
    }
    return 0;
}

// Text typed in pieces that a queued event holds whole, never splitting a
// character.
static void TypeText(HWND hwnd, const char *utf8)
{
    char piece[24];
    while (*utf8) {
        int n = 0;
        while (utf8[n] && n < (int)sizeof piece - 5) {
            n++;
            while (((unsigned char)utf8[n] & 0xC0) == 0x80)
                n++;
        }
        memcpy(piece, utf8, (size_t)n);
        piece[n] = 0;
        CoreControlEvent(hwnd, CORE_CONTROL_TYPE, piece, 0, 0);
        utf8 += n;
    }
}

// Replaces the characters from start to end (end < 0: to the end) with
// text, as the user would: select them, then type or delete. The field's
// own rules decide what it takes.
void CoreAccessEdit(HWND hwnd, int start, int end, const char *utf8)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || !(CoreAccessActions(hwnd) & ACCESS_ACTION_EDIT))
        return;
    int length = CoreAccessTextLength(hwnd);
    if (end < 0 || end > length)
        end = length;
    if (start < 0 || start > end)
        start = start < 0 ? 0 : end;
    CoreControlEvent(hwnd, CORE_CONTROL_FOCUS, NULL, 0, 0);
    CoreControlEvent(hwnd, CORE_CONTROL_SELECT, NULL, start, end);
    if (start < end)
        CoreControlEvent(hwnd, CORE_CONTROL_DELETE, NULL, 0, 0);
    if (utf8)
        TypeText(hwnd, utf8);
}

/* Telling the backend */

void CoreAccessInvalidated(HWND parent, const RECT *rect)
{
    if (!BackendAccessActive())
        return;
    for (int i = 0; i < CORE_MAX_WINDOWS; i++) {
        HWND w = CoreWindow(CoreWindowAt(i));
        const ACCESSIBLENAME *entry = w && w->Parent == parent ? TableEntry(w) : NULL;
        RECT overlap;
        if (entry && entry->Announced && (!rect || IntersectRectangles(&overlap, rect, &w->Window)))
            Marked[i] = 1;
    }
}

int CoreAccessMarked(HWND hwnd)
{
    return Marked[CoreWindowIndex(hwnd)];
}

static void AddToAnnouncement(HWND hwnd, const ACCESSIBLENAME *entry)
{
    HWND top = CoreTopLevel(hwnd);
    if (AnnouncementTop && AnnouncementTop != top)
        CoreAccessFlush();
    AnnouncementTop = top;
    int at = AnnouncementLength;
    if (at && at + 2 < ANNOUNCE_MAX) {
        memcpy(Announcement + at, "; ", 2);
        at += 2;
    }
    at = PutUtf8(entry->Announced, (int)strlen(entry->Announced), 0, Announcement, ANNOUNCE_MAX, at);
    if (at + 2 < ANNOUNCE_MAX) {
        memcpy(Announcement + at, ": ", 2);
        at += 2;
    }
    // A list is said with a pause after each comma.
    for (int i = 0; i < hwnd->TextLength && at + 2 < ANNOUNCE_MAX; i++) {
        at = PutUtf8(hwnd->Text + i, 1, 0, Announcement, ANNOUNCE_MAX, at);
        if (hwnd->Text[i] == ',' && (i + 1 >= hwnd->TextLength || hwnd->Text[i + 1] != ' '))
            Announcement[at++] = ' ';
    }
    Announcement[at] = 0;
    AnnouncementLength = at;
}

// Something of what hwnd shows an assistive technology may have changed
// (ACCESS_TEXT: its text has); detail is the state that changed.
void CoreAccessChanged(HWND hwnd, int what, int detail)
{
    if (!CoreWindow(hwnd))
        return;
    if (BackendAccessActive()) {
        const ACCESSIBLENAME *entry = what == ACCESS_TEXT ? TableEntry(hwnd) : NULL;
        if (entry && entry->Announced && Seen[CoreWindowIndex(hwnd)])
            AddToAnnouncement(hwnd, entry);
        if (what == ACCESS_TEXT)
            Marked[CoreWindowIndex(hwnd)] = 0;
        BackendAccessChanged(hwnd, what, detail);
    }
    if (what == ACCESS_DESTROYED) {
        if (AnnouncementTop == hwnd)
            AnnouncementTop = NULL, AnnouncementLength = 0;
        Ids[CoreWindowIndex(hwnd)] = 0;
        Seen[CoreWindowIndex(hwnd)] = 0;
        Marked[CoreWindowIndex(hwnd)] = 0;
    }
}

// The program is about to wait: what its live fields said since it last
// waited is announced, once.
void CoreAccessFlush(void)
{
    if (!BackendAccessActive())
        return;
    for (int i = 0; i < CORE_MAX_WINDOWS; i++) {
        HWND w = CoreWindow(CoreWindowAt(i));
        Seen[i] = w && CoreIsVisible(w) && !IsMinimized(w);
        Marked[i] = 0;
    }
    if (!AnnouncementLength)
        return;
    HWND top = CoreWindow(AnnouncementTop);
    AnnouncementLength = 0;
    AnnouncementTop = NULL;
    if (top)
        BackendAccessAnnounce(top, Announcement);
}
