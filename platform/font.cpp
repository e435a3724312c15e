// The fonts that stand in for the Windows system font and for the dialog
// font: one sans face (FL_HELVETICA, through Xft and fontconfig), sized as
// those fonts are at 96 dpi and scaled by the desktop's resolution.
#include "layer.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int Dpi;

// Where the sans face is installed. Reading fontconfig's whole configuration
// (dozens of XML files and the caches of every installed font) costs more
// than all the rest of start-up; a configuration that holds just this face
// gives the same glyphs. Without the face the system's configuration serves.
static const char *const SansFaceFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

static void UseOnlyTheSansFace(void)
{
    for (const char *file : SansFaceFiles) {
        if (access(file, R_OK) != 0)
            continue;
        FcConfig *config = FcConfigCreate();
        if (!config)
            return;
        if (FcConfigAppFontAddFile(config, (const FcChar8 *)file) && FcConfigSetCurrent(config))
            return;
        FcConfigDestroy(config);
    }
}

// Xft.dpi from the server's resource database, 96 when none is set.
static int ReadDpi(void)
{
    UseOnlyTheSansFace();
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

// The dialog font: base units from the sans face at 8 points, with Windows'
// rounding (cx = average width of the 52 letters, cy = height). Its text is
// drawn a size smaller when the face's letters are wider than 95% of those
// units, since the templates' texts were measured against a narrower face
// and must stay on one line in their controls.
static int DialogSize, DialogCx, DialogCy;

static double LetterWidth(int size)
{
    fl_font(FL_HELVETICA, size);
    return fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

static void MeasureDialogFont(void)
{
    int nominal = (8 * LayerDpi() + 36) / 72;
    int w = Round(LetterWidth(nominal));
    DialogCx = (w / 26 + 1) / 2;
    fl_font(FL_HELVETICA, nominal);
    DialogCy = fl_height();
    DialogSize = nominal;
    while (DialogSize > nominal - 3 && LetterWidth(DialogSize) / 52 > 0.95 * DialogCx)
        DialogSize--;
}

int LayerDialogFontSize(void)
{
    if (!DialogSize)
        MeasureDialogFont();
    return DialogSize;
}

void LayerDialogBaseUnits(int *cx, int *cy)
{
    if (!DialogSize)
        MeasureDialogFont();
    *cx = DialogCx;
    *cy = DialogCy;
}
