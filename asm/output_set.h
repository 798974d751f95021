// The files one assembly run writes, replaced all together or not at all.
// Each output is registered with its bytes and its messages; commit checks
// that every name can be replaced, writes each to a temporary file beside
// it and renames them only when all were written in full.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the set prints for one output (any member may be empty).
struct output_messages {
    std::function<void()> writing;                // its temporary file was made
    std::function<void()> cannot_open;            // the name cannot be replaced or no file made
    std::function<void(int error)> cannot_write;  // writing, syncing or renaming failed
};

class output_set {
public:
    output_set() = default;
    output_set(const output_set&) = delete;
    output_set& operator=(const output_set&) = delete;

    // Registers an output: name as the driver built it, its whole content.
    void add(std::string name, std::string bytes, output_messages messages);
    // Replaces every registered name with its bytes and gives true, or, at
    // the first output that fails, prints its message, removes what was
    // written and gives false with every old file as it was.
    bool commit();

private:
    struct output {
        std::string name;
        std::string bytes;
        output_messages messages;
    };
    std::vector<output> outputs_;
};
