// The fonts that stand in for the Windows system font and for the dialog
// font: one sans face (FL_HELVETICA, through Xft and fontconfig), sized as
// those fonts are at 96 dpi and scaled by the desktop's resolution.
#include "layer.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <stdlib.h>
#include <string.h>

static int Dpi;

// Xft.dpi from the server's resource database, 96 when none is set.
static int ReadDpi(void)
{
    fl_open_display();
    const char *db = fl_display ? XResourceManagerString(fl_display) : NULL;
    const char *p = db ? strstr(db, "Xft.dpi:") : NULL;
    if (!p)
        return 96;
    int dpi = (int)(atof(p + 8) + 0.5);
    return dpi >= 48 && dpi <= 480 ? dpi : 96;
}

int LayerDpi(void)
{
    if (!Dpi)
        Dpi = ReadDpi();
    return Dpi;
}

// The system font is about 16 pixels high at 96 dpi: 13-pixel glyphs.
int LayerSystemFontSize(void)
{
    return (13 * LayerDpi() + 48) / 96;
}

// 8 points at the screen's resolution.
int LayerDialogFontSize(void)
{
    return (8 * LayerDpi() + 36) / 72;
}

static int Round(double v)
{
    return (int)(v + 0.5);
}

int LayerTextWidth(int size, const char *text)
{
    LayerDpi();   // opens the display, which the font needs
    fl_font(FL_HELVETICA, size);
    return Round(fl_width(text));
}

// Windows' figures: height = ascent + descent, average width = that of
// 'x', maximum width = the widest printable ASCII glyph.
void LayerMeasureFont(int size, TEXTMETRICA *tm)
{
    memset(tm, 0, sizeof *tm);
    LayerDpi();   // opens the display, which the font needs
    fl_font(FL_HELVETICA, size);
    int descent = fl_descent();
    tm->tmHeight = fl_height();
    tm->tmDescent = descent;
    tm->tmAscent = tm->tmHeight - descent;
    tm->tmAveCharWidth = Round(fl_width('x'));
    double widest = 0;
    for (unsigned c = 32; c <= 126; c++) {
        double w = fl_width(c);
        if (w > widest)
            widest = w;
    }
    tm->tmMaxCharWidth = Round(widest);
    tm->tmWeight = 400;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmDigitizedAspectX = LayerDpi();
    tm->tmDigitizedAspectY = LayerDpi();
}

// Dialog base units: the average width of the 52 letters, rounded as
// Windows does, and the font's height.
void LayerDialogBaseUnits(int size, int *cx, int *cy)
{
    LayerDpi();   // opens the display, which the font needs
    fl_font(FL_HELVETICA, size);
    int w = Round(fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *cx = (w / 26 + 1) / 2;
    *cy = fl_height();
}
