#pragma once
// The game's virtual-key codes, with the Windows values. Hosts translate their native key events
// into these.

namespace platform {

constexpr int kVkControl = 17;
constexpr int kVk1 = 0x31;
constexpr int kVk2 = 0x32;
constexpr int kVk3 = 0x33;
constexpr int kVk4 = 0x34;
constexpr int kVkA = 0x41;
constexpr int kVkD = 0x44;
constexpr int kVkG = 0x47;
constexpr int kVkH = 0x48;
constexpr int kVkJ = 0x4A;
constexpr int kVkS = 0x53;
constexpr int kVkW = 0x57;

// Letters and digits of the main keyboard row have their ASCII upper-case codes.
constexpr int VkForLetter(char c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

}  // namespace platform
