/*
 * Exercises framed windows and record-less boxes on a headless screen, mostly by comparing
 * whole-screen copies. The fixture pokes a varied pattern, then a test takes a snapshot, opens
 * something, closes it and expects the snapshot back. Other checks read single cells, text rows or
 * attributes while the window is still open.
 */
#include "tui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "tui/headless_backend.h"

namespace {

using Screen = std::vector<Cell>;

Screen snapshot() {
    Screen s(kScreenRows * kScreenCols);
    scr_save(s.data(), 0, 0, kScreenRows - 1, kScreenCols - 1);
    return s;
}

// Every cell different: characters and attributes vary with the position.
void fill_pattern() {
    // Attributes stay within 0x10 to 0x6F, so none equals the shadow's 0x07 and a shadowed cell
    // differs from the pattern. Row 5, column 10 gets 'T' (45 % 26 = 19) with 0x1F.
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c)
            scr_poke(
                r, c,
                make_cell(static_cast<uint8_t>('A' + (r * 7 + c) % 26), static_cast<uint8_t>(0x10 + (r + c) % 0x60)));
}

std::string frame_text(const FrameSet& f) {
    std::string s;
    for (uint8_t ch : f.ch) s += cp866::encode_utf8(cp866::glyph(ch));
    return s;
}

// The screen member is constructed before SetUp runs, so it exists when the pattern is poked;
// gtest builds a new fixture for each test.
class Window : public ::testing::Test {
protected:
    void SetUp() override { fill_pattern(); }
    HeadlessScreen screen;
};

}  // namespace

TEST(FrameSets, HoldTheFrameCharacters) {
    // The strings follow the index order that window_draw_frame uses: in raised, entries 1 and 7
    // are single lines, 3 and 5 double.
    EXPECT_EQ(frame_text(frames::raised), "┌─╖║╝═╘│");
    EXPECT_EQ(frame_text(frames::single), "┌─┐│┘─└│");
    EXPECT_EQ(frame_text(frames::about), "╓─╖║╜─╙║");
    EXPECT_EQ(frame_text(frames::doubled), "╔═╗║╝═╚║");
}

TEST_F(Window, CloseLeavesTheScreenAsItWasShadowIncluded) {
    Screen before = snapshot();
    FramedWindow w;
    // The saved area is rows 5 to 13 and columns 10 to 42, 9 × 33 = 297 cells, shadow included.
    window_open(w, frames::raised, 0x30, 5, 10, 12, 40);
    EXPECT_EQ(w.saved, 1);
    EXPECT_NE(snapshot(), before);
    window_close(w);
    EXPECT_EQ(w.saved, 0);
    EXPECT_EQ(w.saved_cells, nullptr);
    EXPECT_EQ(snapshot(), before);
}

// Each buffer holds what was on screen when its window opened, earlier windows included, so the
// last one opened must be closed first.
TEST_F(Window, NestedWindowsAndOneOverTheMenuBarCloseInReverseOrder) {
    Screen before = snapshot();
    FramedWindow a, b, c;
    window_open(a, frames::raised, 0x30, 2, 5, 13, 31);
    Screen with_a = snapshot();
    // b overlaps a, its right edge and a's shadow; c covers row 0.
    window_open(b, frames::single, 0x17, 8, 20, 16, 45);
    Screen with_b = snapshot();
    // Right edge 77 puts the shadow in columns 78 and 79, the last ones on the screen.
    window_open(c, frames::doubled, 0x07, 0, 0, 4, 77);
    window_close(c);
    EXPECT_EQ(snapshot(), with_b);
    window_close(b);
    EXPECT_EQ(snapshot(), with_a);
    window_close(a);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Window, ShadowKeepsCharactersAndSetsLightGreyOnBlack) {
    Screen before = snapshot();
    FramedWindow w;
    const int top = 5, left = 10, bottom = 9, right = 30;
    window_open(w, frames::single, 0x17, top, left, bottom, right);
    auto at = [&](int r, int c) { return before[r * kScreenCols + c]; };
    // Right: two columns, rows top + 1 … bottom.
    for (int r = top + 1; r <= bottom; ++r)
        for (int c = right + 1; c <= right + 2; ++c)
            EXPECT_EQ(scr_peek(r, c), make_cell(cell_char(at(r, c)), 0x07)) << r << "," << c;
    // Below: columns left + 2 … right + 2.
    for (int c = left + 2; c <= right + 2; ++c)
        EXPECT_EQ(scr_peek(bottom + 1, c), make_cell(cell_char(at(bottom + 1, c)), 0x07)) << c;
    // Not shadowed: the top row beside the window and the first two cells below it.
    EXPECT_EQ(scr_peek(top, right + 1), at(top, right + 1));
    EXPECT_EQ(scr_peek(top, right + 2), at(top, right + 2));
    EXPECT_EQ(scr_peek(bottom + 1, left), at(bottom + 1, left));
    EXPECT_EQ(scr_peek(bottom + 1, left + 1), at(bottom + 1, left + 1));
    // Row bottom + 2 and column right + 3 are the first ones outside the saved area.
    EXPECT_EQ(scr_peek(bottom + 2, left + 5), at(bottom + 2, left + 5));
    EXPECT_EQ(scr_peek(top + 1, right + 3), at(top + 1, right + 3));
    window_close(w);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Window, ThreeByThreeWindow) {
    FramedWindow w;
    // The smallest size with an inside: each edge loop runs once, leaving one blank cell at row
    // 11, column 21.
    window_open(w, frames::raised, 0x30, 10, 20, 12, 22);
    EXPECT_EQ(screen_text(10, 20, 22), "┌─╖");
    EXPECT_EQ(screen_text(11, 20, 22), "│ ║");
    EXPECT_EQ(screen_text(12, 20, 22), "╘═╝");
    for (int r = 10; r <= 12; ++r)
        for (int c = 20; c <= 22; ++c) EXPECT_EQ(screen_attr(r, c), 0x30);
    EXPECT_EQ(scr_get_attr(), 0x30);
    window_close(w);
}

TEST_F(Window, FrameAndBlankInsideInTheWindowAttribute) {
    FramedWindow w;
    window_open(w, frames::about, 0x1E, 3, 3, 7, 20);
    EXPECT_EQ(screen_text(3, 3, 20), "╓────────────────╖");
    EXPECT_EQ(screen_text(5, 3, 20), "║                ║");
    EXPECT_EQ(screen_text(7, 3, 20), "╙────────────────╜");
    EXPECT_EQ(w.top, 3);
    EXPECT_EQ(w.right, 20);
    EXPECT_EQ(w.attribute, 0x1E);
    window_close(w);
}

TEST_F(Window, ClosingTwiceOrNeverOpenedDoesNothing) {
    Screen before = snapshot();
    FramedWindow never;
    window_close(never);
    EXPECT_EQ(snapshot(), before);
    FramedWindow w;
    window_open(w, frames::single, 0x17, 4, 4, 8, 30);
    window_close(w);
    // The mark lies inside the closed window's area, so a second restore would wipe it out.
    scr_poke(5, 5, make_cell('#', 0x4B));
    Screen after = snapshot();
    window_close(w);
    EXPECT_EQ(snapshot(), after);
}

TEST_F(Window, ReopeningAnOpenWindowElsewherePutsBackTheFirstArea) {
    Screen before = snapshot();
    FramedWindow w;
    window_open(w, frames::single, 0x17, 2, 2, 5, 10);
    // The areas need 5 × 11 = 55 and 12 × 43 = 516 cells, so the first buffer could not serve the
    // second opening.
    window_open(w, frames::single, 0x17, 10, 30, 20, 70);  // a larger one
    window_close(w);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Window, DestroyClosesAndReleasesOnlyWithBitZero) {
    Screen before = snapshot();
    FramedWindow kept;
    window_open(kept, frames::single, 0x17, 2, 2, 5, 10);
    // kept is a local, so it must not be deleted; its fields are still read afterwards.
    window_destroy(&kept, Disposal::keep_object);
    EXPECT_EQ(kept.saved, 0);
    EXPECT_EQ(snapshot(), before);
    auto* owned = new FramedWindow;
    window_open(*owned, frames::single, 0x17, 2, 2, 5, 10);
    window_destroy(owned, Disposal::delete_object);  // released: the sanitizer build checks it
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Window, DrawFrameDrawsOnlyTheFrameInTheCurrentAttribute) {
    Screen before = snapshot();
    scr_set_attr(0x17);
    window_draw_frame(frames::single, 4, 4, 7, 9);
    EXPECT_EQ(screen_text(4, 4, 9), "┌────┐");
    EXPECT_EQ(screen_text(7, 4, 9), "└────┘");
    EXPECT_EQ(screen_attr(4, 4), 0x17);
    // Inside and the shadow area are untouched.
    EXPECT_EQ(scr_peek(5, 5), before[5 * kScreenCols + 5]);
    EXPECT_EQ(scr_peek(5, 10), before[5 * kScreenCols + 10]);
    EXPECT_EQ(scr_peek(8, 8), before[8 * kScreenCols + 8]);
}

TEST_F(Window, BoxOpenAndClose) {
    Screen before = snapshot();
    Cell* saved = box_open(frames::single, 0x47, 10, 20, 14, 60);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(screen_text(10, 20, 22), "┌──");
    EXPECT_EQ(screen_attr(12, 40), 0x47);
    // Row 15, column 62 is the shadow's far corner, bottom + 1 and right + 2.
    EXPECT_EQ(screen_attr(15, 62), 0x07);
    box_close(saved, 10, 20, 14, 60);
    EXPECT_EQ(snapshot(), before);
    // box_open gives nullptr when it gets no buffer, so box_close has to accept that result.
    box_close(nullptr, 10, 20, 14, 60);
    EXPECT_EQ(snapshot(), before);
}
