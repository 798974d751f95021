// Reading expressions from the item stream, with the precedence (highest
// first): parentheses; HIGH LOW; * / MOD SHL SHR; unary and binary + -;
// NOT; AND; OR XOR.
#pragma once

#include <cstdint>
#include <string>

#include "asm/expression.h"
#include "asm/item.h"
#include "asm/item_reader.h"

class asm_context;

enum class parse_status { ok, no_start, failed };

struct parsed_operand {
    expression expr;
    item first{item_end};  // the first item read
    bool known = false;    // every name had a value: value is final
    uint16_t value = 0;
    std::string unknown;  // when not known: the first name without a value
};

// Reads one expression. ok: expr is set, and value when known; no_start:
// the first item cannot begin an expression (it was taken; the caller
// prints its own message); failed: the message has been printed.
parse_status parse_operand(asm_context& ctx, parsed_operand& out);

// The item can begin an expression.
bool can_start_expression(const item& it);
// The value of expr from the names defined so far (marking them used);
// false when a name has none yet. Prints the division by zero (failed set).
bool value_now(asm_context& ctx, const expression& expr, uint16_t& value, bool& failed);
// A string item's bytes in CP866; false after its message.
bool string_bytes(asm_context& ctx, const item& it, std::string& bytes);
