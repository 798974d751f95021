/*
 * Checks the debug file byte for byte, both as the string from debug_file_bytes and as the file
 * write_debug_file leaves on disk. The layout is signature, name tag, file name, four bytes per
 * line entry, the code, and last the entry count and the code size, all numbers 16-bit with the
 * low byte first. The name carries no length, so a reader works back from the two counts at the
 * end. Expected contents are put together from header and raw.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/debug_file_writer.h"
#include "assemble_support.h"
#include "base/cp866.h"

using asmtest::captured_output;
using asmtest::read_file;
using asmtest::temp_folder;

namespace {

const std::string kSignature = cp866::from_utf8("Ассемблер К580ВМ80 v 1.00b (c) 1995 авторы. Отладочный");
const std::string kNameTag("\x20\xE4\xA0\xA9\xAB\x20\x3A\x20", 8);

std::string header(const std::string& name) { return kSignature + kNameTag + name; }

// Takes numbers so that zeros and values above 127 can be listed; a string built from a plain
// literal would stop at the first zero.
std::string raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// The debug file of a source assembled in the current folder.
std::string debug_file_of_source(const std::string& source) {
    asmtest::run_result r = asmtest::assemble_text(source);
    EXPECT_EQ(r.ok, 1) << r.output;
    return debug_file_bytes("prog.dbg", r.lines.data(), uint16_t(r.lines.size()), r.code.data(),
                            uint16_t(r.code.size()));
}

TEST(DebugFileWriter, SignatureIsOneLineOfText) {
    // The length 3 puts the zero byte in the searched set; without it the set would end before
    // that byte.
    EXPECT_EQ(kSignature.find_first_of("\r\n\0", 0, 3), std::string::npos);
    std::string f = debug_file_bytes("x.dbg", nullptr, 0, nullptr, 0);
    EXPECT_EQ(f, header("x.dbg") + raw({0, 0, 0, 0}));
}

TEST(DebugFileWriter, GoldenBytes) {
    // An entry is written line first, then offset: {0x1234, 0x0102} becomes 34 12 02 01.
    const line_entry table[] = {{1, 0}, {0x1234, 0x0102}};
    const uint8_t code[] = {0x3E, 0x05, 0x76};
    EXPECT_EQ(debug_file_bytes("C:\\WORK\\PROG.dbg", table, 2, code, 3),
              header("C:\\WORK\\PROG.dbg") +
                  raw({0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 0x02, 0x01, 0x3E, 0x05, 0x76, 0x02, 0x00, 0x03, 0x00}));
}

TEST(DebugFileWriter, FromSources) {
    temp_folder dir;
    struct source_case {
        const char* what;
        const char* source;
        std::string tail;  // what follows the header
    };
    // DB bytes add to the code size but not to the entry count. In the jump case the entry's
    // offset is 0 although the code is placed at 100h; the origin shows just in the operand 00 01.
    const source_case cases[] = {
        {"only DB", "db 1\ndb 0ffh\ndb 2ch\n", raw({0x01, 0xFF, 0x2C, 0x00, 0x00, 0x03, 0x00})},
        {"no code", "; nothing\nhere:\n", raw({0x00, 0x00, 0x00, 0x00})},
        {"org 100h and a jump", "org 100h\nstart: jmp start\n",
         raw({0x02, 0x00, 0x00, 0x00, 0xC3, 0x00, 0x01, 0x01, 0x00, 0x03, 0x00})},
    };
    for (const auto& c : cases) EXPECT_EQ(debug_file_of_source(c.source), header("prog.dbg") + c.tail) << c.what;
}

TEST(DebugFileWriter, LargestImageKeepsEveryCount) {
    std::vector<uint8_t> code(code_image_size);
    for (size_t i = 0; i < code.size(); ++i) code[i] = uint8_t(i * 7);
    std::vector<line_entry> table(line_table_size);
    // Lines start at 40000, above the signed 16-bit range, so a sign error would show.
    for (size_t i = 0; i < table.size(); ++i) table[i] = {uint16_t(i + 40000), uint16_t(i * 4)};
    std::string f = debug_file_bytes("p.dbg", table.data(), uint16_t(table.size()), code.data(), uint16_t(code.size()));
    ASSERT_EQ(f.size(), header("p.dbg").size() + 4 * table.size() + code.size() + 4);
    // Found from the end, as a reader does.
    size_t size = f.size();
    // The casts to uint8_t matter where char is signed: a byte such as 0xFF would otherwise spread
    // ones into the upper bits.
    auto u16 = [&](size_t at) { return unsigned(uint8_t(f[at])) | unsigned(uint8_t(f[at + 1])) << 8; };
    EXPECT_EQ(u16(size - 4), table.size());
    EXPECT_EQ(u16(size - 2), code.size());
    size_t lines_at = size - code.size() - 4 * table.size() - 4;
    EXPECT_EQ(u16(lines_at + 4 * 4999), 4999u + 40000u);
    EXPECT_EQ(u16(lines_at + 4 * 4999 + 2), 4999u * 4 % 65536);
    EXPECT_EQ(f.substr(size - 4 - code.size(), code.size()), std::string(code.begin(), code.end()));
}

TEST(DebugFileWriter, WritesTheFileAndSaysSo) {
    temp_folder dir;
    captured_output out;
    const line_entry table[] = {{3, 0}};
    const uint8_t code[] = {0x00};
    EXPECT_EQ(write_debug_file("Prog.dbg", table, 1, code, 1, out.file()), 1);
    EXPECT_EQ(out.text(), "\nCreate debug-file : \n······· Prog.dbg\n\n");
    // Four bytes of entry, one byte of code, then both counts as 1.
    EXPECT_EQ(read_file("Prog.dbg"), header("Prog.dbg") + raw({3, 0, 0, 0, 0, 1, 0, 1, 0}));
}

TEST(DebugFileWriter, NameBytesAsTyped) {
    temp_folder dir;
    captured_output out;
    const std::string name = "программа.dbg";  // UTF-8 on this platform, printed as given
    EXPECT_EQ(write_debug_file(name.c_str(), nullptr, 0, nullptr, 0, out.file()), 1);
    EXPECT_EQ(out.text(), "\nCreate debug-file : \n······· " + name + "\n\n");
    // The name goes into the file with the bytes it was given, unlike the signature, which is
    // converted to CP866.
    EXPECT_EQ(read_file(name), header(name) + raw({0, 0, 0, 0}));
}

TEST(DebugFileWriter, CannotCreate) {
    temp_folder dir;
    captured_output out;
    // The folder does not exist, so the call returns 0 and prints the error without the "Create
    // debug-file" text.
    EXPECT_EQ(write_debug_file("missing/p.dbg", nullptr, 0, nullptr, 0, out.file()), 0);
    EXPECT_EQ(out.text(), "\n\ncan't open file 'missing/p.dbg'\n\n");
}

TEST(DebugFileWriter, OlderFileIsReplacedWhole) {
    temp_folder dir;
    // The old file is longer than the new one; a leftover tail would stand where a reader looks
    // for the counts.
    asmtest::write_file("p.dbg", std::string(5000, 'x'));
    captured_output out;
    EXPECT_EQ(write_debug_file("p.dbg", nullptr, 0, nullptr, 0, out.file()), 1);
    EXPECT_EQ(read_file("p.dbg"), header("p.dbg") + raw({0, 0, 0, 0}));
}

}  // namespace
