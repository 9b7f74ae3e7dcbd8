#pragma once
// The high-score table: up to ten entries, best first, each a name line and a score line. In the
// file every line but the last ends in CR LF; nothing follows the last score.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScoreEntry {
    std::string name;   // as read: with the CR of its line end, if it had one
    std::string score;  // as read, decimal text
    bool operator==(const ScoreEntry&) const = default;
};
using ScoreTable = std::vector<ScoreEntry>;

constexpr std::size_t kMaxEntries = 10;
constexpr std::size_t kNameLimit = 45;
// The longest decimal text of a score: "-2147483648".
constexpr std::size_t kScoreLimit = 11;

// Reads the entries there are, at most ten. An entry needs a name line ended by a line end and a
// score line after it. Reading stops at the end of the file, at a line longer than its limit and
// at a read error; the entries before it stay, the one it is part of goes. A read that finds no
// byte is no line, so a line end after the last score adds no entry. readWhole tells whether
// every byte went into the entries read, but for such a line end: whether a table written from
// them loses nothing of the file (a line cut at a NUL byte loses what follows the NUL).
ScoreTable ReadScoreTable(std::istream& in, bool* readWhole = nullptr);

// The bytes of the file for a table, every name and score written as CleanName and CleanScore
// leave it, so that what is written reads back whole.
std::string FormatScoreTable(const ScoreTable& table);

// The value of a score text: leading white space, an optional sign, then digits up to the first
// other character; no digits give 0, and a value out of range is clamped.
std::int32_t ScoreValue(std::string_view text);

// A byte no name may hold: the control bytes, and the five bytes that are no character of the
// Windows code page (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool IsControlByte(unsigned char byte);
// A name as it goes into the file: cut at its first CR, without control bytes, at most 45
// characters.
std::string CleanName(std::string_view text);
// A score as it goes into the file: the decimal text of its value.
std::string CleanScore(std::string_view text);

// Where a score goes: before the first entry it beats (strictly greater, so an equal score goes
// after the older ones), at the end of a table with room, and nowhere in a full table whose
// lowest score it does not beat.
std::optional<std::size_t> PlaceOf(const ScoreTable& table, std::int32_t score);

// The table with the new entry at place, the lowest entry dropping out of a full table; every
// entry cleaned for the file.
ScoreTable WithNewEntry(const ScoreTable& table, std::size_t place, std::string_view name,
                        std::string_view score);
