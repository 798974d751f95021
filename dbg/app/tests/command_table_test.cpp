// The command table against what is written from it or beside it: the help
// file's key table, the README and the manual page, the menu texts.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "dbg/app/command_table.h"

namespace {

// A file that can't be opened gives an empty string, not an error, so callers have to check what
// they got.
std::string read_source(const std::string& relative) {
    std::ifstream in(std::string(KIT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// name occurs in text as a whole key name: not inside a longer one (F1 in F10, Alt+F in Alt+F8).
bool names_key(const std::string& text, const std::string& name) {
    // The search goes on past a hit inside a longer name: for F1 in "F10, F1" the hit at 0 fails
    // on the 0 after it, the one at 5 passes.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        // '+' counts as part of a name, so F8 is not found in Alt+F8. The cast keeps bytes of
        // UTF-8 text from reaching isalnum as negative values.
        const auto part_of_name = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+'; };
        const bool starts = at == 0 || !part_of_name(text[at - 1]);
        const size_t end = at + name.size();
        const bool ends = end == text.size() || !part_of_name(text[end]);
        if (starts && ends) return true;
    }
    return false;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A key as menus write it, in capitals: ALT+X, CTRL+F9, F7, ENTER.
bool looks_like_key(const std::string& s) {
    // t is not empty and holds letters and digits, or digits only.
    const auto made_of = [](std::string_view t, bool digits_only) {
        // Without this a bare "ALT+" would pass, since the loop below has nothing to reject.
        if (t.empty()) return false;
        for (unsigned char c : t)
            if (digits_only ? !std::isdigit(c) : !std::isalnum(c)) return false;
        return true;
    };
    // rfind from position 0 can match only at the start, so this is a prefix test.
    for (const std::string_view prefix : {"ALT+", "CTRL+"})
        if (s.rfind(prefix, 0) == 0) return made_of(std::string_view(s).substr(prefix.size()), false);
    // The size test rejects a lone F, and digits_only rejects words such as FILE.
    return s == "ENTER" || (s.size() > 1 && s[0] == 'F' && made_of(std::string_view(s).substr(1), true));
}

}  // namespace

TEST(CommandTable, HelpFileKeyTableIsTheTablesKeyHelp) {
    const std::string help = read_source("dbg/help/mrdb_help.txt");
    const std::string head = " 4. ГОРЯЧИЕ КЛАВИШИ\n ------------------\n";
    const std::string tail = "\n Любая другая клавиша ничего не делает.";
    const size_t begin = help.find(head);
    ASSERT_NE(begin, std::string::npos);
    // Searched from begin, so the same words earlier in the file can't end the table. The line
    // break that opens tail stays out of the compared slice.
    const size_t end = help.find(tail, begin);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(help.substr(begin + head.size(), end - begin - head.size()), key_help_text());
}

TEST(CommandTable, EveryKeyIsNamedInTheReadmeAndTheManualPage) {
    const std::string readme = read_source("README.md");
    const std::string manual = read_source("docs/man/mrdb.1");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (const Command& c : command_table())
        for (KeyCode k : c.keys) {
            // 0 marks an unused key slot.
            if (k == 0) continue;
            EXPECT_TRUE(names_key(readme, key_name(k))) << "README.md lacks " << key_name(k);
            EXPECT_TRUE(names_key(manual, key_name(k))) << "mrdb.1 lacks " << key_name(k);
        }
}

TEST(CommandTable, IdsAndKeysAreEachBoundOnce) {
    std::set<uint16_t> ids;
    // One set for the whole table: a key repeated within a command fails just as one shared by two
    // commands does.
    std::set<KeyCode> keys;
    for (const Command& c : command_table()) {
        EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id;
        EXPECT_NE(c.run, nullptr) << "id " << c.id;
        // keys[0] stands for having a key at all, so a command's keys must fill the slots from the
        // front.
        EXPECT_TRUE(c.menu.title != 0 || c.keys[0] != 0) << "id " << c.id << " cannot be reached";
        EXPECT_EQ(c.keys[0] != 0, c.help != nullptr) << "id " << c.id << ": a key and a help line go together";
        for (KeyCode k : c.keys) {
            if (k == 0) continue;
            EXPECT_TRUE(keys.insert(k).second) << key_name(k) << " runs two commands";
            EXPECT_FALSE(key_name(k).empty()) << "key " << std::hex << k << " has no name";
        }
    }
}

// A menu item that shows a key at its end ("···Alt+L ", "...F1 ") shows one
// that runs it.
TEST(CommandTable, KeyShownInAMenuItemRunsIt) {
    // Counted so that the test can't pass by recognising no keys at all.
    int shown_keys = 0;
    for (const Command& c : command_table()) {
        if (c.menu.title == 0) continue;
        std::string text = c.menu.text;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // find_last_of compares bytes, and "·" is two of them in UTF-8; the match is on its last
        // byte, so cut + 1 is where the key starts. "···Alt+L " gives Alt+L; text with no
        // separator is taken whole.
        const size_t cut = text.find_last_of(" .·");
        const std::string shown = text.substr(cut == std::string::npos ? 0 : cut + 1);
        // Items that end in an ordinary word show no key and are passed over.
        if (!looks_like_key(upper(shown))) continue;
        ++shown_keys;
        bool found = false;
        // Both sides are put in capitals, so a menu may write ALT+X where key_name gives Alt+X.
        for (KeyCode k : c.keys) found = found || (k != 0 && upper(key_name(k)) == upper(shown));
        EXPECT_TRUE(found) << c.menu.text << " shows " << shown;
    }
    EXPECT_GT(shown_keys, 0);
}

// Codes without a name must give an empty string: 0x2F00 is Alt+V, but 0x2F01, with a low byte
// that isn't zero, has none.
TEST(CommandTable, KeyNamesFollowTheKeyCodes) {
    struct {
        KeyCode key;
        const char* name;
    } const cases[] = {
        {key::F1, "F1"},          {key::F10, "F10"},      {0x5400, "Shift+F1"},   {0x5F00, "Ctrl+F2"},
        {key::CtrlF9, "Ctrl+F9"}, {0x6C00, "Alt+F5"},     {key::AltF9, "Alt+F9"}, {key::AltX, "Alt+X"},
        {0x2F00, "Alt+V"},        {key::CtrlG, "Ctrl+G"}, {key::Enter, "Enter"},  {key::Down, "Down"},
        {key_for_char('a'), ""},  {0x7200, ""},           {0x2F01, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(key_name(c.key), c.name) << std::hex << c.key;
}
