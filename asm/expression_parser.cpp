/*
 * Reads an operand by recursive descent and leaves it as postfix steps, then tries to work out its
 * value. parse_operand runs the parser over the item stream of the asm_context; each level calls
 * the next tighter one, from either() down to primary(), and pushes its operator after both
 * operands. So 1 + 2 * 3 becomes 1 2 3 mul add. value_now then evaluates the steps against the
 * symbols known so far, and an expression with a name still missing stays in postfix form for the
 * caller to evaluate later.
 */
#include "asm/expression_parser.h"

#include <cstdio>

#include "asm/asm_context.h"
#include "asm/keywords.h"
#include "asm/messages.h"
#include "asm/source_text.h"

namespace {

// Both fields are compared because the meaning of value depends on kind: the same number may be a
// keyword, a register or a plain number.
bool is_keyword(const item& it, int kw) { return it.kind == item_keyword && it.value == kw; }

// A string from the source as a message shows it: control bytes become '?'.
std::string harmless(std::string s) {
    // The cast keeps bytes from 80h up from counting as control bytes where char is signed.
    for (char& c : s)
        if (uint8_t(c) < 0x20 || c == 0x7F) c = '?';
    return s;
}

// A parser serves one operand. A level that gives false has already set status_, and its callers
// only pass the false upwards. Once ok_ is false it stays so, which is why each level tests it
// after peek() and before looking at the item.
class parser {
public:
    parser(asm_context& ctx, parsed_operand& out) : ctx_(ctx), out_(out) {}

    parse_status run() {
        if (!either()) return status_;
        return parse_status::ok;
    }

private:
    // Parentheses and unary operators nest by recursion: a bound keeps a
    // hostile source from exhausting the stack.
    static constexpr int kMaxDepth = 64;
    class depth_guard {
    public:
        explicit depth_guard(parser& p) : p_(p) {
            // One depth is shared by parentheses, NOT, signs and HIGH or LOW: 64 levels pass and
            // the 65th is refused. The message is skipped when reading has already failed. The
            // destructor takes the level back even after a refusal, so the count stays balanced.
            if (++p_.depth_ > kMaxDepth && p_.ok_) {
                say<msg::expression_too_deep>(p_.ctx_.out(), p_.ctx_.item_at, kMaxDepth);
                p_.failed();
                p_.ok_ = false;
            }
        }
        ~depth_guard() { --p_.depth_; }
        depth_guard(const depth_guard&) = delete;
        depth_guard& operator=(const depth_guard&) = delete;
        bool ok() const { return p_.depth_ <= kMaxDepth; }

    private:
        parser& p_;
    };

    // Each level gives false when the expression stops with an error.
    bool either() {
        // The loop makes equal operators group from the left, as in the other binary levels: 1 OR
        // 2 XOR 3 gives 1 2 bit_or 3 bit_xor.
        if (!all()) return false;
        for (;;) {
            const item& p = peek();
            if (!ok_) return false;
            expr_op op;
            if (is_keyword(p, kw_or)) op = expr_op::bit_or;
            else if (is_keyword(p, kw_xor)) op = expr_op::bit_xor;
            else return true;
            take();
            if (!all()) return false;
            out_.expr.push(op);
        }
    }

    bool all() {
        if (!inverse()) return false;
        for (;;) {
            const item& p = peek();
            if (!ok_) return false;
            if (!is_keyword(p, kw_and)) return true;
            take();
            if (!inverse()) return false;
            out_.expr.push(expr_op::bit_and);
        }
    }

    bool inverse() {
        const item& p = peek();
        if (!ok_) return false;
        // NOT stands below AND but above the sums, so NOT 1 + 2 gives 1 2 add bit_not.
        if (!is_keyword(p, kw_not)) return sum();
        take();
        const depth_guard nested(*this);
        if (!nested.ok() || !inverse()) return false;
        out_.expr.push(expr_op::bit_not);
        return true;
    }

    bool sum() {
        if (!signed_term()) return false;
        for (;;) {
            const item& p = peek();
            if (!ok_) return false;
            if (!is_mark(p, '+') && !is_mark(p, '-')) return true;
            // Worked out before take(), because p refers to the peeked item and take() moves the
            // stream on.
            expr_op op = is_mark(p, '+') ? expr_op::add : expr_op::sub;
            take();
            if (!signed_term()) return false;
            out_.expr.push(op);
        }
    }

    // A sign covers the whole product after it: -2 * 3 gives 2 3 mul negate. Signs are not looked
    // for below this level, so 2 * -3 is an error while 2 * (-3) is accepted.
    bool signed_term() {
        const item& p = peek();
        if (!ok_) return false;
        if (!is_mark(p, '+') && !is_mark(p, '-')) return product();
        bool minus = is_mark(p, '-');
        take();
        const depth_guard nested(*this);
        if (!nested.ok() || !signed_term()) return false;
        // A plus sign adds no step, so +name remains a lone name for is_single_name().
        if (minus) out_.expr.push(expr_op::negate);
        return true;
    }

    bool product() {
        if (!byte_part()) return false;
        for (;;) {
            const item& p = peek();
            if (!ok_) return false;
            expr_op op;
            if (is_mark(p, '*')) op = expr_op::mul;
            else if (is_mark(p, '/')) op = expr_op::div;
            else if (is_keyword(p, kw_mod)) op = expr_op::mod;
            else if (is_keyword(p, kw_shl)) op = expr_op::shl;
            else if (is_keyword(p, kw_shr)) op = expr_op::shr;
            else return true;
            take();
            if (!byte_part()) return false;
            out_.expr.push(op);
        }
    }

    // HIGH and LOW bind tighter than the binary operators: HIGH X + 1 gives x high 1 add. When
    // repeated, the innermost is pushed first.
    bool byte_part() {
        const item& p = peek();
        if (!ok_) return false;
        if (!is_keyword(p, kw_high) && !is_keyword(p, kw_low)) return primary();
        expr_op op = is_keyword(p, kw_high) ? expr_op::high : expr_op::low;
        take();
        const depth_guard nested(*this);
        if (!nested.ok() || !byte_part()) return false;
        out_.expr.push(op);
        return true;
    }

    bool primary() {
        item it = take();
        if (!ok_) return false;
        switch (it.kind) {
        case item_number: out_.expr.push_number(uint16_t(it.value)); return true;
        case item_identifier: out_.expr.push_name(it.text); return true;
        case item_bad_number: say<msg::number_too_big>(ctx_.out(), it.pos(), it.text); return failed();
        case item_open_string: say<msg::open_string>(ctx_.out(), it.pos()); return failed();
        case item_string: return character_constant(it);
        case item_mark:
            if (it.value == '$') {
                // Stored as a number at once, so an expression evaluated later still uses the
                // address of its own statement.
                out_.expr.push_number(ctx_.statement_address);
                return true;
            }
            if (it.value == '(') {
                // The inner expression starts again at the loosest level. Its steps go into the
                // same list, and the parentheses themselves leave no step.
                const depth_guard nested(*this);
                if (!nested.ok() || !either()) return false;
                const item& close = peek();
                if (!ok_) return false;
                if (!is_mark(close, ')')) {
                    say<msg::no_closing_parenthesis>(ctx_.out(), ctx_.item_at);
                    return failed();
                }
                take();
                return true;
            }
            break;
        default: break;
        }
        // Nothing before this item was taken, so there is no expression at all and the caller
        // words the message. A lone closing parenthesis ends here; in 5 + ) the same mark is the
        // third item and gets the message below.
        if (first_taken_ == 1) {
            status_ = parse_status::no_start;
            return false;
        }
        // The text of a mark is the last word read, so its own character is shown instead. The end
        // of the source and the empty last word have nothing to show.
        std::string shown = it.kind == item_mark ? std::string(1, char(it.value)) : it.text;
        if (it.kind == item_end || (it.kind == item_mnemonic && it.value < 0)) shown.clear();
        say<msg::bad_expression>(ctx_.out(), it.pos(), shown);
        return failed();
    }

    bool character_constant(const item& it) {
        std::string b;
        // string_bytes has printed its message already, so only the status is set here.
        if (!string_bytes(ctx_, it, b)) {
            status_ = parse_status::failed;
            return false;
        }
        if (b.empty()) {
            say<msg::empty_string_value>(ctx_.out(), it.pos());
            return failed();
        }
        // The limit counts CP866 bytes, so two Cyrillic letters fit even when the source spends
        // four UTF-8 bytes on them.
        if (b.size() > 2) {
            say<msg::string_not_a_value>(ctx_.out(), it.pos(), harmless(b));
            return failed();
        }
        // The first character lands in the high byte: 'AB' gives 4142h, while 'A' gives 0041h. The
        // casts stop a byte from 80h up from being sign-extended into the high half.
        uint16_t v = uint8_t(b[0]);
        if (b.size() == 2) v = uint16_t(v << 8 | uint8_t(b[1]));
        out_.expr.push_number(v);
        return true;
    }

    const item& peek() {
        const item& p = peek_item(ctx_);
        if (ctx_.failed()) stop();
        return p;
    }

    // Gives a copy, which stays valid while further items are read. The count also tells primary()
    // whether the failing item was the first.
    item take() {
        item it = next_item(ctx_);
        if (ctx_.failed()) stop();
        if (++first_taken_ == 1) out_.first = it;
        return it;
    }

    void stop() {
        ok_ = false;
        status_ = parse_status::failed;
    }

    // After the message of an error.
    bool failed() {
        status_ = parse_status::failed;
        return false;
    }

    asm_context& ctx_;
    parsed_operand& out_;
    parse_status status_ = parse_status::failed;
    bool ok_ = true;
    int first_taken_ = 0;
    int depth_ = 0;
};

}  // namespace

bool string_bytes(asm_context& ctx, const item& it, std::string& bytes) {
    char32_t bad = 0;
    if (string_to_cp866(it.text, ctx.encoding(), bytes, bad)) return true;
    char code[16];
    // At least four hex digits, padded with zeros: U+00E9 is shown as 00E9.
    std::snprintf(code, sizeof code, "%04X", unsigned(bad));
    say<msg::not_in_cp866>(ctx.out(), it.pos(), code);
    return false;
}

// Must agree with what the parser's levels accept at the start. Bad numbers and open strings are
// let in so that primary() can print their exact message.
bool can_start_expression(const item& it) {
    switch (it.kind) {
    case item_number:
    case item_identifier:
    case item_string:
    case item_bad_number:
    case item_open_string: return true;
    case item_keyword: return it.value == kw_high || it.value == kw_low || it.value == kw_not;
    case item_mark: return it.value == '(' || it.value == '+' || it.value == '-' || it.value == '$';
    default: return false;
    }
}

bool value_now(asm_context& ctx, const expression& expr, uint16_t& value, bool& failed) {
    failed = false;
    // Evaluation stops at the first name without a value, so names after it are not marked used
    // and a later division by zero is not reported in this call.
    eval_result r =
        evaluate(expr, [&](const std::string& name, uint16_t& v) { return ctx.labels.symbols.use(name, v); });
    if (r.status == eval_status::divide_by_zero) {
        say<msg::divide_by_zero>(ctx.out(), ctx.item_at);
        failed = true;
        return false;
    }
    value = r.value;
    return r.status == eval_status::ok;
}

parse_status parse_operand(asm_context& ctx, parsed_operand& out) {
    skip_commas(ctx);
    // Clears what an earlier operand left, since the parser only appends to expr.
    out = parsed_operand{};
    parser p(ctx, out);
    parse_status s = p.run();
    if (s != parse_status::ok) return s;
    bool failed = false;
    out.known = value_now(ctx, out.expr, out.value, failed);
    if (failed) return parse_status::failed;
    if (!out.known)
        for (const std::string& n : out.expr.names)
            if (!ctx.labels.symbols.find(n)) {
                // value_now does not say which name was missing, so the names are searched again.
                out.unknown = n;
                break;
            }
    return parse_status::ok;
}
