// Start-up of two programs side by side: each is run until the end of its
// first paint, in pairs whose order alternates (A then B, B then A, ...),
// after both have been run to warm the caches; each pair gives a ratio A/B
// of the time from process start to the end of the first paint and of the
// peak resident memory, and the table gives the minimum, median and maximum
// of each program's figures and of the ratios.
//
//   startup_bench PAIRS NAME_A COMMAND_A NAME_B COMMAND_B
//
// A command is words split at spaces; leading NAME=VALUE words are set in
// that program's environment, as a shell would. A program prints
// "painted <CLOCK_MONOTONIC ns>" once the X server has drawn its first
// paint, and exits.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#define WARM_RUNS 2

struct Program {
    const char *Name;
    std::vector<std::string> Environment;   // NAME=VALUE
    std::vector<std::string> Argv;
    std::vector<double> Milliseconds;
    std::vector<double> PeakKiB;
};

static long long MonotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static bool ParseCommand(const char *command, Program *program)
{
    std::string word;
    for (const char *p = command;; p++) {
        if (*p && *p != ' ') {
            word += *p;
            continue;
        }
        if (!word.empty()) {
            bool setting = program->Argv.empty() && word.find('=') != std::string::npos;
            (setting ? program->Environment : program->Argv).push_back(word);
            word.clear();
        }
        if (!*p)
            break;
    }
    return !program->Argv.empty();
}

// One run; false, after a line on stderr, when it did not report a paint.
static bool RunOnce(Program *program, bool counted)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    long long start = MonotonicNs();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        for (const std::string &setting : program->Environment)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> args;
        for (const std::string &a : program->Argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)n);
    close(out[0]);
    int status = 0;
    rusage usage;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return false;
    const char *mark = std::strstr(text.c_str(), "painted ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !mark) {
        std::fprintf(stderr, "startup_bench: %s reported no paint (status %d)\n",
                     program->Argv[0].c_str(), status);
        return false;
    }
    if (counted) {
        program->Milliseconds.push_back((std::atoll(mark + 8) - start) / 1e6);
        program->PeakKiB.push_back((double)usage.ru_maxrss);
    }
    return true;
}

struct Spread {
    double Min, Median, Max;
};

static Spread SpreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return { v.front(), median, v.back() };
}

static std::vector<double> Ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); i++)
        r.push_back(a[i] / b[i]);
    return r;
}

static void Row(const char *what, const char *name, const std::vector<double> &v, const char *format)
{
    Spread s = SpreadOf(v);
    char min[32], median[32], max[32];
    std::snprintf(min, sizeof min, format, s.Min);
    std::snprintf(median, sizeof median, format, s.Median);
    std::snprintf(max, sizeof max, format, s.Max);
    std::printf("| %s, %s | %s | %s | %s |\n", name, what, min, median, max);
}

int main(int argc, char **argv)
{
    Program a, b;
    int pairs = argc == 6 ? std::atoi(argv[1]) : 0;
    if (pairs < 1 || !ParseCommand(argv[3], &a) || !ParseCommand(argv[5], &b)) {
        std::fprintf(stderr, "usage: %s PAIRS NAME_A COMMAND_A NAME_B COMMAND_B\n", argv[0]);
        return 2;
    }
    a.Name = argv[2];
    b.Name = argv[4];
    for (int i = 0; i < WARM_RUNS; i++)
        if (!RunOnce(&a, false) || !RunOnce(&b, false))
            return 1;
    for (int i = 0; i < pairs; i++) {
        Program *first = i % 2 ? &b : &a, *second = i % 2 ? &a : &b;
        if (!RunOnce(first, true) || !RunOnce(second, true))
            return 1;
    }
    std::printf("| start-up, %d pairs in alternating order | min | median | max |\n", pairs);
    std::printf("|---|---|---|---|\n");
    const char *paint = "start to end of first paint";
    Row(paint, a.Name, a.Milliseconds, "%.2f ms");
    Row(paint, b.Name, b.Milliseconds, "%.2f ms");
    std::string ratio = std::string(a.Name) + " / " + b.Name;
    Row(paint, ratio.c_str(), Ratios(a.Milliseconds, b.Milliseconds), "%.2f");
    const char *memory = "peak resident memory";
    Row(memory, a.Name, a.PeakKiB, "%.0f KiB");
    Row(memory, b.Name, b.PeakKiB, "%.0f KiB");
    Row(memory, ratio.c_str(), Ratios(a.PeakKiB, b.PeakKiB), "%.2f");
    return 0;
}
