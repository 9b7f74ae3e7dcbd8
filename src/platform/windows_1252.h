#pragma once
// The game's texts are bytes of the Windows code page, Windows-1252, on every host, so the
// names in scores.dat read the same wherever the table was written. The hosts convert at their
// edge, to what their system shows and from what it types.

#include <string>
#include <string_view>

namespace platform {

// The character a byte stands for; U+FFFD for the five bytes that stand for none (0x81, 0x8D,
// 0x8F, 0x90, 0x9D).
char32_t Windows1252ToUnicode(unsigned char byte);

// The byte of a character, or -1 when the code page lacks it.
int UnicodeToWindows1252(char32_t character);

std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace platform
