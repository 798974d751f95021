// mrdb --batch run as a user runs it: small CP/M console programs and bare
// machine code in files, standard output and error captured, exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dbg/testing/debug_file_fixture.h"

namespace {

struct Batch {
    int status;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        write_file(dir_.file(name), bytes);
        return dir_.file(name);
    }
    std::string text_file(const std::string& name, const std::string& text) {
        return file(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // mrdb --batch with args (already quoted where needed), stdin from /dev/null.
    Batch run(const std::string& args) {
        const std::string cmd = "cd '" + dir_.path() + "' && '" + std::string(KIT_BIN_DIR) + "/mrdb' --batch " + args +
                                " </dev/null >out.txt 2>err.txt";
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir_.file("out.txt")), slurp(dir_.file("err.txt"))};
    }

    ScratchDir dir_;
};

// 0100: MVI C,9 / LXI D,msg / CALL 5 / MVI C,2 / MVI E,'!' / CALL 5 / MVI C,0 / CALL 5; msg: "Hi$" CR LF.
const std::vector<uint8_t> kHello = {0x0E, 0x09, 0x11, 0x14, 0x01, 0xCD, 0x05, 0x00, 0x0E, 0x02, 0x1E, 0x21, 0xCD,
                                     0x05, 0x00, 0x0E, 0x00, 0xCD, 0x05, 0x00, 'H',  'i',  '$',  0x0D, 0x0A, '$'};

std::string last_line(const std::string& text) {
    const size_t end = text.size() && text.back() == '\n' ? text.size() - 1 : text.size();
    const size_t start = text.rfind('\n', end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

TEST_F(BatchRun, CpmConsoleProgramWritesItsTextInBothModels) {
    file("hello.com", kHello);
    for (const char* model : {"", "--exact "}) {
        const Batch b = run(std::string(model) + "hello.com");
        EXPECT_EQ(b.status, 0) << model << b.err;
        EXPECT_EQ(b.err, "");
        // "Hi" up to the '$', then '!'; no line end from the program, so one is written before the state.
        EXPECT_EQ(b.out.substr(0, 4), "Hi!\n") << model << b.out;
        EXPECT_NE(b.out.find("SP=FDFE PC=0005"), std::string::npos) << b.out;  // function 0 stops at its call
        EXPECT_NE(b.out.find("\nP80=00 P81=00 P83=00\n"), std::string::npos) << b.out;
        // MVI 7 ×4, LXI 10, CALL 17 ×3, two console calls as RET 10 each; function 0 is not counted.
        EXPECT_EQ(last_line(b.out), "cycles=109 instructions=10 stop=warm-boot") << model;
    }
}

TEST_F(BatchRun, TopLevelReturnAndJumpToZeroAreTheWarmBoot) {
    // MVI C,2 / MVI E,'A' / CALL 5 / RET, and the same ending in JMP 0000h.
    file("ret.com", {0x0E, 0x02, 0x1E, 'A', 0xCD, 0x05, 0x00, 0xC9});
    file("jmp.com", {0x0E, 0x02, 0x1E, 'B', 0xCD, 0x05, 0x00, 0xC3, 0x00, 0x00});
    for (const char* model : {"", "--exact "}) {
        Batch b = run(std::string(model) + "ret.com");
        EXPECT_EQ(b.out.substr(0, 2), "A\n") << model;
        EXPECT_NE(b.out.find("PC=0000"), std::string::npos) << model << b.out;
        EXPECT_EQ(last_line(b.out), "cycles=51 instructions=5 stop=warm-boot") << model;
        b = run(std::string(model) + "jmp.com");
        EXPECT_EQ(b.out.substr(0, 2), "B\n") << model;
        EXPECT_EQ(last_line(b.out), "cycles=51 instructions=5 stop=warm-boot") << model;
        EXPECT_EQ(b.status, 0);
    }
}

TEST_F(BatchRun, EachStopReasonAndItsExitStatus) {
    struct Case {
        const char* args;
        std::vector<uint8_t> code;
        const char* last;
        int status;
    };
    const Case cases[] = {
        {"", {0x3E, 0x05, 0x76}, "cycles=14 instructions=2 stop=hlt", 0},
        {"", {0x00, 0xC3, 0x01, 0x00}, "cycles=14 instructions=2 stop=self-jump", 0},
        // An unassigned opcode stays in the kit's model; the exact model runs 08h as NOP.
        {"", {0x00, 0x08, 0x76}, "cycles=4 instructions=2 stop=stuck", 0},
        {"--exact", {0x00, 0x08, 0x76}, "cycles=15 instructions=3 stop=hlt", 0},
        // The starting instruction runs even on a breakpoint; the next time it stops.
        {"--break 0 --break 2", {0x00, 0x00, 0x76}, "cycles=8 instructions=2 stop=breakpoint", 0},
        {"--break 0", {0x00, 0xC3, 0x00, 0x00}, "cycles=14 instructions=2 stop=breakpoint", 0},
        {"--break 0", {0xC3, 0x00, 0x00}, "cycles=10 instructions=1 stop=self-jump", 0},
        {"--max 3", {0x00, 0x00, 0x00, 0x00, 0x76}, "cycles=12 instructions=3 stop=limit", 2},
        // --max 0 is no limit at all.
        {"--max 0", {0x76}, "cycles=7 instructions=1 stop=hlt", 0},
        // A breakpoint reached with the last instruction allowed is the breakpoint.
        {"--max 2 --break 2", {0x00, 0x00, 0x76}, "cycles=8 instructions=2 stop=breakpoint", 0},
    };
    for (const Case& c : cases) {
        file("p.bin", c.code);
        const Batch b = run(std::string(c.args) + " p.bin");
        EXPECT_EQ(b.status, c.status) << c.args << "\n" << b.out << b.err;
        EXPECT_EQ(last_line(b.out), c.last) << c.args;
        EXPECT_EQ(b.err, "");
    }
}

TEST_F(BatchRun, LongLoopStopsAtTheExactLimitInBothModels) {
    // loop: INX H / JMP loop: full speed, then single steps near the limit.
    file("loop.bin", {0x23, 0xC3, 0x00, 0x00});
    for (const char* model : {"", "--exact "}) {
        const Batch b = run(std::string(model) + "--max 30000001 loop.bin");
        EXPECT_EQ(b.status, 2) << b.err;
        EXPECT_EQ(last_line(b.out), "cycles=225000005 instructions=30000001 stop=limit") << model;
        // HL counts the INX: 15000001 mod 65536 = E1C1h.
        EXPECT_NE(b.out.find("H=E1 L=C1"), std::string::npos) << b.out;
    }
}

// More states than a 32-bit counter holds: the count is not cut.
TEST_F(BatchRun, CyclesPastFourBillionAreCountedWhole) {
    // LXI SP,FFF0h, then 1000 XTHL (18 states each) and JMP 0003h: 18010 states a round.
    std::vector<uint8_t> code{0x31, 0xF0, 0xFF};
    code.insert(code.end(), 1000, 0xE3);
    code.insert(code.end(), {0xC3, 0x03, 0x00});
    file("x.bin", code);
    const Batch b = run("--max 300300001 x.bin");  // 300000 rounds: 10 + 300000 * 18010 states
    EXPECT_EQ(last_line(b.out), "cycles=5403000010 instructions=300300001 stop=limit") << b.err;
}

TEST_F(BatchRun, LoadPcSpSetDumpAndJson) {
    // At 0200h: PUSH B / HLT.
    file("p.bin", {0xC5, 0x76});
    Batch b =
        run("--load 200h --sp 1000 --set B=12 --set c=34h --set P81=7 --set F=d7 p.bin --dump ffe:fff --dump 200:200");
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out,
              "A=00 B=12 C=34 D=00 E=00 H=00 L=00 F=D7 SP=0FFE PC=0201 S=1 Z=1 AC=1 P=1 CY=1\n"
              "P80=00 P81=07 P83=00\n"
              "cycles=18 instructions=2 stop=hlt\n"
              "0FFE: 34 12\n"
              "0200: C5\n");
    // --pc moves the start; --set PC comes after it; 16 bytes a line from START.
    file("q.bin", {0x76, 0x00, 0x76});
    b = run("--pc 2 --dump 1:12 q.bin");
    EXPECT_NE(b.out.find("PC=0002"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("0001: 00 76 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n0011: 00 00\n"), std::string::npos)
        << b.out;
    b = run("--pc 2 --set PC=0 --json --dump 0:2 q.bin");
    EXPECT_EQ(b.out,
              "{\"A\":0,\"B\":0,\"C\":0,\"D\":0,\"E\":0,\"H\":0,\"L\":0,\"F\":2,\"SP\":0,\"PC\":0,"
              "\"flags\":{\"S\":0,\"Z\":0,\"AC\":0,\"P\":0,\"C\":0},\"ports\":{\"80\":0,\"81\":0,\"83\":0},"
              "\"cycles\":7,\"instructions\":1,\"stop\":\"hlt\",\"dumps\":[{\"start\":0,\"bytes\":[118,0,118]}],"
              "\"console\":\"\",\"console_truncated\":false,\"bdos_unserved\":[]}\n");
}

TEST_F(BatchRun, FileKindsDebugHexAndComPlaceTheirCode) {
    // The debug file from --load; HEX at its own addresses, PC from its 03 record; --cpm on a raw file.
    file("p.dbg", debug_file_bytes({0x3E, 0x07, 0x76}, 2));
    Batch b = run("--load 300 p.dbg");
    EXPECT_NE(b.out.find("A=07"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("PC=0302"), std::string::npos) << b.out;
    text_file("p.HEX", ":0304000000007683\n:0400000300000401F4\n:00000001FF\n");
    b = run("p.HEX");
    EXPECT_NE(b.out.find("PC=0402 "), std::string::npos) << b.out << b.err;  // NOP at 0401h, HLT at 0402h
    EXPECT_NE(b.out.find("instructions=2 "), std::string::npos) << b.out;
    file("raw.bin", {0x0E, 0x02, 0x1E, 'Z', 0xCD, 0x05, 0x00, 0x76});
    b = run("--cpm --load 100 --sp 8000 raw.bin");
    EXPECT_EQ(b.out.substr(0, 2), "Z\n") << b.out;
    EXPECT_NE(b.out.find("stop=hlt"), std::string::npos) << b.out;
}

// A debug file with its NAME.sym: at ORG, from START; --load still wins; a broken one is an error, unless --load
// is given: then it is said on stderr and ignored.
TEST_F(BatchRun, DebugFileBesideItsSymbolFileLoadsAtOrgFromStart) {
    file("q.dbg", debug_file_bytes({0x76, 0x3E, 0x07, 0x76}, 4));  // 0200 HLT / 0201 MVI A,7 / 0203 HLT
    text_file("q.sym", "ORG 0200\nSTART 0201\nLABEL 0201 main\n");
    Batch b = run("q.dbg");
    EXPECT_NE(b.out.find("A=07"), std::string::npos) << b.out << b.err;
    EXPECT_NE(b.out.find("PC=0203"), std::string::npos) << b.out;
    EXPECT_EQ(b.err, "");
    b = run("--load 0 q.dbg");
    EXPECT_NE(b.out.find("A=00"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("PC=0000"), std::string::npos) << b.out;
    text_file("q.sym", "ORG 02\n");
    b = run("q.dbg");
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.out, "");
    EXPECT_NE(b.err.find("q.dbg"), std::string::npos) << b.err;
    b = run("--load 0 q.dbg");
    EXPECT_EQ(b.status, 0);
    EXPECT_NE(b.out.find("PC=0000"), std::string::npos) << b.out;
    EXPECT_NE(b.err.find("q.dbg"), std::string::npos) << b.err;
    // A record of a kind the reader does not know is skipped.
    text_file("q.sym", "ORG 0200\nSTART 0201\nCOLUMN 0201 12\n");
    b = run("q.dbg");
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_NE(b.out.find("PC=0203"), std::string::npos) << b.out;
    // Beside a .hex (its own addresses and start, where --load is refused) only the names are lost.
    text_file("h.hex", ":010201007686\n:0400000300000201F6\n:00000001FF\n");
    text_file("h.sym", "ORG 02\n");
    b = run("h.hex");
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_NE(b.out.find("PC=0201"), std::string::npos) << b.out;
    EXPECT_EQ(b.err, "mrdb: файл меток рядом с h.hex испорчен и не читается: имена не известны\n");
    b = run("--break main h.hex");
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("«main»"), std::string::npos) << b.err;
}

TEST_F(BatchRun, TraceWritesOneLinePerInstruction) {
    file("t.com", {0x0E, 0x02, 0x1E, 'x', 0xCD, 0x05, 0x00, 0x76});
    const Batch b = run("--trace t.com");
    EXPECT_EQ(b.out,
              "0100  MVI  C, 02     A=00 B=00 C=02 D=00 E=00 H=00 L=00 F=02 SP=FE00 PC=0102 S=0 Z=0 AC=0 P=0 CY=0\n"
              "0102  MVI  E, 78     A=00 B=00 C=02 D=00 E=78 H=00 L=00 F=02 SP=FE00 PC=0104 S=0 Z=0 AC=0 P=0 CY=0\n"
              "0104  CALL 0005      A=00 B=00 C=02 D=00 E=78 H=00 L=00 F=02 SP=FDFE PC=0005 S=0 Z=0 AC=0 P=0 CY=0\n"
              "x\n"
              "0005  CP/M 02h       A=00 B=00 C=02 D=00 E=78 H=00 L=00 F=02 SP=FE00 PC=0107 S=0 Z=0 AC=0 P=0 CY=0\n"
              "0107  HLT            A=00 B=00 C=02 D=00 E=78 H=00 L=00 F=02 SP=FE00 PC=0107 S=0 Z=0 AC=0 P=0 CY=0\n"
              "A=00 B=00 C=02 D=00 E=78 H=00 L=00 F=02 SP=FE00 PC=0107 S=0 Z=0 AC=0 P=0 CY=0\n"
              "P80=00 P81=00 P83=00\n"
              "cycles=48 instructions=5 stop=hlt\n");
}

TEST_F(BatchRun, BadInputsGiveAMessageAndStatusOneWithNothingOnStandardOutput) {
    file("p.bin", {0x76});
    file("p.com", {0x76});
    text_file("bad.hex", ":0100000076 89\n:00000001FF\n");
    text_file("sum.hex", ":010000007688\n:00000001FF\n");
    std::filesystem::create_directory(dir_.file("dir.bin"));
    struct Case {
        const char* args;
        const char* message_part;
    };
    const Case cases[] = {
        {"missing.com", "missing.com: нет такого файла"},
        {"dir.bin", "dir.bin: это каталог"},
        {"bad.hex", "bad.hex: строка 1: нечетное"},
        {"sum.hex", "sum.hex: строка 1: неверная контрольная сумма"},
        {"p.bin --pc", "у параметра --pc нет значения"},
        {"--max", "у параметра --max нет значения"},
        {"--pc 10000 p.bin", "--pc: неверный адрес «10000»"},
        {"--set A=100 p.bin", "--set: неверное значение «100» для A"},
        {"--set Q=1 p.bin", "--set: нужно ИМЯ=ЗНАЧЕНИЕ"},
        {"--max -1 p.bin", "--max: неверное число команд «-1»"},
        {"--max 18446744073709551616 p.bin", "--max: неверное число"},
        {"--dump 10:5 p.bin", "--dump: начало «10» больше конца «5»"},
        {"--dump 10 p.bin", "--dump: нужно НАЧАЛО:КОНЕЦ"},
        {"--fast p.bin", "неизвестный параметр «--fast»"},
        {"", "не назван файл программы"},
        {"p.bin p.com", "лишний аргумент «p.com»"},
        {"--load 100 p.com", "--load: файлы .com и .hex"},
        {"--break xyz p.bin", "--break: неверный адрес «xyz»"},
    };
    for (const Case& c : cases) {
        const Batch b = run(c.args);
        EXPECT_EQ(b.status, 1) << c.args;
        EXPECT_EQ(b.out, "") << c.args;
        EXPECT_EQ(b.err.rfind("mrdb: ", 0), 0u) << c.args << ": " << b.err;
        EXPECT_NE(b.err.find(c.message_part), std::string::npos) << c.args << ": " << b.err;
    }
}

TEST_F(BatchRun, ExactModelExerciserReportsItsVerdict) {
    // A small exerciser of the exact model, its verdict through function 9:
    // CALL pushes the return address (POP H gives 0106h), SUI sets the borrow; "OK" or "ER".
    // 0100 LXI SP,8000 / CALL 0110; 0110 POP H / MOV A,L / CPI 06 / JNZ 0128 / MVI A,1 / SUI 2 /
    // JNC 0128 / LXI D,0138 / MVI C,9 / CALL 5 / HLT; 0128 LXI D,0140 / MVI C,9 / CALL 5 / HLT.
    std::vector<uint8_t> com(0x45, 0x00);
    const auto place = [&com](uint16_t address, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), com.begin() + (address - 0x100));
    };
    place(0x100, {0x31, 0x00, 0x80, 0xCD, 0x10, 0x01});
    place(0x110, {0xE1, 0x7D, 0xFE, 0x06, 0xC2, 0x28, 0x01, 0x3E, 0x01, 0xD6, 0x02, 0xD2,
                  0x28, 0x01, 0x11, 0x38, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0x76});
    place(0x128, {0x11, 0x40, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0x76});
    place(0x138, {'O', 'K', '\r', '\n', '$'});
    place(0x140, {'E', 'R', '\r', '\n', '$'});
    file("ex.com", com);
    EXPECT_EQ(run("--exact ex.com").out.substr(0, 4), "OK\r\n");
    EXPECT_EQ(run("ex.com").out.substr(0, 4), "ER\r\n");  // the kit's CALL pushes the CALL's own address
}
