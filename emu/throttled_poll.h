// A key test cheap enough for every instruction of a full-speed run: an
// instruction countdown, and when it runs out a look at the host clock; the
// real test (e.g. kbd_peek) runs only when about 2 ms have passed since the
// last one. The countdown adapts so that the clock is read about every
// 0.25-1 ms (in the browser 2-8 ms) whatever the emulation speed. The first expiry (after the first
// instruction) always makes the real test, so a key that waits already stops
// a run at once.
//
//   ThrottledPoll poll([] { return kbd_peek() != 0; });
//   while (...) { execute_instruction(...); if (poll()) break; }
//
// A loop that keeps its own countdown in a register calls expired() when it
// reaches 0 and reloads it from interval().
#pragma once

#include <chrono>
#include <cstdint>

template <class Peek>
class ThrottledPoll {
public:
    using Clock = std::chrono::steady_clock;

    explicit ThrottledPoll(Peek peek) : peek_(peek) {}

    // True when the real test says a key waits.
    __attribute__((always_inline)) bool operator()() {
        if (--countdown_ != 0) [[likely]]
            return false;
        const bool key = expired();
        countdown_ = interval_;
        return key;
    }

    // The countdown ran out: adapt the interval, and make the real test when
    // it is due. True when a key waits.
    bool expired() {
        const auto now = Clock::now();
        const auto since_check = now - last_check_;
        last_check_ = now;
        counted_ += interval_;
        if (since_check < kClockAtLeast && interval_ < (1u << 24)) interval_ *= 2;
        else if (since_check > kClockAtMost && interval_ > 1) interval_ /= 2;
        if (!first_ && now - last_poll_ < std::chrono::microseconds(2000)) return false;
        first_ = false;
        last_poll_ = now;
        return static_cast<bool>(peek_());
    }

    // Instructions to count down before the next expired().
    uint32_t interval() const { return interval_; }
    // Calls counted by finished countdowns, plus `remaining` of the current one.
    uint64_t calls(uint32_t remaining) const { return counted_ + interval_ - remaining; }

private:
    // How often the clock is read. In the browser the page gets its turn at
    // most every 10 ms anyway, and each count there ends a slice of the
    // full-speed loop, which copies the memory in and out: longer ones.
#ifdef __EMSCRIPTEN__
    static constexpr auto kClockAtLeast = std::chrono::microseconds(2000),
                          kClockAtMost = std::chrono::microseconds(8000);
#else
    static constexpr auto kClockAtLeast = std::chrono::microseconds(250),
                          kClockAtMost = std::chrono::microseconds(1000);
#endif
    Peek peek_;
    uint32_t countdown_ = 1;
    uint32_t interval_ = 1;
    uint64_t counted_ = 0;
    bool first_ = true;
    Clock::time_point last_check_ = Clock::now();
    Clock::time_point last_poll_ = last_check_;
};
