// Fuzzes the CP/M console's line input (function 10) on arbitrary input:
// the first byte is the buffer's size, the next two its address, the rest
// the text. Lines are read until the input is over; each must fit its
// buffer, hold no line end, be echoed with CR LF, and together they must
// give back every character of the input but the line ends.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dbg/machine/cpm_console.h"

namespace {

class Captured final : public ConsoleOutput {
public:
    void write(const uint8_t* bytes, size_t n) override { text.append(reinterpret_cast<const char*>(bytes), n); }
    std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t room = data[0];
    const uint16_t buffer = static_cast<uint16_t>(data[1] | data[2] << 8);
    const std::string bytes = console_input_bytes(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
    static EmulatedMemory m = [] {
        EmulatedMemory made;
        memory_create(made);
        return made;
    }();
    if (m.unavailable) return 0;
    TextConsoleInput in(bytes);
    std::string lines;
    // Each call reads at least one character while any is left (a room of 0 reads none).
    for (size_t calls = 0; calls <= bytes.size() + 1; ++calls) {
        if (room == 0 && calls > 0) break;
        if (!in.ready()) break;
        MachineState s;
        s.SP = 0x0000;
        s.C = 10;
        s.D = static_cast<uint8_t>(buffer >> 8);
        s.E = static_cast<uint8_t>(buffer);
        write_byte(m, buffer, room);
        Captured out;
        if (cpm_console_call(s, m, CpuModel::exact, out, in) != CpmCall::returned) std::abort();
        const uint8_t count = read_byte(m, static_cast<uint16_t>(buffer + 1));
        if (count > room) std::abort();
        std::string line;
        for (uint16_t i = 0; i < count; ++i) line.push_back(static_cast<char>(read_byte(m, buffer + 2u + i)));
        if (line.find('\r') != std::string::npos) std::abort();
        if (out.text != line + "\r\n") std::abort();
        lines += line;
    }
    std::string expected;
    for (char c : bytes)
        if (c != '\r') expected.push_back(c);
    if (room > 0 && lines != expected) std::abort();
    return 0;
}
