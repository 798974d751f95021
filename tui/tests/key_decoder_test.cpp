/*
 * Checks how terminal input becomes the PC key codes the programs use: whole byte strings go
 * through decode_bytes, single events through a KeyDecoder, and finished codes through
 * console_form. The caller reads the first event of a key itself and hands it to decode, which
 * pulls further events from the source as the sequence needs them. An event that ends a sequence
 * without belonging to it is held in the decoder, so has_pending and take_pending come before the
 * next read of the source; otherwise keys would arrive out of order.
 */
#include "tui/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "tui/curses_api.h"

namespace {

struct Case {
    // A NUL-terminated string, so a key that sends a zero byte cannot be listed in the table.
    const char* bytes;
    // The scan code is in the high byte and the character in the low one: "a" is 0x1E61, Ctrl+A
    // keeps 0x1E and carries character 1, and Alt+1 has no character, hence 0x7800. Cyrillic
    // letters have a zero high byte and their CP866 code below it.
    KeyCode key;
    const char* what;
};

// What xterm, tmux, rxvt and the Linux console send for each key the
// programs use, with the PC keyboard code it must give.
// clang-format off
const Case kSequences[] = {
    {"\033OP", key::F1, "F1 (xterm, tmux)"},       {"\033[11~", key::F1, "F1 (rxvt)"},
    {"\033[[A", key::F1, "F1 (Linux console)"},     {"\033OR", key::F3, "F3"},
    {"\033[13~", key::F3, "F3 (rxvt)"},             {"\033[[C", key::F3, "F3 (Linux console)"},
    {"\033[18~", key::F7, "F7"},                    {"\033[19~", key::F8, "F8"},
    {"\033[20~", key::F9, "F9"},                    {"\033[21~", key::F10, "F10"},
    {"\033[19;5~", key::CtrlF8, "Ctrl+F8"},         {"\033[20;5~", key::CtrlF9, "Ctrl+F9"},
    {"\033[1;3P", key::AltF1, "Alt+F1"},            {"\033[1;2P", 0x5400, "Shift+F1"},
    {"\033[23~", 0x8500, "F11"},                    {"\033[24;5~", 0x8A00, "Ctrl+F12"},
    {"\033c", key::AltC, "Alt+C"},   {"\033f", key::AltF, "Alt+F"},   {"\033g", key::AltG, "Alt+G"},
    {"\033l", key::AltL, "Alt+L"},   {"\033m", key::AltM, "Alt+M"},   {"\033o", key::AltO, "Alt+O"},
    {"\033p", key::AltP, "Alt+P"},   {"\033q", key::AltQ, "Alt+Q"},   {"\033r", key::AltR, "Alt+R"},
    {"\033x", key::AltX, "Alt+X"},   {"\033X", key::AltX, "Alt+Shift+X"}, {"\033O", key::AltO, "Alt+Shift+O"},
    {"\0331", 0x7800, "Alt+1"},
    {"\033[A", key::Up, "Up"},       {"\033OA", key::Up, "Up (cursor keys mode)"},
    {"\033[B", key::Down, "Down"},   {"\033[D", key::Left, "Left"},   {"\033OC", key::Right, "Right"},
    {"\033[1;5D", 0x7300, "Ctrl+Left"}, {"\033[1;3A", 0x9800, "Alt+Up"}, {"\033[1;2B", key::Down, "Shift+Down"},
    {"\033[5~", key::PgUp, "PgUp"},  {"\033[6~", key::PgDn, "PgDn"},
    {"\033[H", key::Home, "Home"},   {"\033OH", key::Home, "Home (xterm)"}, {"\033[1~", key::Home, "Home (tmux)"},
    {"\033[7~", key::Home, "Home (rxvt)"}, {"\033[F", key::End, "End"}, {"\033[4~", key::End, "End (tmux)"},
    {"\033[8~", key::End, "End (rxvt)"},
    {"\033[2~", key::Ins, "Ins"},    {"\033[3~", key::Del, "Del"},    {"\033[3;5~", 0x9300, "Ctrl+Del"},
    {"\t", key::Tab, "Tab"},         {"\033[Z", key::ShiftTab, "Shift+Tab"},
    {"\033\t", key::ShiftTab, "Shift+Tab (Linux console)"},
    {"\r", key::Enter, "Enter"},     {"\033OM", key::Enter, "keypad Enter"},
    {"\033", key::Esc, "Esc alone"},
    {"\x7f", key::Backspace, "Backspace (DEL)"}, {"\b", key::Backspace, "Backspace (BS)"},
    {" ", key::Space, "Space"},
    {"\033Ok", key::KeypadPlus, "keypad +"}, {"\033Om", key::KeypadMinus, "keypad -"},
    {"\033Oj", 0x372A, "keypad *"},  {"\033Op", 0x5230, "keypad 0"},  {"\033Oy", 0x4939, "keypad 9"},
    {"+", 0x0D2B, "main +"},         {"-", 0x0C2D, "main -"},
    {"a", 0x1E61, "a"},  {"A", 0x1E41, "A"},  {"x", 0x2D78, "x"},  {"0", 0x0B30, "0"},  {"9", 0x0A39, "9"},
    {"\x01", 0x1E01, "Ctrl+A"},      {"\x18", 0x2D18, "Ctrl+X"},
    {"я", 0x00EF, "Cyrillic я"},     {"Ё", 0x00F0, "Cyrillic Ё"},  {"р", 0x00E0, "Cyrillic р"},
};
// clang-format on

}  // namespace

TEST(KeyDecoder, ByteSequencesOfXtermTmuxAndConsoles) {
    for (const Case& c : kSequences) EXPECT_EQ(decode_bytes(c.bytes), c.key) << c.what;
}

// Zero means that no key came out. That covers well-formed sequences that name no key, such as a
// terminal's reply "\033[?1;2c", and also the euro sign, which is valid UTF-8 but has no CP866
// code.
TEST(KeyDecoder, UnknownSequencesGiveNoKey) {
    // The last three are not UTF-8: a cut-off "р", an overlong NUL, a stray byte.
    for (const char* s :
         {"\033[99~", "\033[?1;2c", "\033[200~", "\033Oz", "\033[[Z", "\033[1;5Y", "€", "\xD1", "\xC0\x80", "\xFF"})
        EXPECT_EQ(decode_bytes(s), 0) << s + 1;
}

// A source of scripted events; the decoder must take exactly one key's worth.
class ScriptSource : public KeyInputSource {
public:
    // Whatever is left here after a decode was not taken by the decoder. The elements are int
    // because curses keys marked with kCursesKey use the same queue as plain bytes.
    std::deque<int> events;
    // An empty queue answers false at once and leaves input untouched. Nothing waits, so the
    // second argument is ignored and the tests do not depend on timing.
    bool next(int& input, int) override {
        if (events.empty()) return false;
        input = events.front();
        events.pop_front();
        return true;
    }
};

// After ESC the decoder must take the six bytes "[99;5~" and stop at the final "~". If it gave up
// earlier, the tail would come through as typed characters.
TEST(KeyDecoder, UnknownSequenceIsSwallowedWholeAndTheNextKeyComesThrough) {
    ScriptSource src;
    for (char c : std::string("[99;5~x")) src.events.push_back(c);
    KeyDecoder d;
    EXPECT_EQ(d.decode(27, src), 0);
    ASSERT_EQ(src.events.size(), 1u);
    int next = 0;
    ASSERT_TRUE(src.next(next, 0));
    EXPECT_EQ(d.decode(next, src), 0x2D78);
}

// The second ESC may itself begin a sequence, so it is held back instead of being dropped or
// joined to the first.
TEST(KeyDecoder, EscEscGivesEscAndKeepsTheSecondForTheNextKey) {
    ScriptSource src;
    for (char c : std::string("\033[21~")) src.events.push_back(c);
    KeyDecoder d;
    EXPECT_EQ(d.decode(27, src), key::Esc);
    ASSERT_TRUE(d.has_pending());
    // The held ESC starts the new key and "[21~" comes from the source, which makes F10 and
    // empties the queue.
    EXPECT_EQ(d.decode(d.take_pending(), src), key::F10);
    EXPECT_TRUE(src.events.empty());
}

// The carriage return cannot continue "[1", so the cut sequence gives 0 and the byte is held;
// without that, the Enter would be lost.
TEST(KeyDecoder, ACutSequenceKeepsTheControlByteThatInterruptedIt) {
    ScriptSource src;
    src.events = {'[', '1', '\r'};
    KeyDecoder d;
    EXPECT_EQ(d.decode(27, src), 0);
    ASSERT_TRUE(d.has_pending());
    EXPECT_EQ(d.decode(d.take_pending(), src), key::Enter);
}

// ncurses numbers modified function keys in blocks of twelve: KEY_F(13) is Shift+F1, KEY_F(32) is
// 24 + 8, Ctrl+F8, and KEY_F(49) is 48 + 1, Alt+F1.
TEST(KeyDecoder, CursesKeyCodes) {
    struct {
        int code;
        KeyCode key;
    } const cases[] = {
        {KEY_F(1), key::F1},      {KEY_F(3), key::F3},      {KEY_F(7), key::F7},       {KEY_F(10), key::F10},
        {KEY_F(32), key::CtrlF8}, {KEY_F(33), key::CtrlF9}, {KEY_F(49), key::AltF1},   {KEY_F(13), 0x5400},
        {KEY_UP, key::Up},        {KEY_DOWN, key::Down},    {KEY_LEFT, key::Left},     {KEY_RIGHT, key::Right},
        {KEY_PPAGE, key::PgUp},   {KEY_NPAGE, key::PgDn},   {KEY_HOME, key::Home},     {KEY_END, key::End},
        {KEY_IC, key::Ins},       {KEY_DC, key::Del},       {KEY_BTAB, key::ShiftTab}, {KEY_BACKSPACE, key::Backspace},
        {KEY_ENTER, key::Enter},  {KEY_MOUSE, 0},
    };
    KeyDecoder d;
    ScriptSource none;
    for (const auto& c : cases) EXPECT_EQ(d.decode(c.code | kCursesKey, none), c.key) << c.code;
    // Codes given at run time (extended keys, define_key) take precedence.
    d.extra_keys[0x2003] = key::KeypadPlus;
    // The map is keyed by the bare number, while decode is given the number with the kCursesKey
    // mark.
    EXPECT_EQ(d.decode(0x2003 | kCursesKey, none), key::KeypadPlus);
}

TEST(KeyDecoder, AltWithACursesKey) {
    ScriptSource src;
    src.events = {KEY_F(1) | kCursesKey};
    KeyDecoder d;
    EXPECT_EQ(d.decode(27, src), key::AltF1);
}

// A key with a character is reduced to that character; a key without one keeps its scan code over
// a zero low byte.
TEST(ConsoleForm, OrdinaryAndExtendedKeys) {
    EXPECT_EQ(console_form(key::Enter), 0x000D);
    EXPECT_EQ(console_form(key::Esc), 0x001B);
    EXPECT_EQ(console_form(key::Backspace), 0x0008);
    EXPECT_EQ(console_form(key::Left), 0x4B00);
    EXPECT_EQ(console_form(key::Ins), 0x5200);
    EXPECT_EQ(console_form(0x48E0), 0x4800);  // grey Up of the enhanced keyboard
    // The low byte 0xE0 alone does not decide: under a scan code, as in 0x48E0, it is cleared, but
    // under a zero high byte it is the letter "р" and stays.
    EXPECT_EQ(console_form(decode_bytes("р")), 0x00E0);
    EXPECT_EQ(console_form(decode_bytes("я")), 0x00EF);
}
