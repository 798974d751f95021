// The debugger's new moves on the headless backend: the stack box, the
// go-to prompt, the stop reasons on the status row, the back trace, and
// loading with NAME.sym.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbg/app/command_ids.h"
#include "dbg/testing/debugger_session.h"

namespace {

// 0100 CALL 0105 / 0103 NOP / 0104 HLT / 0105 NOP / 0106 RET, SP 1000h.
const std::vector<uint8_t> kCallProgram = {0xCD, 0x05, 0x01, 0x00, 0x76, 0x00, 0xC9};
// THREE has the same value as BACK. If constants counted as labels, going to THREE would move the
// listing to 0103h, so the two kinds can be told apart.
const char* const kCallSymbols = "ORG 0100\nLABEL 0100 MAIN\nLABEL 0103 BACK\nLABEL 0105 SUB\nEQU 0103 THREE\n";

// Only queues the keys; they are read once a later press() runs the key loop. A prompt must
// therefore be opened by a key queued before the text. The cast keeps a char above 7Fh from
// turning negative.
void type(DebuggerSession& s, const std::string& text) {
    for (char c : text) s.keys().push({key_for_char(static_cast<uint8_t>(c))});
}

// A headless backend that keeps the screen as each key was awaited.
struct RecordingBackend : HeadlessBackend {
    RecordingBackend() { record_before_key = true; }
};

// Looks through every recorded screen, because a box or message may be gone by the time press()
// returns. It needs a RecordingBackend: with nothing recorded the answer is false.
bool screens_contain(const HeadlessBackend& b, int row, const std::string& text) {
    for (const ScreenShot& shot : b.before_key)
        if (shot_text(shot, row, 0, kScreenCols - 1).find(text) != std::string::npos) return true;
    return false;
}

std::string status_row() { return screen_text(24); }

// A session with the call program placed at 0100h and its labels.
class MovesSession : public DebuggerSession {
public:
    // The result of parsing is dereferenced unchecked, so kCallSymbols must stay well formed. The
    // bytes are poked first; place() with an empty list then sets the session at 0100h without
    // writing more. A backend passed in must outlive the session, so tests declare it first.
    explicit MovesSession(HeadlessBackend* backend = nullptr) : DebuggerSession({}, backend) {
        d.model.trace.trace_delay = 0;
        d.model.symbols = *parse_symbol_file(kCallSymbols);
        d.model.state.SP = 0x1000;
        poke(0x0100, {0xCD, 0x05, 0x01, 0x00, 0x76, 0x00, 0xC9});
        place(0x0100, {});
    }
};

TEST(MovesScreen, StackBoxShowsWordsFromSpWithLabelsUntilEsc) {
    RecordingBackend backend;
    MovesSession s(&backend);
    s.d.model.state.SP = 0x0FFE;
    // Words lie low byte first: 03 01 reads as 0103, which is BACK, 34 12 as 1234, which has no
    // label, and 05 01 as 0105, which is SUB.
    s.poke(0x0FFE, {0x03, 0x01, 0x34, 0x12, 0x05, 0x01});
    // Row 8 lies under the box, which covers at least rows 5 to 14, so comparing it later proves
    // that the windows were restored.
    const std::string before = screen_text(8);
    ASSERT_TRUE(s.press({key::AltS, key::Enter, key::Esc}));
    EXPECT_TRUE(screens_contain(backend, 5, "SP+00  0FFE: 0103 BACK")) << shot_text(backend.before_key.back(), 5);
    EXPECT_TRUE(screens_contain(backend, 6, "SP+02  1000: 1234 "));
    EXPECT_TRUE(screens_contain(backend, 7, "SP+04  1002: 0105 SUB"));
    // The offset is hexadecimal: the tenth word is 9 * 2 = 18 = 12h bytes above SP, 0FFEh + 12h =
    // 1010h, on row 5 + 9 = 14.
    EXPECT_TRUE(screens_contain(backend, 14, "SP+12  1010: 0000"));  // ten words
    // Enter did not close it; Esc did, and the windows are back.
    EXPECT_EQ(screen_text(8), before);
}

TEST(MovesScreen, GoToALabelAnAddressOrNothing) {
    struct Case {
        const char* typed;
        uint16_t top_after;
        bool unknown;
    };
    // The listing starts at 0100h, so 0100h as the expected top means that a refused name left it
    // where it was.
    const Case cases[] = {
        {"SUB", 0x0105, false},  {"back", 0x0103, false},  // the case of a label does not matter
        {"200", 0x0200, false},                            // no such label: hexadecimal
        {"THREE", 0x0100, true},                           // an EQU constant is no label
        {"NOPE", 0x0100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MovesSession s;
        s.keys().push({key::CtrlG});
        type(s, c.typed);
        ASSERT_TRUE(s.press({key::Enter}));
        EXPECT_EQ(s.d.model.code.top_line, c.top_after);
        // Compares both ways: the message must appear for an unknown name and must be absent for
        // one that was found.
        EXPECT_EQ(status_row().find("Нет такой метки") != std::string::npos, c.unknown) << status_row();
        if (c.unknown) { EXPECT_NE(status_row().find(c.typed), std::string::npos); }
        ASSERT_TRUE(s.press({key_for_char('x')}));  // the message goes with the next key
        EXPECT_EQ(screen_text(24, 1, 5), "Alt+M");
    }
}

TEST(MovesScreen, GoToInTheMemoryEditor) {
    RecordingBackend backend;
    MovesSession s(&backend);
    s.keys().push({key::AltM, key::CtrlG});
    type(s, "SUB");
    // Enter ends the prompt and Esc leaves the editor; its top address is still readable
    // afterwards.
    ASSERT_TRUE(s.press({key::Enter, key::Esc}));
    EXPECT_EQ(s.d.memory->top, 0x0105);
    s.keys().push({key::AltM, key::CtrlG});
    type(s, "XYZ");
    ASSERT_TRUE(s.press({key::Enter, key::Esc}));
    // Esc has already closed the editor, so the message is sought in the recorded screens and not
    // on the present one.
    EXPECT_TRUE(screens_contain(backend, 24, "Нет такой метки, и это не адрес: XYZ"));
    EXPECT_EQ(s.d.memory->top, 0x0105);
}

TEST(MovesScreen, EachRunSaysWhyItStopped) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<uint16_t> breakpoints;
        const char* reason;
    };
    // The call pushes 0103h and RET at 0106h returns there, hence the address in both return
    // reasons. For F4, two Downs move from 0100h past the three-byte CALL to 0103h and then to
    // 0104h.
    const Case cases[] = {
        {"F8 over the call", {key::F8}, {}, "Останов: возврат из подпрограммы в 0103h"},
        {"F8 to a breakpoint inside", {key::F8}, {0x0106}, "Останов: точка прерывания 0106h"},
        {"F4 to the line", {key::Down, key::Down, key::F4}, {}, "Останов: достигнута строка 0104h"},
        {"Alt+F8 after F7", {key::F7, key::AltF8}, {}, "Останов: возврат из подпрограммы в 0103h"},
        {"Ctrl+F9 to HLT", {key::CtrlF9}, {}, "Останов: команда HLT в 0104h"},
        {"F9 to HLT", {key::F9}, {}, "Останов: команда HLT в 0104h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovesSession s;
        for (uint16_t b : c.breakpoints) s.d.model.toggle_breakpoint(b);
        // One key per press(): a key already waiting when a run starts would stop it and change
        // the reason.
        for (KeyCode k : c.keys) ASSERT_TRUE(s.press({k}));
        EXPECT_EQ(status_row().find(c.reason), 1u) << status_row();
        // Stepping over, running to a line and running to a return must leave no breakpoint of
        // their own in the list.
        EXPECT_EQ(s.d.model.breakpoints().count, c.breakpoints.size());
    }
}

TEST(MovesScreen, AStoppingKeyIsCarriedOutAndTheReasonStaysOneKeyLonger) {
    MovesSession s;
    // Overwrites the start of the call program, so only a key can end this run.
    s.poke(0x0100, {0x00, 0xC3, 0x00, 0x01});  // NOP / JMP 0100: never stops
    // Alt+C waits while the run starts: it stops the run, then clears the counter.
    ASSERT_TRUE(s.press({key::CtrlF9, key::AltC}));
    // NOP alone would leave 4 states in the counter; zero shows that Alt+C was also carried out
    // after stopping the run.
    EXPECT_EQ(s.d.model.state.cycle_count, 0u);
    EXPECT_EQ(status_row().find("Останов: нажата клавиша"), 1u) << status_row();
    ASSERT_TRUE(s.press({key_for_char('x')}));
    EXPECT_EQ(screen_text(24, 1, 5), "Alt+M");
}

TEST(MovesScreen, AltF4StepsBackUntilTheHistoryIsEmpty) {
    MovesSession s;
    // The first F7 enters the call at 0105h, the second executes the NOP there, so the history
    // holds two steps.
    ASSERT_TRUE(s.press({key::F7, key::F7}));
    ASSERT_EQ(s.d.model.state.PC, 0x0106);
    ASSERT_TRUE(s.press({key::AltF4}));
    EXPECT_EQ(s.d.model.state.PC, 0x0105);
    EXPECT_EQ(code_line_attr(3), 0x1B);  // 0100 0103 0104 0105: the PC line
    ASSERT_TRUE(s.press({key::AltF4}));
    EXPECT_EQ(s.d.model.state.PC, 0x0100);
    // The call had lowered SP to 0FFEh; undoing it restores the registers as well as PC.
    EXPECT_EQ(s.d.model.state.SP, 0x1000);
    // A third step back finds nothing to undo: PC stays and the status row says so.
    ASSERT_TRUE(s.press({key::AltF4}));
    EXPECT_EQ(s.d.model.state.PC, 0x0100);
    EXPECT_NE(status_row().find("Возврат невозможен"), std::string::npos) << status_row();
}

TEST(MovesScreen, EditingTheRegistersStartsANewHistory) {
    MovesSession s;
    ASSERT_TRUE(s.press({key::F7}));
    ASSERT_EQ(history_size(s.d.model.history), 1u);
    s.keys().push({key::AltR, key::Enter});
    type(s, "5A");
    ASSERT_TRUE(s.press({key::Enter, key::Esc}));
    ASSERT_EQ(s.d.model.state.A, 0x5A);
    // The F7 made before the edit can no longer be undone.
    EXPECT_EQ(history_size(s.d.model.history), 0u);
}

TEST(MovesScreen, LabelsInTheListingAndTheirSwitch) {
    MovesSession s;
    debugger_draw_code(s.d, 0x0100);
    EXPECT_EQ(code_line(0), "  0100  CALL SUB         ");
    // The listing is read next without another draw call, so the command itself must redraw it.
    debugger_run_menu_id(s.d, command::show_labels);
    EXPECT_FALSE(s.d.model.show_labels);
    EXPECT_EQ(code_line(0), "  0100  CALL 0105        ");
}

// ---- loading with NAME.sym ---------------------------------------------------

// prog.dbg of the call program and prog.sym of sym in dir; the debug file's path.
std::string write_call_program(const ScratchDir& dir, const std::string& sym) {
    write_file(dir.file("prog.dbg"), debug_file_bytes(kCallProgram));
    // The bytes are written as given, so a test can choose its own line ends. The session receives
    // only the .dbg path and finds the .sym beside it by the shared name.
    write_file(dir.file("prog.sym"), std::vector<uint8_t>(sym.begin(), sym.end()));
    return dir.file("prog.dbg");
}

TEST(MovesLoad, SymbolFileSetsTheLoadAddressPcAndLabels) {
    ScratchDir dir;
    // START overrides the ORG address for PC only; the bytes still load at 0100h, and address
    // 0000h stays zero.
    DebuggerSession s({write_call_program(dir, std::string(kCallSymbols) + "START 0103\n")});
    ASSERT_TRUE(s.started());
    EXPECT_EQ(read_byte(s.memory(), 0x0100), 0xCD);
    EXPECT_EQ(read_byte(s.memory(), 0x0000), 0x00);
    EXPECT_EQ(s.d.model.state.PC, 0x0103);  // START
    EXPECT_EQ(s.d.model.code.top_line, 0x0103);
    EXPECT_EQ(s.d.model.code.start_point, 0x0103);
    EXPECT_EQ(screen_text(24, 1, 5), "Alt+M");
}

TEST(MovesLoad, WithoutStartPcIsTheOrgAddress) {
    ScratchDir dir;
    // Lines ending in CR LF are accepted too, with no CR left in the label's name.
    DebuggerSession s({write_call_program(dir, "ORG 0100\r\nLABEL 0105 SUB\r\n")});
    EXPECT_EQ(s.d.model.state.PC, 0x0100);
    EXPECT_EQ(code_line(0), "  0100  CALL SUB         ");
}

TEST(MovesLoad, AMalformedSymbolFileIsIgnoredWithOneLine) {
    ScratchDir dir;
    // An address of three digits spoils the whole file: even the valid ORG line before it is
    // dropped, so the program loads at 0000h and the call shows a bare address.
    DebuggerSession s({write_call_program(dir, "ORG 0100\nLABEL 105 SUB\n")});
    EXPECT_EQ(s.d.model.state.PC, 0x0000);
    EXPECT_EQ(read_byte(s.memory(), 0x0000), 0xCD);  // loaded at PC, as without it
    EXPECT_EQ(code_line(0), "  0000  CALL 0105        ");
    EXPECT_NE(status_row().find("Файл меток (.sym) испорчен"), std::string::npos) << status_row();
}

}  // namespace
