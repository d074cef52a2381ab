#include "TField.h"

#include <string_view>

#include "GbkText.h"

std::string TField::AsString() const {
    if (!text_)
        return {};
    // Blanks and control characters go, as the class library's trim removes them.
    std::string_view text(text_);
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return GbkText::toUtf8(text);
}
