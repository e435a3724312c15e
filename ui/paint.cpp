// Painting: the row labels on the main window, and every result box's text
// rewritten from the engine on every paint.
#include "frontend.h"
#include "../engine/dice.h"

void PaintRows(HDC dc)
{
    char buffer[RESULT_TEXT_SIZE];
    int k;

    SetBkMode(dc, TRANSPARENT);
    GetTextMetricsA(dc, &MainTextMetrics);
    for (k = 0; k < DIE_ROW_COUNT; k++) {
        wsprintfA(buffer, DieRows[k].Label);
        TextOutA(dc, 40, k * MainTextMetrics.tmHeight, buffer, lstrlenA(buffer));
    }
    for (k = 0; k < DIE_ROW_COUNT; k++) {
        FormatRowResults(k, buffer);
        SetWindowTextA(CONTROL(DieRows[k].ResultId), buffer);
    }
}
