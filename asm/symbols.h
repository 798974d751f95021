// The names of one assembly with their values, for expressions and for the
// symbol file and the full listing, and the values still to be filled in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "asm/expression.h"
#include "asm/line_number.h"

struct symbol {
    std::string name;  // as written in the source
    uint16_t value;
    line_number line;
    bool constant;  // EQU: a value, not an address
    bool used = false;
};

class symbol_table {
public:
    // The symbol of a lower-case name, or nullptr.
    symbol* find(const std::string& lower) {
        auto it = index_.find(lower);
        return it == index_.end() ? nullptr : &list_[it->second];
    }
    // The value of a name an expression uses, which marks it used; false
    // when there is no such name (yet).
    bool use(const std::string& lower, uint16_t& value) {
        symbol* s = find(lower);
        if (!s) return false;
        s->used = true;
        value = s->value;
        return true;
    }
    void add(const std::string& lower, symbol s) {
        index_.emplace(lower, list_.size());
        list_.push_back(std::move(s));
    }
    // In source order.
    const std::vector<symbol>& all() const { return list_; }

private:
    std::unordered_map<std::string, size_t> index_;
    std::vector<symbol> list_;
};

// A byte or a word of the code image whose expression names something not
// yet defined where it stands.
struct pending_value {
    expression expr;
    uint16_t offset;
    uint8_t width;  // 1 or 2
    line_number line;
    std::string mnemonic;  // for the range message; empty for DB and DW
};

// What the writers of the symbol file, the Intel HEX file and the full
// listing need besides the image.
struct program_map {
    std::vector<line_number> byte_line;               // source line of every image byte
    std::vector<std::pair<uint16_t, uint16_t>> gaps;  // (offset, count): reserved, not data
    std::optional<uint16_t> start;                    // END's start address
};
