// The CP/M console's functions on a bare machine: what each leaves in A and
// memory, what it echoes, and what input stays for the next call.
#include "dbg/machine/cpm_console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Captured final : public ConsoleOutput {
public:
    void write(const uint8_t* bytes, size_t n) override { text.append(reinterpret_cast<const char*>(bytes), n); }
    using ConsoleOutput::write;
    std::string text;
};

class Memory {
public:
    Memory() { memory_create(m); }
    ~Memory() { memory_destroy(m); }
    EmulatedMemory m;
};

// A machine inside CALL 5 from 0100h (the return address 0103h on the stack at 8000h).
struct Console {
    Console(const std::string& input_utf8) : in(console_input_bytes(input_utf8)) {
        s.SP = 0x7FFE;
        write_byte(mem.m, 0x7FFE, 0x03);
        write_byte(mem.m, 0x7FFF, 0x01);
        s.PC = kCpmEntry;
    }
    CpmCall call(uint8_t function, uint8_t e = 0, uint16_t de = 0) {
        s.C = function;
        s.E = e;
        if (de) {
            s.D = static_cast<uint8_t>(de >> 8);
            s.E = static_cast<uint8_t>(de);
        }
        const CpmCall r = cpm_console_call(s, mem.m, CpuModel::exact, out, in);
        // Back for the next call as from the same CALL.
        s.SP = 0x7FFE;
        s.PC = kCpmEntry;
        return r;
    }
    // What function 1 reads until the end, as a string.
    std::string rest() {
        std::string r;
        for (int c; (c = in.read()) != ConsoleInput::kEnd;) r.push_back(static_cast<char>(c));
        return r;
    }
    Memory mem;
    MachineState s;
    Captured out;
    TextConsoleInput in;
};

TEST(ConsoleInputBytes, LineEndsBecomeCrAndTextBecomesCp866) {
    const struct {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"a\nb", "a\rb"},
        {"a\r\nb", "a\rb"},
        {"a\rb", "a\rb"},
        {"\r\r\n\n", "\r\r\r"},
        {"Пр", "\x8F\xE0"},
        {"€ok", "?ok"},  // outside CP866
        {"a\xFF"
         "b",
         "a?b"},        // not UTF-8
        {"\xD0", "?"},  // a sequence cut at the end
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(console_input_bytes(c.utf8), c.bytes) << c.utf8;
}

TEST(CpmConsole, FunctionOneReadsEchoesAndGives1AhAtTheEnd) {
    Console c("x\r\ny");
    const uint8_t want[] = {'x', 0x0D, 'y', kCpmEndOfInput, kCpmEndOfInput};
    for (uint8_t w : want) {
        EXPECT_EQ(c.call(1), CpmCall::returned);
        EXPECT_EQ(c.s.A, w);
    }
    EXPECT_EQ(c.out.text, "x\ry");  // the end is not echoed
}

TEST(CpmConsole, FunctionsSixAndElevenAskWithoutWaiting) {
    Console c("ab");
    c.call(11);
    EXPECT_EQ(c.s.A, 0xFF);
    c.call(6, 0xFE);
    EXPECT_EQ(c.s.A, 0xFF);  // the status reads nothing
    c.call(6, 0xFF);
    EXPECT_EQ(c.s.A, 'a');
    c.call(6, 0xFF);
    EXPECT_EQ(c.s.A, 'b');
    c.call(6, 0xFF);
    EXPECT_EQ(c.s.A, 0x00);  // nothing waits
    c.call(6, 0xFE);
    EXPECT_EQ(c.s.A, 0x00);
    c.call(11);
    EXPECT_EQ(c.s.A, 0x00);
    c.call(6, 'Z');  // any other E is written
    EXPECT_EQ(c.out.text, "Z");
}

TEST(CpmConsole, FunctionTenReadsALineIntoTheBuffer) {
    const struct {
        const char* input;
        uint8_t size;
        uint16_t buffer;
        std::string stored;  // the count's bytes after DE+1
        std::string rest;    // what the next reads get
    } cases[] = {
        {"abc\ndef", 8, 0x0200, "abc", "def"},
        {"abcdef\n", 3, 0x0200, "abc", "def\r"},  // past the size: stays for the next read
        {"", 8, 0x0200, "", ""},                  // the input is over
        {"\n", 8, 0x0200, "", ""},                // an empty line
        {"ab", 8, 0x0200, "ab", ""},              // the end in the middle of the line
        {"x\n", 0, 0x0200, "", "x\r"},            // a buffer of no room
        {"Ёж\n", 8, 0x0200, "\xF0\xA6", ""},      // UTF-8 stored as CP866
        {"a€\n", 8, 0x0200, "a?", ""},            // outside CP866
        {"wrap\n", 8, 0xFFFE, "wrap", ""},        // the buffer wraps past FFFFh
    };
    for (const auto& t : cases) {
        Console c(t.input);
        write_byte(c.mem.m, t.buffer, t.size);
        for (uint16_t i = 0; i < 8; ++i) write_byte(c.mem.m, static_cast<uint16_t>(t.buffer + 2 + i), 0xEE);
        EXPECT_EQ(c.call(10, 0, t.buffer), CpmCall::returned);
        const uint8_t count = read_byte(c.mem.m, static_cast<uint16_t>(t.buffer + 1));
        std::string stored;
        for (uint16_t i = 0; i < count; ++i)
            stored.push_back(static_cast<char>(read_byte(c.mem.m, static_cast<uint16_t>(t.buffer + 2 + i))));
        EXPECT_EQ(stored, t.stored) << t.input;
        EXPECT_EQ(read_byte(c.mem.m, static_cast<uint16_t>(t.buffer + 2 + count)), count < 8 ? 0xEE : 0)
            << t.input << ": the byte after the line stays";
        EXPECT_EQ(c.out.text, t.stored + "\r\n") << t.input;
        EXPECT_EQ(c.rest(), t.rest) << t.input;
    }
}

TEST(CpmConsole, ReturnsAsTheModelsRetAndReportsUnservedFunctions) {
    for (CpuModel model : {CpuModel::kit, CpuModel::exact}) {
        for (uint8_t function : {uint8_t{2}, uint8_t{0x0F}, uint8_t{0xFF}}) {
            Console c("");
            c.s.A = 0x55;
            c.s.C = function;
            const CpmCall r = cpm_console_call(c.s, c.mem.m, model, c.out, c.in);
            EXPECT_EQ(r, function == 2 ? CpmCall::returned : CpmCall::unserved);
            EXPECT_EQ(c.s.A, function == 2 ? 0x55 : 0x00);
            EXPECT_EQ(c.s.SP, 0x8000);
            EXPECT_EQ(c.s.PC, model == CpuModel::kit ? 0x0106 : 0x0103);
        }
    }
    Console c("");
    EXPECT_EQ(c.call(0), CpmCall::warm_boot);
}

}  // namespace
