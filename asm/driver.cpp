/*
 * Turns a command line into one assembly run and its set of output files. mras_main wraps
 * run_mras, which reads the arguments from left to right, falls back to the file picker when no
 * source was named, and hands the name to assemble_source. That function checks the name and the
 * file, runs the assembler into two buffers and an asm_context, then builds the bytes of each
 * output from them in memory and queues them in an output_set. The commit of that set comes last
 * and decides the exit status.
 */
#include "asm/driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/debug_file_writer.h"
#include "asm/hex_file_writer.h"
#include "asm/listing_writer.h"
#include "asm/messages.h"
#include "asm/output_set.h"
#include "asm/prn_file_writer.h"
#include "asm/symbol_file_writer.h"
#include "base/ascii_case.h"

namespace {

constexpr int kReadBuffer = 100;

// The source must be a regular file that can be read; it is only read, so
// read permission is all it needs. Opened without blocking so that a FIFO
// is refused instead of waiting for a writer.
bool source_readable(const char* name) {
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // fstat looks at the descriptor already open, so the test and the open concern the same file.
    // A directory can be opened for reading too; S_ISREG is what refuses it.
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

// A question mark in first or second place is enough, so ?, -? and /? are all taken.
bool asks_for_help(std::string_view arg) {
    return (arg.size() > 0 && arg[0] == '?') || (arg.size() > 1 && arg[1] == '?') || arg == "--help";
}

}  // namespace

void print_usage(FILE* out) { say<msg::usage>(out); }

void print_help(FILE* out) { say<msg::help>(out); }

void print_version(FILE* out) { say<msg::version>(out); }

bool has_asm_extension(std::string_view name) {
    // Tested first because size() - 4 would wrap for a shorter name.
    if (name.size() < 4) return false;
    std::string_view ext = name.substr(name.size() - 4);
    return ascii_lowered(ext) == ".asm";
}

std::string output_name(std::string_view source, const char* extension) {
    // The source must have at least four characters, which assemble_source makes sure of through
    // has_asm_extension. src/PROG.ASM with .lst gives src/PROG.lst: folder and case are kept.
    std::string name(source.substr(0, source.size() - 4));
    name += extension;
    return name;
}

int assemble_source(const std::string& name, FILE* out, const run_options& options) {
    if (!has_asm_extension(name)) {
        say<msg::wrong_source_name>(out);
        return 1;
    }
    say<msg::start_banner>(out);
    if (!source_readable(name.c_str())) {
        say<msg::cannot_open_file>(out, file_name{name});
        return 1;
    }

    // The image starts zero-filled. The output builders below read both buffers and ctx, so all
    // three must live until the last bytes are built.
    auto code_image = std::make_unique<uint8_t[]>(code_image_size);
    auto line_table = std::make_unique<line_entry[]>(line_table_size);
    uint16_t N = 0, L = 0;
    asm_context ctx(name.c_str(), kReadBuffer, message_sink{out, options.gnu, name}, options.encoding);
    // The run is good only when assemble gives 1 and the context holds no failure. The finishing
    // line is printed either way, but a failed run returns before an output is queued.
    bool ok = assemble(line_table.get(), code_image.get(), N, L, ctx) == 1 && !ctx.failed();
    say<msg::pass_finished>(out);
    if (!ok) return 1;
    say<msg::no_errors>(out);
    // Every output is replaced together with the others or not at all.
    output_set outputs;
    std::string listing = output_name(name, ".lst");
    outputs.add(listing, listing_bytes(code_image.get(), L), listing_messages(listing, out));
    std::string debug = output_name(name, ".dbg");
    output_messages debug_messages = debug_file_messages(debug, out);
    // The capture copies the old announcement before the assignment replaces it, so the new one
    // prints the separator and then the old text instead of calling itself.
    debug_messages.writing = [out, announce = debug_messages.writing] {
        say<msg::between_outputs>(out);
        announce();
    };
    outputs.add(debug, debug_file_bytes(debug.c_str(), line_table.get(), N, code_image.get(), L),
                std::move(debug_messages));
    const std::string symbols = output_name(name, ".sym");
    // NAME.sym lies beside the source, and the debugger reads a SOURCE name
    // from NAME.sym's folder: the name without the folder it was given in.
    const std::string_view source = std::string_view(name).substr(name.rfind('/') + 1);
    // For a name without a slash rfind gives npos, and npos + 1 is 0, so source is the whole name.
    // sym borrows from name and ctx and must not outlive them.
    const symbol_file_input sym{ctx.program.start(), ctx.start, source, &ctx.labels.symbols.all(), &ctx.program.runs()};
    outputs.add(symbols, symbol_file_bytes(sym), symbol_file_messages(symbols, out));
    if (options.hex) {
        const std::string hex = output_name(name, ".hex");
        outputs.add(hex, intel_hex_bytes(code_image.get(), L, ctx.program.start(), ctx.program.gaps(), ctx.start),
                    hex_file_messages(hex, out));
    }
    if (options.prn) {
        const std::string prn = output_name(name, ".prn");
        const prn_input in{ctx.bytes(), ctx.encoding(), &ctx.program, &ctx.labels.symbols.all()};
        outputs.add(prn, prn_file_bytes(in), prn_file_messages(prn, out));
    }
    return outputs.commit() ? 0 : 1;
}

// The value of --encoding.
bool parse_encoding(std::string_view v, encoding_choice& e) {
    // Compared in lower case, so CP866 and cp866 are the same. An unknown value leaves e
    // unchanged.
    std::string l = ascii_lowered(v);
    if (l == "utf-8" || l == "utf8") e = encoding_choice::utf8;
    else if (l == "cp866") e = encoding_choice::cp866;
    else if (l == "cp1251") e = encoding_choice::cp1251;
    else return false;
    return true;
}

namespace {

int run_mras(int argc, char** argv, FILE* out, FILE* diagnostics) {
    run_options options;
    std::string name;
    // Kept apart from name so that an empty argument still counts as a given source: it then fails
    // the extension test instead of opening the picker.
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        if (asks_for_help(arg)) {
            print_help(out);
            return 0;
        }
        if (arg == "--version") {
            print_version(out);
            return 0;
        }
        if (arg == "--encoding" || arg.substr(0, 11) == "--encoding=") {
            std::string_view value;
            // The option is 10 characters long and 11 with its equals sign, so a longer argument
            // carries the value from position 11. The two-word form takes the next argument
            // whatever it looks like; with none left the value stays empty and is refused as
            // unknown.
            if (arg.size() > 10) value = arg.substr(11);
            else if (i + 1 < argc) value = argv[++i];
            if (!parse_encoding(value, options.encoding)) {
                say<msg::unknown_encoding>(out, file_name{value});
                print_usage(out);
                return 1;
            }
        } else if (arg == "--diagnostics=gnu") {
            options.gnu = diagnostics;
        } else if (arg == "--hex") {
            options.hex = true;
        } else if (arg == "--prn") {
            options.prn = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone - does not get here: it is taken as a source name.
            say<msg::unknown_option>(out, file_name{arg});
            print_usage(out);
            return 1;
        } else if (named) {
            print_usage(out);
            return 1;
        } else {
            name = arg;
            named = true;
        }
    }
    if (named) return assemble_source(name, out, options);
    bool no_screen = false;
    if (!pick_source(name, no_screen)) {
        if (!no_screen) return 1;  // cancelled: nothing was assembled
        // No terminal to pick on: say how to name the source instead.
        print_usage(out);
        return 1;
    }
    return assemble_source(name, out, options);
}

}  // namespace

int mras_main(int argc, char** argv, FILE* out, FILE* diagnostics) {
    // The flush below brings out errors in text still buffered, while ferror remembers a write
    // that failed earlier.
    int status = run_mras(argc, argv, out, diagnostics);
    // Messages that could not be printed in full fail the run.
    if (std::fflush(out) != 0 || std::ferror(out)) status = 1;
    if (diagnostics && (std::fflush(diagnostics) != 0 || std::ferror(diagnostics))) status = 1;
    return status;
}
