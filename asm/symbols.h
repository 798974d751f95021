// The label table: the names of one assembly with their values, the uses
// still to be filled in once the source has been read. Data only: the
// statements fill it, the expressions and the resolution read it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "asm/expression.h"
#include "asm/messages.h"

struct symbol {
    std::string name;  // as written in the source
    uint16_t value;
    source_pos at;  // where it is defined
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
    // Adds a new name (the caller has checked that it is new).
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

// A 16-bit operand that is a plain name: its two bytes at address are
// filled with the name's value at the end.
struct label_use {
    std::string name;  // lower case
    uint16_t address;
    source_pos at;
};

// A byte or a word whose expression names something not yet defined where
// it stands.
struct pending_value {
    expression expr;
    uint16_t address;
    uint8_t width;  // 1 or 2
    source_pos at;
    std::string mnemonic;  // for the range message; empty for DB and DW
};

// Everything the statements record for the end of the pass.
struct label_table {
    symbol_table symbols;
    std::vector<label_use> uses;
    std::vector<pending_value> pending;
};
