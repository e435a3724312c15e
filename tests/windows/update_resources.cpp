// What a tool that rewrites a program's resources does to Vaskerel.exe: a
// copy of it gets a changed version string and one resource more, through
// BeginUpdateResourceA, UpdateResourceA and EndUpdateResourceA. Afterwards
// the copy must hold every other resource byte for byte, the new version
// string and the added resource, and its other sections must be the
// original's, at the same addresses: the program in it is the same program.
// The end-to-end suite then rolls the dice in the copy (e2e_wine_updated).
//   update_resources ORIGINAL COPY
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static int Failures;

static void Fail(const char *what)
{
    printf("FAIL: %s\n", what);
    Failures++;
}

// ---------------------------------------------------------------- the version block

static WORD Word(const BYTE *at)
{
    return (WORD)(at[0] | at[1] << 8);
}

static void PutWord(BYTE *at, size_t value)
{
    at[0] = (BYTE)value;
    at[1] = (BYTE)(value >> 8);
}

static size_t Align4(size_t n)
{
    return (n + 3) & ~(size_t)3;
}

// Copies the version node at offset from in (of the block's inSize bytes) to
// out at offset, where out begins as aligned as in, giving the text value
// named key the new text value instead. Each node is its length, its value's
// length, its type (1: text), its key, then after padding its value and
// after padding its children. Returns the copy's length, 0 if in is damaged.
static size_t CopyNode(const BYTE *in, size_t inSize, size_t from, BYTE *out, size_t to,
                       size_t outSize, const WCHAR *key, const WCHAR *value)
{
    if (from + 6 > inSize)
        return 0;
    size_t length = Word(in + from), valueLength = Word(in + from + 2);
    int text = Word(in + from + 4) == 1;
    if (length < 6 || from + length > inSize)
        return 0;
    const WCHAR *name = (const WCHAR *)(in + from + 6);
    size_t nameBytes = 0;
    while (6 + nameBytes + 2 <= length && Word(in + from + 6 + nameBytes))
        nameBytes += 2;
    nameBytes += 2;
    size_t at = Align4(from + 6 + nameBytes) - from;
    size_t valueBytes = text ? 2 * valueLength : valueLength;
    if (6 + nameBytes > length || (at + valueBytes > length && valueBytes))
        return 0;

    int replace = text && wcscmp(name, key) == 0;
    size_t newValueLength = replace ? wcslen(value) + 1 : valueLength;
    size_t newValueBytes = text ? 2 * newValueLength : newValueLength;
    size_t w = Align4(to + 6 + nameBytes) - to;
    if (to + w + newValueBytes + 3 > outSize)
        return 0;
    memset(out + to, 0, w);
    memcpy(out + to, in + from, 6 + nameBytes);
    PutWord(out + to + 2, newValueLength);
    memcpy(out + to + w, replace ? (const BYTE *)value : in + from + at, newValueBytes);
    w += newValueBytes;
    at += valueBytes;
    while (Align4(from + at) - from < length) {
        at = Align4(from + at) - from;
        size_t pad = Align4(to + w) - to - w;
        memset(out + to + w, 0, pad);
        w += pad;
        size_t child = CopyNode(in, inSize, from + at, out, to + w, outSize, key, value);
        if (!child)
            return 0;
        at += Word(in + from + at);
        w += child;
    }
    PutWord(out + to, w);
    return w;
}

// ---------------------------------------------------------------- the files

struct Module {
    HMODULE Data;     // loaded as a data file, for its resources
    BYTE *File;       // the whole file
    DWORD Size;
};

static BOOL OpenModule(const char *path, Module *m)
{
    m->Data = LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    m->File = NULL;
    m->Size = 0;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f != INVALID_HANDLE_VALUE) {
        m->Size = GetFileSize(f, NULL);
        m->File = (BYTE *)HeapAlloc(GetProcessHeap(), 0, m->Size ? m->Size : 1);
        DWORD got = 0;
        if (!m->File || !ReadFile(f, m->File, m->Size, &got, NULL) || got != m->Size)
            m->Size = 0;
        CloseHandle(f);
    }
    return m->Data != NULL && m->Size > 0;
}

static const BYTE *Resource(HMODULE module, LPCSTR type, LPCSTR name, WORD language, DWORD *size)
{
    HRSRC found = FindResourceExA(module, type, name, language);
    HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
    *size = found ? SizeofResource(module, found) : 0;
    return loaded ? (const BYTE *)LockResource(loaded) : NULL;
}

// The section table of a PE file, checked to lie within it.
static const BYTE *Sections(const Module *m, int *count)
{
    *count = 0;
    if (m->Size < 0x40)
        return NULL;
    DWORD pe = *(const DWORD *)(m->File + 0x3C);
    if (pe + 24 > m->Size)
        return NULL;
    const BYTE *table = m->File + pe + 24 + Word(m->File + pe + 20);
    *count = Word(m->File + pe + 6);
    if ((DWORD)(table - m->File) + 40 * (DWORD)*count > m->Size)
        *count = 0;
    return table;
}

// Every section but the resources is the original's: the same place, size
// and bytes.
static void CompareSections(const Module *original, const Module *copy)
{
    int n, k, copies;
    const BYTE *a = Sections(original, &n), *b = Sections(copy, &copies);
    if (n == 0 || copies != n) {
        Fail("the copy's section table differs from the original's in length");
        return;
    }
    for (k = 0; k < n; k++, a += 40, b += 40) {
        char name[9] = {0};
        memcpy(name, a, 8);
        if (memcmp(a, b, 8) != 0) {
            printf("FAIL: section %d is %s in the original, %.8s in the copy\n", k, name, b);
            Failures++;
            continue;
        }
        if (strcmp(name, ".rsrc") == 0)
            continue;
        DWORD va = *(const DWORD *)(a + 12), raw = *(const DWORD *)(a + 16);
        DWORD from = *(const DWORD *)(a + 20), to = *(const DWORD *)(b + 20);
        if (*(const DWORD *)(a + 8) != *(const DWORD *)(b + 8) || va != *(const DWORD *)(b + 12) ||
            raw != *(const DWORD *)(b + 16) || from + raw > original->Size || to + raw > copy->Size ||
            memcmp(original->File + from, copy->File + to, raw) != 0) {
            printf("FAIL: section %s moved, resized or changed in the copy\n", name);
            Failures++;
        }
    }
}

// ---------------------------------------------------------------- every resource

struct Walk {
    Module *Original, *Copy;
    int Resources;
};

static void Name(char *out, LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        sprintf(out, "#%u", (unsigned)(ULONG_PTR)name);
    else
        sprintf(out, "%.60s", name);
}

static BOOL CALLBACK EachLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param)
{
    Walk *walk = (Walk *)param;
    DWORD size, copySize;
    const BYTE *a = Resource(walk->Original->Data, type, name, language, &size);
    walk->Resources++;
    if (type == RT_VERSION)
        return TRUE;   // changed on purpose, checked below
    const BYTE *b = Resource(walk->Copy->Data, type, name, language, &copySize);
    if (!a || !b || size != copySize || memcmp(a, b, size) != 0) {
        char t[64], n[64];
        Name(t, type);
        Name(n, name);
        printf("FAIL: resource %s %s (language %04x) %s in the copy\n", t, n, language,
               b ? "differs" : "is missing");
        Failures++;
    }
    return TRUE;
}

static BOOL CALLBACK EachName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
    EnumResourceLanguagesA(module, type, name, EachLanguage, param);
    return TRUE;
}

static BOOL CALLBACK EachType(HMODULE module, LPSTR type, LONG_PTR param)
{
    EnumResourceNamesA(module, type, EachName, param);
    return TRUE;
}

// The value of one string of the version block in the file at path, as the
// system reads it.
static BOOL VersionString(const char *path, const char *key, char *out, size_t outSize)
{
    DWORD ignored, size = GetFileVersionInfoSizeA(path, &ignored);
    static BYTE info[8192];
    char query[128];
    char *value;
    UINT length;

    if (!size || size > sizeof info || !GetFileVersionInfoA(path, 0, size, info))
        return FALSE;
    sprintf(query, "\\StringFileInfo\\040904b0\\%s", key);
    if (!VerQueryValueA(info, query, (void **)&value, &length))
        return FALSE;
    snprintf(out, outSize, "%s", value);
    return TRUE;
}

#define LANG_EN_US MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)
#define ADDED_SIZE 100

int main(int argc, char **argv)
{
    static const WCHAR newDescription[] = L"Vaskerel, its resources rewritten";
    static BYTE block[8192];
    BYTE added[ADDED_SIZE];
    Module original, copy;
    DWORD size;
    char text[256];
    int k;

    if (argc != 3) {
        printf("usage: update_resources ORIGINAL COPY\n");
        return 2;
    }
    if (!CopyFileA(argv[1], argv[2], FALSE)) {
        printf("FAIL: cannot copy %s to %s: error %lu\n", argv[1], argv[2], GetLastError());
        return 1;
    }
    if (!OpenModule(argv[1], &original)) {
        printf("FAIL: cannot open %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }

    // The version block with a longer FileDescription, every length in it
    // made anew, and 100 bytes of data as a resource of its own.
    const BYTE *version = Resource(original.Data, RT_VERSION, MAKEINTRESOURCEA(1), LANG_EN_US, &size);
    size_t blockSize = version ? CopyNode(version, size, 0, block, 0, sizeof block,
                                          L"FileDescription", newDescription) : 0;
    if (!blockSize) {
        Fail("the original's version block cannot be read");
        return 1;
    }
    for (k = 0; k < ADDED_SIZE; k++)
        added[k] = (BYTE)(k * 37 + 11);

    HANDLE update = BeginUpdateResourceA(argv[2], FALSE);
    if (!update ||
        !UpdateResourceA(update, RT_VERSION, MAKEINTRESOURCEA(1), LANG_EN_US, block, (DWORD)blockSize) ||
        !UpdateResourceA(update, RT_RCDATA, "ADDED", LANG_EN_US, added, ADDED_SIZE) ||
        !EndUpdateResourceA(update, FALSE)) {
        printf("FAIL: updating the resources of %s: error %lu\n", argv[2], GetLastError());
        return 1;
    }

    if (!OpenModule(argv[2], &copy)) {
        printf("FAIL: cannot open the rewritten %s: error %lu\n", argv[2], GetLastError());
        return 1;
    }
    Walk walk = {&original, &copy, 0};
    EnumResourceTypesA(original.Data, EachType, (LONG_PTR)&walk);
    if (walk.Resources < 5)
        Fail("the original has fewer resources than the dialogs, the icon and the version");

    const BYTE *got = Resource(copy.Data, RT_RCDATA, "ADDED", LANG_EN_US, &size);
    if (!got || size != ADDED_SIZE || memcmp(got, added, ADDED_SIZE) != 0)
        Fail("the added resource does not read back");
    char want[64];
    WideCharToMultiByte(CP_ACP, 0, newDescription, -1, want, sizeof want, NULL, NULL);
    if (!VersionString(argv[2], "FileDescription", text, sizeof text) || strcmp(text, want) != 0)
        Fail("the copy's FileDescription is not the new one");
    if (!VersionString(argv[2], "ProductVersion", text, sizeof text) || strcmp(text, "1, 0, 0, 1") != 0)
        Fail("the copy's ProductVersion is not the original's");
    CompareSections(&original, &copy);

    printf("%s: %d resources kept, one changed, one added; %lu bytes, the copy %lu\n",
           Failures ? "FAIL" : "PASS", walk.Resources - 1, original.Size, copy.Size);
    return Failures ? 1 : 0;
}
