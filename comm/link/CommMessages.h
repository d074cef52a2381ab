#pragma once

// Window messages the links and the answer handlers post.
namespace CommMessages {
inline constexpr unsigned MsgLoginResult = 0x407; // second parameter 0 accepted, -1 refused
inline constexpr unsigned MsgLoginStep = 0x720;   // run the next start-up step
} // namespace CommMessages
