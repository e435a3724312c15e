// Internals of the Win32 layer over FLTK, shared by its source files.
// A window is a record in a fixed table; its HWND points at the record.
#ifndef VASKEREL_LAYER_H
#define VASKEREL_LAYER_H

#include <windows.h>

class Fl_Widget;
class Fl_Window;
class Fl_RGB_Image;

#define LAYER_MAX_WINDOWS 128
#define LAYER_MAX_TEXT 256

enum WndKind { KIND_TOP, KIND_DIALOG, KIND_BUTTON, KIND_EDIT, KIND_STATIC };

struct HWND__ {
    int Alive;
    WndKind Kind;
    WNDPROC Proc;          // the class's window procedure (top-level windows)
    DLGPROC DialogProc;    // set for a dialog box
    HWND Parent;
    DWORD Style;
    DWORD ExStyle;
    int Id;
    HINSTANCE Instance;
    COLORREF Background;
    HICON Icon;
    RECT Outer;            // screen coordinates for a top-level window, parent client coordinates for a child
    int ClientX, ClientY;  // where the client area starts inside the toolkit widget
    int Visible;
    int Enabled;
    int Minimized;
    int Destroying;
    int UpdatePending;     // an invalid area waits for its WM_PAINT
    RECT Update;           // bounding box of the invalid area, client coordinates
    BOOL UpdateErase;
    int Painting;          // inside the toolkit's draw of this window
    RECT PaintBox;         // the area being painted, client coordinates
    int FontSize;          // pixel size of the font its text is drawn in
    int DialogEnded;
    INT_PTR DialogResult;
    HWND DefaultButton;
    HWND Owner;            // the window a dialog box belongs to
    char Text[LAYER_MAX_TEXT];
    Fl_Widget *Widget;     // the toolkit widget (an Fl_Window for a top-level window)
};

struct HICON__ {
    Fl_RGB_Image *Image;
    int Cursor;            // 1 for the arrow cursor
};

struct HDC__ {
    HWND Window;
    int BkMode;
    int InDraw;            // drawing reaches the screen only inside the toolkit's draw
};

// Windows and classes
HWND LayerWindow(HWND hwnd);   // the handle when it names a live window, else null
HWND LayerAllocWindow(void);
int LayerLiveWindowCount(void);
HWND LayerChildAt(HWND parent, int index);   // children in creation order
void LayerFrameSize(HWND hwnd, int *left, int *top, int *right, int *bottom);
LRESULT LayerCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void LayerNotifyParent(HWND control, WORD code);
Fl_Window *LayerCreateTopWidget(HWND hwnd, int x, int y, int w, int h);
void LayerDestroyWidget(HWND hwnd);
void LayerResetWindows(void);

// Controls
Fl_Widget *LayerCreateControl(HWND hwnd, const char *className);
void LayerControlTextChanged(HWND hwnd);
int LayerTextFits(HWND hwnd, const char *text);
void LayerFocusControl(HWND hwnd);

// Painting
void LayerFill(int x, int y, int w, int h, COLORREF colour);
void LayerPaintTop(HWND hwnd, int damageBits);

// Fonts: the stand-ins for the system font and the dialog font
int LayerDpi(void);
int LayerSystemFontSize(void);
int LayerDialogFontSize(void);
void LayerMeasureFont(int size, TEXTMETRICA *tm);
void LayerDialogBaseUnits(int *cx, int *cy);
int LayerTextWidth(int size, const char *text);

// Messages
void LayerResetMessages(void);
void LayerWake(void);
void LayerWaitOnce(void);
int LayerMessageWaiting(void);
int LayerTakePosted(MSG *msg);
int LayerProcDepth(void);
LRESULT LayerDefTextMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Resources
int LayerFindResource(LPCSTR type, LPCSTR name, const unsigned char **bytes, unsigned *size);

// Test seam state
struct LayerSeam {
    int MetricsSet;
    int Height, AveCharWidth, MaxCharWidth;
    int ScreenSet;
    int ScreenWidth, ScreenHeight;
    const unsigned char *Resources;   // null: the program's own
    size_t ResourcesSize;
};
extern LayerSeam LayerTestState;
int LayerRecordEnter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fromDefProc);
void LayerRecordLeave(int slot, LRESULT result);
void LayerRecordInvalidate(HWND hwnd, const RECT *rect);
void LayerRunWaitHook(void);

#define LAYER_RGB(r, g, b) ((COLORREF)((r) | ((g) << 8) | ((b) << 16)))
#define LAYER_WINDOW_COLOUR LAYER_RGB(255, 255, 255)
#define LAYER_FACE_COLOUR LAYER_RGB(212, 208, 200)

#endif
