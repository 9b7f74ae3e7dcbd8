/*
 * Holds keys back with one bit per code, checking InRange before each access because std::bitset
 * throws on an index past its end.
 */
#include "platform/name_dialog_keys.h"

namespace platform {

void NameDialogKeys::HeldAtOpen(int key) {
    if (InRange(key)) heldBack_.set(static_cast<std::size_t>(key));
}

bool NameDialogKeys::Types(int key) const {
    return !InRange(key) || !heldBack_.test(static_cast<std::size_t>(key));
}

void NameDialogKeys::Released(int key) {
    if (InRange(key)) heldBack_.reset(static_cast<std::size_t>(key));
}

}  // namespace platform
