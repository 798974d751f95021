// The built mras program run in a temporary folder: the examples, broken
// sources and failing outputs, with exit status, output and files left.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assemble_support.h"
#include "driver_texts.h"
#include "run_mras.h"

using asmtest::read_file;
using asmtest::temp_folder;
using asmtest::write_file;
using namespace drivertest;

namespace {

using result = asmtest::mras_result;
using asmtest::run_mras;

bool exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

// Runs body in a child process as the user "nobody"; its exit status, or -1
// when the child could not become that user.
template <class Body>
int as_nobody(const Body& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        const struct passwd* nobody = getpwnam("nobody");
        if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(255);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

bool nobody_can_run(const std::string& program) {
    return as_nobody([&] { return access(program.c_str(), X_OK) == 0 ? 0 : 1; }) == 0;
}

// The built mras as the user "nobody" can start it: itself, or a copy in the
// current folder when the checkout is out of its reach (a private folder);
// empty when neither will do.
std::string mras_for_nobody() {
    const std::string built = asmtest::mras_program();
    if (nobody_can_run(built)) return built;
    const std::string copy = std::filesystem::current_path() / "mras-copy";
    std::error_code ec;
    std::filesystem::copy_file(built, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec || chmod(copy.c_str(), 0755) != 0 || !nobody_can_run(copy)) return {};
    return copy;
}

// The parameter is the name of an example without its extension; source, listing and debug file
// names are made from it.
class MrasProgram : public ::testing::TestWithParam<const char*> {};

// Every example assembles cleanly: no warning, no error, a listing without
// an undefined opcode, and a debug file whose counts match its size.
TEST_P(MrasProgram, ExampleAssemblesCleanly) {
    temp_folder dir;
    std::string name = GetParam();
    std::string source = read_file(std::string(KIT_SOURCE_DIR) + "/examples/" + name + ".asm");
    // Stops on an empty text, so that the checks below are not made on a program with nothing in
    // it.
    ASSERT_FALSE(source.empty()) << name;
    write_file(name + ".asm", source);
    result r = run_mras({name + ".asm"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, success_text(name + ".lst", name + ".dbg"));
    std::string lst = read_file(name + ".lst");
    std::string dbg = read_file(name + ".dbg");
    // The counts are read back from the end; with fewer than four bytes the unsigned index size()
    // - 4 would wrap.
    ASSERT_GT(dbg.size(), 4u);
    // Number of line entries, low byte first; the shift binds tighter than the |. For the demo
    // example the file ends in 0D 00 1A 00, which gives N = 13 and, below, L = 26.
    size_t N = uint8_t(dbg[dbg.size() - 4]) | uint8_t(dbg[dbg.size() - 3]) << 8;
    size_t L = uint8_t(dbg[dbg.size() - 2]) | uint8_t(dbg[dbg.size() - 1]) << 8;
    EXPECT_GT(N, 0u);
    // An instruction takes at least one byte, so the code cannot be shorter than the number of
    // entries.
    EXPECT_GE(L, N);
    std::string header_end = " " + name + ".dbg";
    // The header has no length field, so its end is found by the file name that closes it. What
    // follows must fill the file exactly: for demo 4 * 13 + 26 + 4 = 82 bytes.
    EXPECT_EQ(dbg.find(header_end) + header_end.size() + 4 * N + L + 4, dbg.size());
    // One listing row per instruction at least (DB bytes may add rows).
    size_t rows = 0;
    // A row starts with a tab right after a line end. The search resumes one character further on,
    // or it would find the same row for ever.
    for (size_t at = lst.find("\r\n\t"); at != std::string::npos; at = lst.find("\r\n\t", at + 1)) ++rows;
    EXPECT_GE(rows, N) << name;
}

// A new example is tested once its name is added here.
INSTANTIATE_TEST_SUITE_P(Examples, MrasProgram, ::testing::Values("demo", "count", "subroutine", "ports", "bcd"));

TEST(DriverProgram, DemoCodeImage) {
    temp_folder dir;
    write_file("demo.asm", read_file(std::string(KIT_SOURCE_DIR) + "/examples/demo.asm"));
    ASSERT_EQ(run_mras({"demo.asm"}).status, 0);
    std::string dbg = read_file("demo.dbg");
    const unsigned char code[] = {0x31, 0x00, 0xF0, 0x3E, 0x80, 0xD3, 0x83, 0xAF, 0xD3, 0x80, 0xCD, 0x13, 0x00,
                                  0xC6, 0x01, 0x27, 0xC3, 0x08, 0x00, 0x0E, 0x03, 0x0D, 0xC2, 0x15, 0x00, 0xC9};
    std::string tail(reinterpret_cast<const char*>(code), sizeof code);
    // The length is given because the text holds zero bytes; without it the string would end after
    // 0D.
    tail += std::string("\x0D\x00\x1A\x00", 4);  // N = 13 instructions, L = 26 bytes
    // Keeps the subtraction in the next check from wrapping when the file is shorter than the
    // expected tail.
    ASSERT_GE(dbg.size(), tail.size());
    EXPECT_EQ(dbg.substr(dbg.size() - tail.size()), tail);
}

TEST(DriverProgram, ModesThatStop) {
    temp_folder dir;
    result usage = run_mras({"a.asm", "b.asm"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.output, kUsage);
    result help = run_mras({"-?"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, kHelp);
    // prog.txt does not exist either, yet the answer is about its name: the extension is judged
    // before the file is opened.
    result wrong = run_mras({"prog.txt"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.output, kWrongName);
    result missing = run_mras({"missing.asm"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, kBanner + "\n\ncan't open file 'missing.asm'\n\n");
    EXPECT_FALSE(exists("mras.tmp"));
}

TEST(DriverProgram, FifoSourceIsRefusedWithoutWaiting) {
    temp_folder dir;
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // plain open would hang the test.
    ASSERT_EQ(mkfifo("pipe.asm", 0644), 0);
    result r = run_mras({"pipe.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + "\n\ncan't open file 'pipe.asm'\n\n");
}

TEST(DriverProgram, BrokenSourcesLeaveOlderOutputsAlone) {
    struct broken {
        const char* source;
        const char* message;
    };
    // One case per kind of error: unknown command, undefined label, label defined twice (both
    // lines are named), and operand out of range, where 8 is the first value past 0..7.
    const broken cases[] = {
        {"nop\nmvx a,b\n", "Ошибка в строке 2\nнеизвестная команда : mvx\n"},
        {"jmp nowhere\n", "\nОшибка в строке N 1 \nнеизвестный идентификатор 'nowhere'\n"},
        {"here: nop\nhere: nop\n", "\nОшибка в строке 2\n   метка [ here ] уже была описана в строке 1.\n"},
        {"rst 8\n", "Ошибка в строке 1\nпараметр команды 'rst' есть число [0..7]\n"},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, so that files left by one source cannot satisfy the checks of
        // the next.
        temp_folder dir;
        write_file("bad.asm", c.source);
        write_file("bad.lst", "older listing");
        write_file("bad.dbg", "older debug file");
        result r = run_mras({"bad.asm"});
        EXPECT_EQ(r.status, 1) << c.source;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.source << r.output;
        // rfind with position 0 tests for a prefix: the banner must come first, before the error.
        EXPECT_EQ(r.output.rfind(kBanner, 0), 0u) << c.source;
        EXPECT_EQ(r.output.substr(r.output.size() - 2), "\n\n");
        EXPECT_EQ(r.output.find("ошибок не найдено"), std::string::npos);
        EXPECT_EQ(read_file("bad.lst"), "older listing");
        EXPECT_EQ(read_file("bad.dbg"), "older debug file");
    }
}

// An output that cannot be replaced (a directory of its name, a read-only
// file) stops the run before anything is written.
TEST(DriverProgram, ExistingOutputThatCannotBeReplacedStaysAsItWas) {
    temp_folder dir;
    write_file("p.asm", "nop\n");
    ASSERT_EQ(mkdir("p.lst", 0755), 0);
    write_file("p.lst/inside", "kept");
    result r = run_mras({"p.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("\n\ncan't open file 'p.lst'\n"), std::string::npos) << r.output;
    EXPECT_EQ(read_file("p.lst/inside"), "kept");
    EXPECT_FALSE(exists("p.dbg"));
    // A read-only file of either name (permissions do not bind root: the
    // run is made as another user then, on a copy of mras when the checkout
    // is out of that user's reach).
    ASSERT_EQ(chmod(".", 0777), 0);
    std::string program;
    if (geteuid() == 0) {
        program = mras_for_nobody();
        if (program.empty())
            GTEST_SKIP() << "read-only outputs not tried: the user nobody can run neither " << asmtest::mras_program()
                         << " nor a copy of it in " << dir.path();
    }
    for (const char* locked : {"q.lst", "q.dbg"}) {
        write_file("q.asm", "nop\n");
        write_file("q.lst", "old listing");
        write_file("q.dbg", "old debug file");
        for (const char* other : {"q.lst", "q.dbg"}) ASSERT_EQ(chmod(other, 0666), 0);
        ASSERT_EQ(chmod(locked, 0444), 0);
        r = run_mras({"q.asm"}, {.program = program, .unprivileged = true});
        EXPECT_EQ(r.status, 1) << locked;
        EXPECT_NE(r.output.find(std::string("can't open file '") + locked + "'"), std::string::npos) << r.output;
        EXPECT_EQ(read_file("q.lst"), "old listing") << locked;
        EXPECT_EQ(read_file("q.dbg"), "old debug file") << locked;
    }
}

}  // namespace
