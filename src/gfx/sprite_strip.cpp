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
}

raster::Rect SpriteStrip::FrameRect(int frame) const {
    return {0, frame * frameHeight_, frameWidth_, (frame + 1) * frameHeight_};
}

const raster::Bitmap* SpriteStrip::KeptMask(const raster::Rect& rect) const {
    if (frameHeight_ < 1 || rect.top % frameHeight_ != 0) return nullptr;
    const int frame = rect.top / frameHeight_;
    if (frame < 0 || frame >= FrameCount() || rect != FrameRect(frame)) return nullptr;
    return &masks_[static_cast<std::size_t>(frame)];
}
