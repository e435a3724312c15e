// The toolkit window behind a top-level window or dialog box. Its draw is
// where WM_PAINT comes from: the invalid area is filled with the class
// background, the window procedure paints, then the child controls are
// drawn over it. Its close box asks the window procedure with WM_CLOSE.
#include "layer.h"
#include "bench.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

void LayerDialogKey(HWND dialog, int key);
void LayerDrawDialogFrame(HWND dialog);

class LayerTopWindow : public Fl_Window {
public:
    HWND Hwnd;
    LayerTopWindow(HWND hwnd, int x, int y, int w, int h) : Fl_Window(x, y, w, h), Hwnd(hwnd)
    {
        end();
    }
    void draw() override;
    int handle(int event) override;
};

static HWND Alive(LayerTopWindow *win)
{
    return LayerWindow(win->Hwnd) == win->Hwnd ? win->Hwnd : NULL;
}

void LayerTopWindow::draw()
{
    HWND hwnd = Alive(this);
    uchar bits = damage();
    int exposed = (bits & (FL_DAMAGE_EXPOSE | FL_DAMAGE_ALL)) != 0;
    // A window validated since it was marked has nothing to paint either.
    if (!hwnd || !(bits & ~FL_DAMAGE_CHILD) || (!exposed && !hwnd->UpdatePending)) {
        // Only controls changed: Windows sends the parent no paint for that.
        for (int i = 0; i < children(); i++)
            update_child(*child(i));
        return;
    }
    // What InvalidateRect marked is the paint's area; an expose or a resize
    // adds what the toolkit asks to have drawn.
    RECT box = hwnd->Update;
    if (exposed) {
        int X, Y, W, H;
        fl_clip_box(0, 0, w(), h(), X, Y, W, H);
        RECT asked = { X - hwnd->ClientX, Y - hwnd->ClientY, X - hwnd->ClientX + W,
                       Y - hwnd->ClientY + H };
        if (!hwnd->UpdatePending)
            box = asked;
        else {
            if (asked.left < box.left)
                box.left = asked.left;
            if (asked.top < box.top)
                box.top = asked.top;
            if (asked.right > box.right)
                box.right = asked.right;
            if (asked.bottom > box.bottom)
                box.bottom = asked.bottom;
        }
    }
    fl_push_clip(box.left + hwnd->ClientX, box.top + hwnd->ClientY, box.right - box.left,
                 box.bottom - box.top);
    LayerFill(0, 0, w(), h(), hwnd->Background);
    if (hwnd->Kind == KIND_DIALOG)
        LayerDrawDialogFrame(hwnd);
    hwnd->UpdatePending = 1;
    hwnd->Update = box;
    hwnd->Painting = 1;
    hwnd->PaintBox = box;
    SendMessageA(hwnd, WM_PAINT, 0, 0);
    if (LayerWindow(hwnd)) {
        hwnd->Painting = 0;
        hwnd->UpdatePending = 0;
    }
    // Controls inside the painted area are drawn again over the background;
    // a control whose text changed during the paint is drawn whole.
    for (int i = 0; i < children(); i++) {
        Fl_Widget &c = *child(i);
        if (c.damage()) {
            fl_push_no_clip();
            draw_child(c);
            fl_pop_clip();
        } else
            draw_child(c);
    }
    fl_pop_clip();
    LayerBenchPainted(hwnd);
}

static int IsNavigationKey(int key)
{
    return key == FL_Tab || key == FL_Left || key == FL_Right || key == FL_Up || key == FL_Down ||
           key == FL_Escape;
}

int LayerTopWindow::handle(int event)
{
    HWND hwnd = Alive(this);
    if (!hwnd)
        return Fl_Window::handle(event);
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
        if (!hwnd->Enabled)
            return 1;
        break;
    case FL_FOCUS:
        // a disabled window gives its controls no keyboard focus
        if (!hwnd->Enabled)
            return 0;
        break;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        if (!hwnd->Enabled)
            return 1;
        if (hwnd->Kind == KIND_DIALOG) {
            int key = Fl::event_key();
            if (key == FL_Enter || key == FL_KP_Enter || IsNavigationKey(key)) {
                LayerDialogKey(hwnd, key);
                return 1;
            }
        } else if (IsNavigationKey(Fl::event_key())) {
            // No control of a main window is a tab stop: focus moves by clicking.
            return 1;
        }
        break;
    }
    return Fl_Window::handle(event);
}

static void CloseBox(Fl_Widget *widget, void *)
{
    HWND hwnd = Alive((LayerTopWindow *)widget);
    // Esc does not close a main window, and a disabled window has no close box.
    if (!hwnd || !hwnd->Enabled)
        return;
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    if (hwnd->Kind == KIND_DIALOG)
        LayerDialogKey(hwnd, FL_Escape);
    else
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
}

Fl_Window *LayerCreateTopWidget(HWND hwnd, int x, int y, int w, int h)
{
    LayerTopWindow *win = new LayerTopWindow(hwnd, x, y, w, h);
    win->callback(CloseBox);
    win->copy_label(hwnd->Text);
    if (hwnd->Kind == KIND_DIALOG) {
        win->clear_border();
        win->set_modal();
    } else
        win->xclass("Vaskerel");
    if (hwnd->Icon && hwnd->Icon->Image)
        win->icon(hwnd->Icon->Image);
    return win;
}

// A destroyed window vanishes at once; the toolkit frees it when it is
// safe, after the event being handled.
void LayerDestroyWidget(HWND hwnd)
{
    Fl_Widget *widget = hwnd->Widget;
    if (!widget)
        return;
    widget->hide();
    if (!hwnd->Parent)
        ((LayerTopWindow *)widget)->Hwnd = NULL;
    else if (widget->parent())
        widget->parent()->remove(widget);
    Fl::delete_widget(widget);
    hwnd->Widget = NULL;
}
