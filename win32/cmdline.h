// The command line that WinMain receives: what follows the program's own
// name, which may be quoted, and the blanks after it. Kept apart from the
// process entry so that it can be tried on any platform.
#ifndef VASKEREL_CMDLINE_H
#define VASKEREL_CMDLINE_H

static inline char *SkipProgramName(char *p)
{
    if (*p == '"') {
        p++;
        while (*p && *p != '"')
            p++;
        if (*p == '"')
            p++;
    } else {
        while ((unsigned char)*p > ' ')
            p++;
    }
    while (*p && (unsigned char)*p <= ' ')
        p++;
    return p;
}

#endif
