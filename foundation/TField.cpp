/*
 * Strips the spaces around a GBK text and converts the rest to UTF-8; null or blanks alone give an
 * empty string.
 */
#include "TField.h"

#include <string_view>

#include "GbkText.h"

std::string TField::AsString() const {
    if (!text_)
        return {};
    std::string_view text(text_);
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(' ');
    return GbkText::toUtf8(text.substr(begin, end - begin + 1));
}
