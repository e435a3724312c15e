// Soak of the Linux program: WinMain runs as in the real program, and a
// driver, an FLTK idle callback (it runs whenever the message loop waits
// for events), sends Roll commands through the message queue.
//
//   vaskerel_soak ROLLS [--no-rss]
//
// Rows are ticked by their checkboxes' click notifications and the fields
// are given texts first. Commands go in batches; each batch ends with a
// click on the d4 checkbox, so the d4 flag tells when a batch has been
// dispatched, and the d4 row is rolled in every other batch. Between
// batches the main window repaints, and the result boxes must show what the
// engine holds: one batch whose boxes do not fails the soak. Resident memory is read after a warm-up and at the end; it
// may grow by at most RSS_TOLERANCE_KB. At the end the engine's state is
// compared with a replay of the same rolls, so every command was handled.
#include <FL/Fl.H>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "frontend.h"
#include "../../engine/dice.h"
#include "../../engine/rng.h"

#define BATCH 50
#define WARMUP_ROLLS 2000
#define RSS_TOLERANCE_KB 64
#define START_TIMEOUT_SECONDS 30.0  // for the first paint
#define SETTLE_TIMEOUT_SECONDS 5.0  // for the paint after the last Roll

// Field texts and the number of values each gives a checked row.
static const struct {
    int FieldId;
    const char *Text;
    int Count;
} Fields[] = {
    { IDC_COUNT_D4, "", 1 },     { IDC_COUNT_D6, "2", 2 },
    { IDC_COUNT_D8, "9", 9 },    { IDC_COUNT_D10, "5", 5 },
    { IDC_COUNT_D12, "", 1 },    { IDC_COUNT_D20, "9", 9 },
    { IDC_COUNT_D100, "9", 9 },  { IDC_COUNT_CUSTOM, "9", 9 },
    { IDC_SIDES_CUSTOM, "99", 0 },
};
#define CUSTOM_SIDES 99

enum Stage { WAIT_START, ROLLING, SETTLE, DONE };

static long TotalRolls;
static bool CheckRss = true;
static Stage DriveStage = WAIT_START;
static long RollsPosted;
static long BatchesPosted;
static bool BatchDrained;
static double StageStart;
static long RssStartKb = -1, RssEndKb = -1;
static long PaintMismatches;
static bool Failed;

static void Fail(const char *what)
{
    fprintf(stderr, "soak: %s\n", what);
    Failed = true;
}

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

static void EnterStage(Stage stage)
{
    DriveStage = stage;
    StageStart = Now();
}

static long ResidentKb(void)
{
    char line[256];
    long kb = -1;
    FILE *status = fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kb = strtol(line + 6, NULL, 10);
    fclose(status);
    return kb;
}

static void PostCommand(int id)
{
    if (!PostMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)CONTROL(id)))
        Fail("PostMessageA failed");
}

// True when every result box shows the engine's text for its row.
static bool BoxesShowResults(void)
{
    char shown[64], expected[RESULT_TEXT_SIZE];
    for (int row = 0; row < DIE_ROW_COUNT; row++) {
        FormatRowResults(row, expected);
        shown[0] = 0;
        GetWindowTextA(CONTROL(DieRows[row].ResultId), shown, sizeof shown);
        if (strcmp(shown, expected) != 0)
            return false;
    }
    return true;
}

// The d4 flag after the given number of batches: ticked once at the start,
// then clicked once at the end of every batch.
static int D4FlagAfter(long batches)
{
    return (int)((1 + batches) % 2);
}

static void Drive(void *);

static void Finish(void)
{
    EnterStage(DONE);
    Fl::remove_idle(Drive);
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

static void Drive(void *)
{
    switch (DriveStage) {
    case WAIT_START:
        // The first paint has put "0" into every result box.
        if (MainWindow && CONTROL(IDC_RESULT_CUSTOM) && BoxesShowResults()) {
            for (const auto &field : Fields)
                SetWindowTextA(CONTROL(field.FieldId), field.Text);
            for (int row = 0; row < DIE_ROW_COUNT; row++)
                PostCommand(DieRows[row].CheckId);
            EnterStage(ROLLING);
        } else if (Now() - StageStart > START_TIMEOUT_SECONDS) {
            Fail("the main window did not come up");
            EnterStage(DONE);
            Fl::remove_idle(Drive);
            if (MainWindow)
                DestroyWindow(MainWindow);
        }
        return;
    case ROLLING:
        // Wait until the last batch, its closing click included, has been
        // dispatched.
        if (DieRows[0].Checked != D4FlagAfter(BatchesPosted))
            return;
        // The toolkit draws after its idle callbacks: the paint of this
        // batch comes in this wait, and the boxes are compared in the next.
        if (!BatchDrained) {
            BatchDrained = true;
            return;
        }
        BatchDrained = false;
        if (BatchesPosted > 0 && !BoxesShowResults())
            PaintMismatches++;
        if (RssStartKb < 0 && RollsPosted >= WARMUP_ROLLS)
            RssStartKb = ResidentKb();
        if (RollsPosted == TotalRolls) {
            RssEndKb = ResidentKb();
            EnterStage(SETTLE);
            return;
        }
        {
            long n = TotalRolls - RollsPosted < BATCH ? TotalRolls - RollsPosted : BATCH;
            for (long i = 0; i < n; i++)
                PostCommand(IDC_ROLL);
            PostCommand(IDC_CHECK_D4);
            RollsPosted += n;
            BatchesPosted++;
        }
        return;
    case SETTLE:
        // The paint after the last Roll must bring the boxes up to date.
        if (BoxesShowResults()) {
            Finish();
        } else if (Now() - StageStart > SETTLE_TIMEOUT_SECONDS) {
            Fail("the result boxes do not show the last results");
            Finish();
        }
        return;
    case DONE:
        return;
    }
}

// Draws the same values again from the start-up seed, and compares them and
// the generator's state with what the program left behind.
static void CheckReplay(void)
{
    static uint32_t table[RNG_TABLE_SIZE];
    RowResults shown[DIE_ROW_COUNT];
    int32_t index = RngIndex;
    long roll = 0;

    memcpy(table, RngTable, sizeof table);
    for (int row = 0; row < DIE_ROW_COUNT; row++)
        memcpy(shown[row], DieRows[row].Results, sizeof(RowResults));

    RowResults expected[DIE_ROW_COUNT];
    memset(expected, 0, sizeof expected);
    RngSeed(41);
    for (long batch = 0; batch < BatchesPosted; batch++) {
        long n = TotalRolls - roll < BATCH ? TotalRolls - roll : BATCH;
        for (long i = 0; i < n; i++, roll++) {
            for (int row = 0; row < DIE_ROW_COUNT; row++) {
                if (row == 0 && D4FlagAfter(batch) != 1)
                    continue;
                int sides = row == CUSTOM_ROW ? CUSTOM_SIDES : DieRows[row].Sides;
                for (int k = 0; k < Fields[row].Count; k++)
                    expected[row][k] = (int32_t)RngBelow((uint32_t)sides) + 1;
                if (Fields[row].Count < MAX_ROLLS_PER_ROW)
                    expected[row][Fields[row].Count] = 0;
            }
        }
    }
    if (roll != TotalRolls)
        Fail("fewer rolls were posted than asked for");
    if (index != RngIndex || memcmp(table, RngTable, sizeof table) != 0)
        Fail("the random source does not stand where the replay does");
    for (int row = 0; row < DIE_ROW_COUNT; row++)
        for (int k = 0; k < MAX_ROLLS_PER_ROW && expected[row][k] != 0; k++)
            if (shown[row][k] != expected[row][k]) {
                fprintf(stderr, "soak: row %d, value %d: %d, the replay drew %d\n", row, k,
                        (int)shown[row][k], (int)expected[row][k]);
                Fail("a row's results differ from the replay");
                return;
            }
}

int main(int argc, char **argv)
{
    if (argc < 2 || (TotalRolls = atol(argv[1])) <= 0) {
        fprintf(stderr, "usage: %s ROLLS [--no-rss]\n", argv[0]);
        return 2;
    }
    CheckRss = !(argc > 2 && strcmp(argv[2], "--no-rss") == 0);

    EnterStage(WAIT_START);
    Fl::add_idle(Drive);
    char commandLine[] = "";
    int exitCode = WinMain((HINSTANCE)0, (HINSTANCE)0, commandLine, SW_SHOWDEFAULT);

    if (exitCode != 0)
        Fail("WinMain did not return 0");
    if (DriveStage != DONE)
        Fail("the message loop ended before the soak did");
    else
        CheckReplay();
    printf("soak: %ld rolls in %ld batches, %ld paint checks behind\n", TotalRolls,
           BatchesPosted, PaintMismatches);
    // Every batch's paint must bring the boxes up to date, not only the last.
    if (PaintMismatches > 0)
        Fail("a paint between batches left result boxes behind the engine");
    if (CheckRss) {
        printf("soak: VmRSS %ld kB after %d rolls, %ld kB at the end (tolerance %d kB)\n",
               RssStartKb, WARMUP_ROLLS, RssEndKb, RSS_TOLERANCE_KB);
        if (RssStartKb < 0 || RssEndKb < 0)
            Fail("resident memory was not measured");
        else if (RssEndKb - RssStartKb > RSS_TOLERANCE_KB)
            Fail("resident memory grew");
    }
    return Failed ? 1 : 0;
}
