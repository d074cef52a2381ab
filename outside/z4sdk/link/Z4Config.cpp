/*
 * Keeps configuration as a list of section, name and value texts, which setters and getters search
 * from the front through one shared lookup. That lookup takes no lock itself, so its callers hold
 * entriesLock_ across it and the use of its result. Integers are stored as decimal text and parsed
 * again at each read. A stored value is overwritten in place before it is replaced, removed or
 * destroyed.
 */
#include "Z4Config.h"

#include <charconv>
#include <iterator>

#include <strings.h>

#include <openssl/crypto.h>

namespace {

// The length check comes first, so "Port" matches "PORT" but not "Ports", and the comparison stays
// within both texts.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void wipe(std::string& s) {
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
}

} // namespace

Z4Config::~Z4Config() {
    for (Entry& e : entries_)
        wipe(e.value);
}

const Z4Config::Entry* Z4Config::find(const std::string& section, const std::string& entry) const {
    for (const Entry& e : entries_)
        if (sameName(e.section, section) && sameName(e.name, entry))
            return &e;
    return nullptr;
}

int Z4Config::SetTextValue(const char* section, const char* entry, const char* text) {
    if (!section || !entry || !*entry)
        return Z4_ERR_INVALID_ARGUMENT;
    std::lock_guard lock(entriesLock_);
    // Copied before the wipe below, so a text obtained from GetTextValue for this same entry can
    // be passed back in. Null is stored as an empty value.
    const std::string value = text ? text : "";
    if (auto* e = const_cast<Entry*>(find(section, entry))) {
        // Assigning first could free the old buffer with its text still readable.
        wipe(e->value);
        e->value = value;
    } else {
        entries_.push_back({section, entry, value});
    }
    return 0;
}

int Z4Config::SetIntValue(const char* section, const char* entry, int value) {
    return SetTextValue(section, entry, std::to_string(value).c_str());
}

const char* Z4Config::GetTextValue(const char* section, const char* entry,
                                   const char* defaultText) {
    if (!section || !entry)
        return defaultText;
    std::lock_guard lock(entriesLock_);
    const Entry* e = find(section, entry);
    // The pointer outlives the lock, but only until this entry is set again or removed.
    return e ? e->value.c_str() : defaultText;
}

int Z4Config::GetIntValue(const char* section, const char* entry, int defaultValue) {
    if (!section || !entry)
        return defaultValue;
    std::lock_guard lock(entriesLock_);
    const Entry* e = find(section, entry);
    if (!e)
        return defaultValue;
    int value = 0;
    const char* begin = e->value.data();
    const char* end = begin + e->value.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be a number that fits: "42" gives 42, while "42x", "+42" or an empty
    // value gives the default.
    return ec == std::errc() && ptr == end ? value : defaultValue;
}

int Z4Config::EntryCount() {
    std::lock_guard lock(entriesLock_);
    return static_cast<int>(entries_.size());
}

int Z4Config::EntryAt(int index, const char** section, const char** entry) {
    std::lock_guard lock(entriesLock_);
    if (index < 0 || index >= static_cast<int>(entries_.size()) || !section || !entry)
        return Z4_ERR_INVALID_ARGUMENT;
    // Positions shift when a section is removed.
    const Entry& e = *std::next(entries_.begin(), index);
    *section = e.section.c_str();
    *entry = e.name.c_str();
    return 0;
}

int Z4Config::RemoveSection(const char* section) {
    if (!section)
        return Z4_ERR_INVALID_ARGUMENT;
    std::lock_guard lock(entriesLock_);
    std::erase_if(entries_, [&](Entry& e) {
        if (!sameName(e.section, section))
            return false;
        wipe(e.value);
        return true;
    });
    // Also 0 when nothing matched.
    return 0;
}

std::string Z4Config::text(const std::string& section, const std::string& entry) const {
    std::lock_guard lock(entriesLock_);
    const Entry* e = find(section, entry);
    return e ? e->value : std::string();
}

bool Z4Config::has(const std::string& section, const std::string& entry) const {
    std::lock_guard lock(entriesLock_);
    return find(section, entry) != nullptr;
}
