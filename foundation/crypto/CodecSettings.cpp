/*
 * Keeps one process-wide set of codec constants behind a mutex. The first getter reads them from
 * Client.ini unless load() or set() has supplied them before; a missing entry falls back to its
 * default. Getters return copies, made while the lock is held.
 */
#include "CodecSettings.h"

#include <mutex>

#include "AppPaths.h"
#include "IniFile.h"

namespace {

struct Keys {
    ScramblerKeys scrambler = CodecDefaults::scrambler;
    CipherKeys cipher = CodecDefaults::cipher;
    bool loaded = false;
};

std::mutex codecKeysLock;
Keys codecKeys;

const QString section = QStringLiteral("Codec");

// The caller must hold codecKeysLock.
void loadLocked(const IniFile& ini) {
    const auto u16 = [&](const char* key, std::uint16_t fallback) {
        // The cast keeps the low 16 bits, so an entry of 70000 would become 4464.
        return static_cast<std::uint16_t>(
            ini.readInteger(section, QString::fromLatin1(key), fallback));
    };
    codecKeys.scrambler.key = u16("ScramblerKey", CodecDefaults::scrambler.key);
    codecKeys.scrambler.multiplier =
        u16("ScramblerMultiplier", CodecDefaults::scrambler.multiplier);
    codecKeys.scrambler.addend = u16("ScramblerAddend", CodecDefaults::scrambler.addend);
    codecKeys.cipher.offset = static_cast<std::uint32_t>(ini.readInteger(
        section, QStringLiteral("CipherOffset"), static_cast<int>(CodecDefaults::cipher.offset)));
    codecKeys.cipher.addend = u16("CipherAddend", CodecDefaults::cipher.addend);
    codecKeys.loaded = true;
}

const Keys& current() {
    if (!codecKeys.loaded)
        loadLocked(IniFile(AppPaths::inProgramFolder(QStringLiteral("Client.ini"))));
    return codecKeys;
}

} // namespace

ScramblerKeys CodecSettings::scrambler() {
    std::lock_guard lock(codecKeysLock);
    return current().scrambler;
}

CipherKeys CodecSettings::cipher() {
    std::lock_guard lock(codecKeysLock);
    return current().cipher;
}

std::uint16_t CodecSettings::messageTag() {
    // Takes no lock of its own: scrambler() does, and locking the mutex twice in one thread is not
    // allowed.
    return scrambler().key;
}

void CodecSettings::load(const IniFile& clientIni) {
    std::lock_guard lock(codecKeysLock);
    loadLocked(clientIni);
}

void CodecSettings::set(const ScramblerKeys& scrambler, const CipherKeys& cipher) {
    std::lock_guard lock(codecKeysLock);
    codecKeys.scrambler = scrambler;
    codecKeys.cipher = cipher;
    // Without this the next getter would load the ini file over the values just set.
    codecKeys.loaded = true;
}
