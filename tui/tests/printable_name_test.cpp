#include "tui/printable_name.h"

#include <gtest/gtest.h>

// Control characters become \ooo; every other byte, invalid UTF-8 too,
// stays as it is.
TEST(PrintableName, ControlCharactersShownAsOctal) {
    struct {
        std::string name, shown;
    } cases[] = {
        {"plain.asm", "plain.asm"},
        {"программа.asm", "программа.asm"},
        {"esc\x1b[2Jred", "esc\\033[2Jred"},
        {std::string("nul\0tab\tdel\x7f", 12), "nul\\000tab\\011del\\177"},
        {"c1 \xc2\x80 \xc2\x9f end", "c1 \\302\\200 \\302\\237 end"},
        {"nbsp \xc2\xa0 kept", "nbsp \xc2\xa0 kept"},
        {"raw \x9b and \x85", "raw \\233 and \\205"},
        {"bad \xff\xfe lead", "bad \xff\xfe lead"},
        {"cut \xd0", "cut \xd0"},
        {"\xe2\x80\x9b quote", "\xe2\x80\x9b quote"},  // a continuation byte 9B inside valid UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(printable_name(c.name), c.shown) << c.shown;
}
