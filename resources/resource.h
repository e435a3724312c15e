/* Identifiers shared by the dice engine, the window front end and the
   resource script. Plain #defines only: the resource compiler reads this. */
#ifndef VASKEREL_RESOURCE_H
#define VASKEREL_RESOURCE_H

/* The program's icon (group icon resource number). */
#define IDI_ICON            101

/* Controls of the main window. The system headers name a help cursor
   IDC_HELP; this program's IDC_HELP is its Help button. */
#ifdef IDC_HELP
#undef IDC_HELP
#endif

#define IDC_ROLL            100
#define IDC_CHECK_D4        101
#define IDC_CHECK_D6        102
#define IDC_CHECK_D8        103
#define IDC_CHECK_D10       104
#define IDC_CHECK_D12       105
#define IDC_CHECK_D20       106
#define IDC_CHECK_D100      107
#define IDC_CHECK_CUSTOM    108
#define IDC_ABOUT           109
#define IDC_COUNT_D4        110
#define IDC_COUNT_D6        111
#define IDC_COUNT_D8        112
#define IDC_COUNT_D10       113
#define IDC_COUNT_D12       114
#define IDC_COUNT_D20       115
#define IDC_COUNT_D100      116
#define IDC_SIDES_CUSTOM    117
#define IDC_COUNT_CUSTOM    118
#define IDC_RESULT_D4       119
#define IDC_RESULT_D6       120
#define IDC_RESULT_D8       121
#define IDC_RESULT_D10      122
#define IDC_RESULT_D12      123
#define IDC_RESULT_D20      124
#define IDC_RESULT_D100     125
#define IDC_RESULT_CUSTOM   126
#define IDC_HELP            127

#define IDC_FIRST           IDC_ROLL
#define IDC_LAST            IDC_HELP

#endif
