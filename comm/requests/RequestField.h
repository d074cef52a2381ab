#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class TBizPacker;

// One field of a request as the request catalogue lists it: declaration and value.
struct RequestField {
    enum class Kind { Str, Int, Float };

    std::string name;
    Kind kind;
    int width; // declared width of a text field, the scale of a float field
    std::variant<std::string, std::int32_t, double> value;

    static RequestField S(std::string name, int width, std::string value) {
        return {std::move(name), Kind::Str, width, std::move(value)};
    }
    static RequestField I(std::string name, std::int32_t value) {
        return {std::move(name), Kind::Int, 20, value};
    }
    static RequestField Float(std::string name, int scale, double value) {
        return {std::move(name), Kind::Float, scale, value};
    }
};

using RequestFieldList = std::vector<RequestField>;

// Packs one dataset of one row: begin, declare every field in order, set every
// value, end.
void PackRequestFields(TBizPacker& packer, const RequestFieldList& fields);
