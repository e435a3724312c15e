// sd-bus, from libsystemd, loaded once an assistive technology is on:
// linked in, libsystemd and the six libraries it needs would cost every
// start a megabyte of memory and a millisecond.
#ifndef VASKEREL_SDBUS_H
#define VASKEREL_SDBUS_H

// A vtable's start names the layout of its entries by the number of a
// variable of the library's; here it is the program's own, since the
// library is not linked (atspi.cpp).
#define sd_bus_object_vtable_format FltkVtableFormat
#include <systemd/sd-bus.h>

#define FLTK_SDBUS_FUNCTIONS(X)                                                                  \
    X(sd_bus_new) X(sd_bus_set_address) X(sd_bus_set_bus_client) X(sd_bus_start) X(sd_bus_get_fd)  \
    X(sd_bus_process) X(sd_bus_flush) X(sd_bus_close_unref) X(sd_bus_get_unique_name)            \
    X(sd_bus_call_method_async) X(sd_bus_add_fallback_vtable) X(sd_bus_message_unref)            \
    X(sd_bus_message_read) X(sd_bus_message_get_error) X(sd_bus_message_append)                  \
    X(sd_bus_message_open_container) X(sd_bus_message_close_container)                           \
    X(sd_bus_message_new_method_return) X(sd_bus_send) X(sd_bus_reply_method_return)             \
    X(sd_bus_error_set) X(sd_bus_message_new_signal)

struct FltkSdBus {
#define FLTK_SDBUS_POINTER(f) decltype(&::f) f;
    FLTK_SDBUS_FUNCTIONS(FLTK_SDBUS_POINTER)
#undef FLTK_SDBUS_POINTER
};
extern FltkSdBus Sd;

// Loads the library once; false if it cannot be had.
bool FltkLoadSdBus(void);

// The AT-SPI objects (atspi.cpp) on the accessibility bus: added once the
// bus is open; the application's root path.
int FltkAtspiAddObjects(sd_bus *bus);
#define ATSPI_ROOT "/org/a11y/atspi/accessible/root"
#define ATSPI_PREFIX "/org/a11y/atspi/accessible"
// The path of a window's object; the root's for null.
void FltkAtspiPath(HWND__ *window, char *path, int size);
// Appends a window's reference, (so), to a message.
int FltkAtspiAppendReference(sd_bus_message *m, HWND__ *window);
void FltkAtspiSetDesktop(const char *name);
// The AT-SPI names of a state of the model, for the events that tell its
// changes: two, the second null where one is enough; null for none.
const char *const *FltkAtspiStateNames(int state);
// A field's or a label's characters from start to end (end < 0: to the
// end) in UTF-8, in a buffer that is the caller's to free; null without
// memory.
char *FltkAtspiText(HWND__ *window, int start, int end);

#endif
