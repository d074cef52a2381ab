/*
 * Exports a C entry point that checks its arguments and hands one block to LZO's bounds-checked
 * decompressor, passing the result code through.
 */
#include "Zapwen.h"

#include <lzo/lzo1x.h>

// LZO's code is returned as it is, so the values must agree; a mismatch stops the build.
static_assert(ZAPWEN_OK == LZO_E_OK && ZAPWEN_ERROR == LZO_E_ERROR &&
              ZAPWEN_INPUT_OVERRUN == LZO_E_INPUT_OVERRUN &&
              ZAPWEN_OUTPUT_OVERRUN == LZO_E_OUTPUT_OVERRUN &&
              ZAPWEN_LOOKBEHIND_OVERRUN == LZO_E_LOOKBEHIND_OVERRUN &&
              ZAPWEN_INPUT_NOT_CONSUMED == LZO_E_INPUT_NOT_CONSUMED);

namespace {

bool lzoReady() {
    // lzo_init checks the library's build against ours once per process.
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

} // namespace

extern "C" int UnCompress(const unsigned char* source, std::uint32_t sourceLength,
                          unsigned char* dest, std::uint32_t* destLength) {
    if (!destLength)
        return ZAPWEN_ERROR;
    // A null buffer passes only with length 0.
    if (!lzoReady() || (!source && sourceLength > 0) || (!dest && *destLength > 0)) {
        *destLength = 0;
        return ZAPWEN_ERROR;
    }
    lzo_uint produced = *destLength;
    const int result = lzo1x_decompress_safe(source, sourceLength, dest, &produced, nullptr);
    *destLength = static_cast<std::uint32_t>(produced);
    return result;
}
