// Fuzzes the help viewer on arbitrary help files: reading, and paging through
// the text with a key script taken from the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dbg/help_viewer.h"
#include "test_support/temp_dir.h"
#include "tui/headless_backend.h"

namespace {
std::string path;
HeadlessScreen* screen = nullptr;
constexpr KeyCode kKeys[] = {key::Up, key::Down, key::PgUp, key::PgDn, key::Home, key::End, key::Enter};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!screen) {
        static TempDir dir("help_fuzz");
        if (dir.path().empty()) std::abort();
        path = dir.path() + "/mrdb.hlp";
        screen = new HeadlessScreen;
    }
    // The first byte gives the number of keys, the next ones the keys.
    size_t nkeys = size ? data[0] % 24 : 0;
    if (size < 1 + nkeys) nkeys = size ? size - 1 : 0;
    HeadlessBackend& keys = screen->keys();
    keys.clear();
    keys.exhausted_reads = 0;
    for (size_t i = 0; i < nkeys; ++i) keys.push(kKeys[data[1 + i] % 7]);
    keys.push(key::Esc);
    size_t skip = size ? 1 + nkeys : 0;

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data + skip, 1, size - skip, f);
    std::fclose(f);

    HelpViewer* v = help_create(path.c_str());
    if (v) {
        help_run(v);
        help_destroy(v, 1);
    }
    return 0;
}
