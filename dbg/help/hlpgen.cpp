// Builds a help file for the debugger's help viewer from a UTF-8 text.
//
//   hlpgen INPUT.txt OUTPUT.hlp
//
// Each input line becomes one help line in code page 866. The file is the
// text length (2 bytes, little-endian) followed by the text, byte i XORed
// with (i mod 256). The text starts with a NUL, ends every line with two
// NULs and closes with three more, so the viewer shows the last line.
// A line too wide for the viewer, a character outside code page 866, a
// control character or a text over 65535 bytes stops the build.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/cp866.h"

namespace {

constexpr size_t kMaxColumns = 69;  // what the viewer shows of a line

bool fail(const char* input, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: %s\n", input, line, what);
    return false;
}

// Appends the CP866 form of one input line and its two NULs to text.
bool add_line(const char* input, int number, std::string line, std::string& text) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t columns = 0;
    for (size_t i = 0; i < line.size();) {
        const char32_t c = cp866::decode_utf8(line, i);
        if (c == cp866::kBadUtf8) return fail(input, number, "not UTF-8");
        if (c < 0x20 || c == 0x7F) return fail(input, number, "a control character (tabs included)");
        const int byte = cp866::from_unicode(c);
        if (byte < 0) return fail(input, number, "a character outside code page 866");
        text.push_back(static_cast<char>(byte));
        ++columns;
    }
    if (columns > kMaxColumns) return fail(input, number, "longer than 69 characters");
    text.append(2, '\0');
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hlpgen INPUT.txt OUTPUT.hlp\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    std::string text(1, '\0');
    std::string line;
    int number = 0;
    while (std::getline(in, line))
        if (!add_line(argv[1], ++number, line, text)) return 1;
    text.append(3, '\0');
    if (text.size() > 0xFFFF) {
        std::fprintf(stderr, "%s: the text is %zu bytes, more than 65535\n", argv[1], text.size());
        return 1;
    }
    std::string file;
    file.push_back(static_cast<char>(text.size() & 0xFF));
    file.push_back(static_cast<char>(text.size() >> 8));
    for (size_t i = 0; i < text.size(); ++i) file.push_back(static_cast<char>(text[i] ^ (i & 0xFF)));

    const std::string temp = std::string(argv[2]) + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "%s: cannot create\n", temp.c_str());
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written || std::rename(temp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
