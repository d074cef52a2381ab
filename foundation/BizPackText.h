#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BizValue.h"

// Value texts as both packet formats write and read them: locale-independent
// numbers and GBK texts with a fast path for ASCII.
namespace BizPackText {

// Room FormatFloat needs: the largest double has 309 digits, the scale at most 255.
inline constexpr std::size_t FloatTextRoom = 600;
inline constexpr std::size_t IntegerTextRoom = 16;

bool IsAscii(std::string_view bytes);

// The value as a 32-bit whole number in decimal; "0" when it is none or does not fit.
std::size_t FormatInteger(const BizValue& value, char* out);
// The value in fixed notation with exactly `scale` decimals ("%.*f");
// zero with `scale` decimals when it is no number.
std::size_t FormatFloat(const BizValue& value, std::uint8_t scale, char* out);
// The GBK bytes of a text value; `scratch` holds them when they had to be made.
std::string_view GbkOf(const BizValue& value, std::string& scratch);
// GBK of a name, refused with EBizPacketError when it holds a byte the format
// uses as separator (`forbidden`, besides NUL).
std::string GbkName(std::string_view utf8, char forbidden);

// A received decimal number; nothing when the text is not one.
bool ParseInteger(std::string_view text, std::int64_t& result);
bool ParseFloat(std::string_view text, double& result);

} // namespace BizPackText
