// The program's fields: SetWindowTextA on its two kinds of edit control,
// the notifications their parent gets, their text length and limit; the
// border they draw themselves, the selection and its replacement, and
// EM_SETREADONLY.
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

// A WS_BORDER field draws its border in its client area: the style bit
// goes, and the client area is the whole window. EM_SETSEL and
// EM_REPLACESEL answer 1; a start after the end selects backwards, -1 as
// the start leaves the caret and selects nothing, positions past the text
// are its end. EM_SETREADONLY changes the style as SetWindowLongA does.
static void TestBorderSelectionReadOnly()
{
    static const struct {
        WPARAM start;
        LPARAM end;
        DWORD selStart, selEnd;
    } selections[] = {
        { 1, 3, 1, 3 },
        { 4, 2, 2, 4 },
        { 0, -1, 0, 5 },
        { (WPARAM)-1, 0, 5, 5 },
        { 2, 99, 2, 5 },
    };
    HWND main = CreateMainWindow(NULL);
    HWND fields[] = {
        CreateChild(main, ID_NUMBER, "EDIT", "hello", NUMBER_FIELD_STYLE, 20, 0, 60, 16),
        CreateChild(main, ID_RESULT, "EDIT", NULL, RESULT_BOX_STYLE, 95, 30, 259, 16),
    };
    HWND edit = fields[0];
    char text[32];
    DWORD start, end;
    size_t k;

    ShowMainWindow(main);
    for (HWND f : fields) {
        RECT client, window;
        GetClientRect(f, &client);
        GetWindowRect(f, &window);
        CHECK(!(GetWindowLongA(f, GWL_STYLE) & WS_BORDER), "a field kept WS_BORDER: style 0x%lx",
              (unsigned long)GetWindowLongA(f, GWL_STYLE));
        CHECK(client.right == window.right - window.left && client.bottom == window.bottom - window.top,
              "a field's client area %ldx%ld is not its window's %ldx%ld", (long)client.right,
              (long)client.bottom, (long)(window.right - window.left), (long)(window.bottom - window.top));
    }
    for (k = 0; k < sizeof selections / sizeof selections[0]; k++) {
        CHECK_EQUAL(1, SendMessageA(edit, EM_SETSEL, selections[k].start, selections[k].end),
                    "EM_SETSEL's answer");
        SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        CHECK(start == selections[k].selStart && end == selections[k].selEnd,
              "EM_SETSEL(%ld, %ld) selected %lu to %lu, not %lu to %lu", (long)selections[k].start,
              (long)selections[k].end, (unsigned long)start, (unsigned long)end,
              (unsigned long)selections[k].selStart, (unsigned long)selections[k].selEnd);
    }
    SendMessageA(edit, EM_SETSEL, 1, 3);
    CHECK_EQUAL(1, SendMessageA(edit, EM_REPLACESEL, FALSE, (LPARAM)"XY"), "EM_REPLACESEL's answer");
    GetWindowTextA(edit, text, sizeof text);
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    CHECK(!strcmp(text, "hXYlo") && start == 3 && end == 3,
          "EM_REPLACESEL of 1 to 3 with XY: '%s', the caret at %lu to %lu", text, (unsigned long)start,
          (unsigned long)end);

    RecordControl(edit);
    SetRecordedParent(main);
    for (int readOnly = 1; readOnly >= 0; readOnly--) {
        const ExpectedMessage setReadOnly[] = {
            { EM_SETREADONLY, SEQ_SENT | SEQ_WPARAM, (WPARAM)readOnly },
            { WM_STYLECHANGING, SEQ_SENT | SEQ_WPARAM, (WPARAM)GWL_STYLE },
            { WM_STYLECHANGED, SEQ_SENT | SEQ_WPARAM, (WPARAM)GWL_STYLE },
            { 0 }
        };
        ClearSequence();
        CHECK_EQUAL(TRUE, SendMessageA(edit, EM_SETREADONLY, readOnly, 0), "EM_SETREADONLY's answer");
        CHECK_SEQUENCE(setReadOnly, readOnly ? "EM_SETREADONLY TRUE" : "EM_SETREADONLY FALSE");
        CHECK_EQUAL(readOnly ? ES_READONLY : 0, GetWindowLongA(edit, GWL_STYLE) & ES_READONLY,
                    "ES_READONLY after EM_SETREADONLY");
    }
    DestroyTestWindow(main);
}

extern const TestCase EditTests[] = {
    { "SetWindowTextA on the program's edit controls, notifications, length, limit", TestSetWindowText },
    { "a field's border in its client area, EM_SETSEL and EM_REPLACESEL, EM_SETREADONLY",
      TestBorderSelectionReadOnly },
    { NULL, NULL }
};
