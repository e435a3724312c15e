// Toolkit keys as Windows virtual-key codes. Letters and digits are their
// upper-case characters; the punctuation keys have the codes of a US
// layout, by the character the key types without Shift.
#include <FL/Enumerations.H>
#include <windows.h>

// Turns a toolkit key number into a Windows code by arithmetic where both sides number their keys
// in sequence, and by a table search for the rest; it keeps no state between calls.
int FltkVirtualKey(int key);

// The codes windows.h does not name.
enum {
    KEY_PAUSE = 0x13, KEY_CAPITAL = 0x14, KEY_SNAPSHOT = 0x2C, KEY_HELP = 0x2F,
    // KEY_NUMPAD0, like KEY_F1 below, is the base of a run: the codes after it are reached by
    // adding an offset.
    KEY_LWIN = 0x5B, KEY_RWIN = 0x5C, KEY_APPS = 0x5D, KEY_NUMPAD0 = 0x60,
    KEY_MULTIPLY = 0x6A, KEY_ADD = 0x6B, KEY_SEPARATOR = 0x6C, KEY_SUBTRACT = 0x6D,
    KEY_DECIMAL = 0x6E, KEY_DIVIDE = 0x6F, KEY_F1 = 0x70, KEY_NUMLOCK = 0x90,
    KEY_SCROLL = 0x91,
};

struct KeyCode {
    int Key, Code;
};

// Left and right Shift, Control and Alt share one code, as do both Enter keys, so the side is
// lost; the Meta keys keep theirs.
static const KeyCode Special[] = {
    { FL_BackSpace, VK_BACK }, { FL_Tab, VK_TAB }, { FL_Enter, VK_RETURN },
    { FL_KP_Enter, VK_RETURN }, { FL_Pause, KEY_PAUSE }, { FL_Scroll_Lock, KEY_SCROLL },
    { FL_Escape, VK_ESCAPE }, { FL_Home, VK_HOME }, { FL_Left, VK_LEFT }, { FL_Up, VK_UP },
    { FL_Right, VK_RIGHT }, { FL_Down, VK_DOWN }, { FL_Page_Up, VK_PRIOR },
    { FL_Page_Down, VK_NEXT }, { FL_End, VK_END }, { FL_Print, KEY_SNAPSHOT },
    { FL_Insert, VK_INSERT }, { FL_Menu, KEY_APPS }, { FL_Help, KEY_HELP },
    { FL_Num_Lock, KEY_NUMLOCK }, { FL_Shift_L, VK_SHIFT }, { FL_Shift_R, VK_SHIFT },
    { FL_Control_L, VK_CONTROL }, { FL_Control_R, VK_CONTROL }, { FL_Caps_Lock, KEY_CAPITAL },
    { FL_Meta_L, KEY_LWIN }, { FL_Meta_R, KEY_RWIN }, { FL_Alt_L, VK_MENU },
    { FL_Alt_R, VK_MENU }, { FL_Delete, VK_DELETE }, { ' ', VK_SPACE },
    { ';', 0xBA }, { '=', 0xBB }, { ',', 0xBC }, { '-', 0xBD }, { '.', 0xBE }, { '/', 0xBF },
    { '`', 0xC0 }, { '[', 0xDB }, { '\\', 0xDC }, { ']', 0xDD }, { '\'', 0xDE },
    { '<', 0xE2 },
    { FL_KP + '*', KEY_MULTIPLY }, { FL_KP + '+', KEY_ADD }, { FL_KP + ',', KEY_SEPARATOR },
    { FL_KP + '-', KEY_SUBTRACT }, { FL_KP + '.', KEY_DECIMAL }, { FL_KP + '/', KEY_DIVIDE },
};

int FltkVirtualKey(int key)
{
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    // Keypad 7 gives 0x60 + 7 = 0x67, distinct from the main row's '7'.
    if (key >= FL_KP + '0' && key <= FL_KP + '9')
        return KEY_NUMPAD0 + key - (FL_KP + '0');
    // FL_F itself is no function key, hence the strict lower bound: FL_F + 1 gives 0x70, FL_F + 24
    // gives 0x87.
    if (key > FL_F && key <= FL_F + 24)
        return KEY_F1 + key - (FL_F + 1);
    for (const KeyCode &k : Special)
        if (k.Key == key)
            return k.Code;
    return 0;
}
