/*
 * Gathers the login site's answer from pieces of any size until the length named in its header is
 * reached. Once feed leaves Waiting, further bytes are ignored until reset is called.
 */
#include "LoginSiteAnswerReader.h"

#include <algorithm>

#include "LoginSiteProtocol.h"

using namespace LoginSiteProtocol;

LoginSiteAnswerReader::State LoginSiteAnswerReader::feed(std::string_view bytes) {
    if (state_ != State::Waiting)
        return state_;
    const std::size_t room = expected_ ? expected_ : kBufferSize;
    // Bytes beyond the room are dropped, so received_ never grows past it.
    received_.append(bytes.substr(0, std::min(bytes.size(), room - received_.size())));

    const std::size_t magicBytes = std::min(received_.size(), kMagic.size());
    // Compares only as many bytes as have come, so a wrong start is refused before the whole magic
    // is there.
    if (received_.compare(0, magicBytes, kMagic.substr(0, magicBytes)) != 0)
        return state_ = State::WrongMagic;
    if (!expected_) {
        const auto header = parseHeader(received_);
        if (!header)
            return state_;
        if (header->bodyLength > kMaxBody)
            return state_ = State::TooLarge;
        // With a body length of 10 the answer is complete at kHeaderSize + 10 bytes. The resize
        // only cuts surplus bytes and never pads.
        expected_ = kHeaderSize + header->bodyLength;
        received_.resize(std::min(received_.size(), expected_));
    }
    if (received_.size() == expected_)
        state_ = State::Complete;
    return state_;
}

// The view points into received_, so it must not be used after reset. It is empty unless the
// answer is complete.
std::string_view LoginSiteAnswerReader::body() const {
    if (state_ != State::Complete)
        return {};
    return std::string_view(received_).substr(kHeaderSize);
}

void LoginSiteAnswerReader::reset() {
    received_.clear();
    expected_ = 0;
    state_ = State::Waiting;
}
