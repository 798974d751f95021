// The built mras program and its outputs under hostile conditions: runs at
// once in one folder, planted symlinks, a full file system, standard output
// that cannot be written, names with control characters.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "assemble_support.h"
#include "driver_texts.h"
#include "run_mras.h"

using asmtest::read_file;
using asmtest::run_mras;
using asmtest::temp_folder;
using asmtest::write_file;

namespace {

// A source of many labels, each defined and used, whose code depends on
// seed: two runs that mixed their label lists would give other files.
std::string generated_source(int seed, int labels) {
    std::string s = "org " + std::to_string(seed * 16) + "\n";
    for (int i = 0; i < labels; ++i) {
        std::string name = "s" + std::to_string(seed) + "l" + std::to_string(i);
        s += name + ": mvi a," + std::to_string((seed * 7 + i) % 256) + "\n";
        s += "\tjmp s" + std::to_string(seed) + "l" + std::to_string((i * 37 + seed) % labels) + "\n";
    }
    return s;
}

pid_t spawn_mras(const std::string& source) {
    std::string program = asmtest::mras_program();
    pid_t pid = fork();
    if (pid == 0) {
        std::string log = source + ".out";
        if (!freopen(log.c_str(), "w", stdout)) _exit(126);
        std::vector<char*> argv{program.data(), const_cast<char*>(source.c_str()), nullptr};
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for every child until the deadline; a child still running then is
// killed and counts as failed (status -1).
std::vector<int> wait_all(const std::vector<pid_t>& pids, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<int> status(pids.size(), -2);
    size_t left = pids.size();
    while (left > 0) {
        for (size_t i = 0; i < pids.size(); ++i) {
            if (status[i] != -2) continue;
            int w = 0;
            if (waitpid(pids[i], &w, WNOHANG) == pids[i]) {
                status[i] = WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
                --left;
            }
        }
        if (left > 0 && std::chrono::steady_clock::now() > deadline) {
            for (size_t i = 0; i < pids.size(); ++i) {
                if (status[i] != -2) continue;
                kill(pids[i], SIGKILL);
                waitpid(pids[i], nullptr, 0);
                status[i] = -1;
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

bool is_symlink(const std::string& name) {
    struct stat st {};
    return lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs in one folder at once, in pairs, give the files of lone runs: no run
// shares a file with another.
TEST(MrasOutputs, ConcurrentRunsInOneFolderGiveTheFilesOfLoneRuns) {
    constexpr int kPairs = 24, kLabels = 300;
    temp_folder dir;
    ASSERT_EQ(mkdir("alone", 0755), 0);
    ASSERT_EQ(mkdir("together", 0755), 0);
    std::vector<std::string> names;
    for (int k = 0; k < 2 * kPairs; ++k) {
        names.push_back("p" + std::to_string(k) + ".asm");
        write_file("alone/" + names.back(), generated_source(k, kLabels));
        write_file("together/" + names.back(), generated_source(k, kLabels));
    }
    ASSERT_EQ(chdir("alone"), 0);
    for (const std::string& n : names) ASSERT_EQ(run_mras({n}).status, 0) << n;
    ASSERT_EQ(chdir("../together"), 0);
    // Waves of eight pairs, both runs of a pair started together.
    for (int wave = 0; wave < kPairs; wave += 8) {
        std::vector<pid_t> pids;
        for (int k = 2 * wave; k < 2 * (wave + 8) && k < 2 * kPairs; ++k) pids.push_back(spawn_mras(names[k]));
        std::vector<int> status = wait_all(pids, std::chrono::seconds(60));
        for (size_t i = 0; i < status.size(); ++i) EXPECT_EQ(status[i], 0) << names[2 * wave + i];
    }
    for (const std::string& n : names) {
        std::string stem = n.substr(0, n.size() - 4);
        for (const char* ext : {".lst", ".dbg"}) {
            std::string lone = read_file("../alone/" + stem + ext);
            ASSERT_FALSE(lone.empty()) << stem << ext;
            EXPECT_TRUE(read_file(stem + ext) == lone) << stem << ext;
        }
    }
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_FALSE(std::filesystem::exists("together/mras.tmp"));
}

// A planted symlink of an output's name is replaced itself; the file it
// points to stays as it was.
TEST(MrasOutputs, SymlinkOfEitherOutputIsReplacedNotFollowed) {
    temp_folder dir;
    write_file("p.asm", "start: mvi a,1\n\tjmp start\n");
    ASSERT_EQ(mkdir("lone", 0755), 0);
    write_file("lone/p.asm", "start: mvi a,1\n\tjmp start\n");
    ASSERT_EQ(chdir("lone"), 0);
    ASSERT_EQ(run_mras({"p.asm"}).status, 0);
    ASSERT_EQ(chdir(".."), 0);
    write_file("victim1", "first victim");
    write_file("victim2", "second victim");
    ASSERT_EQ(symlink("victim1", "p.lst"), 0);
    ASSERT_EQ(symlink(std::filesystem::absolute("victim2").c_str(), "p.dbg"), 0);
    asmtest::mras_result r = run_mras({"p.asm"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file("victim1"), "first victim");
    EXPECT_EQ(read_file("victim2"), "second victim");
    for (const char* out : {"p.lst", "p.dbg"}) {
        EXPECT_FALSE(is_symlink(out)) << out;
        EXPECT_EQ(read_file(out), read_file(std::string("lone/") + out)) << out;
    }
}

// A file system that takes too few bytes (a file size limit): the run fails
// with the output's message and the old outputs stay byte for byte, whether
// the listing fails or the debug file after the listing was written (a deep
// path makes the debug file, which holds its own name, the larger one).
TEST(MrasOutputs, FullFileSystemKeepsTheOldOutputs) {
    temp_folder dir;
    std::string deep = ".";
    for (int i = 0; i < 3; ++i) {
        deep += "/" + std::string(200, char('a' + i));
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    const std::string stem = deep + "/p";
    write_file(stem + ".asm", "nop\n");
    ASSERT_EQ(run_mras({stem + ".asm"}).status, 0);
    const std::string lst = read_file(stem + ".lst"), dbg = read_file(stem + ".dbg");
    ASSERT_GT(lst.size(), 64u);
    ASSERT_GT(dbg.size(), lst.size());
    const std::string old_lst = "old listing\r\n", old_dbg = std::string("old\0debug", 9);
    struct limit_case {
        long bytes;
        const char* failing;
    };
    // 64 bytes: not room for the listing.
    for (limit_case c : {limit_case{64, ".lst"}, limit_case{long(dbg.size()) - 1, ".dbg"}}) {
        write_file(stem + ".lst", old_lst);
        write_file(stem + ".dbg", old_dbg);
        asmtest::mras_result r = run_mras({stem + ".asm"}, {.file_size_limit = c.bytes});
        EXPECT_EQ(r.status, 1) << c.bytes;
        EXPECT_NE(r.output.find("can't write file '" + stem + c.failing + "' : "), std::string::npos)
            << c.bytes << r.output;
        EXPECT_EQ(read_file(stem + ".lst"), old_lst) << c.bytes;
        EXPECT_EQ(read_file(stem + ".dbg"), old_dbg) << c.bytes;
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(deep)) left.push_back(e.path().filename());
        EXPECT_EQ(left.size(), 4u) << "temporary files left behind";  // p.asm, p.lst, p.dbg, p.sym
    }
}

TEST(MrasOutputs, StandardOutputThatCannotBeWrittenFailsTheRun) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    temp_folder dir;
    write_file("p.asm", "nop\n");
    for (std::vector<std::string> args : {std::vector<std::string>{"p.asm"}, {"-?"}, {"--version"}}) {
        EXPECT_EQ(run_mras(args, {.stdout_path = "/dev/full"}).status, 1) << args[0];
    }
}

// Control characters of a source name reach the terminal as \ooo only.
TEST(MrasOutputs, NamesWithControlCharactersArePrintedSafely) {
    temp_folder dir;
    const std::string stem = "esc\x1b[2J\x1b[31mred\t\xc2\x9b";
    const std::string shown = "esc\\033[2J\\033[31mred\\011\\302\\233";
    write_file(stem + ".asm", "nop\n");
    asmtest::mras_result r = run_mras({stem + ".asm"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, drivertest::success_text(shown + ".lst", shown + ".dbg"));
    r = run_mras({"\x1b]0;title\x07.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, drivertest::kBanner + "\n\ncan't open file '\\033]0;title\\007.asm'\n\n");
}

}  // namespace
