// The program's source as the source views read it: encodings, line ends,
// tabs, data lines, and each line's addresses from NAME.sym or the debug file.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <fstream>
#include <string>
#include <vector>

#include "dbg/machine/program_source.h"
#include "dbg/machine/source_lines.h"
#include "dbg/machine/source_view.h"
#include "test_support/temp_dir.h"

namespace {

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A debug file: header, the line table (line, offset), the image, N and L.
void write_debug_file(const std::string& path, const std::vector<uint8_t>& image,
                      const std::vector<std::pair<uint16_t, uint16_t>>& table) {
    std::string out = "test : p.dbg";
    const auto word = [&out](uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    for (const auto& [line, offset] : table) {
        word(line);
        word(offset);
    }
    out.append(image.begin(), image.end());
    word(static_cast<uint16_t>(table.size()));
    word(static_cast<uint16_t>(image.size()));
    write_text(path, out);
}

// "Привет" in CP866.
const std::string kPrivet866 = "\x8F\xE0\xA8\xA2\xA5\xE2";

TEST(SourceLines, EncodingsAndLineEndsGiveTheSameScreenLines) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8, LF", "db 'Привет'\n; №1\n"},
        {"UTF-8 with BOM, CR LF",
         "\xEF\xBB\xBF"
         "db 'Привет'\r\n; №1\r\n"},
        {"CP866, CR", "db '" + kPrivet866 +
                          "'\r; \xFC"
                          "1\r"},
        {"CP1251, LF",
         "db '\xCF\xF0\xE8\xE2\xE5\xF2'\n; \xB9"
         "1\n"},
        {"no line end at the end", "db 'Привет'\n; №1"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = source_screen_lines(c.bytes);
        ASSERT_EQ(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[0], "db '" + kPrivet866 + "'") << c.what;
        EXPECT_EQ(lines[1],
                  "; \xFC"
                  "1")
            << c.what;
    }
    EXPECT_EQ(detect_source_encoding("\xCF\xF0\xE8\xE2\xE5\xF2"), SourceEncoding::cp1251);
    EXPECT_EQ(detect_source_encoding(kPrivet866), SourceEncoding::cp866);
    EXPECT_EQ(detect_source_encoding("\xE0\xE1"), SourceEncoding::cp866);  // letters in both: a tie
    EXPECT_TRUE(source_screen_lines("").empty());
    // A CP866 source framed in box characters is shown as the assembler reads it, not as CP1251.
    const std::string framed = "; \xC9\xCD\xCD\xCD\xCD\xBB " + kPrivet866 + " \xC4\xC4\xC4";
    EXPECT_EQ(source_screen_lines(framed), std::vector<std::string>{framed});
}

TEST(SourceLines, TabsExpandAndControlCharactersAreHarmless) {
    const std::vector<std::string> lines = source_screen_lines("a:\tmvi\ta,5\t; x\n\x1B[2J\x07\x7F\n\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "a:      mvi     a,5     ; x");
    EXPECT_EQ(lines[1], "?[2J??");
    EXPECT_EQ(lines[2], "");
}

TEST(SourceLines, DataLinesAreDbDwDsAfterAnyLabels) {
    const struct {
        const char* line;
        bool data;
    } cases[] = {
        {"        db 1,2", true}, {"msg:    DB 'Hi',0", true}, {"a: b: dw 1234h", true}, {"buf:ds 10", true},
        {"\tDs 2", true},         {"        mvi a,5", false},  {"; db 1", false},        {"", false},
        {"dbx: mvi a,1", false},  {"five equ 5", false},       {"lbl:", false},          {"        dcr b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_data_line(c.line), c.data) << c.line;
}

class ProgramSourceRead : public ::testing::Test {
protected:
    TempDir dir;
    // 0100 MVI A,5 / 0102 HLT / 0103 DB 'Hi' / 0105 RET.
    const std::vector<uint8_t> image = {0x3E, 0x05, 0x76, 0x48, 0x69, 0xC9};
    const std::string source = "; start\n\nmain: mvi a,5\n hlt\nmsg: db 'Hi'\n ret\n";
    SymbolTable symbols(const std::string& text) { return *parse_symbol_file(text); }
};

TEST_F(ProgramSourceRead, LineRecordsGiveAddressesAndSpans) {
    write_debug_file(dir.file("p.dbg"), image, {{3, 0}, {4, 2}, {6, 5}});
    write_text(dir.file("p.asm"), source);
    const SymbolTable t = symbols("ORG 0100\nLINE 3 0100\nLINE 4 0102\nLINE 5 0103\nLINE 6 0105\n");
    const ProgramSource s = program_source_read(dir.file("p.dbg"), t, 0x0100);
    ASSERT_TRUE(s.loaded);
    ASSERT_EQ(s.lines.size(), 6u);
    EXPECT_FALSE(s.lines[0].address);
    EXPECT_FALSE(s.lines[1].address);
    EXPECT_EQ(s.lines[2].address, 0x0100);
    EXPECT_EQ(s.lines[2].end, 0x0102);
    EXPECT_TRUE(s.lines[4].data);
    EXPECT_EQ(s.lines[4].end, 0x0105);
    EXPECT_EQ(s.lines[5].end, 0x0106);  // the last line runs to the image's end
    EXPECT_EQ(source_line_holding(s, 0x0104), 4u);
    EXPECT_EQ(source_line_starting(s, 0x0104), std::nullopt);
    EXPECT_EQ(source_line_holding(s, 0x0106), std::nullopt);
    EXPECT_EQ(source_line_holding(s, 0x00FF), std::nullopt);
}

TEST_F(ProgramSourceRead, WithoutLineRecordsTheDebugFilesTableGivesTheInstructions) {
    write_debug_file(dir.file("p.dbg"), image, {{3, 0}, {4, 2}, {6, 5}});
    write_text(dir.file("p.asm"), source);
    // No NAME.sym: the table's offsets count from where the image was loaded.
    const ProgramSource s = program_source_read(dir.file("p.dbg"), SymbolTable{}, 0x0200);
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.lines[2].address, 0x0200);
    EXPECT_EQ(s.lines[3].address, 0x0202);
    EXPECT_FALSE(s.lines[4].address);  // DB bytes have no entry
    EXPECT_EQ(s.lines[3].end, 0x0205);
    EXPECT_EQ(s.lines[5].address, 0x0205);
}

TEST_F(ProgramSourceRead, TheSourceRecordNamesTheFileAndAMissingSourceIsNone) {
    write_debug_file(dir.file("p.dbg"), image, {});
    EXPECT_FALSE(program_source_read(dir.file("p.dbg"), SymbolTable{}, 0).loaded);
    write_text(dir.file("other.asm"), "; other\n");
    write_text(dir.file("p.asm"), source);
    const ProgramSource named = program_source_read(dir.file("p.dbg"), symbols("ORG 0000\nSOURCE other.asm\n"), 0);
    ASSERT_TRUE(named.loaded);
    EXPECT_EQ(named.path, dir.file("other.asm"));
    EXPECT_EQ(named.lines.size(), 1u);
    // The name as given to the assembler in another folder: found beside the debug file.
    const ProgramSource moved =
        program_source_read(dir.file("p.dbg"), symbols("ORG 0000\nSOURCE work/lab1/other.asm\n"), 0);
    EXPECT_EQ(moved.path, dir.file("other.asm"));
    // A SOURCE file that is not there: NAME.asm beside the debug file.
    const ProgramSource beside = program_source_read(dir.file("p.dbg"), symbols("ORG 0000\nSOURCE gone.asm\n"), 0);
    EXPECT_EQ(beside.path, dir.file("p.asm"));
}

TEST_F(ProgramSourceRead, ASourceNewerThanTheDebugFileIsNoticed) {
    write_debug_file(dir.file("p.dbg"), image, {});
    write_text(dir.file("p.asm"), source);
    const auto set_time = [](const std::string& path, time_t when) {
        const timeval times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    };
    set_time(dir.file("p.asm"), 1000);
    set_time(dir.file("p.dbg"), 2000);
    EXPECT_FALSE(program_source_read(dir.file("p.dbg"), SymbolTable{}, 0).newer_than_program);
    set_time(dir.file("p.asm"), 3000);
    EXPECT_TRUE(program_source_read(dir.file("p.dbg"), SymbolTable{}, 0).newer_than_program);
}

TEST_F(ProgramSourceRead, SourceViewScrollsByLinesAndTopLineFollowsThePlacedOnes) {
    write_debug_file(dir.file("p.dbg"), image, {});
    write_text(dir.file("p.asm"), source);
    const ProgramSource s = program_source_read(
        dir.file("p.dbg"), symbols("ORG 0100\nLINE 3 0100\nLINE 4 0102\nLINE 5 0103\nLINE 6 0105\n"), 0x0100);
    CodeView v;
    v.top_line = 0x0102;
    EXPECT_EQ(source_view_first(v, s), 3u);  // the line holding top_line
    ASSERT_TRUE(source_view_scroll(v, s, -1));
    EXPECT_EQ(v.top_line, 0x0100);
    ASSERT_TRUE(source_view_scroll(v, s, -1));  // onto the blank line: top_line is the next placed line's
    EXPECT_EQ(source_view_first(v, s), 1u);
    EXPECT_EQ(v.top_line, 0x0100);
    ASSERT_TRUE(source_view_scroll(v, s, -5));  // stops at the first line
    EXPECT_EQ(source_view_first(v, s), 0u);
    v.top_line = 0x0105;  // another move sets top_line: its line comes first
    EXPECT_EQ(source_view_first(v, s), 5u);
    v.top_line = 0x0300;  // outside the source
    EXPECT_EQ(source_view_first(v, s), std::nullopt);
    EXPECT_FALSE(source_view_scroll(v, s, 1));
    // The mixed view steps over placed lines in address order and leaves the program at its ends.
    v.top_line = 0x0102;
    ASSERT_TRUE(mixed_view_scroll(v, s, 1));
    EXPECT_EQ(v.top_line, 0x0103);
    v.top_line = 0x0105;
    EXPECT_FALSE(mixed_view_scroll(v, s, 1));
}

}  // namespace
