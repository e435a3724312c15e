// The screen as another X client sees it.
#ifndef VASKEREL_LAYER_TEST_SCREEN_H
#define VASKEREL_LAYER_TEST_SCREEN_H

#include <vector>

// The pixels (0xRRGGBB) of a rectangle of the root window, row by row;
// false when the display or the image cannot be had.
bool ReadScreen(int x, int y, int width, int height, std::vector<unsigned long> *pixels);

// The label column of the main window's client area, x = 36 to 48: the
// window colour left of the labels, then the "d" that every label begins
// with, and nothing of the sides field. Dark pixels are counted in the
// upper and the lower half of each band k * H to (k + 1) * H, k = 0 to 8.
struct LabelPixels {
    int Top[9];
    int Bottom[9];
    unsigned long Background;   // left of the labels, half way down the first band
};

// Reads the label column once the paint has reached the screen (all eight
// labels on a light background), or as it is after two seconds; false when
// the screen cannot be read.
bool ReadLabels(LabelPixels *p);

#endif
