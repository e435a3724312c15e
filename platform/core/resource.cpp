// Resources of the program: found in the compiled resources linked into it,
// and the icon and cursor loaders over them. Icons are decoded to RGBA once.
#include "core.h"
#include "resfile.h"

#include <string.h>

// Looks up resources by type and name, and turns palette icons into RGBA pixels kept in a fixed
// static table. LoadIconA goes from the icon group to the image it names, decodes that into the
// next free slot and hands out a pointer into the slot. Slots are neither moved nor reused once
// counted, so those handles stay valid.
#define LANGUAGE_EN_US 0x0409
#define MAX_ICONS 4
#define ICON_PIXELS (64 * 64)

static ResId ToResId(LPCSTR name)
{
    ResId id;
    if (IS_INTRESOURCE(name)) {
        id.Text = NULL;
        id.Ordinal = (uint16_t)(UINT_PTR)name;
    } else {
        id.Text = name;
        id.Ordinal = 0;
    }
    return id;
}

// A resource block set in CoreHook replaces the program's own entirely. On failure bytes and size
// are left untouched.
int CoreFindResource(LPCSTR type, LPCSTR name, const unsigned char **bytes, unsigned *size)
{
    ResData found;
    const uint8_t *file = CoreHook.Resources ? CoreHook.Resources : ProgramResources;
    size_t fileSize = CoreHook.Resources ? CoreHook.ResourcesSize : ProgramResourcesSize;
    if (!ResFind(file, fileSize, ToResId(type), ToResId(name), LANGUAGE_EN_US, &found))
        return 0;
    *bytes = found.Bytes;
    *size = found.Size;
    return 1;
}

struct LoadedIcon {
    WORD Name;
    HICON__ Handle;
    unsigned char Pixels[ICON_PIXELS * 4];
};

static LoadedIcon Icons[MAX_ICONS];
static int IconCount;

static int Bit(const uint8_t *row, int x, int bits)
{
    int perByte = 8 / bits;
    // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and x = 1 by 0;
    // with 1 bit, x = 10 reads byte 1 shifted by 5.
    int shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

// Turns a bottom-up palette image with its AND mask into RGBA rows.
static int Decode(const IconImage *image, unsigned char *out)
{
    int w = image->Width, h = image->Height, bits = image->BitCount;
    // The limit is on the area, which is what keeps the output within LoadedIcon's Pixels.
    if (w <= 0 || h <= 0 || w * h > ICON_PIXELS || (bits != 1 && bits != 4 && bits != 8))
        return 0;
    // Rows are padded to whole 4-byte units: 33 pixels of 1 bit take 8 bytes.
    int stride = ((w * bits + 31) / 32) * 4, maskStride = ((w + 31) / 32) * 4;
    if ((uint32_t)(stride * h) > image->PixelBytes)
        return 0;
    for (int y = 0; y < h; y++) {
        const uint8_t *row = image->Pixels + (h - 1 - y) * stride;
        // A mask that is absent or too short is ignored, leaving the icon opaque.
        const uint8_t *mask = image->Mask && (uint32_t)(maskStride * h) <= image->MaskBytes
                                  ? image->Mask + (h - 1 - y) * maskStride
                                  : NULL;
        for (int x = 0; x < w; x++) {
            uint32_t index = (uint32_t)Bit(row, x, bits);
            unsigned char *p = out + (y * w + x) * 4;
            if (index < image->PaletteSize) {
                const uint8_t *c = image->Palette + index * 4;
                // Palette entries are stored blue, green, red, so the ends are swapped. An index
                // past the palette becomes black.
                p[0] = c[2];
                p[1] = c[1];
                p[2] = c[0];
            } else
                p[0] = p[1] = p[2] = 0;
            p[3] = mask && Bit(mask, x, 1) ? 0 : 255;
        }
    }
    return 1;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    (void)instance;
    if (!IS_INTRESOURCE(name))
        return NULL;
    WORD number = (WORD)(UINT_PTR)name;
    for (int i = 0; i < IconCount; i++)
        if (Icons[i].Name == number)
            return &Icons[i].Handle;
    // Icons already loaded are still found when the table is full; only a new number is refused.
    if (IconCount == MAX_ICONS)
        return NULL;
    const unsigned char *bytes;
    unsigned size;
    if (!CoreFindResource(RT_GROUP_ICON, name, &bytes, &size))
        return NULL;
    GroupIconEntry entry;
    int count = 0;
    if (!ResReadGroupIcon(bytes, size, &entry, 1, &count) || count < 1)
        return NULL;
    if (!CoreFindResource(RT_ICON, MAKEINTRESOURCEA(entry.IconId), &bytes, &size))
        return NULL;
    IconImage image;
    LoadedIcon *icon = &Icons[IconCount];
    if (!ResParseIconImage(bytes, size, &image) || !Decode(&image, icon->Pixels))
        return NULL;
    icon->Name = number;
    icon->Handle.Width = image.Width;
    icon->Handle.Height = image.Height;
    icon->Handle.Rgba = icon->Pixels;
    // Counting the slot last means a failed decode leaves it free for the next load.
    IconCount++;
    return &icon->Handle;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    static HICON__ arrow = { 32, 32, NULL };
    if (instance || name != IDC_ARROW)
        return NULL;
    return &arrow;
}
