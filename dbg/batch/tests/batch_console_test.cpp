// The program's console in a batch run: decoded and made harmless on a
// terminal, kept apart from the report in JSON, fed from --input.
#include <nlohmann/json.hpp>

#include "dbg/batch/tests/batch_session.h"

namespace {

// Prints CP866 "При", an escape sequence, JSON-looking and TAP-looking text, then halts.
constexpr const char* kFaker = R"(        org 100h
start:  mvi c,9
        lxi d,msg
        call 5
        mvi a,1
        hlt
msg:    db 8Fh,0E0h,0A8h,1Bh,'[2J"A":42,"stop":"limit"}',0Dh,0Ah,'ok 1 - fake',0Dh,0Ah,7Fh,9,'$'
)";

// Reads a line (function 10) into buf and writes back its count and text, then '!'.
constexpr const char* kEcho = R"(        org 100h
start:  mvi c,10
        lxi d,buf
        call 5
        lda buf+1
        mov b,a
        lxi h,buf+2
loop:   mov a,b
        ora a
        jz done
        mov e,m
        mvi c,2
        push h
        push b
        call 5
        pop b
        pop h
        inx h
        dcr b
        jmp loop
done:   mvi c,1
        call 5
        sta last
        mvi c,11
        call 5
        sta waits
        mvi c,9
        lxi d,msg
        call 5
        hlt
msg:    db '!$'
last:   db 0
waits:  db 0
buf:    db 4,0
        ds 4
)";

class BatchConsole : public BatchSession {};

TEST_F(BatchConsole, TerminalTextIsUtf8WithControlsEscapedAndRawKeepsTheBytes) {
    assemble("fake", kFaker);
    BatchResult b = run("--cpm fake.dbg");
    EXPECT_EQ(b.status, 0) << b.err;
    const std::string shown = "При\\033[2J\"A\":42,\"stop\":\"limit\"}\r\nok 1 - fake\r\n\\177\t\n";
    EXPECT_EQ(b.out.substr(0, shown.size()), shown) << b.out;
    EXPECT_NE(b.out.find("stop=hlt\n"), std::string::npos);
    b = run("--cpm --raw-console fake.dbg");
    const std::string raw = "\x8F\xE0\xA8\x1B[2J";
    EXPECT_EQ(b.out.substr(0, raw.size()), raw);
}

TEST_F(BatchConsole, JsonIsOneDocumentThatTheProgramCannotForge) {
    assemble("fake", kFaker);
    for (const char* extra : {"", "--trace "}) {
        const BatchResult b = run(std::string("--cpm --json ") + extra + "fake.dbg");
        EXPECT_EQ(b.status, 0) << b.err;
        ASSERT_TRUE(nlohmann::json::accept(b.out)) << extra << b.out;
        const nlohmann::json doc = nlohmann::json::parse(b.out);
        EXPECT_EQ(doc["stop"], "hlt");
        EXPECT_EQ(doc["A"], 1);
        EXPECT_EQ(doc["console"], "При\x1B[2J\"A\":42,\"stop\":\"limit\"}\r\nok 1 - fake\r\n\x7F\t");
        EXPECT_EQ(doc["console_truncated"], false);
        EXPECT_EQ(doc.contains("trace"), *extra != 0);
        if (*extra) {
            ASSERT_EQ(doc["trace"].size(), 6u);  // four instructions, the console call, HLT
            EXPECT_EQ(doc["trace"][3].get<std::string>().substr(0, 14), "0005  CP/M 09h");
            EXPECT_EQ(doc["trace_truncated"], false);
        }
    }
}

TEST_F(BatchConsole, ConsoleAndTraceAreCappedInJson) {
    // loop: MVI C,2 / MVI E,'x' / CALL 5 / JMP loop: five instructions a character.
    write_file(dir_.file("loop.bin"), {0x0E, 0x02, 0x1E, 'x', 0xCD, 0x05, 0x00, 0xC3, 0x00, 0x01});
    BatchResult b = run("--cpm --load 100 --max 6000000 --json loop.bin");
    nlohmann::json doc = nlohmann::json::parse(b.out);
    EXPECT_EQ(doc["console"].get<std::string>().size(), size_t{1} << 20);
    EXPECT_EQ(doc["console_truncated"], true);
    EXPECT_EQ(doc["stop"], "limit");
    EXPECT_EQ(b.status, 2);
    b = run("--cpm --load 100 --max 100005 --trace --json loop.bin");
    doc = nlohmann::json::parse(b.out);
    EXPECT_EQ(doc["trace"].size(), 100000u);
    EXPECT_EQ(doc["trace_truncated"], true);
}

TEST_F(BatchConsole, InputComesOnlyFromTheSourceNamed) {
    assemble("echo", kEcho);
    text_file("in.txt", "Ёжики\r\nz");
    struct Case {
        const char* args;
        const char* stdin_file;
        const char* console;  // as the terminal shows it
        const char* last;     // function 1 after the line, function 11 after that
    };
    const Case cases[] = {
        // Past the buffer's four the rest stays: function 1 reads 'и' (A8h); the line end waits.
        {"--input in.txt", "", "Ёжик\r\nЁжики!", "[last:waits]=A8h,FFh"},
        {"--input -", "in.txt", "Ёжик\r\nЁжики!", "[last:waits]=A8h,FFh"},
        {"--input-text 'ab'", "", "ab\r\nab!", "[last:waits]=1Ah,00h"},  // the end in the middle of the line
        {"--input-text ''", "", "\r\n!", "[last:waits]=1Ah,00h"},
        {"--input-text 'x\ny'", "", "x\r\nxy!", "[last:waits]=79h,00h"},
        // Standard input is not read without --input -.
        {"", "in.txt", "\r\n!", "[last:waits]=1Ah,00h"},
        {"--input-text '€\n'", "", "?\r\n?!", "[last:waits]=1Ah,00h"},
    };
    for (const Case& c : cases) {
        const BatchResult b = run(std::string("--cpm ") + c.args + " --expect '" + c.last + "' echo.dbg",
                                  c.stdin_file[0] ? dir_.file(c.stdin_file) : "");
        EXPECT_EQ(b.status, 0) << c.args << ": " << b.err;
        EXPECT_EQ(b.out.substr(0, b.out.find("\nA=")), c.console) << c.args;
    }
    const BatchResult b = run("--cpm --input nowhere.txt echo.dbg");
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("--input: nowhere.txt: нет такого файла"), std::string::npos) << b.err;
}

TEST_F(BatchConsole, UnservedFunctionsAreListedAndSaidOnce) {
    // MVI C,0Fh / CALL 5 / CALL 5 / MVI C,20h / CALL 5 / HLT: A is 00h after each.
    write_file(dir_.file("u.com"),
               {0x3E, 0x55, 0x0E, 0x0F, 0xCD, 0x05, 0x00, 0xCD, 0x05, 0x00, 0x0E, 0x20, 0xCD, 0x05, 0x00, 0x76});
    BatchResult b = run("u.com --json");
    const nlohmann::json doc = nlohmann::json::parse(b.out);
    EXPECT_EQ(doc["bdos_unserved"], nlohmann::json::parse("[15,32]"));
    EXPECT_EQ(doc["A"], 0);
    EXPECT_EQ(b.err, "mrdb: программа вызывала функции BDOS, которых консоль не выполняет: 0Fh, 20h\n");
    EXPECT_EQ(b.status, 0);
}

}  // namespace
