/*
 * Checks scores.dat byte by byte across one game: the file is read and parsed strictly before the
 * name entry, then read again after it and compared with the bytes the entry rules would give.
 * GameEnds takes the snapshot and must run before the entry is written; GameEnded then builds each
 * permitted table from that snapshot and looks for an exact match. The last matched name carries
 * over from game to game, so calls must follow the order of play. Failures come back as text and
 * success as an empty string.
 */
#include "soak/score_book.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "scores/score_file.h"

namespace {

constexpr char kFile[] = "scores.dat";
constexpr std::size_t kMaxRows = 10;
constexpr std::size_t kLongestName = 45;

// Takes unsigned char because bytes from 0x80 up would be negative in a signed char and pass for
// control bytes.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Digits only, a minus sign only before a value below zero, no leading zeros, inside 32 bits.
bool PlainDecimal(const std::string& text, long long& value) {
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    // Eleven characters just fit "-2147483648", and the limit keeps strtoll far from overflow; a
    // longer number such as "99999999999" gets through here and fails the range test below.
    if (i == text.size() || text.size() > 11) return false;
    // Rejects "007" and also "-0", while a lone "0" passes.
    if (text[i] == '0' && (text.size() != 1)) return false;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return false;
    }
    value = std::strtoll(text.c_str(), nullptr, 10);
    return value >= -2147483648LL && value <= 2147483647LL;
}

long long ValueOf(const ScoreRow& row) {
    return std::strtoll(row.score.c_str(), nullptr, 10);
}

// The name the dialog keeps from a typed text: its first 45 characters, if one of them is not a
// space.
std::optional<std::string> Accepted(const std::string& typed) {
    std::string name;
    for (const char c : typed) {
        if (name.size() == kLongestName) break;
        // Dropped control bytes don't count towards the 45, and the test for a non-space sees only
        // what was kept: 45 spaces followed by a letter are refused.
        if (!IsControl(static_cast<unsigned char>(c))) name += c;
    }
    if (name.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return name;
}

std::string Describe(const std::optional<std::string>& bytes) {
    if (!bytes) return "no file";
    std::string out;
    for (const char c : *bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return "'" + out + "'";
}

}  // namespace

std::optional<std::string> ReadScoreBytes() {
    // Binary mode keeps CR LF pairs intact where text mode would translate them.
    std::ifstream in(kFile, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// On failure rows holds the entries accepted before the bad one, so callers must look at the
// result first.
bool ParseScoreFile(const std::string& bytes, std::vector<ScoreRow>& rows, std::string& error) {
    rows.clear();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // The rest after the last CR LF is pushed even when empty, so lines is never empty; an
            // empty file gives one line and fails the even count below.
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    // Tested before the count so that the reason is precise: "A\r\n5\r\n" splits into "A", "5" and
    // "", which would otherwise be reported as 3 lines.
    if (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) {
        error = "a line end after the last score";
        return false;
    }
    if (lines.size() % 2 != 0 || lines.size() > 2 * kMaxRows) {
        error = std::to_string(lines.size()) + " lines, not the 2 to 20 of whole entries";
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        ScoreRow row{lines[i], lines[i + 1]};
        const std::string which = "entry " + std::to_string(i / 2 + 1);
        if (row.name.size() > kLongestName) {
            error = which + " has a name of " + std::to_string(row.name.size()) + " characters";
            return false;
        }
        if (std::any_of(row.name.begin(), row.name.end(),
                        [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
            error = which + " has a control byte in its name";
            return false;
        }
        long long value = 0;
        if (!PlainDecimal(row.score, value)) {
            error = which + " has the score '" + row.score + "'";
            return false;
        }
        // Equal scores may follow each other. The previous row has already passed PlainDecimal, so
        // ValueOf can convert it without a check.
        if (!rows.empty() && value > ValueOf(rows.back())) {
            error = which + " scores more than the one before it";
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

std::string FormatScoreFile(const std::vector<ScoreRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += rows[i].name + "\r\n" + rows[i].score;
        if (i + 1 < rows.size()) out += "\r\n";
    }
    return out;
}

std::string ExpectedHighScoresText(const std::optional<std::string>& bytes) {
    std::vector<ScoreRow> rows;
    std::string error;
    // A file that breaks the format gives the same text as no file.
    if (!bytes || !ParseScoreFile(*bytes, rows, error) || rows.empty()) {
        return "No scores recorded.";
    }
    // Each line as read keeps the CR of its line end: all but the file's last.
    std::string text = "Top 10 Scores:\n~~~~~~~~~~~";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool last = i + 1 == rows.size();
        text += "\n------------------------\n" + std::to_string(i + 1) + ". " + rows[i].name +
                "\r\n    " + rows[i].score + (last ? "" : "\r");
    }
    return text + "\n------------------------";
}

std::string ScoreBook::GameEnds(std::int32_t finalScore, std::vector<std::string> answers) {
    finalScore_ = finalScore;
    answers_ = std::move(answers);
    before_ = ReadScoreBytes();
    beforeRows_.clear();
    std::string error;
    // With no file the table before the game is simply empty, which is not an error.
    if (before_ && !ParseScoreFile(*before_, beforeRows_, error)) {
        return "scores.dat before the name entry: " + error;
    }
    return {};
}

std::string ScoreBook::GameEnded(bool newGameOnTheWay, bool windowOpen, int dialogsShown) {
    const std::optional<std::string> after = ReadScoreBytes();
    std::vector<ScoreRow> rows;
    std::string error;
    if (after && !ParseScoreFile(*after, rows, error)) return "scores.dat after a game: " + error;
    // The game's own reader takes back every entry it wrote.
    const ScoreTable read = LoadScoreFile(kFile);
    // Drops one trailing CR, so a line end kept by the game's reader doesn't count as a
    // difference.
    auto lineOf = [](std::string text) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    };
    // Without a file rows is empty, so the reader must return no entries either.
    if (read.size() != rows.size()) {
        return "the game reads " + std::to_string(read.size()) + " of the " +
               std::to_string(rows.size()) + " entries of scores.dat back";
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (lineOf(read[i].name) != rows[i].name || lineOf(read[i].score) != rows[i].score) {
            return "the game reads entry " + std::to_string(i + 1) + " of scores.dat back as '" +
                   read[i].name + "' with '" + read[i].score + "'";
        }
    }
    if (dialogsShown < 0 || dialogsShown > 1) {
        return "the name dialog was shown " + std::to_string(dialogsShown) + " times for one game";
    }

    std::vector<std::int32_t> candidates{finalScore_};
    // Either score may explain the file; a mismatch for one only adds to expectations and the next
    // is tried.
    if (newGameOnTheWay) candidates.push_back(0);
    std::string expectations;
    for (const std::int32_t score : candidates) {
        // Before the first entry it beats, strictly; at the end of a table with room; nowhere in
        // a full table it does not beat.
        std::size_t place = 0;
        while (place < beforeRows_.size() && score <= ValueOf(beforeRows_[place])) ++place;
        // Reached only with ten rows, none of them beaten. With scores 500 and 300, a new 300 gets
        // place 2, after its equal, and is still entered.
        if (place == kMaxRows) {
            if (dialogsShown == 0 && after == before_) return {};
            expectations += " no entry for " + std::to_string(score) + ";";
            continue;
        }
        // The dialog shows whenever it can; what it accepts becomes the name, and a dialog that
        // cannot show, or accepts nothing, leaves the previous name.
        if (windowOpen && !answers_.empty() && dialogsShown == 0) {
            expectations += " a name dialog for " + std::to_string(score) + ";";
            continue;
        }
        if (dialogsShown == 1 && answers_.empty()) return "a name dialog was shown unscripted";
        std::string name = previousName_;
        if (dialogsShown == 1) {
            // The first acceptable answer wins and later ones are ignored: "", "BOB", "AL" gives
            // BOB.
            for (const std::string& typed : answers_) {
                if (const auto accepted = Accepted(typed)) {
                    name = *accepted;
                    break;
                }
            }
        }
        std::vector<ScoreRow> expected = beforeRows_;
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(place),
                        ScoreRow{name, std::to_string(score)});
        // Inserting into a full table makes eleven rows, and the lowest drops out.
        if (expected.size() > kMaxRows) expected.pop_back();
        if (after && *after == FormatScoreFile(expected)) {
            // Stored only on a match, so a failed check leaves the carried name as it was.
            previousName_ = name;
            ++entries_;
            return {};
        }
        expectations += " " + Describe(FormatScoreFile(expected)) + ";";
    }
    return "scores.dat went from " + Describe(before_) + " to " + Describe(after) + " for score " +
           std::to_string(finalScore_) + " with " + std::to_string(dialogsShown) +
           " name dialogs; expected" + expectations;
}
