// Measuring points of the benchmark build (VASKEREL_BENCH): the click that
// reaches a button, and the end of a top-level window's paint. In the
// shipped program they are empty and cost nothing.
#ifndef VASKEREL_LAYER_BENCH_H
#define VASKEREL_LAYER_BENCH_H

#include <windows.h>

#ifdef VASKEREL_BENCH
void LayerBenchClicked(HWND button);
void LayerBenchPainted(HWND window);
#else
static inline void LayerBenchClicked(HWND) {}
static inline void LayerBenchPainted(HWND) {}
#endif

#endif
