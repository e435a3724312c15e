// Reader of dialog templates, classic (DLGTEMPLATE) and extended
// (DLGTEMPLATEEX). The bytes come from a resource file, so every field is
// read through a bounds check and a template that does not add up is
// refused.
#include "dlgtemplate.h"

#include <string.h>

#define DS_SETFONT_BIT 0x40u

namespace {

struct Reader {
    const uint8_t *Data;
    size_t Size;
    size_t At;
};

bool Read16(Reader *r, uint16_t *value)
{
    if (r->At > r->Size || r->Size - r->At < 2)
        return false;
    *value = (uint16_t)(r->Data[r->At] | r->Data[r->At + 1] << 8);
    r->At += 2;
    return true;
}

bool Read32(Reader *r, uint32_t *value)
{
    uint16_t low, high;
    if (!Read16(r, &low) || !Read16(r, &high))
        return false;
    *value = (uint32_t)low | (uint32_t)high << 16;
    return true;
}

bool Read8(Reader *r, uint8_t *value)
{
    if (r->At >= r->Size)
        return false;
    *value = r->Data[r->At++];
    return true;
}

bool ReadShort(Reader *r, int16_t *value)
{
    uint16_t raw;
    if (!Read16(r, &raw))
        return false;
    *value = (int16_t)raw;
    return true;
}

// Appends one code point as UTF-8 if it fits whole; a text longer than its
// record is cut at a character boundary.
void PutUtf8(char *text, size_t capacity, size_t *length, uint32_t c)
{
    char bytes[4];
    size_t n;

    if (c < 0x80) {
        bytes[0] = (char)c;
        n = 1;
    } else if (c < 0x800) {
        bytes[0] = (char)(0xC0 | c >> 6);
        bytes[1] = (char)(0x80 | (c & 0x3F));
        n = 2;
    } else if (c < 0x10000) {
        bytes[0] = (char)(0xE0 | c >> 12);
        bytes[1] = (char)(0x80 | (c >> 6 & 0x3F));
        bytes[2] = (char)(0x80 | (c & 0x3F));
        n = 3;
    } else {
        bytes[0] = (char)(0xF0 | c >> 18);
        bytes[1] = (char)(0x80 | (c >> 12 & 0x3F));
        bytes[2] = (char)(0x80 | (c >> 6 & 0x3F));
        bytes[3] = (char)(0x80 | (c & 0x3F));
        n = 4;
    }
    if (*length + n < capacity) {
        memcpy(text + *length, bytes, n);
        *length += n;
        text[*length] = 0;
    }
}

// A NUL-terminated UTF-16 string, stored as UTF-8.
bool ReadString(Reader *r, char *text, size_t capacity)
{
    size_t length = 0;
    uint16_t c;

    text[0] = 0;
    for (;;) {
        if (!Read16(r, &c))
            return false;
        if (c == 0)
            return true;
        uint32_t code = c;
        if (c >= 0xD800 && c < 0xDC00) {
            uint16_t low;
            size_t back = r->At;
            if (Read16(r, &low) && low >= 0xDC00 && low < 0xE000)
                code = 0x10000 + ((uint32_t)(c - 0xD800) << 10) + (low - 0xDC00);
            else {
                r->At = back;
                code = 0xFFFD;
            }
        } else if (c >= 0xDC00 && c < 0xE000) {
            code = 0xFFFD;
        }
        PutUtf8(text, capacity, &length, code);
    }
}

// sz_Or_Ord: 0x0000 for none, 0xFFFF and an ordinal, or a string.
bool ReadSzOrOrd(Reader *r, uint16_t *ordinal, char *text, size_t capacity)
{
    uint16_t first;
    size_t start = r->At;

    *ordinal = 0;
    text[0] = 0;
    if (!Read16(r, &first))
        return false;
    if (first == 0)
        return true;
    if (first == 0xFFFF)
        return Read16(r, ordinal);
    r->At = start;
    return ReadString(r, text, capacity);
}

// Templates and their items start on DWORD boundaries of the template.
void AlignDword(Reader *r)
{
    r->At = (r->At + 3) & ~(size_t)3;
}

bool ReadControl(Reader *r, int extended, DlgControl *c)
{
    AlignDword(r);
    if (extended) {
        uint32_t id;
        if (!Read32(r, &c->HelpId) || !Read32(r, &c->ExStyle) || !Read32(r, &c->Style))
            return false;
        if (!ReadShort(r, &c->X) || !ReadShort(r, &c->Y) || !ReadShort(r, &c->Cx) ||
            !ReadShort(r, &c->Cy) || !Read32(r, &id))
            return false;
        c->Id = (int32_t)id;
    } else {
        int16_t id;
        c->HelpId = 0;
        if (!Read32(r, &c->Style) || !Read32(r, &c->ExStyle))
            return false;
        if (!ReadShort(r, &c->X) || !ReadShort(r, &c->Y) || !ReadShort(r, &c->Cx) ||
            !ReadShort(r, &c->Cy) || !ReadShort(r, &id))
            return false;
        c->Id = id;
    }
    if (!ReadSzOrOrd(r, &c->ClassOrdinal, c->ClassName, sizeof c->ClassName))
        return false;
    // A class is always given, by ordinal or by name.
    if (c->ClassOrdinal == 0 && c->ClassName[0] == 0)
        return false;
    if (!ReadSzOrOrd(r, &c->TextOrdinal, c->Text, sizeof c->Text) || !Read16(r, &c->ExtraSize))
        return false;
    // A classic template's size word counts itself, an extended one's does
    // not. The creation data is not used, only skipped.
    if (!extended && c->ExtraSize != 0) {
        if (c->ExtraSize < 2)
            return false;
        c->ExtraSize -= 2;
    }
    if (r->Size - r->At < c->ExtraSize)
        return false;
    r->At += c->ExtraSize;
    return true;
}

} // namespace

bool DlgParseTemplate(const uint8_t *bytes, size_t size, DlgTemplate *out)
{
    Reader r = {bytes, size, 0};
    uint16_t version, signature, count;

    memset(out, 0, sizeof *out);
    if (!Read16(&r, &version) || !Read16(&r, &signature))
        return false;
    out->Extended = version == 1 && signature == 0xFFFF;
    if (out->Extended) {
        if (!Read32(&r, &out->HelpId) || !Read32(&r, &out->ExStyle) || !Read32(&r, &out->Style))
            return false;
    } else {
        r.At = 0;
        if (!Read32(&r, &out->Style) || !Read32(&r, &out->ExStyle))
            return false;
    }
    if (!Read16(&r, &count) || !ReadShort(&r, &out->X) || !ReadShort(&r, &out->Y) ||
        !ReadShort(&r, &out->Cx) || !ReadShort(&r, &out->Cy))
        return false;
    if (count > DLG_MAX_CONTROLS)
        return false;
    if (!ReadSzOrOrd(&r, &out->MenuOrdinal, out->Menu, sizeof out->Menu) ||
        !ReadSzOrOrd(&r, &out->ClassOrdinal, out->ClassName, sizeof out->ClassName) ||
        !ReadString(&r, out->Title, sizeof out->Title))
        return false;
    if (out->Style & DS_SETFONT_BIT) {
        if (!Read16(&r, &out->PointSize))
            return false;
        if (out->Extended && (!Read16(&r, &out->Weight) || !Read8(&r, &out->Italic) || !Read8(&r, &out->CharSet)))
            return false;
        if (!ReadString(&r, out->FaceName, sizeof out->FaceName))
            return false;
    }
    for (int k = 0; k < count; k++)
        if (!ReadControl(&r, out->Extended, &out->Controls[k]))
            return false;
    out->ControlCount = count;
    return true;
}
