/*
 * Checks the text of the high score box, from the bytes of scores.dat to what the player sees. The
 * headless host records each box, so a test writes the file, calls ShowHighScores or sends the
 * menu command, and then reads hl::Boxes(). Callbacks set with OnBox run while the box is up and
 * look at the state of the host at that moment. The host must be set up by FreshHost or StartGame
 * before anything is shown.
 */
#include "scores/show_high_scores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/headless/headless_host.h"
#include "res/resource.h"
#include "score_files.h"
#include "scores/score_file.h"
#include "support/game_test.h"

namespace hl = platform::headless;
using scores_test::TableBytes;
using scores_test::WriteBytes;

namespace {

// The box's text for scores.dat holding these bytes; nothing written when there are none.
std::string Shown(const std::optional<std::string>& bytes) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::FreshHost();
    // An empty optional leaves the folder without the file, while an empty string writes a file of
    // no bytes; the two are different cases.
    if (bytes) WriteBytes(kScoreFileName, *bytes);
    ShowHighScores();
    EXPECT_EQ(hl::Boxes().size(), 1u);
    // ASSERT macros need a function that returns void, so this check guards the index below
    // instead.
    if (hl::Boxes().empty()) return {};
    EXPECT_EQ(hl::Boxes()[0].caption, "High Scores");
    return hl::Boxes()[0].text;
}

struct Line {
    std::string text;
    std::string end;  // "\r\n", "\n" or "" at the end of the text
    bool operator==(const Line&) const = default;
};

// Splits at each line feed and keeps the kind of line end: "a\r\nb" gives {"a", "\r\n"} and {"b",
// ""}. The rest after the last line feed is always added, so a text that ends in one gives a final
// empty line.
std::vector<Line> Lines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back({text.substr(start), ""});
            return lines;
        }
        // The comparison with start keeps the index from going below zero when the text begins
        // with a line feed.
        const bool cr = lf > start && text[lf - 1] == '\r';
        lines.push_back({text.substr(start, lf - start - (cr ? 1 : 0)), cr ? "\r\n" : "\n"});
        start = lf + 1;
    }
}

// Parentheses are needed here: braces would make a string of two characters, the one numbered 24
// and a dash.
const std::string kRule(24, '-');

}  // namespace

TEST(ShowHighScores, ShowsTheTableLineByLineWithTheLineEndsOfTheFile) {
    const std::string text = Shown(std::string("BOB\r\n120\r\nANN\r\n57"));
    // The box adds only "\n" after a name or score, and the "\r" comes from the file. "57" ends
    // the file without a line end, so its line is the one score line here with a plain "\n".
    const std::vector<Line> expected{{"Top 10 Scores:", "\n"},
                                     {std::string(11, '~'), "\n"},
                                     {kRule, "\n"},
                                     {"1. BOB", "\r\n"},
                                     {"    120", "\r\n"},
                                     {kRule, "\n"},
                                     {"2. ANN", "\r\n"},
                                     {"    57", "\n"},
                                     {kRule, ""}};
    EXPECT_EQ(Lines(text), expected);
    // Compares the whole text once more without the Lines helper, so a mistake in the splitting
    // cannot hide one in the box.
    EXPECT_EQ(text,
              "Top 10 Scores:\n~~~~~~~~~~~\n------------------------\n1. BOB\r\n    120\r\n"
              "------------------------\n2. ANN\r\n    57\n------------------------");
}

TEST(ShowHighScores, ShowsTenOfTwelveEntries) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 12; ++i)
        entries.emplace_back("P" + std::to_string(i), std::to_string(200 - i));
    const std::vector<Line> lines = Lines(Shown(TableBytes(entries)));
    // Three heading lines, then a name, a score and a rule for each entry, which makes 33.
    ASSERT_EQ(lines.size(), 3u + 10u * 3u);
    EXPECT_EQ(lines[3 + 9 * 3], (Line{"10. P10", "\r\n"}));
    EXPECT_EQ(lines[4 + 9 * 3], (Line{"    190", "\r\n"}));
    EXPECT_EQ(lines.back(), (Line{kRule, ""}));
}

struct NoScoresCase {
    const char* what;
    std::optional<std::string> bytes;
};

class NoScores : public testing::TestWithParam<NoScoresCase> {};

TEST_P(NoScores, SaysNoScoresRecorded) {
    EXPECT_EQ(Shown(GetParam().bytes), "No scores recorded.");
}

// None of these holds a complete entry. The lone line end is a name without a score, the megabyte
// line is too long to be a name, so the "1" after it is never used, and the binary bytes contain
// no line feed. "ELF" is a separate literal because its "E" would otherwise be read as part of the
// hex escape.
INSTANTIATE_TEST_SUITE_P(
    Files, NoScores,
    testing::Values(NoScoresCase{"no file", std::nullopt}, NoScoresCase{"empty", std::string()},
                    NoScoresCase{"a name alone", std::string("BOB")},
                    NoScoresCase{"a line end", std::string("\r\n")},
                    NoScoresCase{"a megabyte line", std::string(1 << 20, 'M') + "\r\n1"},
                    NoScoresCase{"binary", std::string("\x7F"
                                                       "ELF\x02\x01\x01\0\0\0",
                                                       10)}),
    [](const testing::TestParamInfo<NoScoresCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ShowHighScores, ShowsTheEntriesOfAFileThatEndsInALineEnd) {
    const std::vector<Line> lines = Lines(Shown(std::string("BOB\r\n120\r\nANN\r\n57\r\n")));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[6], (Line{"2. ANN", "\r\n"}));
    // Unlike the table without a final line end, the last score now has a "\r" of its own.
    EXPECT_EQ(lines[7], (Line{"    57", "\r\n"}));
}

TEST(ShowHighScores, ShowsTheEntriesBeforeALineTooLong) {
    const std::string bytes = TableBytes({{"BOB", "120"}, {std::string(46, 'N'), "100"}});
    const std::vector<Line> lines = Lines(Shown(bytes));
    // Only BOB is left: three heading lines and one entry of three. The name of 46 characters is
    // over the limit, and the box says nothing about it.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], (Line{"1. BOB", "\r\n"}));
    EXPECT_EQ(lines[4], (Line{"    120", "\r\n"}));
}

TEST(ShowHighScores, ADirectoryNamedScoresDatHoldsNoScores) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::FreshHost();
    std::filesystem::create_directory(kScoreFileName);
    ShowHighScores();
    ASSERT_EQ(hl::Boxes().size(), 1u);
    EXPECT_EQ(hl::Boxes()[0].text, "No scores recorded.");
}

TEST(ShowHighScores, OnlyReadsTheFile) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::FreshHost();
    // The extra blank line would be lost if the table were read and saved again, so a rewrite
    // could not go unnoticed.
    const std::string bytes = "BOB\r\n120\r\nANN\r\n57\r\n\r\n";
    WriteBytes(kScoreFileName, bytes);
    // The read is one turn at the file, ended before the box opens, with nothing to keep.
    bool turnOpenUnderTheBox = true;
    // The flag above starts true, so the test also fails if no box opens and this never runs.
    hl::OnBox([&](const hl::ShownBox&) { turnOpenUnderTheBox = hl::InStoredFileTurn(); });
    ShowHighScores();
    EXPECT_FALSE(turnOpenUnderTheBox);
    EXPECT_EQ(hl::StoredFileTurns(), 1);
    EXPECT_EQ(hl::KeptFileTurns(), 0);
    EXPECT_EQ(scores_test::ReadBytes(kScoreFileName), bytes);
    // Only scores.dat may be in the folder, which rules out a temporary file or a damaged copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(HighScoresCommand, ShowsTheTableWhileTheGameStandsStill) {
    zentrix_test::RunFolder folder(true);
    WriteBytes(kScoreFileName, "ACE\r\n4210");
    zentrix_test::StartGame();
    // Clock and frame count are taken after the start of the game, so only what the command itself
    // does can change them.
    const std::uint32_t before = hl::Now();
    const int frames = hl::PresentedFrames();
    bool stoodStill = false;
    hl::OnBox([&](const hl::ShownBox&) {
        // Compared while the box is open; the flag starts false and stays so if no box appears.
        stoodStill = hl::Now() == before && hl::PresentedFrames() == frames;
    });
    // As the window procedure hands it over.
    GameWindowProc(platform::Message::Of(platform::MessageKind::Command, ID_GAME_HIGHSCORES));
    ASSERT_EQ(hl::Boxes().size(), 1u);
    EXPECT_EQ(hl::Boxes()[0].caption, "High Scores");
    EXPECT_EQ(Lines(hl::Boxes()[0].text)[3], (Line{"1. ACE", "\r\n"}));
    EXPECT_EQ(Lines(hl::Boxes()[0].text)[4], (Line{"    4210", "\n"}));
    EXPECT_TRUE(stoodStill);
    // Showing the scores must not end the game.
    EXPECT_FALSE(quitFlag);
}

TEST(HighScoresCommand, ReadsTheFileAnewEachTime) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::StartGame();
    // The first command runs with no file, the second with one entry and the third after its
    // removal. The three boxes are kept in that order, so a table remembered from an earlier call
    // would show in the second or third.
    HandleMenuCommand(ID_GAME_HIGHSCORES);
    WriteBytes(kScoreFileName, "ACE\r\n1");
    HandleMenuCommand(ID_GAME_HIGHSCORES);
    std::filesystem::remove(kScoreFileName);
    HandleMenuCommand(ID_GAME_HIGHSCORES);
    ASSERT_EQ(hl::Boxes().size(), 3u);
    EXPECT_EQ(hl::Boxes()[0].text, "No scores recorded.");
    // The search covers the entry alone, with the "\r" from the file after the name and none after
    // the last score.
    EXPECT_NE(hl::Boxes()[1].text.find("1. ACE\r\n    1\n"), std::string::npos);
    EXPECT_EQ(hl::Boxes()[2].text, "No scores recorded.");
}
