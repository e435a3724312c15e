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

// The program's own compiled resources, linked into the Linux program.
extern const uint8_t ProgramResources[];
extern const size_t ProgramResourcesSize;

#endif
