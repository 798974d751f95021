// The driver in-process: the console text of every mode, the names it makes
// and the files each run leaves.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/driver.h"
#include "assemble_support.h"
#include "driver_texts.h"

using asmtest::captured_output;
using asmtest::read_file;
using asmtest::temp_folder;
using asmtest::write_file;
using namespace drivertest;

namespace {

// What one in-process run leaves behind: the value mras_main returned and the text it wrote to the
// captured stream.
struct result {
    int status;
    std::string output;
};

// Calls mras_main as a shell would, with the program name in argv[0]. The strings are taken by
// value because argv needs writable char pointers, and these copies stay alive until the call has
// returned.
result run(std::vector<std::string> args) {
    std::vector<char*> argv;
    std::string program = "mras";
    argv.push_back(program.data());
    // The loop must go by reference: a pointer into a per-iteration copy would dangle before
    // mras_main reads it.
    for (auto& a : args) argv.push_back(a.data());
    // argv ends with a null pointer as C++ promises for main, and the count passed below leaves it
    // out: for one argument argc is 2 while the vector holds 3 entries.
    argv.push_back(nullptr);
    captured_output out;
    int status = mras_main(int(args.size() + 1), argv.data(), out.file());
    return {status, out.text()};
}

// F_OK asks only whether the name resolves, so a folder counts as existing just as a file does.
bool exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

TEST(DriverModes, ShortUsageForTwoOrMoreArguments) {
    temp_folder dir;
    write_file("a.asm", "nop\n");
    // The first element spells out its type so that the list's element type can be deduced; the
    // second, a bare braced list, then converts to it.
    for (auto args : {std::vector<std::string>{"a.asm", "b.asm"}, {"a.asm", "b.asm", "c.asm"}}) {
        result r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, kUsage);
    }
    EXPECT_FALSE(exists("a.lst"));
    EXPECT_FALSE(exists("mras.tmp"));
}

// The question mark counts at index 0 or 1 whatever stands beside it: "x?" has it second, and
// "?.asm" asks for help although it also ends in .asm. Help is a success, status 0, unlike the
// usage text.
TEST(DriverModes, HelpWhenTheFirstOrSecondCharacterIsAQuestionMark) {
    for (const char* arg : {"-?", "/?", "?", "x?", "??", "?.asm", "--help"}) {
        result r = run({arg});
        EXPECT_EQ(r.status, 0) << arg;
        EXPECT_EQ(r.output, kHelp) << arg;
    }
    // The version text is the two title lines alone, without the blank lines that kBanner puts
    // around them.
    result v = run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output, kTitle + "\n" + kAuthors + "\n");
}

// The name has to end in exactly ".asm": "prog.asmx" is one letter too long and "prog.as" one too
// short. "", "a" and "asm" are shorter than the extension itself, so the test must cope with a
// name that has no four last characters.
TEST(DriverModes, WrongName) {
    temp_folder dir;
    for (const char* arg : {"prog", "prog.txt", "", "a", "asm", "prog.asmx", "prog.as"}) {
        // The file is there under the given name, so the refusal can only come from the name. An
        // empty name cannot be created, hence the substitute.
        write_file(std::string(arg).empty() ? "empty" : arg, "nop\n");
        result r = run({arg});
        EXPECT_EQ(r.status, 1) << arg;
        EXPECT_EQ(r.output, kWrongName) << arg;
    }
    EXPECT_FALSE(exists("mras.tmp"));
}

// Names with a good extension that still give no readable source. The banner is already out by
// then, and the message repeats the name as it was typed. The test needs a file system that tells
// upper from lower case.
TEST(DriverModes, SourceThatCannotBeOpened) {
    temp_folder dir;
    ASSERT_EQ(mkdir("dir.asm", 0755), 0);
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here. The
    // driver has to turn it down instead of hanging the test.
    ASSERT_EQ(mkfifo("fifo.asm", 0644), 0);
    write_file("Prog.asm", "nop\n");
    // Names are case-sensitive: PROG.ASM is not Prog.asm.
    for (const char* arg : {"missing.asm", "dir.asm", "fifo.asm", "PROG.ASM", "nowhere/p.asm"}) {
        result r = run({arg});
        EXPECT_EQ(r.status, 1) << arg;
        EXPECT_EQ(r.output, kBanner + "\n\ncan't open file '" + arg + "'\n\n") << arg;
    }
    EXPECT_FALSE(exists("mras.tmp"));
    EXPECT_FALSE(exists("dir.lst"));
    EXPECT_FALSE(exists("PROG.lst"));
}

TEST(DriverRun, UpperCaseNameKeepsItsStem) {
    temp_folder dir;
    write_file("PROG.ASM", "mvi a,5\nhlt\n");
    result r = run({"PROG.ASM"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, success_text("PROG.lst", "PROG.dbg"));
    EXPECT_TRUE(exists("PROG.lst"));
    EXPECT_TRUE(exists("PROG.dbg"));
    EXPECT_FALSE(exists("PROG.asm"));
    EXPECT_FALSE(exists("mras.tmp"));  // the scratch file is private and nameless
    // The debug file carries its own name, after a space, in the same case as on disk.
    EXPECT_NE(read_file("PROG.dbg").find(" PROG.dbg"), std::string::npos);
}

// The whole of both files for a small program placed at 100h: the listing
// counts offsets from the start of the image, the debug file stores no origin.
TEST(DriverRun, FilesOfAProgramAtOneHundredHex) {
    temp_folder dir;
    write_file("o.asm", "org 100h\nstart: mvi a,5\n\tjmp start\n");
    result r = run({"o.asm"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string lst = read_file("o.lst");
    // MVI takes two bytes, so JMP is at offset 0002 and not 0102. Its operand is still the
    // absolute address of start, 0100h, shown low byte first as 00 01.
    std::string rows = "\t0000\t\t3E\t\tMVI\t A,\t 05\r\n\t0002\t\tC3\t\tJMP\t 00 01\r\n";
    ASSERT_GT(lst.size(), rows.size());
    // Only the end of the listing is compared, which leaves the text above the rows free; the size
    // check before it keeps the subtraction from wrapping.
    EXPECT_EQ(lst.substr(lst.size() - rows.size()), rows);
    // A row address of 01xx would follow a tab directly. The operand 00 01 does not match, since a
    // space stands between its tab and the digits.
    EXPECT_EQ(lst.find("\t01"), std::string::npos);
    std::string dbg = read_file("o.dbg");
    // The length 17 is given because the bytes contain zeros, at which a plain C string would end.
    // In the middle is the code itself, 3E 05 C3 00 01, with the jump target 0100h already in it.
    // A changed byte count needs a changed length.
    std::string tail =
        " o.dbg" + std::string("\x02\x00\x00\x00\x03\x00\x02\x00\x3E\x05\xC3\x00\x01\x02\x00\x05\x00", 17);
    ASSERT_GT(dbg.size(), tail.size());
    EXPECT_EQ(dbg.substr(dbg.size() - tail.size()), tail);
}

// The source has no write permission for anyone, so the driver may ask for no more than reading
// when it opens it.
TEST(DriverRun, ReadOnlySourceIsAssembled) {
    temp_folder dir;
    write_file("ro.asm", "nop\n");
    ASSERT_EQ(chmod("ro.asm", 0444), 0);
    result r = run({"ro.asm"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(exists("ro.lst"));
    EXPECT_TRUE(exists("ro.dbg"));
}

TEST(DriverRun, ErrorStopsAndLeavesOlderOutputs) {
    temp_folder dir;
    write_file("bad.asm", "nop\nmvi q,5\n");
    write_file("bad.lst", "old listing");
    write_file("bad.dbg", "old debug file");
    result r = run({"bad.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner +
                            "Ошибка в строке 2\nпервый параметр команды 'mvi' может быть:\n"
                            "(A, B, C, D, E, H, L, M)\n\n\n");
    EXPECT_EQ(read_file("bad.lst"), "old listing");
    EXPECT_EQ(read_file("bad.dbg"), "old debug file");
}

// NOP takes no operand, so the number after it is reported and skipped. A warning leaves the
// status at 0, and its text lands between the banner and the closing messages.
TEST(DriverRun, WarningsOnlyStillWriteBothFiles) {
    temp_folder dir;
    write_file("w.asm", "nop 0ffh\n");
    result r = run({"w.asm"});
    EXPECT_EQ(r.status, 0);
    std::string warning =
        "Предупреждение к строке N 1 \nзапись: '0ffh'воспринимается как HEX-число...\n"
        "..игнорирую...работаю дальше...\n";
    EXPECT_EQ(r.output, kBanner + warning + after_pass("w.lst", "w.dbg"));
    EXPECT_TRUE(exists("w.lst"));
    EXPECT_TRUE(exists("w.dbg"));
}

// 08h is no documented 8080 instruction, so its row says DB with no operand. The next row at 0002
// shows that it was counted as one byte and the rows after it stay in step.
TEST(DriverRun, UndefinedOpcodeInTheListingIsData) {
    temp_folder dir;
    write_file("d.asm", "nop\ndb 8\nnop\n");
    result r = run({"d.asm"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, success_text("d.lst", "d.dbg"));
    EXPECT_NE(read_file("d.lst").find("\t0001\t\t08\t\tDB\r\n\t0002\t\t00\t\tNOP\r\n"), std::string::npos);
    EXPECT_TRUE(exists("d.dbg"));
}

// Either output that cannot be replaced stops the run before anything is
// written: the other one is not written alone, older files stay.
TEST(DriverRun, OutputThatCannotBeCreatedReplacesNothing) {
    // One of the two outputs is made impossible to replace while the other holds older content
    // that must survive.
    struct blocked {
        const char* directory;  // a folder in the output's place
        const char* other;
        const char* message;
    };
    // The two messages end differently, one newline for the listing and two for the debug file,
    // and they are compared exactly.
    const blocked cases[] = {
        {"p.lst", "p.dbg", "\n\ncan't open file 'p.lst'\n"},
        {"p.dbg", "p.lst", "\n\ncan't open file 'p.dbg'\n\n"},
    };
    // Each case gets its own folder, so the blocking directory of one does not meet the other.
    for (const blocked& c : cases) {
        temp_folder dir;
        write_file("p.asm", "nop\n");
        // A directory under the output's name cannot be replaced by a file, whatever the
        // permissions of the user running the test.
        ASSERT_EQ(mkdir(c.directory, 0755), 0);
        write_file(c.other, "older");
        result r = run({"p.asm"});
        EXPECT_EQ(r.status, 1);
        // The source itself is good, so the "no errors" line is printed first and the failure to
        // create the output follows it.
        EXPECT_EQ(r.output, kBanner + "\n\n  ошибок не найдено. \n\n" + c.message) << c.directory;
        EXPECT_EQ(read_file(c.other), "older") << c.directory;
    }
}

TEST(DriverRun, NameLongerThanTwoHundredFiftySixCharacters) {
    temp_folder dir;
    std::string path = ".";
    // Six folders of 60 letters each make 1 + 6 * 61 = 367 characters, and "/Long.asm" brings the
    // name to 376. Each part stays short enough for common file systems, and each level is made in
    // turn because mkdir creates just one.
    for (int i = 0; i < 6; ++i) {
        path += "/" + std::string(60, char('a' + i));
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    std::string name = path + "/Long.asm";
    ASSERT_GT(name.size(), 256u);
    write_file(name, "jmp 1234h\n");
    result r = run({name});
    EXPECT_EQ(r.status, 0) << r.output;
    std::string stem = name.substr(0, name.size() - 4);
    EXPECT_EQ(r.output, success_text(stem + ".lst", stem + ".dbg"));
    // The debug file holds the whole 372-character stem plus its extension, so the name may not be
    // cut to a fixed length anywhere on the way.
    EXPECT_NE(read_file(stem + ".dbg").find(" " + stem + ".dbg"), std::string::npos);
    EXPECT_TRUE(exists(stem + ".lst"));
}

// The extension test ignores case and looks at the very end, so a trailing space fails, while
// ".asm" with an empty stem passes. output_name swaps the last extension only: the inner dot of
// My.Prog, the folder and backslashes stay as they are.
TEST(DriverNames, ExtensionTestAndOutputNames) {
    EXPECT_TRUE(has_asm_extension("a.asm"));
    EXPECT_TRUE(has_asm_extension("A.AsM"));
    EXPECT_TRUE(has_asm_extension(".asm"));
    EXPECT_FALSE(has_asm_extension("asm"));
    EXPECT_FALSE(has_asm_extension("a.asm "));
    EXPECT_EQ(output_name("dir/My.Prog.ASM", ".lst"), "dir/My.Prog.lst");
    EXPECT_EQ(output_name("C:\\WORK\\PROG.ASM", ".dbg"), "C:\\WORK\\PROG.dbg");
}

}  // namespace

// Options may stand on either side of the name, and their order does not matter: the hex message
// comes before the prn one even when --prn is typed first.
TEST(DriverOptions, HexAndPrnBeforeOrAfterTheName) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--hex", "o.asm", "--prn"}, {"o.asm", "--prn", "--hex"}}) {
        temp_folder dir;
        write_file("o.asm", "start: jmp start\n");
        result r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, success_text("o.lst", "o.dbg") + "\nCreate hex-file   : \n·······o.hex\n" +
                                "\nCreate prn-file   : \n·······o.prn\n");
        // The record holds 3 bytes at address 0000, type 00, data C3 00 00. Its checksum makes the
        // sum zero: 03 + C3 = C6, and 100h - C6 = 3A.
        EXPECT_EQ(read_file("o.hex"), ":03000000C300003A\n:00000001FF\n");
        EXPECT_EQ(read_file("o.sym"), "ORG 0000\nSOURCE o.asm\nLABEL 0000 start\nLINE 1 0000\n");
        EXPECT_TRUE(exists("o.prn"));
    }
    // Without options the symbol file is still written, here with no LABEL record because the
    // source defines none, but neither the hex nor the prn file appears.
    temp_folder dir;
    write_file("o.asm", "nop\n");
    result plain = run({"o.asm"});
    EXPECT_EQ(plain.output, success_text("o.lst", "o.dbg"));  // NAME.sym is written silently
    EXPECT_EQ(read_file("o.sym"), "ORG 0000\nSOURCE o.asm\nLINE 1 0000\n");
    EXPECT_FALSE(exists("o.hex"));
    EXPECT_FALSE(exists("o.prn"));
}

// NAME.sym lies beside the source and the debugger reads SOURCE from its
// folder: the record names the file without the folder it was given in.
TEST(DriverOptions, SourceRecordNamesTheFileBesideTheSymbolFile) {
    temp_folder dir;
    ASSERT_EQ(mkdir("sub", 0700), 0);
    write_file("sub/o.asm", "nop\n");
    // Relative, absolute and dotted spellings of one source all write the same symbol file, so
    // each pass of the loop checks what its own run left.
    for (const std::string& given : {std::string("sub/o.asm"), dir.path() + "/sub/o.asm", std::string("./sub/o.asm")}) {
        EXPECT_EQ(run({given}).status, 0) << given;
        EXPECT_EQ(read_file("sub/o.sym"), "ORG 0000\nSOURCE o.asm\nLINE 1 0000\n") << given;
    }
}

TEST(DriverOptions, UnknownOptionIsAUsageError) {
    temp_folder dir;
    write_file("o.asm", "nop\n");
    for (std::vector<std::string> args : {std::vector<std::string>{"--hx", "o.asm"}, {"o.asm", "-x"}}) {
        result r = run(args);
        EXPECT_EQ(r.status, 1);
        // The message names the offending option, which is whichever argument is not o.asm, and
        // the usage text follows.
        EXPECT_EQ(r.output, "\n неизвестный ключ : " + args[args[0] == "o.asm" ? 1 : 0] + "\n" + kUsage);
    }
    // A known option does not count as a name, but two names remain: plain usage, with no line
    // about an unknown option.
    result two = run({"--hex", "o.asm", "p.asm"});
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(two.output, kUsage);
    EXPECT_FALSE(exists("o.lst"));
}

TEST(DriverOptions, FailedAssemblyLeavesTheSymbolFileAlone) {
    temp_folder dir;
    write_file("o.asm", "nop\n");
    write_file("o.sym", "old");
    write_file("o.asm", "jmp nowhere\n");
    // The label nowhere is not defined, so the pass fails. Asking for --hex changes nothing: no
    // hex file appears and the older symbol file stays.
    result r = run({"o.asm", "--hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file("o.sym"), "old");
    EXPECT_FALSE(exists("o.hex"));
}
