#pragma once
// The part of Google Benchmark's interface that bench/game_frame_bench.cpp uses, for its build
// in the browser, where Google Benchmark is not at hand: each benchmark runs five times for about
// a second; printed is the median of the five means of one iteration's measured time.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kMicrosecond };

class State {
public:
    explicit State(double seconds) : budget_(seconds * 1000.0) {}
    // What the loop's variable holds: nothing, and no warning for leaving it unused.
    struct [[maybe_unused]] Value {};
    struct Iterator {
        State* state;
        bool operator!=(const Iterator&) const { return state->KeepRunning(); }
        void operator++() {}
        Value operator*() const { return {}; }
    };
    Iterator begin() {
        Resume();
        return {this};
    }
    Iterator end() { return {this}; }
    void PauseTiming() { measured_ += emscripten_get_now() - since_; }
    void ResumeTiming() { Resume(); }
    void SkipWithError(const char* message) {
        error_ = message;
        budget_ = 0;
    }
    std::map<std::string, double> counters;
    double MeanMs() const { return iterations_ > 0 ? measured_ / iterations_ : 0; }
    const std::string& Error() const { return error_; }

private:
    void Resume() { since_ = emscripten_get_now(); }
    bool KeepRunning() {
        measured_ += emscripten_get_now() - since_;
        if (measured_ >= budget_ || !error_.empty()) return false;
        ++iterations_;
        Resume();
        return true;
    }
    double budget_;
    double measured_ = 0;
    double since_ = 0;
    long iterations_ = 0;
    std::string error_;
};

struct Registered {
    const char* name;
    void (*run)(State&);
    Registered* Unit(TimeUnit) { return this; }
};

inline std::vector<Registered>& All() {
    static std::vector<Registered> all;
    return all;
}

inline Registered* Register(const char* name, void (*run)(State&)) {
    All().push_back({name, run});
    return &All().back();
}

template <class T>
void DoNotOptimize(T const& value) {
    asm volatile("" : : "r"(value) : "memory");
}
inline void ClobberMemory() {
    asm volatile("" : : : "memory");
}

inline int RunAll() {
    // The page gets its turn first: the program is built with ASYNCIFY as the game is, so its
    // code carries the same instrumentation.
    emscripten_sleep(0);
    for (const Registered& r : All()) {
        std::vector<double> means;
        std::string error;
        for (int i = 0; i < 5 && error.empty(); ++i) {
            State state(1.0);
            r.run(state);
            means.push_back(state.MeanMs());
            error = state.Error();
        }
        if (!error.empty()) {
            std::printf("%s: %s\n", r.name, error.c_str());
            continue;
        }
        std::sort(means.begin(), means.end());
        std::printf("%s: %.0f us (median of 5; %.0f to %.0f)\n", r.name, means[2] * 1000.0,
                    means.front() * 1000.0, means.back() * 1000.0);
    }
    return 0;
}

}  // namespace benchmark

#define ZX_BENCH_CAT2(a, b) a##b
#define ZX_BENCH_CAT(a, b) ZX_BENCH_CAT2(a, b)
#define BENCHMARK(fn)                                                     \
    static ::benchmark::Registered* ZX_BENCH_CAT(registered_, __LINE__) = \
        ::benchmark::Register(#fn, fn)
#define BENCHMARK_MAIN()              \
    int main() {                      \
        return ::benchmark::RunAll(); \
    }
