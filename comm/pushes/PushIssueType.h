#pragma once

// The push types of the push link (issue_type of function 620001/620002 and 620003).
namespace PushIssueType {
constexpr int Quotes = 16;
constexpr int TradeReturns = 17;
constexpr int ArbitQuotes = 18;
constexpr int SystemMessages = 19;
constexpr int ConditionPushes = 21;
} // namespace PushIssueType
