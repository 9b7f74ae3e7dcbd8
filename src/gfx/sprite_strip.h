#pragma once
// A picture of equal frames stacked top to bottom, drawn one frame at a time with pure black
// transparent, and the mask of each of its frames kept with it: made once when the picture is
// loaded and released with it, so that drawing a frame makes no mask. With each mask it keeps the
// frame as a draw reads it (raster::MaskedRuns): only the stretches of its rows that a draw
// changes.

#include <vector>

#include "raster/bitmap.h"
#include "raster/blit.h"

class Canvas;

class SpriteStrip {
public:
    SpriteStrip() = default;  // no picture: draws nothing
    // Frame i is the rectangle (0, i * frameHeight, frameWidth, (i + 1) * frameHeight) of the
    // picture; the first `frames` of them get a mask, made by the canvas's MakeMask. A picture
    // shorter than that (a player's own) still gets them all, as MakeMask takes what lies outside
    // the picture as black.
    SpriteStrip(raster::Bitmap picture, int frameWidth, int frameHeight, int frames,
                const Canvas& canvas);

    const raster::Bitmap& Picture() const { return picture_; }
    int FrameCount() const { return static_cast<int>(masks_.size()); }
    raster::Rect FrameRect(int frame) const;
    const raster::Bitmap& FrameMask(int frame) const { return masks_.at(frame); }
    // The frame this rectangle is, or -1 when it is none of the kept ones.
    int FrameOf(const raster::Rect& rect) const;
    // The frame as a draw reads it; null when the picture holds a pixel with a top byte, which
    // only the whole mask draws exactly.
    const raster::MaskedRuns* FrameRuns(int frame) const;

private:
    raster::Bitmap picture_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::vector<raster::Bitmap> masks_;
    std::vector<raster::MaskedRuns> runs_;  // one a frame, or none
};
