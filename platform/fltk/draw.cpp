// Drawing into a surface's buffer, bringing the buffer to the screen, and
// the sans face's measures. Figures come in 96-dpi pixels and are drawn at
// the screen's scale; text is drawn at the scaled size of the face, not
// magnified, and measured at its 96-dpi size.
#include "fltk.h"

#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>
#include <X11/Xft/Xft.h>
#include <fontconfig/fcfreetype.h>
#include <fcntl.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdlib.h>
#include <string.h>

// The picture's background before the core first paints it.
#define BUFFER_COLOUR 0xFFFFFF

static GC BufferGc;

// Each clip set gets a new serial (0 is a new surface's, no clip), so that
// the clip the buffers' GC and the text drawing hold is set again only when
// it has changed: a few hundred fills and texts paint the main window under
// a few dozen clips. UINT_MAX: not known.
static unsigned ClipSerials;
static unsigned GcClip = UINT_MAX, TextClip = UINT_MAX;

struct Target {
    Window SavedWindow;
    GC SavedGc;
    Fl_Surface_Device *SavedSurface;
};

// Puts the toolkit's drawing into the surface's buffer, clipped as the core
// asked; false when nothing can be drawn.
static bool BeginDrawing(BackendSurface *s, Target *t)
{
    if (!s || s->ClipNothing || !fl_display)
        return false;
    FltkEnsureBuffer(s);
    if (!s->Buffer)
        return false;
    if (!BufferGc)
        BufferGc = XCreateGC(fl_display, s->Buffer, 0, NULL);
    t->SavedWindow = fl_window;
    t->SavedGc = fl_gc;
    t->SavedSurface = Fl_Surface_Device::surface();
    fl_window = s->Buffer;
    fl_gc = BufferGc;
    Fl_Display_Device::display_device()->set_current();
    fl_push_no_clip();
    if (s->Clip) {
        Region copy = XCreateRegion();
        XUnionRegion(s->Clip, copy, copy);
        fl_clip_region(copy);   // the toolkit owns the copy now
    }
    return true;
}

static void EndDrawing(const Target *t)
{
    fl_pop_clip();
    GcClip = UINT_MAX;   // the toolkit's clip was on the GC
    fl_window = t->SavedWindow;
    fl_gc = t->SavedGc;
    t->SavedSurface->set_current();
}

// The buffer follows the window's device size. What it held is kept where
// it still fits.
void FltkEnsureBuffer(BackendSurface *s)
{
    int w = s->w() > 0 ? s->w() : 1, h = s->h() > 0 ? s->h() : 1;
    if (s->Buffer && s->BufferWidth == w && s->BufferHeight == h)
        return;
    FltkStart();
    Fl_Offscreen buffer = XCreatePixmap(fl_display, RootWindow(fl_display, fl_screen), w, h,
                                        fl_visual->depth);
    if (!buffer)
        return;
    GC gc = XCreateGC(fl_display, buffer, 0, NULL);
    XSetForeground(fl_display, gc, fl_xpixel((uchar)(BUFFER_COLOUR >> 16), (uchar)(BUFFER_COLOUR >> 8),
                                             (uchar)BUFFER_COLOUR));
    XFillRectangle(fl_display, buffer, gc, 0, 0, w, h);
    if (s->Buffer) {
        XCopyArea(fl_display, s->Buffer, buffer, gc, 0, 0, s->BufferWidth, s->BufferHeight, 0, 0);
        XFreePixmap(fl_display, s->Buffer);
    }
    XFreeGC(fl_display, gc);
    s->Buffer = buffer;
    s->BufferWidth = w;
    s->BufferHeight = h;
}

// X rectangles hold 16-bit figures.
static int Clamp(int v, int low, int high)
{
    return v < low ? low : v > high ? high : v;
}

void BackendSetClip(BackendSurface *s, const BackendRect *rects, int count)
{
    if (!s)
        return;
    if (s->Clip)
        XDestroyRegion(s->Clip);
    s->Clip = NULL;
    s->ClipNothing = 1;
    if (++ClipSerials == UINT_MAX)
        ClipSerials = 1;
    s->ClipSerial = ClipSerials;
    if (!rects || count <= 0)
        return;
    Region region = XCreateRegion();
    for (int i = 0; i < count; i++) {
        int left = Clamp(ToDevice(rects[i].Left), 0, 32767);
        int top = Clamp(ToDevice(rects[i].Top), 0, 32767);
        int right = Clamp(ToDevice(rects[i].Right), 0, 32767);
        int bottom = Clamp(ToDevice(rects[i].Bottom), 0, 32767);
        if (right <= left || bottom <= top)
            continue;
        XRectangle r = { (short)left, (short)top, (unsigned short)(right - left),
                         (unsigned short)(bottom - top) };
        XUnionRectWithRegion(&r, region, region);
    }
    if (XEmptyRegion(region)) {
        XDestroyRegion(region);
        return;
    }
    s->Clip = region;
    s->ClipNothing = 0;
}

// A rectangle in the buffer's device pixels (no figure below low), with
// the buffer and its GC made; false when there is nothing to draw on.
struct DeviceBox {
    int Left, Top, Right, Bottom;
};

static bool ReadyBuffer(BackendSurface *s, const BackendRect *r, int low, DeviceBox *d)
{
    if (!r || !fl_display)
        return false;
    d->Left = Clamp(ToDevice(r->Left), low, 32767);
    d->Top = Clamp(ToDevice(r->Top), low, 32767);
    d->Right = Clamp(ToDevice(r->Right), low, 32767);
    d->Bottom = Clamp(ToDevice(r->Bottom), low, 32767);
    if (d->Right <= d->Left || d->Bottom <= d->Top)
        return false;
    FltkEnsureBuffer(s);
    if (!s->Buffer)
        return false;
    if (!BufferGc)
        BufferGc = XCreateGC(fl_display, s->Buffer, 0, NULL);
    return true;
}

// A fill is one request on the buffers' own GC, under the surface's clip.
void BackendFill(BackendSurface *s, const BackendRect *rect, BackendColour colour)
{
    DeviceBox d;
    if (!s || s->ClipNothing || !ReadyBuffer(s, rect, -1, &d))
        return;
    if (GcClip != s->ClipSerial) {
        if (s->Clip)
            XSetRegion(fl_display, BufferGc, s->Clip);
        else
            XSetClipMask(fl_display, BufferGc, None);
        GcClip = s->ClipSerial;
    }
    XSetForeground(fl_display, BufferGc,
                   fl_xpixel((uchar)(colour & 0xFF), (uchar)((colour >> 8) & 0xFF), (uchar)((colour >> 16) & 0xFF)));
    XFillRectangle(fl_display, s->Buffer, BufferGc, d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top);
}

// A copy within the buffer, on the buffers' GC without its clip.
void BackendCopy(BackendSurface *s, const BackendRect *from, int x, int y)
{
    DeviceBox d;
    if (!s || !ReadyBuffer(s, from, 0, &d))
        return;
    XSetClipMask(fl_display, BufferGc, None);
    XSetGraphicsExposures(fl_display, BufferGc, False);
    GcClip = UINT_MAX;
    XCopyArea(fl_display, s->Buffer, s->Buffer, BufferGc, d.Left, d.Top, d.Right - d.Left,
              d.Bottom - d.Top, ToDevice(x), ToDevice(y));
}

// The sans face at the device pixel sizes used so far, opened through Xft
// as the toolkit would open it, with the X resources' rendering settings
// (antialiasing, hinting), but by its file when it is installed, so that
// nothing has to be matched.
#define OPEN_FONTS 8

struct OpenFont {
    int Size;
    XftFont *Font;
    FT_Face Face;   // ours, when the face was opened from its file
};

static OpenFont Fonts[OPEN_FONTS];
static int FontsNext;
static FT_Library Library;

// The face file read as FreeType asks for its tables, through a few small
// buffers of its own: a mapping of the whole file would make the system
// bring in far more of it than is ever read. Loading a glyph reads its
// place in one table and its outline in another, far apart in the file;
// with one buffer each glyph would read both again.
#define FACE_BUFFERS 4
#define FACE_BUFFER 4096

struct FaceWindow {
    unsigned long Start, Length;   // what Buffer holds
    unsigned Used;                 // when it was last read from
    unsigned char Buffer[FACE_BUFFER];
};

struct FaceFile {
    FT_StreamRec Stream;
    int Fd;
    unsigned Clock;
    FaceWindow Windows[FACE_BUFFERS];
};

static unsigned long ReadFace(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                              unsigned long count)
{
    FaceFile *f = (FaceFile *)stream->descriptor.pointer;
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    if (count > FACE_BUFFER) {
        ssize_t n = pread(f->Fd, buffer, count, (off_t)offset);
        return n > 0 ? (unsigned long)n : 0;
    }
    FaceWindow *w = NULL, *oldest = &f->Windows[0];
    for (FaceWindow &c : f->Windows) {
        if (offset >= c.Start && offset + count <= c.Start + c.Length) {
            w = &c;
            break;
        }
        if (c.Used < oldest->Used)
            oldest = &c;
    }
    if (!w) {
        w = oldest;
        ssize_t n = pread(f->Fd, w->Buffer, FACE_BUFFER, (off_t)offset);
        w->Start = offset;
        w->Length = n > 0 ? (unsigned long)n : 0;
    }
    w->Used = ++f->Clock;
    unsigned long n = offset - w->Start < w->Length ? w->Length - (offset - w->Start) : 0;
    if (n > count)
        n = count;
    memcpy(buffer, w->Buffer + (offset - w->Start), n);
    return n;
}

static void CloseFace(FT_Stream stream)
{
    FaceFile *f = (FaceFile *)stream->descriptor.pointer;
    close(f->Fd);
    free(f);
}

static FT_Face OpenFaceFile(const char *file)
{
    if (!Library && FT_Init_FreeType(&Library))
        return NULL;
    int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    struct stat info;
    FaceFile *f = (FaceFile *)calloc(1, sizeof *f);
    if (fstat(fd, &info) != 0 || !f) {
        free(f);
        close(fd);
        return NULL;
    }
    f->Fd = fd;
    f->Stream.size = (unsigned long)info.st_size;
    f->Stream.descriptor.pointer = f;
    f->Stream.read = ReadFace;
    f->Stream.close = CloseFace;
    FT_Open_Args args;
    memset(&args, 0, sizeof args);
    args.flags = FT_OPEN_STREAM;
    args.stream = &f->Stream;
    FT_Face face;
    // On failure FreeType closes the stream itself.
    return FT_Open_Face(Library, &args, 0, &face) == 0 ? face : NULL;
}

// The characters of the ANSI code page (Windows-1252), in which the core
// gives every text it draws: Xft maps just these to the face's glyphs,
// instead of the face's thousands.
static const FcChar32 CodePageBeyondLatin1[] = {
    0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x017E, 0x0178,
};

static FcCharSet *CodePageCharacters(FT_Face face)
{
    FcCharSet *set = FcCharSetCreate();
    if (!set)
        return NULL;
    for (FcChar32 c = 0x20; c <= 0xFF; c++)
        if ((c < 0x7F || c >= 0xA0) && FT_Get_Char_Index(face, c))
            FcCharSetAddChar(set, c);
    for (FcChar32 c : CodePageBeyondLatin1)
        if (FT_Get_Char_Index(face, c))
            FcCharSetAddChar(set, c);
    return set;
}

static XftFont *OpenSans(int size, FT_Face *own)
{
    *own = NULL;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return NULL;
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, size);
    if (FltkFaceFile) {
        FT_Face face = OpenFaceFile(FltkFaceFile);
        if (face) {
            FcPatternAddFTFace(pattern, FC_FT_FACE, face);
            FcCharSet *characters = CodePageCharacters(face);
            if (characters) {
                FcPatternAddCharSet(pattern, FC_CHARSET, characters);
                FcCharSetDestroy(characters);
            }
            XftDefaultSubstitute(fl_display, fl_screen, pattern);
            XftFont *font = XftFontOpenPattern(fl_display, pattern);   // keeps the pattern
            if (font) {
                *own = face;
                return font;
            }
            FcPatternDestroy(pattern);
            FT_Done_Face(face);
            return NULL;
        }
    }
    FcPatternAddString(pattern, FC_FAMILY, (const FcChar8 *)"sans");
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_MEDIUM);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcResult result;
    FcPattern *match = XftFontMatch(fl_display, fl_screen, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return NULL;
    XftFont *font = XftFontOpenPattern(fl_display, match);
    if (!font)
        FcPatternDestroy(match);
    return font;
}

// Without a face the program cannot show a text nor lay out its windows,
// whose figures all come from the font: it says so and ends, as it does
// without a display. Not as on Windows, which always has its fonts.
__attribute__((noreturn)) static void NoFont(void)
{
    fprintf(stderr, "%s: cannot find a font to draw text with\n", program_invocation_short_name);
    exit(1);
}

// One face for each size: Xft sets the size of a face it is given only
// when the face is new to it. Never null.
static XftFont *FontAt(int size)
{
    FltkStart();
    if (size < 1)
        size = 1;
    for (const OpenFont &f : Fonts)
        if (f.Font && f.Size == size)
            return f.Font;
    FT_Face face;
    XftFont *font = OpenSans(size, &face);
    if (!font)
        NoFont();
    OpenFont &slot = Fonts[FontsNext];
    FontsNext = (FontsNext + 1) % OPEN_FONTS;
    if (slot.Font)
        XftFontClose(fl_display, slot.Font);
    if (slot.Face)
        FT_Done_Face(slot.Face);
    slot.Size = size;
    slot.Font = font;
    slot.Face = face;
    return font;
}

// Long texts go to Xft in pieces: its widths and the X server's glyph
// positions are 16-bit figures, which a few thousand characters overflow.
// The face has no kerning, so the pieces' widths add up exactly.
#define PIECE 64

static int PieceLength(const char *text, int length)
{
    if (length <= PIECE)
        return length;
    int n = PIECE;
    while (n > 1 && ((unsigned char)text[n] & 0xC0) == 0x80)
        n--;
    return n;
}

static int PieceWidth(XftFont *font, const char *text, int length)
{
    XGlyphInfo extents;
    XftTextExtentsUtf8(fl_display, font, (const FcChar8 *)text, length, &extents);
    return extents.xOff;
}

static XftDraw *TextDraw;

void BackendText(BackendSurface *s, int x, int y, const char *text, int length, int pixelSize,
                 BackendColour colour)
{
    if (!s || !text || length <= 0 || pixelSize <= 0 || s->ClipNothing)
        return;
    FltkEnsureBuffer(s);
    XftFont *font = FontAt(DeviceFontSize(pixelSize));
    if (!s->Buffer)
        return;
    // A change of drawable costs the server a new picture: only when needed.
    if (!TextDraw)
        TextDraw = XftDrawCreate(fl_display, s->Buffer, fl_visual->visual, fl_colormap);
    else if (XftDrawDrawable(TextDraw) != s->Buffer)
        XftDrawChange(TextDraw, s->Buffer);
    if (!TextDraw)
        return;
    if (TextClip != s->ClipSerial) {
        XftDrawSetClip(TextDraw, s->Clip);
        TextClip = s->ClipSerial;
    }
    XRenderColor value = { (unsigned short)((colour & 0xFF) * 0x101),
                           (unsigned short)(((colour >> 8) & 0xFF) * 0x101),
                           (unsigned short)(((colour >> 16) & 0xFF) * 0x101), 0xFFFF };
    XftColor ink;
    if (!XftColorAllocValue(fl_display, fl_visual->visual, fl_colormap, &value, &ink))
        return;
    long px = ToDevice(x);
    int baseline = ToDevice(y) + font->ascent;
    for (int i = 0; i < length && px < s->BufferWidth;) {
        int n = PieceLength(text + i, length - i);
        int width = PieceWidth(font, text + i, n);
        if (px + width > 0)
            XftDrawStringUtf8(TextDraw, &ink, font, (int)px, baseline, (const FcChar8 *)text + i, n);
        px += width;
        i += n;
    }
    XftColorFree(fl_display, fl_visual->visual, fl_colormap, &ink);
}

// Images at the sizes they were last drawn, so that a repaint does not scale
// them again. An image is known by its size and a hash of its pixels.
#define CACHED_IMAGES 8

struct CachedImage {
    unsigned Hash;
    int Width, Height, ToWidth, ToHeight;
    unsigned char *Pixels;
    Fl_RGB_Image *Image;
};

static CachedImage Cache[CACHED_IMAGES];
static int CacheNext;

static unsigned HashPixels(const unsigned char *p, size_t n)
{
    unsigned h = 2166136261u;
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

static Fl_RGB_Image *ImageAt(const unsigned char *rgba, int width, int height, int w, int h)
{
    unsigned hash = HashPixels(rgba, (size_t)width * height * 4);
    for (CachedImage &c : Cache)
        if (c.Image && c.Hash == hash && c.Width == width && c.Height == height &&
            c.ToWidth == w && c.ToHeight == h)
            return c.Image;
    unsigned char *pixels = (unsigned char *)malloc((size_t)w * h * 4);
    if (!pixels)
        return NULL;
    if (w == width && h == height)
        memcpy(pixels, rgba, (size_t)w * h * 4);
    else
        FltkScaleImage(rgba, width, height, pixels, w, h);
    CachedImage &c = Cache[CacheNext];
    CacheNext = (CacheNext + 1) % CACHED_IMAGES;
    delete c.Image;
    free(c.Pixels);
    c.Hash = hash;
    c.Width = width;
    c.Height = height;
    c.ToWidth = w;
    c.ToHeight = h;
    c.Pixels = pixels;
    c.Image = new Fl_RGB_Image(pixels, w, h, 4);
    return c.Image;
}

void BackendImage(BackendSurface *s, const BackendRect *rect, const unsigned char *rgba, int width,
                  int height)
{
    if (!rect || !rgba || width <= 0 || height <= 0)
        return;
    int left = ToDevice(rect->Left), top = ToDevice(rect->Top);
    int w = ToDevice(rect->Right) - left, h = ToDevice(rect->Bottom) - top;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
        return;
    Target t;
    if (!BeginDrawing(s, &t))
        return;
    Fl_RGB_Image *image = ImageAt(rgba, width, height, w, h);
    if (image)
        image->draw(left, top);
    EndDrawing(&t);
}

// A present only marks what is to be copied: the copies go to the server
// together when the program next waits, each surface's as one rectangle.
// A flush per present would wake the server for every control painted.
static int PresentsPending;

void BackendPresent(BackendSurface *s, const BackendRect *rect)
{
    if (!s || !rect || !s->Buffer)
        return;
    int left = Clamp(ToDevice(rect->Left), 0, s->BufferWidth);
    int top = Clamp(ToDevice(rect->Top), 0, s->BufferHeight);
    int right = Clamp(ToDevice(rect->Right), 0, s->BufferWidth);
    int bottom = Clamp(ToDevice(rect->Bottom), 0, s->BufferHeight);
    if (right <= left || bottom <= top)
        return;
    if (s->PresentRight <= s->PresentLeft) {
        s->PresentLeft = left;
        s->PresentTop = top;
        s->PresentRight = right;
        s->PresentBottom = bottom;
    } else {
        if (left < s->PresentLeft)
            s->PresentLeft = left;
        if (top < s->PresentTop)
            s->PresentTop = top;
        if (right > s->PresentRight)
            s->PresentRight = right;
        if (bottom > s->PresentBottom)
            s->PresentBottom = bottom;
    }
    PresentsPending = 1;
}

void BackendSendPresents(void)
{
    if (!PresentsPending || !fl_display)
        return;
    PresentsPending = 0;
    Window savedWindow = fl_window;
    GC savedGc = fl_gc;
    for (BackendSurface *s = FltkSurfaces(); s; s = s->Next) {
        int left = s->PresentLeft, top = s->PresentTop;
        int right = s->PresentRight < s->BufferWidth ? s->PresentRight : s->BufferWidth;
        int bottom = s->PresentBottom < s->BufferHeight ? s->PresentBottom : s->BufferHeight;
        s->PresentLeft = s->PresentTop = s->PresentRight = s->PresentBottom = 0;
        if (right <= left || bottom <= top || !s->Buffer || !s->shown() || !s->visible())
            continue;
        s->make_current();
        fl_copy_offscreen(left, top, right - left, bottom - top, s->Buffer, left, top);
    }
    fl_window = savedWindow;
    fl_gc = savedGc ? savedGc : fl_gc;
    XFlush(fl_display);
}

static int Round(double v)
{
    return (int)(v + 0.5);
}

// The load flags Xft gives a face with the font's settings, for measuring
// advances without rendering; false when the font asks for more than loading
// (emboldening, a transformation, fixed cells): Xft measures those itself.
static bool XftLoadFlags(const FcPattern *p, FT_Int32 *loadFlags)
{
    FcBool antialias = FcTrue, hinting = FcTrue, autohint = FcFalse, global = FcTrue;
    FcBool bitmap = FcFalse, embolden = FcFalse, vertical = FcFalse, minspace = FcFalse;
    int style = FC_HINT_FULL, rgba = FC_RGBA_UNKNOWN, spacing = FC_PROPORTIONAL, cell = 0;
    FcMatrix *matrix;
    FcPatternGetBool(p, FC_ANTIALIAS, 0, &antialias);
    FcPatternGetBool(p, FC_HINTING, 0, &hinting);
    FcPatternGetBool(p, FC_AUTOHINT, 0, &autohint);
    FcPatternGetBool(p, FC_GLOBAL_ADVANCE, 0, &global);
    FcPatternGetBool(p, FC_EMBEDDED_BITMAP, 0, &bitmap);
    FcPatternGetBool(p, FC_EMBOLDEN, 0, &embolden);
    FcPatternGetBool(p, FC_VERTICAL_LAYOUT, 0, &vertical);
    FcPatternGetBool(p, FC_MINSPACE, 0, &minspace);
    FcPatternGetInteger(p, FC_HINT_STYLE, 0, &style);
    FcPatternGetInteger(p, FC_RGBA, 0, &rgba);
    FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
    FcPatternGetInteger(p, FC_CHAR_WIDTH, 0, &cell);
    if (embolden || vertical || spacing != FC_PROPORTIONAL || cell ||
        FcPatternGetMatrix(p, FC_MATRIX, 0, &matrix) == FcResultMatch)
        return false;
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (!bitmap && antialias)
        flags |= FT_LOAD_NO_BITMAP;
    if (!hinting || style == FC_HINT_NONE)
        flags |= FT_LOAD_NO_HINTING;
    if (!antialias)
        flags |= FT_LOAD_TARGET_MONO;
    else if (FC_HINT_NONE < style && style < FC_HINT_FULL)
        flags |= FT_LOAD_TARGET_LIGHT;
    else if (rgba == FC_RGBA_RGB || rgba == FC_RGBA_BGR)
        flags |= FT_LOAD_TARGET_LCD;
    else if (rgba == FC_RGBA_VRGB || rgba == FC_RGBA_VBGR)
        flags |= FT_LOAD_TARGET_LCD_V;
    if (autohint)
        flags |= FT_LOAD_FORCE_AUTOHINT;
    if (!global)
        flags |= FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    *loadFlags = flags;
    return true;
}

// The advances of the printable ASCII characters, in whole pixels as Xft
// rounds them, hinted as Xft hints them but neither rendered nor sent to the
// server: the program asks for the widest of them at start-up, and draws
// few. False when they cannot be had so.
static bool AsciiAdvances(XftFont *font, int *advances)
{
    FT_Int32 flags;
    if (!XftLoadFlags(font->pattern, &flags))
        return false;
    FT_Face face = XftLockFace(font);
    if (!face)
        return false;
    bool ok = true;
    for (int c = 32; c <= 126 && ok; c++) {
        FT_UInt glyph = XftCharIndex(fl_display, font, (FcChar32)c);
        ok = FT_Load_Glyph(face, glyph, flags | FT_LOAD_ADVANCE_ONLY) == 0;
        advances[c - 32] = (int)(((face->glyph->advance.x + 32) & -64) >> 6);
    }
    XftUnlockFace(font);
    return ok;
}

// Windows' figures: height = ascent + descent, average width = that of 'x',
// maximum width = the widest printable ASCII character.
void BackendMeasureFont(int pixelSize, BackendFontMetrics *m)
{
    if (!m)
        return;
    memset(m, 0, sizeof *m);
    XftFont *font = FontAt(pixelSize);
    m->Height = font->ascent + font->descent;
    m->Descent = font->descent;
    m->Ascent = font->ascent;
    int advances[95];
    // Xft's own width of a 'd', which the program draws anyway, shows that
    // the advances are loaded as Xft loads them.
    bool loaded = AsciiAdvances(font, advances) && advances['d' - 32] == PieceWidth(font, "d", 1);
    for (char c = 32; c <= 126; c++)
        if (!loaded)
            advances[c - 32] = PieceWidth(font, &c, 1);
    m->AveCharWidth = advances['x' - 32];
    for (int w : advances)
        if (w > m->MaxCharWidth)
            m->MaxCharWidth = w;
}

int BackendTextWidth(int pixelSize, const char *text, int length)
{
    if (!text || length <= 0)
        return 0;
    XftFont *font = FontAt(pixelSize);
    long width = 0;
    for (int i = 0; i < length;) {
        int n = PieceLength(text + i, length - i);
        width += PieceWidth(font, text + i, n);
        i += n;
    }
    return width < 0x7FFFFFFF ? (int)width : 0x7FFFFFFF;
}

// Area averaging: each target pixel is the mean of the source area it
// covers, colours weighed by their alpha so that transparent pixels lend
// no colour to their neighbours. At twice the size every pixel is doubled.
void FltkScaleImage(const unsigned char *from, int fromWidth, int fromHeight, unsigned char *to,
                    int toWidth, int toHeight)
{
    double sx = (double)fromWidth / toWidth, sy = (double)fromHeight / toHeight;
    for (int ty = 0; ty < toHeight; ty++) {
        double y0 = ty * sy, y1 = (ty + 1) * sy;
        for (int tx = 0; tx < toWidth; tx++) {
            double x0 = tx * sx, x1 = (tx + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int y = (int)y0; y < fromHeight && y < y1; y++) {
                double wy = (y + 1 < y1 ? y + 1 : y1) - (y > y0 ? y : y0);
                for (int x = (int)x0; x < fromWidth && x < x1; x++) {
                    double wx = (x + 1 < x1 ? x + 1 : x1) - (x > x0 ? x : x0);
                    const unsigned char *p = from + ((size_t)y * fromWidth + x) * 4;
                    double weight = wx * wy, alpha = p[3] * weight;
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                    area += weight;
                }
            }
            unsigned char *q = to + ((size_t)ty * toWidth + tx) * 4;
            if (a > 0) {
                q[0] = (unsigned char)Round(r / a);
                q[1] = (unsigned char)Round(g / a);
                q[2] = (unsigned char)Round(b / a);
            } else
                q[0] = q[1] = q[2] = 0;
            q[3] = (unsigned char)(area > 0 ? Round(a / area) : 0);
        }
    }
}

// The middle of the 96-dpi pixel's device pixels, read back from the picture.
BackendColour BackendPixel(BackendSurface *s, int x, int y)
{
    if (!s)
        return 0;
    FltkEnsureBuffer(s);
    if (!s->Buffer)
        return 0;
    int dx = (ToDevice(x) + ToDevice(x + 1)) / 2, dy = (ToDevice(y) + ToDevice(y + 1)) / 2;
    if (dx < 0 || dy < 0 || dx >= s->BufferWidth || dy >= s->BufferHeight)
        return 0;
    XImage *image = XGetImage(fl_display, s->Buffer, dx, dy, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // A TrueColor visual: red, green and blue by the image's masks.
    unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r | (g << 8) | (b << 16);
}

void BackendFlush(void)
{
    BackendSendPresents();
    if (fl_display)
        XSync(fl_display, False);
}
