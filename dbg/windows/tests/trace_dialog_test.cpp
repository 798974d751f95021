/*
 * Tests the dialog that edits the animation options: four switches, a delay bar and two buttons.
 * The tests share one global options object, which SetUp resets; create draws the dialog from it,
 * run reads queued keys until the dialog is confirmed or cancelled, and destroy puts the screen
 * back. Keys therefore have to be queued before run is called. Changes reach options only on
 * confirmation, which run reports by returning true. The look is checked between create and
 * destroy, or in screens recorded before each key.
 */
#include "dbg/windows/trace_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/machine/trace_options.h"
#include "tui/headless_backend.h"

namespace {

// A copy of the option values that can be compared as a whole. The field order matters, because
// expected results are written as bare lists such as {0, 1, 1, 1, 18}, with the delay last.
struct Options {
    uint16_t ports, memory, registers, current, delay;
    bool operator==(const Options&) const = default;
};

// The options the dialogs of a test edit.
TraceOptions options;

Options current_options() {
    return {options.show_ports, options.show_memory, options.show_registers, options.show_current_instruction,
            options.trace_delay};
}

class TraceDialog : public ::testing::Test {
protected:
    void SetUp() override { options = TraceOptions{}; }
    // Creates the dialog, runs it on the keys, destroys it; gives run's result.
    bool run_keys(std::initializer_list<KeyCode> keys) {
        screen.keys().push(keys);
        TraceOptionsDialog* d = trace_dialog_create(options);
        EXPECT_NE(d, nullptr);
        const bool stored = trace_dialog_run(d);
        trace_dialog_destroy(d, Disposal::delete_object);
        // Nothing may be left over: a dialog that ended too early would leave keys in the queue.
        EXPECT_EQ(screen.keys().pending(), 0u);
        return stored;
    }
    HeadlessScreen screen;
};

// The low bytes are the characters + and -, yet these codes differ from the keypad keys, and the
// dialog must react to the keypad ones alone.
constexpr KeyCode kMainPlus = 0x0D2B, kMainMinus = 0x0C2D;

TEST_F(TraceDialog, LayoutAtCreation) {
    TraceOptionsDialog* d = trace_dialog_create(options);
    ASSERT_NE(d, nullptr);
    // The frame runs from column 13 to 58, which is 46 cells: two corners and 44 lines between
    // them. The string is built in a loop because each line character takes several bytes in
    // UTF-8.
    EXPECT_EQ(
        screen_text(5, 13, 58), "┌" + [] {
            std::string s;
            for (int i = 0; i < 44; ++i) s += "─";
            return s;
        }() + "┐");
    EXPECT_EQ(screen_text(6, 26, 44), "Параметры анимации.");
    EXPECT_EQ(screen_text(7, 16, 16), "┌");
    EXPECT_EQ(screen_text(7, 54, 54), "┐");
    EXPECT_EQ(screen_text(12, 16, 16), "└");
    EXPECT_EQ(screen_text(12, 54, 54), "┘");
    EXPECT_EQ(screen_text(13, 25, 45), "  Величина задержки  ");
    for (int c : {25, 35, 45}) {
        EXPECT_EQ(screen_text(14, c, c), "┬") << c;
        EXPECT_EQ(screen_text(16, c, c), "┴") << c;
    }
    EXPECT_EQ(screen_text(14, 16, 16), "┌");
    EXPECT_EQ(screen_text(16, 54, 54), "┘");
    EXPECT_EQ(screen_text(8, 19, 50), "[√]   Отображать значения портов");
    EXPECT_EQ(screen_text(9, 19, 50), "[√]   Отображать значения памяти");
    EXPECT_EQ(screen_text(10, 19, 50), "[√]   Отображать знач. регистров");
    EXPECT_EQ(screen_text(11, 19, 50), "[√]   Отображать текущую команду");
    EXPECT_EQ(screen_attr(8, 19), 0x0F);  // focus on the first check box
    EXPECT_EQ(screen_attr(9, 19), 0x17);
    // The initial delay 18: 18 full blocks, 17 small squares.
    std::string bar;
    // The bar has 35 cells in columns 18-52, one for each step of the delay, so cell i is full
    // when i is below the delay.
    for (int i = 0; i < 35; ++i) bar += i < 18 ? "█" : "■";
    EXPECT_EQ(screen_text(15, 18, 52), bar);
    EXPECT_EQ(screen_attr(15, 18), 0x17);
    // Ok carries the arrows even while a check box has the focus, which matches Enter confirming
    // from there.
    EXPECT_EQ(screen_text(18, 19, 30), "►    Ok    ◄");
    EXPECT_EQ(screen_attr(18, 19), 0x30);
    EXPECT_EQ(screen_text(18, 39, 50), "   Cansel   ");
    EXPECT_EQ(screen_attr(18, 39), 0x30);
    EXPECT_EQ(screen_text(24, 0, 49), " Используйте : Up, Dn, Left, Right, Tab, Sift+Tab,");
    EXPECT_EQ(screen_attr(24, 0), 0x17);
    EXPECT_EQ(screen_text(24, 51, 73), "Space, Enter, <+>, <->.");
    EXPECT_EQ(screen_attr(24, 51), 0x1E);
    EXPECT_EQ(screen_attr(24, 79), 0x17);
    trace_dialog_destroy(d, Disposal::delete_object);
}

TEST_F(TraceDialog, ControlsShowTheFocus) {
    // The screen as the dialog awaits each key.
    struct Shot {
        std::string ok, cansel;
        uint8_t ok_attr, cansel_attr, bar_attr;
    };
    // Filled only after the dialog has ended, from the screens the recording backend has kept.
    std::vector<Shot> shots;
    HeadlessBackend rec;
    rec.record_before_key = true;
    // This test needs a backend that records, so the screen is closed, switched to rec and opened
    // again.
    scr_close();
    scr_set_backend(&rec);
    scr_open();
    rec.push({key::Tab, key::Tab, key::Tab, key::Esc});
    TraceOptionsDialog* d = trace_dialog_create(options);
    trace_dialog_run(d);
    trace_dialog_destroy(d, Disposal::delete_object);
    scr_close();
    // The fixture's backend has to be back in place before rec goes out of scope, or the screen
    // would be left with a dangling pointer.
    scr_set_backend(&screen.keys());
    scr_open();
    for (const ScreenShot& s : rec.before_key)
        shots.push_back({shot_text(s, 18, 19, 30), shot_text(s, 18, 39, 50), shot_attr(s, 18, 19), shot_attr(s, 18, 39),
                         shot_attr(s, 15, 18)});
    // One screen for each of the four keys, Esc included. Entry 0 has the focus on the check
    // boxes, and each Tab moves it on: bar, Ok, Cansel.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[1].bar_attr, 0x0F);      // bar
    EXPECT_EQ(shots[2].ok, "►    Ok    ◄");  // Ok
    EXPECT_EQ(shots[2].ok_attr, 0x0F);
    EXPECT_EQ(shots[2].cansel, "   Cansel   ");
    EXPECT_EQ(shots[2].cansel_attr, 0x30);
    // The arrows leave Ok only when Cansel has the focus, so they show which button Enter would
    // press.
    EXPECT_EQ(shots[3].ok, "     Ok     ");  // Cansel
    EXPECT_EQ(shots[3].ok_attr, 0x30);
    EXPECT_EQ(shots[3].cansel, "►  Cansel  ◄");
    EXPECT_EQ(shots[3].cansel_attr, 0x0F);
}

// stored is the expected result of run. A case that cancels must also leave every option at its
// initial value.
struct KeyCase {
    const char* what;
    std::vector<KeyCode> keys;
    bool stored;
    Options after;  // from the initial 1, 1, 1, 1, 18
};

class TraceDialogKeys : public TraceDialog, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TraceDialogKeys, Effect) {
    const KeyCase& c = GetParam();
    // The keys come in a vector here, which run_keys cannot take, so its steps are repeated.
    for (KeyCode k : c.keys) screen.keys().push(k);
    TraceOptionsDialog* d = trace_dialog_create(options);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(trace_dialog_run(d), c.stored);
    trace_dialog_destroy(d, Disposal::delete_object);
    EXPECT_EQ(screen.keys().pending(), 0u);
    EXPECT_EQ(current_options(), c.after);
}

using namespace key;
// Tab goes from the boxes to the bar, Ok, Cansel and back to the first box; Up and Down move
// inside the group of boxes or change the delay by one. Five Downs go through boxes 2, 3, 4, 1, 2,
// so Space then clears show_memory. Coming back from the bar lands on the first box, not on the
// one that was left. Three Rights and a Left on the bar give 18 + 3 - 1 = 20.
const KeyCase kKeyCases[] = {
    {"EnterOnCheckBoxConfirms", {Space, Enter}, true, {0, 1, 1, 1, 18}},
    {"EnterOnBarConfirms", {Tab, Up, Up, Enter}, true, {1, 1, 1, 1, 20}},
    {"OkConfirms", {Tab, Tab, Space, Enter}, true, {1, 1, 1, 1, 18}},
    {"EscStoresNothing", {Space, Down, Space, Tab, Up, Up, Esc}, false, {1, 1, 1, 1, 18}},
    {"EnterOnCanselStoresNothing", {Space, Tab, Down, Tab, Tab, Enter}, false, {1, 1, 1, 1, 18}},
    {"DownWalksTheBoxesAndWraps", {Down, Down, Down, Down, Down, Space, Enter}, true, {1, 0, 1, 1, 18}},
    {"UpFromTheFirstBoxGoesToTheFourth", {Up, Space, Enter}, true, {1, 1, 1, 0, 18}},
    {"ShiftTabFromABoxGoesToCansel", {Down, ShiftTab, Enter}, false, {1, 1, 1, 1, 18}},
    {"ShiftTabFromTheBarGoesToTheFirstBox", {Down, Down, Tab, ShiftTab, Space, Enter}, true, {0, 1, 1, 1, 18}},
    {"ShiftTabFromOkGoesToTheBar", {Tab, Tab, ShiftTab, Down, Enter}, true, {1, 1, 1, 1, 17}},
    {"ShiftTabFromCanselGoesToOk", {ShiftTab, ShiftTab, Enter}, true, {1, 1, 1, 1, 18}},
    {"TabFromCanselGoesToTheFirstBox", {Tab, Tab, Tab, Tab, Space, Enter}, true, {0, 1, 1, 1, 18}},
    {"RightAndLeftSwapTheButtons", {Tab, Tab, Right, Enter}, false, {1, 1, 1, 1, 18}},
    {"LeftFromCanselGoesToOk", {ShiftTab, Left, Enter}, true, {1, 1, 1, 1, 18}},
    {"RightAndLeftMoveTheDelay", {Tab, Right, Right, Right, Left, Enter}, true, {1, 1, 1, 1, 20}},
    {"RightOnABoxDoesNothing", {Right, Left, Space, Enter}, true, {0, 1, 1, 1, 18}},
    {"KeypadPlusAndMinusOnTheBar", {Tab, KeypadPlus, KeypadPlus, KeypadMinus, Enter}, true, {1, 1, 1, 1, 19}},
    {"KeypadPlusOnABoxDoesNothing", {KeypadPlus, KeypadMinus, Enter}, true, {1, 1, 1, 1, 18}},
    {"MainKeyboardPlusAndMinusDoNothing", {Tab, kMainPlus, kMainPlus, kMainMinus, Enter}, true, {1, 1, 1, 1, 18}},
    {"SpaceOnTheBarDoesNothing", {Tab, Space, Enter}, true, {1, 1, 1, 1, 18}},
    {"SpaceTwiceRestoresTheSwitch", {Down, Down, Space, Space, Enter}, true, {1, 1, 1, 1, 18}},
    {"OtherKeysAreIgnored", {0x1E61, F1, Enter}, true, {1, 1, 1, 1, 18}},
};

// The what texts serve as test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, TraceDialogKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.what); });

// At either end the bar is all one cell, and every key that would go past
// the end leaves the delay there.
TEST_F(TraceDialog, BarAtBothEnds) {
    // keys refers to an array that lives as long as ends does, so an End must not be copied out of
    // this test.
    struct End {
        int delay;
        const char* cell;
        std::initializer_list<KeyCode> keys;
    };
    // Three different keys push against each end. At 0 a step down would wrap to 65535 in the
    // unsigned field if it were not stopped.
    const End ends[] = {
        {35, "█", {key::Tab, key::Up, key::KeypadPlus, key::Right, key::Enter}},
        {0, "■", {key::Tab, key::Down, key::KeypadMinus, key::Left, key::Enter}},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.delay);
        options.trace_delay = e.delay;
        TraceOptionsDialog* d = trace_dialog_create(options);
        std::string bar;
        for (int i = 0; i < 35; ++i) bar += e.cell;
        EXPECT_EQ(screen_text(15, 18, 52), bar);
        // This dialog served only to show the bar; run_keys creates a new one from the same
        // options.
        trace_dialog_destroy(d, Disposal::delete_object);
        EXPECT_TRUE(run_keys(e.keys));
        EXPECT_EQ(options.trace_delay, e.delay);
    }
}

TEST_F(TraceDialog, DelayOutOfRangeShowsAndStoresTwenty) {
    // 36 is the first value past the bar's end. 0x8000 and 0xFFFF are negative when taken as
    // signed 16-bit numbers, so a signed test against 35 alone would let them pass.
    for (uint16_t stored : {uint16_t{50}, uint16_t{36}, uint16_t{0xFFFF}, uint16_t{0x8000}}) {
        options.trace_delay = stored;
        TraceOptionsDialog* d = trace_dialog_create(options);
        std::string bar;
        for (int i = 0; i < 35; ++i) bar += i < 20 ? "█" : "■";
        EXPECT_EQ(screen_text(15, 18, 52), bar) << stored;
        trace_dialog_destroy(d, Disposal::delete_object);
        // Enter alone is enough to replace the bad value by 20, which is not the initial delay of
        // 18.
        EXPECT_TRUE(run_keys({key::Enter}));
        EXPECT_EQ(options.trace_delay, 20) << stored;
    }
    options.trace_delay = 50;
    EXPECT_FALSE(run_keys({key::Esc}));
    EXPECT_EQ(options.trace_delay, 50);  // not confirmed: left as it was
}

TEST_F(TraceDialog, SwitchesAreNormalisedToZeroOrOne) {
    // Any nonzero value counts as on. 0x8000 has a zero low byte, so testing only that byte would
    // show the box as empty.
    options.show_ports = 7;
    options.show_memory = 0;
    options.show_registers = 0x8000;
    TraceOptionsDialog* d = trace_dialog_create(options);
    EXPECT_EQ(screen_text(8, 19, 21), "[√]");
    EXPECT_EQ(screen_text(9, 19, 21), "[ ]");
    EXPECT_EQ(screen_text(10, 19, 21), "[√]");
    trace_dialog_destroy(d, Disposal::delete_object);
    // Down and Space switch on show_memory, the one that was 0. On confirmation 7 and 0x8000 are
    // written back as 1.
    EXPECT_TRUE(run_keys({key::Down, key::Space, key::Enter}));
    EXPECT_EQ(current_options(), (Options{1, 1, 1, 1, 18}));
}

TEST_F(TraceDialog, DestroyPutsTheScreenBack) {
    // Adjacent cells get different letters, so a background put back one column or one row off
    // would not match.
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c) scr_poke(r, c, make_cell(static_cast<uint8_t>('a' + (r + c) % 26), 0x71));
    std::vector<Cell> before;
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < kScreenCols; ++c) before.push_back(scr_peek(r, c));
    // The keys change a switch and the delay first, so the screen is restored after redrawing and
    // not just after opening.
    EXPECT_TRUE(run_keys({key::Space, key::Tab, key::Up, key::Enter}));
    std::vector<Cell> after;
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < kScreenCols; ++c) after.push_back(scr_peek(r, c));
    EXPECT_EQ(before, after);  // rows 0-23; row 24 keeps the help line until the main loop redraws it
}

TEST_F(TraceDialog, CreateInAnExistingRecord) {
    TraceOptionsDialog local;
    // A stale focus in a reused record; create must reset it to 0, the first check box.
    local.focus = 5;
    screen.keys().push({key::Space, key::Enter});
    EXPECT_EQ(trace_dialog_create(options, &local), &local);
    EXPECT_EQ(local.focus, 0);
    EXPECT_TRUE(trace_dialog_run(&local));
    // The record is on the stack, so destroy must not delete it.
    trace_dialog_destroy(&local, Disposal::keep_object);
    // Space acted on the first box, which also proves that the run started from focus 0 and not 5.
    EXPECT_EQ(options.show_ports, 0);
}

}  // namespace
