// A key test cheap enough to make after every instruction of a full-speed
// run: it counts instructions down and, when the count runs out, looks at the
// host clock; the real test (e.g. kbd_peek) runs only when about 2 ms have
// passed since the last one. The count adapts so the clock is read roughly
// every 0.25-1 ms whatever the emulation speed.
//
//   auto poll = ThrottledPoll([] { return kbd_peek() != 0; });
//   fast_run(machine, memory, poll);
#pragma once

#include <chrono>
#include <cstdint>

template <class Peek>
class ThrottledPoll {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kPollEvery = std::chrono::microseconds(2000);

    explicit ThrottledPoll(Peek peek) : peek_(peek) {}

    // True when the real test says a key waits. The first call makes the
    // real test at once, so a key that waits already stops a run at once.
    [[gnu::always_inline]] bool operator()() {
        if (--countdown_ != 0) [[likely]] return false;
        return expired();
    }

private:
    bool expired() {
        const auto now = Clock::now();
        const auto since_check = now - last_check_;
        last_check_ = now;
        if (since_check < std::chrono::microseconds(250) && interval_ < (1u << 24)) interval_ *= 2;
        else if (since_check > std::chrono::microseconds(1000) && interval_ > 1) interval_ /= 2;
        countdown_ = interval_;
        if (!first_ && now - last_poll_ < kPollEvery) return false;
        first_ = false;
        last_poll_ = now;
        return static_cast<bool>(peek_());
    }

    Peek peek_;
    uint32_t countdown_ = 1;
    uint32_t interval_ = 256;
    bool first_ = true;
    Clock::time_point last_check_ = Clock::now();
    Clock::time_point last_poll_ = last_check_;
};
