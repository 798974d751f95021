// The debugger's rooms depend one way: app → windows → machine, batch →
// machine. A room's sources (its tests included) never include a header of a
// room above it, and the machine and the batch front end nothing of the text UI.
// The windows and the full-screen program draw and read keys through the
// screen layer only: no curses, no terminal backend (app/main.cpp alone
// chooses it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RoomRule {
    const char* room;
    std::vector<std::string> forbidden;    // include prefixes, "name" or <name>
    std::vector<std::string> exempt = {};  // file paths in the room
};

// What only the terminal backend itself may include.
#define TERMINAL_HEADERS                                                                                        \
    "<curses.h>", "<ncurses.h>", "<ncursesw/", "<term.h>", "tui/curses_api.h", "tui/terminal_", "tui/terminfo", \
        "tui/key_decoder.h"

const RoomRule kRules[] = {
    {"machine",
     {"tui/", "dbg/windows/", "dbg/app/", "dbg/batch/", "dbg/testing/debugger_session.h", "dbg/testing/window_test"}},
    {"batch", {"tui/", "dbg/windows/", "dbg/app/", "dbg/testing/debugger_session.h", "dbg/testing/window_test"}},
    {"windows", {"dbg/app/", "dbg/batch/", TERMINAL_HEADERS}},
    {"app", {TERMINAL_HEADERS}, {"main.cpp"}},
};

}  // namespace

TEST(FolderRule, NoRoomIncludesARoomAboveIt) {
    for (const RoomRule& rule : kRules) {
        const fs::path dir = fs::path(KIT_SOURCE_DIR) / "dbg" / rule.room;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            const std::string in_room = fs::relative(entry.path(), dir).string();
            bool exempt = false;
            for (const std::string& e : rule.exempt) exempt = exempt || in_room == e;
            if (exempt) continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("#include ", 0) != 0) continue;
                const std::string named = line.substr(9);  // "x.h" or <x.h>
                for (const std::string& bad : rule.forbidden) {
                    const std::string prefix = bad[0] == '<' ? bad : "\"" + bad;
                    EXPECT_NE(named.rfind(prefix, 0), 0u) << entry.path() << ": " << line;
                }
            }
        }
        EXPECT_GT(files, 0) << dir;
    }
}
