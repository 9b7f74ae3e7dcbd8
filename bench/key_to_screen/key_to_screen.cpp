// Key to screen: how long a key press takes to move the player's ship on the screen, in a real
// window under an X server (a measurement, not a test; bench/measure_key_to_screen.sh runs it).
//
//   key_to_screen SHIP.BMP TITLE [PRESSES [FRAMES.TXT]]
//
// The game is in play in the viewable window titled TITLE. The ship is found there once; then a
// strip of the screen around it is read back (XShmGetImage) every fraction of a millisecond.
// PRESSES times (default 100), D and A in turn and 50 to 200 ms apart: a key press through XTest,
// the time until the ship's left edge has moved on the screen, the key released, and the ship left
// to come to rest. Every change of the strip is a frame that reached the screen (the stars in it
// move every frame); the gaps between them are reported too. Given FRAMES.TXT, the time each
// change was first seen goes there, one a line, in microseconds of the system's wall clock (as
// `strace -ttt` gives them), so that the screen's frames can be set beside the game's own calls.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "raster/bitmap.h"
#include "raster/bmp.h"
#include "x11/find_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The ship as the game draws it: rows 1 to 39 of ship.bmp, black transparent.
struct Dot {
    int x, y;
    std::uint32_t p;
};
struct Ship {
    std::vector<Dot> opaque;
    int width = 0, height = 0;
};

Ship ShipOf(const raster::Bitmap& picture) {
    Ship ship;
    ship.width = picture.Width();
    ship.height = 39;
    for (int y = 1; y < 40 && y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (const std::uint32_t p = picture.Row(y)[x] & 0xFFFFFFu; p != 0)
                ship.opaque.push_back({x, y - 1, p});
    return ship;
}

// A rectangle of the screen read back into shared memory.
class Grab {
public:
    Grab(Display* display, int w, int h) : display_(display), w_(w), h_(h) {
        const int screen = DefaultScreen(display);
        image_ =
            XShmCreateImage(display, DefaultVisual(display, screen),
                            static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr,
                            &info_, static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (image_ == nullptr) return;
        info_.shmid =
            shmget(IPC_PRIVATE,
                   static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(h),
                   IPC_CREAT | 0600);
        if (info_.shmid < 0) return;
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        ok_ = info_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &info_);
        XSync(display, False);
        shmctl(info_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    }
    ~Grab() {
        if (ok_) XShmDetach(display_, &info_);
        if (image_ != nullptr) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        if (info_.shmaddr != nullptr && info_.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(info_.shmaddr);
    }
    Grab(const Grab&) = delete;
    Grab& operator=(const Grab&) = delete;

    bool Ok() const { return ok_ && image_->bits_per_pixel == 32; }
    bool Read(int x, int y) {
        return XShmGetImage(display_, DefaultRootWindow(display_), image_, x, y, AllPlanes) != 0;
    }
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
        const char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
        std::uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        return p & 0xFFFFFFu;
    }
    const char* Data() const { return image_->data; }
    std::size_t Bytes() const {
        return static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(h_);
    }

private:
    Display* display_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
    int w_, h_;
    bool ok_ = false;
};

// How much of the ship shows with its corner at (x, y) of the grab: 0 to 1.
double Shown(const Grab& g, const Ship& ship, int x, int y) {
    long same = 0;
    for (const Dot& d : ship.opaque) same += g.At(x + d.x, y + d.y) == d.p;
    return static_cast<double>(same) / static_cast<double>(ship.opaque.size());
}

// The ship's left edge within `reach` of `near` on row y of the grab, or -1 when it is not there:
// the place that shows most of it, if that is most of it (an alien shot may lie over a part).
int ShipX(const Grab& g, const Ship& ship, int y, int near, int reach, int w) {
    double best = 0.0;
    int at = -1;
    for (int x = std::max(0, near - reach); x <= std::min(w - ship.width, near + reach); ++x) {
        const double s = Shown(g, ship, x, y);
        if (s > best) {
            best = s;
            at = x;
        }
    }
    return best >= 0.8 ? at : -1;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

void Report(const char* what, const std::vector<double>& v) {
    if (v.empty()) {
        std::printf("%s: none\n", what);
        return;
    }
    std::printf("%s: %zu, min %.1f ms, median %.1f ms, p95 %.1f ms, max %.1f ms\n", what, v.size(),
                Quantile(v, 0.0), Quantile(v, 0.5), Quantile(v, 0.95), Quantile(v, 1.0));
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "key_to_screen: %s\n", why.c_str());
    return 1;
}

// The measure itself, over an open display.
int Measure(Display* display, const Ship& ship, int wx, int wy, int ww, int wh, int presses,
            const char* framesPath) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        return Fail("the X server has no XTest");
    if (!XShmQueryExtension(display)) return Fail("the X server has no MIT-SHM");
    // XTest presses stand for a player's, so the server's key repeat stays as it is set; each
    // press here is far shorter than the repeat's delay.

    // The ship, anywhere in the window.
    int shipX = -1, shipY = -1;
    {
        Grab whole(display, ww, wh);
        if (!whole.Ok() || !whole.Read(wx, wy)) return Fail("cannot read the window back");
        double best = 0.0;
        const Dot& anchor = ship.opaque.front();
        for (int y = 0; y + ship.height <= wh; ++y)
            for (int x = 0; x + ship.width <= ww; ++x) {
                if (whole.At(x + anchor.x, y + anchor.y) != anchor.p) continue;
                const double s = Shown(whole, ship, x, y);
                if (s > best) {
                    best = s;
                    shipX = x;
                    shipY = y;
                }
            }
        if (best < 0.95) return Fail("no ship in the window (is the game in play?)");
    }
    // The strip: the ship's rows and a margin, the window's whole width.
    constexpr int kMargin = 8;
    const int stripTop = std::max(0, shipY - kMargin);
    const int stripH = std::min(wh - stripTop, ship.height + 2 * kMargin);
    const int rowInStrip = shipY - stripTop;
    Grab strip(display, ww, stripH);
    if (!strip.Ok()) return Fail("cannot read the strip back");
    std::vector<char> last(strip.Bytes());

    std::vector<Clock::time_point> frames;  // when each change of the strip was first seen
    int x = shipX;                          // where the ship was last seen
    std::vector<double> pollGaps;           // between the ends of successive reads: the resolution
    Clock::time_point lastRead{};
    // Reads the strip once; true when it changed, and then the ship's place is read again.
    auto poll = [&]() {
        if (!strip.Read(wx, wy + stripTop)) return false;
        const Clock::time_point now = Clock::now();
        if (lastRead != Clock::time_point{}) pollGaps.push_back(Ms(now - lastRead));
        lastRead = now;
        if (std::memcmp(strip.Data(), last.data(), last.size()) == 0) return false;
        std::memcpy(last.data(), strip.Data(), last.size());
        frames.push_back(now);
        const int seen = ShipX(strip, ship, rowInStrip, x, 12, ww);
        if (seen >= 0) x = seen;
        return true;
    };
    auto pollFor = [&](double ms) {
        const Clock::time_point end =
            Clock::now() + std::chrono::microseconds(static_cast<long>(ms * 1000));
        while (Clock::now() < end) {
            poll();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };
    // Polls until the ship has stood still over three frames in a row.
    auto settle = [&]() {
        int still = 0;
        int was = x;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        while (still < 3 && Clock::now() < end) {
            if (poll()) {
                still = x == was ? still + 1 : 0;
                was = x;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    };

    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_d), XKeysymToKeycode(display, XK_a)};
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> gap(50.0, 200.0);
    std::vector<double> latencies;
    int lateFrames = 0;  // presses after which a frame reached the screen without the move
    int missed = 0;
    pollFor(100.0);
    settle();
    const std::size_t firstFrame = frames.size();
    for (int i = 0; i < presses; ++i) {
        pollFor(gap(random));
        const int from = x;
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, keys[i % 2], True, CurrentTime);
        XFlush(display);
        bool moved = false;
        std::size_t framesWithout = 0;
        while (Clock::now() - pressed < std::chrono::milliseconds(500)) {
            if (poll()) {
                if (x != from) {
                    latencies.push_back(Ms(frames.back() - pressed));
                    moved = true;
                    break;
                }
                ++framesWithout;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        XTestFakeKeyEvent(display, keys[i % 2], False, CurrentTime);
        XFlush(display);
        if (!moved) ++missed;
        if (moved && framesWithout > 0) ++lateFrames;
        settle();
    }
    std::vector<double> gaps;
    for (std::size_t k = firstFrame + 1; k < frames.size(); ++k)
        gaps.push_back(Ms(frames[k] - frames[k - 1]));

    std::printf(
        "presses %d, D and A in turn, 50 to 200 ms apart; the ship at (%d, %d) of the window\n",
        presses, shipX, shipY);
    Report("key to screen", latencies);
    std::printf("presses after which a frame without the move reached the screen first: %d\n",
                lateFrames);
    if (missed > 0) std::printf("presses the ship did not answer within 500 ms: %d\n", missed);
    Report("gaps between frames reaching the screen", gaps);
    const auto over = [&](double ms) {
        return std::count_if(gaps.begin(), gaps.end(), [ms](double g) { return g > ms; });
    };
    std::printf("gaps over 17 ms: %ld (over 16 ms: %ld, over 18 ms: %ld, over 20 ms: %ld)\n",
                over(17.0), over(16.0), over(18.0), over(20.0));
    std::printf("reads of the strip: %zu, median %.2f ms apart, p99 %.2f ms, longest %.2f ms\n",
                pollGaps.size() + 1, Quantile(pollGaps, 0.5), Quantile(pollGaps, 0.99),
                Quantile(pollGaps, 1.0));
    if (framesPath != nullptr) {
        // The wall clock less the steady one, taken once: the run is too short for them to part.
        const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        const auto steady =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
        std::FILE* f = std::fopen(framesPath, "w");
        if (f == nullptr) return Fail(std::string("cannot write ") + framesPath);
        for (std::size_t k = firstFrame; k < frames.size(); ++k) {
            const auto at =
                std::chrono::duration_cast<std::chrono::microseconds>(frames[k].time_since_epoch());
            std::fprintf(f, "%lld\n", static_cast<long long>((at - steady + wall).count()));
        }
        std::fclose(f);
    }
    return missed == presses ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s SHIP.BMP TITLE [PRESSES [FRAMES.TXT]]\n", argv[0]);
        return 2;
    }
    const raster::Bitmap picture = raster::LoadBmp(argv[1]);
    if (!picture) return Fail(std::string("cannot read ") + argv[1]);
    const Ship ship = ShipOf(picture);
    const int presses = argc >= 4 ? std::atoi(argv[3]) : 100;
    if (presses < 1) return Fail("bad count of presses");

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return Fail("no X display");
    x11::Area window;
    int status = 1;
    if (!x11::AreaOf(display, x11::FindViewable(display, DefaultRootWindow(display), argv[2]),
                     window)) {
        Fail(std::string("no window titled ") + argv[2]);
    } else if (window.width < ship.width || window.height < ship.height) {
        Fail("the window is smaller than the ship");
    } else {
        status = Measure(display, ship, window.x, window.y, window.width, window.height, presses,
                         argc == 5 ? argv[4] : nullptr);
    }
    XCloseDisplay(display);
    return status;
}
