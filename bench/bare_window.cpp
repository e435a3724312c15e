// The floor for start-up: a bare FLTK program that opens one empty window of
// the given client size, reports the monotonic time at the end of its first
// paint on standard output, and exits.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <ctime>

static bool Painted;

class BareWindow : public Fl_Window {
public:
    BareWindow(int w, int h) : Fl_Window(w, h, "Bare") {}
    void draw() override
    {
        Fl_Window::draw();
        Painted = true;
    }
};

int main(int argc, char **argv)
{
    int width = argc > 2 ? std::atoi(argv[1]) : 363;
    int height = argc > 2 ? std::atoi(argv[2]) : 202;
    BareWindow window(width, height);
    window.end();
    window.show();
    // Drawing happens in the flush after the window's first expose event.
    while (!Painted) {
        if (Fl::wait() < 0)
            return 1;
        Fl::flush();
    }
    // The paint is over when the X server has drawn it.
    XSync(fl_display, False);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("painted %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    return 0;
}
