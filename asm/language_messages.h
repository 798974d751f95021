// Texts of the messages of expressions, data directives, names and values
// (UTF-8 literals, printed through say with their arguments).
#pragma once

enum language_message {
    msg_number_too_big,     // line, word
    msg_bad_expression,     // line, text of the item
    msg_no_closing_paren,   // line
    msg_divide_by_zero,     // line
    msg_open_string,        // line
    msg_string_not_value,   // line, string
    msg_empty_string,       // line
    msg_not_in_cp866,       // line, code point
    msg_byte_range,         // line, what, value
    msg_must_be_known,      // line, directive, name
    msg_reserved_name,      // line, name, what it is
    msg_equ_without_name,   // line
    msg_stray_mark,         // line, mark
    msg_bad_dw,             // line, text
    msg_bad_ds,             // line, text
    msg_bad_equ,            // line, text
    msg_bad_end,            // line, text
};

const char* language_text(language_message id);
