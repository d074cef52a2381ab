#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

// An INI file in the Windows profile format: "[Section]" lines and "key=value"
// lines, GBK on disk, CR LF line ends. Section and key names compare without
// case. Every write goes through to the disk at once (read the current file,
// change the one entry, replace the file), so several objects and several
// threads of the process can share a file without losing each other's keys;
// comments and unknown lines survive. Readers take the caller's default for a
// missing or malformed value. Booleans are stored as 0/1.
class IniFile {
public:
    explicit IniFile(QString fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& fileName() const { return fileName_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal written "$1F" or "0x1F"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // A stored integer other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // '.' as the decimal mark whatever the user's locale.
    double readFloat(const QString& section, const QString& key, double defaultValue) const;

    // False when the file could not be written; the file is then unchanged.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool writeFloat(const QString& section, const QString& key, double value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Section names, key names, or "key=value" lines, in file order.
    QStringList readSections() const;
    QStringList readSection(const QString& section) const;
    QStringList readSectionValues(const QString& section) const;

    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    // Entries written and keys deleted in one replacement of the file, in the order
    // given: a writer of many entries at once does not rewrite the file for each.
    class Changes {
    public:
        void writeString(const QString& section, const QString& key, const QString& value);
        void writeInteger(const QString& section, const QString& key, int value);
        void deleteKey(const QString& section, const QString& key);

    private:
        friend class IniFile;
        struct Step {
            QString section;
            QString key;
            std::optional<QString> value; // none: the key goes
        };
        std::vector<Step> steps_;
    };
    // False when the file could not be written; the file is then unchanged.
    bool apply(const Changes& changes);

private:
    class Content;

    // The parsed file as it is on disk now.
    const Content& current() const;
    template <typename Change> bool update(Change&& change);

    QString fileName_;
    mutable std::unique_ptr<Content> cache_;
};
