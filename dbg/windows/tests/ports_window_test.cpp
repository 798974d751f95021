/*
 * Runs the ports window on scripted keys and checks the screen, the selected item and the machine
 * state behind them. The window stands at row 2, column 35 and reads its values from screen.model;
 * a test changes that state and redraws, or queues keys and runs the editor. The keys are read in
 * order, and before_key holds the screen as it was before each one, so a test can look at moments
 * that are past when the editor returns. Attribute 0x30 is the normal colour, 0x3F marks a changed
 * value and 0x17 the selection.
 */
#include <gtest/gtest.h>

#include "dbg/testing/window_test_support.h"
#include "dbg/windows/ports_window.h"
#include "tui/line_editor.h"

namespace {

// The screen row of each item, by index 1-8.
constexpr int kRow[9] = {0, 4, 5, 6, 8, 9, 10, 11, 12};

// The record w belongs to the fixture, so create must hand back its address and destroy must leave
// the object itself alone.
class PortsWindowTest : public ::testing::Test {
protected:
    WindowTestScreen screen;
    PortsWindow w;

    void SetUp() override { ASSERT_EQ(ports_window_create(screen.model, 2, 35, &w), &w); }
    void TearDown() override { ports_window_destroy(&w, Disposal::keep_object); }

    // Keys already pushed are read before ks, so a test can queue typed text first and pass the
    // closing key here.
    void edit(std::initializer_list<KeyCode> ks) {
        EXPECT_EQ(screen.edit(ks, [&] { ports_window_edit(w); }), 0u);
    }
    // Columns 36-52 are the inside of the window, between the borders at 35 and 53. Without s the
    // live screen is read; with s a recorded one, which still has the selection colour.
    static void expect_item_attr(int item, uint8_t a, const ScreenCopy* s = nullptr) {
        for (int c = 36; c <= 52; ++c)
            EXPECT_EQ(s ? copy_attr(*s, kRow[item], c) : screen_attr(kRow[item], c), a)
                << "item " << item << " column " << c;
    }
};

// The text checked here was drawn by the create call in SetUp. Row 7 is the heading between ports
// and flags, so items 1-3 sit on rows 4-6 and items 4-8 on rows 8-12.
TEST_F(PortsWindowTest, CreationDrawsStaticPartsAndItems) {
    screen.model.state.F = 0x02;
    EXPECT_EQ(screen_text(2, 35, 53), "┌─────────────────╖");
    EXPECT_EQ(screen_text(3, 35, 53), "│     ПОРТЫ:      ║");
    EXPECT_EQ(screen_text(4, 35, 53), "│  80h:   00h     ║");
    EXPECT_EQ(screen_text(6, 35, 53), "│  83h:   00h     ║");
    EXPECT_EQ(screen_text(7, 35, 53), "├─   Б и т ы :   ─╢");
    EXPECT_EQ(screen_text(8, 35, 53), "│ знака      S: 0 ║");
    EXPECT_EQ(screen_text(9, 35, 53), "│ нуля       Z: 0 ║");
    EXPECT_EQ(screen_text(10, 35, 53), "│ доп.пер.  AC: 0 ║");
    EXPECT_EQ(screen_text(11, 35, 53), "│ переноса   C: 0 ║");
    EXPECT_EQ(screen_text(12, 35, 53), "│ четности   P: 0 ║");
    EXPECT_EQ(screen_text(13, 35, 53), "╘═════════════════╝");
    for (int i = 1; i <= 8; ++i) expect_item_attr(i, 0x30);
    EXPECT_EQ(w.selected, 1);
}

// Column 51 holds the flag's digit. Set and clear flags alternate down the rows, so reading a flag
// from its neighbour's bit would show the wrong digit.
TEST_F(PortsWindowTest, FlagsAreReadFromTheirBitsOfF) {
    screen.model.state.F = flag::S | flag::AC | flag::P | 0x02;
    ports_window_draw(w, Snapshot::take);
    EXPECT_EQ(screen_text(8, 51, 51), "1");
    EXPECT_EQ(screen_text(9, 51, 51), "0");
    EXPECT_EQ(screen_text(10, 51, 51), "1");
    EXPECT_EQ(screen_text(11, 51, 51), "0");
    EXPECT_EQ(screen_text(12, 51, 51), "1");
}

// No draw call follows set_radix, so it has to redraw by itself. The port's name stays 83h in both
// forms.
TEST_F(PortsWindowTest, HexAndBinaryForms) {
    screen.model.state.port_83 = 0x80;
    ports_window_set_radix(w, 2);
    EXPECT_EQ(screen_text(6, 36, 52), "  83h: 10000000  ");
    ports_window_set_radix(w, 16);
    EXPECT_EQ(screen_text(6, 36, 52), "  83h:   80h     ");
}

TEST_F(PortsWindowTest, ExactlyTheChangedItemsAreBright) {
    ports_window_draw(w, Snapshot::take);
    screen.model.state.F |= flag::Z | flag::C;
    ports_window_draw(w, Snapshot::take);
    for (int i = 1; i <= 8; ++i) expect_item_attr(i, i == 5 || i == 7 ? 0x3F : 0x30);
    // Z is still set but has not changed since the last snapshot, so item 5 goes back to normal.
    // Clearing C is a change just as setting it was, so item 7 stays bright.
    screen.model.state.port_81 = 7;
    screen.model.state.F &= static_cast<uint8_t>(~flag::C);
    ports_window_draw(w, Snapshot::take);
    for (int i = 1; i <= 8; ++i) expect_item_attr(i, i == 2 || i == 7 ? 0x3F : 0x30);
}

TEST_F(PortsWindowTest, EditorSelectsPort80AndShowsHelp) {
    // The editor must start on item 1 whatever selected held before.
    w.selected = 6;
    edit({});
    const ScreenCopy& s = screen.keys().before_key.at(0);
    EXPECT_EQ(copy_text(s, 24, 0, 70), " Перемещение: Up, Dn, Left, Right, Tab, Shift+Tab;    Изменение: Enter.");
    EXPECT_EQ(copy_attr(s, 24, 79), 0x17);
    expect_item_attr(1, 0x17, &s);
    expect_item_attr(6, 0x30, &s);
    expect_item_attr(1, 0x30);
}

// The keys are pressed from item 1, and selected is the item expected after them. The unnamed
// namespace keeps this type apart from the MoveCase of the register window tests.
struct MoveCase {
    const char* name;
    std::vector<KeyCode> keys;
    uint16_t selected;
};

class PortsWindowMoves : public PortsWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PortsWindowMoves, SelectTheTableEntry) {
    for (KeyCode k : GetParam().keys) screen.keys().push(k);
    edit({});
    EXPECT_EQ(w.selected, GetParam().selected);
    expect_item_attr(GetParam().selected, 0x17, &screen.keys().before_key.back());
}

// Up and Down step through items 1-8 and wrap, while Left and Right jump to the first and last:
// Up, Up, Left goes 1, 8, 7, 1. Each name becomes part of a test name, so it must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, PortsWindowMoves,
                         ::testing::Values(MoveCase{"UpFrom80ToP", {key::Up}, 8},
                                           MoveCase{"ShiftTabFrom80ToP", {key::ShiftTab}, 8},
                                           MoveCase{"DownFromPTo80", {key::Up, key::Down}, 1},
                                           MoveCase{"TabOn", {key::Tab, key::Down, key::Tab}, 4},
                                           MoveCase{"RightSelectsP", {key::Down, key::Right}, 8},
                                           MoveCase{"LeftSelects80", {key::Up, key::Up, key::Left}, 1},
                                           MoveCase{"OtherKeysDoNothing", {key::F7, key::Down, 'z'}, 2}),
                         [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST_F(PortsWindowTest, ValueBoxStoresTheLowByteOfThePort) {
    ScreenCopy before = screen_shot();
    screen.keys().push({key::Down, key::Enter});
    screen.keys().type("1A5");
    edit({key::Enter});
    EXPECT_EQ(screen.model.state.port_81, 0xA5);
    // Entry 2 is the screen before the third key: Down and Enter are done, so the box is open and
    // nothing is typed yet.
    const ScreenCopy& box = screen.keys().before_key.at(2);
    EXPECT_EQ(copy_text(box, 10, 28, 52), "┌───────────────────────┐");
    EXPECT_EQ(copy_text(box, 11, 33, 47), "Значение порта:");
    EXPECT_EQ(copy_attr(box, 12, 37), 0x07);
    EXPECT_EQ(screen_text(5, 36, 52), "  81h:   A5h     ");
    expect_item_attr(2, 0x3F);  // changed in the editor, bright until the next drawing
    // The box spans columns 28-52, so columns 28-34 are background that it covered and must put
    // back.
    for (int r = 10; r <= 14; ++r) EXPECT_EQ(screen_text(r, 0, 34), copy_text(before, r, 0, 34)) << r;
}

TEST_F(PortsWindowTest, EnterOnAFlagInvertsOnlyItsBit) {
    screen.model.state.F = 0x02;
    // Right selects P, Up then C; Enter twice.
    edit({key::Right, key::Up, key::Enter});
    EXPECT_EQ(screen.model.state.F, 0x03);
    EXPECT_EQ(screen_text(11, 51, 51), "1");
    // Each run of the editor starts on item 1 again, so the way to C is walked anew.
    edit({key::Right, key::Up, key::Enter});
    EXPECT_EQ(screen.model.state.F, 0x02);
    // Three Ups from P go 8, 7, 6, 5, which is Z; Right then jumps back to P.
    edit({key::Right, key::Up, key::Up, key::Up, key::Enter, key::Right, key::Enter});
    EXPECT_EQ(screen.model.state.F, 0x02 | flag::Z | flag::P);
}

TEST_F(PortsWindowTest, EscInTheValueBoxLeavesTheLatch) {
    screen.model.state.port_80 = 0x33;
    screen.keys().push(key::Enter);
    screen.keys().type("44");
    edit({key::Esc});
    EXPECT_EQ(screen.model.state.port_80, 0x33);
}

TEST(PortsWindowRecord, CreateWithoutARecordMakesOne) {
    WindowTestScreen screen;
    PortsWindow* w = ports_window_create(screen.model, 2, 35, nullptr);
    ASSERT_NE(w, nullptr);
    // A record made by create is released with delete_object, unlike the fixture's own w.
    ports_window_destroy(w, Disposal::delete_object);
    EXPECT_EQ(screen_text(7, 35, 53), std::string(19, ' '));
}

}  // namespace
