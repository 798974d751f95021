/*
 * Builds the callbacks an output set runs for one file; each keeps its own copy of name, while out
 * is a borrowed stream that must outlive them.
 */
#include "asm/file_output_messages.h"

#include <cstring>

output_messages file_output_messages(const std::string& name, FILE* out, std::optional<msg> created) {
    output_messages m;
    if (created) {
        m.writing = [name, out, id = *created] {
            const message_arg arg{file_name{name}};
            print_message(out, id, &arg, 1);
        };
    }
    m.cannot_open = [name, out] { say<msg::cannot_open_file>(out, file_name{name}); };
    m.cannot_write = [name, out](int error) { say<msg::write_failed>(out, file_name{name}, std::strerror(error)); };
    return m;
}
