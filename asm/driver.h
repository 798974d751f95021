// The mras program: command line or file picker, the assembly run, the
// listing and the debug file beside the source.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Runs mras with its command line; every message goes to out (UTF-8).
// Gives the exit status: 0 after a run whose listing and debug file were
// both replaced in full, after the help text or a cancelled picker; 1 after
// the short usage, a wrong name, a source that cannot be opened, a failed
// assembly, an output file not written in full (then none is replaced) or
// messages that out could not take.
// With --diagnostics=gnu the editors' lines go to diagnostics.
int mras_main(int argc, char** argv, FILE* out = stdout, FILE* diagnostics = stderr);

#include "asm/source_text.h"

// The outputs asked for besides NAME.lst, NAME.dbg and NAME.sym, and how the
// source is read and its messages shown.
struct run_options {
    bool hex = false;                                    // --hex: NAME.hex
    bool prn = false;                                    // --prn: NAME.prn
    encoding_choice encoding = encoding_choice::detect;  // --encoding
    FILE* gnu = nullptr;                                 // --diagnostics=gnu: the editors' lines go here
};

// Assembles the source name (as typed or picked) and writes its outputs:
// the run from the name test on, with the same status.
int assemble_source(const std::string& name, FILE* out, const run_options& options);

// The name ends in ".asm", any case (and has at least four characters).
bool has_asm_extension(std::string_view name);
// The source name with its last four characters replaced by extension.
std::string output_name(std::string_view source, const char* extension);

// The file picker run for the no-argument mode: the screen is taken for the
// picker and given back before this returns. Gives true and the chosen name,
// or false when the user cancelled (nothing printed). Sets no_screen when
// the screen could not be opened.
bool pick_source(std::string& name, bool& no_screen);

// Console texts of the modes that print and stop.
void print_usage(FILE* out);
void print_help(FILE* out);
void print_version(FILE* out);
