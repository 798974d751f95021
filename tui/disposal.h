// What a destroy function does with the object itself once it has released
// what the object holds: objects made in the caller's own storage (create
// with an existing object) stay, objects that create allocated are freed.
#pragma once

#include <cstdint>

enum class Disposal : uint8_t {
    keep_object,    // the caller's storage: only its contents are released
    delete_object,  // allocated by create: freed as well
};
