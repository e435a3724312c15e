// A clipboard owner for the reliability scenarios: it offers what it reads
// from standard input on the CLIPBOARD selection as one target, sends it in
// pieces of a given size (the INCR protocol) when it is larger than that,
// and stops answering after a given number of pieces, as an owner that
// hangs or is killed in the middle of a paste would.
//   clipboard_owner TARGET PIECE STALL_AFTER < DATA
// It prints "owner" once it holds the clipboard and "stalled" when it has
// stopped (STALL_AFTER 0: never), and ends when another client takes the
// clipboard.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static Display *Dpy;
static Atom Clipboard, Targets, Incr, Target;
static unsigned char *Data;
static long DataLength;

static void ReadData(void)
{
    long size = 1 << 16;
    Data = (unsigned char *)malloc(size);
    for (;;) {
        if (DataLength == size) {
            size *= 2;
            Data = (unsigned char *)realloc(Data, size);
        }
        if (!Data)
            exit(2);
        ssize_t n = read(0, Data + DataLength, size - DataLength);
        if (n <= 0)
            break;
        DataLength += n;
    }
}

// A server timestamp, which XSetSelectionOwner wants: the time of a
// change to a property of our own.
static Time ServerTime(Window w)
{
    XChangeProperty(Dpy, w, XA_WM_NAME, XA_STRING, 8, PropModeAppend, NULL, 0);
    XEvent e;
    do
        XWindowEvent(Dpy, w, PropertyChangeMask, &e);
    while (e.type != PropertyNotify);
    return e.xproperty.time;
}

static void Notify(const XSelectionRequestEvent *r, Atom property)
{
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.property = property;
    reply.xselection.time = r->time;
    XSendEvent(Dpy, r->requestor, False, 0, &reply);
    XFlush(Dpy);
}

// The pieces after the first reply: each goes when the requestor has
// deleted the one before; an empty piece ends the transfer.
static void SendPieces(Window requestor, Atom property, long piece, int stallAfter)
{
    long sent = 0;
    int pieces = 0;
    for (;;) {
        XEvent e;
        XNextEvent(Dpy, &e);
        if (e.type == SelectionClear)
            exit(0);
        if (e.type != PropertyNotify || e.xproperty.window != requestor ||
            e.xproperty.atom != property || e.xproperty.state != PropertyDelete)
            continue;
        if (stallAfter && pieces == stallAfter) {
            printf("stalled\n");
            fflush(stdout);
            for (;;)
                pause();
        }
        long n = DataLength - sent < piece ? DataLength - sent : piece;
        XChangeProperty(Dpy, requestor, property, Target, 8, PropModeReplace, Data + sent, (int)n);
        XFlush(Dpy);
        sent += n;
        pieces++;
        if (n == 0)
            break;
    }
    XSelectInput(Dpy, requestor, NoEventMask);
}

// The requestor's window gone in the middle of a transfer: it wants no more.
static int RequestorGone(Display *, XErrorEvent *)
{
    exit(0);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: clipboard_owner TARGET PIECE STALL_AFTER < DATA\n");
        return 2;
    }
    long piece = atol(argv[2]);
    int stallAfter = atoi(argv[3]);
    if (piece <= 0)
        return 2;
    ReadData();
    Dpy = XOpenDisplay(NULL);
    if (!Dpy) {
        fprintf(stderr, "clipboard_owner: no display\n");
        return 1;
    }
    XSetErrorHandler(RequestorGone);
    Clipboard = XInternAtom(Dpy, "CLIPBOARD", False);
    Targets = XInternAtom(Dpy, "TARGETS", False);
    Incr = XInternAtom(Dpy, "INCR", False);
    Target = XInternAtom(Dpy, argv[1], False);
    Window w = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(Dpy, w, PropertyChangeMask);
    XSetSelectionOwner(Dpy, Clipboard, w, ServerTime(w));
    if (XGetSelectionOwner(Dpy, Clipboard) != w)
        return 1;
    printf("owner\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(Dpy, &e);
        if (e.type == SelectionClear)
            return 0;
        if (e.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent *r = &e.xselectionrequest;
        Atom property = r->property != None ? r->property : r->target;
        if (r->target == Targets) {
            Atom offered[2] = { Targets, Target };
            XChangeProperty(Dpy, r->requestor, property, XA_ATOM, 32, PropModeReplace,
                            (unsigned char *)offered, 2);
            Notify(r, property);
        } else if (r->target != Target) {
            Notify(r, None);
        } else if (DataLength <= piece) {
            XChangeProperty(Dpy, r->requestor, property, Target, 8, PropModeReplace, Data,
                            (int)DataLength);
            Notify(r, property);
        } else {
            XSelectInput(Dpy, r->requestor, PropertyChangeMask);
            long size = DataLength;
            XChangeProperty(Dpy, r->requestor, property, Incr, 32, PropModeReplace,
                            (unsigned char *)&size, 1);
            Notify(r, property);
            SendPieces(r->requestor, property, piece, stallAfter);
        }
    }
}
