#include <set>
#include <string>

#include <gtest/gtest.h>

#include "asm/messages.h"
#include "assemble_support.h"
#include "base/cp866.h"

using asmtest::captured_output;

// Every text can be shown in CP866, uses only the directives the printer
// knows, and is said by one id only.
TEST(MessageCatalogue, TextsAreShowableDistinctAndWellFormed) {
    std::set<std::string> seen;
    for (size_t i = 0; i < message_count; ++i) {
        std::string t = message_texts[i];
        EXPECT_FALSE(t.empty()) << i;
        EXPECT_EQ(cp866::to_utf8(cp866::from_utf8(t)), t) << i;
        EXPECT_TRUE(seen.insert(t).second) << "said twice: " << t;
        for (size_t p = t.find('%'); p != std::string::npos; p = t.find('%', p + 2)) {
            ASSERT_LT(p + 1, t.size()) << t;
            EXPECT_NE(std::string("ds%").find(t[p + 1]), std::string::npos) << t;
        }
    }
}

// Numbers and words are set in place; a file name goes out byte for byte,
// even where it is no valid UTF-8, with its control characters made harmless.
TEST(MessageCatalogue, PrintsArgumentsInPlace) {
    {
        captured_output out;
        say<msg::label_defined_twice>(out.file(), 12, "loop", 7);
        EXPECT_EQ(out.text(), "\nОшибка в строке 12\n   метка [ loop ] уже была описана в строке 7.\n");
    }
    {
        captured_output out;
        say<msg::write_failed>(out.file(), file_name{"d\xff\xd0\x9f.lst"}, "No space left on device");
        // A byte that is not UTF-8 is shown in octal; the valid П stays.
        EXPECT_EQ(out.text(),
                  "\n\ncan't write file 'd\\377\xd0\x9f.lst' : No space left on device, nothing replaced\n\n");
    }
    {
        captured_output out;
        say<msg::cannot_open_file>(out.file(), file_name{"esc\x1b[2J\x1b[31mred\t\xc2\x9b.asm"});
        EXPECT_EQ(out.text(), "\n\ncan't open file 'esc\\033[2J\\033[31mred\\011\\302\\233.asm'\n\n");
    }
}
