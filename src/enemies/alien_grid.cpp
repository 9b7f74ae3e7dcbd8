#include "enemies/alien_grid.h"

#include <algorithm>
#include <climits>

namespace {

// Above this many cells the cells grow: aliens far off the screen keep the grid small.
constexpr long long kMostCells = 4096;

AlienGrid theGrid;
bool gridCurrent = false;
std::size_t gridMinimum = kAlienGridMinimum;

// The pixels a box's edges span, whichever way round they lie: a box turned inside out (which no
// float position makes, but the test allows) is hit by any box across it.
HitBox Spanned(const HitBox& b) {
    return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
            std::max(b.top, b.bottom)};
}

}  // namespace

int FirstAlienHit(const std::vector<Alien>& aliens, const HitBox& box) {
    for (std::size_t i = 0; i < aliens.size(); ++i) {
        if (Overlaps(box, HittableBox(aliens[i]))) return static_cast<int>(i);
    }
    return -1;
}

void AlienGrid::Build(const std::vector<Alien>& aliens) {
    const int n = static_cast<int>(aliens.size());
    boxes_.resize(aliens.size());
    gone_.assign(aliens.size(), 0);
    removed_.clear();
    extent_ = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < n; ++i) {
        const HitBox raw = HittableBox(aliens[static_cast<std::size_t>(i)]);
        boxes_[static_cast<std::size_t>(i)] = raw;
        const HitBox b = Spanned(raw);
        extent_.left = std::min(extent_.left, b.left);
        extent_.top = std::min(extent_.top, b.top);
        extent_.right = std::max(extent_.right, b.right);
        extent_.bottom = std::max(extent_.bottom, b.bottom);
    }
    if (n == 0) {
        columns_ = rows_ = 0;
        cellStart_.assign(1, 0);
        cellAliens_.clear();
        return;
    }
    const long long spanX = static_cast<long long>(extent_.right) - extent_.left;
    const long long spanY = static_cast<long long>(extent_.bottom) - extent_.top;
    shift_ = 5;
    while (((spanX >> shift_) + 1) * ((spanY >> shift_) + 1) > kMostCells) ++shift_;
    columns_ = static_cast<int>((spanX >> shift_) + 1);
    rows_ = static_cast<int>((spanY >> shift_) + 1);

    // Counted, then placed: each alien in every cell its box touches, in list order.
    cellStart_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    auto forCells = [&](const HitBox& raw, auto&& f) {
        const HitBox b = Spanned(raw);
        const int c0 = static_cast<int>((static_cast<long long>(b.left) - extent_.left) >> shift_);
        const int c1 = static_cast<int>((static_cast<long long>(b.right) - extent_.left) >> shift_);
        const int r0 = static_cast<int>((static_cast<long long>(b.top) - extent_.top) >> shift_);
        const int r1 = static_cast<int>((static_cast<long long>(b.bottom) - extent_.top) >> shift_);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) f(static_cast<std::size_t>(r) * columns_ + c);
        }
    };
    for (const HitBox& b : boxes_) forCells(b, [&](std::size_t cell) { ++cellStart_[cell + 1]; });
    for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    cellAliens_.resize(static_cast<std::size_t>(cellStart_.back()));
    std::vector<int>& fill = fill_;  // kept: a build allocates nothing once warm
    fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < n; ++i) {
        forCells(boxes_[static_cast<std::size_t>(i)], [&](std::size_t cell) {
            cellAliens_[static_cast<std::size_t>(fill[cell]++)] = i;
        });
    }
}

int AlienGrid::FirstHit(const HitBox& box) const {
    if (columns_ == 0 || !Overlaps(box, extent_)) return -1;
    const long long left = std::max(box.left, extent_.left) - static_cast<long long>(extent_.left);
    const long long right = std::min(box.right, extent_.right) - static_cast<long long>(extent_.left);
    const long long top = std::max(box.top, extent_.top) - static_cast<long long>(extent_.top);
    const long long bottom =
        std::min(box.bottom, extent_.bottom) - static_cast<long long>(extent_.top);
    const int c0 = static_cast<int>(left >> shift_);
    const int c1 = static_cast<int>(right >> shift_);
    const int r0 = static_cast<int>(top >> shift_);
    const int r1 = static_cast<int>(bottom >> shift_);
    int best = INT_MAX;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
            const int end = cellStart_[cell + 1];
            for (int k = cellStart_[cell]; k < end; ++k) {
                const int i = cellAliens_[static_cast<std::size_t>(k)];
                if (i >= best) break;  // a cell lists its aliens in order
                if (gone_[static_cast<std::size_t>(i)]) continue;
                if (Overlaps(box, boxes_[static_cast<std::size_t>(i)])) {
                    best = i;
                    break;
                }
            }
        }
    }
    if (best == INT_MAX) return -1;
    // Its place in the list now: those gone before it no longer stand in front of it.
    const auto before = std::lower_bound(removed_.begin(), removed_.end(), best) - removed_.begin();
    return best - static_cast<int>(before);
}

void AlienGrid::Remove(int index) {
    // From the place in the list to the index at the build: step over those already gone.
    int original = index;
    for (int r : removed_) {
        if (r <= original) {
            ++original;
        } else {
            break;
        }
    }
    gone_[static_cast<std::size_t>(original)] = 1;
    removed_.insert(std::lower_bound(removed_.begin(), removed_.end(), original), original);
}

AlienGrid* CurrentAlienGrid() {
    return gridCurrent ? &theGrid : nullptr;
}

AlienGridScope::AlienGridScope() {
    if (gridCurrent || alienList.size() < gridMinimum) return;
    theGrid.Build(alienList);
    gridCurrent = true;
    owner_ = true;
}

AlienGridScope::~AlienGridScope() {
    if (owner_) gridCurrent = false;
}

void SetAlienGridMinimum(std::size_t aliens) {
    gridMinimum = aliens;
}

std::size_t AlienGridMinimum() {
    return gridMinimum;
}
