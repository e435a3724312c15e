// The X input method: it composes characters from dead keys and compose
// sequences, and is how users of other input methods type. Opening it
// reads the locale's whole compose table, most of the time a bare FLTK
// window takes to start; the program's fields take digits only, and no
// key can need it before the first key is pressed, so it is opened then.
//
// The toolkit opens an input method of its own as it opens the display,
// and again whenever the pointer enters a window while it has none. While
// the display opens, and from then on but for our own opening, the locale
// names an input method that no server offers: the toolkit's attempts fail
// at once, it looks keys up without one, and the keys' text comes from
// ours. Each window has an input context of its own, made at its first
// key, since a context's client window cannot change.
#include "fltk.h"

#include <X11/Xlib.h>
#include <stdlib.h>

// An input method name no server registers.
#define NO_INPUT_METHOD "@im=vaskerel-deferred"

static XIM Method;
static int MethodTried;
static XIC Focused;          // the context that has the focus, or null

// The text of the last key press looked up, and which press it was.
static char TextBuffer[256];
static char *Text = TextBuffer;
static unsigned long TextSerial;
static Time TextTime;
static int TextFound;

static void Quiet(const char *, ...)
{
}

// A server that goes away takes its input method and their contexts with
// it; the next key opens the input method again, or looks keys up without
// one.
static void MethodGone(XIM, XPointer, XPointer)
{
    Method = NULL;
    MethodTried = 0;
    Focused = NULL;
    for (BackendSurface *s = FltkSurfaces(); s; s = s->Next)
        s->InputContext = NULL;
}

// The user's input method, from XMODIFIERS, or the locale's own composing.
static void OpenMethod(void)
{
    MethodTried = 1;
    XSetLocaleModifiers("");
    Method = XOpenIM(fl_display, NULL, NULL, NULL);
    XSetLocaleModifiers(NO_INPUT_METHOD);
    if (!Method)
        return;
    // Only the style every input method offers: it shows what it composes
    // in a window of its own.
    XIMStyles *styles = NULL;
    int root = 0;
    if (!XGetIMValues(Method, XNQueryInputStyle, &styles, NULL) && styles)
        for (int i = 0; i < styles->count_styles; i++)
            root |= styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing);
    if (styles)
        XFree(styles);
    if (!root) {
        XCloseIM(Method);
        Method = NULL;
        return;
    }
    XIMCallback gone = { NULL, MethodGone };
    XSetIMValues(Method, XNDestroyCallback, &gone, NULL);
}

static BackendSurface *SurfaceOfWindow(Window window)
{
    for (BackendSurface *s = FltkSurfaces(); s; s = s->Next)
        if (s->Hwnd && s->shown() && fl_xid(s) == window)
            return s;
    return NULL;
}

static void Focus(XIC context)
{
    if (Focused == context)
        return;
    if (Focused)
        XUnsetICFocus(Focused);
    Focused = context;
    if (context)
        XSetICFocus(context);
}

// A key press: the input method may take it, to compose or to pass on; a
// press it gives back is looked up through it.
static int KeyPressed(XEvent *event)
{
    TextFound = 0;
    BackendSurface *s = SurfaceOfWindow(event->xkey.window);
    if (!s)
        return 0;
    if (!MethodTried)
        OpenMethod();
    if (!Method)
        return 0;
    if (!s->InputContext) {
        Window window = fl_xid(s);
        s->InputContext = XCreateIC(Method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                    XNClientWindow, window, XNFocusWindow, window, NULL);
        if (!s->InputContext)
            return 0;
    }
    Focus(s->InputContext);
    if (XFilterEvent(event, None))
        return 1;
    if (Text != TextBuffer)
        free(Text);
    Text = TextBuffer;
    KeySym key;
    Status status;
    int length = Xutf8LookupString(s->InputContext, &event->xkey, Text, sizeof TextBuffer - 1, &key,
                                   &status);
    if (status == XBufferOverflow) {
        char *bigger = (char *)malloc(length + 1);
        if (!bigger)
            return 0;
        Text = bigger;
        length = Xutf8LookupString(s->InputContext, &event->xkey, Text, length, &key, &status);
    }
    if (status != XLookupChars && status != XLookupBoth)
        length = 0;
    Text[length > 0 ? length : 0] = 0;
    TextSerial = event->xkey.serial;
    TextTime = event->xkey.time;
    TextFound = 1;
    return 0;
}

// Every event before the toolkit's handling: the input method's own
// messages and the keys it takes stop here.
static int RawEvent(void *data, void *)
{
    XEvent *event = (XEvent *)data;
    if (event->type == KeyPress)
        return KeyPressed(event);
    if (!Method)
        return 0;
    if (event->type == FocusIn || event->type == FocusOut) {
        BackendSurface *s = SurfaceOfWindow(event->xfocus.window);
        if (s && s->InputContext && event->type == FocusIn)
            Focus(s->InputContext);
        else if (s && s->InputContext == Focused && event->type == FocusOut)
            Focus(NULL);
    }
    return XFilterEvent(event, None) ? 1 : 0;
}

void FltkOpenDisplay(Display *display)
{
    XSetLocaleModifiers(NO_INPUT_METHOD);
    // The toolkit warns, once, that it has no input method of its own.
    void (*warning)(const char *, ...) = Fl::warning;
    Fl::warning = Quiet;
    fl_open_display(display);
    Fl::warning = warning;
    Fl::add_system_handler(RawEvent, NULL);
}

const char *FltkKeyText(void)
{
    const XEvent *event = fl_xevent;
    if (!TextFound || !event || event->type != KeyPress || event->xkey.serial != TextSerial ||
        event->xkey.time != TextTime)
        return NULL;
    return Text;
}

void FltkForgetInputContext(BackendSurface *s)
{
    if (!s->InputContext)
        return;
    if (Focused == s->InputContext)
        Focused = NULL;
    XDestroyIC(s->InputContext);
    s->InputContext = NULL;
}
