#pragma once
// The lock-on marks of one pass of a ship's projectile draws. Every draw of the pass writes each
// pixel from that pixel's own value alone, and nothing reads the back buffer out before the pass
// ends; so a mark that paints (each pixel it changes written whatever lay beneath) and is painted
// again at the same place later in the pass leaves exactly the pixels it would leave had the
// earlier draw been left out. The barrage's missiles mark a few dozen aliens between them, many
// with the same frame: each such mark is drawn once, by the last missile of the pass to draw it.

#include <cstddef>
#include <cstdint>
#include <vector>

class LockOnMarks {
public:
    static constexpr int kFrames = 32;  // frames a target's marks may number

    // Walking the pass from its last projectile to its first: true for the first claim of this
    // frame of this target's mark (its missile draws it), false for every claim after it (a
    // missile later in the pass paints the same mark over this one). A frame outside 0 to
    // kFrames - 1 claims nothing and is always drawn.
    bool ClaimLast(std::size_t target, int frame);

private:
    std::vector<std::uint32_t> claimed_;  // per target, a bit a frame
};
