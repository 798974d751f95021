// Textbook-style sources beside the exact bytes of every output mras writes
// for them (golden/NAME.asm and NAME.lst, .dbg, .sym, .hex, .prn).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/driver.h"
#include "assemble_support.h"

using asmtest::captured_output;
using asmtest::read_file;
using asmtest::temp_folder;
using asmtest::write_file;

namespace {

// Runs the driver's entry point inside the test process on each stored source, with one option
// before the file name and one after it, and compares the five output files with the stored ones.
const std::string kGolden = std::string(KIT_SOURCE_DIR) + "/asm/tests/golden/";

}  // namespace

TEST(Golden, EveryOutputMatchesByteForByte) {
    for (const char* name : {"hello", "table", "ports", "forward"}) {
        // A new folder for each source keeps files of an earlier round out of the comparison.
        temp_folder dir;
        std::string source = std::string(name) + ".asm";
        write_file(source, read_file(kGolden + source));
        std::string hex = "--hex", prn = "--prn", prog = "mras";
        // argv needs writable char pointers, so the strings must outlive the call and stay
        // unchanged.
        std::vector<char*> argv = {prog.data(), hex.data(), source.data(), prn.data()};
        captured_output out;
        EXPECT_EQ(mras_main(int(argv.size()), argv.data(), out.file()), 0) << name;
        EXPECT_NE(out.text().find("  ошибок не найдено. \n\n"), std::string::npos) << out.text();
        for (const char* ext : {".lst", ".dbg", ".sym", ".hex", ".prn"}) {
            std::string file = name + std::string(ext);
            std::string expected = read_file(kGolden + file);
            // An empty expected text would match an empty output and prove nothing.
            ASSERT_FALSE(expected.empty()) << file;
            EXPECT_EQ(read_file(file), expected) << file;
        }
    }
}
