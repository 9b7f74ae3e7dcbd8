/*
 * Checks which typed texts become the player's name and which leave the previous name in place.
 * CommitName filters the text and answers whether it was taken, and nameBuffer, a global that the
 * tests share, holds the result. The table cases therefore fill that buffer first, and the last
 * test fills it with a first call that must succeed.
 */
#include "scores/name_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct CommitCase {
    const char* what;
    std::string typed;
    bool accepted;
    std::string name;  // the name buffer after it, when accepted
};

// strncpy adds no terminator when the name fills all kNameLimit bytes, so the byte after them is
// set by hand.
void SetNameBuffer(const char* name) {
    std::strncpy(nameBuffer, name, kNameLimit);
    nameBuffer[kNameLimit] = '\0';
}

}  // namespace

class CommitNameCase : public testing::TestWithParam<CommitCase> {};

TEST_P(CommitNameCase, AcceptsANameWithACharacterThatIsNotASpace) {
    const CommitCase& c = GetParam();
    SetNameBuffer("PREVIOUS");
    EXPECT_EQ(CommitName(c.typed.c_str()), c.accepted);
    // A refused text must leave PREVIOUS untouched; c.name counts only for accepted cases.
    EXPECT_EQ(std::string(nameBuffer), c.accepted ? c.name : "PREVIOUS");
}

// In "first 45", 40 As and BCDEFGHIJ make 49 characters, and the 45 that stay end in F.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommitNameCase,
    testing::Values(CommitCase{"empty", "", false, ""}, CommitCase{"spaces", "     ", false, ""},
                    CommitCase{"one letter and spaces", " A ", true, " A "},
                    CommitCase{"name", "ACE", true, "ACE"},
                    CommitCase{"first 45", std::string(40, 'A') + "BCDEFGHIJ", true,
                               std::string(40, 'A') + "BCDEF"},
                    // A pasted line break or tab never reaches the file.
                    CommitCase{"line break", "AB\r\nCD", true, "ABCD"},
                    CommitCase{"line breaks only", "\r\n\n", false, ""},
                    CommitCase{"tab and spaces", " \t ", false, ""},
                    CommitCase{"controls",
                               "\x01\x1B[2J\x7F"
                               "Z",
                               true, "[2JZ"},
                    CommitCase{"not in the code page", "\x81\x8D\x8F\x90\x9D", false, ""},
                    // Counted after the control bytes go.
                    CommitCase{"45 after controls", "\r\n" + std::string(45, 'Q') + "R", true,
                               std::string(45, 'Q')},
                    CommitCase{"code page letters", "\xC9T\xC9 \x80", true, "\xC9T\xC9 \x80"}),
    [](const testing::TestParamInfo<CommitCase>& info) {
        // Test names may hold only letters, digits and underscores, so "first 45" becomes
        // first_45.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(CommitName, KeepsTheNameForTheNextGame) {
    ASSERT_TRUE(CommitName("FIRST"));
    EXPECT_FALSE(CommitName("  "));
    EXPECT_FALSE(CommitName(nullptr));
    EXPECT_STREQ(nameBuffer, "FIRST");
    ASSERT_TRUE(CommitName("X"));
    EXPECT_STREQ(nameBuffer, "X");  // nothing left of the longer name
}
