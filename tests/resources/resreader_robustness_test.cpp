// The resource reader takes bytes from files: truncated, corrupted and
// hostile input must be refused without reading past the end. Every case
// hands the reader a buffer of exactly the bytes under test, so that a
// sanitizer build reports any read beyond them.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dlgtemplate.h"
#include "resfile.h"

#include "../support/read_file.h"

namespace {

// A copy in a heap block of exactly its size.
struct Exact {
    explicit Exact(const uint8_t *bytes, size_t size) : Data(new uint8_t[size ? size : 1]), Size(size)
    {
        if (size)
            memcpy(Data.get(), bytes, size);
    }
    std::unique_ptr<uint8_t[]> Data;
    size_t Size;
};

bool Within(const ResData &d, const Exact &buffer)
{
    return d.Bytes >= buffer.Data.get() && d.Size <= buffer.Size &&
           (size_t)(d.Bytes - buffer.Data.get()) <= buffer.Size - d.Size;
}

void Put16(std::vector<uint8_t> &b, size_t at, uint16_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    Put16(b, at, (uint16_t)v);
    Put16(b, at + 2, (uint16_t)(v >> 16));
}

uint32_t Get32(const std::vector<uint8_t> &b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

class ReaderInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        Res = ReadWholeFile(VASKEREL_RES_PATH);
        ASSERT_FALSE(Res.empty());
        ASSERT_TRUE(Template("ABOUTBOX", &About));
        ASSERT_TRUE(Template("HELPBOX", &Help));
    }

    bool Template(const char *name, std::vector<uint8_t> *out)
    {
        ResData d;
        if (!ResFind(Res.data(), Res.size(), ResId{nullptr, 5}, ResId{name, 0}, 0x0409, &d))
            return false;
        out->assign(d.Bytes, d.Bytes + d.Size);
        return true;
    }

    std::vector<uint8_t> Res, About, Help;
};

// A template cut anywhere short of its end is refused.
TEST_F(ReaderInput, EveryTruncationOfATemplateIsRefused)
{
    static DlgTemplate t;
    const std::vector<uint8_t> *templates[] = {&About, &Help};
    for (const std::vector<uint8_t> *bytes : templates) {
        Exact whole(bytes->data(), bytes->size());
        ASSERT_TRUE(DlgParseTemplate(whole.Data.get(), whole.Size, &t));
        for (size_t n = 0; n < bytes->size(); n++) {
            Exact cut(bytes->data(), n);
            ASSERT_FALSE(DlgParseTemplate(cut.Data.get(), cut.Size, &t)) << "length " << n;
        }
    }
}

// A .res cut short either loses its last entries or is refused; what it
// lists stays inside the bytes it was given.
TEST_F(ReaderInput, EveryTruncationOfTheResFileStaysInBounds)
{
    ResEntry all[16];
    int full = ResList(Res.data(), Res.size(), all, 16);
    ASSERT_EQ(full, 5);
    for (size_t n = 0; n < Res.size(); n++) {
        Exact cut(Res.data(), n);
        ResEntry entries[16];
        int count = ResList(cut.Data.get(), cut.Size, entries, 16);
        ASSERT_LT(count, full) << "length " << n;
        for (int k = 0; k < count; k++)
            ASSERT_TRUE(Within(entries[k].Data, cut)) << "length " << n;
        ResData d;
        // The version block comes last: no cut holds all of it.
        ASSERT_FALSE(ResFind(cut.Data.get(), cut.Size, ResId{nullptr, 16}, ResId{nullptr, 1}, 0x0409, &d));
    }
}

TEST_F(ReaderInput, EveryTruncationOfTheExeStaysInBounds)
{
    if (VASKEREL_EXE_PATH[0] == 0)
        GTEST_SKIP() << "built without the Windows cross build";
    std::vector<uint8_t> exe = ReadWholeFile(VASKEREL_EXE_PATH);
    ResEntry all[16];
    ASSERT_EQ(ResListInPe(exe.data(), exe.size(), all, 16), 5);
    for (size_t n = 0; n < exe.size(); n++) {
        Exact cut(exe.data(), n);
        ResEntry entries[16];
        int count = ResListInPe(cut.Data.get(), cut.Size, entries, 16);
        ASSERT_LE(count, 5) << "length " << n;
        for (int k = 0; k < count; k++)
            ASSERT_TRUE(Within(entries[k].Data, cut)) << "length " << n;
    }
}

// Offsets in the About template (DLGTEMPLATEEX as compiled): the control
// count at 16, the first control after the header, menu, class, title and
// font block.
struct TemplateDamage {
    const char *What;
    void (*Apply)(std::vector<uint8_t> &bytes);
};

const TemplateDamage TemplateCases[] = {
    {"huge control count", [](std::vector<uint8_t> &b) { Put16(b, 16, 0xFFFF); }},
    {"one control more than the record holds", [](std::vector<uint8_t> &b) { Put16(b, 16, DLG_MAX_CONTROLS + 1); }},
    {"one control more than the bytes hold", [](std::vector<uint8_t> &b) { Put16(b, 16, (uint16_t)(b[16] + 1)); }},
    {"unterminated strings after the header", [](std::vector<uint8_t> &b) {
         for (size_t k = 26; k + 1 < b.size(); k += 2)
             Put16(b, k, 'A');
     }},
    {"last control's creation data runs past the end", [](std::vector<uint8_t> &b) { Put16(b, b.size() - 2, 0x7FFF); }},
    {"menu ordinal marker at the very end", [](std::vector<uint8_t> &b) { b.resize(28); Put16(b, 26, 0xFFFF); }},
};

TEST_F(ReaderInput, DamagedTemplatesAreRefused)
{
    static DlgTemplate t;
    for (const TemplateDamage &c : TemplateCases) {
        std::vector<uint8_t> bytes = About;
        c.Apply(bytes);
        Exact input(bytes.data(), bytes.size());
        EXPECT_FALSE(DlgParseTemplate(input.Data.get(), input.Size, &t)) << c.What;
    }
}

// Templates built by hand around their controls' creation data: a classic
// template's size word counts itself, an extended one's does not, and the
// next control starts on the DWORD boundary after the data.
std::vector<uint8_t> TwoControlTemplate(bool extended, uint16_t sizeWord, size_t dataBytes)
{
    std::vector<uint8_t> b;
    auto word = [&b](uint16_t v) { b.push_back((uint8_t)v); b.push_back((uint8_t)(v >> 8)); };
    auto dword = [&word](uint32_t v) { word((uint16_t)v); word((uint16_t)(v >> 16)); };
    auto align = [&b]() { while (b.size() % 4) b.push_back(0); };
    if (extended) {
        word(1);
        word(0xFFFF);
        dword(0);
        dword(0);
    }
    dword(0x80000000u);                   // style (no font block)
    if (!extended)
        dword(0);
    word(2);                              // two controls
    for (int k = 0; k < 4; k++)
        word(10);
    word(0);                              // no menu
    word(0);                              // standard class
    word(0);                              // empty title
    for (int control = 0; control < 2; control++) {
        align();
        if (extended)
            dword(0);                     // help id
        dword(extended ? 0u : 0x50000000u);
        dword(extended ? 0x50000000u : 0u);
        for (int k = 0; k < 4; k++)
            word((uint16_t)(control + 1));
        if (extended)
            dword(100u + control);
        else
            word((uint16_t)(100 + control));
        word(0xFFFF);
        word(DLG_CLASS_BUTTON);
        word('A');
        word(0);
        if (control == 0) {
            word(sizeWord);
            for (size_t k = 0; k < dataBytes; k++)
                b.push_back(0xEE);
        } else {
            word(0);
        }
    }
    return b;
}

TEST(DialogTemplate, CreationDataIsSkippedByItsSizeWord)
{
    struct Case { const char *What; bool Extended; uint16_t SizeWord; size_t DataBytes; bool Ok; uint16_t Extra; };
    const Case cases[] = {
        {"classic, no data", false, 0, 0, true, 0},
        {"classic, 4 bytes", false, 6, 4, true, 4},
        {"classic, 3 bytes and padding", false, 5, 3, true, 3},
        {"classic, size word below its own size", false, 1, 0, false, 0},
        {"classic, data past the end", false, 0x7FFF, 4, false, 0},
        {"extended, no data", true, 0, 0, true, 0},
        {"extended, 4 bytes", true, 4, 4, true, 4},
        {"extended, 1 byte and padding", true, 1, 1, true, 1},
        {"extended, data past the end", true, 0x7FFF, 4, false, 0},
    };
    static DlgTemplate t;
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = TwoControlTemplate(c.Extended, c.SizeWord, c.DataBytes);
        Exact input(bytes.data(), bytes.size());
        ASSERT_EQ(DlgParseTemplate(input.Data.get(), input.Size, &t), c.Ok) << c.What;
        if (!c.Ok)
            continue;
        EXPECT_EQ(t.Extended, c.Extended ? 1 : 0) << c.What;
        ASSERT_EQ(t.ControlCount, 2) << c.What;
        EXPECT_EQ(t.Controls[0].ExtraSize, c.Extra) << c.What;
        EXPECT_EQ(t.Controls[1].Id, 101) << c.What;
        EXPECT_EQ(t.Controls[1].X, 2) << c.What;
        EXPECT_EQ(t.Controls[1].Style, 0x50000000u) << c.What;
        EXPECT_STREQ(t.Controls[1].Text, "A") << c.What;
    }
}

// Offsets in the .res: the empty entry is 32 bytes, the first real entry
// (the icon image) starts at 32 with its data size and header size.
struct ResDamage {
    const char *What;
    void (*Apply)(std::vector<uint8_t> &bytes);
};

const ResDamage ResCases[] = {
    {"no empty first entry", [](std::vector<uint8_t> &b) { Put32(b, 4, 0x40); }},
    {"huge data size", [](std::vector<uint8_t> &b) { Put32(b, 32, 0xFFFFFFF0u); }},
    {"data size one past the end", [](std::vector<uint8_t> &b) { Put32(b, 32, (uint32_t)(b.size() - 32 - Get32(b, 36) + 1)); }},
    {"huge header size", [](std::vector<uint8_t> &b) { Put32(b, 36, 0xFFFFFFF0u); }},
    {"header size below the fixed fields", [](std::vector<uint8_t> &b) { Put32(b, 36, 16); }},
    {"header size not a multiple of four", [](std::vector<uint8_t> &b) { Put32(b, 36, Get32(b, 36) + 2); }},
    {"type as an unterminated string", [](std::vector<uint8_t> &b) {
         for (size_t k = 40; k < 32 + Get32(b, 36); k += 2)
             Put16(b, k, 'X');
     }},
    {"type ordinal 0", [](std::vector<uint8_t> &b) { Put16(b, 42, 0); }},
};

TEST_F(ReaderInput, DamagedResFilesAreRefused)
{
    for (const ResDamage &c : ResCases) {
        std::vector<uint8_t> bytes = Res;
        c.Apply(bytes);
        Exact input(bytes.data(), bytes.size());
        ResEntry entries[16];
        EXPECT_EQ(ResList(input.Data.get(), input.Size, entries, 16), -1) << c.What;
        ResData d;
        EXPECT_FALSE(ResFind(input.Data.get(), input.Size, ResId{nullptr, 14}, ResId{nullptr, 101}, 0x0409, &d))
            << c.What;
    }
}

// A PE file built by hand: headers, one section holding a resource tree.
std::vector<uint8_t> TinyPe(uint32_t typeCount, uint32_t typeOffset, uint32_t dataSize)
{
    std::vector<uint8_t> b(0x400, 0);
    b[0] = 'M';
    b[1] = 'Z';
    Put32(b, 0x3C, 0x40);
    Put32(b, 0x40, 0x4550);
    Put16(b, 0x44, 0x14C);
    Put16(b, 0x46, 1);                 // one section
    Put16(b, 0x54, 224);               // optional header size
    size_t opt = 0x58;
    Put16(b, opt, 0x10B);
    Put32(b, opt + 92, 16);            // data directories
    Put32(b, opt + 96 + 16, 0x1000);   // resources at RVA 0x1000
    Put32(b, opt + 96 + 20, 0x100);
    size_t section = opt + 224;
    Put32(b, section + 8, 0x200);
    Put32(b, section + 12, 0x1000);
    Put32(b, section + 16, 0x200);
    Put32(b, section + 20, 0x200);
    size_t tree = 0x200;
    // Root: typeCount numbered entries; the first names type 5.
    Put16(b, tree + 14, (uint16_t)typeCount);
    Put32(b, tree + 16, 5);
    Put32(b, tree + 20, 0x80000000u | typeOffset);
    // Name level at 0x18, language level at 0x30, data entry at 0x48.
    Put16(b, tree + 0x18 + 14, 1);
    Put32(b, tree + 0x18 + 16, 7);
    Put32(b, tree + 0x18 + 20, 0x80000000u | 0x30);
    Put16(b, tree + 0x30 + 14, 1);
    Put32(b, tree + 0x30 + 16, 0x0409);
    Put32(b, tree + 0x30 + 20, 0x48);
    Put32(b, tree + 0x48, 0x1000 + 0x60);
    Put32(b, tree + 0x48 + 4, dataSize);
    return b;
}

struct PeCase {
    const char *What;
    uint32_t TypeCount, TypeOffset, DataSize;
    void (*Apply)(std::vector<uint8_t> &bytes);
    int Expected;
};

const PeCase PeCases[] = {
    {"well formed", 1, 0x18, 0x20, nullptr, 1},
    {"data reaching the end of the section", 1, 0x18, 0x1A0, nullptr, 1},
    {"data past the end of the section", 1, 0x18, 0x1A1, nullptr, -1},
    {"huge data size", 1, 0x18, 0xFFFFFFF0u, nullptr, -1},
    {"huge entry count", 0xFFFF, 0x18, 0x20, nullptr, -1},
    {"subdirectory outside the tree", 1, 0x7FFFFFF0u, 0x20, nullptr, -1},
    {"type pointing back at the root", 1, 0, 0x20, nullptr, -1},
    {"e_lfanew past the end", 1, 0x18, 0x20, [](std::vector<uint8_t> &b) { Put32(b, 0x3C, 0xFFFFFFF0u); }, -1},
    {"not a PE signature", 1, 0x18, 0x20, [](std::vector<uint8_t> &b) { b[0x41] = 'X'; }, -1},
    {"huge section count", 1, 0x18, 0x20, [](std::vector<uint8_t> &b) { Put16(b, 0x46, 0xFFFF); }, -1},
    {"unknown optional header", 1, 0x18, 0x20, [](std::vector<uint8_t> &b) { Put16(b, 0x58, 0x107); }, -1},
    {"resource directory outside every section", 1, 0x18, 0x20,
     [](std::vector<uint8_t> &b) { Put32(b, 0x58 + 96 + 16, 0x5000); }, -1},
    {"type name string past the tree", 1, 0x18, 0x20,
     [](std::vector<uint8_t> &b) { Put32(b, 0x210, 0x80000000u | 0xFE); Put16(b, 0x2FE, 0x40); }, -1},
    {"language level holding a subdirectory", 1, 0x18, 0x20,
     [](std::vector<uint8_t> &b) { Put32(b, 0x244, 0x80000000u | 0x30); }, -1},
};

TEST(PeResourceTree, HandMadeTreesAreReadOrRefused)
{
    for (const PeCase &c : PeCases) {
        std::vector<uint8_t> bytes = TinyPe(c.TypeCount, c.TypeOffset, c.DataSize);
        if (c.Apply)
            c.Apply(bytes);
        Exact input(bytes.data(), bytes.size());
        ResEntry entries[4];
        int count = ResListInPe(input.Data.get(), input.Size, entries, 4);
        EXPECT_EQ(count, c.Expected) << c.What;
        for (int k = 0; k < count && k < 4; k++) {
            EXPECT_TRUE(Within(entries[k].Data, input)) << c.What;
            EXPECT_EQ(entries[k].TypeOrdinal, 5) << c.What;
            EXPECT_EQ(entries[k].NameOrdinal, 7) << c.What;
            EXPECT_EQ(entries[k].Language, 0x0409) << c.What;
        }
    }
}

// A PE file whose resource tree shares one directory on each level: every
// type entry points at the same name directory, every name entry at the
// same language directory, every language entry at the same data entry.
// Its entries are few, but walking the tree visits types x names of them,
// and lists types x names x languages resources. The resource section comes
// last in the section table, after empty sections that map nothing.
struct SharedTree {
    const char *Name;
    uint32_t Types, Names, Languages;
    uint16_t Sections;
    uint16_t TypeNameLength;     // 0: numbered types; else all share one name
    int Expected;                // what ResListInPe returns
};

std::vector<uint8_t> SharedTreePe(const SharedTree &s)
{
    const size_t opt = 0x58, sections = opt + 224;
    const uint32_t treeRva = 0x1000;
    size_t treeAt = (sections + 40ull * s.Sections + 0x1FF) & ~(size_t)0x1FF;
    uint32_t nameDir = 16 + 8 * s.Types;
    uint32_t languageDir = nameDir + 16 + 8 * s.Names;
    uint32_t dataEntry = languageDir + 16 + 8 * s.Languages;
    uint32_t data = dataEntry + 16;
    uint32_t typeName = data + 16;
    uint32_t treeSize = (typeName + 2 + 2 * s.TypeNameLength + 3) & ~3u;
    std::vector<uint8_t> b(treeAt + treeSize, 0);
    b[0] = 'M';
    b[1] = 'Z';
    Put32(b, 0x3C, 0x40);
    Put32(b, 0x40, 0x4550);
    Put16(b, 0x44, 0x14C);
    Put16(b, 0x46, s.Sections);
    Put16(b, 0x54, 224);
    Put16(b, opt, 0x10B);
    Put32(b, opt + 92, 16);
    Put32(b, opt + 96 + 16, treeRva);
    Put32(b, opt + 96 + 20, treeSize);
    for (uint16_t k = 0; k + 1 < s.Sections; k++)
        Put32(b, sections + 40 * k + 12, 0x10000000u + 0x1000u * k);
    size_t last = sections + 40ull * (s.Sections - 1);
    Put32(b, last + 8, treeSize);
    Put32(b, last + 12, treeRva);
    Put32(b, last + 16, treeSize);
    Put32(b, last + 20, (uint32_t)treeAt);
    std::vector<uint8_t> t(treeSize, 0);
    auto directory = [&t](uint32_t at, uint32_t named, uint32_t numbered) {
        Put16(t, at + 12, (uint16_t)named);
        Put16(t, at + 14, (uint16_t)numbered);
    };
    if (s.TypeNameLength) {
        directory(0, s.Types, 0);
        Put16(t, typeName, s.TypeNameLength);
        for (uint32_t k = 0; k < s.TypeNameLength; k++)
            Put16(t, typeName + 2 + 2 * k, 'T');
    } else {
        directory(0, 0, s.Types);
    }
    for (uint32_t k = 0; k < s.Types; k++) {
        Put32(t, 16 + 8 * k, s.TypeNameLength ? 0x80000000u | typeName : k + 1);
        Put32(t, 16 + 8 * k + 4, 0x80000000u | nameDir);
    }
    directory(nameDir, 0, s.Names);
    for (uint32_t k = 0; k < s.Names; k++) {
        Put32(t, nameDir + 16 + 8 * k, k + 1);
        Put32(t, nameDir + 16 + 8 * k + 4, 0x80000000u | languageDir);
    }
    directory(languageDir, 0, s.Languages);
    for (uint32_t k = 0; k < s.Languages; k++) {
        Put32(t, languageDir + 16 + 8 * k, k);
        Put32(t, languageDir + 16 + 8 * k + 4, dataEntry);
    }
    Put32(t, dataEntry, treeRva + data);
    Put32(t, dataEntry + 4, 16);
    std::copy(t.begin(), t.end(), b.begin() + treeAt);
    return b;
}

const SharedTree SharedTrees[] = {
    {"OneResource", 1, 1, 1, 1, 0, 1},
    // 65,536 resources are the most a file may hold.
    {"MostResources", 256, 256, 1, 1, 0, 65536},
    {"OneResourceTooMany", 257, 256, 1, 1, 0, -1},
    // 1 MiB with no resource at all: 65,535 types over one directory of
    // 65,535 names, each pointing at one empty language directory.
    {"TypesTimesNamesWithoutResources", 65535, 65535, 0, 1, 0, -1},
    // Every data entry is looked up in the section table.
    {"MostSections", 256, 256, 1, 96, 0, 65536},
    {"MoreSectionsThanWindowsLoads", 256, 256, 1, 20000, 0, -1},
    // 65,535 types named by one string of 65,535 characters.
    {"LongSharedTypeName", 65535, 1, 0, 1, 65535, 0},
};

class SharedTreeFile : public testing::TestWithParam<SharedTree> {};

// Whatever the shape of the tree, the reader answers or refuses at once:
// the walk is bounded by the entries it visits, not by the resources found.
TEST_P(SharedTreeFile, IsAnsweredOrRefusedQuickly)
{
    const SharedTree &s = GetParam();
    std::vector<uint8_t> bytes = SharedTreePe(s);
    Exact input(bytes.data(), bytes.size());
    ResEntry entries[4];
    int count = ResListInPe(input.Data.get(), input.Size, entries, 4);
    EXPECT_EQ(count, s.Expected);
    for (int k = 0; k < count && k < 4; k++) {
        EXPECT_TRUE(Within(entries[k].Data, input));
        EXPECT_EQ(entries[k].NameOrdinal, k + 1);
    }
    ResData d;
    EXPECT_EQ(ResFindInPe(input.Data.get(), input.Size, ResId{nullptr, 1}, ResId{nullptr, 1}, 0, &d),
              s.Expected == 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SharedTreeFile, testing::ValuesIn(SharedTrees),
                         [](const testing::TestParamInfo<SharedTree> &info) { return std::string(info.param.Name); });

struct IconCase {
    const char *What;
    std::vector<uint8_t> Bytes;
    bool Ok;
};

std::vector<uint8_t> IconHeader(uint32_t width, uint32_t height, uint16_t bits, uint32_t colours, size_t total)
{
    std::vector<uint8_t> b(total, 0);
    if (total >= 40) {
        Put32(b, 0, 40);
        Put32(b, 4, width);
        Put32(b, 8, height);
        Put16(b, 12, 1);
        Put16(b, 14, bits);
        Put32(b, 32, colours);
    }
    return b;
}

TEST(IconReader, ImagesWhosePartsDoNotFitAreRefused)
{
    const IconCase cases[] = {
        {"32 x 32, 16 colours", IconHeader(32, 64, 4, 0, 744), true},
        {"one byte short of the mask", IconHeader(32, 64, 4, 0, 743), false},
        {"header alone", IconHeader(32, 64, 4, 0, 40), false},
        {"shorter than a header", IconHeader(32, 64, 4, 0, 39), false},
        {"odd height", IconHeader(32, 63, 4, 0, 744), false},
        {"more colours than bits allow", IconHeader(32, 64, 4, 17, 744), false},
        {"24 bits per pixel", IconHeader(32, 64, 24, 0, 4000), false},
        {"huge width", IconHeader(0x40000000u, 64, 4, 0, 744), false},
        {"negative height", IconHeader(32, (uint32_t)-64, 4, 0, 744), false},
    };
    for (const IconCase &c : cases) {
        Exact input(c.Bytes.data(), c.Bytes.size());
        IconImage image;
        EXPECT_EQ(ResParseIconImage(input.Data.get(), input.Size, &image), c.Ok) << c.What;
    }

    struct GroupCase { const char *What; std::vector<uint8_t> Bytes; bool Ok; };
    const GroupCase groups[] = {
        {"one entry", {0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 2, 0, 0, 1, 0}, true},
        {"one entry, cut", {0, 0, 1, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 2, 0, 0, 1}, false},
        {"huge count", {0, 0, 1, 0, 0xFF, 0xFF, 32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 2, 0, 0, 1, 0}, false},
        {"cursor group", {0, 0, 2, 0, 1, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 2, 0, 0, 1, 0}, false},
        {"directory header cut", {0, 0, 1, 0, 1}, false},
    };
    for (const GroupCase &g : groups) {
        Exact input(g.Bytes.data(), g.Bytes.size());
        GroupIconEntry entries[2];
        int count = 0;
        EXPECT_EQ(ResReadGroupIcon(input.Data.get(), input.Size, entries, 2, &count), g.Ok) << g.What;
    }
}

// Random damage to the real files: the reader may accept or refuse, but it
// stays inside the bytes. A fixed seed keeps every run the same.
TEST_F(ReaderInput, RandomlyDamagedInputStaysInBounds)
{
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    static DlgTemplate t;
    for (int round = 0; round < 3000; round++) {
        const std::vector<uint8_t> &base = round % 3 == 0 ? Res : round % 3 == 1 ? About : Help;
        std::vector<uint8_t> bytes = base;
        int flips = 1 + (int)(next() % 4);
        for (int k = 0; k < flips; k++)
            bytes[next() % bytes.size()] ^= (uint8_t)(1u << (next() % 8));
        Exact input(bytes.data(), bytes.size());
        if (&base == &Res) {
            ResEntry entries[16];
            int count = ResList(input.Data.get(), input.Size, entries, 16);
            for (int k = 0; k < count && k < 16; k++)
                ASSERT_TRUE(Within(entries[k].Data, input)) << "round " << round;
        } else if (DlgParseTemplate(input.Data.get(), input.Size, &t)) {
            ASSERT_LE(t.ControlCount, DLG_MAX_CONTROLS) << "round " << round;
            for (int k = 0; k < t.ControlCount; k++)
                ASSERT_LT(strlen(t.Controls[k].Text), (size_t)DLG_MAX_TEXT) << "round " << round;
        }
    }
}

} // namespace
