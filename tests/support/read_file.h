// A whole file as bytes, for the tests that read built files.
#ifndef VASKEREL_TEST_READ_FILE_H
#define VASKEREL_TEST_READ_FILE_H

#include <cstdint>
#include <cstdio>
#include <vector>

// Empty when the file cannot be read.
inline std::vector<uint8_t> ReadWholeFile(const char *path)
{
    std::vector<uint8_t> bytes;
    FILE *f = fopen(path, "rb");
    if (!f)
        return bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    return bytes;
}

#endif
