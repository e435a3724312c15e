// The two operations the dice engine asks of the front end.
#include "frontend.h"
#include "../engine/dice.h"

void ReadFieldText(int fieldId, char *text)
{
    text[0] = 0;
    GetWindowTextA(CONTROL(fieldId), text, FIELD_TEXT_SIZE);
}

void InvalidateRowBand(int row)
{
    InvalidateRect(MainWindow, &RowRedrawRect[row], FALSE);
}
