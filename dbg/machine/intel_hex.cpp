/*
 * Turns hex text into address-tagged chunks in one pass that stops at the first bad line.
 * parse_intel_hex cuts out each line and gives its body to decode_record, which proves length and
 * checksum before filling a Record; the switch on the type then decides what the record adds to
 * the image. Errors leave through fail, so a false return comes with line and message set. Chunks
 * read before an error stay in the image, which therefore counts only after a true return.
 */
#include "dbg/machine/intel_hex.h"

#include "base/hex_digits.h"

namespace {

// Returns false in every case, so a check can fill the error and leave in one statement.
bool fail(HexError& error, int line, const char* message) {
    error.line = line;
    error.message = message;
    return false;
}

// One record's fields after the colon, checked byte by byte.
struct Record {
    uint8_t type = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data;
};

// Reads the pairs of hex digits of a record (the colon stripped).
bool decode_record(std::string_view body, int line, Record& r, HexError& error) {
    // An even length keeps body[i + 1] inside the text in the loop below.
    if (body.size() % 2 != 0) return fail(error, line, "нечетное число шестнадцатеричных цифр");
    std::vector<uint8_t> bytes;
    bytes.reserve(body.size() / 2);
    for (size_t i = 0; i < body.size(); i += 2) {
        const int hi = hex_digit_value(body[i]), lo = hex_digit_value(body[i + 1]);
        if (hi < 0 || lo < 0) return fail(error, line, "не шестнадцатеричная цифра");
        bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    // Five bytes are a record without data: count, two address bytes, type, checksum. Testing this
    // first also makes bytes[0] readable.
    if (bytes.size() < 5) return fail(error, line, "запись слишком коротка");
    if (bytes.size() != 5u + bytes[0]) return fail(error, line, "длина записи не совпадает с ее счетчиком байтов");
    // The checksum byte is summed too, so a good record totals 0 modulo 256: 00 00 00 01 FF gives
    // 100h.
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    if ((sum & 0xFF) != 0) return fail(error, line, "неверная контрольная сумма");
    r.address = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    r.type = bytes[3];
    r.data.assign(bytes.begin() + 4, bytes.end() - 1);
    return true;
}

}  // namespace

bool parse_intel_hex(std::string_view text, HexImage& image, HexError& error) {
    image = HexImage{};
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view s = text.substr(at, end - at);
        // After a last line without LF this is one past the size, which ends the loop.
        at = end + 1;
        ++line;
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        if (s.empty()) continue;
        if (s[0] != ':') return fail(error, line, "строка не начинается с двоеточия");
        Record r;
        if (!decode_record(s.substr(1), line, r, error)) return false;
        switch (r.type) {
        case 0x00:
            // One byte at FFFFh gives 10000h and passes; two give 10001h and are refused.
            if (r.address + r.data.size() > 0x10000) return fail(error, line, "данные выходят за адрес FFFFh");
            if (!r.data.empty()) image.chunks.push_back({r.address, std::move(r.data)});
            break;
        case 0x01:
            if (!r.data.empty()) return fail(error, line, "запись конца файла (01) с данными");
            // The only successful way out.
            return true;
        case 0x02:
        case 0x04:
            if (r.data.size() != 2) return fail(error, line, "запись расширенного адреса не из двух байтов");
            if (r.data[0] != 0 || r.data[1] != 0)
                return fail(error, line, "расширенный адрес не 0: память только 64 Кбайт");
            break;
        case 0x03:
            if (r.data.size() != 4) return fail(error, line, "запись стартового адреса (03) не из четырех байтов");
            if (r.data[0] != 0 || r.data[1] != 0)
                return fail(error, line, "сегмент CS в записи стартового адреса (03) не 0: память только 64 Кбайт");
            image.has_start = true;
            image.start = static_cast<uint16_t>(r.data[2] << 8 | r.data[3]);  // IP of CS:IP, CS = 0
            break;
        case 0x05:
            if (r.data.size() != 4) return fail(error, line, "запись стартового адреса (05) не из четырех байтов");
            if (r.data[0] != 0 || r.data[1] != 0)
                return fail(error, line, "старшая половина адреса в записи (05) не 0: память только 64 Кбайт");
            image.has_start = true;
            image.start = static_cast<uint16_t>(r.data[2] << 8 | r.data[3]);
            break;
        default: return fail(error, line, "неизвестный тип записи");
        }
    }
    return fail(error, 0, "нет записи конца файла (01)");
}

uint16_t hex_entry_point(const HexImage& image) {
    if (image.has_start) return image.start;
    if (image.chunks.empty()) return 0;
    // The parser stores no empty chunks, so each address compared here belongs to a real byte.
    uint16_t lowest = 0xFFFF;
    for (const HexChunk& c : image.chunks)
        if (c.address < lowest) lowest = c.address;
    return lowest;
}
