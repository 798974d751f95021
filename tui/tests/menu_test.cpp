#include "tui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "tui/headless_backend.h"

namespace {

// Titles: "Файл" (11, separator, 12), "Запуск" (21, 22, 23; texts of differing
// length), "Выход" without items (3).
constexpr uint16_t kFile = 1, kRun = 2, kQuit = 3;

ScreenShot whole_screen() {
    ScreenShot cells(kScreenRows * kScreenCols);
    scr_save(cells.data(), 0, 0, kScreenRows - 1, kScreenCols - 1);
    return cells;
}

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        keys.record_before_key = true;
        scr_close();
        scr_set_backend(&keys);
        scr_open();
        // Something under the drop-downs, so that closing them can be checked.
        for (int r = 1; r < kScreenRows; ++r)
            for (int c = 0; c < kScreenCols; ++c)
                scr_poke(r, c, make_cell(static_cast<uint8_t>('a' + (r + c) % 26), 0x30));
        m = menu_create({.text = t("Файл").c_str(), .id = kFile, .column = 2});
        menu_add_title(m, {.text = t("Запуск").c_str(), .id = kRun, .column = 10});
        menu_add_title(m, {.text = t("Выход").c_str(), .id = kQuit, .column = 20});
        menu_add_item(m, kFile, {.text = t("Загрузить  ").c_str(), .id = 11, .column = 2});
        menu_add_item(m, kFile, {.text = t("").c_str(), .id = 0, .column = 2, .selectable = false});
        menu_add_item(m, kFile, {.text = t("Сохранить  ").c_str(), .id = 12, .column = 2});
        menu_add_item(m, kRun, {.text = t("Шаг").c_str(), .id = 21, .column = 10, .hot_key = key::F7});
        menu_add_item(m, kRun, {.text = t("Трасса с задержкой").c_str(), .id = 22, .column = 10});
        menu_add_item(m, kRun, {.text = t("Прогон").c_str(), .id = 23, .column = 10});
        menu_draw_bar(m, false, false);
        before = whole_screen();
    }
    void TearDown() override {
        menu_destroy(m, Disposal::delete_object);
        scr_close();
        scr_set_backend(nullptr);
    }

    static std::string t(const char* utf8) { return cp866::from_utf8(utf8); }
    // Runs the menu on the keys; before_key[k] is the screen before key k was read.
    uint16_t run(std::initializer_list<KeyCode> script) {
        keys.before_key.clear();
        keys.push(script);
        uint16_t id = menu_run(m);
        EXPECT_EQ(keys.pending(), 0u) << "keys left over";
        EXPECT_EQ(m->state, 0);
        EXPECT_EQ(m->window.saved, 0) << "drop-down left open";
        return id;
    }
    HeadlessBackend keys;
    MenuBar* m = nullptr;
    ScreenShot before;
};

}  // namespace

TEST_F(Menu, BarShowsTitlesInItsColours) {
    EXPECT_EQ(screen_text(0, 0, 25), "  Файл    Запуск    Выход ");
    for (int c = 0; c < kScreenCols; ++c) EXPECT_EQ(screen_attr(0, c), 0x70);
}

TEST_F(Menu, EnterOnATitleOpensItsDropDownAndChoosesTheItem) {
    EXPECT_EQ(run({key::Right, key::Enter, key::Down, key::Enter}), 22);
    const ScreenShot& open = keys.before_key[2];
    EXPECT_EQ(shot_attr(open, 0, 10), 0x07);  // "Запуск" highlighted
    EXPECT_EQ(shot_attr(open, 0, 2), 0x70);
    EXPECT_EQ(shot_attr(open, 2, 10), 0x07);  // its first item
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(Menu, ReopeningHighlightsTheTitleAndItemUsedLast) {
    EXPECT_EQ(run({key::Right, key::Down, key::Down, key::Down, key::Enter}), 23);
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(run({key::Down, key::Esc}), 0xFFFF);
    EXPECT_EQ(shot_attr(keys.before_key[0], 0, 10), 0x07);  // the run starts on "Запуск"
    EXPECT_EQ(shot_attr(keys.before_key[0], 1, 10), 0x30);  // without drop-down
    const ScreenShot& open = keys.before_key[1];
    EXPECT_EQ(shot_attr(open, 4, 10), 0x07);  // "Прогон", row 2 + 2
    EXPECT_EQ(shot_attr(open, 2, 10), 0x70);
    EXPECT_EQ(shot_attr(open, 3, 10), 0x70);
}

TEST_F(Menu, DropDownIsAsWideAsItsLongestItem) {
    run({key::Right, key::Down, key::Down, key::Esc});
    const ScreenShot& s = keys.before_key[3];
    // Frame from column 9 to 10 + 18, the longest item text; rows 1 to 5.
    EXPECT_EQ(shot_text(s, 1, 9, 28), "┌──────────────────╖");
    EXPECT_EQ(shot_text(s, 2, 9, 28), "│Шаг               ║");
    EXPECT_EQ(shot_text(s, 3, 9, 28), "│Трасса с задержкой║");
    EXPECT_EQ(shot_text(s, 4, 9, 28), "│Прогон            ║");
    EXPECT_EQ(shot_text(s, 5, 9, 28), "╘══════════════════╝");
    // The highlight bar covers the whole width, here of the long item; on a
    // short item (snapshot 2: "Шаг") too.
    for (int c = 10; c < 28; ++c) {
        EXPECT_EQ(shot_attr(s, 3, c), 0x07) << c;
        EXPECT_EQ(shot_attr(keys.before_key[2], 2, c), 0x07) << c;
        EXPECT_EQ(shot_attr(s, 2, c), 0x70) << c;
    }
    EXPECT_EQ(shot_attr(s, 3, 28), 0x70);
    // Shadow: two columns right from row 2, one row below from column 11.
    EXPECT_EQ(shot_attr(s, 1, 29), 0x30);
    EXPECT_EQ(shot_attr(s, 2, 29), 0x07);
    EXPECT_EQ(shot_attr(s, 5, 30), 0x07);
    EXPECT_EQ(shot_attr(s, 6, 10), 0x30);
    EXPECT_EQ(shot_attr(s, 6, 11), 0x07);
    EXPECT_EQ(shot_text(s, 6, 11, 11), shot_text(before, 6, 11, 11));
    EXPECT_EQ(whole_screen(), before);
}

TEST_F(Menu, SeparatorsAreSkippedBothWays) {
    // Down from 11 passes the separator to 12, wraps to 11; Up wraps to 12.
    EXPECT_EQ(run({key::Down, key::Down, key::Enter}), 12);
    EXPECT_EQ(run({key::Down, key::Down, key::Enter}), 11);
    EXPECT_EQ(run({key::Down, key::Up, key::Enter}), 12);
    EXPECT_EQ(run({key::Down, key::Up, key::Enter}), 11);
    const ScreenShot& s = keys.before_key[1];
    EXPECT_EQ(shot_text(s, 3, 1, 13), "│───────────║");
    EXPECT_EQ(shot_attr(s, 3, 2), 0x70);
    EXPECT_EQ(shot_attr(s, 4, 2), 0x07);  // opened on 12, the item used last
}

TEST_F(Menu, RightWrapsAndKeepsTheDropDownOpen) {
    // From "Выход" (no items) Right wraps to "Файл" and opens it, Left wraps back.
    EXPECT_EQ(run({key::Down, key::Left, key::Right, key::Down, key::Enter}), 12);
    EXPECT_EQ(shot_attr(keys.before_key[2], 0, 20), 0x07);  // "Выход", nothing open
    EXPECT_EQ(shot_attr(keys.before_key[2], 1, 1), 0x30);
    EXPECT_EQ(shot_text(keys.before_key[3], 1, 1, 1), "┌");  // "Файл" open again
    EXPECT_EQ(shot_attr(keys.before_key[3], 2, 2), 0x07);
    EXPECT_EQ(run({key::Left, key::Right, key::Down, key::Enter}), 12);
    EXPECT_EQ(run({key::Right, key::Right, key::Right, key::Enter, key::Enter}), 12);
    // Left in state 1 just moves: Enter then opens.
    EXPECT_EQ(run({key::Left, key::Enter}), kQuit);
    // State 2 on a title without items: Down and Up do nothing, Enter chooses it.
    EXPECT_EQ(run({key::Down, key::Up, key::Enter}), kQuit);
}

TEST_F(Menu, EscFromEachStateLeavesTheBarPlain) {
    EXPECT_EQ(run({key::Esc}), 0xFFFF);
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(run({key::Down, key::Esc}), 0xFFFF);
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(run({key::Down, key::Right, key::Right, key::Esc}), 0xFFFF);
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(m->current_title->id, kQuit);
}

TEST_F(Menu, UnknownKeysAndF10DoNothing) {
    EXPECT_EQ(run({key::F10, key::Up, key::AltX, key::Tab, key::Enter, key::F10, key::Up, key::Enter}), 12);
}

TEST_F(Menu, HotKeys) {
    // An item's hot key chooses it from any state and makes it current.
    EXPECT_EQ(run({key::F7}), 21);
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(m->current_title->id, kRun);
    EXPECT_EQ(run({key::Down, key::Left, key::Down, key::F7}), 21);
    EXPECT_EQ(whole_screen(), before);
    // A title's hot key opens its drop-down; a title without items is chosen.
    menu_add_title(m, {.text = t("Окна").c_str(), .id = 4, .column = 30, .hot_key = key::AltO});
    menu_add_title(m, {.text = t("Помощь").c_str(), .id = 5, .column = 40, .hot_key = key::F1});
    menu_add_item(m, 4, {.text = t("Код").c_str(), .id = 41, .column = 30});
    EXPECT_EQ(run({key::AltO, key::Enter}), 41);
    EXPECT_EQ(run({key::F1}), 5);
    // A hot key of 0 never matches a key of 0.
    EXPECT_EQ(run({0, key::Esc}), 0xFFFF);
}

TEST_F(Menu, AddingToAMissingTitleAddsNothing) {
    menu_add_item(m, 99, {.text = t("Лишний").c_str(), .id = 99, .column = 50, .hot_key = key::F9});
    EXPECT_EQ(run({key::F9, key::Esc}), 0xFFFF);
}

TEST_F(Menu, UnselectableTitlesArePassedOver) {
    menu_add_title(m, {.text = t("Нет").c_str(), .id = 9, .column = 30, .selectable = false});
    EXPECT_EQ(run({key::Left, key::Enter}), kQuit);            // wraps past "Нет"
    EXPECT_EQ(run({key::Right, key::Enter, key::Enter}), 11);  // and back
}

TEST(MenuAlone, FirstItemSeparatorIsNeverHighlighted) {
    HeadlessScreen screen;
    MenuBar* m = menu_create({.text = "A", .id = 1, .column = 2});
    ASSERT_NE(m, nullptr);
    menu_add_item(m, 1, {.text = "-", .id = 0, .column = 2, .selectable = false});
    menu_add_item(m, 1, {.text = "B", .id = 7, .column = 2});
    screen.keys().push({key::Down, key::Up, key::Enter});
    EXPECT_EQ(menu_run(m), 7);
    menu_destroy(m, Disposal::delete_object);
}

TEST(MenuAlone, DestroyClosesAnOpenDropDown) {
    HeadlessScreen screen;
    std::vector<Cell> before(kScreenRows * kScreenCols);
    scr_save(before.data(), 0, 0, 24, 79);
    MenuBar* m = menu_create({.text = "A", .id = 1, .column = 2});
    menu_add_item(m, 1, {.text = "B", .id = 7, .column = 2});
    m->state = 2;
    menu_draw_bar(m, true, true);
    EXPECT_EQ(m->window.saved, 1);
    menu_destroy(m, Disposal::keep_object);
    EXPECT_EQ(m->first_title, nullptr);
    std::vector<Cell> after(kScreenRows * kScreenCols);
    scr_save(after.data(), 0, 0, 24, 79);
    // Row 0 holds the bar; everything below is back.
    EXPECT_TRUE(std::equal(before.begin() + kScreenCols, before.end(), after.begin() + kScreenCols));
    delete m;
}

TEST(MenuAlone, NoKeyIsTakenWhileAltIsHeld) {
    // Alt reads as held for the first few asks, with the key already waiting.
    class AltHeld : public HeadlessBackend {
    public:
        int held_asks = 3;
        size_t pending_while_held = 0;
        uint8_t shift_state() override {
            if (held_asks-- <= 0) return 0;
            pending_while_held = pending();
            return 0x08;
        }
    } backend;
    scr_close();
    scr_set_backend(&backend);
    scr_open();
    MenuBar* m = menu_create({.text = "A", .id = 1, .column = 2});
    backend.push(key::Enter);
    EXPECT_EQ(menu_run(m), 1);
    EXPECT_LT(backend.held_asks, 0);  // asked again after Alt was let go
    EXPECT_EQ(backend.pending_while_held, 1u);
    menu_destroy(m, Disposal::delete_object);
    scr_close();
    scr_set_backend(nullptr);
}

TEST_F(Menu, MarkGoesInFrontOfTheMarkedItemOnly) {
    // Two items of the same id: the separator keeps its look, the item gets the mark.
    menu_add_item(m, kQuit, {.text = t(" Первый").c_str(), .id = 31, .column = 20});
    menu_add_item(m, kQuit, {.text = t(" ").c_str(), .id = 31, .column = 20, .selectable = false});
    menu_add_item(m, kQuit, {.text = t(" Второй").c_str(), .id = 32, .column = 20});
    menu_set_mark(m, 31, true);
    menu_set_mark(m, 32, false);
    menu_set_mark(m, 99, true);  // no such item: nothing
    run({key::Left, key::Down, key::Esc});
    const ScreenShot& s = keys.before_key[2];
    EXPECT_EQ(shot_text(s, 2, 20, 26), "√Первый");
    EXPECT_EQ(shot_text(s, 3, 20, 26), "───────");
    EXPECT_EQ(shot_text(s, 4, 20, 26), " Второй");
    menu_set_mark(m, 31, false);
    menu_set_mark(m, 32, true);
    run({key::Down, key::Esc});
    EXPECT_EQ(shot_text(keys.before_key[1], 2, 20, 26), " Первый");
    EXPECT_EQ(shot_text(keys.before_key[1], 4, 20, 26), "√Второй");
}
