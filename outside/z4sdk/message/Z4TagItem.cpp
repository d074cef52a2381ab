/*
 * Holds one tag's values by index and lets each be read as text, integer or raw bytes. The setters
 * and packet loading all store through put(), which keeps a byte form for every kind, so text and
 * raw reads need no conversion. Those reads return pointers into the stored bytes, which last only
 * until that value is changed or removed.
 */
#include "Z4TagItem.h"

#include <charconv>

#include <string.h>

namespace {

// A value's bytes may be a request's password: overwritten before they are replaced or
// let go, so that no copy of them stays in freed memory.
void wipeBytes(std::string& bytes) {
    explicit_bzero(bytes.data(), bytes.capacity());
    bytes.clear();
}

bool validIndex(int index) {
    return index >= 0 && index <= 0xFFFF;
}

// More lenient than a strict parse: leading blanks and a plus sign are skipped and trailing text
// is ignored, so " +42 lots" gives 42. Text without a number, or one too large for an int, gives
// 0.
int tagParseInt(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() ? value : 0;
}

} // namespace

Z4TagItem::~Z4TagItem() {
    clear();
}

void Z4TagItem::clear() {
    for (auto& [index, value] : values_)
        wipeBytes(value.bytes);
    values_.clear();
}

int Z4TagItem::QueryInterface(int interfaceId, void** object) {
    if (!object)
        return Z4_ERR_INVALID_ARGUMENT;
    if (interfaceId == Z4_IID_UNKNOWN || interfaceId == Z4_IID_TAG_ITEM) {
        AddRef();
        *object = static_cast<IESBTagItem*>(this);
        return 0;
    }
    *object = nullptr;
    return Z4_ERR_NO_INTERFACE;
}

const Z4TagItem::Value* Z4TagItem::at(int index) const {
    auto it = values_.find(index);
    return it == values_.end() ? nullptr : &it->second;
}

const char* Z4TagItem::ItemText(int index) {
    const Value* v = at(index);
    // A raw value may contain zero bytes, where a C string reader stops; ItemRaw() also gives the
    // length.
    return v ? v->bytes.c_str() : "";
}

int Z4TagItem::ItemInt(int index) {
    const Value* v = at(index);
    if (!v)
        return 0;
    return v->kind == Kind::Int ? v->number : tagParseInt(v->bytes);
}

const void* Z4TagItem::ItemRaw(int* length, int index) {
    const Value* v = at(index);
    if (length)
        *length = v ? static_cast<int>(v->bytes.size()) : 0;
    // A missing value gives a non-null pointer with length 0, so a null check does not detect it.
    return v ? v->bytes.data() : "";
}

int Z4TagItem::put(int index, Kind kind, std::string_view bytes, int32_t number) {
    // Checked before the lookup below, which would otherwise create an entry for a rejected index.
    if (!validTag() || !validIndex(index))
        return Z4_ERR_INVALID_ARGUMENT;
    Value& value = values_[index];
    value.kind = kind;
    wipeBytes(value.bytes);
    value.bytes.assign(bytes.data(), bytes.size());
    value.number = number;
    value.kept = true;
    return 0;
}

void Z4TagItem::beginLoad() {
    for (auto& [index, value] : values_)
        value.kept = false;
}

// If the item held indexes 0 and 1 and the packet carried only 0, put() marked 0 as kept, and 1 is
// wiped and erased here. Without a preceding beginLoad(), values from earlier puts would still be
// marked and stay.
void Z4TagItem::endLoad() {
    for (auto it = values_.begin(); it != values_.end();) {
        if (it->second.kept) {
            ++it;
            continue;
        }
        wipeBytes(it->second.bytes);
        it = values_.erase(it);
    }
}

int Z4TagItem::SetItemText(const char* text, int index) {
    // Null text is stored as an empty value; it does not remove the entry.
    return put(index, Kind::Text, text ? std::string_view(text) : std::string_view(), 0);
}

int Z4TagItem::SetItemInt(int value, int index) {
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return put(index, Kind::Int, std::string_view(digits, static_cast<size_t>(end - digits)),
               value);
}

int Z4TagItem::SetItemRaw(const void* buffer, int length) {
    // A null buffer is accepted with length 0 and stores an empty value. Raw values set this way
    // go to index 0.
    if (length < 0 || (!buffer && length > 0))
        return Z4_ERR_INVALID_ARGUMENT;
    return put(0, Kind::Raw,
               std::string_view(static_cast<const char*>(buffer), static_cast<size_t>(length)), 0);
}
