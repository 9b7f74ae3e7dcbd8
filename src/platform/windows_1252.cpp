/*
 * Converts between code page bytes and Unicode characters, and turns whole byte strings into
 * UTF-8. One table for 0x80 to 0x9F serves both directions: decoding indexes it and encoding
 * searches it, so the two cannot drift apart. A byte without a character decodes to U+FFFD and
 * appears as that in the UTF-8 text.
 */
#include "platform/windows_1252.h"

namespace platform {

namespace {

constexpr char32_t kNone = 0xFFFD;

// 0x80 to 0x9F; every other byte is the character of the same number.
constexpr char32_t kHigh[32] = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, kNone,  0x017D, kNone,  kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178,
};

// Picks the length from the character's size; 0x20AC, for example, becomes the three bytes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every character of the code page lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t Windows1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

int UnicodeToWindows1252(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<int>(character);
    }
    // The table holds this value as filler, so the search below would wrongly answer 0x81 for it.
    if (character == kNone) return -1;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == character) return 0x80 + i;
    }
    return -1;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

}  // namespace platform
