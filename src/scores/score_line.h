#pragma once
// How scores.dat is read, line by line: bytes up to the next LF, read in binary mode, so the CR
// before the LF stays part of the line.

#include <cstddef>
#include <istream>
#include <string>

enum class LineRead {
    Ended,     // an LF ended the line
    LastLine,  // the file ended after at least one byte of the line
    Nothing,   // the file ended before the line's first byte: there is no line here
    TooLong,   // more characters than the limit; the rest of the line is left unread
    Failed,    // the stream could not be read
};

// Reads one line of at most limit characters, one CR right before its LF not counted. The line
// keeps that CR; it is cut at a NUL byte, as a C string would be, and cutAtNul (where given) then
// tells that bytes of it were left out. A line that is too long is never read to its end, so a
// line of any length costs only the limit.
LineRead ReadScoreLine(std::istream& in, std::size_t limit, std::string& line,
                       bool* cutAtNul = nullptr);
