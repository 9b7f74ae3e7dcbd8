// Both readers of scores.dat over any bytes: the High Scores box's text, and the name entry's
// table with a new score put in, written out and read back. The first four bytes of an input
// are the new score, the rest the file; what the dialog would give is the file's first line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "scores/name_dialog.h"
#include "scores/score_table.h"
#include "scores/show_high_scores.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "scores_fuzz: %s\n", what);
    std::abort();
}

void CheckAsRead(const ScoreTable& table) {
    Check(table.size() <= kMaxEntries, "more than ten entries");
    for (const ScoreEntry& e : table) {
        Check(e.name.size() <= kNameLimit + 1 && e.score.size() <= kScoreLimit + 1,
              "a text longer than its line may be");
        Check(e.name.find_first_of(std::string("\n\0", 2)) == std::string::npos &&
                  e.score.find_first_of(std::string("\n\0", 2)) == std::string::npos,
              "a line feed or NUL in a text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t score = 0;
    if (size >= sizeof score) {
        std::memcpy(&score, data, sizeof score);
        data += sizeof score;
        size -= sizeof score;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The High Scores box.
    std::istringstream boxIn(bytes);
    const std::string text = HighScoresText(boxIn);
    std::istringstream in(bytes);
    const ScoreTable table = ReadScoreTable(in);
    CheckAsRead(table);
    Check((text == kNoScoresText) == table.empty(), "no scores shown for a table with entries");
    Check(text.size() <= 40 + kMaxEntries * (kNameLimit + kScoreLimit + 40), "a box text too long");

    // The name entry.
    const auto place = PlaceOf(table, score);
    if (!place) {
        Check(table.size() == kMaxEntries, "no place in a table with room");
        for (const ScoreEntry& e : table)
            Check(score <= ScoreValue(e.score), "a beaten score kept");
        return 0;
    }
    for (std::size_t i = 0; i < *place; ++i)
        Check(score <= ScoreValue(table[i].score), "placed behind a lower score");
    const std::string typed = bytes.substr(0, bytes.find('\n'));
    if (!CommitName(typed.c_str())) CommitName("ACE");
    const ScoreTable next = WithNewEntry(table, *place, nameBuffer, std::to_string(score));
    Check(next.size() == std::min(table.size() + 1, kMaxEntries), "the new table's size");
    Check(next[*place].name == nameBuffer && next[*place].score == std::to_string(score),
          "the new entry not at its place");
    Check(std::string(nameBuffer).find_first_not_of(' ') != std::string::npos,
          "an accepted name of spaces only");
    for (const unsigned char c : std::string(nameBuffer))
        Check(!IsControlByte(c), "a control byte in a name");

    // What is written reads back whole, and writes the same again.
    const std::string file = FormatScoreTable(next);
    std::istringstream back(file);
    bool whole = false;
    const ScoreTable reread = ReadScoreTable(back, &whole);
    CheckAsRead(reread);
    // So a table the game wrote is never kept aside as one it could not read.
    Check(whole, "a written table not read whole");
    Check(reread.size() == next.size(), "entries lost on the way back");
    for (std::size_t i = 0; i < next.size(); ++i) {
        Check(CleanName(reread[i].name) == next[i].name, "a name changed on the way back");
        Check(CleanScore(reread[i].score) == next[i].score, "a score changed on the way back");
    }
    Check(FormatScoreTable(reread) == file, "written differently the second time");
    Check(file.find("\r\r") == std::string::npos, "a doubled CR");
    Check(file.empty() || file.back() != '\n', "a line end after the last score");
    return 0;
}
