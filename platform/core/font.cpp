// The fonts that stand in for the Windows system font and for the dialog
// font: the backend's one sans face, at the pixel sizes those fonts have at
// 96 dpi. The program sees these figures on any screen; the backend draws
// them larger on a denser one.
#include "core.h"

#include <string.h>

// The system font is 16 pixels high: 13-pixel glyphs of the sans face.
#define SYSTEM_FONT_PIXELS 13
// 8 points at 96 dpi.
#define DIALOG_FONT_PIXELS 11

static HFONT__ SystemFont = { SYSTEM_FONT_PIXELS, 0, {} };
static HFONT__ DialogFont = { DIALOG_FONT_PIXELS, 0, {} };
static int DialogCx, DialogCy;

HFONT CoreSystemFont(void)
{
    return &SystemFont;
}

// Windows' figures: height = ascent + descent, average width = that of
// 'x', maximum width = the widest printable ASCII glyph.
const TEXTMETRICA *CoreFontMetrics(HFONT font)
{
    if (!font)
        font = &SystemFont;
    if (!font->Measured) {
        BackendFontMetrics m;
        BackendMeasureFont(font->PixelSize, &m);
        TEXTMETRICA *tm = &font->Metrics;
        memset(tm, 0, sizeof *tm);
        tm->tmHeight = m.Height;
        tm->tmAscent = m.Ascent;
        tm->tmDescent = m.Descent;
        tm->tmAveCharWidth = m.AveCharWidth;
        tm->tmMaxCharWidth = m.MaxCharWidth;
        tm->tmWeight = 400;
        tm->tmFirstChar = 32;
        tm->tmLastChar = 255;
        tm->tmDefaultChar = '?';
        tm->tmBreakChar = ' ';
        tm->tmDigitizedAspectX = 96;
        tm->tmDigitizedAspectY = 96;
        font->Measured = 1;
    }
    return &font->Metrics;
}

int CoreTextWidth(HFONT font, const char *text, int length)
{
    if (!font)
        font = &SystemFont;
    if (length <= 0)
        return 0;
    int n;
    const char *utf8 = Utf8Text(text, length, &n);
    return BackendTextWidth(font->PixelSize, utf8, n);
}

// The dialog font: base units from the sans face at 8 points, with
// Windows' rounding (cx = average width of the 52 letters, cy = height).
// Its text is drawn a size smaller when the face's letters are wider than
// 95% of those units: the boxes' texts were laid out for a narrower face
// and must stay on one line in their controls.
static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

static void MeasureDialogFont(void)
{
    if (DialogCx)
        return;
    int w = BackendTextWidth(DIALOG_FONT_PIXELS, Letters, 52);
    DialogCx = (w / 26 + 1) / 2;
    BackendFontMetrics m;
    BackendMeasureFont(DIALOG_FONT_PIXELS, &m);
    DialogCy = m.Height;
    int size = DIALOG_FONT_PIXELS;
    while (size > DIALOG_FONT_PIXELS - 3 && BackendTextWidth(size, Letters, 52) > 0.95 * 52 * DialogCx)
        size--;
    DialogFont.PixelSize = size;
}

HFONT CoreDialogFont(void)
{
    MeasureDialogFont();
    return &DialogFont;
}

void CoreDialogBaseUnits(int *cx, int *cy)
{
    MeasureDialogFont();
    *cx = DialogCx;
    *cy = DialogCy;
}

// The system font's units, for dialogs without a font of their own.
LONG WINAPI GetDialogBaseUnits(void)
{
    const TEXTMETRICA *tm = CoreFontMetrics(&SystemFont);
    return MAKELONG(tm->tmAveCharWidth, tm->tmHeight);
}
