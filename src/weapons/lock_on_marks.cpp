/*
 * Records claims as bits in a mask per target, grown on demand.
 */
#include "weapons/lock_on_marks.h"

bool LockOnMarks::ClaimLast(std::size_t target, int frame) {
    // Also keeps the shift below defined: 31 is its largest valid count.
    if (frame < 0 || frame >= kFrames) return true;
    if (target >= claimed_.size()) claimed_.resize(target + 1, 0);
    const std::uint32_t bit = std::uint32_t{1} << frame;
    const bool first = (claimed_[target] & bit) == 0;
    claimed_[target] |= bit;
    return first;
}
