// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) read into fixed records.
// Texts are converted from UTF-16 to UTF-8.
#ifndef VASKEREL_DLGTEMPLATE_H
#define VASKEREL_DLGTEMPLATE_H

#include <stddef.h>
#include <stdint.h>

#define DLG_MAX_CONTROLS 32
#define DLG_MAX_TEXT 128
#define DLG_MAX_NAME 64

// Predefined control classes by their template ordinals.
#define DLG_CLASS_BUTTON 0x0080
#define DLG_CLASS_EDIT 0x0081
#define DLG_CLASS_STATIC 0x0082

struct DlgControl {
    uint32_t HelpId;
    uint32_t ExStyle;
    uint32_t Style;
    int16_t X, Y, Cx, Cy;
    int32_t Id;                  // -1 for a control without identifier
    uint16_t ClassOrdinal;       // 0 when the class is given by name
    char ClassName[DLG_MAX_NAME];
    uint16_t TextOrdinal;        // nonzero when the text is a resource ordinal (an icon)
    char Text[DLG_MAX_TEXT];
    uint16_t ExtraSize;          // bytes of creation data after its size word, skipped
};

struct DlgTemplate {
    int Extended;                // 1 for DLGTEMPLATEEX
    uint32_t HelpId;
    uint32_t ExStyle;
    uint32_t Style;
    int16_t X, Y, Cx, Cy;
    uint16_t MenuOrdinal;
    char Menu[DLG_MAX_NAME];
    uint16_t ClassOrdinal;
    char ClassName[DLG_MAX_NAME];
    char Title[DLG_MAX_TEXT];
    uint16_t PointSize;          // when DS_SETFONT
    uint16_t Weight;
    uint8_t Italic;
    uint8_t CharSet;
    char FaceName[DLG_MAX_NAME];
    int ControlCount;
    DlgControl Controls[DLG_MAX_CONTROLS];
};

// Reads a template; false when it is truncated or otherwise malformed.
bool DlgParseTemplate(const uint8_t *bytes, size_t size, DlgTemplate *out);

#endif
