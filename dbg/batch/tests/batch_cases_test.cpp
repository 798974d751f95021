// Grading with a case file: every case against every submission, TAP or
// JSON on standard output, and the case file's errors with their lines.
#include <nlohmann/json.hpp>

#include "dbg/batch/batch_cases.h"
#include "dbg/batch/batch_output.h"
#include "dbg/batch/tests/batch_session.h"

namespace {

// The exercise: A = [result] = 1 + 2 + ... + [n]; then "Сумма" written and a halt.
std::string submission(const std::string& body, const std::string& result_label = "result") {
    // The body starts with A = 0 and B = [n] and must leave the sum in A. PUSH PSW and POP PSW
    // carry that sum across CALL 5, so an expectation on A still sees it at HLT. The db bytes are
    // "Сумма" in CP866, ended by the '$' that function 9 stops at. result_label names both the STA
    // operand and the cell, so a program with another name still assembles.
    return "        org 100h\n"
           "start:  lda n\n"
           "        mov b,a\n"
           "        xra a\n" +
           body + "        sta " + result_label +
           "\n"
           "        push psw\n"
           "        mvi c,9\n"
           "        lxi d,msg\n"
           "        call 5\n"
           "        pop psw\n"
           "        hlt\n"
           "msg:    db 91h,0E3h,0ACh,0ACh,0A0h,'$'\n"
           "n:      db 5\n" +
           result_label + ": db 0\n";
}

// Adds B down to 1: 5+4+3+2+1 = 15 = 0Fh for n = 5, and 55 = 37h for n = 10. B is tested only
// after an addition, so n = 0 would go round 256 times.
constexpr const char* kRightLoop = "loop:   add b\n        dcr b\n        jnz loop\n";
// Decrements before it adds, so n itself is left out: 4+3+2+1 = 10 = 0Ah for n = 5, and 45 = 2Dh
// for n = 10.
constexpr const char* kOffByOne = "loop:   dcr b\n        jz fin\n        add b\n        jmp loop\nfin:    nop\n";
// B never changes and STA is never reached, so [result] stays 00h and the console stays empty.
// Three instructions come before the loop, then ADD and JMP alternate: 100000 instructions hold
// 49999 additions, and 49999 × 5 = 249995 leaves 8Bh in eight bits.
constexpr const char* kNeverEnds = "loop:   add b\n        jmp loop\n";

// The keys above the first [[case]] hold for both cases. The first case relies on the program's
// own n = 5. The second overwrites n and checks only the result cell, so it passes whatever the
// program prints.
constexpr const char* kCases = R"(cpm = true
max = 100000
[[case]]
name = "сумма 1..5"
expect = ["A=0Fh", "[result]=0F", "stop=hlt", "console=Сумма"]
[[case]]
name = "сумма 1..10"
set = ["[n]=0Ah"]
expect = ["[result]=37h"]
)";

class BatchCases : public BatchSession {};

TEST_F(BatchCases, FiveSubmissionsGradedByOneCommand) {
    assemble("w1", submission(kRightLoop));
    assemble("w2", submission(kOffByOne));
    // 11 is the length of "msg:    db ", so only the start of that line is swapped and the CP866
    // bytes follow the new text. The search has to succeed: replace throws when given npos as its
    // position.
    assemble("w3", submission(kNeverEnds));
    // Prints a verdict of its own in TAP and control bytes, then the right sum.
    assemble("w4", submission(kRightLoop)
                       .replace(submission(kRightLoop).find("msg:    db "), 11,
                                "msg:    db 'ok 1 - w4',0Dh,0Ah,'# 2 of 2',1Bh,"));
    assemble("w5", submission(kRightLoop, "total"));  // the label the cases use is missing
    text_file("sum.toml", kCases);
    // w6.dbg is never assembled. Its two cases still count in the plan, 6 files × 2 cases = 12, so
    // the numbering does not depend on which programs load.
    const BatchResult b = run("--cases sum.toml w1.dbg w2.dbg w3.dbg w4.dbg w5.dbg w6.dbg");
    // The CR LF and the escape byte printed by w4 appear as \n and \033 inside a '#' line, so its
    // "ok 1" cannot begin a line of the report.
    EXPECT_EQ(b.out,
              "1..12\n"
              "ok 1 - w1.dbg: сумма 1..5\n"
              "ok 2 - w1.dbg: сумма 1..10\n"
              "not ok 3 - w2.dbg: сумма 1..5\n"
              "#   A: ожидалось 0Fh, получено 0Ah\n"
              "#   [result]: ожидалось 0Fh, получено 0Ah\n"
              "#   консоль: \"Сумма\"\n"
              "not ok 4 - w2.dbg: сумма 1..10\n"
              "#   [result]: ожидалось 37h, получено 2Dh\n"
              "#   консоль: \"Сумма\"\n"
              "not ok 5 - w3.dbg: сумма 1..5\n"
              "#   A: ожидалось 0Fh, получено 8Bh\n"
              "#   [result]: ожидалось 0Fh, получено 00h\n"
              "#   stop: ожидалось hlt, получено limit\n"
              "#   console: ожидалось Сумма, получено \n"
              "#   остановка limit: программа не остановилась сама за 100000 команд\n"
              "#   консоль: \"\"\n"
              "not ok 6 - w3.dbg: сумма 1..10\n"
              "#   [result]: ожидалось 37h, получено 00h\n"
              "#   остановка limit: программа не остановилась сама за 100000 команд\n"
              "#   консоль: \"\"\n"
              "not ok 7 - w4.dbg: сумма 1..5\n"
              "#   console: ожидалось Сумма, получено ok 1 - w4\\n# 2 of 2\\033Сумма\n"
              "#   консоль: \"ok 1 - w4\\n# 2 of 2\\033Сумма\"\n"
              "ok 8 - w4.dbg: сумма 1..10\n"
              "not ok 9 - w5.dbg: сумма 1..5\n"
              "#   expect: неверный адрес «result»: нет такого имени в файле меток, и это не шестнадцатеричное "
              "число от 0 до FFFFh\n"
              "not ok 10 - w5.dbg: сумма 1..10\n"
              "#   expect: неверный адрес «result»: нет такого имени в файле меток, и это не шестнадцатеричное "
              "число от 0 до FFFFh\n"
              "not ok 11 - w6.dbg: сумма 1..5\n"
              "#   w6.dbg: нет такого файла\n"
              "not ok 12 - w6.dbg: сумма 1..10\n"
              "#   w6.dbg: нет такого файла\n"
              "# w1.dbg: пройдено 2 из 2\n"
              "# w2.dbg: пройдено 0 из 2\n"
              "# w3.dbg: пройдено 0 из 2\n"
              "# w4.dbg: пройдено 1 из 2\n"
              "# w5.dbg: пройдено 0 из 2\n"
              "# w6.dbg: пройдено 0 из 2\n");
    // The missing file and the unknown label are reported under their own test lines, not on
    // standard error.
    EXPECT_EQ(b.err, "");
    EXPECT_EQ(b.status, 1);  // w6 did not load
    // Status 3 means that the programs ran and an expectation was missed. The load failure above
    // gives 1 although expectations were missed there too.
    EXPECT_EQ(run("--cases sum.toml w1.dbg w2.dbg w3.dbg").status, 3);
    EXPECT_EQ(run("--cases sum.toml w1.dbg").status, 0);

    const BatchResult j = run("--cases sum.toml --json w1.dbg w3.dbg w6.dbg");
    ASSERT_TRUE(nlohmann::json::accept(j.out)) << j.out;
    const nlohmann::json doc = nlohmann::json::parse(j.out);
    ASSERT_EQ(doc["programs"].size(), 3u);
    EXPECT_EQ(doc["programs"][0]["file"], "w1.dbg");
    EXPECT_EQ(doc["programs"][0]["cases"][1]["name"], "сумма 1..10");
    EXPECT_EQ(doc["programs"][0]["cases"][1]["ok"], true);
    EXPECT_EQ(doc["programs"][0]["cases"][1]["stop"], "hlt");
    EXPECT_EQ(doc["programs"][0]["cases"][1]["expect"][0]["got"], "37h");
    EXPECT_EQ(doc["programs"][1]["cases"][0]["stop"], "limit");
    EXPECT_EQ(doc["programs"][1]["cases"][0]["ok"], false);
    // The key is present and null, not left out: operator[] on a const json object requires the
    // key to exist.
    EXPECT_EQ(doc["programs"][2]["cases"][0]["stop"], nullptr);
    EXPECT_EQ(doc["programs"][2]["cases"][0]["error"], "w6.dbg: нет такого файла");
}

TEST_F(BatchCases, CommandLineOptionsApplyToEveryCaseAndCaseKeysOverrideThem) {
    // At 0100h: MVI C,1 / CALL 5 / HLT: function 1 reads one character into A.
    write_file(dir_.file("r.com"), {0x0E, 0x01, 0xCD, 0x05, 0x00, 0x76});
    // Neither this file nor the command line turns CP/M on, yet the second case needs function 1
    // served to get 79h, the code of 'y', into A.
    text_file("c.toml", R"([[case]]
name = "из командной строки"
[[case]]
name = "свой ввод"
input = "y"
expect = ["A=79"]
[[case]]
name = "свой предел"
max = 1
expect = ["stop=limit"]
[[case]]
name = "свой PC"
pc = "105"
expect = ["A=00", "PC=0105"]
)");
    // A case's input replaces the command line's, but its expect list is added to it. The third
    // case therefore meets its own stop=limit and still fails on stop=hlt. The fourth starts on
    // the HLT at 0105h, so no character is read and A stays 00h.
    const BatchResult b = run("--cases c.toml --input-text x --expect stop=hlt r.com");
    EXPECT_EQ(b.out,
              "1..4\n"
              "ok 1 - r.com: из командной строки\n"
              "ok 2 - r.com: свой ввод\n"
              "not ok 3 - r.com: свой предел\n"
              "#   stop: ожидалось hlt, получено limit\n"
              "#   остановка limit: программа не остановилась сама за 1 команд\n"
              "#   консоль: \"\"\n"
              "ok 4 - r.com: свой PC\n"
              "# r.com: пройдено 3 из 4\n")
        << b.err;
}

TEST(CaseFile, EveryKeyIsRead) {
    std::vector<BatchCase> cases;
    CaseFileError error;
    ASSERT_TRUE(parse_case_file(R"(exact = true
max = 5
[[case]]
name = "a"  # комментарий
set = ["[n]=0Ah", "A=01h", "[t]=1,2"]
input = "10\n"
pc = "start"
break = ["done", "x+1"]
expect = ["A=37h", "BC=1", "Z=1", "P81=2", "[r]=37h", "[r:r+1]=1,2", "stop=hlt", "console=С\n", "cycles=10"]
[[case]]
exact = false
cpm = true
max = 0
name = """Сумма "ы" \
    """""
)",
                                cases, error))
        << error.line << ": " << error.message;
    ASSERT_EQ(cases.size(), 2u);
    const BatchCase& a = cases[0];
    EXPECT_EQ(a.name, "a");
    // The line of the [[case]] header, counted from 1: two top-level keys stand before it.
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.model, CpuModel::exact);
    EXPECT_EQ(a.max_instructions, 5u);
    // Given neither at the top nor in the case, so it stays unset, which is distinct from false.
    EXPECT_EQ(a.cpm, std::nullopt);
    // The set list is split by target: [n] and [t] go to memory, A to registers.
    EXPECT_EQ(a.memory.size(), 2u);
    EXPECT_EQ(a.memory[1].bytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(a.registers.size(), 1u);
    EXPECT_EQ(a.input, "10\n");
    EXPECT_EQ(a.pc, "start");
    EXPECT_EQ(a.breakpoints, (std::vector<std::string>{"done", "x+1"}));
    EXPECT_EQ(a.expects.size(), 9u);
    // The raw string passes a backslash and an n; the TOML reader turns them into a line feed.
    EXPECT_EQ(a.expects[7].text, "С\n");
    const BatchCase& b = cases[1];
    // The backslash at the line end swallows the break and the indent after it. Of the five
    // closing quotes, the first two belong to the name.
    EXPECT_EQ(b.name, "Сумма \"ы\" \"\"");
    EXPECT_EQ(b.model, CpuModel::kit);
    EXPECT_EQ(b.cpm, true);
    // An explicit 0 overrides the 5 from the top and is not taken for an absent limit.
    EXPECT_EQ(b.max_instructions, 0u);
}

TEST(CaseFile, ErrorsGiveTheirLine) {
    const struct {
        const char* text;
        int line;
        const char* part;
    } cases[] = {
        {"[[case]\nname = \"x\"\n", 1, "ошибка TOML"},
        {"[[= 5\n[[case]]\n", 1, "ошибка TOML"},  // toml++ asserts here unless its checks are off
        // Letters where toml++ tests for a blank (its test of U+00A1-U+0499 is undefined).
        {"[[case]]\nname = сумма\n", 2, "ошибка TOML"},
        {"[[case]]\nname = \"a\" ы\n", 2, "ошибка TOML"},
        {"[[case]]\nз = 1\n", 2, "ошибка TOML"},
        {"c=1\"э\"\n[[case]]\n", 1, "ошибка TOML"},
        {"c=0=\"о\n[[case]]\n", 1, "ошибка TOML"},
        {"c=\"\"\"\\э\"\"\"\n[[case]]\n", 1, "ошибка TOML"},
        {"[[case]]\nname = \"\xF3\xB0\x80\x80\"\n", 2, "U+F0000"},
        {"[[case]]\nname = \"x\"\nname = \"y\"\n", 3, "ошибка TOML"},
        {"[[case]]\nname = \"x\"\nexpct = [\"A=1\"]\n", 3, "неизвестный ключ «expct»"},
        {"exactly = true\n[[case]]\n", 1, "неизвестный ключ «exactly»"},
        {"[[case]]\nexpect = [\"A=1\",\n  \"Q=2\"]\n", 3, "expect: нужно A B C"},
        {"[[case]]\nexpect = \"A=1\"\n", 2, "expect: нужен список строк"},
        {"[[case]]\nexpect = [\"A=1\", 2]\n", 2, "expect: нужен список строк"},
        {"[[case]]\nset = [\"Q=1\"]\n", 2, "set: нужно ИМЯ=ЗНАЧЕНИЕ"},
        {"[[case]]\nset = [\"[n]=100\"]\n", 2, "set: неверные байты"},
        {"[[case]]\nmax = -1\n", 2, "max: нужно целое"},
        {"[[case]]\nmax = \"10\"\n", 2, "max: нужно целое"},
        {"[[case]]\nexact = 1\n", 2, "exact: нужно true или false"},
        {"[[case]]\nname = 5\n", 2, "name: нужна строка"},
        {"[[case]]\npc = \"\"\n", 2, "pc: пустой адрес"},
        {"[[case]]\nbreak = [\"\"]\n", 2, "break: пустой адрес"},
        {"case = 1\n", 1, "неизвестный ключ «case»"},
        {"exact = true\n", 0, "нет ни одного случая"},
        {"", 0, "нет ни одного случая"},
    };
    // Both results are fresh for each text, so a line or message left by the previous one cannot
    // satisfy the checks.
    for (const auto& c : cases) {
        std::vector<BatchCase> got;
        CaseFileError error;
        EXPECT_FALSE(parse_case_file(c.text, got, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << ": " << error.message;
        EXPECT_NE(error.message.find(c.part), std::string::npos) << c.text << ": " << error.message;
    }
}

TEST_F(BatchCases, ACaseFileErrorStopsBeforeAnyRun) {
    write_file(dir_.file("p.bin"), {0x76});
    // The bad element "Q=2" is on the fourth line, while its expect key is on the third.
    text_file("bad.toml", "[[case]]\nname = \"x\"\nexpect = [\"A=1\",\n  \"Q=2\"]\n");
    BatchResult b = run("--cases bad.toml p.bin");
    EXPECT_EQ(b.status, 1);
    // Not even the TAP plan is printed, so the case file is read in full before any output.
    EXPECT_EQ(b.out, "");
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(b.err.rfind("mrdb: bad.toml: строка 4: expect: ", 0), 0u) << b.err;
    b = run("--cases none.toml p.bin");
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("--cases: none.toml: нет такого файла"), std::string::npos) << b.err;
    // The same faulty case file is named, but the missing program list is what gets reported.
    b = run("--cases bad.toml");
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("не названы файлы программ"), std::string::npos) << b.err;
}

// A submission names its own file: a '#' in the test line would start a TAP
// directive ("# TODO") under which a harness counts the failure as a pass.
TEST_F(BatchCases, NamesCannotAddATapDirective) {
    // A lone HLT leaves A at 00h, so the case fails, and a directive could hide exactly such a
    // failure.
    write_file(dir_.file("w # TODO.bin"), {0x76});
    // The backslash must be escaped as well as the '#'. With only the '#' escaped, the name would
    // give \\#, an escaped backslash followed by a bare '#'.
    write_file(dir_.file("w \\# SKIP.bin"), {0x76});
    text_file("c.toml", "[[case]]\nname = \"x # TODO\"\nexpect = [\"A=01\"]\n");
    const BatchResult b = run("--cases c.toml 'w # TODO.bin' 'w \\# SKIP.bin'");
    EXPECT_EQ(b.status, 3);
    EXPECT_EQ(b.out,
              "1..2\n"
              "not ok 1 - w \\# TODO.bin: x \\# TODO\n"
              "#   A: ожидалось 01h, получено 00h\n"
              "#   консоль: \"\"\n"
              "not ok 2 - w \\\\\\# SKIP.bin: x \\# TODO\n"
              "#   A: ожидалось 01h, получено 00h\n"
              "#   консоль: \"\"\n"
              "# w # TODO.bin: пройдено 0 из 1\n"
              "# w \\# SKIP.bin: пройдено 0 из 1\n");
}

// The console a case keeps is capped, and the document says when it was cut.
TEST_F(BatchCases, JsonSaysWhenACaseConsoleWasCut) {
    // At 0100h: MVI C,2 / MVI E,'*' / CALL 5 / JMP 0100h.
    write_file(dir_.file("p.com"), {0x0E, 0x02, 0x1E, 0x2A, 0xCD, 0x05, 0x00, 0xC3, 0x00, 0x01});
    // Each character takes five instructions, the console call counting as one. So max = 40 gives
    // 8 characters and 10000000 gives 2000000, more than is kept.
    text_file("c.toml", "[[case]]\nname = \"мало\"\nmax = 40\n[[case]]\nname = \"много\"\nmax = 10000000\n");
    const BatchResult b = run("--cases c.toml --json p.com");
    // Only the start of the document is shown on failure, as the kept console makes it very long.
    ASSERT_TRUE(nlohmann::json::accept(b.out)) << b.out.substr(0, 300);
    const nlohmann::json cases = nlohmann::json::parse(b.out)["programs"][0]["cases"];
    EXPECT_NE(cases[0]["console"], "");
    EXPECT_EQ(cases[0]["console_truncated"], false);
    // '*' is one byte in UTF-8, so the string's size equals the number of characters kept.
    EXPECT_EQ(cases[1]["console"].get<std::string>().size(), kConsoleKeptMax);
    EXPECT_EQ(cases[1]["console_truncated"], true);
}

}  // namespace
