/*
 * Turns the score file's bytes into a table and back, and decides where a score belongs. Reading
 * keeps the lines as they came, while formatting and inserting pass each name and score through
 * the cleaning functions. Ranking compares the numbers parsed from the score texts and relies on a
 * table sorted best first; the place it finds is the one the insertion takes.
 */
#include "scores/score_table.h"

#include <algorithm>
#include <limits>

#include "scores/score_line.h"

ScoreTable ReadScoreTable(std::istream& in, bool* readWhole) {
    ScoreTable table;
    bool whole = false;
    bool cutAtNul = false;  // a line held a NUL: the bytes after it are in no entry
    while (table.size() < kMaxEntries) {
        ScoreEntry entry;
        // A name that is the file's last line has no score after it: no entry.
        const LineRead name = ReadScoreLine(in, kNameLimit, entry.name, &cutAtNul);
        if (name != LineRead::Ended) {
            // Ending before a name's first byte loses nothing; ending inside a name, or stopping
            // at a long one, leaves bytes in no entry.
            whole = name == LineRead::Nothing;
            break;
        }
        const LineRead score = ReadScoreLine(in, kScoreLimit, entry.score, &cutAtNul);
        if (score != LineRead::Ended && score != LineRead::LastLine) break;
        table.push_back(std::move(entry));
        if (score == LineRead::LastLine) {
            whole = true;
            break;
        }
    }
    // Ten entries and nothing behind them.
    if (table.size() == kMaxEntries && !whole)
        whole = in.peek() == std::istream::traits_type::eof();
    // Comes last because it overrules an end that looked whole: a name line "AB", NUL, "CD" is
    // held as "AB", and writing it back would lose "CD".
    if (cutAtNul) whole = false;
    if (readWhole != nullptr) *readWhole = whole;
    return table;
}

std::string FormatScoreTable(const ScoreTable& table) {
    std::string bytes;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0) bytes += "\r\n";
        bytes += CleanName(table[i].name);
        bytes += "\r\n";
        bytes += CleanScore(table[i].score);
    }
    return bytes;
}

std::int32_t ScoreValue(std::string_view text) {
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Counted toward the sign's side, so the lowest value needs no special case.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Clamping at each digit keeps value in the 32-bit range, so the next multiplication
        // cannot overflow 64 bits however long the text is: "99999999999" reaches 2147483647 at
        // its tenth digit and stays there.
        value = negative ? std::max(value * 10 - digit, kMin) : std::min(value * 10 + digit, kMax);
    }
    return static_cast<std::int32_t>(value);
}

bool IsControlByte(unsigned char byte) {
    switch (byte) {
        case 0x81:
        case 0x8D:
        case 0x8F:
        case 0x90:
        case 0x9D:
            return true;
        default:
            return byte < 0x20 || byte == 0x7F;
    }
}

std::string CleanName(std::string_view text) {
    // Without a CR, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\r'));
    std::string name;
    for (const char c : text) {
        // Counts the bytes kept, so dropped control bytes do not use up the limit.
        if (name.size() == kNameLimit) break;
        if (!IsControlByte(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

std::string CleanScore(std::string_view text) {
    return std::to_string(ScoreValue(text));
}

// With scores 900, 700 and 500, a new 700 gets place 2: it does not beat the equal entry at 1 but
// beats the 500.
std::optional<std::size_t> PlaceOf(const ScoreTable& table, std::int32_t score) {
    for (std::size_t j = 0; j < table.size(); ++j) {
        if (score > ScoreValue(table[j].score)) return j;
    }
    if (table.size() < kMaxEntries) return table.size();
    return std::nullopt;
}

ScoreTable WithNewEntry(const ScoreTable& table, std::size_t place, std::string_view name,
                        std::string_view score) {
    ScoreTable result;
    auto append = [&](std::string_view n, std::string_view s) {
        // The size check drops what no longer fits: with ten entries and place 3, old entries 3 to
        // 8 move down one and old entry 9 falls out.
        if (result.size() < kMaxEntries) result.push_back({CleanName(n), CleanScore(s)});
    };
    place = std::min(place, table.size());
    for (std::size_t i = 0; i < place; ++i) append(table[i].name, table[i].score);
    append(name, score);
    for (std::size_t i = place; i < table.size(); ++i) append(table[i].name, table[i].score);
    return result;
}
