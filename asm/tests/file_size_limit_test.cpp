// mras under a file size limit: SIGXFSZ is ignored, so the write fails and
// the run ends with an error status instead of dying of the signal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "assemble_support.h"
#include "test_support/tmux_session.h"

TEST(MrasFileSizeLimit, OverLimitWriteIsAnErrorNotASignal) {
    asmtest::temp_folder dir;
    asmtest::write_file(dir.path() + "/prog.asm", "        mvi a,1\n        hlt\n");
    const std::string cmd = "cd " + TmuxSession::quote(dir.path()) + " && ulimit -f 0 && " +
                            TmuxSession::quote(std::string(KIT_BIN_DIR) + "/mras") +
                            " prog.asm >/dev/null 2>&1; echo $?";
    EXPECT_EQ(TmuxSession::shell("sh -c " + TmuxSession::quote(cmd)), "1\n");
}
