#pragma once
// The name dialog's rule for keys that were already down when it opened. Players hold fire
// through the whole fight, the dialog opens as the game ends, and the desktop repeats a held key
// into whatever has the keyboard: such a key types nothing, its repeats included, until it has
// been released. A key pressed after the dialog opened types as usual, and so does a held key
// pressed again after its release. Keys are the host's own codes, 0 to 255 (a virtual-key code
// on Windows, a hardware key code on X11); others always type.

#include <bitset>

namespace platform {

class NameDialogKeys {
public:
    // A key that is down as the dialog opens.
    void HeldAtOpen(int key);
    // A key goes down, or repeats: whether it may type.
    bool Types(int key) const;
    // A key comes up: its next press types.
    void Released(int key);

private:
    static bool InRange(int key) { return key >= 0 && key < 256; }
    std::bitset<256> heldBack_;
};

}  // namespace platform
