// Vaskerel.exe as a file: a 32-bit GUI program for i386 without a time
// stamp, importing from KERNEL32, USER32 and GDI32 and nothing else.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/read_file.h"

namespace {

class PeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        File = ReadWholeFile(VASKEREL_EXE_PATH);
        ASSERT_GE(File.size(), 512u) << VASKEREL_EXE_PATH;
        ASSERT_EQ(File[0], 'M');
        ASSERT_EQ(File[1], 'Z');
        Pe = U32(0x3C);
        ASSERT_LT(Pe + 24u, File.size());
        ASSERT_EQ(U32(Pe), 0x00004550u);   // "PE\0\0"
        Optional = Pe + 24;
        Sections = Optional + U16(Pe + 20);
        SectionCount = U16(Pe + 6);
        ASSERT_LE(Sections + 40ull * SectionCount, File.size());
    }

    // Reads that fail the test instead of leaving the file.
    uint32_t U32(uint64_t at)
    {
        if (at + 4 > File.size()) {
            ADD_FAILURE() << "read past the end at " << at;
            return 0;
        }
        return (uint32_t)File[at] | (uint32_t)File[at + 1] << 8 | (uint32_t)File[at + 2] << 16 |
               (uint32_t)File[at + 3] << 24;
    }

    uint16_t U16(uint64_t at)
    {
        if (at + 2 > File.size()) {
            ADD_FAILURE() << "read past the end at " << at;
            return 0;
        }
        return (uint16_t)(File[at] | File[at + 1] << 8);
    }

    uint64_t Offset(uint32_t rva)
    {
        for (int k = 0; k < SectionCount; k++) {
            uint64_t s = Sections + 40ull * k;
            uint32_t va = U32(s + 12), raw = U32(s + 16), pointer = U32(s + 20);
            if (rva >= va && rva < va + raw)
                return pointer + (rva - va);
        }
        ADD_FAILURE() << "RVA " << rva << " in no section";
        return File.size();
    }

    std::string CString(uint32_t rva)
    {
        std::string s;
        for (uint64_t at = Offset(rva); at < File.size() && File[at] && s.size() < 256; at++)
            s += (char)File[at];
        return s;
    }

    std::vector<uint8_t> File;
    uint32_t Pe = 0;
    uint64_t Optional = 0, Sections = 0;
    int SectionCount = 0;
};

TEST_F(PeFile, HeadersNameA32BitGuiProgramForI386WithoutTimeStamp)
{
    struct Field { const char *Name; uint64_t At; int Bytes; uint32_t Value; };
    const Field fields[] = {
        {"machine i386", Pe + 4, 2, 0x14C},
        {"time stamp", Pe + 8, 4, 0},
        {"PE32 magic", Optional, 2, 0x10B},
        {"subsystem GUI", Optional + 68, 2, 2},
        {"no symbol table", Pe + 12, 4, 0},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.Bytes == 2 ? U16(f.At) : U32(f.At), f.Value) << f.Name;
    uint16_t characteristics = U16(Pe + 22);
    EXPECT_TRUE(characteristics & 0x0002) << "executable image";
    EXPECT_TRUE(characteristics & 0x0100) << "32-bit machine";
    EXPECT_FALSE(characteristics & 0x2000) << "not a DLL";
    EXPECT_NE(U32(Optional + 16), 0u) << "entry point";
    // An image without relocations must not ask to be moved (DYNAMIC_BASE).
    if (characteristics & 0x0001) {
        EXPECT_FALSE(U16(Optional + 70) & 0x0040);
    }
    // Data is never run: DEP is on for the program (NX_COMPAT).
    EXPECT_TRUE(U16(Optional + 70) & 0x0100) << "NX_COMPAT";
    // No export table and no debug directory.
    EXPECT_EQ(U32(Optional + 96 + 0 * 8 + 4), 0u);
    EXPECT_EQ(U32(Optional + 96 + 6 * 8 + 4), 0u);
}

// A tool that rewrites a program's resources rebuilds the resource section
// from its tree and drops whatever follows the tree, and may give it another
// size: so the resources come last and hold the tree alone, and the only
// other bytes in the file are the code's (the data is zero at start).
TEST_F(PeFile, ResourcesComeLastAndHoldTheTreeAlone)
{
    ASSERT_GE(SectionCount, 2);
    uint64_t last = Sections + 40ull * (SectionCount - 1);
    EXPECT_EQ(std::string((const char *)&File[last], 5), ".rsrc");
    uint32_t base = U32(last + 12), size = U32(last + 8);
    EXPECT_EQ(U32(Optional + 96 + 2 * 8), base) << "the resource directory starts the section";

    // The tree's extent: its directories, their entries, the names, the data
    // entries and the data they point to.
    uint32_t end = 0;
    std::vector<uint32_t> directories = {0};
    for (size_t k = 0; k < directories.size(); k++) {
        ASSERT_LT(k, 64u) << "more directories than a program's resources need";
        uint32_t d = directories[k];
        uint32_t entries = U16(Offset(base + d + 12)) + U16(Offset(base + d + 14));
        end = std::max(end, d + 16 + 8 * entries);
        for (uint32_t e = 0; e < entries; e++) {
            uint32_t name = U32(Offset(base + d + 16 + 8 * e));
            uint32_t target = U32(Offset(base + d + 20 + 8 * e));
            if (name & 0x80000000u) {
                uint32_t at = name & 0x7FFFFFFFu;
                end = std::max(end, at + 2 + 2 * U16(Offset(base + at)));
            }
            if (target & 0x80000000u) {
                directories.push_back(target & 0x7FFFFFFFu);
            } else {
                end = std::max(end, target + 16);
                uint32_t data = U32(Offset(base + target)), length = U32(Offset(base + target + 4));
                end = std::max(end, data - base + length);
            }
        }
    }
    EXPECT_EQ((size + 7) & ~7u, (end + 7) & ~7u) << "bytes after the resource tree";

    for (int k = 0; k + 1 < SectionCount; k++) {
        uint64_t s = Sections + 40ull * k;
        std::string name((const char *)&File[s], strnlen((const char *)&File[s], 8));
        bool code = U32(s + 36) & 0x20;
        EXPECT_TRUE(code || U32(s + 16) == 0) << name << " has bytes in the file";
        EXPECT_FALSE(code && (U32(s + 36) & 0x80000000u)) << name << " is code and writable";
    }
}

TEST_F(PeFile, ImportsFromKernel32User32AndGdi32Only)
{
    uint32_t importRva = U32(Optional + 96 + 1 * 8);
    ASSERT_NE(importRva, 0u);
    std::map<std::string, std::set<std::string>> imports;
    for (uint32_t k = 0;; k++) {
        ASSERT_LT(k, 16u) << "import list without end";
        uint64_t d = Offset(importRva + 20 * k);
        uint32_t lookup = U32(d), nameRva = U32(d + 12), iat = U32(d + 16);
        if (nameRva == 0 && lookup == 0 && iat == 0)
            break;
        std::string dll = CString(nameRva);
        for (char &c : dll)
            c = (char)toupper((unsigned char)c);
        ASSERT_EQ(imports.count(dll), 0u) << dll << " listed twice";
        std::set<std::string> &functions = imports[dll];
        uint32_t thunks = lookup ? lookup : iat;
        for (uint32_t t = 0;; t++) {
            ASSERT_LT(t, 256u) << dll << ": thunk list without end";
            uint32_t thunk = U32(Offset(thunks + 4 * t));
            if (thunk == 0)
                break;
            ASSERT_FALSE(thunk & 0x80000000u) << dll << ": import by ordinal";
            functions.insert(CString(thunk + 2));   // after the hint
        }
        EXPECT_FALSE(functions.empty()) << dll;
    }
    std::set<std::string> dlls;
    for (const auto &entry : imports)
        dlls.insert(entry.first);
    EXPECT_EQ(dlls, (std::set<std::string>{"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL"}));

    // The process start-up is the program's own: these come from KERNEL32.
    const char *startup[] = {"GetModuleHandleA", "GetStartupInfoA", "GetCommandLineA", "ExitProcess"};
    for (const char *name : startup)
        EXPECT_EQ(imports["KERNEL32.DLL"].count(name), 1u) << name;
    const char *window[] = {"RegisterClassA", "CreateWindowExA", "DialogBoxParamA", "wsprintfA"};
    for (const char *name : window)
        EXPECT_EQ(imports["USER32.DLL"].count(name), 1u) << name;
    EXPECT_EQ(imports["GDI32.DLL"].count("GetTextMetricsA"), 1u);
}

} // namespace
