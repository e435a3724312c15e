// The program's resources as compiled (vaskerel.res), as linked into
// Vaskerel.exe and as embedded in the Linux program, read back with the
// program's own reader and checked field by field.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dlgtemplate.h"
#include "resfile.h"

#include "../support/read_file.h"

namespace {

// A LANGID: the low 10 bits hold the primary language (9, English), the rest the sublanguage (1,
// US). The same number returns in the version block, as the "0409" of the string table's key and
// in its Translation value.
const uint16_t English = 0x0409;
// The Win32 ordinals for these types. An icon takes two of them: the group (14) is a directory,
// and the ids in it name the separate image resources (3).
const uint16_t RtIcon = 3, RtDialog = 5, RtGroupIcon = 14, RtVersion = 16;

// Where the resources are read from: the .res itself, or Vaskerel.exe.
struct Source {
    // It becomes the suffix of the generated test names, so it has to be unique among the sources
    // and made of letters, digits or underscores.
    const char *Label;
    // Empty when the file was not built; SetUp then skips the test instead of failing it.
    const char *Path;
    bool Pe;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Source. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Source &source, std::ostream *os) { *os << source.Label; }

const Source Sources[] = {
    {"res", VASKEREL_RES_PATH, false},
    {"exe", VASKEREL_EXE_PATH, true},
};

class ResourceSource : public ::testing::TestWithParam<Source> {
protected:
    // Both the skip and a failed ASSERT here keep the test body from running, so the bodies can
    // count on a File that is not empty.
    void SetUp() override
    {
        if (GetParam().Path[0] == 0)
            GTEST_SKIP() << "built without the Windows cross build";
        File = ReadWholeFile(GetParam().Path);
        ASSERT_FALSE(File.empty()) << GetParam().Path;
    }

    // ASSERT works only in functions that return void, so a miss is recorded with EXPECT and the
    // test goes on. That is why data starts as null and zero: the caller gets a defined value to
    // run its own checks on.
    ResData Find(ResId type, ResId name)
    {
        ResData data = {nullptr, 0};
        bool found = GetParam().Pe ? ResFindInPe(File.data(), File.size(), type, name, English, &data)
                                   : ResFind(File.data(), File.size(), type, name, English, &data);
        EXPECT_TRUE(found) << "type " << type.Ordinal << " name " << (name.Text ? name.Text : "")
                           << name.Ordinal;
        return data;
    }

    // The returned count has to be checked against 0 and max before entries is indexed with it.
    int List(ResEntry *entries, int max)
    {
        return GetParam().Pe ? ResListInPe(File.data(), File.size(), entries, max)
                             : ResList(File.data(), File.size(), entries, max);
    }

    std::vector<uint8_t> File;
};

// ---- Dialog templates ----

const uint32_t BoxStyle = 0x80000000u | 0x80u | 0x40u;   // WS_POPUP | DS_MODALFRAME | DS_SETFONT
const uint32_t OkStyle = 0x50010001u;      // WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON
const uint32_t TextStyle = 0x50020000u;    // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
const uint32_t IconStyle = 0x50000003u;    // WS_CHILD | WS_VISIBLE | SS_ICON
const uint32_t WsExAcceptFiles = 0x10u;
// The bit 0x00010000 that is set in OkStyle. TextStyle has 0x00020000 in its place, so the labels
// do not count as tab stops.
const uint32_t WsTabStop = 0x00010000u;

// Controls are matched by position, not by id, since the labels share the id -1. A table therefore
// has to keep the order of the template.
struct ExpectedControl {
    uint16_t Class;
    int Id;
    int X, Y, Cx, Cy;
    uint32_t Style, ExStyle;
    // The exact text, or null for a line whose wording is free; then Must
    // names words the line has to carry (null for none).
    const char *Text;
    // Searched with strstr, so it may stand anywhere in the text, but case counts. With Text and
    // Must both null the line still has to hold some text.
    const char *Must;
};

#define OK_BUTTON(x, y) {DLG_CLASS_BUTTON, 1, x, y, 50, 14, OkStyle, 0, "OK", nullptr}
// The id -1 is stored as 16 bits in a classic template and as 32 in an extended one. The
// comparison with -1 holds for both boxes only if the parser widens the short form as a signed
// number.
#define TEXT(x, y, cx, cy, text) {DLG_CLASS_STATIC, -1, x, y, cx, cy, TextStyle, 0, text, nullptr}
#define ROLE(x, y, cx, cy, must) {DLG_CLASS_STATIC, -1, x, y, cx, cy, TextStyle, 0, nullptr, must}

// Positions and sizes are in dialog units. The icon's row has neither Text nor Must because its
// style sends it to the ordinal check instead.
const ExpectedControl AboutControls[] = {
    OK_BUTTON(139, 132),
    TEXT(30, 13, 67, 10, "Vaskerel Die Roller"),
    ROLE(7, 128, 53, 9, "2026"),
    ROLE(7, 136, 48, 10, "Vaskerel"),
    ROLE(7, 26, 104, 10, "Vaskerel"),
    ROLE(7, 106, 81, 10, "@example.org"),
    ROLE(7, 116, 123, 10, "https://"),
    {DLG_CLASS_STATIC, -1, 7, 7, 21, 20, IconStyle, WsExAcceptFiles, nullptr, nullptr},
    ROLE(7, 39, 164, 8, nullptr),
    ROLE(7, 47, 163, 8, nullptr),
    ROLE(7, 55, 163, 8, nullptr),
    ROLE(7, 63, 164, 8, "Kirkpatrick and Stoll"),
    ROLE(7, 71, 163, 9, nullptr),
    ROLE(7, 79, 156, 8, "J. Comput. Phys. 40"),
    ROLE(7, 87, 177, 8, "example.org"),
};

// Each text is compared whole, so the leading space of " - Check a box" counts. A sentence that
// runs over two lines is two controls.
const ExpectedControl HelpControls[] = {
    OK_BUTTON(68, 109),
    TEXT(70, 7, 43, 10, "HELP MENU"),
    TEXT(7, 19, 166, 9, " - Check a box in the first column identifying which"),
    TEXT(7, 27, 169, 8, "die to roll."),
    TEXT(7, 38, 161, 8, "- Enter a number in the box in the second column"),
    TEXT(7, 46, 161, 8, "(1-9) to indicate how many times to roll that die."),
    TEXT(7, 55, 166, 8, "NOTE: if no number is entered, but the box is"),
    TEXT(7, 62, 165, 8, "checked, the die will be rolled once."),
    TEXT(7, 74, 163, 8, "- In the last row, enter any number (2-99) to create"),
    TEXT(7, 82, 164, 8, "a \"custom\" die of your choosing."),
    TEXT(7, 95, 164, 8, "- Press the \"Roll\" button to roll the selected dice!"),
};

struct ExpectedBox {
    const char *Name;
    // 1 for the extended template format, 0 for the classic one. The classic format has no weight,
    // italic or character set, so those are compared for 1 alone.
    int Extended;
    int Cx, Cy;
    const ExpectedControl *Controls;
    int ControlCount;
};

// One box is extended and the other classic, so both layouts go through the parser.
const ExpectedBox Boxes[] = {
    {"ABOUTBOX", 1, 196, 153, AboutControls, (int)(sizeof AboutControls / sizeof AboutControls[0])},
    {"HELPBOX", 0, 186, 130, HelpControls, (int)(sizeof HelpControls / sizeof HelpControls[0])},
};

TEST_P(ResourceSource, DialogTemplatesHoldTheBoxesControlByControl)
{
    // Being static, it is reused for both boxes and for both sources: a field that the parser left
    // unset would still hold the value of the box before.
    static DlgTemplate t;
    for (const ExpectedBox &box : Boxes) {
        SCOPED_TRACE(box.Name);
        ResData data = Find(ResId{nullptr, RtDialog}, ResId{box.Name, 0});
        ASSERT_TRUE(DlgParseTemplate(data.Bytes, data.Size, &t));
        EXPECT_EQ(t.Extended, box.Extended);
        EXPECT_EQ(t.Style, BoxStyle);
        EXPECT_EQ(t.ExStyle, 0u);
        EXPECT_EQ(t.HelpId, 0u);
        EXPECT_EQ(t.X, 0);
        EXPECT_EQ(t.Y, 0);
        EXPECT_EQ(t.Cx, box.Cx);
        EXPECT_EQ(t.Cy, box.Cy);
        // Menu and window class can each be given as an ordinal or as a string. Both forms are
        // checked to be empty, which means no menu and the standard dialog class.
        EXPECT_EQ(t.MenuOrdinal, 0);
        EXPECT_STREQ(t.Menu, "");
        EXPECT_EQ(t.ClassOrdinal, 0);
        EXPECT_STREQ(t.ClassName, "");
        EXPECT_STREQ(t.Title, "");
        EXPECT_EQ(t.PointSize, 8);
        EXPECT_STREQ(t.FaceName, "MS Sans Serif");
        if (box.Extended) {
            EXPECT_EQ(t.Weight, 0);
            EXPECT_EQ(t.Italic, 0);
            EXPECT_EQ(t.CharSet, 1);   // DEFAULT_CHARSET
        }
        // An ASSERT, because the loop below indexes t.Controls up to the expected count, and
        // entries past the parsed ones do not belong to this box.
        ASSERT_EQ(t.ControlCount, box.ControlCount);
        int tabStops = 0;
        for (int k = 0; k < box.ControlCount; k++) {
            const ExpectedControl &want = box.Controls[k];
            const DlgControl &got = t.Controls[k];
            SCOPED_TRACE("control " + std::to_string(k + 1));
            EXPECT_EQ(got.ClassOrdinal, want.Class);
            EXPECT_EQ(got.Id, want.Id);
            EXPECT_EQ(got.X, want.X);
            EXPECT_EQ(got.Y, want.Y);
            EXPECT_EQ(got.Cx, want.Cx);
            EXPECT_EQ(got.Cy, want.Cy);
            EXPECT_EQ(got.Style, want.Style);
            EXPECT_EQ(got.ExStyle, want.ExStyle);
            EXPECT_EQ(got.HelpId, 0u);
            EXPECT_EQ(got.ExtraSize, 0);
            // An icon control carries the ordinal of an icon group in place of a text. The icon
            // test looks up the same 101.
            if (want.Style == IconStyle) {
                EXPECT_EQ(got.TextOrdinal, 101);   // IDI_ICON
            } else {
                EXPECT_EQ(got.TextOrdinal, 0);
                if (want.Text) {
                    EXPECT_STREQ(got.Text, want.Text);
                } else {
                    EXPECT_NE(got.Text[0], 0);
                }
                if (want.Must) {
                    EXPECT_NE(strstr(got.Text, want.Must), nullptr) << got.Text;
                }
            }
            tabStops += (got.Style & WsTabStop) != 0;
        }
        EXPECT_EQ(tabStops, 1) << "the OK button is the only tab stop";
    }
}

// ---- The icon ----

// The standard 16-colour palette as blue, green, red, 0.
const uint8_t StandardPalette[16][4] = {
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0}, {0x80, 0x00, 0x80, 0}, {0x80, 0x80, 0x00, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0x80, 0x80, 0x80, 0}, {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0},
};

TEST_P(ResourceSource, IconIsOne32By32SixteenColourImageOfThePicture)
{
    ResData group = Find(ResId{nullptr, RtGroupIcon}, ResId{nullptr, 101});
    GroupIconEntry entries[4];
    int count = 0;
    ASSERT_TRUE(ResReadGroupIcon(group.Bytes, group.Size, entries, 4, &count));
    ASSERT_EQ(count, 1);
    // A 6-byte directory header and one entry of 14 bytes. In an .ico file an entry has 16,
    // because a 4-byte file offset stands where the resource has a 2-byte id.
    EXPECT_EQ(group.Size, 6u + 14u);
    EXPECT_EQ(entries[0].Width, 32);
    EXPECT_EQ(entries[0].Height, 32);
    EXPECT_EQ(entries[0].ColorCount, 16);
    EXPECT_EQ(entries[0].Planes, 1);
    EXPECT_EQ(entries[0].BitCount, 4);
    // 40 bytes of header, 16 * 4 = 64 of palette, 32 rows of 16 bytes = 512 of pixels and 32 rows
    // of 4 bytes = 128 of mask: 744.
    EXPECT_EQ(entries[0].BytesInRes, 744u);
    EXPECT_EQ(entries[0].IconId, 1);

    ResData image = Find(ResId{nullptr, RtIcon}, ResId{nullptr, entries[0].IconId});
    ASSERT_EQ(image.Size, 744u);
    IconImage icon;
    ASSERT_TRUE(ResParseIconImage(image.Bytes, image.Size, &icon));
    EXPECT_EQ(icon.HeaderSize, 40u);
    EXPECT_EQ(icon.Width, 32);
    EXPECT_EQ(icon.Height, 32);   // the header says 64: image and mask
    EXPECT_EQ(icon.Planes, 1);
    EXPECT_EQ(icon.BitCount, 4);
    EXPECT_EQ(icon.Compression, 0u);
    ASSERT_EQ(icon.PaletteSize, 16u);
    EXPECT_EQ(memcmp(icon.Palette, StandardPalette, 64), 0);
    EXPECT_EQ(icon.PixelBytes, 512u);
    ASSERT_EQ(icon.MaskBytes, 128u);
    // The mask has to end exactly where the resource does, so nothing follows it and no part
    // before it is longer than expected.
    EXPECT_EQ(icon.Mask + icon.MaskBytes, image.Bytes + image.Size);
    // A mask bit of 0 means that the pixel is drawn, so an all-zero mask makes the icon opaque
    // over its whole square.
    for (uint32_t k = 0; k < icon.MaskBytes; k++)
        ASSERT_EQ(icon.Mask[k], 0) << "mask byte " << k;

    // The pixels are the text picture: '#' white (15), '.' black (0), rows
    // stored bottom-up, the left pixel of each pair in the high half.
    std::vector<uint8_t> text = ReadWholeFile(VASKEREL_ICON_PICTURE);
    std::vector<std::string> rows;
    std::string row;
    // Carriage returns are dropped, so either line ending works. A row is stored at its newline: a
    // last row without one would be lost and the count below would be 31.
    for (uint8_t c : text) {
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
        } else if (c != '\r') {
            row += (char)c;
        }
    }
    ASSERT_EQ(rows.size(), 32u);
    int white = 0;
    for (int y = 0; y < 32; y++) {
        ASSERT_EQ(rows[y].size(), 32u);
        for (int x = 0; x < 32; x++) {
            // A row takes 16 bytes and the bottom row comes first. Pixel x = 5, y = 0 is in byte
            // 31 * 16 + 2 = 498, and since 5 is odd, in its low half.
            uint8_t pair = icon.Pixels[(31 - y) * 16 + x / 2];
            int colour = x % 2 == 0 ? pair >> 4 : pair & 15;
            ASSERT_EQ(colour, rows[y][x] == '#' ? 15 : 0) << "pixel " << x << "," << y;
            white += colour == 15;
        }
    }
    // A die outline with pips, not an empty or a filled square.
    EXPECT_GT(white, 100);
    EXPECT_LT(white, 512);
}

// ---- The version block ----

// One node of VS_VERSIONINFO: length, value length, type, key, value and
// children, each part DWORD-aligned from the start of the resource.
struct VersionNode {
    std::string Key;
    uint16_t Type;
    // Offsets from the start of the resource, not from the start of the node, as are the two
    // below.
    size_t ValueAt, ValueBytes;
    size_t ChildrenAt, End;
};

// Rounds up to a multiple of 4 and leaves multiples as they are: 38 becomes 40, 40 stays 40.
size_t Align4(size_t at) { return (at + 3) & ~(size_t)3; }

// Reads the node at offset at, which must end by limit: the resource's size for the root, the
// parent's End for a child. On false, node may be partly filled. For the root, the 6-byte header
// and the 16 UTF-16 units of "VS_VERSION_INFO" with its terminator end at 38, so the value starts
// at 40; its 52 bytes put the children at 92.
bool ReadVersionNode(const ResData &res, size_t at, size_t limit, VersionNode *node)
{
    if (at + 6 > limit)
        return false;
    const uint8_t *p = res.Bytes;
    uint16_t length = (uint16_t)(p[at] | p[at + 1] << 8);
    uint16_t valueLength = (uint16_t)(p[at + 2] | p[at + 3] << 8);
    node->Type = (uint16_t)(p[at + 4] | p[at + 5] << 8);
    node->End = at + length;
    // The minimum of 6 also guarantees that Children moves forward; a length of 0 would leave it
    // at the same node for ever.
    if (length < 6 || node->End > limit)
        return false;
    size_t k = at + 6;
    node->Key.clear();
    for (;;) {
        // Checked before each unit is read, so a key without a terminator fails at the node's end
        // instead of running into the next node.
        if (k + 2 > node->End)
            return false;
        uint16_t c = (uint16_t)(p[k] | p[k + 1] << 8);
        k += 2;
        if (c == 0)
            break;
        node->Key += c < 0x80 ? (char)c : '?';
    }
    node->ValueAt = Align4(k);
    // A text value counts characters, a binary one bytes.
    node->ValueBytes = node->Type == 1 ? 2u * valueLength : valueLength;
    if (node->ValueAt + node->ValueBytes > node->End)
        return false;
    // Rounding can take this past End when there are no children; the loop in Children then does
    // not start.
    node->ChildrenAt = Align4(node->ValueAt + node->ValueBytes);
    return true;
}

// Siblings start on 4-byte boundaries, while a node's length may leave out the padding after it,
// hence the rounding of End. A malformed node is recorded as a failure and ends the list, and the
// nodes before it are still returned.
std::vector<VersionNode> Children(const ResData &res, const VersionNode &parent)
{
    std::vector<VersionNode> nodes;
    size_t at = parent.ChildrenAt;
    while (at < parent.End) {
        VersionNode node;
        if (!ReadVersionNode(res, at, parent.End, &node)) {
            ADD_FAILURE() << "malformed version node under " << parent.Key;
            break;
        }
        nodes.push_back(node);
        at = Align4(node.End);
    }
    return nodes;
}

// Ends at the first zero unit or at the end of the value, so a value length that counts the
// terminator and one that does not give the same text.
std::string TextValue(const ResData &res, const VersionNode &node)
{
    std::string text;
    for (size_t k = node.ValueAt; k + 1 < node.ValueAt + node.ValueBytes; k += 2) {
        uint16_t c = (uint16_t)(res.Bytes[k] | res.Bytes[k + 1] << 8);
        if (c == 0)
            break;
        text += c < 0x80 ? (char)c : '?';
    }
    return text;
}

// Little-endian, put together byte by byte, so the address needs no alignment. It checks no
// bounds: callers first assert the value's size.
uint32_t Dword(const ResData &res, size_t at)
{
    const uint8_t *p = res.Bytes + at;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

TEST_P(ResourceSource, VersionBlockHasItsFixedPartAndEightStringsInOrder)
{
    ResData res = Find(ResId{nullptr, RtVersion}, ResId{nullptr, 1});
    VersionNode root;
    ASSERT_TRUE(ReadVersionNode(res, 0, res.Size, &root));
    EXPECT_EQ(root.Key, "VS_VERSION_INFO");
    // 13 DWORDs. The last field read below is at offset 48 and ends at 52, so this has to hold
    // before the table is walked.
    ASSERT_EQ(root.ValueBytes, 52u);

    struct Field { const char *Name; size_t Offset; uint32_t Value; };
    // A version is two DWORDs of two 16-bit parts each: 0x00010000 and 0x00000001 read as 1, 0, 0,
    // 1, which the version strings further down repeat as text.
    const Field fixed[] = {
        {"signature", 0, 0xFEEF04BDu},
        {"file version, high", 8, 0x00010000u},
        {"file version, low", 12, 0x00000001u},
        {"product version, high", 16, 0x00010000u},
        {"product version, low", 20, 0x00000001u},
        {"flags mask", 24, 0x3Fu},
        {"flags", 28, 0},
        {"operating system", 32, 0x00040004u},   // VOS_NT_WINDOWS32
        {"file type", 36, 1},                     // VFT_APP
        {"subtype", 40, 0},
        {"date, high", 44, 0},
        {"date, low", 48, 0},
    };
    for (const Field &f : fixed)
        EXPECT_EQ(Dword(res, root.ValueAt + f.Offset), f.Value) << f.Name;

    std::vector<VersionNode> top = Children(res, root);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].Key, "StringFileInfo");
    EXPECT_EQ(top[1].Key, "VarFileInfo");

    std::vector<VersionNode> tables = Children(res, top[0]);
    ASSERT_EQ(tables.size(), 1u);
    // The language 0409 and the code page 04b0 (1200, UTF-16) in hexadecimal. The Translation
    // value has to name the same pair, since readers build this key from it.
    EXPECT_EQ(tables[0].Key, "040904b0");
    std::vector<VersionNode> strings = Children(res, tables[0]);
    const char *keys[] = {"CompanyName", "FileDescription", "FileVersion", "InternalName",
                          "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
    ASSERT_EQ(strings.size(), 8u);
    std::vector<std::string> values;
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(strings[k].Key, keys[k]);
        EXPECT_EQ(strings[k].Type, 1);
        values.push_back(TextValue(res, strings[k]));
    }
    // The maker's wording is free, but the product name has to begin with the same text.
    const std::string &maker = values[0];
    EXPECT_FALSE(maker.empty());
    EXPECT_EQ(values[1], "Vaskerel");
    EXPECT_EQ(values[2], "1, 0, 0, 1");
    EXPECT_EQ(values[3], "Vaskerel");
    EXPECT_NE(values[4].find("2026"), std::string::npos) << values[4];
    EXPECT_EQ(values[5], "Vaskerel.exe");
    EXPECT_EQ(values[6], maker + " Vaskerel");
    EXPECT_EQ(values[7], "1, 0, 0, 1");

    std::vector<VersionNode> vars = Children(res, top[1]);
    ASSERT_EQ(vars.size(), 1u);
    EXPECT_EQ(vars[0].Key, "Translation");
    ASSERT_EQ(vars[0].ValueBytes, 4u);
    EXPECT_EQ(Dword(res, vars[0].ValueAt), 0x04B00409u);   // 0x0409, then 1200
}

// ---- The set of resources ----

TEST_P(ResourceSource, HoldsTheFiveResourcesAllInEnglishUs)
{
    ResEntry entries[16];
    int count = List(entries, 16);
    ASSERT_GE(count, 0);
    ASSERT_LE(count, 16);
    // A set, so the order of the resources does not matter. It would also hide a duplicate, which
    // the count of 5 at the end catches.
    std::set<std::pair<int, std::string>> seen;
    for (int k = 0; k < count; k++) {
        // An entry has either a name or an ordinal; an empty name means the ordinal counts,
        // written here in decimal.
        std::string name = entries[k].Name[0] ? entries[k].Name : std::to_string(entries[k].NameOrdinal);
        EXPECT_EQ(entries[k].Language, English) << entries[k].TypeOrdinal << " " << name;
        EXPECT_STREQ(entries[k].TypeName, "");
        seen.insert({entries[k].TypeOrdinal, name});
    }
    std::set<std::pair<int, std::string>> expected = {
        {RtIcon, "1"}, {RtDialog, "ABOUTBOX"}, {RtDialog, "HELPBOX"}, {RtGroupIcon, "101"}, {RtVersion, "1"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(count, 5);
}

INSTANTIATE_TEST_SUITE_P(Sources, ResourceSource, ::testing::ValuesIn(Sources),
                         [](const ::testing::TestParamInfo<Source> &info) { return std::string(info.param.Label); });

// The exe and the Linux program carry the bytes of the one .res.
TEST(CompiledOnce, ExeAndEmbeddedCopyHoldTheSameResourceBytes)
{
    std::vector<uint8_t> res = ReadWholeFile(VASKEREL_RES_PATH);
    ASSERT_FALSE(res.empty());
    // The sizes have to agree before memcmp, which reads that many bytes from both.
    ASSERT_EQ(ProgramResourcesSize, res.size());
    EXPECT_EQ(memcmp(ProgramResources, res.data(), res.size()), 0);

    // Placed after the comparison of the embedded copy, which therefore runs in a build without
    // the exe too.
    if (VASKEREL_EXE_PATH[0] == 0)
        GTEST_SKIP() << "built without the Windows cross build";
    std::vector<uint8_t> exe = ReadWholeFile(VASKEREL_EXE_PATH);
    ResEntry inRes[16], inExe[16];
    int resCount = ResList(res.data(), res.size(), inRes, 16);
    ASSERT_GT(resCount, 0);
    ASSERT_LE(resCount, 16);
    // With equal counts, finding each resource of the .res in the exe also shows that the exe
    // holds no others.
    ASSERT_EQ(ResListInPe(exe.data(), exe.size(), inExe, 16), resCount);
    for (int k = 0; k < resCount; k++) {
        ResData found;
        ResId type = {nullptr, inRes[k].TypeOrdinal};
        // A null Text selects the lookup by ordinal, so an empty name must not be passed on as a
        // string.
        ResId name = {inRes[k].Name[0] ? inRes[k].Name : nullptr, inRes[k].NameOrdinal};
        ASSERT_TRUE(ResFindInPe(exe.data(), exe.size(), type, name, inRes[k].Language, &found));
        ASSERT_EQ(found.Size, inRes[k].Data.Size);
        EXPECT_EQ(memcmp(found.Bytes, inRes[k].Data.Bytes, found.Size), 0) << "resource " << k;
    }
}

// Names are found without regard to case, ordinals only as ordinals.
TEST(ResFindLookup, MatchesNamesCaselessAndKeepsNamesAndOrdinalsApart)
{
    std::vector<uint8_t> res = ReadWholeFile(VASKEREL_RES_PATH);
    ASSERT_FALSE(res.empty());
    struct Case { ResId Type; ResId Name; uint16_t Language; bool Found; };
    // The misses each differ from a resource that exists in one respect: a longer or shorter name,
    // another language with no fallback to English, an ordinal that belongs to another type,
    // digits given as a name, or a type given by name.
    const Case cases[] = {
        {{nullptr, RtDialog}, {"aboutbox", 0}, English, true},
        {{nullptr, RtDialog}, {"HelpBox", 0}, English, true},
        {{nullptr, RtDialog}, {"ABOUTBOXES", 0}, English, false},
        {{nullptr, RtDialog}, {"ABOUT", 0}, English, false},
        {{nullptr, RtDialog}, {"ABOUTBOX", 0}, 0x0407, false},
        {{nullptr, RtDialog}, {nullptr, 1}, English, false},
        {{nullptr, RtGroupIcon}, {nullptr, 101}, English, true},
        {{nullptr, RtGroupIcon}, {"101", 0}, English, false},
        {{nullptr, RtIcon}, {nullptr, 101}, English, false},
        {{"DIALOG", 0}, {"ABOUTBOX", 0}, English, false},
    };
    for (const Case &c : cases) {
        ResData data;
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(ResFind(res.data(), res.size(), c.Type, c.Name, c.Language, &data), c.Found)
            << (c.Name.Text ? c.Name.Text : "#") << c.Name.Ordinal << " lang " << c.Language;
    }
}

} // namespace
