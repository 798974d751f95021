// The browser host: the one web backend, waits that hand the page's event
// loop its turns (Emscripten's Asyncify unwinds the program there and
// resumes it), and the functions the page calls.
#include <emscripten.h>

#include <string>

#include "base/cp866.h"
#include "tui/host.h"
#include "tui/web_backend.h"
#include "tui/web_keys.h"

namespace {

// The JavaScript below is not C++: the formatter would break its operators.
// clang-format off

// The page redraws from the cells when the program has handed it a new screen.
EM_JS(void, page_presented, (), {
    if (Module.kitPresented) Module.kitPresented();
});

// Until a key was pushed (the page calls Module.kitWake) or ms passed; 0 is
// one turn of the event loop without the clamp that timers have.
EM_ASYNC_JS(void, page_wait, (int ms), {
    await new Promise(resolve => {
        let timer = 0;
        const finish = () => {
            if (Module.kitWake !== finish) return;
            Module.kitWake = null;
            clearTimeout(timer);
            resolve();
        };
        Module.kitWake = finish;
        if (ms === 0) {
            const channel = new MessageChannel();
            channel.port1.onmessage = finish;
            channel.port2.postMessage(0);
        } else if (ms > 0) {
            timer = setTimeout(finish, ms);
        }
    });
});

// clang-format on

// A key test of a full-speed run comes every few milliseconds; the page gets
// a turn at most this often, so the run stays fast and a key still stops it
// within a few hundredths of a second.
constexpr auto kTurnEvery = std::chrono::milliseconds(10);
HostClock::time_point last_turn;

void await_key(int timeout_ms) {
    const auto now = HostClock::now();
    if (timeout_ms == 0 && now - last_turn < kTurnEvery) return;
    page_wait(timeout_ms);
    last_turn = HostClock::now();
}

WebBackend& backend() {
    static WebBackend b(WebHostHooks{page_presented, await_key});
    return b;
}

}  // namespace

ScreenBackend* host_default_backend() { return &backend(); }

void host_sleep_until(HostClock::time_point t) {
    for (auto now = HostClock::now(); now < t; now = HostClock::now()) {
        page_wait(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(t - now).count()));
        last_turn = HostClock::now();
    }
}

// What the page calls.
extern "C" {

// A key event; 1 when it is a key of the kit (the page then keeps it from
// the browser), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int kit_web_key(const char* code, const char* key, int mods) {
    const KeyCode k = web_key_code(code, key, static_cast<unsigned>(mods));
    if (!k) return 0;
    backend().push_key(k);
    return 1;
}

// The Unicode glyph of a CP866 byte, for the page's drawing.
EMSCRIPTEN_KEEPALIVE int kit_web_glyph(int byte) {
    const char32_t g = cp866::glyph(static_cast<uint8_t>(byte));
    return g ? static_cast<int>(g) : ' ';
}

EMSCRIPTEN_KEEPALIVE const Cell* kit_web_cells() { return backend().cells(); }

// The hardware cursor: row × 256 + column, or -1 when hidden.
EMSCRIPTEN_KEEPALIVE int kit_web_cursor() {
    const WebBackend& b = backend();
    return b.cursor_visible() && b.is_open() ? b.cursor_row() * 256 + b.cursor_col() : -1;
}

// The screen as text (UTF-8), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kit_web_text() {
    static std::string text;
    text = backend().text();
    return text.c_str();
}
}
