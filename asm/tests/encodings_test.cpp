// Sources in UTF-8 (with or without its byte order mark), CP866 and CP1251:
// the same strings give the same CP866 bytes; the choice is found by the
// letters only one code page has, or named with --encoding.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/driver.h"
#include "asm/source_text.h"
#include "assemble_support.h"

using asmtest::assemble_text;
using asmtest::bytes;
using asmtest::captured_output;
using asmtest::read_file;
using asmtest::temp_folder;
using asmtest::write_file;

namespace {

const std::string kUtf8 = "Привет";
const std::string kCp866 = "\x8f\xe0\xa8\xa2\xa5\xe2";
const std::string kCp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2";

std::string program(const std::string& word) {
    return "; " + word + "\r\n\tdb '" + word + "', \"" + word + "\"\r\n\tmvi a, '" + word.substr(0, word.size() / 6) +
           "'\r\n";
}

int run(std::vector<std::string> args) {
    std::vector<char*> argv = {const_cast<char*>("mras")};
    for (auto& a : args) argv.push_back(a.data());
    captured_output out;
    return mras_main(int(argv.size()), argv.data(), out.file(), out.file());
}

}  // namespace

TEST(Encodings, TheSameStringsGiveTheSameBytes) {
    temp_folder folder;
    std::vector<uint8_t> want;
    for (int i = 0; i < 2; ++i)
        for (char ch : kCp866) want.push_back(uint8_t(ch));
    want.push_back(0x3E);
    want.push_back(0x8F);
    const char* warning =
        "Предупреждение к строке N 1 \nтекст не в UTF-8 и не в CP866: читаю его в кодировке CP1251 (Windows)\n";
    struct {
        const char* what;
        std::string source;
        std::string output;
    } cases[] = {
        {"UTF-8", program(kUtf8), ""},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + program(kUtf8), ""},
        {"CP866", program(kCp866), ""},
        {"CP1251", program(kCp1251), warning},
    };
    for (auto& c : cases) {
        auto r = assemble_text(c.source);
        EXPECT_EQ(r.ok, 1) << c.what << r.output;
        EXPECT_EQ(r.code, want) << c.what;
        EXPECT_EQ(r.output, c.output) << c.what;
    }
}

// Only the bytes that are letters in one code page and not the other count;
// E0-F1 count for neither, and a tie is CP866.
TEST(Encodings, ScoredByTheLettersOfOneCodePageOnly) {
    struct {
        std::string bytes;
        SourceEncoding want;
    } cases[] = {
        {"plain ASCII", SourceEncoding::utf8},
        {kUtf8, SourceEncoding::utf8},
        {kCp866, SourceEncoding::cp866},
        {kCp1251, SourceEncoding::cp1251},
        {"\xe0\xe1\xe2\xe5\xef\xf0\xf1", SourceEncoding::cp866},  // letters in both: a tie
        {"\xe0\xe1\xe2\xc0", SourceEncoding::cp1251},             // one C0 decides
        {"\xc0\x80", SourceEncoding::cp866},                      // one each: a tie
        {"\xc0\xf5\x80", SourceEncoding::cp1251},
        // a CP866 frame line (═ CDh, ─ C4h) is no CP1251 word
        {"\xc9\xcd\xcd\xcd\xcd\xbb \x8f\xe0\xa8\xa2\xa5\xe2 \xc4\xc4\xc4", SourceEncoding::cp866},
        {"\xcd\xcd \x80", SourceEncoding::cp1251},  // two are no line
    };
    for (auto& c : cases) EXPECT_EQ(detect_source_encoding(c.bytes), c.want) << c.bytes;
}

// A DOS source with its comments framed in box characters stays CP866:
// its strings keep their letters, no CP1251 warning.
TEST(Encodings, FramedCp866CommentsStayCp866) {
    temp_folder folder;
    const std::string line(46, '\xcd');
    auto r = assemble_text("; \xc9" + line + "\xbb\n; \xba \x8f\xe0\xae\xa3\xe0\xa0\xac\xac\xa0 \xba\n; \xc8" + line +
                           "\xbc\n db '" + kCp866 + "'\n");
    EXPECT_EQ(r.ok, 1) << r.output;
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.code, std::vector<uint8_t>(kCp866.begin(), kCp866.end()));
}

TEST(Encodings, ChosenOnTheCommandLine) {
    temp_folder folder;
    write_file("p.asm", "db '" + kCp866 + "'\n");
    EXPECT_EQ(run({"p.asm"}), 0);
    std::string as_cp866 = read_file("p.dbg");
    // The same bytes read as CP1251 are other letters, all in CP866 but Ґ (A5h).
    write_file("q.asm", "db '\xe0\xe1'\n");
    EXPECT_EQ(run({"--encoding", "cp1251", "q.asm"}), 0);
    std::string q = read_file("q.dbg");
    EXPECT_EQ(q.substr(q.size() - 6, 2), "\xa0\xa1");  // а б in CP866
    EXPECT_EQ(run({"--encoding=cp866", "q.asm"}), 0);
    q = read_file("q.dbg");
    EXPECT_EQ(q.substr(q.size() - 6, 2), "\xe0\xe1");
    EXPECT_EQ(run({"--encoding=UTF-8", "p.asm"}), 0);  // not UTF-8: the bytes are kept as CP866
    EXPECT_EQ(read_file("p.dbg"), as_cp866);
    EXPECT_EQ(run({"--encoding", "koi8", "p.asm"}), 1);
}

// The limit of a word or string counts characters, not bytes.
TEST(Encodings, LengthsInCharacters) {
    temp_folder folder;
    std::string zh_utf8, zh_cp866;
    for (int i = 0; i < 253; ++i) zh_utf8 += "Ж", zh_cp866 += "\x86";
    for (const std::string& zh : {zh_utf8, zh_cp866}) {
        auto fits = assemble_text("db '" + zh + "'\n");
        EXPECT_EQ(fits.ok, 1) << fits.output;
        EXPECT_EQ(fits.code, std::vector<uint8_t>(253, 0x86));
        auto over = assemble_text("db '" + zh + (zh == zh_utf8 ? "Ж" : "\x86") + "'\n");
        EXPECT_EQ(over.ok, 0);
        EXPECT_EQ(over.output, "error in line 1 :  строка слишком большая.\n");
    }
}

TEST(Encodings, DoubleQuotedStrings) {
    temp_folder folder;
    auto r = assemble_text("db \"Hello$\"\nmvi a,\"A\"\ndb \"say \"\"hi\"\"\", \"it's\"\n");
    EXPECT_EQ(r.ok, 1) << r.output;
    std::string want =
        "Hello$\x3e"
        "Asay \"hi\"it's";
    EXPECT_EQ(std::string(r.code.begin(), r.code.end()), want);
    EXPECT_EQ(assemble_text("db \"open\n").output,
              "Ошибка в строке 1\nстрока не закрыта: нет второй кавычки в этой строке\n");
}
