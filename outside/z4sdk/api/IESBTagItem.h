#pragma once

#include "IZ4Unknown.h"

// One tag of a message; a value per index. Texts and raw values stay valid until
// the item changes. Its references are its message's.
class IESBTagItem : public IZ4Unknown {
public:
    virtual const char* ItemText(int index) = 0;
    virtual int ItemInt(int index) = 0;
    virtual const void* ItemRaw(int* length, int index) = 0;
    virtual int SetItemText(const char* text, int index) = 0;
    virtual int SetItemInt(int value, int index) = 0;
    virtual int SetItemRaw(const void* buffer, int length) = 0;

protected:
    ~IESBTagItem() = default;
};
