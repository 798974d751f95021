#include "tui/keys.h"

namespace {
// PC scan codes of the main keyboard rows, by character (US layout).
// clang-format off
constexpr uint8_t kLetterScan[26] = {
//  a     b     c     d     e     f     g     h     i     j     k     l     m
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
//  n     o     p     q     r     s     t     u     v     w     x     y     z
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
constexpr uint8_t kDigitScan[10] = {
//  0     1     2     3     4     5     6     7     8     9
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
};
// clang-format on
}  // namespace

KeyCode key_for_char(uint8_t ch) {
    uint8_t scan = 0;
    if (ch >= 'a' && ch <= 'z') scan = kLetterScan[ch - 'a'];
    else if (ch >= 'A' && ch <= 'Z') scan = kLetterScan[ch - 'A'];
    else if (ch >= '0' && ch <= '9') scan = kDigitScan[ch - '0'];
    else if (ch == ' ') scan = 0x39;
    else if (ch == '\r') scan = 0x1C;
    else if (ch == 27) scan = 0x01;
    else if (ch == 8) scan = 0x0E;
    else if (ch == '\t') scan = 0x0F;
    else if (ch == '+') scan = 0x0D;
    else if (ch == '-') scan = 0x0C;
    return static_cast<KeyCode>(scan << 8 | ch);
}
