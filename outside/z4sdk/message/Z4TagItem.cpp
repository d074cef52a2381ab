#include "Z4TagItem.h"

#include <charconv>

namespace {

bool validIndex(int index) {
    return index >= 0 && index <= 0xFFFF;
}

int parseInt(const std::string& text) {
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
    return v ? v->bytes.c_str() : "";
}

int Z4TagItem::ItemInt(int index) {
    const Value* v = at(index);
    if (!v)
        return 0;
    return v->kind == Kind::Int ? v->number : parseInt(v->bytes);
}

const void* Z4TagItem::ItemRaw(int* length, int index) {
    const Value* v = at(index);
    if (length)
        *length = v ? static_cast<int>(v->bytes.size()) : 0;
    return v ? v->bytes.data() : "";
}

int Z4TagItem::put(int index, Value value) {
    if (!validTag() || !validIndex(index))
        return Z4_ERR_INVALID_ARGUMENT;
    values_[index] = std::move(value);
    return 0;
}

int Z4TagItem::SetItemText(const char* text, int index) {
    return put(index, Value{Kind::Text, text ? text : "", 0});
}

int Z4TagItem::SetItemInt(int value, int index) {
    return put(index, Value{Kind::Int, std::to_string(value), value});
}

int Z4TagItem::SetItemRaw(const void* buffer, int length) {
    if (length < 0 || (!buffer && length > 0))
        return Z4_ERR_INVALID_ARGUMENT;
    return put(0, Value{Kind::Raw,
                        std::string(static_cast<const char*>(buffer), static_cast<size_t>(length)),
                        0});
}
