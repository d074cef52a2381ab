#pragma once

// Tag items of a middleware message.
namespace EsbTags {
inline constexpr int PacketType = 3;
inline constexpr int FunctionNo = 5;
inline constexpr int ReturnCode = 7;
inline constexpr int Body = 8;
inline constexpr int LoginName = 10; // index 1
inline constexpr int Marker = 12;
inline constexpr int ErrorText = 20;
inline constexpr int PushType = 53;
inline constexpr int SubscriptionBody = 54;
} // namespace EsbTags
