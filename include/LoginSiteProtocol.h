#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CodecKeys.h"
#include "GbkText.h"
#include "TextScrambler.h"

// The login-site protocol, shared by the program and the test peer. Every
// message in both directions is an 11-byte header (magic, request code, body
// length; little-endian) and a body. Requests carry a scrambled text; the
// answer to a server query carries one LZO1X block.
namespace LoginSiteProtocol {

inline constexpr std::string_view kMagic{"quenlor", 7};
inline constexpr std::size_t kHeaderSize = 11;
// Requests go out from one buffer of this size, and an answer is read into one.
inline constexpr std::size_t kBufferSize = 16384;
inline constexpr std::size_t kMaxBody = kBufferSize - kHeaderSize;
inline constexpr std::uint16_t kServerQuery = 1860;
inline constexpr std::uint16_t kEventReport = 1861;
// Room for the decompressed answer at login and in the server switch.
inline constexpr std::size_t kLoginAnswerRoom = 4096;
inline constexpr std::size_t kSwitchAnswerRoom = 2048;
// The password never goes to the login site.
inline constexpr std::string_view kPasswordMask{"******"};

struct Header {
    std::uint16_t code = 0;
    std::uint16_t bodyLength = 0;
};

namespace detail {

inline void appendLittleEndian(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

inline std::uint16_t readLittleEndian(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

} // namespace detail

// Header and body as they go out; nothing when the body exceeds kMaxBody.
inline std::optional<std::string> buildMessage(std::uint16_t code, std::string_view body) {
    if (body.size() > kMaxBody)
        return std::nullopt;
    std::string message(kMagic);
    detail::appendLittleEndian(message, code);
    detail::appendLittleEndian(message, static_cast<std::uint16_t>(body.size()));
    message.append(body);
    return message;
}

// Nothing when fewer than kHeaderSize bytes are given or the magic differs.
inline std::optional<Header> parseHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    return Header{detail::readLittleEndian(bytes, 7), detail::readLittleEndian(bytes, 9)};
}

// The texts before scrambling (UTF-8). The server query:
// "id|account|******|version|S".
inline std::string serverQueryText(std::string_view clientId, std::string_view fundAccount,
                                   std::string_view version) {
    std::string text;
    text.append(clientId)
        .append("|")
        .append(fundAccount)
        .append("|")
        .append(kPasswordMask)
        .append("|");
    text.append(version).append("|S");
    return text;
}

// The event report: "id|account|version|S|event|", the event cut (whole
// characters) so that the scrambled body fits in one message.
inline std::string eventReportText(std::string_view clientId, std::string_view fundAccount,
                                   std::string_view version, std::string_view eventText) {
    std::string head;
    head.append(clientId).append("|").append(fundAccount).append("|").append(version).append("|S|");
    // Two letters per GBK byte must fit the body; the event is cut at a whole character.
    const std::size_t roomBytes = kMaxBody / 2;
    const std::size_t headBytes = GbkText::fromUtf8(head).size() + 1; // and the closing '|'
    const std::string eventGbk = GbkText::fromUtf8(eventText);
    std::size_t keep = 0;
    while (keep < eventGbk.size()) {
        const std::size_t width = static_cast<std::uint8_t>(eventGbk[keep]) >= 0x81 ? 2 : 1;
        if (headBytes + keep + width > roomBytes)
            break;
        keep += width;
    }
    const std::string event = keep == eventGbk.size() ? std::string(eventText)
                                                      : GbkText::toUtf8(eventGbk.substr(0, keep));
    return head.append(event).append("|");
}

// The whole request message: the text's GBK bytes scrambled with `keys`.
inline std::optional<std::string> buildRequest(std::uint16_t code, std::string_view utf8Text,
                                               const ScramblerKeys& keys) {
    return buildMessage(code, TextScrambler::encode(GbkText::fromUtf8(utf8Text), keys));
}

} // namespace LoginSiteProtocol
