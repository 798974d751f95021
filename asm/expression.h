// Expressions kept in postfix form, so that one with a name defined further
// on can be worked out when the whole source has been read. Arithmetic is
// unsigned 16-bit and wraps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class expr_op : uint8_t {
    number,
    name,  // operands
    negate,
    plus,
    bit_not,
    high,
    low,  // one operand
    mul,
    div,
    mod,
    shl,
    shr,
    add,
    sub,
    bit_and,
    bit_or,
    bit_xor,
};

struct expr_step {
    expr_op op;
    uint16_t value;  // number: the value; name: index in names
};

struct expression {
    std::vector<expr_step> steps;
    std::vector<std::string> names;  // lower case

    void push_number(uint16_t v) { steps.push_back({expr_op::number, v}); }
    void push_name(std::string lower);
    void push(expr_op op) { steps.push_back({op, 0}); }
    // A lone name (a plain label use).
    bool is_single_name() const { return steps.size() == 1 && steps[0].op == expr_op::name; }
};

enum class eval_status { ok, unknown_name, divide_by_zero };

struct eval_result {
    eval_status status;
    uint16_t value;
    int unknown;  // index in names of the first name without a value
};

// lookup(lower_name, value) gives false when the name has no value yet.
template <typename Lookup>
eval_result evaluate(const expression& e, Lookup&& lookup);

// The value a byte operand may have: 0000h-00FFh or FF00h-FFFFh.
inline bool fits_byte(uint16_t v) { return v <= 0xFF || v >= 0xFF00; }

// ---- implementation
uint16_t apply_unary(expr_op op, uint16_t a);
// false for a division by zero.
bool apply_binary(expr_op op, uint16_t a, uint16_t b, uint16_t& result);

template <typename Lookup>
eval_result evaluate(const expression& e, Lookup&& lookup) {
    uint16_t stack[64];
    std::vector<uint16_t> big;  // for deeper expressions
    uint16_t* s = stack;
    if (e.steps.size() > 64) {
        big.resize(e.steps.size());
        s = big.data();
    }
    size_t top = 0;
    for (const expr_step& step : e.steps) {
        switch (step.op) {
        case expr_op::number: s[top++] = step.value; break;
        case expr_op::name: {
            uint16_t v = 0;
            if (!lookup(e.names[step.value], v)) return {eval_status::unknown_name, 0, step.value};
            s[top++] = v;
            break;
        }
        case expr_op::negate:
        case expr_op::plus:
        case expr_op::bit_not:
        case expr_op::high:
        case expr_op::low: s[top - 1] = apply_unary(step.op, s[top - 1]); break;
        default: {
            uint16_t b = s[--top];
            if (!apply_binary(step.op, s[top - 1], b, s[top - 1])) return {eval_status::divide_by_zero, 0, -1};
        }
        }
    }
    return {eval_status::ok, top ? s[0] : uint16_t(0), -1};
}
