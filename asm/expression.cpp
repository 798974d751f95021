/*
 * Adds names to postfix expressions and does the 16-bit arithmetic that evaluate applies step by
 * step.
 */
#include "asm/expression.h"

void expression::push_name(std::string lower) {
    // Starts as the index a new name would get. For a + b + a the steps hold 0, 1, 0 and names has
    // two entries.
    uint16_t at = uint16_t(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == lower) at = uint16_t(i);
    if (at == names.size()) names.push_back(std::move(lower));
    steps.push_back({expr_op::name, at});
}

uint16_t apply_unary(expr_op op, uint16_t a) {
    switch (op) {
    case expr_op::negate: return uint16_t(0u - a);
    case expr_op::bit_not: return uint16_t(~a);
    case expr_op::high: return uint16_t(a >> 8);
    case expr_op::low: return uint16_t(a & 0xFF);
    default: return a;
    }
}

bool apply_binary(expr_op op, uint16_t a, uint16_t b, uint16_t& r) {
    switch (op) {
    // Widened to unsigned first: FFFFh * FFFFh would overflow a 32-bit int.
    case expr_op::mul: r = uint16_t(unsigned(a) * b); break;
    case expr_op::div:
        if (b == 0) return false;
        r = uint16_t(a / b);
        break;
    case expr_op::mod:
        if (b == 0) return false;
        r = uint16_t(a % b);
        break;
    // Counts above 15 give 0 here, as the language leaves shifts by the operand's width or more
    // undefined.
    case expr_op::shl: r = b > 15 ? 0 : uint16_t(a << b); break;
    case expr_op::shr: r = b > 15 ? 0 : uint16_t(a >> b); break;
    case expr_op::add: r = uint16_t(a + b); break;
    case expr_op::sub: r = uint16_t(a - b); break;
    case expr_op::bit_and: r = a & b; break;
    case expr_op::bit_or: r = a | b; break;
    case expr_op::bit_xor: r = a ^ b; break;
    default: r = a; break;
    }
    return true;
}
