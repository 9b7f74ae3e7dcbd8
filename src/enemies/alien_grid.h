#pragma once
// The hit test's view of the alien list: which alien a projectile's box strikes. The plain pass
// walks the list; the grid sorts the aliens' boxes into square cells first, so that a box is
// tested only against the aliens of the cells it covers, and gives the same alien: the first in
// list order that the box overlaps, also after aliens have left the list during a pass.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "enemies/alien.h"

// A box as the hit test reads it: truncated corners, every edge included.
struct HitBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The part of an alien that can be hit: its picture's box shrunk by 2 pixels on every side, each
// edge truncated from its float sum as the hit test has always formed it.
inline HitBox HittableBox(const Alien& alien) {
    constexpr int w = Alien::kSpriteRect.right;
    constexpr int h = Alien::kSpriteRect.bottom;
    return {static_cast<int>(alien.x + 2), static_cast<int>(alien.y + 2),
            static_cast<int>(w + alien.x - 2), static_cast<int>(h + alien.y - 2)};
}

inline bool Overlaps(const HitBox& a, const HitBox& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// The plain pass: the index of the first alien that the box overlaps, or -1.
int FirstAlienHit(const std::vector<Alien>& aliens, const HitBox& box);

class AlienGrid {
public:
    // Sorts the aliens as they stand now; they must not move while the grid is used.
    void Build(const std::vector<Alien>& aliens);
    // The index in the list, as it is now, of the first alien that the box overlaps, or -1.
    int FirstHit(const HitBox& box) const;
    // The alien at this index of the list has left it; those behind it move up one place.
    void Remove(int index);
    // The aliens still in it.
    std::size_t Size() const { return boxes_.size() - removed_.size(); }

private:
    std::vector<HitBox> boxes_;           // by index at the build
    std::vector<std::uint8_t> gone_;      // by index at the build
    std::vector<int> removed_;            // indices at the build of those gone, ascending
    std::vector<int> cellStart_;          // cells row by row, each a run of cellAliens_
    std::vector<int> cellAliens_;         // indices at the build, ascending within a cell
    std::vector<int> fill_;               // the build's next free place in each cell
    HitBox extent_{};                     // the union of the boxes
    int shift_ = 5;                       // cells of 2^shift pixels square
    int columns_ = 0;
    int rows_ = 0;
};

// The grid over the alien list while a ship's projectiles fly, when the list holds at least the
// grid's minimum of aliens; null otherwise. The aliens stand still then, and only the hit test
// takes them out of the list.
AlienGrid* CurrentAlienGrid();

class AlienGridScope {
public:
    // Builds the grid unless one is current already (a wingman's update within the player's).
    AlienGridScope();
    ~AlienGridScope();
    AlienGridScope(const AlienGridScope&) = delete;
    AlienGridScope& operator=(const AlienGridScope&) = delete;

private:
    bool owner_ = false;
};

// From how many aliens on the grid is used; below it the plain pass is the faster. Tests and
// benchmarks set it to hold one against the other.
constexpr std::size_t kAlienGridMinimum = 16;
void SetAlienGridMinimum(std::size_t aliens);
std::size_t AlienGridMinimum();
