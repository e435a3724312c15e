// Start-up against the floor: runs the Linux program's benchmark build and
// the bare FLTK window alternately, each until the end of its first paint,
// and prints the median time from process start to that paint and the
// median peak resident memory of each, with their ratios.
//
//   startup_bench RUNS BENCH_PROGRAM BARE_PROGRAM
//
// The programs print "painted <monotonic ns>" when their first paint is
// done and exit; the bare window gets the benchmark program's client size.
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

struct RunResult {
    double Milliseconds;
    long PeakKiB;
    std::string Extra;   // anything else the program printed
};

static long long MonotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static bool RunOnce(const std::vector<std::string> &argv, RunResult *result)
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
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        setenv("VASKEREL_BENCH", "startup", 1);
        execv(args[0], args.data());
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
    wait4(pid, &status, 0, &usage);
    const char *mark = std::strstr(text.c_str(), "painted ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !mark) {
        std::fprintf(stderr, "%s: no paint reported (status %d)\n", argv[0].c_str(), status);
        return false;
    }
    result->Milliseconds = (std::atoll(mark + 8) - start) / 1e6;
    result->PeakKiB = usage.ru_maxrss;
    result->Extra = text;
    return true;
}

template <typename T> static T Median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS BENCH_PROGRAM BARE_PROGRAM\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[1]);
    RunResult first;
    if (!RunOnce({argv[2]}, &first))
        return 1;
    // The benchmark build says its client size: "client <width> <height>".
    int width = 363, height = 202;
    const char *client = std::strstr(first.Extra.c_str(), "client ");
    if (client)
        std::sscanf(client, "client %d %d", &width, &height);
    std::vector<std::string> bare = {argv[3], std::to_string(width), std::to_string(height)};

    std::vector<double> appMs, bareMs;
    std::vector<long> appKiB, bareKiB;
    for (int i = 0; i < runs; i++) {
        RunResult a, b;
        if (!RunOnce({argv[2]}, &a) || !RunOnce(bare, &b))
            return 1;
        appMs.push_back(a.Milliseconds);
        appKiB.push_back(a.PeakKiB);
        bareMs.push_back(b.Milliseconds);
        bareKiB.push_back(b.PeakKiB);
    }
    double am = Median(appMs), bm = Median(bareMs);
    long ak = Median(appKiB), bk = Median(bareKiB);
    std::printf("| start-up, %d runs (%dx%d client) | Vaskerel | bare FLTK window | ratio |\n", runs, width, height);
    std::printf("|---|---|---|---|\n");
    std::printf("| start to end of first paint (median) | %.1f ms | %.1f ms | %.2f |\n", am, bm, am / bm);
    std::printf("| peak resident memory (median) | %ld KiB | %ld KiB | %.2f |\n", ak, bk, (double)ak / bk);
    return 0;
}
