/*
 * Checks how the register window draws its ten cells, moves its selection and stores typed values.
 * The fixture creates the window at row 16, column 5 over the state in screen.model; kPlace then
 * tells the checks where each register's cell lies. Tests either change the state and redraw,
 * which brightens what differs from the last snapshot, or queue keys and run the editor, which
 * starts on A. Screens recorded before each key show the selection and the value box, both gone
 * once the editor has returned.
 */
#include <gtest/gtest.h>

#include "dbg/testing/window_test_support.h"
#include "dbg/windows/register_window.h"
#include "tui/line_editor.h"

namespace {

// Row and cell columns of each register, by register index.
struct CellPlace {
    // Both columns are inclusive and leave out the borders: A's cell is 6-16, between the lines at
    // 5 and 17. The table is indexed by the reg constants, so its order must follow theirs.
    int row, first, last;
};
// clang-format off
constexpr CellPlace kPlace[reg::count] = {
    /* PC */ {21, 30, 52}, /* A */ {17, 6, 16}, /* F */ {17, 18, 28}, /* B */ {17, 30, 40},
    /* C  */ {17, 42, 52}, /* D */ {19, 6, 16}, /* E */ {19, 18, 28}, /* H */ {19, 30, 40},
    /* L  */ {19, 42, 52}, /* SP */ {21, 6, 28},
};
// clang-format on

class RegisterWindowTest : public ::testing::Test {
protected:
    WindowTestScreen screen;
    RegisterWindow w;

    // The window is built in the fixture's own record, so TearDown destroys it with keep_object.
    void SetUp() override { ASSERT_EQ(register_window_create(screen.model, 16, 5, &w), &w); }
    void TearDown() override { register_window_destroy(&w, Disposal::keep_object); }

    // Keys pushed earlier come before ks in the queue; ks often holds just the key that closes the
    // value box.
    void edit(std::initializer_list<KeyCode> ks) {
        EXPECT_EQ(screen.edit(ks, [&] { register_window_edit(w); }), 0u);
    }
    // Every cell of register i has attribute a.
    static void expect_cell_attr(int i, uint8_t a, const ScreenCopy* s = nullptr) {
        const CellPlace& p = kPlace[i];
        for (int c = p.first; c <= p.last; ++c)
            EXPECT_EQ(s ? copy_attr(*s, p.row, c) : screen_attr(p.row, c), a) << "register " << i << " column " << c;
    }
};

TEST_F(RegisterWindowTest, CreationDrawsTheGridAndTheCells) {
    EXPECT_EQ(screen_text(16, 5, 53), "┌───────────┬───────────┬───────────┬───────────╖");
    EXPECT_EQ(screen_text(17, 5, 53), "│A:    00h  │F:    02h  │B:    00h  │C:    00h  ║");
    EXPECT_EQ(screen_text(18, 5, 53), "├───────────┼───────────┼───────────┼───────────╢");
    EXPECT_EQ(screen_text(19, 5, 53), "│D:    00h  │E:    00h  │H:    00h  │L:    00h  ║");
    EXPECT_EQ(screen_text(20, 5, 53), "├───────────┴───────────┼───────────┴───────────╢");
    EXPECT_EQ(screen_text(21, 5, 53), "│      SP:     0000h    │     PC:    0000h      ║");
    EXPECT_EQ(screen_text(22, 5, 53), "╘═╡Модель: комплект╞════╧═══════════════════════╝");
    for (int i = 0; i < reg::count; ++i) expect_cell_attr(i, 0x30);
    // A is the initial selection although PC comes first in the register order.
    EXPECT_EQ(w.selected, reg::A);
    EXPECT_EQ(w.radix, 16);
}

TEST_F(RegisterWindowTest, HexAndBinaryForms) {
    screen.model.state.A = 5;
    screen.model.state.SP = 0xBEEF;
    // The new radix must show at once, without a separate draw call. Only the 8-bit cells turn
    // binary: 5 becomes 00000101.
    register_window_set_radix(w, 2);
    EXPECT_EQ(screen_text(17, 6, 16), "A:00000101 ");
    EXPECT_EQ(screen_text(21, 6, 28), "      SP:     BEEFh    ");  // 16-bit stays hexadecimal
    register_window_set_radix(w, 16);
    EXPECT_EQ(screen_text(17, 6, 16), "A:    05h  ");
    EXPECT_EQ(w.radix, 16);
}

TEST_F(RegisterWindowTest, ExactlyTheChangedCellsAreBright) {
    // This drawing sets the baseline that the next one compares with.
    register_window_draw(w, Snapshot::take);
    screen.model.state.A = 0x10;
    screen.model.state.F = 0x57;
    screen.model.state.PC = 0x0101;
    register_window_draw(w, Snapshot::take);
    for (int i = 0; i < reg::count; ++i) expect_cell_attr(i, i == reg::A || i == reg::F || i == reg::PC ? 0x3F : 0x30);
    EXPECT_EQ(screen_text(21, 30, 52), "     PC:    0101h      ");
    // Nothing changed between these two drawings, so the brightness lasts for one drawing and then
    // goes.
    register_window_draw(w, Snapshot::take);
    for (int i = 0; i < reg::count; ++i) expect_cell_attr(i, 0x30);
}

TEST_F(RegisterWindowTest, EditorSelectsAAndShowsHelp) {
    // Set to another register to prove that the editor itself goes to A and does not keep the old
    // selection.
    w.selected = reg::SP;
    edit({});
    const ScreenCopy& s = screen.keys().before_key.at(0);
    EXPECT_EQ(copy_text(s, 24, 0, 70), " Перемещение : Up, Dn, Left, Right, Tab, Sift+Tab;    Изменение: Enter.");
    EXPECT_EQ(copy_attr(s, 24, 79), 0x17);
    expect_cell_attr(reg::A, 0x17, &s);
    expect_cell_attr(reg::SP, 0x30, &s);
    // Esc takes the selection colour away.
    expect_cell_attr(reg::A, 0x30);
}

// Each case: the keys after the editor has selected A, the register selected at the end.
struct MoveCase {
    const char* name;
    std::vector<KeyCode> keys;
    uint16_t selected;
};

class RegisterWindowMoves : public RegisterWindowTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(RegisterWindowMoves, SelectTheTableEntry) {
    for (KeyCode k : GetParam().keys) screen.keys().push(k);
    edit({});
    EXPECT_EQ(w.selected, GetParam().selected);
    // The selection colour is gone when the editor ends, so it is looked up in the last screen
    // recorded before a key.
    const ScreenCopy& s = screen.keys().before_key.back();
    expect_cell_attr(GetParam().selected, 0x17, &s);
}

// Sideways keys follow the register order and wrap, so Left from A gives PC and Left again SP. Up
// and Down are not always each other's reverse: Down from A gives D, but Up from C gives A,
// reached here by Right three times (F, B, C) and then Up. The wide bottom cells each take a
// column from above: E leads down to SP and H to PC.
INSTANTIATE_TEST_SUITE_P(
    Keys, RegisterWindowMoves,
    ::testing::Values(MoveCase{"LeftFromAToPC", {key::Left}, reg::PC},
                      MoveCase{"LeftFromPCToSP", {key::Left, key::Left}, reg::SP},
                      MoveCase{"UpFromPCToH", {key::Left, key::Up}, reg::H},
                      MoveCase{"DownFromSPToPC", {key::Left, key::Left, key::Down}, reg::PC},
                      MoveCase{"TabFromSPToPC", {key::ShiftTab, key::ShiftTab, key::Tab}, reg::PC},
                      MoveCase{"TabWalksOn", {key::Tab, key::Right}, reg::B},
                      MoveCase{"UpFromCToA", {key::Right, key::Right, key::Right, key::Up}, reg::A},
                      MoveCase{"UpFromAToPC", {key::Up}, reg::PC},
                      MoveCase{"UpFromLToC", {key::Down, key::Right, key::Right, key::Right, key::Up}, reg::C},
                      MoveCase{"UpFromSPToE", {key::Left, key::Left, key::Up}, reg::E},
                      MoveCase{"DownFromAToD", {key::Down}, reg::D},
                      MoveCase{"DownFromEToSP", {key::Right, key::Down, key::Down}, reg::SP},
                      MoveCase{"DownFromHToPC", {key::Right, key::Right, key::Down, key::Down}, reg::PC},
                      MoveCase{"DownFromPCToA", {key::Left, key::Down}, reg::A},
                      MoveCase{"OtherKeysDoNothing", {key::F7, 'x'}, reg::A}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// 0x1FF does not fit in A, and its low byte 0xFF is what gets stored.
TEST_F(RegisterWindowTest, ValueBoxStoresTheLowByteIn8BitRegisters) {
    ScreenCopy before = screen_shot();
    screen.keys().push(key::Enter);
    screen.keys().type("1FF");
    edit({key::Enter});
    EXPECT_EQ(screen.model.state.A, 0xFF);
    // Entry 1 is the screen after Enter has opened the box and before the first digit.
    const ScreenCopy& box = screen.keys().before_key.at(1);
    EXPECT_EQ(copy_text(box, 10, 28, 52), "┌───────────────────────┐");
    EXPECT_EQ(copy_text(box, 11, 32, 49), "Значение регистра:");
    EXPECT_EQ(copy_attr(box, 12, 37), 0x07);
    // Drawn bright in the editor, still bright when it ends, normal at the next drawing.
    const ScreenCopy& after = screen.keys().before_key.back();
    EXPECT_EQ(copy_text(after, 17, 6, 16), "A:    FFh  ");
    expect_cell_attr(reg::A, 0x3F);
    register_window_draw(w, Snapshot::take);
    expect_cell_attr(reg::A, 0x30);
    // The box lies wholly above this window, which starts at row 16, so its rows can be compared
    // across the full width even though A's cell has changed.
    for (int r = 10; r <= 14; ++r) EXPECT_EQ(screen_text(r, 0, 79), copy_text(before, r, 0, 79)) << r;
}

// Left goes from A to PC, where a single digit 5 gives 0x0005 with the high byte zero. Two Rights
// lead on to F, which takes all eight bits of FF as typed, with no bit forced.
TEST_F(RegisterWindowTest, ValueBoxStoresSixteenBitsInPCAndAllBitsInF) {
    screen.keys().push({key::Left, key::Enter});
    screen.keys().type("5");
    screen.keys().push({key::Enter, key::Right, key::Right, key::Enter});
    screen.keys().type("FF");
    edit({key::Enter});
    EXPECT_EQ(screen.model.state.PC, 0x0005);
    EXPECT_EQ(screen.model.state.F, 0xFF);
}

TEST_F(RegisterWindowTest, EscOrAnEmptyFieldLeavesTheRegister) {
    screen.model.state.A = 0x12;
    screen.keys().push(key::Enter);
    screen.keys().type("34");
    // Esc first drops the typed 34. The next Enter opens the box again and the last one confirms
    // it with nothing typed, which must keep 0x12 and not store zero.
    screen.keys().push({key::Esc, key::Enter, key::Enter});
    edit({});
    EXPECT_EQ(screen.model.state.A, 0x12);
}

TEST(RegisterWindowRecord, CreateWithoutARecordMakesOne) {
    WindowTestScreen screen;
    RegisterWindow* w = register_window_create(screen.model, 16, 5, nullptr);
    ASSERT_NE(w, nullptr);
    // Create made this record itself, so delete_object is the matching way to end it. The blanks
    // checked next show that destroying also takes the window off the screen.
    register_window_destroy(w, Disposal::delete_object);
    EXPECT_EQ(screen_text(17, 5, 53), std::string(49, ' '));
}

}  // namespace
