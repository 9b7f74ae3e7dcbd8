// What a frame costs: the game's own sprites drawn as the game draws them, the present copy, the
// clear, and one whole title-screen pass, on the headless host (run from the folder of pictures,
// as `make bench` does).

#include <benchmark/benchmark.h>

#include <string>

#include "app/game_flow.h"
#include "app/shell.h"
#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "platform/headless/headless_host.h"
#include "raster/shapes.h"

namespace {

void Start() {
    platform::headless::Reset();
    ResetShellForTest();
    StartUp();
}

// A picture of the game, or the benchmark's end when it is not in the current folder.
raster::Bitmap Picture(benchmark::State& state, const std::string& name) {
    raster::Bitmap b = theCanvas.LoadBitmapFile(name);
    if (!b) state.SkipWithError((name + " not found: run from the assets folder").c_str());
    return b;
}

// Places that walk the whole play area in a fixed order, as sprites spread over it in play, so no
// run gains from drawing over the same few cache lines again and again.
class Places {
public:
    Places(int w, int h) : w_(w), h_(h) {}
    void Next() {
        x_ = (x_ + 97) % (634 - w_);
        y_ = (y_ + 53) % (420 - h_);
    }
    int X() const { return x_; }
    int Y() const { return y_; }

private:
    int w_, h_;
    int x_ = 0;
    int y_ = 0;
};

// A sprite with its mask made once, as the aliens and the player ship draw: args are the
// picture's index in kMasked.
struct Masked {
    const char* file;
    raster::Rect rect;
};
const Masked kMasked[] = {
    {"alien.bmp", {0, 0, 41, 37}}, {"ship.bmp", {0, 1, 25, 40}},  // the player is drawn from row 1
};

void BM_MaskedSprite(benchmark::State& state) {
    Start();
    const Masked& m = kMasked[state.range(0)];
    const raster::Bitmap sprite = Picture(state, m.file);
    const raster::Bitmap mask = theCanvas.MakeMask(sprite, m.rect);
    Places at(m.rect.Width(), m.rect.Height());
    for (auto _ : state) {
        theCanvas.DrawSprite(sprite, mask, at.X(), at.Y(), m.rect);
        at.Next();
    }
    state.SetLabel(m.file);
}
BENCHMARK(BM_MaskedSprite)->Arg(0)->Arg(1);

// A frame of a vertical strip with a mask built for each draw, as the homing missile and its
// lock-on marker drew before their strips kept their masks; every frame of the strip in turn.
struct Strip {
    const char* file;
    int width, frameHeight, frames;
};
const Strip kStrips[] = {
    {"rocket.bmp", 21, 22, 36},
    {"target.bmp", 47, 47, 10},
};

void BM_AutoMaskSprite(benchmark::State& state) {
    Start();
    const Strip& s = kStrips[state.range(0)];
    const raster::Bitmap strip = Picture(state, s.file);
    Places at(s.width, s.frameHeight);
    int frame = 0;
    for (auto _ : state) {
        const int top = frame * s.frameHeight;
        theCanvas.DrawSpriteAutoMask(strip, at.X(), at.Y(), {0, top, s.width, top + s.frameHeight});
        frame = (frame + 1) % s.frames;
        at.Next();
    }
    state.SetLabel(s.file);
}
BENCHMARK(BM_AutoMaskSprite)->Arg(0)->Arg(1);

// The same frames through the masks a SpriteStrip keeps, as the homing missile draws them now.
void BM_StripSprite(benchmark::State& state) {
    Start();
    const Strip& s = kStrips[state.range(0)];
    const SpriteStrip strip(Picture(state, s.file), s.width, s.frameHeight, s.frames, theCanvas);
    Places at(s.width, s.frameHeight);
    int frame = 0;
    for (auto _ : state) {
        theCanvas.DrawSprite(strip, at.X(), at.Y(), strip.FrameRect(frame));
        frame = (frame + 1) % s.frames;
        at.Next();
    }
    state.SetLabel(s.file);
}
BENCHMARK(BM_StripSprite)->Arg(0)->Arg(1);

void BM_PresentCopy(benchmark::State& state) {
    Start();
    for (auto _ : state) theCanvas.Present(false);
}
BENCHMARK(BM_PresentCopy);

// The clear alone, on a bitmap of the back buffer's size: what a present with clearing adds to
// the copy.
void BM_Clear(benchmark::State& state) {
    Start();
    const raster::Rect client = theCanvas.clientRect;
    raster::Bitmap back(client.Width(), client.Height());
    for (auto _ : state) {
        raster::FillRect(back, client, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear);

void BM_PresentWithClear(benchmark::State& state) {
    Start();
    for (auto _ : state) theCanvas.Present(true);
}
BENCHMARK(BM_PresentWithClear);

void BM_TitleScreenFrame(benchmark::State& state) {
    Start();
    const TitlePicture title = LoadTitlePicture();
    if (!title.bitmap) state.SkipWithError("title.bmp not found: run from the assets folder");
    for (auto _ : state) DrawTitleFrame(title);
}
BENCHMARK(BM_TitleScreenFrame);

}  // namespace

BENCHMARK_MAIN();
