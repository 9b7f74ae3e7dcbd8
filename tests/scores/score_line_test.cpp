/*
 * Checks that one line of the score table is read at a bounded cost. ReadScoreLine replaces the
 * caller's string, and its result tells a line ended by a line feed from a last line, no bytes at
 * all, a line over the limit and a failed read. The table cases run it on strings and then look at
 * what it left in the stream. The tests after them bring a huge line, a breaking stream and a
 * directory.
 */
#include "scores/score_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include "support/game_test.h"

namespace {

struct LineCase {
    const char* what;
    std::string bytes;
    std::size_t limit;
    LineRead read;
    std::string line;
    std::string left;  // what the next read finds
};

std::string Xs(std::size_t n) {
    return std::string(n, 'X');
}

}  // namespace

class ScoreLine : public testing::TestWithParam<LineCase> {};

TEST_P(ScoreLine, ReadsUpToTheLineFeedKeepingTheCarriageReturn) {
    const LineCase& c = GetParam();
    std::istringstream in(c.bytes);
    // Old text, so that a read that finds nothing must still empty the string.
    std::string line = "old";
    EXPECT_EQ(ReadScoreLine(in, c.limit, line), c.read);
    EXPECT_EQ(line, c.line);
    // After the table's other results the stream is at its end, with nothing left to compare.
    if (c.read == LineRead::Ended || c.read == LineRead::TooLong) {
        in.clear();
        const std::string left{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        EXPECT_EQ(left, c.left);
    }
}

// The limit leaves out one CR: at 45 a line may hold 46 bytes if the 46th is a CR. When a line is
// too long, the byte after those 46 is taken as well, so of 100 Xs 46 land in the line, one is
// dropped and 53 stay.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScoreLine,
    testing::Values(
        LineCase{"lf", "BOB\n120", 45, LineRead::Ended, "BOB", "120"},
        LineCase{"crlf", "BOB\r\n120", 45, LineRead::Ended, "BOB\r", "120"},
        LineCase{"last", "57", 11, LineRead::LastLine, "57", ""},
        LineCase{"last with cr", "57\r", 11, LineRead::LastLine, "57\r", ""},
        LineCase{"nothing", "", 45, LineRead::Nothing, "", ""},
        LineCase{"empty line", "\nX", 45, LineRead::Ended, "", "X"},
        LineCase{"cr only", "\r\nX", 45, LineRead::Ended, "\r", "X"},
        // The longest name and score the game writes, with the CR of their line end.
        LineCase{"45 and cr", Xs(45) + "\r\nX", 45, LineRead::Ended, Xs(45) + "\r", "X"},
        LineCase{"45 no cr", Xs(45) + "\nX", 45, LineRead::Ended, Xs(45), "X"},
        LineCase{"lowest score", "-2147483648\r\nX", 11, LineRead::Ended, "-2147483648\r", "X"},
        LineCase{"46", Xs(46) + "\nX", 45, LineRead::TooLong, Xs(46), "X"},
        LineCase{"45 and two crs", Xs(45) + "\r\r\nX", 45, LineRead::TooLong, Xs(45) + "\r", "\nX"},
        LineCase{"12 digit score", "123456789012\r\n", 11, LineRead::TooLong, "123456789012", "\n"},
        // Never read further than the limit and one byte more.
        LineCase{"long", Xs(100) + "\nX", 45, LineRead::TooLong, Xs(46), Xs(53) + "\nX"},
        LineCase{"long last", Xs(46), 45, LineRead::TooLong, Xs(46), ""},
        LineCase{"nul cuts", std::string("A\0B\r\nX", 6), 45, LineRead::Ended, "A", "X"},
        LineCase{"nul first", std::string("\0\0\0\n", 4), 45, LineRead::Ended, "", ""},
        LineCase{"high bytes", "\xC9\x80\xFF\n", 45, LineRead::Ended, "\xC9\x80\xFF", ""}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ScoreLine, AMegabyteLineCostsOnlyItsLimit) {
    std::istringstream in(std::string(1 << 20, 'Z'));
    std::string line;
    EXPECT_EQ(ReadScoreLine(in, 45, line), LineRead::TooLong);
    // 46 bytes kept and one more taken, out of 1048576.
    EXPECT_EQ(in.tellg(), 47);
    EXPECT_EQ(line.size(), 46u);
}

namespace {

// A file that breaks after a few bytes, as a failing disk does.
class BreakingBuffer : public std::streambuf {
public:
    // The get area points into bytes_, so that string must not change while the buffer is in use.
    explicit BreakingBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

protected:
    // Reached once the bytes run out. The inherited version would report the end of the file, and
    // the 12 would pass as a last line.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string bytes_;
};

}  // namespace

TEST(ScoreLine, AReadErrorFails) {
    BreakingBuffer buffer("BOB\r\n12");
    std::istream in(&buffer);
    std::string line;
    EXPECT_EQ(ReadScoreLine(in, 45, line), LineRead::Ended);
    EXPECT_EQ(line, "BOB\r");
    EXPECT_EQ(ReadScoreLine(in, 11, line), LineRead::Failed);
    EXPECT_EQ(ReadScoreLine(in, 11, line), LineRead::Failed);
}

// Failed, not Nothing, so that a directory is not taken for an empty file.
TEST(ScoreLine, ADirectoryOpenedAsAFileFails) {
    zentrix_test::RunFolder folder(false);
    std::filesystem::create_directory("scores.dat");
    std::ifstream in("scores.dat", std::ios::binary);
    std::string line;
    // Where the system lets a directory open, its read fails; where not, the stream has failed.
    EXPECT_EQ(ReadScoreLine(in, 45, line), LineRead::Failed);
}
