#pragma once

#include <list>
#include <mutex>
#include <string>

#include "Z4RefCounted.h"

// Configuration entries by section and entry name (ASCII case ignored), kept in
// the order first written. Values are wiped from memory when they go.
class Z4Config final : public Z4RefCounted<IConfigInterface, Z4_IID_CONFIG> {
public:
    Z4Config() = default;
    ~Z4Config() override;

    int SetTextValue(const char* section, const char* entry, const char* text) override;
    int SetIntValue(const char* section, const char* entry, int value) override;
    const char* GetTextValue(const char* section, const char* entry,
                             const char* defaultText) override;
    int GetIntValue(const char* section, const char* entry, int defaultValue) override;
    int EntryCount() override;
    int EntryAt(int index, const char** section, const char** entry) override;
    int RemoveSection(const char* section) override;

    // A copy of a value for the kit's own reading; empty when absent.
    std::string text(const std::string& section, const std::string& entry) const;
    bool has(const std::string& section, const std::string& entry) const;

private:
    struct Entry {
        std::string section;
        std::string name;
        std::string value;
    };
    const Entry* find(const std::string& section, const std::string& entry) const;

    mutable std::mutex entriesLock_;
    // A list, so the texts handed out stay put while other entries come and go.
    std::list<Entry> entries_;
};
