// The stand-in language library: lookups of the translation unit served from
// the table of one language, with texts in GBK at the boundary.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include <iconv.h>

#include "FileVersionInfo.h"
#include "LunresExports.h"
#include "LunresResources.h"
#include "LunresTable.h"

VELONTRA_FILE_VERSION("1.0.0.1");

namespace {

// Without a converter the text comes back unchanged in UTF-8; a text that GBK cannot hold comes
// back empty.
std::string toGbk(const char* utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    std::string in(utf8);
    // GBK takes at most two bytes a character, so twice the input length is always enough. "卖出"
    // has 6 bytes in UTF-8 and gets a buffer of 16; 4 are written, 12 are left, and the resize
    // below cuts the text to 4.
    std::string out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - dstLeft);
    return out;
}

using Map = std::unordered_map<std::string, std::string>;

// A null list gives an empty map. When a source text occurs twice, the first row wins, because
// emplace does not overwrite.
Map mapOf(const LunresTerm* terms) {
    Map map;
    for (; terms && terms->source; ++terms)
        map.emplace(toGbk(terms->source), toGbk(terms->translation));
    return map;
}

struct Tables {
    Map messages = mapOf(LunresLanguageTable().messages);
    Map errors = mapOf(LunresLanguageTable().errors);
    Map dictionary = mapOf(LunresLanguageTable().dictionary);
    std::unordered_map<unsigned, std::string> strings = [] {
        std::unordered_map<unsigned, std::string> map;
        // The list ends at a null text, not at id 0, so 0 can be a real id.
        for (const LunresString* s = LunresLanguageTable().strings; s && s->text; ++s)
            map.emplace(s->id, toGbk(s->text));
        return map;
    }();
};

// Built once, read-only afterwards: lookups may come from any thread.
const Tables& tables() {
    // The language makes this first construction thread-safe. The object then lives until the
    // program ends, so pointers into its strings can be handed to callers.
    static const Tables instance;
    return instance;
}

// Returns 0 when found, 1 when the text is unknown and -1 for a missing argument. Whenever there
// is a result pointer it is set, to an empty text on failure, so callers never read a stale one.
int lookUp(const Map& map, const char* text, const char** result) {
    static const char empty[] = "";
    if (!result)
        return -1;
    *result = empty;
    if (!text)
        return -1;
    // The exact text is tried first, so a row that itself contains blanks wins over the stripped
    // word.
    const auto found = map.find(text);
    if (found != map.end()) {
        *result = found->second.c_str();
        return 0;
    }
    // The vocabulary pads some words with blanks (" 卖出"): such a text is the padded
    // translation of its word.
    const std::string padded(text);
    const size_t first = padded.find_first_not_of(' ');
    if (first == std::string::npos)
        return 1;
    const size_t last = padded.find_last_not_of(' ');
    // There was no padding, so a second search would look for the same text again.
    if (first == 0 && last + 1 == padded.size())
        return 1;
    const auto word = map.find(padded.substr(first, last + 1 - first));
    if (word == map.end())
        return 1;
    // The joined text exists in no table, so it needs storage that outlives the call. One per
    // thread keeps threads apart, but the next padded hit on the same thread overwrites it.
    thread_local std::string answer;
    // For " 卖出" first is 1: one blank, the translation of "卖出", and nothing behind it.
    answer = padded.substr(0, first) + word->second + padded.substr(last + 1);
    *result = answer.c_str();
    return 0;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int GetTransMsgInfo(const char* text, const char** result) {
    return lookUp(tables().messages, text, result);
}

__attribute__((visibility("default"))) int GetTransErrInfo(const char* text, const char** result) {
    return lookUp(tables().errors, text, result);
}

__attribute__((visibility("default"))) int GetTransDictInfo(const char* text, const char** result) {
    return lookUp(tables().dictionary, text, result);
}

// Lookups by number are not used by the program; their presence tells it that
// this is a complete language library.
__attribute__((visibility("default"))) int GetTransNoToMsgInfo(const char* text,
                                                               const char** result) {
    // An empty map finds nothing, so valid arguments always give 1 and no pointer into the
    // temporary map gets out.
    return lookUp(Map(), text, result);
}

__attribute__((visibility("default"))) int GetTransNoToErrInfo(const char* text,
                                                               const char** result) {
    return lookUp(Map(), text, result);
}

__attribute__((visibility("default"))) int GetTransNoToDictInfo(const char* text,
                                                                const char** result) {
    return lookUp(Map(), text, result);
}

__attribute__((visibility("default"))) int LunresLoadString(unsigned id, char* buffer,
                                                            int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    buffer[0] = '\0';
    const auto found = tables().strings.find(id);
    if (found == tables().strings.end())
        return 0;
    // One byte is kept for the closing zero: a text of 8 bytes in a buffer of 5 is cut to 4, and 4
    // is returned.
    const size_t length = std::min(found->second.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, found->second.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

__attribute__((visibility("default"))) int LunresFindResource(const char* type, const char* name,
                                                              const unsigned char** data,
                                                              unsigned long* size) {
    // Returns 1 on a match and 0 otherwise; data and size are written on a match alone. The
    // pointer leads into the resource table itself, so nothing is copied.
    if (!type || !name || !data || !size)
        return 0;
    for (const LunresResource* r = LunresResources(); r->type; ++r) {
        if (std::strcmp(r->type, type) == 0 && std::strcmp(r->name, name) == 0) {
            *data = r->data;
            *size = r->size;
            return 1;
        }
    }
    return 0;
}
}
