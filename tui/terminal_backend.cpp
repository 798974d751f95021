#include "tui/terminal_backend.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "tui/curses_api.h"
#include "tui/key_decoder.h"
#include "tui/terminal_colors.h"
#include "tui/terminal_guard.h"
#include "tui/terminal_keys.h"
#include "tui/terminfo_queries.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEscDelayMs = 25;

class TerminalBackend final : public ScreenBackend {
public:
    bool open() override;
    void close() override;
    void present(const Cell* cells, ScreenSize size, int cursor_row, int cursor_col, bool cursor_visible) override;
    bool wait_key(KeyCode& key, int timeout_ms) override;
    void bell() override { beep(); }
    bool restores_earlier_screen() const override { return alternate_screen_; }
    ScreenSize size() override { return screen_ ? ScreenSize{LINES, COLS} : ScreenSize{}; }

    // Gives the terminal back; safe to call twice and from a signal handler.
    void restore();
    // One input event from curses (resize and resume handled on the way).
    bool read_event(int& event, int timeout_ms);

private:
    void set_up_modes();
    void check_resume();
    void on_resize();
    void draw_all();
    void draw_cell(int index);
    void place_cursor();
    void show_notice();
    void arm_guard();
    bool terminal_too_small() const { return LINES < kMinRows || COLS < kScreenCols; }

    SCREEN* screen_ = nullptr;
    bool active_ = false;  // the terminal is ours (not given back)
    bool too_small_ = false;
    bool alternate_screen_ = false;
    bool shown_valid_ = false;
    bool resized_ = false;  // a resize not yet told to the screen layer
    ScreenSize size_;       // of want_ and shown_
    std::vector<Cell> want_, shown_;
    int cursor_row_ = 0, cursor_col_ = 0;
    bool cursor_visible_ = true;
    int cursor_state_ = -1;  // what curs_set was last given
    TerminalColors colors_;
    KeyDecoder decoder_;
    int input_timeout_ = -2;    // what wtimeout was last given (-2: not yet)
    termios shell_modes_ = {};  // the line modes found at open
};

TerminalBackend g_terminal;

void restore_terminal() { g_terminal.restore(); }

// Follow-up input for the decoder.
class CursesSource : public KeyInputSource {
public:
    bool next(int& input, int timeout_ms) override { return g_terminal.read_event(input, timeout_ms); }
};

// The keys that count while the too-small notice hides the screen: they
// leave, and need no screen to be seen.
bool acts_under_notice(KeyCode k) { return k == key::AltX || k == key::AltQ || k == key::Esc; }

bool unknown_terminal() {
    const char* term = std::getenv("TERM");
    std::string msg = "Экран недоступен: неизвестный тип терминала \"" + std::string(term ? term : "") + "\".\n";
    std::fputs(msg.c_str(), stderr);
    return false;
}

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool TerminalBackend::open() {
    std::setlocale(LC_CTYPE, "");
    if (!utf8_locale()) {
        // Said in ASCII: a terminal that is not UTF-8 could not show Cyrillic.
        std::fprintf(stderr,
                     "The screen needs a UTF-8 terminal, but the character set is %s.\n"
                     "Set a UTF-8 locale, for example: export LANG=C.UTF-8\n",
                     nl_langinfo(CODESET));
        return false;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("Экран недоступен: ввод и вывод должны быть терминалом.\n", stderr);
        return false;
    }
    if (!terminal_can_address_cursor(STDOUT_FILENO)) return unknown_terminal();
    tcgetattr(STDOUT_FILENO, &shell_modes_);
    // Before newterm, so that curses leaves these signals to us.
    terminal_guard_install(restore_terminal);
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
        terminal_guard_remove();
        return unknown_terminal();
    }
    set_term(screen_);
    input_timeout_ = -2;
    arm_guard();  // curses has taken the terminal: from now on a signal gives it back
    alternate_screen_ = terminal_has_alternate_screen();
    if (has_colors()) start_color();
    colors_.reset(has_colors() ? COLORS : 0, has_colors() ? COLOR_PAIRS : 0);
    if (!std::getenv("ESCDELAY")) set_escdelay(kEscDelayMs);
    active_ = true;
    set_up_modes();
    register_terminal_keys(decoder_);
    cursor_state_ = -1;
    shown_valid_ = false;
    too_small_ = terminal_too_small();
    if (too_small_) show_notice();
    return true;
}

void TerminalBackend::set_up_modes() {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);  // also application keypad mode, for keypad + and -
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
}

void TerminalBackend::arm_guard() { terminal_guard_arm(STDOUT_FILENO, terminal_give_back_bytes(), shell_modes_); }

void TerminalBackend::restore() {
    if (!active_) return;
    active_ = false;
    terminal_guard_disarm();
    keypad(stdscr, FALSE);
    curs_set(1);
    cursor_state_ = -1;
    endwin();
    std::fflush(stdout);
}

void TerminalBackend::close() {
    if (!screen_) return;
    restore();
    terminal_guard_remove();
    delscreen(screen_);
    screen_ = nullptr;
}

void TerminalBackend::check_resume() {
    if (!screen_ || !terminal_guard_resumed()) return;
    if (!active_) {
        arm_guard();
        reset_prog_mode();
        active_ = true;
        set_up_modes();
    }
    cursor_state_ = -1;
    on_resize();
}

void TerminalBackend::on_resize() {
    resized_ = true;
    too_small_ = terminal_too_small();
    clearok(curscr, TRUE);
    if (too_small_) {
        show_notice();
        return;
    }
    draw_all();
}

void TerminalBackend::show_notice() {
    werase(stdscr);
    const wchar_t* lines[] = {L"Окно терминала меньше 80 × 24.", L"Увеличьте его, чтобы продолжить."};
    for (int i = 0; i < 2; ++i) mvwaddnwstr(stdscr, i, 0, lines[i], COLS > 0 ? COLS : 1);
    if (cursor_state_ != 0 && curs_set(0) != ERR) cursor_state_ = 0;
    wrefresh(stdscr);
    shown_valid_ = false;
}

void TerminalBackend::draw_cell(int index) {
    Cell cell = want_[index];
    char32_t g = cp866::glyph(cell_char(cell));
    wchar_t text[2] = {static_cast<wchar_t>(g), 0};
    if (wcwidth(text[0]) != 1) text[0] = L'?';
    TerminalStyle s = colors_.style(cell_attr(cell));
    attr_t a = A_NORMAL;
    if (s.bold) a |= A_BOLD;
    if (s.reverse) a |= A_REVERSE;
    cchar_t cc;
    setcchar(&cc, text, a, s.pair, nullptr);
    // Cells beyond the terminal (it shrank since the buffer was laid out) are left out.
    const int row = index / size_.cols, col = index % size_.cols;
    if (row < LINES && col < COLS) mvwadd_wch(stdscr, row, col, &cc);
    shown_[index] = cell;
}

void TerminalBackend::draw_all() {
    werase(stdscr);
    shown_.assign(want_.size(), 0);
    for (int i = 0; i < static_cast<int>(want_.size()); ++i) draw_cell(i);
    shown_valid_ = true;
    place_cursor();
}

void TerminalBackend::place_cursor() {
    int want = cursor_visible_ ? 1 : 0;
    if (want != cursor_state_ && curs_set(want) != ERR) cursor_state_ = want;
    wmove(stdscr, cursor_row_, cursor_col_);
    wrefresh(stdscr);
}

void TerminalBackend::present(const Cell* cells, ScreenSize size, int cursor_row, int cursor_col, bool cursor_visible) {
    if (!(size == size_)) shown_valid_ = false;
    size_ = size;
    want_.assign(cells, cells + size.rows * size.cols);
    cursor_row_ = cursor_row;
    cursor_col_ = cursor_col;
    cursor_visible_ = cursor_visible;
    if (!screen_) return;
    check_resume();
    if (!active_ || too_small_) return;
    if (!shown_valid_) {
        draw_all();
        return;
    }
    for (int i = 0; i < static_cast<int>(want_.size()); ++i)
        if (want_[i] != shown_[i]) draw_cell(i);
    place_cursor();
}

bool TerminalBackend::read_event(int& event, int timeout_ms) {
    if (decoder_.has_pending()) {
        event = decoder_.take_pending();
        return true;
    }
    if (!screen_ || !active_) return false;
    if (timeout_ms != input_timeout_) {
        wtimeout(stdscr, timeout_ms);
        input_timeout_ = timeout_ms;
    }
    wint_t wc = 0;
    int r = wget_wch(stdscr, &wc);
    if (r == ERR) return false;
    if (r == KEY_CODE_YES) {
        if (wc == KEY_RESIZE) {
            on_resize();
            return false;
        }
        event = static_cast<int>(wc) | kCursesKey;
        return true;
    }
    event = static_cast<int>(wc);
    return true;
}

bool TerminalBackend::wait_key(KeyCode& key, int timeout_ms) {
    if (!screen_) return false;
    // A look with timeout 0 asks the terminal at once: callers that look
    // often (the full-speed run) throttle themselves.
    Clock::time_point start = Clock::now();
    CursesSource source;
    for (;;) {
        check_resume();
        int wait = timeout_ms;
        if (timeout_ms > 0) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            if (spent >= timeout_ms) return false;
            wait = timeout_ms - static_cast<int>(spent);
        }
        if (resized_) {
            // The screen layer follows the new size before any key.
            resized_ = false;
            return false;
        }
        int event = 0;
        if (read_event(event, wait)) {
            KeyCode k = decoder_.decode(event, source);
            if (k != 0 && (!too_small_ || acts_under_notice(k))) {
                key = k;
                return true;
            }
            // An unknown sequence, or a key pressed while the notice hides
            // the screen: swallowed, go on waiting as asked.
        }
        if (timeout_ms == 0) {
            if (decoder_.has_pending()) continue;
            return false;
        }
        if (!active_) {
            // Given back (a stop signal that was not followed by a continue yet):
            // wait without reading.
            napms(10);
        }
    }
}

}  // namespace

ScreenBackend* terminal_backend() { return &g_terminal; }
