#include "scores/score_line.h"

namespace {

bool Fits(std::size_t length, bool endsInCr, std::size_t limit) {
    return length <= limit || (length == limit + 1 && endsInCr);
}

}  // namespace

LineRead ReadScoreLine(std::istream& in, std::size_t limit, std::string& line, bool* cutAtNul) {
    line.clear();
    std::size_t length = 0;  // bytes of the line so far, a NUL and what follows it included
    bool endsInCr = false;
    bool cut = false;
    for (;;) {
        char c = 0;
        if (!in.get(c)) {
            // A read error reaches the stream as its bad state (the file buffer's exception is
            // caught by get); the end of the file as its end state.
            if (in.bad() || !in.eof()) return LineRead::Failed;
            if (length == 0) return LineRead::Nothing;
            return Fits(length, endsInCr, limit) ? LineRead::LastLine : LineRead::TooLong;
        }
        if (c == '\n') return Fits(length, endsInCr, limit) ? LineRead::Ended : LineRead::TooLong;
        ++length;
        endsInCr = c == '\r';
        if (length > limit + 1) return LineRead::TooLong;
        if (c == '\0') {
            cut = true;
            if (cutAtNul != nullptr) *cutAtNul = true;
        }
        if (!cut) line += c;
    }
}
