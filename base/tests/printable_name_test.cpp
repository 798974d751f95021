/*
 * Tests both printable forms of a file name with plain, Cyrillic, control and malformed input,
 * each case pairing a name with the exact text expected.
 */
#include "base/printable_name.h"

#include <gtest/gtest.h>

TEST(PrintableName, ControlCharactersAreShownAsOctalOnStandardOutput) {
    // Some literals are split after \x9b because a hex escape takes in every hex digit that
    // follows, and the "2" would become part of it. The overlong E0 82 9B decodes to U+009B, so it
    // is escaped as a control character, all three bytes of it.
    struct {
        std::string name, printed;
    } const cases[] = {
        {"demo.asm", "demo.asm"},
        {"программа.asm", "программа.asm"},
        {"x\x1b[31mRED.dbg", "x\\033[31mRED.dbg"},
        {"tab\there", "tab\\011here"},
        {"line\nend\r", "line\\012end\\015"},
        {"del\x7f", "del\\177"},
        {"c1\xc2\x9b"
         "2J",
         "c1\\302\\2332J"},  // U+009B, the one-byte CSI, as UTF-8
        {"raw\x9b"
         "2J",
         "raw\\2332J"},                                                // the same as a raw byte
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\302\\200\\302\\237\xc2\xa0"},  // U+0080, U+009F; U+00A0 kept
        {"bad\xff\xd0", "bad\\377\\320"},                              // not UTF-8
        {"cut\xe2\x80", "cut\\342\\200"},                              // a sequence cut short
        {"\xe0\x82\x9b", "\\340\\202\\233"},                           // an overlong C1
        {"keep\xef\xbf\xbd", "keep\xef\xbf\xbd"},                      // a real U+FFFD
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(printable_name(c.name), c.printed) << c.printed;
}

TEST(PrintableName, ControlCharactersAreQuestionMarksOnTheScreen) {
    struct {
        std::string name, cp866;
    } const cases[] = {
        {"demo.asm", "demo.asm"},
        {"я.asm", "\xef.asm"},
        {"x\x1b[2J\t\x7f", "x?[2J??"},
        {"\xc2\x9b\x9b\xff", "???"},
    };
    // In the last case C2 9B is one control character, while the lone 9B and FF are bad bytes:
    // three question marks from four bytes.
    for (const auto& c : cases) EXPECT_EQ(printable_name_cp866(c.name), c.cp866) << c.name;
}
