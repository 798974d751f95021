/*
 * Holds each output's name, bytes and callbacks until commit walks the list in three passes
 * (check, write, rename), where the first output to fail calls its own message and ends the
 * commit.
 */
#include "asm/output_set.h"

#include <memory>

#include "base/file_replacement.h"

void output_set::add(std::string name, std::string bytes, output_messages messages) {
    outputs_.push_back({std::move(name), std::move(bytes), std::move(messages)});
}

bool output_set::commit() {
    // Calling an empty std::function throws, so each callback is tested first.
    auto fail_open = [](const output& o) {
        if (o.messages.cannot_open) o.messages.cannot_open();
        return false;
    };
    auto fail_write = [](const output& o, int error) {
        if (o.messages.cannot_write) o.messages.cannot_write(error);
        return false;
    };
    for (const output& o : outputs_)
        if (file_replacement::check(o.name) != 0) return fail_open(o);

    // Temporary files not renamed are removed when this vector goes.
    std::vector<std::unique_ptr<file_replacement>> files;
    for (const output& o : outputs_) {
        files.push_back(std::make_unique<file_replacement>());
        file_replacement& f = *files.back();
        if (!f.create(o.name)) return fail_open(o);
        if (o.messages.writing) o.messages.writing();
        if (!f.write_all(o.bytes)) return fail_write(o, f.error());
    }
    // files was filled in the order of outputs_, so one index pairs a replacement with its
    // output's messages.
    for (size_t i = 0; i < outputs_.size(); ++i)
        if (!files[i]->commit()) return fail_write(outputs_[i], files[i]->error());
    return true;
}
