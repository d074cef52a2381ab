#pragma once

#include "CodecKeys.h"

class IniFile;

// The scrambler and cipher constants in force. They start as the built-in
// defaults, overridden on first use by the [Codec] section of Client.ini in the
// program folder (keys ScramblerKey, ScramblerMultiplier, ScramblerAddend,
// CipherOffset, CipherAddend), so every deliverable of one installation agrees.
class CodecSettings {
public:
    static ScramblerKeys scrambler();
    static CipherKeys cipher();
    // The tag of the program's own window messages: the scrambler key.
    static std::uint16_t messageTag();

    static void load(const IniFile& clientIni);
    static void set(const ScramblerKeys& scrambler, const CipherKeys& cipher);
};
