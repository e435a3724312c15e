// The dialog manager with the program's About and Help templates and its
// InfoBoxProc: the three ways to close a box, the owner disabled meanwhile,
// the box's place, and templates that are missing or malformed.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

enum CloseBy { BY_ENTER, BY_ESCAPE, BY_OK_CLICK };

struct BoxCase {
    const char *Template;
    CloseBy How;
    const char *Name;
};

const BoxCase Boxes[] = {
    { "ABOUTBOX", BY_ENTER, "AboutEnter" },
    { "ABOUTBOX", BY_ESCAPE, "AboutEscape" },
    { "ABOUTBOX", BY_OK_CLICK, "AboutOk" },
    { "HELPBOX", BY_ENTER, "HelpEnter" },
    { "HELPBOX", BY_ESCAPE, "HelpEscape" },
    { "HELPBOX", BY_OK_CLICK, "HelpOk" },
};

const BoxCase *Case;
HWND Box;
INT_PTR BoxResult;
int ClosePolls;

INT_PTR CALLBACK WatchedInfoBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        Box = box;
    return InfoBoxProc(box, message, wParam, lParam);
}

// Runs from inside the box's modal loop, once the box is on the screen.
void CloseTheBox(void *)
{
    if (!IsWindow(Box) || !IsWindowVisible(Box)) {
        if (++ClosePolls < 500)
            LayerTestCallLater(0.01, CloseTheBox, NULL);
        return;
    }
    // The box's client area, not its frame, is put at the owner's.
    POINT box = { 0, 0 }, origin = { 0, 0 };
    ASSERT_TRUE(ClientToScreen(Box, &box));
    ASSERT_TRUE(ClientToScreen(MainWindow, &origin));
    EXPECT_EQ(box.x, origin.x) << "the box opens at the owner's client origin";
    EXPECT_EQ(box.y, origin.y);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(Box, &outer));
    EXPECT_EQ(outer.left, origin.x - 3) << "the modal frame lies around the client area";
    EXPECT_EQ(outer.top, origin.y - 3);

    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    LayerTestClick(Control(IDC_CHECK_D20));
    EXPECT_EQ(DieRows[5].Checked, 0) << "the owner took a click while the box was open";

    // OK is the only tab stop.
    HWND ok = GetDlgItem(Box, IDOK);
    ASSERT_NE(ok, nullptr);
    LayerTestKey(VK_TAB);
    EXPECT_EQ(GetFocus(), ok);
    LayerTestKey(VK_TAB);
    EXPECT_EQ(GetFocus(), ok);

    switch (Case->How) {
    case BY_ENTER: LayerTestKey(VK_RETURN); break;
    case BY_ESCAPE: LayerTestKey(VK_ESCAPE); break;
    case BY_OK_CLICK: LayerTestClick(ok); break;
    }
}

void OpenAndClose(void)
{
    Box = NULL;
    ClosePolls = 0;
    LayerTestCallLater(0.01, CloseTheBox, NULL);
    BoxResult = DialogBoxParamA(AppInstance, Case->Template, MainWindow, WatchedInfoBoxProc, 0);
    EXPECT_NE(Box, nullptr);
    EXPECT_FALSE(IsWindow(Box)) << "the box outlived DialogBoxParamA";
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    LayerTestClick(Control(IDC_CHECK_D20));
    EXPECT_EQ(DieRows[5].Checked, 1) << "the owner takes clicks again";
}

class InfoBox : public testing::TestWithParam<BoxCase> {};

TEST_P(InfoBox, ClosesWithOne)
{
    Case = &GetParam();
    BoxResult = 0;
    EXPECT_EQ(RunProgram(OpenAndClose), 0);
    EXPECT_EQ(BoxResult, 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, InfoBox, testing::ValuesIn(Boxes),
                         [](const testing::TestParamInfo<BoxCase> &info) { return std::string(info.param.Name); });

// The About and Help buttons, clicked through the toolkit, reach
// MainWindowProc as BN_CLICKED commands and open their own templates: after
// the OK button, the About box's first text is the program's title and the
// Help box's its heading (resources/vaskerel.rc).
struct ButtonCase {
    int Id;
    const char *Name;
    const char *FirstText;
};

const ButtonCase Buttons[] = {
    { IDC_ABOUT, "About", "Vaskerel Die Roller" },
    { IDC_HELP, "Help", "HELP MENU" },
};

const ButtonCase *Button;
std::vector<std::string> BoxTexts;
int CommandsSeen;

void ReadAndCloseBox(void *)
{
    HWND box = LayerTestActiveDialog();
    if (!box || !IsWindowVisible(box)) {
        if (++ClosePolls < 500)
            LayerTestCallLater(0.01, ReadAndCloseBox, NULL);
        return;
    }
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        BoxTexts.push_back(WindowText(c));
    LayerTestKey(VK_ESCAPE);
}

void ClickButton(void)
{
    BoxTexts.clear();
    ClosePolls = 0;
    LayerTestCallLater(0.01, ReadAndCloseBox, NULL);
    LayerTestStartRecording();
    LayerTestClick(Control(Button->Id));
    LayerTestStopRecording();
    CommandsSeen = 0;
    for (const LayerTestEvent &e : ProcEvents(MainWindow))
        CommandsSeen += e.Message == WM_COMMAND && e.WParam == MAKEWPARAM(Button->Id, BN_CLICKED);
    EXPECT_EQ(LayerTestActiveDialog(), nullptr) << "the box outlived the click";
}

class MainWindowButton : public testing::TestWithParam<ButtonCase> {};

TEST_P(MainWindowButton, OpensItsBox)
{
    Button = &GetParam();
    EXPECT_EQ(RunProgram(ClickButton), 0);
    EXPECT_EQ(CommandsSeen, 1);
    ASSERT_GE(BoxTexts.size(), 2u) << "no box with its texts opened";
    EXPECT_EQ(BoxTexts[0], "OK");
    EXPECT_EQ(BoxTexts[1], Button->FirstText);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainWindowButton, testing::ValuesIn(Buttons),
                         [](const testing::TestParamInfo<ButtonCase> &info) { return std::string(info.param.Name); });

// The main window is still painted while a box is open.
int PaintsDuringBox;

void PaintUnderTheBox(void *)
{
    if (!IsWindow(Box) || !IsWindowVisible(Box)) {
        if (++ClosePolls < 500)
            LayerTestCallLater(0.01, PaintUnderTheBox, NULL);
        return;
    }
    LayerTestStartRecording();
    InvalidateRect(MainWindow, NULL, FALSE);
    UpdateWindow(MainWindow);
    LayerTestStopRecording();
    for (const LayerTestEvent &e : ProcEvents(MainWindow))
        PaintsDuringBox += e.Message == WM_PAINT;
    LayerTestKey(VK_ESCAPE);
}

void PaintWhileOpen(void)
{
    Box = NULL;
    ClosePolls = 0;
    PaintsDuringBox = 0;
    LayerTestCallLater(0.01, PaintUnderTheBox, NULL);
    BoxResult = DialogBoxParamA(AppInstance, "HELPBOX", MainWindow, WatchedInfoBoxProc, 0);
}

TEST(InfoBoxOwner, IsRepaintedWhileTheBoxIsOpen)
{
    BoxResult = 0;
    EXPECT_EQ(RunProgram(PaintWhileOpen), 0);
    EXPECT_EQ(BoxResult, 1);
    EXPECT_GE(PaintsDuringBox, 1);
}

// A compiled resource file with one RT_DIALOG entry of the given bytes.
void Put16(std::vector<unsigned char> &v, unsigned value)
{
    v.push_back(value & 0xFF);
    v.push_back((value >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char> &v, unsigned value)
{
    Put16(v, value & 0xFFFF);
    Put16(v, value >> 16);
}

std::vector<unsigned char> ResWithDialog(const char *name, const std::vector<unsigned char> &data)
{
    std::vector<unsigned char> res;
    // The empty entry that opens every .res file.
    Put32(res, 0);
    Put32(res, 32);
    Put16(res, 0xFFFF);
    Put16(res, 0);
    Put16(res, 0xFFFF);
    Put16(res, 0);
    for (int k = 0; k < 4; k++)
        Put32(res, 0);
    std::vector<unsigned char> names;
    Put16(names, 0xFFFF);
    Put16(names, 5);
    for (const char *p = name; *p; p++)
        Put16(names, (unsigned char)*p);
    Put16(names, 0);
    while (names.size() % 4)
        names.push_back(0);
    Put32(res, (unsigned)data.size());
    Put32(res, 8 + (unsigned)names.size() + 16);
    res.insert(res.end(), names.begin(), names.end());
    Put32(res, 0);          // data version
    Put16(res, 0x1030);     // memory flags
    Put16(res, 0x0409);     // language
    Put32(res, 0);          // version
    Put32(res, 0);          // characteristics
    res.insert(res.end(), data.begin(), data.end());
    while (res.size() % 4)
        res.push_back(0);
    return res;
}

struct BadCase {
    const char *Name;   // what DialogBoxParamA asks for
    int Bytes;          // how much of a valid template the file holds
};

const BadCase Bad[] = {
    { "NOSUCHBOX", 0 },    // no such template
    { "BADBOX", 10 },      // cut inside the header
    { "BADBOX", 25 },      // cut inside the title
    { "BADBOX", 40 },      // cut inside the button
};

// A small valid template: no font, one OK button.
std::vector<unsigned char> GoodTemplate(void)
{
    std::vector<unsigned char> t;
    Put32(t, WS_POPUP | DS_MODALFRAME);
    Put32(t, 0);
    Put16(t, 1);
    for (int k = 0; k < 4; k++)
        Put16(t, k < 2 ? 0 : 100);
    Put16(t, 0);   // no menu
    Put16(t, 0);   // standard class
    Put16(t, 'B');
    Put16(t, 0);   // title "B"
    while (t.size() % 4)
        t.push_back(0);
    Put32(t, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    Put32(t, 0);
    Put16(t, 10);
    Put16(t, 10);
    Put16(t, 50);
    Put16(t, 14);
    Put16(t, IDOK);
    Put16(t, 0xFFFF);
    Put16(t, 0x0080);
    Put16(t, 'O');
    Put16(t, 'K');
    Put16(t, 0);
    Put16(t, 0);
    return t;
}

const BadCase *Bad_;
INT_PTR BadResult;

void OpenBad(void)
{
    std::vector<unsigned char> t = GoodTemplate();
    t.resize(Bad_->Bytes);
    static std::vector<unsigned char> res;
    res = ResWithDialog("BADBOX", t);
    LayerTestSetResources(res.data(), res.size());
    // Nothing closes a box here: a box that opened would hang until the
    // watchdog ends the run.
    BadResult = DialogBoxParamA(AppInstance, Bad_->Name, MainWindow, InfoBoxProc, 0);
    LayerTestSetResources(NULL, 0);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

class BrokenTemplate : public testing::TestWithParam<BadCase> {};

TEST_P(BrokenTemplate, ReturnsMinusOneAtOnce)
{
    Bad_ = &GetParam();
    BadResult = 0;
    EXPECT_EQ(RunProgram(OpenBad), 0);
    EXPECT_EQ(BadResult, -1);
}

INSTANTIATE_TEST_SUITE_P(Templates, BrokenTemplate, testing::ValuesIn(Bad),
                         [](const testing::TestParamInfo<BadCase> &info) {
                             return std::string(info.param.Name) + "_" + std::to_string(info.param.Bytes);
                         });

// The same file with the whole template opens a box, so the cases above
// fail for the cut alone.
void OpenGood(void)
{
    static std::vector<unsigned char> res;
    res = ResWithDialog("BADBOX", GoodTemplate());
    LayerTestSetResources(res.data(), res.size());
    Box = NULL;
    ClosePolls = 0;
    static BoxCase enter = { "BADBOX", BY_ENTER, "" };
    Case = &enter;
    LayerTestCallLater(0.01, CloseTheBox, NULL);
    BadResult = DialogBoxParamA(AppInstance, "BADBOX", MainWindow, WatchedInfoBoxProc, 0);
    LayerTestSetResources(NULL, 0);
}

TEST(WholeTemplate, OpensAndClosesWithOne)
{
    BadResult = 0;
    EXPECT_EQ(RunProgram(OpenGood), 0);
    EXPECT_EQ(BadResult, 1);
}

} // namespace
