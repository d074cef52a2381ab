/*
 * Keeps three sound slots and a speaker switch in memory, moves them to and from the account's ini
 * file, and decides whether a warning is heard. PlaySlot() sends an enabled slot either to the
 * shared speaker tone or to its own file, each with its own time limit. Loaded and edited values
 * both pass through SetSettings(), so the path limit holds for either.
 */
#include "TSoundManager.h"

#include <QDir>
#include <QFileInfo>

#include "AppPaths.h"
#include "ClockService.h"
#include "IniFile.h"
#include "SoundService.h"

namespace {

struct SlotKeys {
    const char* section;
    const char* defaultPath;
};

// Sections in the order Sound.ini keeps them.
constexpr std::array<SlotKeys, ISoundManager::SlotCount> kSlots = {{
    {"TradeDisConnect", "res/sound/交易断开.wav"},
    {"HQDisConnect", "res/sound/行情断开.wav"},
    {"AlarmSound", "res/sound/预警声.wav"},
}};

bool validSlot(int slot) {
    return slot >= 0 && slot < ISoundManager::SlotCount;
}

} // namespace

TSoundManager::TSoundManager(std::function<QString()> accountFolder,
                             std::function<void(const QString&)> log)
    : accountFolder_(std::move(accountFolder)), log_(std::move(log)) {
    // Gives the slots their default files even if nothing is loaded.
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        slots_[i].settings.path = QString::fromUtf8(kSlots[i].defaultPath);
}

QString TSoundManager::SoundIniPath(const QString& accountFolder) {
    // An empty result tells loading and saving that there is no account folder yet.
    if (accountFolder.isEmpty())
        return {};
    return QDir(accountFolder).filePath(QStringLiteral("Sound.ini"));
}

QString TSoundManager::ResolvedPath(const QString& path) {
    QString file = path;
    // Done before the absolute test so that both separators are judged alike: "res\sound\a.wav"
    // becomes "res/sound/a.wav" and is then taken from the program folder.
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(file))
        return file;
    return AppPaths::inProgramFolder(file);
}

void TSoundManager::LoadSettings() {
    const QString path = SoundIniPath(accountFolder_ ? accountFolder_() : QString());
    lastBeep_.reset();
    // Without an account the slots and the switch keep their present values; only the beep limit
    // has been cleared.
    if (path.isEmpty())
        return;
    const IniFile ini(path);
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const QString section = QString::fromLatin1(kSlots[i].section);
        SlotSettings loaded;
        loaded.enabled = ini.readBool(section, QStringLiteral("Can"), true);
        // A path stored with '\\' between its folders reads as this platform writes it.
        loaded.path = ini.readString(section, QStringLiteral("Path"),
                                     QString::fromUtf8(kSlots[i].defaultPath))
                          .replace(QLatin1Char('\\'), QLatin1Char('/'));
        loaded.delay = ini.readInteger(section, QStringLiteral("Delay"), 0);
        SetSettings(static_cast<int>(i), loaded);
    }
    pcSpeaker_ = ini.readBool(QStringLiteral("Common"), QStringLiteral("PCSpeaker"), false);
}

bool TSoundManager::SaveSettings() {
    const QString path = SoundIniPath(accountFolder_ ? accountFolder_() : QString());
    if (path.isEmpty())
        return false;
    IniFile ini(path);
    bool written = true;
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const QString section = QString::fromLatin1(kSlots[i].section);
        const SlotSettings& slot = slots_[i].settings;
        // The write stands before "&& written", so one failure does not stop the later writes, yet
        // the result stays false.
        written = ini.writeBool(section, QStringLiteral("Can"), slot.enabled) && written;
        written = ini.writeString(section, QStringLiteral("Path"), slot.path) && written;
        written = ini.writeInteger(section, QStringLiteral("Delay"), slot.delay) && written;
    }
    written =
        ini.writeBool(QStringLiteral("Common"), QStringLiteral("PCSpeaker"), pcSpeaker_) && written;
    return written;
}

ISoundManager::SlotSettings TSoundManager::Settings(int slot) const {
    return validSlot(slot) ? slots_[slot].settings : SlotSettings{};
}

void TSoundManager::SetSettings(int slot, const SlotSettings& settings) {
    if (!validSlot(slot))
        return;
    slots_[slot].settings = settings;
    // Shorter paths are unchanged; the limit counts QString's 16-bit units, not bytes.
    slots_[slot].settings.path.truncate(kMaxPath);
}

void TSoundManager::PlaySlot(int slot) {
    if (!validSlot(slot))
        return;
    SoundSlot& sound = slots_[slot];
    if (!sound.settings.enabled)
        return;
    // Tested before the path and the delay, so in speaker mode a slot with no file still beeps and
    // its repeat delay plays no part.
    if (pcSpeaker_) {
        BeepSpeaker();
        return;
    }
    if (sound.settings.path.isEmpty())
        return;
    const std::uint32_t now = ClockService::current().tickCount();
    // Unsigned difference: survives the tick counter's wrap.
    const auto interval = static_cast<std::uint32_t>(std::max(0, sound.settings.delay)) * 1000u;
    if (sound.lastPlayed && now - *sound.lastPlayed < interval)
        return;
    const QString file = ResolvedPath(sound.settings.path);
    if (!QFileInfo::exists(file)) {
        if (log_)
            log_(QStringLiteral("声音文件不存在：") + file);
        // The play time is not set here, so the delay does not start and the file plays on the
        // first call after it appears.
        return;
    }
    SoundService::current().playFile(file);
    sound.lastPlayed = now;
}

// One time serves all slots, so two warnings close together give one tone. After a beep at 1000, a
// call at 1499 is dropped and one at 1500 sounds.
void TSoundManager::BeepSpeaker() {
    const std::uint32_t now = ClockService::current().tickCount();
    if (lastBeep_ && now - *lastBeep_ < kBeepGapMs)
        return;
    lastBeep_ = now;
    SoundService::current().beep(kBeepFrequency, kBeepDuration);
}
