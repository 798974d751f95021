#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "tui/headless_backend.h"
#include "tui/web_backend.h"
#include "tui/web_keys.h"
#include "tui/window.h"

namespace {

using namespace web_mod;

struct KeyCase {
    const char* code;
    const char* key;
    unsigned mods;
    KeyCode expected;
};

// Every key the programs use, as a browser reports it (`code`, `key`,
// modifiers), and the PC code the terminal backend gives for the same key.
const KeyCase kProgramKeys[] = {
    {"F1", "F1", 0, key::F1},
    {"F2", "F2", 0, key::F2},
    {"F3", "F3", 0, key::F3},
    {"F4", "F4", 0, key::F4},
    {"F7", "F7", 0, key::F7},
    {"F8", "F8", 0, key::F8},
    {"F9", "F9", 0, key::F9},
    {"F10", "F10", 0, key::F10},
    {"F8", "F8", ctrl, key::CtrlF8},
    {"F9", "F9", ctrl, key::CtrlF9},
    {"F1", "F1", alt, key::AltF1},
    {"F4", "F4", alt, key::AltF4},
    {"F8", "F8", alt, key::AltF8},
    {"F9", "F9", alt, key::AltF9},
    // The rest of the function keys' and Alt+digit's forms, as the terminal gives them.
    {"F5", "F5", shift, 0x5800},
    {"F11", "F11", 0, 0x8500},
    {"F12", "F12", ctrl, 0x8A00},
    {"F12", "F12", alt | ctrl, 0x8C00},
    {"Digit1", "1", alt, 0x7800},
    {"Digit0", "0", alt, 0x8100},
    // Alt+letter by the key's place, whatever character the layout or the
    // system (macOS: "ç", "≈") makes of it.
    {"KeyC", "ç", alt, key::AltC},
    {"KeyF", "f", alt, key::AltF},
    {"KeyG", "g", alt, key::AltG},
    {"KeyL", "l", alt, key::AltL},
    {"KeyM", "m", alt, key::AltM},
    {"KeyO", "o", alt, key::AltO},
    {"KeyP", "p", alt, key::AltP},
    {"KeyQ", "q", alt, key::AltQ},
    {"KeyR", "к", alt, key::AltR},
    {"KeyS", "s", alt, key::AltS},
    {"KeyX", "≈", alt, key::AltX},
    {"KeyX", "X", alt | shift, key::AltX},
    {"KeyG", "g", ctrl, key::CtrlG},
    {"ArrowUp", "ArrowUp", 0, key::Up},
    {"ArrowDown", "ArrowDown", 0, key::Down},
    {"ArrowLeft", "ArrowLeft", 0, key::Left},
    {"ArrowRight", "ArrowRight", 0, key::Right},
    {"PageUp", "PageUp", 0, key::PgUp},
    {"PageDown", "PageDown", 0, key::PgDn},
    {"Home", "Home", 0, key::Home},
    {"End", "End", 0, key::End},
    {"Insert", "Insert", 0, key::Ins},
    {"Delete", "Delete", 0, key::Del},
    {"Tab", "Tab", 0, key::Tab},
    {"Tab", "Tab", shift, key::ShiftTab},
    {"Enter", "Enter", 0, key::Enter},
    {"NumpadEnter", "Enter", 0, key::Enter},
    {"Escape", "Escape", 0, key::Esc},
    {"Backspace", "Backspace", 0, key::Backspace},
    {"Space", " ", 0, key::Space},
    {"NumpadAdd", "+", 0, key::KeypadPlus},
    {"NumpadSubtract", "-", 0, key::KeypadMinus},
    // Typed characters: the character with its scan code, as the terminal
    // gives them; Cyrillic as its CP866 byte.
    {"KeyA", "a", 0, 0x1E61},
    {"KeyA", "A", shift, 0x1E41},
    {"Digit5", "5", 0, 0x0635},
    {"Equal", "+", shift, 0x0D2B},
    {"Minus", "-", 0, 0x0C2D},
    {"Semicolon", "ж", 0, 0x00A6},
    {"Period", "ю", 0, 0x00EE},
    {"KeyH", "р", 0, 0x00E0},
};

TEST(WebKeys, EveryProgramKeyGivesItsPcCode) {
    for (const KeyCase& c : kProgramKeys)
        EXPECT_EQ(web_key_code(c.code, c.key, c.mods), c.expected) << c.code << " " << c.key << " " << c.mods;
}

TEST(WebKeys, EventsThatAreNoKeyOfTheKitAreLeftToTheBrowser) {
    const KeyCase none[] = {
        {"ShiftLeft", "Shift", shift, 0},
        {"ControlLeft", "Control", ctrl, 0},
        {"AltLeft", "Alt", alt, 0},
        {"CapsLock", "CapsLock", 0, 0},
        {"KeyC", "c", meta, 0},         // copy on macOS
        {"KeyV", "v", ctrl | meta, 0},  // neither the kit's nor a character
        {"Digit1", "1", ctrl, 0},
        {"F13", "F13", 0, 0},
        {"KeyE", "€", 0, 0},  // no CP866 byte
        {"Unidentified", "Unidentified", 0, 0},
        {"", "", 0, 0},
    };
    for (const KeyCase& c : none) EXPECT_EQ(web_key_code(c.code, c.key, c.mods), 0) << c.code << " " << c.key;
}

// The test's host: what the backend asked for, and a key that "arrives"
// during the n-th wait.
std::vector<int> waits;
WebBackend* arriving_to = nullptr;
size_t arrive_at_wait = 0;
int presents = 0;

void record_wait(int timeout_ms) {
    waits.push_back(timeout_ms);
    if (arriving_to && waits.size() == arrive_at_wait) arriving_to->push_key(key::F7);
}
void count_present() { ++presents; }

class WebBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        waits.clear();
        arriving_to = nullptr;
        presents = 0;
    }
    WebBackend web{WebHostHooks{count_present, record_wait}};
};

TEST_F(WebBackendTest, KeysComeInTheOrderPushedWithoutWaiting) {
    web.push_key(key::F7);
    web.push_key(key::AltX);
    KeyCode k = 0;
    ASSERT_TRUE(web.wait_key(k, -1));
    EXPECT_EQ(k, key::F7);
    ASSERT_TRUE(web.wait_key(k, 0));
    EXPECT_EQ(k, key::AltX);
    EXPECT_TRUE(waits.empty());
}

TEST_F(WebBackendTest, WaitsGiveThePageItsTurnsUntilAKeyOrTheTimeout) {
    KeyCode k = 0;
    // A poll gives the page one turn and then says no key.
    EXPECT_FALSE(web.wait_key(k, 0));
    EXPECT_EQ(waits, std::vector<int>{0});
    // A key that arrives during a poll's turn is taken by that poll.
    waits.clear();
    arriving_to = &web;
    arrive_at_wait = 1;
    ASSERT_TRUE(web.wait_key(k, 0));
    EXPECT_EQ(k, key::F7);
    // Waiting for ever: until the page pushed a key, however many turns.
    waits.clear();
    arrive_at_wait = 3;
    ASSERT_TRUE(web.wait_key(k, -1));
    EXPECT_EQ(waits, (std::vector<int>{-1, -1, -1}));
    // A timeout: each turn no longer than the time left, then no key.
    waits.clear();
    arriving_to = nullptr;
    EXPECT_FALSE(web.wait_key(k, 5));
    ASSERT_FALSE(waits.empty());
    for (int w : waits) EXPECT_TRUE(w > 0 && w <= 5) << w;
}

// Draws a framed window with Cyrillic text and the PC glyphs.
void draw_sample() {
    scr_set_attr(0x1E);
    scr_fill(make_cell(0xB0, 0x17), 0, 0, kScreenRows - 1, kScreenCols - 1);
    window_draw_frame(frames::raised, 3, 5, 8, 40);
    scr_move(4, 7);
    scr_puts(cp866::from_utf8("Регистры: A=3Fh ► ◄ √ ■").c_str());
    scr_move(24, 0);
    scr_set_attr(0x70);
    scr_puts(cp866::from_utf8(" F10 - меню").c_str());
    scr_flush();
}

TEST_F(WebBackendTest, ShowsTheCellsAndTheTextOfTheHeadlessGrid) {
    std::vector<Cell> headless_cells;
    std::vector<std::string> headless_rows;
    {
        HeadlessScreen screen;
        draw_sample();
        headless_cells = screen_shot();
        for (int r = 0; r < kScreenRows; ++r) headless_rows.push_back(screen_text(r));
    }
    scr_set_backend(&web);
    ASSERT_TRUE(scr_open());
    draw_sample();
    const std::vector<Cell> shown(web.cells(), web.cells() + kScreenRows * kScreenCols);
    const std::string text = web.text();
    scr_close();
    scr_set_backend(nullptr);

    EXPECT_EQ(shown, headless_cells);
    std::string expected;
    for (int r = 0; r < kScreenRows; ++r) expected += (r ? "\n" : "") + headless_rows[r];
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("┌────"), std::string::npos);
    EXPECT_NE(text.find("Регистры: A=3Fh ► ◄ √ ■"), std::string::npos);
    EXPECT_GT(presents, 0);
}

}  // namespace
