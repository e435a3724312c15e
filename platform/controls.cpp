// The predefined control classes: BUTTON (push buttons and automatic
// checkboxes), EDIT (single-line fields) and STATIC (text and icons), each
// a toolkit widget drawn the way the Windows controls look.
#include "layer.h"
#include "bench.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <string.h>
#include <strings.h>

#define DARK_SHADOW LAYER_RGB(64, 64, 64)
#define SHADOW LAYER_RGB(128, 128, 128)
#define LIGHT LAYER_RGB(255, 255, 255)
#define SELECTION_BACK fl_rgb_color(10, 36, 106)

// Inner margin of an edit control on each side, between border and text.
#define EDIT_MARGIN 1
#define TOOLKIT_INDENT 2

static void Colour(COLORREF c)
{
    // A COLORREF keeps red in its lowest byte, so 0x00C8D0D4 comes out as red 212, green 208, blue
    // 200.
    fl_color((uchar)(c & 0xFF), (uchar)((c >> 8) & 0xFF), (uchar)((c >> 16) & 0xFF));
}

static void Line(int x1, int y1, int x2, int y2, COLORREF c)
{
    // The toolkit's drawing colour is global state, so it is set anew for each line; both end
    // points are painted.
    Colour(c);
    fl_line(x1, y1, x2, y2);
}

static COLORREF ParentBackground(HWND hwnd)
{
    return hwnd->Parent ? hwnd->Parent->Background : LAYER_WINDOW_COLOUR;
}

static void DrawText(HWND hwnd, int x, int y, int w, int h, Fl_Align align)
{
    fl_font(FL_HELVETICA, hwnd->FontSize);
    fl_color(hwnd->Enabled ? FL_BLACK : fl_rgb_color(128, 128, 128));
    // The last argument turns off the toolkit's symbol expansion, so an "@" in a caption is drawn
    // as a plain character.
    fl_draw(hwnd->Text, x, y, w, h, align, NULL, 0);
}

class LayerPush : public Fl_Button {
public:
    HWND Hwnd;
    LayerPush(HWND hwnd) : Fl_Button(0, 0, 1, 1), Hwnd(hwnd) {}
    void draw() override
    {
        int X = x(), Y = y(), W = w(), H = h();
        LayerFill(X, Y, W, H, LAYER_FACE_COLOUR);
        // The frame costs one pixel on each side: a 75 by 23 button at (0, 0) leaves 73 by 21 at
        // (1, 1) for the bevel, the text and the focus mark.
        if ((Hwnd->Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            // the default button carries a black frame outside its bevel
            Colour(0);
            fl_rect(X, Y, W, H);
            X++, Y++, W -= 2, H -= 2;
        }
        // The last column and row inside the button, not one past them: X = 0 and W = 75 give r =
        // 74.
        int r = X + W - 1, b = Y + H - 1;
        if (value()) {
            Colour(SHADOW);
            fl_rect(X, Y, W, H);
        } else {
            // The light edges stop one pixel short, so the top right and bottom left corners
            // belong to the black edges.
            Line(X, Y, r - 1, Y, LIGHT);
            Line(X, Y, X, b - 1, LIGHT);
            Line(X, b, r, b, 0);
            Line(r, Y, r, b, 0);
            Line(X + 1, b - 1, r - 1, b - 1, SHADOW);
            Line(r - 1, Y + 1, r - 1, b - 1, SHADOW);
        }
        int shift = value() ? 1 : 0;
        DrawText(Hwnd, X + shift, Y + shift, W, H, FL_ALIGN_CENTER);
        if (Fl::focus() == this) {
            Colour(0);
            // The line style is global too; without the reset to 0 below, whatever is drawn next
            // would come out dotted.
            fl_line_style(FL_DOT);
            fl_rect(X + 3, Y + 3, W - 6, H - 6);
            fl_line_style(0);
        }
    }
};

class LayerCheck : public Fl_Button {
public:
    HWND Hwnd;
    // As a toggle button the toolkit flips value() itself on a click, which gives the automatic
    // checkbox; Clicked only has to pass the news on.
    LayerCheck(HWND hwnd) : Fl_Button(0, 0, 1, 1), Hwnd(hwnd) { type(FL_TOGGLE_BUTTON); }
    void draw() override
    {
        LayerFill(x(), y(), w(), h(), ParentBackground(Hwnd));
        int s = 13;
        // Centres the 13-pixel box vertically beside the label: a height of 17 puts it 2 pixels
        // down.
        int bx = x(), by = y() + (h() - s) / 2;
        // sunken square, white inside
        LayerFill(bx, by, s, s, LIGHT);
        Line(bx, by, bx + s - 2, by, SHADOW);
        Line(bx, by, bx, by + s - 2, SHADOW);
        Line(bx + 1, by + 1, bx + s - 3, by + 1, DARK_SHADOW);
        Line(bx + 1, by + 1, bx + 1, by + s - 3, DARK_SHADOW);
        Line(bx + 1, by + s - 2, bx + s - 2, by + s - 2, LAYER_FACE_COLOUR);
        Line(bx + s - 2, by + 1, bx + s - 2, by + s - 2, LAYER_FACE_COLOUR);
        if (value()) {
            Colour(0);
            // The tick is one two-stroke line drawn three times, each a pixel lower, so it is
            // three pixels thick and fills rows by + 3 to by + 9.
            for (int i = 0; i < 3; i++) {
                fl_line(bx + 3, by + 5 + i, bx + 5, by + 7 + i);
                fl_line(bx + 5, by + 7 + i, bx + 9, by + 3 + i);
            }
        }
        if (Hwnd->Text[0])
            DrawText(Hwnd, bx + s + 4, y(), w() - s - 4, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
};

class LayerEdit : public Fl_Input {
public:
    HWND Hwnd;
    LayerEdit(HWND hwnd) : Fl_Input(0, 0, 1, 1), Hwnd(hwnd) {}
    void draw() override
    {
        int b = (Hwnd->Style & WS_BORDER) ? 1 : 0;
        if (damage() & FL_DAMAGE_ALL)
            LayerFill(x(), y(), w(), h(), Face());
        // The text area runs from the border's inside plus the margin; the
        // toolkit indents its text by TOOLKIT_INDENT pixels, taken back here.
        Fl_Input_::drawtext(x() + b + EDIT_MARGIN - TOOLKIT_INDENT, y() + b,
                            w() - 2 * b - 2 * EDIT_MARGIN + TOOLKIT_INDENT, h() - 2 * b);
        // The border has to come after the text: with b = 1 the text area starts at x() + 1 + 1 -
        // 2, the border's own column.
        if (b) {
            Colour(0);
            fl_rect(x(), y(), w(), h());
        }
    }
    // read-only fields show the face colour, as Windows draws them
    COLORREF Face() const
    {
        return readonly() ? LAYER_FACE_COLOUR : LAYER_WINDOW_COLOUR;
    }
    int handle(int event) override
    {
        // Only a key or a paste into a writable field can change its text here; everything else
        // goes straight to the toolkit.
        if (readonly() || (event != FL_KEYBOARD && event != FL_PASTE) || !LayerWindow(Hwnd))
            return Fl_Input::handle(event);
        // ES_NUMBER refuses typed characters other than digits; pasted text
        // goes in as it is, as on Windows.
        if (event == FL_KEYBOARD && (Hwnd->Style & ES_NUMBER) &&
            !Fl::event_state(FL_CTRL | FL_ALT | FL_META)) {
            for (int i = 0; i < Fl::event_length(); i++) {
                unsigned char c = (unsigned char)Fl::event_text()[i];
                // Codes below 32, such as Backspace, get through. Bytes from 128 up are refused
                // with the letters, which is why c is unsigned. Returning 1 marks the key as used,
                // so it goes no further.
                if (c >= 32 && (c < '0' || c > '9'))
                    return 1;
            }
        }
        // The toolkit edits its text in place, so the text, caret and selection are saved first,
        // both to detect a change and to undo it.
        char old[LAYER_MAX_TEXT];
        strncpy(old, value(), sizeof old - 1);
        old[sizeof old - 1] = 0;
        int oldPosition = position(), oldMark = mark();
        Nesting++;   // a paste may come inside the key that asked for it
        int used = Fl_Input::handle(event);
        Nesting--;
        // An inner call leaves the checking to the outermost one, so a key that pastes is measured
        // and reported once.
        if (Nesting || !strcmp(old, value()) || !LayerWindow(Hwnd))
            return used;
        // An edit that makes the text too wide is taken back whole, and the parent hears nothing
        // of it. The selection is restored after the text because setting the text moves the
        // caret.
        if (!LayerTextFits(Hwnd, value())) {
            value(old);
            position(oldPosition, oldMark);
            return 1;
        }
        // The window's text is brought up to date before the parent is told, so a handler that
        // reads it finds the new text.
        strncpy(Hwnd->Text, value(), LAYER_MAX_TEXT - 1);
        LayerNotifyParent(Hwnd, EN_UPDATE);
        LayerNotifyParent(Hwnd, EN_CHANGE);
        return used;
    }
    int Nesting = 0;
};

class LayerStatic : public Fl_Widget {
public:
    HWND Hwnd;
    LayerStatic(HWND hwnd) : Fl_Widget(0, 0, 1, 1), Hwnd(hwnd) {}
    void draw() override
    {
        LayerFill(x(), y(), w(), h(), ParentBackground(Hwnd));
        // An icon is drawn at its own size from the top left corner, and its window text is not
        // shown; with no image only the background is painted.
        if ((Hwnd->Style & SS_TYPEMASK) == SS_ICON) {
            if (Hwnd->Icon && Hwnd->Icon->Image)
                Hwnd->Icon->Image->draw(x(), y());
            return;
        }
        // Wrapped text can be taller than the control; the clip keeps it off the neighbours and
        // must be popped again.
        fl_push_clip(x(), y(), w(), h());
        DrawText(Hwnd, x(), y(), w(), h(),
                 FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        fl_pop_clip();
    }
};

static void Clicked(Fl_Widget *widget, void *data)
{
    (void)widget;
    HWND hwnd = LayerWindow((HWND)data);
    if (hwnd) {
        // The time is taken before the parent is notified, so the measurement includes the
        // program's own handling of the click.
        LayerBenchClicked(hwnd);
        LayerNotifyParent(hwnd, BN_CLICKED);
    }
}

// Makes the widget for a child window and records its kind. The parent's widget must exist
// already. Any class other than BUTTON and EDIT becomes a static, and a button type not handled
// here gives NULL.
Fl_Widget *LayerCreateControl(HWND hwnd, const char *className)
{
    Fl_Window *parent = (Fl_Window *)hwnd->Parent->Widget;
    Fl_Widget *widget;
    if (!strcasecmp(className, "BUTTON")) {
        hwnd->Kind = KIND_BUTTON;
        DWORD type = hwnd->Style & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX)
            widget = new LayerCheck(hwnd);
        else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            widget = new LayerPush(hwnd);
        else
            return NULL;
        widget->callback(Clicked, hwnd);
    } else if (!strcasecmp(className, "EDIT")) {
        hwnd->Kind = KIND_EDIT;
        LayerEdit *edit = new LayerEdit(hwnd);
        edit->textfont(FL_HELVETICA);
        edit->textsize(hwnd->FontSize);
        edit->box(FL_FLAT_BOX);
        // Must come before the colour is set, which asks readonly().
        edit->readonly((hwnd->Style & ES_READONLY) ? 1 : 0);
        edit->color(edit->readonly() ? fl_rgb_color(212, 208, 200) : FL_WHITE);
        edit->selection_color(SELECTION_BACK);
        edit->value(hwnd->Text);
        edit->position(0);
        widget = edit;
    } else {
        hwnd->Kind = KIND_STATIC;
        widget = new LayerStatic(hwnd);
    }
    // The widget starts hidden, so it does not appear until it is shown explicitly. Once added, it
    // belongs to the parent's group, which deletes its children with itself.
    widget->hide();
    parent->add(widget);
    return widget;
}

// Carries hwnd->Text over to the widget. Buttons and statics draw straight from that text, so a
// redraw is enough for them.
void LayerControlTextChanged(HWND hwnd)
{
    Fl_Widget *widget = hwnd->Widget;
    if (!widget)
        return;
    if (hwnd->Kind == KIND_TOP || hwnd->Kind == KIND_DIALOG) {
        widget->copy_label(hwnd->Text);
    } else if (hwnd->Kind == KIND_EDIT) {
        LayerEdit *edit = (LayerEdit *)widget;
        // Setting an equal text again would throw the caret back to the start, so it is skipped.
        if (strcmp(edit->value(), hwnd->Text)) {
            edit->value(hwnd->Text);
            edit->position(0);
        }
    } else
        widget->redraw();
}

// A field without ES_AUTOHSCROLL holds only what fits between its margins.
int LayerTextFits(HWND hwnd, const char *text)
{
    if (hwnd->Style & ES_AUTOHSCROLL)
        return 1;
    int b = (hwnd->Style & WS_BORDER) ? 1 : 0;
    // The width left for text: a bordered field 30 pixels wide has 30 - 2 - 2 = 26, and a text of
    // exactly 26 still fits.
    int inner = hwnd->Outer.right - hwnd->Outer.left - 2 * b - 2 * EDIT_MARGIN;
    return LayerTextWidth(hwnd->FontSize, text) <= inner;
}

void LayerFocusControl(HWND hwnd)
{
    // The toolkit refuses the focus for a hidden or inactive widget; the refusal is not reported
    // to the caller.
    if (hwnd->Widget)
        hwnd->Widget->take_focus();
}
