// Shared by the files of the FLTK backend: the toolkit window behind a
// surface, the scale between 96-dpi and device pixels, and the hooks
// between the files.
#ifndef VASKEREL_FLTK_H
#define VASKEREL_FLTK_H

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <math.h>

#include "../backend.h"

// One top-level toolkit window. Everything is drawn into Buffer, in device
// pixels, whenever the core draws; the window's own draw only copies the
// buffer to the screen.
struct BackendSurface : public Fl_Window {
    HWND__ *Hwnd;              // null once the core has destroyed the surface
    BackendSurface *Owner;
    BackendSurface *Next;      // the list of live surfaces
    char ClassName[64];
    Fl_Offscreen Buffer;
    int BufferWidth, BufferHeight;
    Region Clip;               // device pixels; null for none
    unsigned ClipSerial;       // tells this clip from every other one set
    int ClipNothing;           // an empty clip: nothing is drawn
    int Placed;
    int LastX, LastY;          // the position the core knows, 96-dpi
    int Placing;               // our own resize: no move to report
    int Settling;              // the window manager is still placing it
    int AwaitingMap;           // the next expose is the first map's, painted already
    int Minimized;             // as the core knows it
    int Active;                // as the core was told
    int MouseX, MouseY;        // the last position reported
    // What was drawn and not yet copied to the screen, device pixels;
    // empty when PresentRight <= PresentLeft.
    int PresentLeft, PresentTop, PresentRight, PresentBottom;
    XIC InputContext;          // made at the window's first key, or null

    BackendSurface(HWND__ *hwnd, int flags, const char *className, BackendSurface *owner);
    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;
};

// Device pixels per 96-dpi pixel.
extern double FltkScale;

// A 96-dpi figure in device pixels; a rectangle's edges are rounded each,
// so that rectangles that meet still meet.
static inline int ToDevice(int v)
{
    return (int)floor(v * FltkScale + 0.5);
}

// The 96-dpi pixel whose device pixels hold device pixel d.
static inline int ToLogical(int d)
{
    return (int)ceil((d + 0.5) / FltkScale) - 1;
}

// The device size of the sans face for a 96-dpi pixel size.
static inline int DeviceFontSize(int pixelSize)
{
    int size = ToDevice(pixelSize);
    return size > 0 ? size : 1;
}

// The sans face's file, opened directly; null when the system's font
// configuration finds the face.
extern const char *FltkFaceFile;

// Opens the display as BackendStart does, if it has not been.
void FltkStart(void);
void FltkEnsureBuffer(BackendSurface *surface);
// The live surfaces, newest first.
BackendSurface *FltkSurfaces(void);
// An event was handed to the core: the wait in progress is over.
void FltkEventQueued(void);
// Scales an RGBA picture by area averaging, with its alpha weighed in.
void FltkScaleImage(const unsigned char *from, int fromWidth, int fromHeight,
                    unsigned char *to, int toWidth, int toHeight);
// Accessibility (access.cpp): its buses' work, done each time the program
// waits; the first time it looks for an assistive technology.
void FltkAccessWait(void);
// Whether an assistive technology is on, as org.a11y.Status on the session
// bus says (a11ystatus.cpp): whether the environment names a session bus;
// connecting and asking (nothing while connected); the status, off with
// no bus; and the accessibility bus's address, asked each time the status
// turns on and given once, null until then.
bool FltkStatusBusNamed(void);
void FltkStatusOpen(void);
bool FltkStatusOn(void);
const char *FltkStatusTakeAddress(void);
// Hands the display to the toolkit, the X input method held back until
// the first key (inputmethod.cpp).
void FltkOpenDisplay(Display *display);
// What the input method typed with the key press being handled; null when
// there is no input method.
const char *FltkKeyText(void);
void FltkForgetInputContext(BackendSurface *surface);
// Keys straight to the surfaces, past the toolkit's keyboard handling.
void FltkRouteKeys(void);
// The Windows virtual-key code of a toolkit key, 0 for none.
int FltkVirtualKey(int key);

#endif
