/*
 * Drives the reading layers with small sources and checks what they hand on: buf gives single
 * bytes and a line count, scanner turns them into tokens, and asm_context adds comment skipping. A
 * source is first written to src.asm, then a reader is opened on it with a chosen buffer capacity,
 * often small enough that refills fall inside words and line ends. The helpers drain a source to
 * its end, so a test compares a whole token list or byte string at once. Messages go to a captured
 * stream, whose text is compared too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/asm_context.h"
#include "asm/scanner.h"
#include "assemble_support.h"

using asmtest::temp_folder;
using asmtest::write_file;

namespace {

// The defaulted comparison includes the line, so a right token on a wrong line fails the test.
struct token {
    int code;
    std::string text;
    line_number line;
    bool operator==(const token&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of token.
void PrintTo(const token& t, std::ostream* os) { *os << "{" << t.code << ", \"" << t.text << "\", " << t.line << "}"; }

// Reads to token_end, which is kept as the last element with its text blanked, since the scanner's
// text then is no part of the result. Marks keep the text of the word before them.
std::vector<token> tokens_of(const std::string& source, int capacity = 100, std::string* out = nullptr) {
    write_file("src.asm", source);
    asmtest::captured_output cap;
    std::vector<token> list;
    {
        scanner s("src.asm", capacity, cap.file());
        // The bound turns a scanner that never reports its end into a failed comparison instead of
        // a hang.
        for (int guard = 0; guard < 1000000; ++guard) {
            int code = s.next_token();
            list.push_back({code, code == token_end ? "" : std::string(s.token_text()), s.line()});
            if (code == token_end) break;
        }
    }
    if (out) *out = cap.text();
    return list;
}

// getc gives 0xFF at the end, which is also a possible byte of the source, so at_end is asked
// after each read. A further read must stay at the end.
std::string read_all(const std::string& source, int capacity) {
    write_file("src.asm", source);
    asmtest::captured_output cap;
    buf b("src.asm", capacity, cap.file());
    std::string got;
    for (;;) {
        int c = b.getc();
        if (b.at_end()) break;
        got.push_back(char(c));
    }
    EXPECT_EQ(b.getc(), 0xFF);
    EXPECT_TRUE(b.at_end());
    return got;
}

class Reader : public ::testing::Test {
protected:
    temp_folder folder;
};

}  // namespace

TEST_F(Reader, WordsAndMarks) {
    struct {
        const char* source;
        std::vector<token> expected;
    } cases[] = {
        {"", {{0, "", 1}, {-1, "", 1}}},
        {"nop", {{0, "nop", 1}, {-1, "", 1}}},
        {"nop\n", {{0, "nop", 1}, {0, "", 2}, {-1, "", 2}}},
        {"loop:", {{0, "loop", 1}, {222, "loop", 1}, {0, "", 1}, {-1, "", 1}}},
        {"nop;x", {{0, "nop", 1}, {223, "nop", 1}, {0, "x", 1}, {-1, "", 1}}},
        {"mvi a,-5", {{0, "mvi", 1}, {0, "a", 1}, {',', "a", 1}, {'-', "a", 1}, {0, "5", 1}, {-1, "", 1}}},
        {"Ab_9 $x+y\x80z",
         {{0, "Ab_9", 1}, {'$', "Ab_9", 1}, {0, "x", 1}, {'+', "x", 1}, {0, "y", 1}, {0, "z", 1}, {-1, "", 1}}},
        {"a\r\n\r\nb", {{0, "a", 1}, {0, "b", 3}, {-1, "", 3}}},
    };
    for (auto& c : cases) EXPECT_EQ(tokens_of(c.source), c.expected) << c.source;
}

TEST_F(Reader, SeparatorClasses) {
    // Colon and semicolon do not count as separators, though the scanner returns them as tokens of
    // their own.
    for (int c = 0; c < 256; ++c) {
        bool word_char = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                         c == ':' || c == ';';
        EXPECT_EQ(scanner::is_separator(c), !word_char) << c;
    }
}

TEST_F(Reader, RefillThatReadsNothingEndsCleanly) {
    // Sizes lie at and beside the capacity of 100, then 75 apart (175, 250, 325), so that the text
    // can run out just where a refill starts.
    for (int size : {99, 100, 101, 174, 175, 176, 250, 325, 1000}) {
        std::string text;
        for (int i = 0; i < size; ++i) text.push_back(i % 10 == 9 ? ' ' : char('a' + i % 26));
        EXPECT_EQ(read_all(text, 100), text) << size;
        std::string joined;
        // Each word puts back one blank. With 99 bytes the text ends in a word, whose blank is the
        // extra one; with 100 it ends in a blank, and the empty word adds the extra.
        for (auto& t : tokens_of(text)) joined += t.text + (t.code == token_word ? " " : "");
        EXPECT_EQ(joined, text + " ") << size;  // the last token is the empty word
    }
}

TEST_F(Reader, UngetStepsBackOverLineEnds) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        write_file("src.asm", std::string("a") + eol + "b");
        asmtest::captured_output cap;
        buf b("src.asm", 100, cap.file());
        EXPECT_EQ(b.getc(), 'a');
        std::string seen;
        for (size_t i = 0; eol[i]; ++i) seen.push_back(char(b.getc()));
        EXPECT_EQ(seen, eol);
        EXPECT_EQ(b.line(), 2);
        // Both bytes of a CR LF have to be stepped over before the line is 1 again for certain,
        // hence one unget per byte.
        for (size_t i = 0; eol[i]; ++i) b.unget();
        EXPECT_EQ(b.line(), 1);
        for (size_t i = 0; eol[i]; ++i) b.getc();
        EXPECT_EQ(b.line(), 2);
        EXPECT_EQ(b.getc(), 'b');
        EXPECT_EQ(b.line(), 2);
    }
}

// Every line-end style gives the same tokens on the same lines, wherever the
// refills fall (small buffers move the boundaries through CR LF pairs).
TEST_F(Reader, LineEndStylesCountAlike) {
    const std::vector<std::string> lines = {
        "\torg 100h", "start: mvi a,5 ; five", "", "  jmp start", "db 1", ";", "x:", "  nop nop"};
    auto with = [&](const char* eol) {
        std::string s;
        for (auto& l : lines) s += l + eol;
        return s;
    };
    // At capacity 4 even the word "start" is longer than the buffer.
    for (int capacity : {4, 5, 7, 9, 13, 100}) {
        auto lf = tokens_of(with("\n"), capacity);
        EXPECT_EQ(tokens_of(with("\r\n"), capacity), lf) << capacity;
        EXPECT_EQ(tokens_of(with("\r"), capacity), lf) << capacity;
        EXPECT_EQ(lf[0], (token{0, "org", 1}));
        EXPECT_EQ(lf[2], (token{0, "start", 2}));
        EXPECT_EQ(lf[3], (token{222, "start", 2}));
        EXPECT_EQ(lf[10], (token{0, "jmp", 4}));  // after the comma of mvi a,5
    }
}

TEST_F(Reader, CommentRunsToTheLineEnd) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        std::string src = std::string("; one, two") + eol + "nop ;x" + eol + "hlt";
        write_file("src.asm", src);
        asmtest::captured_output cap;
        asm_context ctx("src.asm", 100, cap.file(), encoding_choice::detect);
        ASSERT_EQ(ctx.next_token(), token_semicolon);
        ctx.skip_comment();
        ASSERT_EQ(ctx.next_token(), token_word);
        EXPECT_EQ(ctx.token_text(), "nop");
        EXPECT_EQ(ctx.line(), 2);
        ASSERT_EQ(ctx.next_token(), token_semicolon);
        ctx.skip_comment();
        ASSERT_EQ(ctx.next_token(), token_word);
        EXPECT_EQ(ctx.token_text(), "hlt");
        EXPECT_EQ(ctx.line(), 3);
    }
}

TEST_F(Reader, WordLengthLimit) {
    std::string out;
    // 253 characters is the longest word accepted, and it spans several refills of the 100-byte
    // buffer.
    auto ok = tokens_of("x\n" + std::string(253, 'w') + " y", 100, &out);
    ASSERT_EQ(ok.size(), 4u);
    EXPECT_EQ(ok[1].text, std::string(253, 'w'));
    EXPECT_EQ(ok[2].text, "y");
    EXPECT_EQ(out, "");

    auto bad = tokens_of("x\n" + std::string(254, 'w') + " y", 100, &out);
    // The word that is too long comes back as the end, so only x precedes it and y is not reached.
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[1].code, token_end);
    EXPECT_EQ(out, "error in line 2 :  строка слишком большая.\n");
}

TEST_F(Reader, LinesPast32767And65535) {
    std::string src;
    for (int i = 0; i < 70000; ++i) src += "; comment line\r\n";
    src += "word";
    auto toks = tokens_of(src);
    EXPECT_EQ(toks[toks.size() - 2], (token{0, "word", 70001}));
}

// The count goes on past every fixed-width limit: no 2^31 wrap, no sign.
TEST_F(Reader, LineCountPastThirtyTwoBits) {
    write_file("src.asm", "a\nb\r\nc\rd\n");  // four line ends
    asmtest::captured_output cap;
    buf b("src.asm", 100, cap.file());
    // The first line end reaches 2^31 - 1, the largest signed 32-bit value, and the second passes
    // it.
    const line_number start = 2147483646;  // 2^31 - 2
    b.set_line(start);
    std::vector<line_number> lines;
    while (b.getc() != 0xFF || !b.at_end()) lines.push_back(b.line());
    // a LF b CR LF c CR d LF: a CR LF counts at its CR.
    EXPECT_EQ(lines, (std::vector<line_number>{start, start + 1, start + 1, start + 2, start + 2, start + 2, start + 3,
                                               start + 3, start + 4}));
    // Cut to 32 bits this would be 0, and an unget that stepped back over the final LF would give
    // 4294967295.
    b.set_line(4294967296LL);  // 2^32
    b.unget();
    EXPECT_EQ(b.line(), 4294967296LL);  // nothing after the end to step back over
}

TEST_F(Reader, MissingFile) {
    asmtest::captured_output cap;
    // A file that cannot be opened is reported through failed() and the message, with the context
    // still constructed.
    asm_context ctx("no such.asm", 100, cap.file(), encoding_choice::detect);
    EXPECT_TRUE(ctx.failed());
    EXPECT_EQ(cap.text(), "can't  open file: no such.asm \n");
    EXPECT_FALSE(asmtest::read_file("mras.tmp").size());  // no scratch file was made
}
