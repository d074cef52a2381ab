#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BizValue.h"

class TBizPacker;

// One field of a request as the request catalogue lists it: declaration and value.
// A value may be a password: it is wiped when the field goes, also when it was moved
// out of (a moved-from short text keeps its bytes).
struct RequestField {
    enum class Kind { Str, Int, Float };

    RequestField(std::string name, Kind kind, int width, BizValue value)
        : name(std::move(name)), kind(kind), width(width), value(std::move(value)) {}
    RequestField(const RequestField&) = default;
    RequestField(RequestField&&) = default;
    RequestField& operator=(const RequestField&) = default;
    RequestField& operator=(RequestField&&) = default;
    ~RequestField() { value.wipe(); }

    std::string name;
    Kind kind;
    int width; // declared width of a text field, the scale of a float field
    BizValue value;

    static RequestField S(std::string name, int width, std::string value) {
        return {std::move(name), Kind::Str, width, BizValue(std::move(value))};
    }
    // Whole numbers are 64-bit: fund accounts have up to 18 digits.
    static RequestField I(std::string name, std::int64_t value) {
        return {std::move(name), Kind::Int, 20, BizValue(value)};
    }
    // A number handed over as text, converted by the packer (no number: 0).
    static RequestField I(std::string name, std::string text) {
        return {std::move(name), Kind::Int, 20, std::move(text)};
    }
    static RequestField Float(std::string name, int scale, double value) {
        return {std::move(name), Kind::Float, scale, BizValue(value)};
    }
    // A field whose value comes as it was typed (a price or lots text).
    static RequestField Of(std::string name, Kind kind, int width, BizValue value) {
        return {std::move(name), kind, width, std::move(value)};
    }
    static RequestField Float(std::string name, int scale, std::string text) {
        return {std::move(name), Kind::Float, scale, std::move(text)};
    }
};

using RequestFieldList = std::vector<RequestField>;

// A request's fields in order: a head followed by its body.
inline RequestFieldList operator+(RequestFieldList left, const RequestFieldList& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Packs one dataset of one row: begin, declare every field in order, set every
// value, end.
void PackRequestFields(TBizPacker& packer, const RequestFieldList& fields);
