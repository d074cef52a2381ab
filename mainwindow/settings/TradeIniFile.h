#pragma once

#include <array>

#include <QString>

// The account's MyTrade.ini: created from the program folder's Default.ini
// when missing, and written one value at a time. Before the account folder is
// known there is no file and every write does nothing.
class TradeIniFile {
public:
    explicit TradeIniFile(QString programFolder, QString accountFolder = {});

    void setAccountFolder(const QString& accountFolder) { accountFolder_ = accountFolder; }
    const QString& accountFolder() const { return accountFolder_; }
    // Empty while the account folder is not set.
    QString path() const;
    QString defaultIniPath() const;

    // Copies Default.ini when the account has no MyTrade.ini, then makes the
    // four sound paths absolute (program folder in front of a relative one).
    // True when MyTrade.ini exists afterwards.
    bool CreateTradeIni() const;

    bool WriteTradeIniString(const QString& section, const QString& key,
                             const QString& value) const;
    bool WriteTradeIniInt(const QString& section, const QString& key, int value) const;
    bool WriteTradeIniBool(const QString& section, const QString& key, bool value) const;

    // The program folder joined with a stored relative path ("res/sound/x.WAV", or with
    // '\' between its folders as an older Default.ini has it).
    QString inProgramFolder(const QString& relative) const;

    struct SoundKey {
        const char* key;
        const char* defaultPath;
    };
    // [Param] keys of the four order sounds, with their defaults under the
    // program folder.
    static const std::array<SoundKey, 4> kSoundKeys;

private:
    QString programFolder_;
    QString accountFolder_;
};
