/*
 * Fetches the console input from the chosen source, whether none, option text, standard input or a
 * file, and converts it in one place to the bytes the simulated console reads. Standard input and
 * files are held to kConsoleInputMax; bytes is set only on success.
 */
#include "dbg/batch/batch_input.h"

#include <cstdio>
#include <vector>

#include "base/printable_name.h"
#include "dbg/machine/console_input.h"
#include "dbg/machine/program_file.h"

namespace {

// Reads in blocks until fread gives nothing, then asks ferror whether that was the end or a
// failure. The size is tested after each block, so endless input is stopped at most one block past
// the limit.
bool read_standard_input(std::string& text, std::string& error) {
    char buf[1 << 16];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
        text.append(buf, got);
        if (text.size() > kConsoleInputMax) {
            error = "--input -: на стандартном вводе больше 16 Мбайт";
            return false;
        }
    }
    if (std::ferror(stdin)) {
        error = "--input -: ошибка чтения стандартного ввода";
        return false;
    }
    return true;
}

}  // namespace

bool read_console_input(const InputSource& source, std::string& bytes, std::string& error) {
    std::string text;
    switch (source.kind) {
    case InputKind::none: break;
    case InputKind::text: text = source.value; break;
    case InputKind::standard:
        if (!read_standard_input(text, error)) return false;
        break;
    case InputKind::file: {
        std::vector<uint8_t> raw;
        std::string why;
        if (!read_whole_file(source.value, kConsoleInputMax, raw, why)) {
            error = "--input: " + printable_name(source.value) + ": " + why;
            return false;
        }
        text.assign(raw.begin(), raw.end());
        break;
    }
    }
    bytes = console_input_bytes(text);
    return true;
}
