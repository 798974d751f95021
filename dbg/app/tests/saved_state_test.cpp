#include "dbg/app/saved_state_restore.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dbg/testing/window_test_support.h"
#include "dbg/windows/code_window.h"
#include "dbg/windows/memory_window.h"
#include "dbg/windows/ports_window.h"
#include "dbg/windows/register_window.h"
#include "dbg/windows/save_failed_box.h"
#include "test_support/temp_dir.h"
#include "tui/headless_backend.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory for the state file, removed afterwards.
struct StateDir : TempDir {
    StateDir() : TempDir("savedstate") {}
    std::string file(const char* name = "mrdb.cfg") const { return TempDir::file(name); }
};

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What the file holds: the processor state and the trace options, as a
// model keeps them (the helpers take a model too).
struct State {
    MachineState state;
    TraceOptions trace;
    CpuModel cpu = CpuModel::kit;
};

template <class T>
std::vector<uint8_t> encoded(const T& s) {
    std::vector<uint8_t> out(kSavedStateSize);
    saved_state_encode(s.state, s.trace, s.cpu, out.data());
    return out;
}

// Every field a distinct value, so that a swapped field shows.
template <class T>
void fill_distinct(T& x) {
    MachineState& s = x.state;
    TraceOptions& t = x.trace;
    s.A = 0x11, s.B = 0x22, s.C = 0x33, s.D = 0x44, s.E = 0x55, s.F = 0xD7, s.H = 0x66, s.L = 0x77;
    s.PC = 0x0100, s.SP = 0xABCD;
    s.port_80 = 0x80, s.port_81 = 0x81, s.port_83 = 0x83;
    t.show_ports = 0x0102, t.show_memory = 0x0304, t.show_registers = 0x0506;
    t.show_current_instruction = 0x0708, t.trace_delay = 0x0021;  // a delay the dialog can set
    s.cycle_count = 0x12345678;
    x.cpu = CpuModel::exact;
}

template <class T>
void scramble(T& x) {
    MachineState& s = x.state;
    TraceOptions& t = x.trace;
    s.A = s.B = s.C = s.D = s.E = s.F = s.H = s.L = 0xEE;
    s.PC = 0x4000, s.SP = 0x0000;
    s.port_80 = s.port_81 = s.port_83 = 0;
    t.show_ports = t.show_memory = t.show_registers = t.show_current_instruction = 0;
    t.trace_delay = 3;
    s.cycle_count = 0;
    x.cpu = CpuModel::kit;
}

TEST(SavedState, FieldsInFileOrderLittleEndian) {
    State s;
    fill_distinct(s);
    const std::vector<uint8_t> want = {0x11, 0x22, 0x33, 0x44, 0x55, 0xD7, 0x66, 0x77,  // A B C D E F H L
                                       0x00, 0x01, 0xCD, 0xAB,                          // PC SP
                                       0x80, 0x81, 0x83,                                // ports
                                       0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07,
                                       0x21, 0x00, 0x78, 0x56,  // low half of the cycle counter
                                       0x01};                   // the real model
    EXPECT_EQ(encoded(s), want);
}

TEST(SavedState, ShortFileRestoresOnlyWhatItHolds) {
    State base;
    scramble(base);
    State full;
    fill_distinct(full);
    const std::vector<uint8_t> bytes = encoded(full);
    for (int n = 0; n <= kSavedStateSize; ++n) {
        State s = base;
        saved_state_decode(s.state, s.trace, s.cpu, bytes.data(), n);
        std::vector<uint8_t> got = encoded(s), old = encoded(base);
        // Byte by byte: the first n come from the file, the rest keep their values.
        for (int i = 0; i < kSavedStateSize; ++i) EXPECT_EQ(got[i], i < n ? bytes[i] : old[i]) << n << " " << i;
        EXPECT_EQ(s.state.cycle_count >> 16, 0u);  // the high half always kept (0 here)
    }
    // Nine bytes: PC gets its low byte only.
    State s = base;
    saved_state_decode(s.state, s.trace, s.cpu, bytes.data(), 9);
    EXPECT_EQ(s.state.PC, 0x4000);
    EXPECT_EQ(s.state.SP, 0x0000);
    // 26 bytes: bits 0-7 of the counter replaced, 8-31 kept.
    s = base;
    s.state.cycle_count = 0xAABBCCDD;
    saved_state_decode(s.state, s.trace, s.cpu, bytes.data(), 26);
    EXPECT_EQ(s.state.cycle_count, 0xAABBCC78u);
}

// A delay the trace dialog cannot set (bytes 23-24) is restored as the
// dialog shows it, 20, instead of pausing a trace for up to 19 s.
TEST(SavedState, DelayOutOfRangeIsRestoredAsTheDialogReadsIt) {
    const uint16_t cases[][2] = {{0, 0}, {18, 18}, {35, 35}, {36, 20}, {0x8000, 20}, {0xFFFF, 20}};
    for (const auto& c : cases) {
        State s;
        fill_distinct(s);
        std::vector<uint8_t> bytes = encoded(s);
        bytes[23] = static_cast<uint8_t>(c[0] & 0xFF);
        bytes[24] = static_cast<uint8_t>(c[0] >> 8);
        saved_state_decode(s.state, s.trace, s.cpu, bytes.data(), kSavedStateSize);
        EXPECT_EQ(s.trace.trace_delay, c[1]) << c[0];
    }
}

TEST(SavedState, SaveWritesExactly28BytesAndOverwrites) {
    StateDir dir;
    DebuggerModel model;
    write_file(dir.file(), std::vector<uint8_t>(100, 0x5A));
    fill_distinct(model);
    ASSERT_TRUE(saved_state_save(model, dir.file().c_str()));
    EXPECT_EQ(file_bytes(dir.file()), encoded(model));
    model.state.A = 0x99;
    ASSERT_TRUE(saved_state_save(model, dir.file().c_str()));
    EXPECT_EQ(file_bytes(dir.file()).size(), 28u);
    EXPECT_EQ(file_bytes(dir.file())[0], 0x99);
}

// The model byte after the 27 of the older file: 1 the real model; a file
// without it, or any other value, the kit's model.
TEST(SavedState, ModelByteChoosesTheProcessor) {
    struct Case {
        int size;
        uint8_t model_byte;
        CpuModel want;
    };
    const Case cases[] = {
        {28, 0x01, CpuModel::exact}, {28, 0x00, CpuModel::kit}, {28, 0x02, CpuModel::kit},
        {28, 0xFF, CpuModel::kit},   {27, 0x01, CpuModel::kit}, {29, 0x01, CpuModel::exact},
    };
    for (const Case& c : cases) {
        StateDir dir;
        DebuggerModel model;
        fill_distinct(model);
        std::vector<uint8_t> bytes = encoded(model);
        bytes[kSavedStateModelAt] = c.model_byte;
        bytes.resize(static_cast<size_t>(c.size), c.model_byte);
        write_file(dir.file(), bytes);
        scramble(model);
        model.cpu = c.want == CpuModel::kit ? CpuModel::exact : CpuModel::kit;  // the opposite
        EXPECT_EQ(saved_state_load(model, dir.file().c_str()), std::min(c.size, kSavedStateSize)) << c.size;
        EXPECT_EQ(model.cpu, c.want) << c.size << " " << int(c.model_byte);
        EXPECT_EQ(model.state.A, 0x11);  // the fields before it restore all the same
        EXPECT_EQ(model.state.cycle_count, 0x5678u);
    }
}

TEST(SavedState, SaveToAPlaceThatCannotBeCreatedWritesNothing) {
    StateDir dir;
    DebuggerModel model;
    EXPECT_FALSE(saved_state_save(model, (dir.path() + "/no/such/dir/mrdb.cfg").c_str()));
}

// A save that cannot be made in full (a file size limit stands for a full
// disk) leaves the old file as it was; a planted symlink is replaced, its
// target untouched.
TEST(SavedState, FailedSaveKeepsTheOldFileAndSymlinksAreNotFollowed) {
    StateDir dir;
    const std::vector<uint8_t> old(kSavedStateSize, 0x5A);
    write_file(dir.file(), old);
    DebuggerModel model;
    fill_distinct(model);
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = saved_state_save(model, dir.file().c_str());
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(file_bytes(dir.file()), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    const std::string victim = dir.path() + "/victim";
    write_file(victim, old);
    fs::remove(dir.file());
    fs::create_symlink(victim, dir.file());
    ASSERT_TRUE(saved_state_save(model, dir.file().c_str()));
    EXPECT_EQ(file_bytes(victim), old);
    EXPECT_FALSE(fs::is_symlink(dir.file()));
    EXPECT_EQ(file_bytes(dir.file()), encoded(model));
}

// Notes the box's first text row at each key read.
struct BoxWatcher : HeadlessBackend {
    std::string seen;
    bool wait_key(KeyCode& key, int timeout_ms) override {
        seen = screen_text(8, 18, 59);
        return HeadlessBackend::wait_key(key, timeout_ms);
    }
};

// The box of a failed save: on screen while it waits for one key, then the
// screen comes back.
TEST(SavedState, FailedSaveBox) {
    BoxWatcher watcher;
    scr_close();
    scr_set_backend(&watcher);
    ASSERT_TRUE(scr_open());
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenCols; ++c) scr_poke(r, c, make_cell(0xB0, 0x71));
    watcher.push({0x1E61, key::Esc});
    show_save_failed_box();
    EXPECT_EQ(watcher.seen, "Не удалось сохранить состояние в mrdb.cfg,");
    EXPECT_EQ(watcher.pending(), 1u);  // one key read by the box
    EXPECT_EQ(screen_text(8, 18, 18), "░");
    EXPECT_EQ(screen_attr(8, 18), 0x71);
    scr_close();
    scr_set_backend(nullptr);
}

TEST(SavedState, CycleCounterKeepsItsHighHalf) {
    StateDir dir;
    DebuggerModel model;
    model.state.cycle_count = 70000;
    ASSERT_TRUE(saved_state_save(model, dir.file().c_str()));
    model.state.cycle_count = 0;
    EXPECT_EQ(saved_state_load(model, dir.file().c_str()), 28);
    EXPECT_EQ(model.state.cycle_count, 4464u);
    model.state.cycle_count = 0x10000;
    saved_state_load(model, dir.file().c_str());
    EXPECT_EQ(model.state.cycle_count, 0x11170u);
}

TEST(SavedState, LoadRefusesWhatIsNotARegularFile) {
    StateDir dir;
    DebuggerModel model;
    model.state.A = 0x42;
    EXPECT_EQ(saved_state_load(model, dir.file("missing").c_str()), -1);
    EXPECT_EQ(saved_state_load(model, dir.path().c_str()), -1);  // a directory
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(saved_state_load(model, fifo.c_str()), -1);  // not waited on
    EXPECT_EQ(model.state.A, 0x42);
}

TEST(SavedState, ReadOnlyFileRestores) {
    StateDir dir;
    DebuggerModel model;
    fill_distinct(model);
    const std::vector<uint8_t> saved = encoded(model);
    ASSERT_TRUE(saved_state_save(model, dir.file().c_str()));
    ASSERT_EQ(chmod(dir.file().c_str(), 0444), 0);
    scramble(model);
    EXPECT_EQ(saved_state_load(model, dir.file().c_str()), 28);
    EXPECT_EQ(encoded(model), saved);
    EXPECT_EQ(file_bytes(dir.file()), saved);  // never written
}

// The debugger's windows on the headless screen, and the main loop's top line.
class SavedStateRestore : public ::testing::Test {
protected:
    void SetUp() override {
        memory = memory_window_create(model, kit_memory_shape(), nullptr);
        registers = register_window_create(model, 16, 5, nullptr);
        ports = ports_window_create(model, 2, 35, nullptr);
        code = code_window_create(model, kKitLayout.code, nullptr);
        ASSERT_TRUE(memory && registers && ports && code);
        ASSERT_FALSE(model.memory.unavailable);
        // MVI A,05 / HLT at 0100h.
        write_byte(model.memory, 0x0100, 0x3E);
        write_byte(model.memory, 0x0101, 0x05);
        write_byte(model.memory, 0x0102, 0x76);
        views = {code, registers, ports};
        previous_dir = fs::current_path();
        fs::current_path(dir.path());
    }
    void TearDown() override {
        fs::current_path(previous_dir);
        memory_window_destroy(memory, Disposal::delete_object);
        ports_window_destroy(ports, Disposal::delete_object);
        register_window_destroy(registers, Disposal::delete_object);
        code_window_destroy(code, Disposal::delete_object);
    }
    // The address on line j of the code window.
    std::string line_address(int j) { return screen_text(3 + j, 8, 11); }

    HeadlessScreen screen;
    DebuggerModel model;
    StateDir dir;
    fs::path previous_dir;
    MemoryWindow* memory = nullptr;
    RegisterWindow* registers = nullptr;
    PortsWindow* ports = nullptr;
    CodeWindow* code = nullptr;
    uint16_t& top_line = model.code.top_line;
    SavedStateViews views;
};

TEST_F(SavedStateRestore, SaveChangeRestoreGivesAllBytesBackAndListsFromPC) {
    fill_distinct(model);
    const std::vector<uint8_t> saved = encoded(model);
    ASSERT_TRUE(saved_state_save(model));  // mrdb.cfg in the current directory
    EXPECT_EQ(file_bytes(dir.file()), saved);

    scramble(model);
    top_line = 0x2000;
    code_window_draw(*code, top_line, CodeViewKind::disassembly);
    saved_state_restore(model, views, CodeViewKind::disassembly);
    EXPECT_EQ(encoded(model), saved);
    EXPECT_EQ(top_line, 0x0100);
    EXPECT_EQ(line_address(0), "0100");
    EXPECT_EQ(line_address(1), "0102");
    EXPECT_EQ(screen_attr(3, 6), 0x1B);  // the PC line
    EXPECT_EQ(screen_attr(4, 6), 0x30);
    EXPECT_EQ(model.code.start_point, 0);  // the start point is not touched
}

TEST_F(SavedStateRestore, RedrawsRegistersAndPortsWithASnapshot) {
    fill_distinct(model);
    ASSERT_TRUE(saved_state_save(model));
    scramble(model);
    register_window_draw(*registers, Snapshot::take);
    ports_window_draw(*ports, Snapshot::take);
    saved_state_restore(model, views, CodeViewKind::disassembly);
    // The restored values are the new reference: they were drawn bright once
    // and the model's snapshot now holds them.
    EXPECT_EQ(model.snapshot.registers.A, 0x11);
    EXPECT_EQ(model.snapshot.registers.SP, 0xABCD);
    EXPECT_EQ(model.snapshot.ports.port_81, 0x81);
}

TEST_F(SavedStateRestore, WithoutAFileOnlyReanchorsTheListing) {
    model.state.PC = 0x0100;
    model.state.A = 0x42;
    model.state.cycle_count = 1234;
    top_line = 0x3000;
    code_window_draw(*code, top_line, CodeViewKind::disassembly);
    const std::vector<uint8_t> before = encoded(model);
    saved_state_restore(model, views, CodeViewKind::disassembly);
    EXPECT_EQ(encoded(model), before);
    EXPECT_EQ(top_line, 0x0100);
    EXPECT_EQ(line_address(0), "0100");
    EXPECT_EQ(screen_attr(3, 6), 0x1B);
}

TEST_F(SavedStateRestore, AfterStartUpAFileWithPC0100ListsFrom0100) {
    State s{model.state, model.trace};
    s.state.PC = 0x0100;
    write_file(dir.file(), encoded(s));
    model.code.start_point = model.state.PC;
    saved_state_restore(model, views, CodeViewKind::disassembly);
    EXPECT_EQ(line_address(0), "0100");
    EXPECT_EQ(screen_attr(3, 6), 0x1B);
    EXPECT_EQ(model.code.start_point, 0x0000);
}

TEST_F(SavedStateRestore, MemoryAndBreakpointsAreNotPartOfTheState) {
    ASSERT_TRUE(saved_state_save(model));
    model.toggle_breakpoint(0x0100);
    model.state.last_opcode = 0x3C;
    write_byte(model.memory, 0x0200, 0x99);
    saved_state_restore(model, views, CodeViewKind::disassembly);
    EXPECT_TRUE(model.breakpoint_at(0x0100));
    EXPECT_EQ(model.state.last_opcode, 0x3C);
    EXPECT_EQ(read_byte(model.memory, 0x0200), 0x99);
}

}  // namespace
