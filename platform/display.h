// The X display of the Linux program, opened before WinMain runs.
#ifndef VASKEREL_DISPLAY_H
#define VASKEREL_DISPLAY_H

// Opens the display that DISPLAY names and hands it to the toolkit. When it
// cannot, says why in one line on stderr, after the program's name, and
// returns false. Once open, losing the display ends the program with 1
// after one such line.
bool LayerOpenDisplay(const char *programName);

#endif
