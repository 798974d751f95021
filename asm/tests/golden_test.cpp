// Textbook-style sources beside the exact bytes of every output mras writes
// for them (golden/NAME.asm and NAME.lst, .dbg, .sym, .hex, .prn) and of its
// console text (NAME.out; standard output, then the editors' lines of
// --diagnostics=gnu).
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

struct golden_run {
    int status;
    std::string console;  // standard output, then the diagnostics
};

golden_run run_golden(const std::string& name) {
    std::string source = name + ".asm";
    write_file(source, read_file(kGolden + source));
    std::string hex = "--hex", prn = "--prn", gnu = "--diagnostics=gnu", prog = "mras";
    std::vector<char*> argv = {prog.data(), hex.data(), source.data(), prn.data(), gnu.data()};
    captured_output out, diagnostics;
    int status = mras_main(int(argv.size()), argv.data(), out.file(), diagnostics.file());
    return {status, out.text() + diagnostics.text()};
}

}  // namespace

TEST(Golden, EveryOutputMatchesByteForByte) {
    for (const char* name : {"hello", "table", "ports", "forward", "vectors", "backward"}) {
        temp_folder dir;
        golden_run r = run_golden(name);
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.console, read_file(kGolden + name + ".out")) << name;
        for (const char* ext : {".lst", ".dbg", ".sym", ".hex", ".prn"}) {
            std::string file = name + std::string(ext);
            std::string expected = read_file(kGolden + file);
            ASSERT_FALSE(expected.empty()) << file;
            EXPECT_EQ(read_file(file), expected) << file;
        }
    }
}

TEST(Golden, AnErrorWritesOnlyItsConsoleText) {
    for (const char* name : {"overlap"}) {
        temp_folder dir;
        golden_run r = run_golden(name);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.console, read_file(kGolden + name + ".out")) << name;
        for (const char* ext : {".lst", ".dbg", ".sym", ".hex", ".prn"})
            EXPECT_EQ(read_file(name + std::string(ext)), "");
    }
}
