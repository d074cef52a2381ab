#pragma once

#include <cstdint>
#include <memory>

// One entry of a worker ring of the agent plug-in. The plug-in's own layout: it never
// crosses a library boundary or reaches a file.
struct AgentQueueNode {
    std::unique_ptr<char[]> data; // the copied payload; null until the node first carries one
    std::int32_t capacity = 0;    // grows to the largest payload, never shrinks
    std::int32_t length = 0;
    std::int32_t reserved0 = 0;
    std::int32_t reserved1 = 0;
    std::int32_t code = 0;  // answers: the function number; quotes and returns: 0
    std::int32_t flag = 0;  // answers: the return code; quotes and returns: 0
    char time[16] = {};     // "HH:MM:SS ZZZ ->" and a NUL
    std::int32_t kind = -1; // -1 answers and quotes; returns: 0 status, 1 fill
    AgentQueueNode* next = nullptr;
};
