#include "tui/pc_keys.h"

namespace {

// clang-format off
constexpr KeyCode kFunctionKeys[12][4] = {
//   none    Shift   Ctrl    Alt
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};
// clang-format on

}  // namespace

KeyCode function_key_code(int n, KeyShift shift) {
    if (n < 1 || n > 12) return 0;
    return kFunctionKeys[n - 1][static_cast<int>(shift)];
}

KeyCode alt_digit_code(char c) {
    if (c >= '1' && c <= '9') return static_cast<KeyCode>((0x78 + c - '1') << 8);
    return c == '0' ? KeyCode{0x8100} : KeyCode{0};
}
