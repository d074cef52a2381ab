// Outside bytes the foundation reads: the login-site answer split into fields,
// scrambled texts and cipher texts from the server.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Cl_crypt32.h"
#include "CodecKeys.h"
#include "TNetUnpack.h"
#include "TextScrambler.h"

// Feeds the same input to three independent readers; only the scrambler's result is checked, the
// others just have to run through without crashing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0) {
        TNetUnpack unpack;
        // The first byte picks the separator, so input "#a#b" splits "a#b" at '#'.
        unpack.SetSeparator(bytes[0]);
        const std::string body(bytes.substr(1));
        int length = static_cast<int>(body.size());
        unpack.Unpack(body.data(), length);
        for (int i = 0; i < unpack.GetFieldCount(); ++i)
            unpack.GetField(i)->AsString();
    }
    const std::string plain = TextScrambler::decode(bytes, CodecDefaults::scrambler);
    // Arbitrary input need not be something encode would produce, so the round trip starts from
    // the decoded text instead.
    if (TextScrambler::decode(TextScrambler::encode(plain, CodecDefaults::scrambler),
                              CodecDefaults::scrambler) != plain)
        __builtin_trap();
    DecryptBytes(bytes, CodecDefaults::cipher);
    return 0;
}
