// mrdb --batch run as a user runs it, in a scratch folder: program files
// written or assembled there, standard output and error captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dbg/testing/debug_file_fixture.h"

struct BatchResult {
    int status;
    std::string out, err;
};

inline std::string slurp_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BatchSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

    std::string text_file(const std::string& name, const std::string& text) {
        write_file(dir_.file(name), std::vector<uint8_t>(text.begin(), text.end()));
        return dir_.file(name);
    }

    // NAME.asm assembled by mras into NAME.dbg and NAME.sym.
    void assemble(const std::string& name, const std::string& source) {
        text_file(name + ".asm", source);
        const std::string cmd =
            "cd '" + dir_.path() + "' && '" + std::string(KIT_BIN_DIR) + "/mras' " + name + ".asm >mras.txt 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp_file(dir_.file("mras.txt"));
        ASSERT_TRUE(std::filesystem::exists(dir_.file(name + ".dbg"))) << slurp_file(dir_.file("mras.txt"));
    }

    // mrdb --batch with args (quoted for the shell where needed); stdin from
    // stdin_file in the folder, else /dev/null.
    BatchResult run(const std::string& args, const std::string& stdin_file = "") {
        const std::string in = stdin_file.empty() ? "/dev/null" : stdin_file;
        const std::string cmd = "cd '" + dir_.path() + "' && '" + std::string(KIT_BIN_DIR) + "/mrdb' --batch " + args +
                                " <" + in + " >out.txt 2>err.txt";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp_file(dir_.file("out.txt")),
                slurp_file(dir_.file("err.txt"))};
    }

    ScratchDir dir_;
};
