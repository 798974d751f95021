// The simulated memory of a batch session, given back at the end.
#pragma once

#include "emu/memory.h"

class OwnedMemory {
public:
    OwnedMemory() { memory_create(memory); }
    ~OwnedMemory() { memory_destroy(memory); }
    OwnedMemory(const OwnedMemory&) = delete;
    OwnedMemory& operator=(const OwnedMemory&) = delete;
    EmulatedMemory memory;
};
