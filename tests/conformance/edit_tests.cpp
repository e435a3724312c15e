// The program's fields: SetWindowTextA on its two kinds of edit control,
// the notifications their parent gets, their text length and limit.
#include "testwindows.h"

#include <string.h>

enum { ID_NUMBER = 110, ID_RESULT = 120 };

static void TestSetWindowText()
{
    // A read-only edit control asks its parent for the colours of a static
    // control, not of an edit control.
    static const struct {
        const char *name;
        int id;
        UINT colourQuery;
    } fields[] = {
        { "number field", ID_NUMBER, WM_CTLCOLOREDIT },
        { "result box", ID_RESULT, WM_CTLCOLORSTATIC },
    };
    HWND main = CreateMainWindow(NULL);
    char longText[301], back[600];
    size_t k;
    int n;

    // The program's layout: a count field one digit wide, a result box.
    CreateChild(main, ID_NUMBER, "EDIT", NULL, NUMBER_FIELD_STYLE, 20, 0, 15, 16);
    CreateChild(main, ID_RESULT, "EDIT", NULL, RESULT_BOX_STYLE, 95, 0, 259, 16);
    ShowMainWindow(main);
    // Digits and letters: ES_NUMBER refuses letters typed, not set.
    for (n = 0; n < 300; n++)
        longText[n] = n % 10 == 9 ? 'x' : (char)('0' + n % 10);
    longText[300] = 0;
    SetRecordedParent(main);
    for (k = 0; k < sizeof fields / sizeof fields[0]; k++) {
        const char *name = fields[k].name;
        HWND edit = GetDlgItem(main, fields[k].id);
        // The parent hears of the change twice: before the control shows
        // the new text (EN_UPDATE), and after (EN_CHANGE).
        const ExpectedMessage setText[] = {
            { WM_SETTEXT, SEQ_SENT | SEQ_WPARAM, 0 },
            { WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
              MAKEWPARAM(fields[k].id, EN_UPDATE), (LPARAM)edit },
            { WM_COMMAND, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM,
              MAKEWPARAM(fields[k].id, EN_CHANGE), (LPARAM)edit },
            { 0 }
        };
        // The new text is drawn later, in a paint from the queue. The
        // control's own BeginPaint erases (its WM_ERASEBKGND, which a
        // control may also leave to its paint) and the paint asks the
        // parent for the colours, perhaps more than once.
        const ExpectedMessage repaint[] = {
            { WM_PAINT, SEQ_POSTED },
            { WM_ERASEBKGND, SEQ_SENT | SEQ_OPTIONAL },
            { fields[k].colourQuery, SEQ_SENT | SEQ_PARENT | SEQ_LPARAM, 0, (LPARAM)edit },
            { fields[k].colourQuery, SEQ_SENT | SEQ_PARENT | SEQ_LPARAM | SEQ_OPTIONAL, 0,
              (LPARAM)edit },
            { 0 }
        };
        static const ExpectedMessage getLength[] = {
            { WM_GETTEXTLENGTH, SEQ_SENT },
            { 0 }
        };

        RecordControl(edit);
        CHECK_SEQUENCE(NoMessages, name);
        CHECK(SetWindowTextA(edit, "42"), "%s: SetWindowTextA failed", name);
        CHECK_SEQUENCE(setText, name);
        CHECK_EQUAL(2, GetWindowTextLengthA(edit), "GetWindowTextLengthA");
        CHECK_SEQUENCE(getLength, name);
        PumpMessages();
        CHECK_SEQUENCE(repaint, name);

        // What a user may type before EM_LIMITTEXT: 30,000 characters, as
        // the edit controls' overview says (another page of the reference
        // gives 32,767, and Wine agrees with the first).
        CHECK_EQUAL(30000, SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), "the default text limit");
        ClearSequence();
        // Longer than a window caption's 255 characters: kept whole.
        CHECK(SetWindowTextA(edit, longText), "%s: SetWindowTextA of 300 characters failed", name);
        CHECK_SEQUENCE(setText, name);
        CHECK_EQUAL(300, GetWindowTextLengthA(edit), "GetWindowTextLengthA of 300 characters");
        memset(back, 0, sizeof back);
        CHECK_EQUAL(300, GetWindowTextA(edit, back, sizeof back), "GetWindowTextA of 300 characters");
        CHECK(strcmp(back, longText) == 0, "%s: the 300 characters read back differ", name);
        PumpMessages();
        ClearSequence();
    }
    DestroyTestWindow(main);
}

extern const TestCase EditTests[] = {
    { "SetWindowTextA on the program's edit controls, notifications, length, limit", TestSetWindowText },
    { NULL, NULL }
};
