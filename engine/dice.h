// The eight die rows, the Roll command and the text of a row's results.
// Platform-neutral: of the window front end it needs only ReadFieldText and
// InvalidateRowBand, which the program that links the engine defines.
#ifndef VASKEREL_DICE_H
#define VASKEREL_DICE_H

#include <stdint.h>

#define MAX_ROLLS_PER_ROW 9
#define DIE_ROW_COUNT 8
#define CUSTOM_ROW 7

// A row's text never exceeds 35 characters (nine "100" and eight commas);
// it is built in a buffer of this size.
#define RESULT_TEXT_SIZE 50
// A field is read as at most two characters and the terminating NUL.
#define FIELD_TEXT_SIZE 3

// Values from 1 to the row's sides; a 0 entry ends a shorter list.
typedef int32_t RowResults[MAX_ROLLS_PER_ROW];

struct DieRow {
    const char *Label;
    int32_t Sides;          // 0 for the custom row: its sides are typed
    int32_t CheckId;
    int32_t CountId;
    int32_t ResultId;
    uint8_t Checked;        // 1 checked, anything else not
    RowResults Results;
};

extern DieRow DieRows[DIE_ROW_COUNT];

// The program keeps no initialised data that it changes, so that
// Vaskerel.exe's file holds code, constants and resources only: its state is
// zero when it starts. InitEngine, the first thing WinMain does, gives the
// engine the rest of its start-up state: each row's label, sides and
// identifiers, every row unchecked, and the start-up generator's first state.
void InitEngine(void);
void ClearAllResults(void);
int32_t ParseFieldNumber(const char *text);
void ToggleRowChecked(int row);
void RollCheckedRows(void);
// Writes the row's text into buffer, which holds RESULT_TEXT_SIZE bytes.
void FormatRowResults(int row, char *buffer);

// Supplied by the front end.
// Copies the field's text, cut to two characters, into text (FIELD_TEXT_SIZE bytes).
void ReadFieldText(int fieldId, char *text);
// Marks the row's band of the main window for redrawing, without erasing.
void InvalidateRowBand(int row);

#endif
