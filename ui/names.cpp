// What a screen reader calls the main window's controls that have no text
// of their own: each says its row. The result boxes are live: a Roll's new
// results are announced by row ("d6: 4, 4, 6"). Built for the Linux program
// and the page; on Windows the controls are the system's own.
#include "frontend.h"

const ACCESSIBLENAME AccessibleNames[] = {
    { IDC_CHECK_D4, "d4", NULL },
    { IDC_COUNT_D4, "d4 count", NULL },
    { IDC_RESULT_D4, "d4 results", "d4" },
    { IDC_CHECK_D6, "d6", NULL },
    { IDC_COUNT_D6, "d6 count", NULL },
    { IDC_RESULT_D6, "d6 results", "d6" },
    { IDC_CHECK_D8, "d8", NULL },
    { IDC_COUNT_D8, "d8 count", NULL },
    { IDC_RESULT_D8, "d8 results", "d8" },
    { IDC_CHECK_D10, "d10", NULL },
    { IDC_COUNT_D10, "d10 count", NULL },
    { IDC_RESULT_D10, "d10 results", "d10" },
    { IDC_CHECK_D12, "d12", NULL },
    { IDC_COUNT_D12, "d12 count", NULL },
    { IDC_RESULT_D12, "d12 results", "d12" },
    { IDC_CHECK_D20, "d20", NULL },
    { IDC_COUNT_D20, "d20 count", NULL },
    { IDC_RESULT_D20, "d20 results", "d20" },
    { IDC_CHECK_D100, "d100", NULL },
    { IDC_COUNT_D100, "d100 count", NULL },
    { IDC_RESULT_D100, "d100 results", "d100" },
    { IDC_CHECK_CUSTOM, "custom die", NULL },
    { IDC_COUNT_CUSTOM, "custom die count", NULL },
    { IDC_SIDES_CUSTOM, "custom die sides", NULL },
    { IDC_RESULT_CUSTOM, "custom die results", "custom die" },
    { 0, NULL, NULL }
};
