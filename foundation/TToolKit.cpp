/*
 * Converts to GBK before scrambling and back to UTF-8 after unscrambling, asking CodecSettings for
 * the keys on each call.
 */
#include "TToolKit.h"

#include "CodecSettings.h"
#include "GbkText.h"
#include "TextScrambler.h"

std::string TToolKit::EncodeText(std::string_view text) {
    return TextScrambler::encode(GbkText::fromUtf8(text), CodecSettings::scrambler());
}

std::string TToolKit::DecodeText(std::string_view letters) {
    return GbkText::toUtf8(TextScrambler::decode(letters, CodecSettings::scrambler()));
}
