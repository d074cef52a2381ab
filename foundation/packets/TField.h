#pragma once

#include <string>

// One field of a TNetUnpack split: its NUL-terminated GBK text inside the
// splitter's buffer, valid until the next Unpack or the splitter's end.
class TField {
public:
    explicit TField(const char* text) : text_(text) {}
    // The field's text without leading and trailing blanks, as UTF-8.
    std::string AsString() const;

private:
    const char* text_;
};
