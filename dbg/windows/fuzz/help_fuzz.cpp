// Fuzzes the help viewer on arbitrary help files: reading, and paging through
// the text with a key script taken from the input.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/memory_file.h"
#include "dbg/windows/help_viewer.h"
#include "tui/headless_backend.h"

namespace {
MemoryFile* file = nullptr;  // the help file, in memory
HeadlessScreen* screen = nullptr;
constexpr KeyCode kKeys[] = {key::Up, key::Down, key::PgUp, key::PgDn, key::Home, key::End, key::Enter};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!screen) {
        file = new MemoryFile;
        if (file->path().empty()) std::abort();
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

    if (!file->assign(data + skip, size - skip)) std::abort();

    HelpViewer* v = help_create(file->path().c_str());
    if (v) {
        help_run(v);
        help_destroy(v, Disposal::delete_object);
    }
    return 0;
}
