// Grading a class: 100 submissions (CP/M programs of about 10 000
// instructions each) against a case file of five cases, as one
// `mrdb --batch --cases` command, beside the same 500 runs as separate
// `mrdb --batch` processes. Prints both times and their ratio; fails when
// the one command is not at least 5 times faster or a run went wrong.
//
//   grading_bench [MRDB]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSubmissions = 100, kCases = 5;

// At 0100h: LDA 0130h / MOV E,A / LXI B,count / loop: DCX B / MOV A,B /
// ORA C / JNZ loop / MOV A,E / ADD A / STA 0131h / HLT: about 4 × count
// instructions, then A = 2 × [0130h].
std::vector<uint8_t> submission(uint16_t count) {
    std::vector<uint8_t> code = {0x3A,
                                 0x30,
                                 0x01,
                                 0x5F,
                                 0x01,
                                 static_cast<uint8_t>(count),
                                 static_cast<uint8_t>(count >> 8),
                                 0x0B,
                                 0x78,
                                 0xB1,
                                 0xC2,
                                 0x07,
                                 0x01,
                                 0x7B,
                                 0x87,
                                 0x32,
                                 0x31,
                                 0x01,
                                 0x76};
    code.resize(0x32, 0);
    return code;
}

bool write_bytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Runs args (in the current folder) with standard output to out_path; gives its exit status or -1.
int run(const std::vector<std::string>& args, const std::string& out_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
    const std::string mrdb = argc > 1 ? argv[1] : KIT_BIN_DIR "/mrdb";
    TempDir dir("grading_bench");
    if (dir.path().empty()) return 1;
    std::vector<std::string> files;
    for (int i = 0; i < kSubmissions; ++i) {
        const std::vector<uint8_t> code = submission(static_cast<uint16_t>(2400 + i * 3));
        char name[32];
        std::snprintf(name, sizeof name, "work%03d.com", i);
        files.push_back(name);
        if (!write_bytes(dir.file(name), std::string(code.begin(), code.end()))) return 1;
    }
    std::string cases;
    for (int c = 1; c <= kCases; ++c) {
        char one[160];
        std::snprintf(one, sizeof one,
                      "[[case]]\nname = \"n = %d\"\nset = [\"[130]=%02X\"]\nexpect = [\"A=%02X\", \"stop=hlt\"]\n", c,
                      c, 2 * c);
        cases += one;
    }
    if (!write_bytes(dir.file("cases.toml"), cases)) return 1;
    if (chdir(dir.path().c_str()) != 0) return 1;

    std::vector<std::string> one = {mrdb, "--batch", "--cases", "cases.toml"};
    one.insert(one.end(), files.begin(), files.end());
    Clock::time_point t = Clock::now();
    const int graded = run(one, "tap.txt");
    const double one_command = seconds_since(t);

    int failures = 0;
    t = Clock::now();
    for (const std::string& f : files) {
        for (int c = 1; c <= kCases; ++c) {
            char set[32], expect[32];
            std::snprintf(set, sizeof set, "[130]=%02X", c);
            std::snprintf(expect, sizeof expect, "A=%02X", 2 * c);
            if (run({mrdb, "--batch", "--set", set, "--expect", expect, "--expect", "stop=hlt", f}, "out.txt") != 0)
                ++failures;
        }
    }
    const double processes = seconds_since(t);

    const double ratio = processes / one_command;
    std::printf("grading %d submissions x %d cases: one --cases command %.3f s, %d processes %.3f s, %.1f x faster\n",
                kSubmissions, kCases, one_command, kSubmissions * kCases, processes, ratio);
    if (graded != 0 || failures != 0) {
        std::printf("grading_bench: a run went wrong (the command's status %d, %d processes failed)\n", graded,
                    failures);
        return 1;
    }
    if (ratio < 5) {
        std::printf("grading_bench: the one command is less than 5 times faster\n");
        return 1;
    }
    return 0;
}
