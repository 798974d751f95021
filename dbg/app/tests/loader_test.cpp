// Loading debug files: placement from PC with wrap, what follows every load,
// the load command through the picker, and files that must load nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dbg/machine/loader.h"
#include "dbg/testing/debugger_session.h"

// The dot is required and must begin the last four characters: ".dbg" alone counts, while "dbg"
// and "prog.dbgx" do not.
TEST(LoaderName, DebugFileNameTestIgnoresTheCaseOfTheExtension) {
    struct Case {
        const char* name;
        bool is_debug;
    };
    const Case cases[] = {{"prog.dbg", true}, {"PROG.DBG", true},  {"a.DbG", true},      {".dbg", true},
                          {"dbg", false},     {"prog.bin", false}, {"prog.dbgx", false}, {"", false},
                          {"/d/x.dbg", true}, {"prog.db", false}};
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(is_debug_file_name(name), c.is_debug) << c.name;
        EXPECT_EQ(name, c.name);  // the name itself is left as typed
    }
}

// Goes through debugger_load, which places the bytes and also resets the breakpoints and the code
// window. The breakpoint, the window's top and the registers get distinct values first, so both
// what changes and what must stay can be seen.
TEST(Loader, PlacesTheImageFromPcAndAnchorsTheCodeWindow) {
    ScratchDir dir;
    write_file(dir.file("p.dbg"), debug_file_bytes({0x3E, 0x05, 0x76}, 3));
    DebuggerSession s;
    s.d.model.state.PC = 0x0100;
    s.d.model.state.A = 0x11;
    s.d.model.state.cycle_count = 77;
    s.d.model.toggle_breakpoint(0x0100);
    s.d.model.code.top_line = 0x0040;
    EXPECT_EQ(debugger_load(s.d, dir.file("p.dbg")), LoadResult::loaded);
    EXPECT_EQ(read_byte(s.memory(), 0x0100), 0x3E);
    EXPECT_EQ(read_byte(s.memory(), 0x0101), 0x05);
    EXPECT_EQ(read_byte(s.memory(), 0x0102), 0x76);
    // The image is three bytes long, so the byte after it must still be zero.
    EXPECT_EQ(read_byte(s.memory(), 0x0103), 0x00);
    EXPECT_EQ(s.d.model.breakpoints().count, 0);
    EXPECT_EQ(s.d.model.code.top_line, 0x0100);
    EXPECT_EQ(s.d.model.code.start_point, 0x0100);
    EXPECT_EQ(code_line(0), "  0100  MVI  A, 05       ");
    EXPECT_EQ(code_line_attr(0), 0x1B);
    // MVI takes two bytes, 0100 and 0101, so the next instruction is listed at 0102.
    EXPECT_EQ(code_line(1), "  0102  HLT              ");
    // Registers and the counter keep their values.
    EXPECT_EQ(s.d.model.state.PC, 0x0100);
    EXPECT_EQ(s.d.model.state.A, 0x11);
    EXPECT_EQ(s.d.model.state.cycle_count, 77u);
}

// Addresses are 16 bits: with PC at FFFE the first two bytes fill the top of memory and the third
// lands at 0000.
TEST(Loader, WrapsAtTheTopOfMemory) {
    ScratchDir dir;
    write_file(dir.file("w.dbg"), debug_file_bytes({0x01, 0x02, 0x03, 0x04}));
    DebuggerSession s;
    s.d.model.state.PC = 0xFFFE;
    // load_program only places bytes; it takes the memory and the address and leaves the
    // breakpoints and the window to debugger_load.
    EXPECT_EQ(load_program(dir.file("w.dbg"), s.d.model.memory, s.d.model.state.PC), LoadResult::loaded);
    EXPECT_EQ(read_byte(s.memory(), 0xFFFE), 0x01);
    EXPECT_EQ(read_byte(s.memory(), 0xFFFF), 0x02);
    EXPECT_EQ(read_byte(s.memory(), 0x0000), 0x03);
    EXPECT_EQ(read_byte(s.memory(), 0x0001), 0x04);
}

// With no bytes to place, the load still counts as loaded, so the breakpoint goes and the window
// moves to PC while the AA at PC stays.
TEST(Loader, EmptyImageStillEmptiesBreakpointsAndAnchors) {
    ScratchDir dir;
    write_file(dir.file("e.dbg"), debug_file_bytes({}, 0));
    DebuggerSession s;
    s.poke(0x0200, {0xAA});
    s.d.model.state.PC = 0x0200;
    s.d.model.toggle_breakpoint(0x0300);
    EXPECT_EQ(debugger_load(s.d, dir.file("e.dbg")), LoadResult::loaded);
    EXPECT_EQ(read_byte(s.memory(), 0x0200), 0xAA);
    EXPECT_EQ(s.d.model.breakpoints().count, 0);
    EXPECT_EQ(s.d.model.code.top_line, 0x0200);
}

// The second image is one byte placed at 0011, so only the 22 is replaced. Its 300-byte header
// must not reach memory, or the 33 and 44 after it would be overwritten.
TEST(Loader, SecondLoadKeepsTheFirstOutsideTheNewImage) {
    ScratchDir dir;
    write_file(dir.file("a.dbg"), debug_file_bytes({0x11, 0x22, 0x33, 0x44}));
    write_file(dir.file("b.dbg"), debug_file_bytes({0x99}, 1, std::string(300, 'h')));
    DebuggerSession s;
    s.d.model.state.PC = 0x0010;
    debugger_load(s.d, dir.file("a.dbg"));
    s.d.model.state.PC = 0x0011;
    debugger_load(s.d, dir.file("b.dbg"));
    const uint8_t expected[] = {0x11, 0x99, 0x33, 0x44};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read_byte(s.memory(), static_cast<uint16_t>(0x10 + i)), expected[i]);
}

TEST(Loader, ShortOrInconsistentFilesLoadNothing) {
    ScratchDir dir;
    // N and L are the last four bytes: N = FFFFh would read 64 KiB into a
    // 16-bit sized space, L and N larger than the file read before its start.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        LoadResult result;
    };
    std::vector<uint8_t> big_n = debug_file_bytes({0x76}, 0);
    // N is stored low byte first, so 00 40 is 4000h = 16384, one more than the limit of 16383.
    big_n[big_n.size() - 4] = 0x00;
    big_n[big_n.size() - 3] = 0x40;                               // N = 4000h > 16383
    std::vector<uint8_t> exact = {0xC3, 0x00, 0x00, 0, 0, 3, 0};  // no header, N = 0, L = 3
    // In l_too_long, L = 5 but only two bytes come before the four-byte tail. In n_too_long, L = 2
    // already accounts for both of those bytes and leaves none for N = 2. In exact, the three
    // bytes before the tail are just what L = 3 needs.
    const Case cases[] = {
        {"empty", {}, LoadResult::malformed},
        {"three", {0x01, 0x00, 0x00}, LoadResult::malformed},
        {"l_too_long", {0xAA, 0xBB, 0x00, 0x00, 0x05, 0x00}, LoadResult::malformed},
        {"n_too_long", {0xAA, 0xBB, 0x02, 0x00, 0x02, 0x00}, LoadResult::malformed},
        {"n_ffff", {0xAA, 0xFF, 0xFF, 0x01, 0x00}, LoadResult::malformed},
        {"n_large", big_n, LoadResult::malformed},
        {"exact", exact, LoadResult::loaded},
        {"only_tail", {0, 0, 0, 0}, LoadResult::loaded},
    };
    // One session serves all the cases, so each round has to set up its own memory, PC and
    // breakpoint.
    DebuggerSession s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dbg");
        write_file(path, c.bytes);
        // EE marks the bytes around PC, so even a partial load of a malformed file would show.
        for (int i = 0; i < 8; ++i) write_byte(s.memory(), static_cast<uint16_t>(0x0100 + i), 0xEE);
        s.d.model.state.PC = 0x0100;
        // This sets the breakpoint only because the round before left none; on an existing one the
        // toggle would remove it.
        s.d.model.toggle_breakpoint(0x0105);
        EXPECT_EQ(debugger_load(s.d, path), c.result);
        if (c.result == LoadResult::malformed) {
            for (int i = 0; i < 8; ++i) EXPECT_EQ(read_byte(s.memory(), static_cast<uint16_t>(0x0100 + i)), 0xEE);
        }
        EXPECT_EQ(s.d.model.breakpoints().count, 0);  // emptied whatever the file held
        EXPECT_EQ(s.d.model.code.top_line, 0x0100);
    }
    // The last round's EE bytes are still in place, since its image was empty.
    EXPECT_EQ(read_byte(s.memory(), 0x0100), 0xEE);  // only_tail has L = 0
    write_file(dir.file("x.dbg"), exact);
    EXPECT_EQ(load_program(dir.file("x.dbg"), s.d.model.memory, s.d.model.state.PC), LoadResult::loaded);
    EXPECT_EQ(read_byte(s.memory(), 0x0100), 0xC3);
    // PC is still 0100 and L = 3, so 0100 to 0102 are written and 0103 keeps its mark.
    EXPECT_EQ(read_byte(s.memory(), 0x0103), 0xEE);
}

TEST(Loader, OnlyRegularReadableFilesOpen) {
    ScratchDir dir;
    DebuggerSession s;
    // The directory has the debug extension, so it is refused for what it is and not for its name.
    mkdir(dir.file("d.dbg").c_str(), 0755);
    EXPECT_EQ(load_program(dir.file("d.dbg"), s.d.model.memory, s.d.model.state.PC), LoadResult::cannot_open);
    EXPECT_EQ(load_program(dir.file("missing.dbg"), s.d.model.memory, s.d.model.state.PC), LoadResult::cannot_open);
    // Reading /dev/zero never reaches an end, so it has to be turned away before any attempt to
    // read it whole.
    EXPECT_EQ(load_program("/dev/zero", s.d.model.memory, s.d.model.state.PC), LoadResult::cannot_open);
    EXPECT_FALSE(can_open_debug_file(dir.file("d.dbg")));
    EXPECT_FALSE(can_open_debug_file("/dev/null"));
    // A FIFO that no one writes to is refused at once, not waited on.
    mkfifo(dir.file("f.dbg").c_str(), 0644);
    EXPECT_FALSE(can_open_debug_file(dir.file("f.dbg")));
    EXPECT_EQ(load_program(dir.file("f.dbg"), s.d.model.memory, s.d.model.state.PC), LoadResult::cannot_open);
    // A read-only debug file loads: the loader only reads.
    const std::string ro = dir.file("ro.dbg");
    write_file(ro, debug_file_bytes({0x76}));
    chmod(ro.c_str(), 0444);
    // Moves PC to an address not used so far, so the 76 found there can only come from this load.
    s.d.model.state.PC = 0x0300;
    EXPECT_TRUE(can_open_debug_file(ro));
    EXPECT_EQ(load_program(ro, s.d.model.memory, s.d.model.state.PC), LoadResult::loaded);
    EXPECT_EQ(read_byte(s.memory(), 0x0300), 0x76);
}

TEST(Loader, PathsLongerThan256BytesWork) {
    ScratchDir dir;
    std::string path = dir.path();
    // Six directories of 61 characters with their slashes, plus 105 for the file, give 471 beyond
    // the scratch path. No single name is over 104, so the total is long but each part stays
    // within usual name limits.
    for (int i = 0; i < 6; ++i) {
        path += "/" + std::string(60, static_cast<char>('a' + i));
        // Made inside the loop because each directory needs its parent to exist.
        mkdir(path.c_str(), 0755);
    }
    path += "/" + std::string(100, 'p') + ".DBG";
    ASSERT_GT(path.size(), 256u);
    write_file(path, debug_file_bytes({0x3C, 0x76}));
    // The path is passed as a program argument, so the start-up load is tested too; PC is 0 then,
    // which puts the first byte at 0000.
    DebuggerSession s({path});
    ASSERT_TRUE(s.started());
    EXPECT_EQ(s.d.file_name, path);
    EXPECT_EQ(read_byte(s.memory(), 0x0000), 0x3C);
}

// The load command in a directory that holds one debug file: the picker
// lists ".." first, then the file.
class LoadCommand : public testing::Test {
protected:
    void SetUp() override {
        // With a null buffer, getcwd allocates the result itself, so it is freed here after being
        // copied.
        char* here = getcwd(nullptr, 0);
        old_dir_ = here ? here : ".";
        free(here);
        write_file(dir_.file("p.dbg"), debug_file_bytes({0x3E, 0x07, 0x76}));
        // The load command is tested on the current directory, so the process moves into the one
        // that holds p.dbg.
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    }
    // TearDown runs before the members are destroyed, so the process is out of dir_ by the time
    // that object goes, and later tests start from the old directory.
    void TearDown() override { EXPECT_EQ(chdir(old_dir_.c_str()), 0); }

    ScratchDir dir_;
    std::string old_dir_;
};

TEST_F(LoadCommand, PickedFileLoadsFromPcAndEmptiesBreakpoints) {
    DebuggerSession s;
    s.d.model.state.PC = 0x0200;
    s.d.model.toggle_breakpoint(0x0200);
    // Down moves from ".." to p.dbg and Enter picks it.
    ASSERT_TRUE(s.press({key::AltL, key::Down, key::Enter}));
    EXPECT_EQ(read_byte(s.memory(), 0x0200), 0x3E);
    EXPECT_EQ(s.d.model.breakpoints().count, 0);
    EXPECT_EQ(s.d.model.code.top_line, 0x0200);
    EXPECT_EQ(code_line(0), "  0200  MVI  A, 07       ");
    EXPECT_EQ(screen_text(24, 1, 5), "Alt+M");  // the picker's help line is gone
    char* here = getcwd(nullptr, 0);
    EXPECT_EQ(std::string(here ? here : ""), dir_.path());  // the picker put the directory back
    free(here);
}

// The breakpoint at 0210 and the top line at 0208 both differ from PC, so a load that went ahead
// after Esc would change them.
TEST_F(LoadCommand, EscLoadsNothingAndKeepsBreakpoints) {
    DebuggerSession s;
    s.d.model.state.PC = 0x0200;
    s.d.model.toggle_breakpoint(0x0210);
    s.d.model.code.top_line = 0x0208;
    ASSERT_TRUE(s.press({key::F3, key::Esc}));
    EXPECT_EQ(read_byte(s.memory(), 0x0200), 0x00);
    EXPECT_EQ(s.d.model.breakpoints().count, 1);
    EXPECT_EQ(s.d.model.code.top_line, 0x0208);
    EXPECT_TRUE(s.d.file_name.empty());
    // The load item of the menu is the same command.
    ASSERT_TRUE(s.press({key::F10, key::Enter, key::Enter, key::Down, key::Enter}));
    EXPECT_EQ(read_byte(s.memory(), 0x0200), 0x3E);
    EXPECT_EQ(s.d.model.breakpoints().count, 0);
}
