/*
 * Checks the score table in memory: reading it from bytes, writing it back, converting and
 * cleaning its texts, and placing a new entry. Entries as read keep the carriage return of their
 * line, and much of what follows depends on that. FormatScoreTable, CleanName, CleanScore and
 * WithNewEntry drop it, while ScoreValue and PlaceOf accept it. TableBytes supplies input in the
 * game's own layout, and the raw strings cover what other programs may have left in the file.
 */
#include "scores/score_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "score_files.h"

using scores_test::TableBytes;

namespace {

// A string stream does no line end translation, so the carriage returns reach ReadScoreTable as
// they would from a file opened in binary mode.
ScoreTable Read(const std::string& bytes, bool* whole = nullptr) {
    std::istringstream in(bytes);
    return ReadScoreTable(in, whole);
}

std::string Xs(std::size_t n) {
    return std::string(n, 'X');
}

// Entries named A, B, C, ... with the given scores, as the game writes them.
std::string Numbered(int count) {
    // Names go up and scores go down by one: A has 100, B has 99 and J, the tenth, has 91. The
    // names are single letters, so the count should stay within 26.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < count; ++i)
        entries.emplace_back(std::string(1, static_cast<char>('A' + i)), std::to_string(100 - i));
    return TableBytes(entries);
}

struct ReadCase {
    const char* what;
    std::string bytes;
    ScoreTable entries;
    bool whole;  // every byte in the entries, but for a line end after the last score
};

}  // namespace

class ReadScoreTableCase : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadScoreTableCase, ReadsTheEntriesThatAreThere) {
    // Starts as the opposite of the expected value, so a reader that never sets it fails.
    bool whole = !GetParam().whole;
    EXPECT_EQ(Read(GetParam().bytes, &whole), GetParam().entries);
    EXPECT_EQ(whole, GetParam().whole);
}

// In "trailing blank line" the lone "\r" is taken as a name with no score after it, so it adds no
// entry but the table is not whole. A score line holds at most 11 characters and its carriage
// return: "-2147483648" just fits, and twelve digits stop the reading. The NUL and binary cases
// give their lengths because a string made from a bare literal would end at the first NUL. The "7"
// stands in a literal of its own, as "\07" would be one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadScoreTableCase,
    testing::Values(
        ReadCase{"two", "BOB\r\n120\r\nANN\r\n57", {{"BOB\r", "120\r"}, {"ANN\r", "57"}}, true},
        ReadCase{"empty", "", {}, true},
        // A text editor's line end after the last score adds no entry, nor do two.
        ReadCase{"trailing crlf",
                 "BOB\r\n120\r\nANN\r\n57\r\n",
                 {{"BOB\r", "120\r"}, {"ANN\r", "57\r"}},
                 true},
        ReadCase{"trailing blank line", "BOB\r\n120\r\n\r\n", {{"BOB\r", "120\r"}}, false},
        ReadCase{"plain lf", "BOB\n120\nANN\n57\n", {{"BOB", "120"}, {"ANN", "57"}}, true},
        // A name with no score line after it is no entry.
        ReadCase{"name alone", "ANN", {}, false},
        ReadCase{"last name alone", "BOB\r\n120\r\nANN", {{"BOB\r", "120\r"}}, false},
        ReadCase{"last name and line end", "BOB\r\n120\r\nANN\r\n", {{"BOB\r", "120\r"}}, false},
        ReadCase{"empty lines", "\r\n\r\nANN\r\n57", {{"\r", "\r"}, {"ANN\r", "57"}}, true},
        // The longest name and score the game writes leave the entries behind them whole.
        ReadCase{"longest",
                 TableBytes({{Xs(45), "-2147483648"}, {"ANN", "57"}}),
                 {{Xs(45) + "\r", "-2147483648\r"}, {"ANN\r", "57"}},
                 true},
        // A longer line stops the reading: the entries before it stay.
        ReadCase{"long name",
                 TableBytes({{"BOB", "120"}, {Xs(46), "100"}, {"ANN", "57"}}),
                 {{"BOB\r", "120\r"}},
                 false},
        ReadCase{"long score",
                 TableBytes({{"BOB", "120"}, {"ANN", "123456789012"}, {"CAT", "5"}}),
                 {{"BOB\r", "120\r"}},
                 false},
        ReadCase{"long first line", Xs(5000) + "\r\n1", {}, false},
        ReadCase{"nul bytes",
                 std::string("\0\0\r\n\0"
                             "7\r\nANN\r\n57",
                             15),
                 {{"", ""}, {"ANN\r", "57"}},
                 false},  // what follows a NUL in its line is in no entry
        ReadCase{"binary",
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                 {{"\x89PNG\r", "\x1a"}},
                 false}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ReadScoreTable, ReadsTenEntriesAtMost) {
    const ScoreTable table = Read(Numbered(12));
    ASSERT_EQ(table.size(), 10u);
    // The tenth entry keeps its "\r" here because K follows it. With only ten entries, at the end
    // of this test, the same score is the last text and reads "91".
    EXPECT_EQ(table.front().name, "A\r");
    EXPECT_EQ(table.back().name, "J\r");
    EXPECT_EQ(table.back().score, "91\r");
    bool whole = true;
    Read(Numbered(12), &whole);
    EXPECT_FALSE(whole);
    // The flag is still false from the call before, so finding it true afterwards shows that it
    // was set again.
    EXPECT_EQ(Read(Numbered(10), &whole).size(), 10u);
    EXPECT_TRUE(whole);
    EXPECT_EQ(Read(Numbered(10)).back().score, "91");
}

TEST(FormatScoreTable, WritesCrLfAfterEveryLineButTheLast) {
    EXPECT_EQ(FormatScoreTable({{"BOB", "120"}, {"ANN", "57"}}),
              std::string("BOB\r\n120\r\nANN\r\n57"));
    EXPECT_EQ(FormatScoreTable({{"ACE", "0"}}), "ACE\r\n0");
    EXPECT_EQ(FormatScoreTable({}), "");
}

// Writing the entries as read would double the carriage return, giving "BOB\r\r\n". The line end
// after the last score is not written back either.
TEST(FormatScoreTable, WritesNoCarriageReturnItRead) {
    const std::string bytes = "BOB\r\n120\r\nANN\r\n57\r\n";
    EXPECT_EQ(FormatScoreTable(Read(bytes)), "BOB\r\n120\r\nANN\r\n57");
}

TEST(FormatScoreTable, ReadsBackWhatItWrote) {
    // The values at the edges: the longest name, both ends of the 32-bit range, spaces around a
    // name, and bytes above 0x7F.
    const ScoreTable table{{Xs(45), "2147483647"}, {" A ", "-2147483648"}, {"\xC9T\xC9", "0"}};
    const ScoreTable back = Read(FormatScoreTable(table));
    // Stops the test on a short table, since the loop indexes both by the size of the first.
    ASSERT_EQ(back.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // All but the last score come back with a carriage return, so the texts are cleaned before
        // they are compared.
        EXPECT_EQ(CleanName(back[i].name), table[i].name);
        EXPECT_EQ(CleanScore(back[i].score), table[i].score);
    }
}

struct ValueCase {
    const char* text;
    std::int32_t value;
};

class ScoreValueCase : public testing::TestWithParam<ValueCase> {};

TEST_P(ScoreValueCase, ConvertsCheckedAndClamped) {
    EXPECT_EQ(ScoreValue(GetParam().text), GetParam().value);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Leading white space and one sign are accepted, then digits up to the first other character, so
// "12abc" is 12. No digit directly after the sign gives 0, as in "- 5". Values past either end
// stop at that end: "2147483648" is one too many and becomes kMax.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScoreValueCase,
    testing::Values(ValueCase{"120", 120}, ValueCase{"120\r", 120}, ValueCase{"-57", -57},
                    ValueCase{"+8", 8}, ValueCase{" \t\r\n\v\f9", 9}, ValueCase{"0005", 5},
                    ValueCase{"12abc", 12}, ValueCase{"", 0}, ValueCase{"abc", 0},
                    ValueCase{"-", 0}, ValueCase{"- 5", 0}, ValueCase{"\r", 0},
                    ValueCase{"2147483647", kMax}, ValueCase{"2147483648", kMax},
                    ValueCase{"99999999999", kMax}, ValueCase{"-2147483648", kMin},
                    ValueCase{"-2147483649", kMin}, ValueCase{"-99999999999", kMin}));

TEST(CleanName, CutsAtTheCarriageReturnAndDropsControlBytes) {
    EXPECT_EQ(CleanName("BOB\r"), "BOB");
    // The cut is at the first carriage return, so "CD" is lost although it holds no control byte.
    EXPECT_EQ(CleanName("AB\rCD\r"), "AB");
    // The "C" is a separate literal because a hex escape takes every hex digit after it, and
    // "\x9DC" would be a single character. The length of 11 counts all the bytes, of which three
    // remain.
    EXPECT_EQ(CleanName(std::string("A\x01\tB\x7F\x81\x8D\x8F\x90\x9D"
                                    "C",
                                    11)),
              "ABC");
    EXPECT_EQ(CleanName(" A "), " A ");
    // Characters of the code page stay, the euro sign and accented letters among them.
    EXPECT_EQ(CleanName("\x80\xC9\xFF\x9F"), "\x80\xC9\xFF\x9F");
    // A longer name is shortened to the 45 characters that ReadScoreTable can read back, not
    // refused.
    EXPECT_EQ(CleanName(Xs(50)), Xs(45));
}

// The text is rebuilt from the number, so leading zeros vanish, an empty score becomes "0" and a
// huge one is clamped.
TEST(CleanScore, WritesTheValue) {
    EXPECT_EQ(CleanScore("120\r"), "120");
    EXPECT_EQ(CleanScore("0040"), "40");
    EXPECT_EQ(CleanScore(""), "0");
    EXPECT_EQ(CleanScore("99999999999"), "2147483647");
}

// The place is an index from 0, and it is empty when the score does not get into the table.
struct PlaceCase {
    std::vector<int> scores;
    std::int32_t score;
    std::optional<std::size_t> place;
};

class PlaceOfCase : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOfCase, GoesBeforeTheFirstScoreItBeats) {
    ScoreTable table;
    // The carriage return makes the scores look as they do when read from a file.
    for (int s : GetParam().scores) table.push_back({"N\r", std::to_string(s) + "\r"});
    EXPECT_EQ(PlaceOf(table, GetParam().score), GetParam().place);
}

// An equal score goes behind those already there: 300 passes both 300s and lands before 100, at 3.
// A table with room takes any score at its end, so 0 gets place 4. In a full table 40 only ties
// with the last and gets no place, while 41 beats it and gets 9.
INSTANTIATE_TEST_SUITE_P(
    Tables, PlaceOfCase,
    testing::Values(PlaceCase{{}, 0, 0}, PlaceCase{{}, -5, 0},
                    PlaceCase{{500, 300, 300, 100}, 300, 3},
                    PlaceCase{{500, 300, 300, 100}, 501, 0}, PlaceCase{{500, 300, 300, 100}, 0, 4},
                    PlaceCase{{90, 80, 70, 60, 50, 49, 48, 47, 46, 40}, 40, std::nullopt},
                    PlaceCase{{90, 80, 70, 60, 50, 49, 48, 47, 46, 40}, 41, 9},
                    PlaceCase{{90, 80, 70, 60, 50, 49, 48, 47, 46, 40}, 100, 0}));

TEST(WithNewEntry, InsertsAtItsPlaceAndKeepsTenAtMost) {
    const ScoreTable four{{"A\r", "500\r"}, {"B\r", "300\r"}, {"C\r", "300\r"}, {"D\r", "100"}};
    // The old entries come back cleaned as well, and place 3 is what PlaceOf gives for 300 in this
    // table.
    EXPECT_EQ(WithNewEntry(four, 3, "NEW", "300"),
              (ScoreTable{{"A", "500"}, {"B", "300"}, {"C", "300"}, {"NEW", "300"}, {"D", "100"}}));
    EXPECT_EQ(WithNewEntry({}, 0, "ACE", "0"), (ScoreTable{{"ACE", "0"}}));

    ScoreTable full;
    for (int i = 0; i < 10; ++i) full.push_back({std::to_string(i) + "\r", "50\r"});
    // Eleven entries are cut to ten, so the old last one, named "9", falls out and the others move
    // down by one.
    const ScoreTable best = WithNewEntry(full, 0, "TOP", "99");
    ASSERT_EQ(best.size(), 10u);
    EXPECT_EQ(best[0], (ScoreEntry{"TOP", "99"}));
    for (std::size_t i = 1; i < 10; ++i) EXPECT_EQ(best[i].name, std::to_string(i - 1));
}
