/*
 * Checks the CP866 conversions against a separately typed table, in both directions, along with
 * the glyphs of control bytes and the handling of characters that have no byte.
 */
#include "base/cp866.h"

#include <gtest/gtest.h>

// Every byte 80h-FFh against the code page as published, typed row by row.
TEST(Cp866, UpperHalfMatchesTheCodePage) {
    const char* rows[4] = {
        "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
        "абвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
        "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0",
    };
    // Four rows of 32 characters line up with the 128 bytes built below, so a single misplaced
    // glyph breaks both comparisons.
    std::string all;
    for (const char* r : rows) all += r;
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(cp866::to_utf8(bytes), all);
    EXPECT_EQ(cp866::from_utf8(all), bytes);
}

TEST(Cp866, PcGlyphsOfControlBytes) {
    EXPECT_EQ(cp866::glyph(0x10), U'►');
    EXPECT_EQ(cp866::glyph(0x11), U'◄');
    EXPECT_EQ(cp866::glyph(0x19), U'↓');
    EXPECT_EQ(cp866::glyph(0x01), U'☺');
    EXPECT_EQ(cp866::glyph(0x7F), U'⌂');
    EXPECT_EQ(cp866::from_unicode(U'►'), 0x10);
    EXPECT_EQ(cp866::from_unicode(U'A'), 'A');
    EXPECT_EQ(cp866::from_unicode(U'€'), -1);
}

TEST(Cp866, ControlBytesPassThroughToUtf8) { EXPECT_EQ(cp866::to_utf8("a\r\n\t"), "a\r\n\t"); }

TEST(Cp866DeathTest, TextOutsideTheCodePageIsCaught) {
#ifndef NDEBUG
    // The assertion exists only in builds without NDEBUG, hence the guard; elsewhere the call
    // would return text with a '?'.
    EXPECT_DEATH(cp866::from_utf8("цена: 5 €"), "code page 866");
#endif
}
