// mras without arguments on the headless screen: the picker chooses the
// source, and the screen is given back before anything is printed.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "asm/driver.h"
#include "assemble_support.h"
#include "driver_texts.h"
#include "tui/headless_backend.h"

using asmtest::temp_folder;
using asmtest::write_file;
using namespace drivertest;

namespace {

// A stream that notes, at each write, whether the screen layer was open.
struct watched_output {
    std::string text;
    bool written_while_open = false;
    FILE* file = nullptr;

    // The stream keeps this object's address as its cookie, so the object must stay where it was
    // built for as long as the stream is open.
    watched_output() {
        cookie_io_functions_t io{};
        io.write = [](void* self, const char* data, size_t size) -> ssize_t {
            auto* w = static_cast<watched_output*>(self);
            // The flag is set and never cleared, so a single early write is enough to fail the
            // test, even if the screen is closed later.
            if (scr_is_open()) w->written_while_open = true;
            w->text.append(data, size);
            // Reports the whole block as taken; a smaller number would count as a write error in
            // the stream.
            return ssize_t(size);
        };
        file = fopencookie(this, "w", io);
        setvbuf(file, nullptr, _IONBF, 0);  // every write reaches the check at once
    }
    // The body of a destructor runs before the members go, so text still exists if closing the
    // stream writes to it.
    ~watched_output() { std::fclose(file); }
    std::string flushed() {
        std::fflush(file);
        return text;
    }
};

class NoTerminal : public HeadlessBackend {
public:
    bool open() override { return false; }
};

int run_without_arguments(ScreenBackend& backend, watched_output& out) {
    // Closes a screen an earlier test may have left open, so that the backend set next is the one
    // mras_main opens.
    scr_close();
    scr_set_backend(&backend);
    char program[] = "mras";
    char* argv[] = {program, nullptr};
    int status = mras_main(1, argv, out.file);
    // The backend belongs to the calling test and dies with it, so the screen layer must not keep
    // its address.
    scr_set_backend(nullptr);
    return status;
}

bool exists(const char* name) { return access(name, F_OK) == 0; }

TEST(DriverPicker, EscapePrintsNothing) {
    temp_folder dir;
    write_file("p.asm", "nop\n");
    HeadlessBackend keys;
    keys.push(key::Esc);
    watched_output out;
    EXPECT_EQ(run_without_arguments(keys, out), 1);  // nothing was assembled
    EXPECT_EQ(out.flushed(), "");
    EXPECT_FALSE(scr_is_open());
    EXPECT_FALSE(exists("mras.tmp"));
    EXPECT_FALSE(exists("p.lst"));
}

TEST(DriverPicker, ChosenSourceIsAssembledAfterTheScreenIsGivenBack) {
    temp_folder dir;
    write_file("Prog.asm", "mvi a,5\nhlt\n");
    write_file("notes.txt", "not listed");
    HeadlessBackend keys;
    keys.push({key::Down, key::Enter});
    watched_output out;
    EXPECT_EQ(run_without_arguments(keys, out), 0);
    char real[4096];
    // The picker hands over an absolute path with links resolved, so the expected names are built
    // from the real path of the folder.
    ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
    std::string stem = std::string(real) + "/Prog";
    EXPECT_EQ(out.flushed(), success_text(stem + ".lst", stem + ".dbg"));
    // Checked apart from scr_is_open() below, which would also be false if the text had been
    // printed first and the screen closed afterwards.
    EXPECT_FALSE(out.written_while_open);
    EXPECT_FALSE(scr_is_open());
    EXPECT_TRUE(exists("Prog.lst"));
    EXPECT_TRUE(exists("Prog.dbg"));
}

TEST(DriverPicker, NoTerminalGivesTheShortUsage) {
    NoTerminal none;
    watched_output out;
    EXPECT_EQ(run_without_arguments(none, out), 1);
    EXPECT_EQ(out.flushed(), kUsage);
}

}  // namespace
