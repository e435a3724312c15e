// The clipboard. A copy is served to other clients by the toolkit; a paste
// asks the clipboard's owner itself, through a window of its own that the
// toolkit never sees: the toolkit's own paste copies whatever the owner
// sends, however large, and fails on very large texts and on owners that go
// away in the middle. Text is asked for as UTF8_STRING, then as STRING
// (Latin-1); an owner that offers neither has no text to paste. Only what
// the caller has room for is read, and an owner that stops answering is
// given up after a second.
#include "fltk.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>

// The longest wait for one answer of the owner, and for the whole paste.
#define ANSWER_WAIT 1000
#define PASTE_WAIT 5000

static char *Copied;            // what we copied last, as the toolkit serves it
static int CopiedLength;
static Window CopyOwner;        // the toolkit's selection window, once we have copied
static Window Requestor;        // ours, where the owner's answers arrive
static Atom Clipboard, Utf8String, Incr, Answer;

static void FindAtoms(void)
{
    if (Clipboard)
        return;
    Clipboard = XInternAtom(fl_display, "CLIPBOARD", False);
    Utf8String = XInternAtom(fl_display, "UTF8_STRING", False);
    Incr = XInternAtom(fl_display, "INCR", False);
    Answer = XInternAtom(fl_display, "VASKEREL_PASTE", False);
}

void BackendCopy(const char *text, int length)
{
    if (!text || length < 0)
        return;
    FltkStart();
    FindAtoms();
    char *copy = (char *)malloc((size_t)length + 1);
    if (!copy)
        return;
    memcpy(copy, text, (size_t)length);
    copy[length] = 0;
    free(Copied);
    Copied = copy;
    CopiedLength = length;
    Fl::copy(text, length, 1);
    CopyOwner = XGetSelectionOwner(fl_display, Clipboard);
}

// The events of our own window are the paste's alone.
static int OwnEvent(void *event, void *)
{
    return Requestor && ((XEvent *)event)->xany.window == Requestor;
}

static Window RequestorWindow(void)
{
    if (!Requestor) {
        XSetWindowAttributes attributes;
        attributes.event_mask = PropertyChangeMask;
        Requestor = XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), -1, -1, 1, 1, 0,
                                  0, InputOnly, CopyFromParent, CWEventMask, &attributes);
        static bool handling;
        if (!handling) {
            Fl::add_system_handler(OwnEvent, NULL);
            handling = true;
        }
    }
    return Requestor;
}

static Bool IsEvent(Display *, XEvent *e, XPointer arg)
{
    return e->xany.window == ((XEvent *)arg)->xany.window;
}

// A transfer left unfinished: the window goes, and with it what the owner
// may still send; the next paste makes a new one.
static void GiveUp(void)
{
    if (!Requestor)
        return;
    XEvent match;
    match.xany.window = Requestor;
    XDestroyWindow(fl_display, Requestor);
    XSync(fl_display, False);
    XEvent e;
    while (XCheckIfEvent(fl_display, &e, IsEvent, (XPointer)&match)) {
    }
    Requestor = 0;
}

static Bool IsAnswer(Display *, XEvent *e, XPointer)
{
    if (e->xany.window != Requestor)
        return False;
    if (e->type == SelectionNotify)
        return e->xselection.selection == Clipboard;
    return e->type == PropertyNotify && e->xproperty.atom == Answer &&
           e->xproperty.state == PropertyNewValue;
}

// Waits for the owner's next answer, a SelectionNotify or a new value of
// the answer's property; false when the time has run out.
static bool NextAnswer(XEvent *e, int type, unsigned pasteEnd)
{
    unsigned end = BackendTime() + ANSWER_WAIT;
    if ((int)(pasteEnd - end) < 0)
        end = pasteEnd;
    for (;;) {
        while (XCheckIfEvent(fl_display, e, IsAnswer, NULL))
            if (e->type == type)
                return true;
        int left = (int)(end - BackendTime());
        if (left <= 0)
            return false;
        struct pollfd p = { ConnectionNumber(fl_display), POLLIN, 0 };
        if (poll(&p, 1, left) > 0)
            XEventsQueued(fl_display, QueuedAfterReading);
    }
}

enum { GOT, REFUSED, GONE };

// Up to room bytes of the answer's property into to, its type, format and
// count of bytes read; false when there is no property to read.
static bool ReadAnswer(char *to, int room, Atom *type, int *format, int *count)
{
    unsigned long items, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(fl_display, Requestor, Answer, 0, (room + 3) / 4, False,
                           AnyPropertyType, type, format, &items, &after, &data) != Success)
        return false;
    *count = 0;
    if (*format == 8 && data) {
        *count = items < (unsigned long)room ? (int)items : room;
        memcpy(to, data, (size_t)*count);
    }
    if (data)
        XFree(data);
    return *type != None;
}

static bool IsText(Atom type, int format)
{
    return format == 8 && (type == Utf8String || type == XA_STRING);
}

// Deleting the answer tells the owner it has been read.
static void Consumed(void)
{
    XDeleteProperty(fl_display, Requestor, Answer);
    XFlush(fl_display);
}

// The text as one target, raw, into buffer (size bytes, one kept for the
// NUL), and its type: UTF8_STRING or STRING, whatever was asked for.
static int Ask(Atom target, char *buffer, int size, int *length, Atom *type, unsigned pasteEnd)
{
    *length = 0;
    *type = None;
    XDeleteProperty(fl_display, RequestorWindow(), Answer);
    XConvertSelection(fl_display, Clipboard, target, Answer, Requestor,
                      fl_event_time ? fl_event_time : CurrentTime);
    XFlush(fl_display);
    XEvent e;
    if (!NextAnswer(&e, SelectionNotify, pasteEnd)) {
        GiveUp();
        return GONE;
    }
    Atom got;
    int format, count;
    if (e.xselection.property == None || !ReadAnswer(buffer, size - 1, &got, &format, &count))
        return REFUSED;
    Consumed();
    if (got != Incr) {
        if (!IsText(got, format))
            return REFUSED;
        *type = got;
        *length = count;
        return GOT;
    }
    // In pieces (INCR): the deletion of the first answer asked for the
    // first piece, each piece's deletion asks for the next, and an empty
    // piece ends the text.
    while (*length < size - 1) {
        if (!NextAnswer(&e, PropertyNotify, pasteEnd) ||
            !ReadAnswer(buffer + *length, size - 1 - *length, &got, &format, &count)) {
            GiveUp();
            return GONE;
        }
        if (count == 0) {
            Consumed();
            return *type != None ? GOT : REFUSED;
        }
        if (!IsText(got, format) || (*type != None && got != *type)) {
            GiveUp();
            return REFUSED;
        }
        *type = got;
        *length += count;
        Consumed();
    }
    // All there is room for: the rest is not needed.
    GiveUp();
    return GOT;
}

// As much of the text as fits text (size bytes with the NUL), not cut in
// the middle of a character; Latin-1 becomes UTF-8.
static int Store(const char *from, int length, bool latin1, char *text, int size)
{
    int n = 0;
    if (latin1) {
        for (int i = 0; i < length; i++) {
            unsigned char c = (unsigned char)from[i];
            int need = c < 0x80 ? 1 : 2;
            if (n + need > size - 1)
                break;
            if (c < 0x80)
                text[n++] = (char)c;
            else {
                text[n++] = (char)(0xC0 | (c >> 6));
                text[n++] = (char)(0x80 | (c & 0x3F));
            }
        }
    } else {
        n = length < size - 1 ? length : size - 1;
        // A text read as far as there was room may end inside a character.
        if (n == size - 1) {
            int lead = n;
            while (lead > 0 && n - lead < 4 && ((unsigned char)from[lead - 1] & 0xC0) == 0x80)
                lead--;
            if (lead > 0) {
                unsigned char c = (unsigned char)from[lead - 1];
                int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                if (n - (lead - 1) < need)
                    n = lead - 1;
            }
        }
        memcpy(text, from, (size_t)n);
    }
    text[n] = 0;
    return n;
}

int BackendPaste(char *text, int size)
{
    if (!text || size <= 0)
        return -1;
    FltkStart();
    FindAtoms();
    Window owner = XGetSelectionOwner(fl_display, Clipboard);
    if (owner == None)
        return -1;
    if (owner == CopyOwner && Copied)
        return Store(Copied, CopiedLength, false, text, size);
    // The screen shows what was drawn while the owner is asked.
    BackendSendPresents();
    char *raw = (char *)malloc((size_t)size);
    if (!raw)
        return -1;
    unsigned pasteEnd = BackendTime() + PASTE_WAIT;
    int length, result = REFUSED;
    Atom type;
    const Atom targets[2] = { Utf8String, XA_STRING };
    for (Atom target : targets) {
        result = Ask(target, raw, size, &length, &type, pasteEnd);
        if (result != REFUSED)
            break;
    }
    int n = result == GOT ? Store(raw, length, type == XA_STRING, text, size) : -1;
    free(raw);
    return n;
}
