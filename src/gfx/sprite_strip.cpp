/*
 * Prepares a picture of stacked frames for drawing: the constructor makes a mask for each frame,
 * then runs as well if no pixel has its top byte set. The number of masks is the frame count. The
 * runs are either absent or one for each mask, and a null from FrameRuns sends the canvas to the
 * whole mask.
 */
#include "gfx/sprite_strip.h"

#include <utility>

#include "gfx/canvas.h"

SpriteStrip::SpriteStrip(raster::Bitmap picture, int frameWidth, int frameHeight, int frames,
                         const Canvas& canvas)
    : picture_(std::move(picture)), frameWidth_(frameWidth), frameHeight_(frameHeight) {
    // No picture draws nothing, so it needs no masks.
    if (!picture_ || frameWidth < 1 || frameHeight < 1) return;
    masks_.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) masks_.push_back(canvas.MakeMask(picture_, FrameRect(i)));

    for (int y = 0; y < picture_.Height(); ++y) {
        const raster::Pixel* row = picture_.Row(y);
        for (int x = 0; x < picture_.Width(); ++x)
            if ((row[x] & 0xFF000000u) != 0) return;
    }
    // A gap shorter than this is drawn through: a run costs about as much as a few pixels.
    constexpr int kShortGap = 4;
    runs_.reserve(masks_.size());
    for (int i = 0; i < FrameCount(); ++i) {
        const raster::Rect rect = FrameRect(i);
        runs_.push_back(raster::MakeMaskedRuns(masks_[static_cast<std::size_t>(i)], picture_,
                                               rect.left, rect.top, frameWidth_, frameHeight_,
                                               kShortGap));
    }
}

raster::Rect SpriteStrip::FrameRect(int frame) const {
    return {0, frame * frameHeight_, frameWidth_, (frame + 1) * frameHeight_};
}

int SpriteStrip::FrameOf(const raster::Rect& rect) const {
    // The height test comes first because an empty strip has height 0, which must not reach the %.
    // With frames 20 high, top 40 means frame 2 if the whole rectangle matches, and top 50 gives
    // -1.
    if (frameHeight_ < 1 || rect.top % frameHeight_ != 0) return -1;
    const int frame = rect.top / frameHeight_;
    if (frame < 0 || frame >= FrameCount() || rect != FrameRect(frame)) return -1;
    return frame;
}

const raster::MaskedRuns* SpriteStrip::FrameRuns(int frame) const {
    if (frame < 0 || static_cast<std::size_t>(frame) >= runs_.size()) return nullptr;
    return &runs_[static_cast<std::size_t>(frame)];
}
