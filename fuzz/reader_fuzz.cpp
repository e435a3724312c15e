// Fuzz target for the resource readers: the input is taken both as a whole
// .res image and as a bare dialog template. Either reader may refuse it; it
// must never read outside the input (the input is an exact-size heap block,
// so AddressSanitizer sees a read past its end), and what it accepts must be
// consistent: found data lies inside the input, texts end within their
// fields, the control count stays within the record.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "dlgtemplate.h"
#include "resfile.h"

static void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

static void CheckText(const char *text, size_t size)
{
    Check(memchr(text, 0, size) != NULL);
}

static void ParseAndCheck(const uint8_t *bytes, size_t size)
{
    static DlgTemplate dialog;

    memset(&dialog, 0xA5, sizeof dialog);
    if (!DlgParseTemplate(bytes, size, &dialog))
        return;
    Check(dialog.Extended == 0 || dialog.Extended == 1);
    Check(dialog.ControlCount >= 0 && dialog.ControlCount <= DLG_MAX_CONTROLS);
    CheckText(dialog.Menu, sizeof dialog.Menu);
    CheckText(dialog.ClassName, sizeof dialog.ClassName);
    CheckText(dialog.Title, sizeof dialog.Title);
    CheckText(dialog.FaceName, sizeof dialog.FaceName);
    for (int i = 0; i < dialog.ControlCount; i++) {
        CheckText(dialog.Controls[i].ClassName, sizeof dialog.Controls[i].ClassName);
        CheckText(dialog.Controls[i].Text, sizeof dialog.Controls[i].Text);
    }
}

static bool Inside(const uint8_t *data, size_t size, const uint8_t *part, uint64_t partSize)
{
    return part >= data && part <= data + size && partSize <= (uint64_t)(data + size - part);
}

static void CheckGroupIcon(const uint8_t *bytes, size_t size)
{
    GroupIconEntry entries[4];
    int count = -1;
    if (ResReadGroupIcon(bytes, size, entries, 4, &count))
        Check(count >= 0 && 6 + 14ull * count <= size);
}

static void CheckIconImage(const uint8_t *bytes, size_t size)
{
    IconImage image;
    if (!ResParseIconImage(bytes, size, &image))
        return;
    Check(image.Width > 0 && image.Height > 0);
    Check(Inside(bytes, size, image.Palette, 4ull * image.PaletteSize));
    Check(Inside(bytes, size, image.Pixels, image.PixelBytes));
    Check(Inside(bytes, size, image.Mask, image.MaskBytes));
}

typedef int (*Lister)(const uint8_t *, size_t, ResEntry *, int);
typedef bool (*Finder)(const uint8_t *, size_t, ResId, ResId, uint16_t, ResData *);

static ResId IdOf(uint16_t ordinal, const char *name)
{
    ResId id = { ordinal ? NULL : name, ordinal };
    return id;
}

// Lists the input's resources, reads each by its type, and finds each by
// its own type, name and language again.
static void CheckFile(const uint8_t *data, size_t size, Lister list, Finder find)
{
    static ResEntry entries[64];
    int count = list(data, size, entries, 64);
    if (count < 0)
        return;
    for (int k = 0; k < count && k < 64; k++) {
        const ResEntry &e = entries[k];
        CheckText(e.TypeName, sizeof e.TypeName);
        CheckText(e.Name, sizeof e.Name);
        Check(Inside(data, size, e.Data.Bytes, e.Data.Size));
        if (e.TypeOrdinal == 5 && e.TypeName[0] == 0)
            ParseAndCheck(e.Data.Bytes, e.Data.Size);
        else if (e.TypeOrdinal == 14)
            CheckGroupIcon(e.Data.Bytes, e.Data.Size);
        else if (e.TypeOrdinal == 3)
            CheckIconImage(e.Data.Bytes, e.Data.Size);
        // An ordinal of 0 names nothing that can be looked up, and a file
        // of more than 64 resources is not searched at all.
        if ((e.TypeOrdinal == 0 && e.TypeName[0] == 0) || (e.NameOrdinal == 0 && e.Name[0] == 0) ||
            count > 64)
            continue;
        ResData found = { NULL, 0 };
        Check(find(data, size, IdOf(e.TypeOrdinal, e.TypeName), IdOf(e.NameOrdinal, e.Name),
                   e.Language, &found));
        Check(Inside(data, size, found.Bytes, found.Size));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckFile(data, size, ResList, ResFind);
    CheckFile(data, size, ResListInPe, ResFindInPe);
    // The same lookups as the program's.
    ResData found;
    ResId dialog = { NULL, 5 }, about = { "ABOUTBOX", 0 };
    if (ResFind(data, size, dialog, about, 0x0409, &found))
        Check(Inside(data, size, found.Bytes, found.Size));
    ParseAndCheck(data, size);
    CheckGroupIcon(data, size);
    CheckIconImage(data, size);
    return 0;
}
