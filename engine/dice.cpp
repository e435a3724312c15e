/*
 * Rolls the checked die rows and turns each row's stored values into text, with DieRows as the
 * state shared by all of it. InitEngine has to run before a roll, since sides and field
 * identifiers are read from DieRows. A roll goes from field text through ParseFieldNumber to
 * RollRow, which stores a list that FormatRowResults later reads up to its first 0. RngSeed must
 * have filled the generator's table too: over an all-zero table each draw is 0 and each die shows
 * 1.
 */
#include "dice.h"
#include "rng.h"
#include "../resources/resource.h"

// What each row is, fixed for the life of the program: read-only, kept with
// the code.
static const struct {
    const char *Label;
    int32_t Sides;
    int32_t CheckId;
    int32_t CountId;
    int32_t ResultId;
} FixedRows[DIE_ROW_COUNT] = {
    { "d4:",   4,   IDC_CHECK_D4,     IDC_COUNT_D4,     IDC_RESULT_D4 },
    { "d6:",   6,   IDC_CHECK_D6,     IDC_COUNT_D6,     IDC_RESULT_D6 },
    { "d8:",   8,   IDC_CHECK_D8,     IDC_COUNT_D8,     IDC_RESULT_D8 },
    { "d10:",  10,  IDC_CHECK_D10,    IDC_COUNT_D10,    IDC_RESULT_D10 },
    { "d12:",  12,  IDC_CHECK_D12,    IDC_COUNT_D12,    IDC_RESULT_D12 },
    { "d20:",  20,  IDC_CHECK_D20,    IDC_COUNT_D20,    IDC_RESULT_D20 },
    { "d100:", 100, IDC_CHECK_D100,   IDC_COUNT_D100,   IDC_RESULT_D100 },
    { "d",     0,   IDC_CHECK_CUSTOM, IDC_COUNT_CUSTOM, IDC_RESULT_CUSTOM },
};

// Zero when the process starts, as all of the program's state is.
DieRow DieRows[DIE_ROW_COUNT];

void InitEngine(void)
{
    int row;
    for (row = 0; row < DIE_ROW_COUNT; row++) {
        DieRows[row].Label = FixedRows[row].Label;
        DieRows[row].Sides = FixedRows[row].Sides;
        DieRows[row].CheckId = FixedRows[row].CheckId;
        DieRows[row].CountId = FixedRows[row].CountId;
        DieRows[row].ResultId = FixedRows[row].ResultId;
        DieRows[row].Checked = 0;
    }
    StartupSeedState = STARTUP_SEED_FIRST_STATE;
}

void ClearAllResults(void)
{
    int row, i;
    for (row = 0; row < DIE_ROW_COUNT; row++)
        for (i = 0; i < MAX_ROLLS_PER_ROW; i++)
            DieRows[row].Results[i] = 0;
}

static int IsFieldSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Stops at the first character that is not a digit, so "7x" gives 7 and text without digits gives
// 0. Two-character fields keep the value between -9 and 99, far from overflow.
int32_t ParseFieldNumber(const char *text)
{
    int32_t value = 0;
    int negative = 0;

    while (IsFieldSpace(*text))
        text++;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    while (*text >= '0' && *text <= '9')
        value = value * 10 + (*text++ - '0');
    return negative ? -value : value;
}

void ToggleRowChecked(int row)
{
    DieRows[row].Checked = DieRows[row].Checked == 1 ? 0 : 1;
}

static int32_t ReadFieldNumber(int fieldId)
{
    char text[FIELD_TEXT_SIZE];
    ReadFieldText(fieldId, text);
    return ParseFieldNumber(text);
}

static void RollRow(int row, int32_t sides, int32_t count)
{
    int32_t *results = DieRows[row].Results;
    int32_t i;

    if (count < 0) {
        results[0] = 0;
    } else {
        // An empty or zero count rolls once; a list never holds more than
        // nine values, so a two-digit count rolls nine.
        if (count == 0)
            count = 1;
        if (count > MAX_ROLLS_PER_ROW)
            count = MAX_ROLLS_PER_ROW;
        // RngBelow gives 0 to sides - 1; adding 1 makes it a face and keeps 0 free as the end
        // mark.
        for (i = 0; i < count; i++)
            results[i] = (int32_t)RngBelow((uint32_t)sides) + 1;
        // Nine values leave no room for an end mark. After a count of 3, results[3] is 0 and older
        // values beyond it stay, unread.
        if (count < MAX_ROLLS_PER_ROW)
            results[count] = 0;
    }
    InvalidateRowBand(row);
}

void RollCheckedRows(void)
{
    int row;
    int32_t count, sides;

    for (row = 0; row < CUSTOM_ROW; row++) {
        count = ReadFieldNumber(DieRows[row].CountId);
        if (DieRows[row].Checked == 1)
            RollRow(row, DieRows[row].Sides, count);
    }
    sides = ReadFieldNumber(IDC_SIDES_CUSTOM);
    count = ReadFieldNumber(DieRows[CUSTOM_ROW].CountId);
    // A negative number of sides is no die: it leaves the row as 0 does.
    if (DieRows[CUSTOM_ROW].Checked == 1 && sides > 0)
        RollRow(CUSTOM_ROW, sides, count);
}

// Writes value in decimal at out and returns the position after it.
static char *AppendDecimal(char *out, int32_t value)
{
    char digits[12];
    int n = 0;
    // Unsigned subtraction gives the magnitude even of INT32_MIN, whose negation does not fit an
    // int32_t.
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;

    // Digits come out lowest first, so 120 is stored as 0, 2, 1 and copied backwards below.
    // Testing at the end lets 0 still produce one digit.
    do {
        digits[n++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

void FormatRowResults(int row, char *buffer)
{
    const int32_t *results = DieRows[row].Results;
    char *out = buffer;
    int i;

    // AppendDecimal writes no NUL, so this fill is what terminates the text.
    for (i = 0; i < RESULT_TEXT_SIZE; i++)
        buffer[i] = 0;
    if (results[0] == 0) {
        AppendDecimal(out, 0);
        return;
    }
    for (i = 0; i < MAX_ROLLS_PER_ROW && results[i] != 0; i++) {
        out = AppendDecimal(out, results[i]);
        // A comma needs a following value: 3, 12, 0 becomes "3,12".
        if (i + 1 < MAX_ROLLS_PER_ROW && results[i + 1] != 0)
            *out++ = ',';
    }
}
