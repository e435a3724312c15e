// Reader of compiled resource files (.res) and of the resource section of a
// PE file. Both are untrusted bytes: every read is bounds-checked, and a
// malformed file is refused, never read past its end.
#ifndef VASKEREL_RESFILE_H
#define VASKEREL_RESFILE_H

#include <stddef.h>
#include <stdint.h>

// A resource type or name: an ordinal when Text is null, otherwise a name
// compared without regard to ASCII case.
struct ResId {
    const char *Text;
    uint16_t Ordinal;
};

struct ResData {
    const uint8_t *Bytes;
    uint32_t Size;
};

// Finds the resource with the given type, name and language in a .res image.
bool ResFind(const uint8_t *file, size_t fileSize, ResId type, ResId name,
             uint16_t language, ResData *found);

// Finds the same in the resource section of a PE file (an .exe or .dll).
bool ResFindInPe(const uint8_t *file, size_t fileSize, ResId type, ResId name,
                 uint16_t language, ResData *found);

#define RES_MAX_NAME 64

// One resource as listed by ResList and ResListInPe; a type or name given
// as a string has ordinal 0 and its text, in ASCII, in the array.
struct ResEntry {
    uint16_t TypeOrdinal;
    char TypeName[RES_MAX_NAME];
    uint16_t NameOrdinal;
    char Name[RES_MAX_NAME];
    uint16_t Language;
    ResData Data;
};

// Lists up to maxEntries resources, in file order for a .res and in
// directory order for a PE file. Returns how many there are in all, or -1
// when the file is malformed.
int ResList(const uint8_t *file, size_t fileSize, ResEntry *entries, int maxEntries);
int ResListInPe(const uint8_t *file, size_t fileSize, ResEntry *entries, int maxEntries);

// One entry of a group icon resource (RT_GROUP_ICON).
struct GroupIconEntry {
    uint8_t Width, Height, ColorCount;
    uint16_t Planes, BitCount;
    uint32_t BytesInRes;
    uint16_t IconId;             // the RT_ICON resource holding the image
};

// Reads a group icon; *count gets the number of entries, of which the
// first maxEntries are stored.
bool ResReadGroupIcon(const uint8_t *bytes, size_t size, GroupIconEntry *entries,
                      int maxEntries, int *count);

// An icon image (RT_ICON): a BITMAPINFOHEADER whose height counts the
// colour image and the mask, the palette, the pixels bottom-up, the mask.
struct IconImage {
    uint32_t HeaderSize;
    int32_t Width;
    int32_t Height;              // of the image itself, half the header's
    uint16_t Planes, BitCount;
    uint32_t Compression;
    uint32_t PaletteSize;        // entries of 4 bytes: blue, green, red, 0
    const uint8_t *Palette;
    const uint8_t *Pixels;
    uint32_t PixelBytes;
    const uint8_t *Mask;
    uint32_t MaskBytes;
};

// Reads an uncompressed icon image of 1, 4 or 8 bits per pixel; false when
// its parts do not fit its size.
bool ResParseIconImage(const uint8_t *bytes, size_t size, IconImage *out);

// The program's own compiled resources, linked into the Linux program.
extern const uint8_t ProgramResources[];
extern const size_t ProgramResourcesSize;

#endif
