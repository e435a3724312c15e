// The screen as another X client sees it.
#ifndef VASKEREL_LAYER_TEST_SCREEN_H
#define VASKEREL_LAYER_TEST_SCREEN_H

#include <vector>

// The pixels (0xRRGGBB) of a rectangle of the root window, row by row;
// false when the display or the image cannot be had.
bool ReadScreen(int x, int y, int width, int height, std::vector<unsigned long> *pixels);

#endif
