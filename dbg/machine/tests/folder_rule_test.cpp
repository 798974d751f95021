// The debugger's rooms depend one way: app → windows → machine, batch →
// machine. A room's sources (its tests included) never include a header of a
// room above it, and the machine and the batch front end nothing of the text UI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RoomRule {
    const char* room;
    std::vector<std::string> forbidden;  // include prefixes
};

const RoomRule kRules[] = {
    {"machine",
     {"tui/", "dbg/windows/", "dbg/app/", "dbg/batch/", "dbg/testing/debugger_session.h", "dbg/testing/window_test"}},
    {"batch", {"tui/", "dbg/windows/", "dbg/app/", "dbg/testing/debugger_session.h", "dbg/testing/window_test"}},
    {"windows", {"dbg/app/", "dbg/batch/"}},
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
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("#include \"", 0) != 0) continue;
                const std::string target = line.substr(10);
                for (const std::string& bad : rule.forbidden)
                    EXPECT_NE(target.rfind(bad, 0), 0u) << entry.path() << ": " << line;
            }
        }
        EXPECT_GT(files, 0) << dir;
    }
}
