#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Z4SDK.h"

// One tag of a message: a typed value per index. Its life and references are
// its message's.
class Z4TagItem final : public IESBTagItem {
public:
    enum class Kind : char { Int = 'I', Text = 'S', Raw = 'R' };
    struct Value {
        Kind kind = Kind::Text;
        std::string bytes; // the text, the raw bytes, or an integer in decimal
        int32_t number = 0;
        bool kept = false; // set by the packet being loaded
    };

    Z4TagItem(IESBMessage& owner, int tag) : owner_(owner), tag_(tag) {}
    ~Z4TagItem();
    Z4TagItem(const Z4TagItem&) = delete;
    Z4TagItem& operator=(const Z4TagItem&) = delete;

    int QueryInterface(int interfaceId, void** object) override;
    unsigned long AddRef() override { return owner_.AddRef(); }
    unsigned long Release() override { return owner_.Release(); }

    const char* ItemText(int index) override;
    int ItemInt(int index) override;
    const void* ItemRaw(int* length, int index) override;
    int SetItemText(const char* text, int index) override;
    int SetItemInt(int value, int index) override;
    int SetItemRaw(const void* buffer, int length) override;

    bool validTag() const { return tag_ >= 0 && tag_ <= 0xFFFF; }
    int tag() const { return tag_; }
    const std::map<int, Value>& values() const { return values_; }
    void clear();
    // Writes into the value already at the index, keeping its buffer: a message
    // read or answered again and again then allocates nothing.
    int put(int index, Kind kind, std::string_view bytes, int32_t number);
    // Around the puts of a packet being loaded: what the packet did not carry goes.
    void beginLoad();
    void endLoad();

private:
    const Value* at(int index) const;

    IESBMessage& owner_;
    const int tag_;
    std::map<int, Value> values_;
};
