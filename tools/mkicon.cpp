// Builds the program's icon file from its text picture: 32 lines of 32
// characters, '.' for a black pixel and '#' for a white one, top line first.
// The icon is one 32 x 32 image in 16 colours with an all-zero mask.
//
//   mkicon picture.txt icon.ico
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define ICON_SIZE 32
#define PALETTE_BYTES 64
#define PIXEL_BYTES (ICON_SIZE * ICON_SIZE / 2)
#define MASK_BYTES (ICON_SIZE * ICON_SIZE / 8)
#define IMAGE_BYTES (40 + PALETTE_BYTES + PIXEL_BYTES + MASK_BYTES)

// The standard 16-colour palette, as red, green, blue.
static const uint8_t Palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

#define COLOUR_BLACK 0
#define COLOUR_WHITE 15

static uint8_t Picture[ICON_SIZE][ICON_SIZE];
static uint8_t Output[6 + 16 + IMAGE_BYTES];
static size_t OutputSize;

static void Put8(unsigned value) { Output[OutputSize++] = (uint8_t)value; }
static void Put16(unsigned value) { Put8(value & 0xFF); Put8(value >> 8); }
static void Put32(uint32_t value) { Put16(value & 0xFFFF); Put16(value >> 16); }

static bool ReadPicture(FILE *file)
{
    char line[ICON_SIZE + 8];
    int row = 0;

    while (fgets(line, sizeof line, file)) {
        size_t length = strcspn(line, "\r\n");
        if (length == 0 && row == ICON_SIZE)
            continue;
        if (row == ICON_SIZE || length != ICON_SIZE) {
            fprintf(stderr, "mkicon: line %d is not %d pixels\n", row + 1, ICON_SIZE);
            return false;
        }
        for (int x = 0; x < ICON_SIZE; x++) {
            if (line[x] == '.')
                Picture[row][x] = COLOUR_BLACK;
            else if (line[x] == '#')
                Picture[row][x] = COLOUR_WHITE;
            else {
                fprintf(stderr, "mkicon: line %d has '%c'; only '.' and '#' are pixels\n", row + 1, line[x]);
                return false;
            }
        }
        row++;
    }
    if (row != ICON_SIZE) {
        fprintf(stderr, "mkicon: %d lines, %d expected\n", row, ICON_SIZE);
        return false;
    }
    return true;
}

static void BuildIcon(void)
{
    // Icon directory with its one entry.
    Put16(0);
    Put16(1);
    Put16(1);
    Put8(ICON_SIZE);
    Put8(ICON_SIZE);
    Put8(16);
    Put8(0);
    Put16(1);
    Put16(4);
    Put32(IMAGE_BYTES);
    Put32(6 + 16);

    // BITMAPINFOHEADER; the height counts the colour image and the mask.
    Put32(40);
    Put32(ICON_SIZE);
    Put32(2 * ICON_SIZE);
    Put16(1);
    Put16(4);
    Put32(0);
    Put32(PIXEL_BYTES + MASK_BYTES);
    Put32(0);
    Put32(0);
    Put32(0);
    Put32(0);
    for (int k = 0; k < 16; k++) {
        Put8(Palette[k][2]);
        Put8(Palette[k][1]);
        Put8(Palette[k][0]);
        Put8(0);
    }
    // Rows bottom-up, two pixels a byte, the left one in the high half.
    for (int y = ICON_SIZE - 1; y >= 0; y--)
        for (int x = 0; x < ICON_SIZE; x += 2)
            Put8((unsigned)(Picture[y][x] << 4 | Picture[y][x + 1]));
    // The mask: every pixel opaque.
    for (int k = 0; k < MASK_BYTES; k++)
        Put8(0);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: mkicon picture.txt icon.ico\n");
        return 2;
    }
    FILE *in = fopen(argv[1], "r");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    bool ok = ReadPicture(in);
    fclose(in);
    if (!ok)
        return 1;
    BuildIcon();
    FILE *out = fopen(argv[2], "wb");
    if (!out || fwrite(Output, 1, OutputSize, out) != OutputSize || fclose(out) != 0) {
        perror(argv[2]);
        return 1;
    }
    return 0;
}
