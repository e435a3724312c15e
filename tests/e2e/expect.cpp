// Tells the end-to-end scenarios what the result boxes must show: it runs
// the dice engine from the program's start-up state through a script of
// user actions read from standard input, one per line:
//   check ROW        a click on the row's checkbox
//   field ID TEXT    the field's text is now TEXT (may be empty)
//   roll             a click on Roll
//   show             print the eight result texts, tab-separated, d4 first
#include <stdio.h>
#include <string.h>

#include "dice.h"
#include "rng.h"
#include "../../resources/resource.h"

static char FieldTexts[IDC_LAST + 1][FIELD_TEXT_SIZE];

void ReadFieldText(int fieldId, char *text)
{
    strncpy(text, FieldTexts[fieldId], FIELD_TEXT_SIZE - 1);
    text[FIELD_TEXT_SIZE - 1] = 0;
}

void InvalidateRowBand(int)
{
}

int main(void)
{
    char line[256];
    char text[RESULT_TEXT_SIZE];
    int row, id, used;

    InitEngine();
    RngSeed(StartupSeedNext() % 256);
    ClearAllResults();
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = 0;
        if (sscanf(line, "check %d", &row) == 1 && row >= 0 && row < DIE_ROW_COUNT) {
            ToggleRowChecked(row);
        } else if (sscanf(line, "field %d%n", &id, &used) == 1 && id >= IDC_FIRST && id <= IDC_LAST) {
            // The field keeps what the program's GetWindowTextA would return
            // with a limit of three bytes.
            const char *rest = line[used] == ' ' ? line + used + 1 : line + used;
            strncpy(FieldTexts[id], rest, FIELD_TEXT_SIZE - 1);
            FieldTexts[id][FIELD_TEXT_SIZE - 1] = 0;
        } else if (strcmp(line, "roll") == 0) {
            RollCheckedRows();
        } else if (strcmp(line, "show") == 0) {
            for (row = 0; row < DIE_ROW_COUNT; row++) {
                FormatRowResults(row, text);
                printf(row + 1 < DIE_ROW_COUNT ? "%s\t" : "%s\n", text);
            }
        } else {
            fprintf(stderr, "expect: cannot read \"%s\"\n", line);
            return 2;
        }
    }
    return 0;
}
