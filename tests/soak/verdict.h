#pragma once
// The first rule that failed in a round of checks, kept in words.

#include <sstream>
#include <string>
#include <utility>

#include "raster/bitmap.h"

// Declared before Verdict, whose words may name rectangles.
inline std::ostream& operator<<(std::ostream& out, const raster::Rect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class Verdict {
public:
    // Keeps the words of the first failure only; later ones would follow from it.
    template <class... Parts>
    void Expect(bool ok, const Parts&... parts) {
        if (ok || !failure_.empty()) return;
        std::ostringstream text;
        (text << ... << parts);
        failure_ = text.str();
    }
    void Fail(std::string text) {
        if (failure_.empty()) failure_ = std::move(text);
    }
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    std::string failure_;
};
