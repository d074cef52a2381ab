// Answers of the trade link as the agent plug-in's answer thread hands them to
// its window: the body read as a business packet (the replace answer as a whole
// middleware message) and dispatched by function number to the plug-in's
// handlers, which report each outcome on the host's message line.
// Input: one byte choosing the function, one byte of return code, the payload.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "AgentAnswerReports.h"
#include "AgentQueueNode.h"
#include "uRCTradeProc.h"
#include "uWorkThread.h"

namespace {

class Reports final : public AgentAnswerReports {
public:
    void ShowHostMessage(int level, const std::string& text) override {
        shown_ += text.size() + static_cast<std::size_t>(level & 1);
    }

private:
    std::size_t shown_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto functions = TProcessRecvData::HandledFunctions();
    AgentQueueNode node;
    node.code = functions[data[0] % functions.size()];
    node.flag = static_cast<int>(static_cast<std::int8_t>(data[1])) % 4;
    node.length = static_cast<std::int32_t>(size - 2);
    node.capacity = node.length;
    // Exactly the payload's bytes, so that a read past them is caught.
    node.data = std::make_unique<char[]>(size - 2);
    std::memcpy(node.data.get(), data + 2, size - 2);
    std::memcpy(node.time, "09:30:00 000 ->", 15);
    Reports reports;
    // As the answer thread: an answer that does not open, or a handler that throws,
    // is dropped alone.
    try {
        TTradeAnswerThreadProc::HandOverAnswer(reports, node);
    } catch (...) {
    }
    return 0;
}
