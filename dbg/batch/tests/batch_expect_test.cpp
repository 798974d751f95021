// Addresses by name, --set of memory, --expect of every kind, and the exit
// statuses of a batch run.
#include "dbg/batch/tests/batch_session.h"

namespace {

// Writes "Hi" CR LF, fills the registers, halts at 0118h.
constexpr const char* kFill = R"(        org 100h
start:  mvi c,9
        lxi d,msg
        call 5
        lxi b,1234h
        lxi d,5678h
        lxi h,9ABCh
        lxi sp,4000h
        mvi a,37h
        ora a
        nop
        hlt
msg:    db 'Hi',0Dh,0Ah,'$'
)";

// Names that read as hexadecimal numbers too: cafe is 0202h here, not CAFEh.
constexpr const char* kNames = R"(        org 200h
start:  mvi a,1
cafe:   mvi a,2
        hlt
table:  db 0,0,0
)";

class BatchExpect : public BatchSession {};

TEST_F(BatchExpect, NamesFromTheSymbolFileWhereverAnAddressIsTaken) {
    assemble("n", kNames);
    struct Case {
        const char* args;
        const char* part;  // of standard output
    };
    const Case cases[] = {
        {"--pc cafe", "A=02 "},
        {"--pc CaFe", "A=02 "},
        {"--pc start+2", "A=02 "},
        {"--pc table-1 --dump 204:204", "PC=0204"},
        {"--break cafe", "PC=0202"},
        {"--break cafe", "stop=breakpoint"},
        {"--sp table --set [table]=01,02,03 --dump table:table+2", "SP=0205"},
        {"--set [table]=01,02,03 --dump table:table+2", "0205: 01 02 03\n"},
        {"--set '[table+1]=0Ah' --dump table:table+2", "0205: 00 0A 00\n"},
        {"--dump cafe-2:cafe-1", "0200: 3E 01\n"},
        {"--dump 100:101 --set [100]=FF", "0100: FF 00\n"},  // a number where no name matches
    };
    for (const Case& c : cases) {
        const BatchResult b = run(std::string(c.args) + " n.dbg");
        EXPECT_EQ(b.status, 0) << c.args << ": " << b.err;
        EXPECT_NE(b.out.find(c.part), std::string::npos) << c.args << ":\n" << b.out;
    }
    const char* unknown[] = {"--pc nowhere", "--break nowhere+1", "--dump table:nowhere", "--set [nowhere]=1",
                             "--expect [nowhere]=1"};
    for (const char* args : unknown) {
        const BatchResult b = run(std::string(args) + " n.dbg");
        EXPECT_EQ(b.status, 1) << args;
        EXPECT_EQ(b.out, "") << args;
        EXPECT_NE(b.err.find("неверный адрес «nowhere"), std::string::npos) << args << ": " << b.err;
    }
    // The names of NAME.sym beside a HEX file; the file keeps its own addresses.
    text_file("h.hex", ":0303000000007684\n:00000001FF\n");
    text_file("h.sym", "ORG 0300\nLABEL 0302 stop_here\nEQU 0301 one\n");
    const BatchResult b = run("--break STOP_HERE --dump one:one+1 h.hex");
    EXPECT_NE(b.out.find("stop=breakpoint"), std::string::npos) << b.out << b.err;
    EXPECT_NE(b.out.find("0301: 00 76\n"), std::string::npos) << b.out;
}

TEST_F(BatchExpect, EveryKindOfExpectationMetAndFailed) {
    assemble("f", kFill);
    const std::string met =
        "--expect A=37h --expect b=12 --expect C=34 --expect BC=1234 --expect DE=5678h --expect hl=9ABC "
        "--expect SP=4000 --expect PC=0118 --expect F=02 --expect S=0 --expect Z=0 --expect P=0 --expect CY=0 "
        "--expect AC=0 --expect P80=00 --expect [msg]=48 --expect [msg:msg+2]=48,69,0D --expect [msg]=48,69 "
        "--expect 'console=Hi\\n' --expect stop=hlt --expect cycles=106";
    BatchResult b = run("--cpm " + met + " f.dbg");
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.err, "");
    struct Case {
        const char* expect;
        const char* line;  // on standard error
    };
    const Case failed[] = {
        {"A=36", "A: ожидалось 36h, получено 37h"},
        {"SP=3FFF", "SP: ожидалось 3FFFh, получено 4000h"},
        {"DE=5679", "DE: ожидалось 5679h, получено 5678h"},
        {"CY=1", "CY: ожидалось 1, получено 0"},
        {"[msg+1]=68", "[msg+1]: ожидалось 68h, получено 69h"},
        {"[msg:msg+1]=48,68", "[msg:msg+1]: ожидалось 48h,68h, получено 48h,69h"},
        {"console=Hi", "console: ожидалось Hi, получено Hi\\n"},
        {"stop=limit", "stop: ожидалось limit, получено hlt"},
        {"cycles=1", "cycles: ожидалось 1, получено 106"},
    };
    for (const Case& c : failed) {
        b = run(std::string("--cpm --expect A=37 --expect '") + c.expect + "' f.dbg");
        EXPECT_EQ(b.status, 3) << c.expect;
        EXPECT_EQ(b.err, std::string(c.line) + "\n") << c.expect;
        EXPECT_NE(b.out.find("stop=hlt"), std::string::npos);  // the report is there as ever
    }
    b = run("--cpm --json --expect A=36 --expect 'console=Hi\\n' f.dbg");
    EXPECT_NE(b.out.find("\"expect\":[{\"what\":\"A\",\"want\":\"36h\",\"got\":\"37h\",\"ok\":false},"
                         "{\"what\":\"console\",\"want\":\"Hi\\\\n\",\"got\":\"Hi\\\\n\",\"ok\":true}]"),
              std::string::npos)
        << b.out;
}

TEST_F(BatchExpect, MalformedExpectationsAreErrors) {
    assemble("f", kFill);
    const char* bad[] = {"Q=1",           "A=100",         "SP=10000",   "CY=2",      "[msg=1",
                         "[msg]=",        "[msg]=1,,2",    "stop=never", "cycles=-1", "console=a\\q",
                         "[msg:msg+5]=1", "[msg+1:msg]=1", "=1",         "A"};
    for (const char* e : bad) {
        const BatchResult b = run(std::string("--cpm --expect '") + e + "' f.dbg");
        EXPECT_EQ(b.status, 1) << e;
        EXPECT_EQ(b.out, "") << e;
        EXPECT_EQ(b.err.rfind("mrdb: --expect: ", 0), 0u) << e << ": " << b.err;
    }
}

TEST_F(BatchExpect, ExitStatusIsTheFirstThatApplies) {
    // loop: INX H / JMP loop.
    write_file(dir_.file("loop.bin"), {0x23, 0xC3, 0x00, 0x00});
    write_file(dir_.file("halt.bin"), {0x76});
    struct Case {
        const char* args;
        int status;
    };
    const Case cases[] = {
        {"--max 10 loop.bin", 2},
        {"--max 10 --expect A=01 loop.bin", 3},  // a failed expectation before the limit
        {"--max 10 --expect stop=limit loop.bin", 2},
        {"--expect A=00 halt.bin", 0},
        {"--expect A=01 halt.bin", 3},
        {"--compare-models --expect A=00 halt.bin", 0},
        {"--max 10 --expect A=0 missing.bin", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.args).status, c.status) << c.args;
}

TEST_F(BatchExpect, DefaultLimitAndTheOutsideRule) {
    // An empty file: PC runs off into memory nothing was loaded to.
    write_file(dir_.file("empty.bin"), {});
    BatchResult b = run("empty.bin");
    EXPECT_EQ(b.status, 2) << b.out << b.err;
    EXPECT_NE(b.out.find("PC=0000 "), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("instructions=0 stop=outside"), std::string::npos) << b.out;
    // NOP NOP then the bytes after the program; a loop that writes its own code runs it.
    write_file(dir_.file("nops.bin"), {0x00, 0x00});
    b = run("nops.bin");
    EXPECT_NE(b.out.find("PC=0002 "), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("instructions=2 stop=outside"), std::string::npos) << b.out;
    // --set bytes count as loaded; so does what the program writes before it jumps there.
    b = run("--set [2]=76 nops.bin");
    EXPECT_NE(b.out.find("stop=hlt"), std::string::npos) << b.out;
    // MVI A,76h / STA 0010h / JMP 0010h: HLT written at 0010h, then run.
    write_file(dir_.file("gen.bin"), {0x3E, 0x76, 0x32, 0x10, 0x00, 0xC3, 0x10, 0x00});
    b = run("gen.bin");
    EXPECT_NE(b.out.find("PC=0010 "), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("stop=hlt"), std::string::npos) << b.out;
    // Without the rule the NOPs go on up to the limit, by default a thousand million instructions.
    b = run("--no-outside --max 70000 nops.bin");
    EXPECT_NE(b.out.find("instructions=70000 stop=limit"), std::string::npos) << b.out;
    b = run("--no-outside empty.bin");
    EXPECT_NE(b.out.find("instructions=1000000000 stop=limit"), std::string::npos) << b.out;
    EXPECT_EQ(b.status, 2);
    // A .com's CP/M page and its stack's return to 0000h are no outside run.
    write_file(dir_.file("ret.com"), {0xC9});
    b = run("ret.com");
    EXPECT_NE(b.out.find("stop=warm-boot"), std::string::npos) << b.out;
}

TEST_F(BatchExpect, HexStartRecordWrittenByTheAssemblerIsWhereTheRunStarts) {
    // Data before the entry: without the start record the run would begin at the data.
    text_file("h.asm", "        org 200h\ndata:   db 1,2,3\nstart:  mvi a,7\n        hlt\n        end start\n");
    const std::string cmd =
        "cd '" + dir_.path() + "' && '" + std::string(KIT_BIN_DIR) + "/mras' --hex h.asm >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(slurp_file(dir_.file("h.hex")).find(":0400000300000203F4\n"), std::string::npos)
        << slurp_file(dir_.file("h.hex"));
    const BatchResult b = run("--expect A=07 --expect PC=start+2 --expect [data:data+2]=1,2,3 h.hex");
    EXPECT_EQ(b.status, 0) << b.out << b.err;
    EXPECT_NE(b.out.find("instructions=2 stop=hlt"), std::string::npos) << b.out;
}

TEST_F(BatchExpect, CompareModelsNamesTheFirstInstructionAfterWhichTheyDiffer) {
    // LXI SP,8000h / CALL 0107h / HLT; 0107h POP H / HLT: the kit's CALL pushes its own address.
    write_file(dir_.file("c.bin"), {0x31, 0x00, 0x80, 0xCD, 0x07, 0x01, 0x76, 0xE1, 0x76});
    BatchResult b = run("--load 100 --compare-models c.bin");
    EXPECT_EQ(b.status, 0);
    EXPECT_NE(b.out.find("stop=hlt\ncompare: модели расходятся после команды 0107h POP  H: L 03h/06h "
                         "(комплект/точная)\n"),
              std::string::npos)
        << b.out;
    b = run("--load 100 --compare-models --json c.bin");
    EXPECT_NE(b.out.find("\"compare\":{\"agree\":false,\"instructions\":3,\"address\":263,\"text\":\"POP  H\","
                         "\"differences\":[{\"what\":\"L\",\"kit\":3,\"exact\":6}]}"),
              std::string::npos)
        << b.out;
    // The console serves both: MVI C,2 / MVI E,'x' / CALL 5 / HLT as a .com agrees to the end.
    write_file(dir_.file("same.com"), {0x0E, 0x02, 0x1E, 'x', 0xCD, 0x05, 0x00, 0x76});
    b = run("--compare-models same.com");
    EXPECT_NE(b.out.find("\ncompare: модели совпадают до конца, команд: 5\n"), std::string::npos) << b.out;
    EXPECT_EQ(b.out.substr(0, 2), "x\n");  // the program's own run prints once
}

}  // namespace
