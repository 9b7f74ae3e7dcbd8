// What a frame costs: the sprite draws, the present copy and one whole title-screen pass, on the
// headless host (run from the folder of pictures, as `make bench` does).

#include <benchmark/benchmark.h>

#include "app/game_flow.h"
#include "app/shell.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"

namespace {

void Start() {
    platform::headless::Reset();
    ResetShellForTest();
    StartUp();
}

raster::Bitmap AlienLike() {
    raster::Bitmap b(41, 37);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 41; ++x)
            if ((x - 20) * (x - 20) + (y - 18) * (y - 18) < 300) b.SetColor(x, y, 0x40C080);
    return b;
}

void BM_MaskedSprite(benchmark::State& state) {
    Start();
    const raster::Bitmap sprite = AlienLike();
    const raster::Rect rect{0, 0, 41, 37};
    const raster::Bitmap mask = theCanvas.MakeMask(sprite, rect);
    int x = 0;
    for (auto _ : state) {
        theCanvas.DrawSprite(sprite, mask, x, 200, rect);
        x = (x + 7) % 590;
    }
}
BENCHMARK(BM_MaskedSprite);

void BM_AutoMaskSprite(benchmark::State& state) {
    Start();
    const raster::Bitmap strip(21, 792);
    int frame = 0;
    for (auto _ : state) {
        theCanvas.DrawSpriteAutoMask(strip, 300, 200, {0, frame * 22, 21, frame * 22 + 22});
        frame = (frame + 1) % 36;
    }
}
BENCHMARK(BM_AutoMaskSprite);

void BM_PresentCopy(benchmark::State& state) {
    Start();
    for (auto _ : state) theCanvas.Present(false);
}
BENCHMARK(BM_PresentCopy);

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
