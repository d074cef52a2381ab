#pragma once

#include "IZ4Unknown.h"

class IConfigInterface : public IZ4Unknown {
public:
    virtual int SetTextValue(const char* section, const char* entry, const char* text) = 0;
    virtual int SetIntValue(const char* section, const char* entry, int value) = 0;
    // Read back; the text stays valid until the entry changes.
    virtual const char* GetTextValue(const char* section, const char* entry,
                                     const char* defaultText) = 0;
    virtual int GetIntValue(const char* section, const char* entry, int defaultValue) = 0;
    // Entries in the order they were first written.
    virtual int EntryCount() = 0;
    virtual int EntryAt(int index, const char** section, const char** entry) = 0;
    virtual int RemoveSection(const char* section) = 0;

protected:
    ~IConfigInterface() = default;
};
