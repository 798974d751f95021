// Test support: a private working folder, source files, and one assembly
// run with its output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "test_support/temp_dir.h"

namespace asmtest {

// Changes into a fresh temporary folder for the life of the object.
class temp_folder {
public:
    temp_folder() : dir_("asmcore_test") {
        char here[4096];
        old_ = getcwd(here, sizeof here) ? here : "/";
        EXPECT_FALSE(dir_.path().empty());
        EXPECT_EQ(chdir(dir_.path().c_str()), 0);
    }
    ~temp_folder() { (void)!chdir(old_.c_str()); }
    const std::string& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::string old_;
};

inline void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream f(name, std::ios::binary);
    f << bytes;
}

inline std::string read_file(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Collects what a FILE* receives.
class captured_output {
public:
    captured_output() : file_(open_memstream(&data_, &size_)) {}
    ~captured_output() {
        std::fclose(file_);
        std::free(data_);
    }
    FILE* file() const { return file_; }
    std::string text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    FILE* file_;
};

struct run_result {
    int ok = 0;
    std::vector<uint8_t> code;
    std::vector<line_entry> lines;
    std::string output;  // UTF-8, as the console shows it
};

// Assembles source (bytes as given) in the current folder.
inline run_result assemble_text(const std::string& source, int capacity = 100) {
    write_file("prog.asm", source);
    captured_output out;
    std::vector<uint8_t> image(code_image_size, 0xEE);
    std::vector<line_entry> table(line_table_size);
    uint16_t N = 0xFFFF, L = 0xFFFF;
    run_result r;
    {
        asm_context ctx("prog.asm", capacity, out.file(), encoding_choice::detect);
        r.ok = assemble(table.data(), image.data(), N, L, ctx);
    }
    r.code.assign(image.begin(), image.begin() + L);
    r.lines.assign(table.begin(), table.begin() + N);
    r.output = out.text();
    return r;
}

inline std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(uint8_t(b));
    return v;
}

}  // namespace asmtest
