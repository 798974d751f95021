#include "dbg/windows/about_box.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "tui/headless_backend.h"

namespace {

std::string line_utf8(int i) {
    char buf[kAboutWidth + 1];
    about_line(i, buf);
    return cp866::to_utf8(std::string(buf, kAboutWidth));
}

TEST(AboutBox, ElevenLinesOf58CharactersBetweenTheEdges) {
    std::string all;
    for (int i = 0; i < kAboutLines; ++i) {
        char buf[kAboutWidth + 1];
        about_line(i, buf);
        EXPECT_EQ(std::string(buf).size(), 58u) << i;         // no NUL inside the line
        EXPECT_EQ(static_cast<uint8_t>(buf[0]), 0xBA) << i;   // ║ over the left edge
        EXPECT_EQ(static_cast<uint8_t>(buf[56]), 0xBA) << i;  // ║ over the right edge
        all += line_utf8(i) + "\n";
    }
    EXPECT_NE(all.find("Версия 1.00b"), std::string::npos) << all;
    EXPECT_NE(all.find("1995"), std::string::npos);
    EXPECT_NE(all.find("авторы комплекта"), std::string::npos);
    EXPECT_NE(all.find("КР580ВМ80А"), std::string::npos);
}

// The text is kept scrambled: its plain CP866 bytes are nowhere in the library.
TEST(AboutBox, PlainTextIsNotInTheProgram) {
    std::ifstream lib(std::string(KIT_BIN_DIR) + "/../dbg/windows/libkit_dbg_windows.a", std::ios::binary);
    if (!lib) GTEST_SKIP() << "library not found";
    const std::string bytes{std::istreambuf_iterator<char>(lib), std::istreambuf_iterator<char>()};
    for (const char* phrase : {"Версия 1.00b", "авторы комплекта", "Комплект разработчика"})
        EXPECT_EQ(bytes.find(cp866::from_utf8(phrase)), std::string::npos) << phrase;
}

TEST(AboutBox, StaysUntilEscAndPutsTheScreenBack) {
    HeadlessScreen screen;
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c) scr_poke(r, c, make_cell(0xB0, 0x71));
    // Letters, Enter, Space, F1 and arrows do not close it; Esc does, and the
    // key after it stays for the debugger.
    screen.keys().push({0x1E61, key::Enter, key::Space, key::F1, key::Up, key::Esc, 0x2D78});
    AboutBox* box = about_show();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(screen.keys().pending(), 1u);
    for (int i = 0; i < kAboutLines; ++i) {
        EXPECT_EQ(screen_text(7 + i, 13, 70), line_utf8(i)) << i;
        EXPECT_EQ(screen_attr(7 + i, 13), 0x1E);
        EXPECT_EQ(screen_attr(7 + i, 70), 0x1E);
    }
    EXPECT_EQ(screen_text(6, 13, 13), "╓");
    EXPECT_EQ(screen_text(19, 69, 69), "╜");
    EXPECT_EQ(screen_text(18, 13, 13), "║");
    EXPECT_EQ(screen_text(24, 25, 52), "Для продолжения нажмите ESC.");
    EXPECT_EQ(screen_attr(24, 25), 0x1F);
    EXPECT_EQ(screen_attr(24, 0), 0x17);
    about_destroy(box, Disposal::delete_object);
    for (int r = 6; r <= 20; ++r)
        for (int c = 13; c <= 71; ++c) ASSERT_EQ(scr_peek(r, c), make_cell(0xB0, 0x71)) << r << "," << c;
}

TEST(AboutBox, ShowInAnExistingRecord) {
    HeadlessScreen screen;
    screen.keys().push(key::Esc);
    AboutBox local;
    EXPECT_EQ(about_show(&local), &local);
    char want[kAboutWidth + 1];
    about_line(4, want);
    EXPECT_STREQ(local.lines[4], want);
    about_destroy(&local, Disposal::keep_object);
}

}  // namespace
