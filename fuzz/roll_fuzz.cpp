// Fuzz target for the Roll command. The input is a series of rounds of 19
// bytes: one byte whose bits toggle the rows' checked flags (bit k, row k),
// then two bytes of text for each of the nine fields (count fields d4 to
// custom, then the custom sides field), any bytes at all. Each round runs
// RollCheckedRows and checks every row against what the fields asked for.
// The front end's two operations are supplied here from the round's texts.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dice.h"
#include "rng.h"
#include "resource.h"

#define ROUND_SIZE (1 + 2 * 9)
#define SIDES_FIELD 8

static const uint8_t *RoundBytes;
static int Marked[DIE_ROW_COUNT];
static int FieldReads[9];

static void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

static int FieldSlot(int fieldId)
{
    if (fieldId == IDC_SIDES_CUSTOM)
        return SIDES_FIELD;
    for (int row = 0; row < DIE_ROW_COUNT; row++)
        if (DieRows[row].CountId == fieldId)
            return row;
    return -1;
}

void ReadFieldText(int fieldId, char *text)
{
    int slot = FieldSlot(fieldId);
    Check(slot >= 0);
    FieldReads[slot]++;
    // As GetWindowTextA with a limit of 3: at most two characters, then NUL,
    // and the text ends at its first NUL byte.
    text[0] = (char)RoundBytes[1 + 2 * slot];
    text[1] = (char)RoundBytes[2 + 2 * slot];
    text[2] = 0;
}

void InvalidateRowBand(int row)
{
    Check(row >= 0 && row < DIE_ROW_COUNT);
    Marked[row]++;
}

// The number a field's text stands for, worked out independently of the
// engine: leading white space, one optional sign, then decimal digits.
static int FieldNumber(const uint8_t *bytes)
{
    char text[3] = { (char)bytes[0], (char)bytes[1], 0 };
    const char *p = text;
    int value = 0, negative = 0;

    while (*p != 0 && strchr(" \t\n\v\f\r", *p) != NULL)
        p++;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    while (*p >= '0' && *p <= '9')
        value = value * 10 + (*p++ - '0');
    return negative ? -value : value;
}

// Number of values a checked row gets from its count field.
static int ExpectedCount(int count)
{
    if (count < 0)
        return 0;
    if (count == 0)
        return 1;
    return count > MAX_ROLLS_PER_ROW ? MAX_ROLLS_PER_ROW : count;
}

static int ListLength(int row)
{
    int n = 0;
    while (n < MAX_ROLLS_PER_ROW && DieRows[row].Results[n] != 0)
        n++;
    return n;
}

// The row's text must be its shown values, in decimal, separated by single
// commas, "0" for an empty list, never more than 35 characters. The buffer
// is exactly RESULT_TEXT_SIZE bytes on the heap, so a write past it is seen.
static void CheckText(int row)
{
    char *buffer = (char *)malloc(RESULT_TEXT_SIZE);
    char expected[RESULT_TEXT_SIZE * 2];
    int n = ListLength(row), used = 0;

    memset(buffer, 0x55, RESULT_TEXT_SIZE);
    FormatRowResults(row, buffer);
    Check(memchr(buffer, 0, RESULT_TEXT_SIZE) != NULL);
    Check(strlen(buffer) <= 35);
    if (n == 0)
        used = snprintf(expected, sizeof expected, "0");
    for (int i = 0; i < n; i++)
        used += snprintf(expected + used, sizeof expected - used, i ? ",%d" : "%d",
                         (int)DieRows[row].Results[i]);
    Check(strcmp(buffer, expected) == 0);
    free(buffer);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every input starts from the program's start-up state.
    InitEngine();
    RngSeed(41);
    ClearAllResults();
    // The sides each row's shown values were drawn with.
    int drawnSides[DIE_ROW_COUNT] = { 0 };

    for (size_t at = 0; at + ROUND_SIZE <= size; at += ROUND_SIZE) {
        RowResults before[DIE_ROW_COUNT];
        RoundBytes = data + at;
        for (int row = 0; row < DIE_ROW_COUNT; row++) {
            if (RoundBytes[0] & (1u << row))
                ToggleRowChecked(row);
            Check(DieRows[row].Checked <= 1);
        }
        for (int row = 0; row < DIE_ROW_COUNT; row++)
            memcpy(before[row], DieRows[row].Results, sizeof(RowResults));
        memset(Marked, 0, sizeof Marked);
        memset(FieldReads, 0, sizeof FieldReads);

        RollCheckedRows();

        int customSides = FieldNumber(RoundBytes + 1 + 2 * SIDES_FIELD);
        // Every field is read once per Roll, checked or not.
        for (int slot = 0; slot < 9; slot++)
            Check(FieldReads[slot] == 1);
        for (int row = 0; row < DIE_ROW_COUNT; row++) {
            int sides = row == CUSTOM_ROW ? customSides : DieRows[row].Sides;
            bool rolled = DieRows[row].Checked == 1 && sides > 0;
            if (rolled) {
                Check(Marked[row] == 1);
                Check(ListLength(row) ==
                      ExpectedCount(FieldNumber(RoundBytes + 1 + 2 * row)));
                drawnSides[row] = sides;
            } else {
                Check(Marked[row] == 0);
                Check(memcmp(before[row], DieRows[row].Results, sizeof(RowResults)) == 0);
            }
            for (int i = 0; i < ListLength(row); i++)
                Check(DieRows[row].Results[i] >= 1 && DieRows[row].Results[i] <= drawnSides[row]);
            CheckText(row);
        }
        Check(RngIndex >= 0 && RngIndex < RNG_TABLE_SIZE);
    }
    return 0;
}
