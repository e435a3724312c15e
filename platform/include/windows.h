// The Win32 interface that the front end uses, provided on Linux by this
// layer over FLTK. Types keep their Win32 names; handles are opaque
// pointers, and the parameters that carry pointers are pointer-sized.
#ifndef VASKEREL_LAYER_WINDOWS_H
#define VASKEREL_LAYER_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

#define WINAPI
#define CALLBACK
#define WINAPIV

#ifndef TRUE
// Both names sit under the one test for TRUE, so a header that has defined TRUE already must
// supply FALSE as well.
#define TRUE 1
#define FALSE 0
#endif

// BOOL is a plain int and keeps values other than 0 and 1, so test a result against zero instead
// of comparing it with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Kept at 32 bits through unsigned int: on 64-bit Linux unsigned long has 64 bits, which would
// change every structure laid out with DWORDs, the dialog templates below among them.
typedef unsigned int DWORD;
typedef unsigned int UINT;
typedef int INT;
// An int for the same reason as DWORD: long would be 64 bits wide on 64-bit Linux, and a LONG
// could then no longer be relied on to wrap or sign-extend at 32.
typedef int LONG;
typedef char CHAR;
typedef CHAR *LPSTR;
typedef const CHAR *LPCSTR;
typedef void *LPVOID;
typedef unsigned short ATOM;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef uintptr_t WPARAM;
// Signed, where WPARAM is unsigned: a negative int passed here stays negative when widened, but
// passed as a WPARAM it becomes a huge positive number.
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef DWORD COLORREF;

// Each handle points to its own incomplete struct, so the compiler rejects an HDC where an HWND is
// due. The surfaces keep this same pointer and hand it back with each event.
typedef struct HWND__ *HWND;
typedef struct HINSTANCE__ *HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HDC__ *HDC;
typedef struct HICON__ *HICON;
// The same type as HICON, so neither an overload nor the compiler can tell a cursor from an icon.
typedef HICON HCURSOR;
typedef struct HBRUSH__ *HBRUSH;
typedef struct HMENU__ *HMENU;
typedef struct HFONT__ *HFONT;
typedef struct HHOOK__ *HHOOK;
typedef struct HRGN__ *HRGN;
// A void pointer, so brushes, fonts and regions convert to it without a cast. The way back, such
// as restoring what SelectObject returned into an HFONT, needs one in C++.
typedef void *HGDIOBJ;

typedef LRESULT (CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef LRESULT (CALLBACK *HOOKPROC)(int, WPARAM, LPARAM);
// A placeholder signature: cast the pointer to the function's real type before calling it, or the
// arguments and result will not match.
typedef INT_PTR (WINAPI *FARPROC)(void);
typedef void *HANDLE;

typedef struct tagPOINT { LONG x, y; } POINT, *LPPOINT;
// The right and bottom edges lie just outside the area, so the width is right - left. A rectangle
// from 10 to 15 covers the five pixels 10 to 14.
typedef struct tagRECT { LONG left, top, right, bottom; } RECT, *LPRECT;
typedef const RECT *LPCRECT;
typedef struct tagSIZE { LONG cx, cy; } SIZE, *LPSIZE;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Extra bytes kept for each window of the class. Non-negative indices of the window-long calls
    // address them, while the negative GWL and GWLP indices name built-in fields.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA;

typedef struct tagTEXTMETRICA {
    // LayerMeasureFont takes this from the toolkit's font height and derives the ascent by
    // subtracting the descent, so height = ascent + descent holds exactly.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    // Both leadings stay 0 in what LayerMeasureFont fills in: it clears the structure first and
    // does not set them.
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    // LayerMeasureFont looks at characters 32 to 126 for this, a narrower range than tmFirstChar
    // and tmLastChar announce.
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    // The character limits are bytes, so 255, which LayerMeasureFont gives as the last one, is the
    // largest that fits.
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;

// The result is unsigned, so a packed coordinate must be cast to short to get its sign back: -5 is
// stored as 0xFFFB and reads as 65531 without the cast.
#define LOWORD(l) ((WORD)((UINT_PTR)(l) & 0xFFFF))
// Takes bits 16 to 31 and drops anything above them: 0x12345678 gives 0x1234, and the upper half
// of a 64-bit parameter is ignored.
#define HIWORD(l) ((WORD)(((UINT_PTR)(l) >> 16) & 0xFFFF))
// The high part becomes a DWORD before the shift, since shifting 0x8000 left by 16 as an int would
// overflow. MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
// MAKELONG gives a signed value, and the DWORD cast stops its sign from filling the upper 32 bits.
// With low 1 and high 0x8000 the result is 0x80000001, not 0xFFFFFFFF80000001.
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
// Red is in the lowest byte, so RGB(255, 128, 0) is 0x0080FF, the reverse of the usual web order.
// Each part is cut to a byte first: 256 becomes 0 and does not spill into the next colour.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
// True for any value below 65536, NULL included, so a caller for whom NULL means "no name" must
// test for that first. The whole pointer is shifted, so high address bits count too.
#define IS_INTRESOURCE(p) ((((UINT_PTR)(p)) >> 16) == 0)
// Hides a 16-bit number in a string pointer. It must be recognised with IS_INTRESOURCE before
// anything reads it as text; larger numbers lose their upper bits.
#define MAKEINTRESOURCEA(i) ((LPSTR)(UINT_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

typedef struct tagWINDOWPOS {
    HWND hwnd;
    // May hold one of the HWND_TOP family of constants below instead of a real window, so check
    // for those before following it.
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
} WINDOWPOS;

typedef struct tagSTYLESTRUCT {
    DWORD styleOld, styleNew;
} STYLESTRUCT;

typedef struct tagNCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS *lppos;
} NCCALCSIZE_PARAMS;

typedef struct tagMINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
} MINMAXINFO;

typedef struct tagCREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Sizes and positions come in reverse order here, cy before cx and y before x, unlike
    // WINDOWPOS and the arguments of CreateWindowExA. Filling the structure by position in the
    // usual order would swap them.
    int cy;
    int cx;
    int y;
    int x;
    // Signed, although CreateWindowExA takes the style as a DWORD: a WS_POPUP window gives a
    // negative number. Test its bits with & and do not compare its size.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

/* Messages */
#define WM_NULL             0x0000
#define WM_CREATE           0x0001
#define WM_DESTROY          0x0002
#define WM_MOVE             0x0003
#define WM_SIZE             0x0005
#define WM_ACTIVATE         0x0006
#define WM_SETFOCUS         0x0007
#define WM_KILLFOCUS        0x0008
#define WM_ENABLE           0x000A
#define WM_SETTEXT          0x000C
#define WM_GETTEXT          0x000D
#define WM_GETTEXTLENGTH    0x000E
#define WM_PAINT            0x000F
#define WM_CLOSE            0x0010
#define WM_QUIT             0x0012
#define WM_ERASEBKGND       0x0014
#define WM_SHOWWINDOW       0x0018
#define WM_SETCURSOR        0x0020
#define WM_GETMINMAXINFO    0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE         0x0081
#define WM_NCDESTROY        0x0082
#define WM_NCCALCSIZE       0x0083
#define WM_KEYDOWN          0x0100
#define WM_KEYUP            0x0101
#define WM_CHAR             0x0102
#define WM_SYSCOMMAND       0x0112
#define WM_INITDIALOG       0x0110
#define WM_COMMAND          0x0111
#define WM_MOUSEMOVE        0x0200
#define WM_LBUTTONDOWN      0x0201
#define WM_LBUTTONUP        0x0202
// From here up the numbers belong to each window class, so the same value can mean different
// things to different windows. DM_GETDEFID is WM_USER + 0 and has its meaning just for a dialog.
#define WM_USER             0x0400
#define WM_ACTIVATEAPP      0x001C
#define WM_MOUSEACTIVATE    0x0021
#define WM_NEXTDLGCTL       0x0028
#define WM_SETFONT          0x0030
#define WM_GETFONT          0x0031
#define WM_NCHITTEST        0x0084
#define WM_NCPAINT          0x0085
#define WM_NCACTIVATE       0x0086
#define WM_GETDLGCODE       0x0087
#define WM_SYSKEYDOWN       0x0104
#define WM_SYSKEYUP         0x0105
#define WM_SYSCHAR          0x0106
#define WM_SYSDEADCHAR      0x0107
#define WM_TIMER            0x0113
#define WM_VKEYTOITEM       0x002E
#define WM_CHARTOITEM       0x002F
#define WM_QUERYDRAGICON    0x0037
#define WM_COMPAREITEM      0x0039
#define WM_CTLCOLOREDIT     0x0133
#define WM_CTLCOLORBTN      0x0135
#define WM_CTLCOLORDLG      0x0136
#define WM_CTLCOLORSTATIC   0x0138
// Takes the place of the second WM_LBUTTONDOWN of a pair, and goes to windows whose class has
// CS_DBLCLKS. A handler that counts presses must treat it as one.
#define WM_LBUTTONDBLCLK    0x0203
#define WM_PARENTNOTIFY     0x0210
#define WM_RBUTTONDOWN      0x0204
#define WM_RBUTTONUP        0x0205
#define WM_RBUTTONDBLCLK    0x0206
#define WM_MBUTTONDOWN      0x0207
#define WM_MBUTTONUP        0x0208
#define WM_MBUTTONDBLCLK    0x0209
#define WM_CAPTURECHANGED   0x0215
#define WM_CUT              0x0300
#define WM_COPY             0x0301
#define WM_PASTE            0x0302
#define WM_CLEAR            0x0303
#define WM_UNDO             0x0304
#define WM_CANCELMODE       0x001F
#define WM_CHILDACTIVATE    0x0022
#define WM_GETOBJECT        0x003D
#define WM_CONTEXTMENU      0x007B
#define WM_STYLECHANGING    0x007C
#define WM_STYLECHANGED     0x007D
#define WM_GETICON          0x007F
#define WM_SYNCPAINT        0x0088
#define WM_NCMOUSEMOVE      0x00A0
#define WM_INITMENU         0x0116
#define WM_ENTERIDLE        0x0121
#define WM_CHANGEUISTATE    0x0127
#define WM_UPDATEUISTATE    0x0128
#define WM_QUERYUISTATE     0x0129
#define WM_IME_SETCONTEXT   0x0281
#define WM_IME_NOTIFY       0x0282
#define WM_IME_SELECT       0x0285
#define WM_NCMOUSELEAVE     0x02A2
#define WM_MOUSELEAVE       0x02A3
#define WM_QUERYNEWPALETTE  0x030F
#define WM_PRINTCLIENT      0x0318
#define WM_APP              0x8000
#define WH_GETMESSAGE       3
#define HC_ACTION           0
#define WAIT_OBJECT_0       0
// The wait answers with WAIT_OBJECT_0 plus an index, and with WAIT_OBJECT_0 + count when it was
// input that arrived, so with no handles a 0 means there are messages.
#define WAIT_TIMEOUT        258
#define QS_ALLINPUT         0x04FF
#define RGN_AND             1
#define RGN_OR              2
#define RGN_XOR             3
#define RGN_DIFF            4
#define RGN_COPY            5
#define IDI_APPLICATION     MAKEINTRESOURCEA(32512)
#define GWLP_WNDPROC        (-4)
#define GWLP_HINSTANCE      (-6)
#define GWLP_ID             (-12)
#define GWLP_HWNDPARENT     (-8)
#define GWLP_USERDATA       (-21)
#define DWLP_DLGPROC        4
#define DM_GETDEFID         (WM_USER + 0)
#define DM_SETDEFID         (WM_USER + 1)
// Comes in the high word of the answer to DM_GETDEFID, with the identifier in the low word, so
// that an answer of 0 can mean there is no default button.
#define DC_HASDEFID         0x534B
#define MSGF_DIALOGBOX      0

/* Button, edit and static messages */
#define BM_GETCHECK         0x00F0
#define BM_SETCHECK         0x00F1
#define BM_GETSTATE         0x00F2
#define BM_SETSTATE         0x00F3
#define BM_SETSTYLE         0x00F4
#define BM_CLICK            0x00F5
#define BST_UNCHECKED       0x0000
#define BST_CHECKED         0x0001
// A flag beside the check state, not a further state: a checked button held down reports 1 | 4 =
// 5, so mask before comparing with BST_CHECKED.
#define BST_PUSHED          0x0004
#define BST_FOCUS           0x0008
#define EM_GETSEL           0x00B0
#define EM_SETSEL           0x00B1
#define EM_REPLACESEL       0x00C2
#define EM_LIMITTEXT        0x00C5
// The same number under a second name. A switch that lists both as cases does not compile.
#define EM_SETLIMITTEXT     EM_LIMITTEXT
#define EM_SETREADONLY      0x00CF
#define EM_GETLIMITTEXT     0x00D5
#define STM_SETICON         0x0170
#define STM_GETICON         0x0171

/* WM_GETDLGCODE answers */
#define DLGC_WANTARROWS     0x0001
#define DLGC_WANTTAB        0x0002
#define DLGC_WANTALLKEYS    0x0004
// Shares its bit with DLGC_WANTALLKEYS, so a control that answers with one has answered with the
// other.
#define DLGC_WANTMESSAGE    0x0004
#define DLGC_HASSETSEL      0x0008
#define DLGC_DEFPUSHBUTTON  0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON    0x0040
#define DLGC_WANTCHARS      0x0080
#define DLGC_STATIC         0x0100
#define DLGC_BUTTON         0x2000

/* WM_ACTIVATE, WM_SYSCOMMAND, WM_SIZE, mouse key flags */
#define WA_INACTIVE         0
#define WA_ACTIVE           1
#define WA_CLICKACTIVE      2
// Windows uses the low four bits of a system command for itself, so mask wParam with 0xFFF0 before
// comparing it with these.
#define SC_MINIMIZE         0xF020
#define SC_CLOSE            0xF060
#define SC_RESTORE          0xF120
#define MK_LBUTTON          0x0001
#define MK_RBUTTON          0x0002
#define MK_SHIFT            0x0004
#define MK_CONTROL          0x0008
#define MK_MBUTTON          0x0010
// Negative hit codes come back as large numbers when taken with LOWORD: -2 reads as 65534 until it
// is cast to short.
#define HTERROR             (-2)
#define HTTRANSPARENT       (-1)
#define HTNOWHERE           0
#define HTCLIENT            1
#define MA_ACTIVATE         1
#define MA_ACTIVATEANDEAT   2
#define MA_NOACTIVATE       3
#define MA_NOACTIVATEANDEAT 4

#define SIZE_RESTORED       0
#define SIZE_MINIMIZED      1

/* Window styles */
#define WS_OVERLAPPED       0x00000000L
// The top bit of a 32-bit style. With a 64-bit long the constant itself is positive, but the same
// bit stored in a LONG makes it negative, so compare with & and not with ==.
#define WS_POPUP            0x80000000L
#define WS_CHILD            0x40000000L
#define WS_MINIMIZE         0x20000000L
#define WS_VISIBLE          0x10000000L
#define WS_DISABLED         0x08000000L
#define WS_CLIPSIBLINGS     0x04000000L
#define WS_CLIPCHILDREN     0x02000000L
#define WS_MAXIMIZE         0x01000000L
// Two bits together, WS_BORDER | WS_DLGFRAME. A test for a caption must find both, (style &
// WS_CAPTION) == WS_CAPTION, or a window with a plain border passes too.
#define WS_CAPTION          0x00C00000L
#define WS_BORDER           0x00800000L
#define WS_DLGFRAME         0x00400000L
#define WS_VSCROLL          0x00200000L
#define WS_HSCROLL          0x00100000L
#define WS_SYSMENU          0x00080000L
#define WS_THICKFRAME       0x00040000L
#define WS_GROUP            0x00020000L
#define WS_TABSTOP          0x00010000L
// The same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. Which meaning holds
// depends on whether the window is a control or a top-level window with a caption.
#define WS_MINIMIZEBOX      0x00020000L
#define WS_MAXIMIZEBOX      0x00010000L
#define WS_EX_ACCEPTFILES   0x00000010L

/* Class styles */
#define CS_VREDRAW          0x0001
#define CS_HREDRAW          0x0002
#define CS_DBLCLKS          0x0008
#define CS_PARENTDC         0x0080
#define CS_NOCLOSE          0x0200
#define CS_SAVEBITS         0x0800

/* Button, edit, static and dialog styles */
#define BS_PUSHBUTTON       0x00000000L
#define BS_DEFPUSHBUTTON    0x00000001L
#define BS_CHECKBOX         0x00000002L
#define BS_AUTOCHECKBOX     0x00000003L
#define BS_RADIOBUTTON      0x00000004L
#define BS_3STATE           0x00000005L
#define BS_AUTO3STATE       0x00000006L
#define BS_GROUPBOX         0x00000007L
#define BS_AUTORADIOBUTTON  0x00000009L
#define BS_OWNERDRAW        0x0000000BL
// The button kinds are numbers, not flags, and must be masked and compared: BS_AUTOCHECKBOX is 3,
// which contains the bits of both BS_DEFPUSHBUTTON and BS_CHECKBOX.
#define BS_TYPEMASK         0x0000000FL
#define ES_LEFT             0x0000L
#define ES_AUTOHSCROLL      0x0080L
#define ES_READONLY         0x0800L
#define ES_NUMBER           0x2000L
#define SS_LEFT             0x00000000L
#define SS_CENTER           0x00000001L
#define SS_RIGHT            0x00000002L
#define SS_ICON             0x00000003L
#define SS_NOPREFIX         0x00000080L
#define SS_NOTIFY           0x00000100L
// The static kinds are numbers as well: SS_ICON, 3, has the bits of SS_CENTER and SS_RIGHT. Mask
// before comparing.
#define SS_TYPEMASK         0x0000001FL
#define DS_ABSALIGN         0x01L
#define DS_SETFONT          0x40L
#define DS_MODALFRAME       0x80L
#define DS_NOIDLEMSG        0x100L
#define DS_CENTER           0x0800L
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST       0x00000008L
#define WS_EX_WINDOWEDGE    0x00000100L
#define WS_EX_CLIENTEDGE    0x00000200L

/* Notifications */
#define BN_CLICKED          0
// Notification codes arrive in the high word of WM_COMMAND's wParam, with the control's identifier
// in the low word. Edit and button codes are separate sets, so know the control before reading the
// code.
#define EN_SETFOCUS         0x0100
#define EN_KILLFOCUS        0x0200
#define EN_CHANGE           0x0300
#define EN_UPDATE           0x0400
#define EN_MAXTEXT          0x0501
#define BN_SETFOCUS         6
#define BN_KILLFOCUS        7

/* Show commands */
#define SW_HIDE             0
#define SW_SHOWNORMAL       1
#define SW_NORMAL           1
#define SW_SHOWMINIMIZED    2
#define SW_SHOWMAXIMIZED    3
#define SW_SHOWNOACTIVATE   4
#define SW_SHOW             5
#define SW_MINIMIZE         6
#define SW_SHOWMINNOACTIVE  7
#define SW_SHOWNA           8
#define SW_RESTORE          9
#define SW_SHOWDEFAULT      10

/* System metrics */
#define SM_CXSCREEN         0
#define SM_CYSCREEN         1
#define SM_CYCAPTION        4
#define SM_CXBORDER         5
#define SM_CYBORDER         6
#define SM_CXDLGFRAME       7
#define SM_CYDLGFRAME       8
#define SM_CXMINTRACK       34
#define SM_CYMINTRACK       35
#define SM_CXMAXTRACK       59
#define SM_CYMAXTRACK       60
// The size of the whole area around the first press, not the distance from it. The surfaces judge
// double clicks by their own constant, 2 logical pixels to either side, and do not ask for this
// metric.
#define SM_CXDOUBLECLK      36
#define SM_CYDOUBLECLK      37
#define SM_CXFIXEDFRAME     SM_CXDLGFRAME
#define SM_CYFIXEDFRAME     SM_CYDLGFRAME

#define GW_HWNDFIRST        0
#define GW_HWNDLAST         1
#define GW_HWNDNEXT         2
#define GW_HWNDPREV         3
#define GW_OWNER            4
#define GW_CHILD            5

// The GWL indices equal their GWLP namesakes, but the calls differ: GetWindowLongA returns 32
// bits, so a procedure or other pointer must go through GetWindowLongPtrA on a 64-bit system.
#define GWL_WNDPROC         (-4)
#define GWL_HINSTANCE       (-6)
#define GWL_HWNDPARENT      (-8)
#define GWL_USERDATA        (-21)
#define DWLP_MSGRESULT      0
#define DWL_MSGRESULT       0
#define GWL_ID              (-12)
#define GWL_STYLE           (-16)
#define GWL_EXSTYLE         (-20)

#define COLOR_WINDOW        5
#define COLOR_WINDOWFRAME   6
#define COLOR_WINDOWTEXT    8
#define COLOR_HIGHLIGHT     13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_3DFACE        15
#define COLOR_BTNSHADOW     16
#define COLOR_GRAYTEXT      17
#define COLOR_BTNTEXT       18
#define COLOR_3DHILIGHT     20
// Several colour names share an index, 20 here and 15 for both COLOR_3DFACE and COLOR_BTNFACE, so
// a switch can list just one name of each pair.
#define COLOR_BTNHIGHLIGHT  20
#define COLOR_3DDKSHADOW    21
#define COLOR_3DLIGHT       22
#define COLOR_BTNFACE       15
#define TRANSPARENT         1
#define OPAQUE              2

// This is the lowest int, -2147483648. Look for it before doing arithmetic on a position or size,
// since subtracting from it overflows.
#define CW_USEDEFAULT       ((int)0x80000000)
#define IDOK                1
#define IDCANCEL            2
// The same number as IDI_APPLICATION. The loading function, LoadCursorA or LoadIconA, decides
// which of the two is meant.
#define IDC_ARROW           MAKEINTRESOURCEA(32512)

#define RT_ICON             MAKEINTRESOURCEA(3)
#define RT_DIALOG           MAKEINTRESOURCEA(5)
#define RT_GROUP_ICON       MAKEINTRESOURCEA(14)
#define RT_VERSION          MAKEINTRESOURCEA(16)

#define VK_BACK             0x08
#define VK_TAB              0x09
#define VK_SHIFT            0x10
#define VK_CONTROL          0x11
// The Alt key, under its Win32 name. Letters and digits need no names here, as their key codes are
// the ASCII codes of 'A' to 'Z' and '0' to '9'.
#define VK_MENU             0x12
#define VK_SPACE            0x20
#define VK_PRIOR            0x21
#define VK_NEXT             0x22
#define VK_END              0x23
#define VK_HOME             0x24
#define VK_LEFT             0x25
#define VK_UP               0x26
#define VK_RIGHT            0x27
#define VK_DOWN             0x28
#define VK_INSERT           0x2D
#define VK_DELETE           0x2E
#define VK_LBUTTON          0x01
#define VK_RBUTTON          0x02
#define VK_MBUTTON          0x04
#define VK_RETURN           0x0D
#define VK_ESCAPE           0x1B
#define VK_MULTIPLY         0x6A
#define VK_ADD              0x6B
#define VK_SUBTRACT         0x6D
#define VK_DIVIDE           0x6F
#define VK_F4               0x73
#define VK_OEM_1            0xBA
#define VK_OEM_PLUS         0xBB
#define VK_OEM_COMMA        0xBC
#define VK_OEM_MINUS        0xBD
#define VK_OEM_PERIOD       0xBE
#define VK_OEM_2            0xBF
#define VK_OEM_3            0xC0
#define VK_OEM_4            0xDB
#define VK_OEM_5            0xDC
#define VK_OEM_6            0xDD
#define VK_OEM_7            0xDE

/* KERNEL32 */
int WINAPI lstrlenA(LPCSTR text);
HMODULE WINAPI GetModuleHandleA(LPCSTR name);

/* USER32: classes and windows */
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
ATOM WINAPI RegisterClassA(const WNDCLASSA *wc);
// For a child window the menu argument carries the control's identifier, cast to HMENU, and this
// is the number GetDlgItem looks for.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI ShowWindow(HWND hwnd, int command);
BOOL WINAPI UpdateWindow(HWND hwnd);
LONG WINAPI GetWindowLongA(HWND hwnd, int index);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect);
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect);
HWND WINAPI GetDlgItem(HWND parent, int id);
HWND WINAPI GetParent(HWND hwnd);
HWND WINAPI GetWindow(HWND hwnd, UINT relation);
BOOL WINAPI IsWindow(HWND hwnd);
BOOL WINAPI IsWindowVisible(HWND hwnd);
BOOL WINAPI IsWindowEnabled(HWND hwnd);
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable);
HWND WINAPI GetFocus(void);
HWND WINAPI SetFocus(HWND hwnd);

/* USER32: messages */
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last);
// Turns key presses into WM_CHAR messages that are posted behind them. A message loop that leaves
// it out still gets WM_KEYDOWN but no typed text.
BOOL WINAPI TranslateMessage(const MSG *msg);
LRESULT WINAPI DispatchMessageA(const MSG *msg);
BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int exitCode);
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* USER32 and GDI32: painting and text */
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC dc);
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps);
BOOL WINAPI InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase);
int WINAPI SetBkMode(HDC dc, int mode);
BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int maxCount);
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text);
// Takes no buffer size, so the caller must make sure the formatted text and its final zero fit.
// WINAPIV marks it as having variable arguments.
int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...);

/* USER32: dialog boxes */
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam);
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);


/* More of USER32 */
HWND WINAPI SetCapture(HWND hwnd);
BOOL WINAPI ReleaseCapture(void);
HWND WINAPI GetCapture(void);
// The top bit of the short tells whether the key is down, so a held key gives a negative result.
// The lowest bit is the toggle state, as for Caps Lock.
short WINAPI GetKeyState(int virtualKey);
HWND WINAPI GetActiveWindow(void);
BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point);
BOOL WINAPI ValidateRect(HWND hwnd, const RECT *rect);
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int WINAPI GetWindowTextLengthA(HWND hwnd);
LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value);
BOOL WINAPI IsChild(HWND parent, HWND hwnd);
BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL WINAPI MessageBeep(UINT type);
#define MB_OK 0x00000000L
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);
DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);
int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush);
BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
#define PM_NOREMOVE 0
#define PM_REMOVE 1
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_FRAMECHANGED 0x0020
// These four are markers and not windows. HWND_TOP equals a null handle, so a null "after"
// argument asks for the top unless SWP_NOZORDER is set.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002

/* Dialog boxes: templates are packed to WORDs, as in the resource format */
#pragma pack(push, 2)
typedef struct {
    // With 2-byte packing the structure takes 4 + 4 + 2 + 8 = 18 bytes; by default it would be
    // padded to 20, and the data that follows the header would be read from the wrong place.
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    // In dialog units, not pixels: a quarter of the base width across and an eighth of the base
    // height down. With base units of 6 by 13, a size of 100 by 80 becomes 150 by 130 pixels.
    short x, y, cx, cy;
} DLGTEMPLATE, *LPDLGTEMPLATEA;
typedef const DLGTEMPLATE *LPCDLGTEMPLATEA;
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x, y, cx, cy;
    WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)
INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam);
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A non-zero result means the message has been dealt with, so the loop must not translate and
// dispatch it again.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg);
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
LONG WINAPI GetDialogBaseUnits(void);

/* GDI32 and KERNEL32 */
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
int WINAPI GetTextFaceA(HDC dc, int count, LPSTR face);
int WINAPI GetClipBox(HDC dc, LPRECT rect);
// Multiplies in 64 bits and rounds to the nearest: 8 points at 96 dpi is MulDiv(8, 96, 72) = 11,
// where plain integer division gives 10. A denominator of 0 gives -1.
int WINAPI MulDiv(int number, int numerator, int denominator);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
// Copies the update area into a region the caller has made, which remains the caller's to delete.
int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL WINAPI DeleteObject(HGDIOBJ object);
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HHOOK WINAPI SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
BOOL WINAPI UnhookWindowsHookEx(HHOOK hook);
LRESULT WINAPI CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL all, DWORD milliseconds, DWORD mask);
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
DWORD WINAPI GetCurrentThreadId(void);
// Milliseconds in 32 bits, which wrap after about 49.7 days. Subtract two readings as DWORDs
// instead of comparing them: from 0xFFFFFFFB to 5 the difference is correctly 10.
DWORD WINAPI GetTickCount(void);
DWORD WINAPI GetLastError(void);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
BOOL WINAPI GdiFlush(void);
BOOL WINAPI PtVisible(HDC dc, int x, int y);
HRGN WINAPI CreateRectRgnIndirect(const RECT *rect);
// The destination must be an existing region, since its contents are replaced and no new region is
// made. The result is one of the region kinds below.
int WINAPI CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
BOOL WINAPI EqualRgn(HRGN a, HRGN b);
// An empty region is 1 and a failure is 0, so testing the result for non-zero does not show that
// the region holds anything.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define ERROR 0

/* Not Windows: the names a screen reader gives the program's controls that
   have no text of their own, by control identifier, in a table the program
   may define (ended by an Id of 0). Announced, when set, makes the control
   live: a change of its text is announced, as "Announced: text". */
typedef struct {
    int Id;
    const char *Name;
    const char *Announced;
} ACCESSIBLENAME;
// Declared without a size, so sizeof cannot count the entries here. A reader walks the table until
// it meets the Id of 0, and a table without that entry would be read past its end.
extern const ACCESSIBLENAME AccessibleNames[];

/* The start-up of the layer calls the program's WinMain. */
int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

#endif
