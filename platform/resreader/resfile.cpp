// Reader of compiled resource files (.res), of the resource section of PE
// files, and of icon resources. Every read goes through a bounds check
// against the bytes it was given; a file that does not add up is refused.
#include "resfile.h"

#include <string.h>

namespace {

// A window on the input: reads outside [0, Size) fail instead of reading.
struct Bytes {
    const uint8_t *Data;
    size_t Size;
};

bool Get16(Bytes b, uint64_t at, uint16_t *value)
{
    if (at > b.Size || b.Size - at < 2)
        return false;
    *value = (uint16_t)(b.Data[at] | b.Data[at + 1] << 8);
    return true;
}

bool Get32(Bytes b, uint64_t at, uint32_t *value)
{
    if (at > b.Size || b.Size - at < 4)
        return false;
    *value = (uint32_t)b.Data[at] | (uint32_t)b.Data[at + 1] << 8 |
             (uint32_t)b.Data[at + 2] << 16 | (uint32_t)b.Data[at + 3] << 24;
    return true;
}

bool Fits(Bytes b, uint64_t at, uint64_t count)
{
    return at <= b.Size && count <= b.Size - at;
}

// Names are kept in ASCII; anything else becomes '?'. Names longer than the
// record are cut, which is harmless: the program's names are short.
void StoreNameChar(char *name, size_t *length, uint16_t c)
{
    if (*length + 1 < RES_MAX_NAME) {
        name[(*length)++] = c < 0x80 ? (char)c : '?';
        name[*length] = 0;
    }
}

int LowerAscii(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool SameName(const char *a, const char *b)
{
    while (*a && LowerAscii((unsigned char)*a) == LowerAscii((unsigned char)*b)) {
        a++;
        b++;
    }
    return *a == 0 && *b == 0;
}

bool Matches(ResId wanted, uint16_t ordinal, const char *name)
{
    if (!wanted.Text)
        return ordinal != 0 && ordinal == wanted.Ordinal;
    return ordinal == 0 && SameName(wanted.Text, name);
}

// Reads a type or name field of a .res header at *at, bounded by end:
// 0xFFFF and an ordinal, or a NUL-terminated UTF-16 string.
bool ReadResId(Bytes b, uint64_t *at, uint64_t end, uint16_t *ordinal, char *name)
{
    uint16_t first;
    size_t length = 0;

    name[0] = 0;
    *ordinal = 0;
    if (*at + 2 > end || !Get16(b, *at, &first))
        return false;
    if (first == 0xFFFF) {
        if (*at + 4 > end || !Get16(b, *at + 2, ordinal))
            return false;
        *at += 4;
        return true;
    }
    for (;;) {
        uint16_t c;
        if (*at + 2 > end || !Get16(b, *at, &c))
            return false;
        *at += 2;
        if (c == 0)
            return name[0] != 0;
        StoreNameChar(name, &length, c);
    }
}

// Far more resources than any real file holds.
#define MAX_RESOURCES 65536

bool Visit(ResEntry *entries, int maxEntries, int *count, const ResEntry &entry)
{
    if (*count < maxEntries)
        entries[*count] = entry;
    if (*count >= MAX_RESOURCES)
        return false;
    (*count)++;
    return true;
}

// A .res file: an empty entry of 32 bytes, then one entry per resource,
// each a header (sizes, type, name, DWORD-aligned fixed fields) and its
// data, padded to a DWORD.
int ListRes(Bytes b, ResEntry *entries, int maxEntries)
{
    static const uint8_t Empty[32] = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    uint64_t at = 32;
    int count = 0;

    if (b.Size < 32 || memcmp(b.Data, Empty, sizeof Empty) != 0)
        return -1;
    while (at < b.Size) {
        uint32_t dataSize, headerSize;
        uint16_t language;
        ResEntry entry;
        uint64_t field = at + 8;

        if (!Get32(b, at, &dataSize) || !Get32(b, at + 4, &headerSize))
            return -1;
        uint64_t headerEnd = at + headerSize;
        // Header: the two sizes, at least two 4-byte ordinals, 16 fixed bytes.
        if (headerSize < 32 || (headerSize & 3) != 0 || !Fits(b, at, headerSize) ||
            !Fits(b, headerEnd, dataSize))
            return -1;
        if (!ReadResId(b, &field, headerEnd, &entry.TypeOrdinal, entry.TypeName) ||
            !ReadResId(b, &field, headerEnd, &entry.NameOrdinal, entry.Name))
            return -1;
        if (entry.TypeName[0] == 0 && entry.TypeOrdinal == 0)
            return -1;
        field = (field + 3) & ~(uint64_t)3;
        // DataVersion (4), MemoryFlags (2), LanguageId (2), Version, Characteristics.
        if (field + 16 != headerEnd || !Get16(b, field + 6, &language))
            return -1;
        entry.Language = language;
        entry.Data.Bytes = b.Data + headerEnd;
        entry.Data.Size = dataSize;
        if (!Visit(entries, maxEntries, &count, entry))
            return -1;
        at = (headerEnd + dataSize + 3) & ~(uint64_t)3;
        // The padding of the last entry may be missing.
        if (at > b.Size)
            at = b.Size;
    }
    return count;
}

// Maps a relative virtual address to a file offset through the section
// table; the range [rva, rva + size) must lie in one section's file data.
bool RvaToOffset(Bytes b, uint64_t sections, uint16_t sectionCount, uint32_t rva, uint32_t size,
                 uint64_t *offset)
{
    for (uint16_t k = 0; k < sectionCount; k++) {
        uint64_t s = sections + 40ull * k;
        uint32_t virtualSize, virtualAddress, rawSize, rawPointer;
        if (!Get32(b, s + 8, &virtualSize) || !Get32(b, s + 12, &virtualAddress) ||
            !Get32(b, s + 16, &rawSize) || !Get32(b, s + 20, &rawPointer))
            return false;
        uint64_t extent = rawSize;
        if (virtualSize != 0 && virtualSize < extent)
            extent = virtualSize;
        if (rva >= virtualAddress && (uint64_t)rva + size <= (uint64_t)virtualAddress + extent) {
            *offset = (uint64_t)rawPointer + (rva - virtualAddress);
            return Fits(b, *offset, size);
        }
    }
    return false;
}

// The Windows loader takes no more sections than this; every data entry is
// looked up in the section table, so a longer table is refused.
#define MAX_SECTIONS 96

// A resource is reached through one entry on each of the tree's three
// levels, so a tree of at most MAX_RESOURCES resources has no more entries
// than this. Entries may share subdirectories, and then the walk grows as
// types times names times languages without a resource being found: it is
// the entries walked that are bounded, not only the resources.
#define MAX_ENTRIES_WALKED (3 * MAX_RESOURCES)

struct PeResources {
    Bytes File;
    uint64_t Sections;
    uint16_t SectionCount;
    Bytes Tree;                  // the resource directory, as a window of the file
    uint32_t TreeRva;
};

bool FindPeResources(Bytes b, PeResources *pe)
{
    uint32_t peOffset, signature, rva, size, directoryCount;
    uint16_t sectionCount, optionalSize, magic;
    uint64_t offset;

    if (b.Size < 64 || b.Data[0] != 'M' || b.Data[1] != 'Z' || !Get32(b, 0x3C, &peOffset))
        return false;
    if (!Get32(b, peOffset, &signature) || signature != 0x00004550 ||
        !Get16(b, peOffset + 6, &sectionCount) || !Get16(b, peOffset + 20, &optionalSize))
        return false;
    uint64_t optional = (uint64_t)peOffset + 24;
    if (!Fits(b, optional, optionalSize) || !Get16(b, optional, &magic))
        return false;
    // The data directories follow 96 bytes of PE32 or 112 of PE32+ fields.
    uint64_t directories = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
    if (directories == 0 || !Get32(b, optional + directories - 4, &directoryCount))
        return false;
    // Entry 2 is the resource directory.
    if (directoryCount < 3 || directories + 3 * 8 > optionalSize ||
        !Get32(b, optional + directories + 16, &rva) || !Get32(b, optional + directories + 20, &size))
        return false;
    pe->File = b;
    pe->Sections = optional + optionalSize;
    pe->SectionCount = sectionCount;
    if (sectionCount > MAX_SECTIONS || !Fits(b, pe->Sections, 40ull * sectionCount))
        return false;
    if (rva == 0 || size < 16 || !RvaToOffset(b, pe->Sections, sectionCount, rva, size, &offset))
        return false;
    pe->Tree.Data = b.Data + offset;
    pe->Tree.Size = size;
    pe->TreeRva = rva;
    return true;
}

// A directory entry's name: an ordinal, or (high bit set) the offset of a
// counted UTF-16 string in the resource directory.
bool ReadPeId(const PeResources &pe, uint32_t nameField, uint16_t *ordinal, char *name)
{
    uint16_t length;
    size_t stored = 0;

    name[0] = 0;
    *ordinal = 0;
    if (!(nameField & 0x80000000u)) {
        if (nameField > 0xFFFF || nameField == 0)
            return false;
        *ordinal = (uint16_t)nameField;
        return true;
    }
    uint64_t at = nameField & 0x7FFFFFFFu;
    if (!Get16(pe.Tree, at, &length) || length == 0 || !Fits(pe.Tree, at + 2, 2ull * length))
        return false;
    // Only what is stored is read: entries may share one long string.
    if (length > RES_MAX_NAME - 1)
        length = RES_MAX_NAME - 1;
    for (uint16_t k = 0; k < length; k++) {
        uint16_t c = 0;
        Get16(pe.Tree, at + 2 + 2ull * k, &c);
        StoreNameChar(name, &stored, c);
    }
    return true;
}

// Reads one directory level: its entries follow a 16-byte header. Its
// entries are counted into *walked before they are walked.
bool ReadPeDirectory(const PeResources &pe, uint32_t offset, uint32_t *first, uint32_t *count,
                     uint32_t *walked)
{
    uint16_t named, numbered;
    if (!Get16(pe.Tree, (uint64_t)offset + 12, &named) || !Get16(pe.Tree, (uint64_t)offset + 14, &numbered))
        return false;
    *first = offset + 16;
    *count = (uint32_t)named + numbered;
    *walked += *count;
    return *walked <= MAX_ENTRIES_WALKED && Fits(pe.Tree, *first, 8ull * *count);
}

// The tree has three levels, type, name and language; the first two hold
// subdirectories (high bit set), the last one data entries.
int ListPe(Bytes b, ResEntry *entries, int maxEntries)
{
    PeResources pe;
    uint32_t types, typeCount, walked = 0;
    int count = 0;

    if (!FindPeResources(b, &pe) || !ReadPeDirectory(pe, 0, &types, &typeCount, &walked))
        return -1;
    for (uint32_t t = 0; t < typeCount; t++) {
        uint32_t typeField, typeOffset, names, nameCount;
        ResEntry entry;
        Get32(pe.Tree, types + 8ull * t, &typeField);
        Get32(pe.Tree, types + 8ull * t + 4, &typeOffset);
        if (!(typeOffset & 0x80000000u) || !ReadPeId(pe, typeField, &entry.TypeOrdinal, entry.TypeName) ||
            !ReadPeDirectory(pe, typeOffset & 0x7FFFFFFFu, &names, &nameCount, &walked))
            return -1;
        for (uint32_t n = 0; n < nameCount; n++) {
            uint32_t nameField, nameOffset, languages, languageCount;
            Get32(pe.Tree, names + 8ull * n, &nameField);
            Get32(pe.Tree, names + 8ull * n + 4, &nameOffset);
            if (!(nameOffset & 0x80000000u) || !ReadPeId(pe, nameField, &entry.NameOrdinal, entry.Name) ||
                !ReadPeDirectory(pe, nameOffset & 0x7FFFFFFFu, &languages, &languageCount, &walked))
                return -1;
            for (uint32_t l = 0; l < languageCount; l++) {
                uint32_t languageField, dataOffset, dataRva, dataSize;
                uint64_t fileOffset;
                Get32(pe.Tree, languages + 8ull * l, &languageField);
                Get32(pe.Tree, languages + 8ull * l + 4, &dataOffset);
                if ((languageField & 0x80000000u) || languageField > 0xFFFF || (dataOffset & 0x80000000u) ||
                    !Get32(pe.Tree, dataOffset, &dataRva) || !Get32(pe.Tree, (uint64_t)dataOffset + 4, &dataSize) ||
                    !RvaToOffset(b, pe.Sections, pe.SectionCount, dataRva, dataSize, &fileOffset))
                    return -1;
                entry.Language = (uint16_t)languageField;
                entry.Data.Bytes = b.Data + fileOffset;
                entry.Data.Size = dataSize;
                if (!Visit(entries, maxEntries, &count, entry))
                    return -1;
            }
        }
    }
    return count;
}

typedef int (*Lister)(Bytes, ResEntry *, int);

bool Find(Lister list, Bytes b, ResId type, ResId name, uint16_t language, ResData *found)
{
    // The program's files hold a handful of resources; more than this many
    // is not one of them.
    ResEntry entries[64];
    int count = list(b, entries, 64);
    if (count < 0 || count > 64)
        return false;
    for (int k = 0; k < count; k++) {
        const ResEntry &e = entries[k];
        if (e.Language == language && Matches(type, e.TypeOrdinal, e.TypeName) &&
            Matches(name, e.NameOrdinal, e.Name)) {
            *found = e.Data;
            return true;
        }
    }
    return false;
}

} // namespace

int ResList(const uint8_t *file, size_t fileSize, ResEntry *entries, int maxEntries)
{
    return ListRes(Bytes{file, fileSize}, entries, maxEntries);
}

int ResListInPe(const uint8_t *file, size_t fileSize, ResEntry *entries, int maxEntries)
{
    return ListPe(Bytes{file, fileSize}, entries, maxEntries);
}

bool ResFind(const uint8_t *file, size_t fileSize, ResId type, ResId name,
             uint16_t language, ResData *found)
{
    return Find(ListRes, Bytes{file, fileSize}, type, name, language, found);
}

bool ResFindInPe(const uint8_t *file, size_t fileSize, ResId type, ResId name,
                 uint16_t language, ResData *found)
{
    return Find(ListPe, Bytes{file, fileSize}, type, name, language, found);
}

// GRPICONDIR: reserved 0, type 1, count, then 14-byte entries.
bool ResReadGroupIcon(const uint8_t *bytes, size_t size, GroupIconEntry *entries,
                      int maxEntries, int *count)
{
    Bytes b{bytes, size};
    uint16_t reserved, type, number;

    if (!Get16(b, 0, &reserved) || !Get16(b, 2, &type) || !Get16(b, 4, &number) ||
        reserved != 0 || type != 1 || !Fits(b, 6, 14ull * number))
        return false;
    for (int k = 0; k < number && k < maxEntries; k++) {
        uint64_t at = 6 + 14ull * k;
        GroupIconEntry *e = &entries[k];
        e->Width = bytes[at];
        e->Height = bytes[at + 1];
        e->ColorCount = bytes[at + 2];
        Get16(b, at + 4, &e->Planes);
        Get16(b, at + 6, &e->BitCount);
        Get32(b, at + 8, &e->BytesInRes);
        Get16(b, at + 12, &e->IconId);
    }
    *count = number;
    return true;
}

bool ResParseIconImage(const uint8_t *bytes, size_t size, IconImage *out)
{
    Bytes b{bytes, size};
    uint32_t width, height, colorsUsed;

    if (!Get32(b, 0, &out->HeaderSize) || out->HeaderSize < 40 || !Fits(b, 0, out->HeaderSize) ||
        !Get32(b, 4, &width) || !Get32(b, 8, &height) || !Get16(b, 12, &out->Planes) ||
        !Get16(b, 14, &out->BitCount) || !Get32(b, 16, &out->Compression) || !Get32(b, 32, &colorsUsed))
        return false;
    // Icons stand upright (positive height) and are at most 256 pixels square.
    if (width == 0 || width > 256 || height == 0 || height > 512 || (height & 1) != 0 ||
        out->Planes != 1 || out->Compression != 0 ||
        (out->BitCount != 1 && out->BitCount != 4 && out->BitCount != 8))
        return false;
    uint32_t maxColours = 1u << out->BitCount;
    if (colorsUsed > maxColours)
        return false;
    out->Width = (int32_t)width;
    out->Height = (int32_t)(height / 2);
    out->PaletteSize = colorsUsed ? colorsUsed : maxColours;
    // Rows of both bitmaps are padded to DWORDs.
    uint64_t pixelRow = ((uint64_t)width * out->BitCount + 31) / 32 * 4;
    uint64_t maskRow = ((uint64_t)width + 31) / 32 * 4;
    uint64_t palette = out->HeaderSize;
    uint64_t pixels = palette + 4ull * out->PaletteSize;
    uint64_t mask = pixels + pixelRow * out->Height;
    if (!Fits(b, mask, maskRow * out->Height))
        return false;
    out->Palette = bytes + palette;
    out->Pixels = bytes + pixels;
    out->PixelBytes = (uint32_t)(pixelRow * out->Height);
    out->Mask = bytes + mask;
    out->MaskBytes = (uint32_t)(maskRow * out->Height);
    return true;
}
