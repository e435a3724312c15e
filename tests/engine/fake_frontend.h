// The engine's two front-end operations, replaced by a table of field
// texts and a record of the rows marked for redrawing.
#ifndef VASKEREL_FAKE_FRONTEND_H
#define VASKEREL_FAKE_FRONTEND_H

#include <string>
#include <vector>

void SetFieldText(int fieldId, const std::string &text);
void ClearFields();
extern std::vector<int> MarkedRows;
extern std::vector<int> FieldReads;

// The state the program is in right after start-up: seeded from the
// start-up generator, all lists empty, no row checked.
void StartFresh();

#endif
