/*
 * Compares the Windows-1252 conversions with the system's iconv, byte by byte, and checks the way
 * back from Unicode to a byte. The five bytes without a character are handled apart: they convert
 * to U+FFFD, which itself has no byte, so the round trip skips them.
 */
#include "platform/windows_1252.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// The system's own table of the code page, for comparison.
std::string SystemUtf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    // Without the converter the answer is a question mark, which fails the comparison for every
    // defined byte but 0x3F.
    if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return "";  // a byte with no character
    // iconv lowers outLeft by what it wrote: for 0x80 three bytes, so 8 - 5 = 3.
    return std::string(out, sizeof out - outLeft);
}

bool Undefined(int byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

}  // namespace

TEST(Windows1252, EveryByteConvertsAsTheSystemsTableHasIt) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string mine =
            platform::Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        if (Undefined(byte)) {
            EXPECT_EQ(mine, "\xEF\xBF\xBD") << byte;  // the replacement character
        } else {
            EXPECT_EQ(mine, SystemUtf8(static_cast<unsigned char>(byte))) << byte;
        }
    }
}

TEST(Windows1252, EveryCharacterOfTheCodePageGoesBackToItsByte) {
    for (int byte = 0; byte < 256; ++byte) {
        if (Undefined(byte)) continue;
        const char32_t c = platform::Windows1252ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(platform::UnicodeToWindows1252(c), byte) << byte;
    }
}

TEST(Windows1252, CharactersItLacksHaveNoByte) {
    // U+0081 and U+009D carry the numbers of undefined bytes and must not pass straight through.
    for (const char32_t c : {U'\uFFFD', U'\u0081', U'\u009D', U'\u0100', U'\u20AD', U'\u4E2D',
                             U'\U0001F600', U'\u039C'}) {
        EXPECT_EQ(platform::UnicodeToWindows1252(c), -1) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(platform::UnicodeToWindows1252(U'\u20AC'), 0x80);
    EXPECT_EQ(platform::UnicodeToWindows1252(U'\u0178'), 0x9F);
    EXPECT_EQ(platform::UnicodeToWindows1252(U'\u00C9'), 0xC9);
}

TEST(Windows1252, ATextConvertsWhole) {
    // The literals are split because a hex escape takes all the hex digits that follow: the 5
    // would otherwise join \x80.
    EXPECT_EQ(platform::Windows1252ToUtf8("1. \xC9MILE\r\n    \x80"
                                          "5"),
              "1. \xC3\x89MILE\r\n    \xE2\x82\xAC"
              "5");
    EXPECT_EQ(platform::Windows1252ToUtf8(""), "");
}
