/*
 * Keeps field texts in a map and logs reads and redraw marks in call order, so tests can set the
 * engine's input and see what it touched.
 */
#include "fake_frontend.h"

#include <cstring>
#include <map>

#include "dice.h"
#include "rng.h"

static std::map<int, std::string> FieldTexts;
std::vector<int> MarkedRows;
std::vector<int> FieldReads;

void SetFieldText(int fieldId, const std::string &text) { FieldTexts[fieldId] = text; }
void ClearFields() { FieldTexts.clear(); }

void ReadFieldText(int fieldId, char *text)
{
    // As GetWindowTextA with a limit of FIELD_TEXT_SIZE: cut, NUL-terminated.
    std::string s = FieldTexts[fieldId].substr(0, FIELD_TEXT_SIZE - 1);
    std::memcpy(text, s.c_str(), s.size() + 1);
    FieldReads.push_back(fieldId);
}

void InvalidateRowBand(int row) { MarkedRows.push_back(row); }

void StartFresh()
{
    InitEngine();
    // InitEngine must come first: it resets the start-up generator, which makes this seed 41.
    RngSeed(StartupSeedNext() % 256);
    ClearAllResults();
    ClearFields();
    MarkedRows.clear();
    FieldReads.clear();
}
