// KeyCode: the PC keyboard service's 16-bit code, scan code × 256 + character.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;

namespace key {
// clang-format off
constexpr KeyCode F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00,
                  F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr KeyCode CtrlF2 = 0x5F00, AltF5 = 0x6C00;
constexpr KeyCode CtrlF8 = 0x6500, CtrlF9 = 0x6600, AltF1 = 0x6800, AltF4 = 0x6B00, AltF8 = 0x6F00, AltF9 = 0x7000;
constexpr KeyCode CtrlG = 0x2207;  // character 07h with the scan code of G
constexpr KeyCode AltC = 0x2E00, AltF = 0x2100, AltG = 0x2200, AltL = 0x2600, AltM = 0x3200, AltS = 0x1F00,
                  AltV = 0x2F00, AltO = 0x1800, AltP = 0x1900, AltQ = 0x1000, AltR = 0x1300, AltX = 0x2D00;
constexpr KeyCode Up = 0x4800, Down = 0x5000, Left = 0x4B00, Right = 0x4D00,
                  PgUp = 0x4900, PgDn = 0x5100, Home = 0x4700, End = 0x4F00,
                  Ins = 0x5200, Del = 0x5300;
constexpr KeyCode Tab = 0x0F09, ShiftTab = 0x0F00, Enter = 0x1C0D, Esc = 0x011B,
                  Backspace = 0x0E08, Space = 0x3920;
constexpr KeyCode KeypadPlus = 0x4E2B, KeypadMinus = 0x4A2D;
// clang-format on
}  // namespace key

// The console form of a key (what con_read_key gives): an ordinary key is its
// character with high byte 0; an extended key (character 0, or E0h with a scan
// code: the grey keys) is its scan code shifted left by 8. E0h with scan code
// 0 is the Cyrillic letter "р" typed on the terminal, an ordinary key.
constexpr uint16_t console_form(KeyCode k) {
    uint8_t ch = k & 0xFF;
    bool extended = ch == 0 || (ch == 0xE0 && (k & 0xFF00) != 0);
    return extended ? static_cast<uint16_t>(k & 0xFF00) : ch;
}

// The KeyCode of a printable character (letters and digits with their PC scan codes).
KeyCode key_for_char(uint8_t ch);
