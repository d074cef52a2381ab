/*
 * Keeps an INI file as the list of its lines plus hash indexes into it, so an edit carries
 * comments, blank lines and other entries along. Reads take the process-wide lock and use
 * current(), which loads the cached copy again when the file's stamp differs. Writes go through
 * update(), which loads a fresh copy under the same lock, changes and saves it, and makes it the
 * new cache. The lock is not recursive: a change must work on the Content it is given and not call
 * the public methods.
 */
#include "IniFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSaveFile>

#include "GbkText.h"

namespace {

// Guards every INI file of the process on disk and every object's cached copy,
// so a read-modify-write of one file never interleaves with another.
std::mutex iniFilesLock;

// save writes only text; parseLine derives the other fields from it, so an edit replaces the whole
// Line.
struct Line {
    enum class Kind { Section, Entry, Other };
    Kind kind = Kind::Other;
    QString text;  // the line as it stands in the file
    QString name;  // section or key name, trimmed
    QString value; // entry value, trimmed, quotes removed
};

// What tells us the file changed under our cached copy.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    // A file renamed into place can have the same size and time as the old one, but another inode.
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& fileName) {
    struct stat st {};
    FileStamp stamp;
    // A missing file gives the default stamp. Two of these compare equal, so a file that stays
    // missing is not loaded again on each read.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

QString unquoted(const QString& value) {
    // One matching pair comes off; the size check keeps a lone quote from counting as both ends.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

Line parseLine(const QString& text) {
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        line.kind = Line::Kind::Section;
        // Text after the bracket is ignored: "[ Main ] x" gives "Main". Without a closing bracket
        // the rest of the line is the name.
        line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        return line;
    }
    if (trimmed.startsWith(u';'))
        return line;
    // The first = splits, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = trimmed.indexOf(u'=');
    // A line such as "=5" has no key; it stays Other and is written back but not looked up.
    if (eq <= 0)
        return line;
    line.kind = Line::Kind::Entry;
    line.name = trimmed.left(eq).trimmed();
    line.value = unquoted(trimmed.mid(eq + 1).trimmed());
    return line;
}

// Names compare without case.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

QString entryKey(const QString& foldedSection, const QString& key) {
    // The NUL keeps pairs apart: section "a" with key "bc" and section "ab" with key "c" would
    // otherwise share one hash key.
    return foldedSection + QChar(u'\0') + folded(key);
}

// A value is one line: line breaks inside it would add lines (and keys or
// sections) of their own to the file.
QString oneLine(const QString& value) {
    QString result = value;
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

// Reads an optional sign, then "$" or "0x" for hexadecimal, then the digits. Malformed text and
// values outside the int range give nothing, which readInteger turns into the caller's default.
std::optional<long long> parseInteger(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    // A second sign, as in "--5" or "$-1", is refused here and not left to toULongLong.
    if (t.isEmpty() || t.front() == u'-' || t.front() == u'+')
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // Hexadecimal texts may carry a 32-bit pattern ("$FFFFFFFF" is -1).
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull)
        return static_cast<long long>(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude)));
    // The negative side reaches one further: 2147483648 passes only with a minus, as -2147483648.
    // This bound also makes the cast to int in readInteger lossless.
    if (magnitude > static_cast<qulonglong>(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
        return std::nullopt;
    const long long v = static_cast<long long>(magnitude);
    return negative ? -v : v;
}

} // namespace

// One parsed file. lines is the content proper and the hashes hold positions in it, so whatever
// adds or removes lines must call reindex before the next lookup.
class IniFile::Content {
public:
    // The file's state at the last load or save.
    FileStamp stamp;
    std::vector<Line> lines;
    // Folded section name to the position of its first header.
    QHash<QString, size_t> sections;
    // Key from entryKey to the position of the first such entry.
    QHash<QString, size_t> entries;

    void load(const QString& fileName) {
        lines.clear();
        // A missing or unreadable file leaves no stale index behind.
        reindex();
        // Taken before reading: if the file changes in between, this older stamp will not match
        // and the next read loads again.
        stamp = stampOf(fileName);
        QFile file(fileName);
        if (!stamp.exists || !file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        // A GBK trail byte is never CR or LF, so the decoded text splits safely.
        const QString text = GbkText::toQString(std::string_view(bytes.constData(), bytes.size()));
        QStringList rows = text.split(u'\n');
        // The piece after the final LF is not a line; kept, it would add a blank line at every
        // save.
        if (!rows.isEmpty() && rows.back().isEmpty())
            rows.pop_back();
        for (QString& row : rows) {
            if (row.endsWith(u'\r'))
                row.chop(1);
            lines.push_back(parseLine(row));
        }
        reindex();
    }

    bool save(const QString& fileName) {
        QString text;
        for (const Line& line : lines) {
            text += line.text;
            text += QLatin1String("\r\n");
        }
        // Written beside the old file and renamed over it: an interrupted write
        // leaves the old file whole.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // A failed write shows in commit, which then returns false and leaves the old file.
        file.write(GbkText::fromQString(text));
        if (!file.commit())
            return false;
        // Stamped again, or our own save would look like a change from outside.
        stamp = stampOf(fileName);
        return true;
    }

    // Index of the first section line with that name (the one the reader uses).
    std::optional<size_t> findSection(const QString& section) const {
        const auto found = sections.constFind(folded(section));
        if (found == sections.constEnd())
            return std::nullopt;
        return *found;
    }

    // One past the last line of the section that starts at `start`.
    size_t sectionEnd(size_t start) const {
        size_t i = start + 1;
        while (i < lines.size() && lines[i].kind != Line::Kind::Section)
            ++i;
        return i;
    }

    std::optional<size_t> findEntry(const QString& section, const QString& key) const {
        const auto found = entries.constFind(entryKey(folded(section), key));
        if (found == entries.constEnd())
            return std::nullopt;
        return *found;
    }

    // The first section of each name and the first key of each name in it are
    // the ones readers see; looked up by name, folded for case.
    void reindex() {
        sections.clear();
        entries.clear();
        QString section;
        // Starts false, so entries above the first header stay out of the index, as do those under
        // a repeated header.
        bool firstOfItsName = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Line::Kind::Section) {
                section = folded(lines[i].name);
                firstOfItsName = !sections.contains(section);
                if (firstOfItsName)
                    sections.insert(section, i);
            } else if (lines[i].kind == Line::Kind::Entry && firstOfItsName) {
                const QString key = entryKey(section, lines[i].name);
                if (!entries.contains(key))
                    entries.insert(key, i);
            }
        }
    }

    bool removeKey(const QString& section, const QString& key) {
        const auto at = findEntry(section, key);
        if (!at)
            return false;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
        // The lines behind the erased one have moved up. A later entry of the same name in that
        // section is now the one readers see.
        reindex();
        return true;
    }

    void setValue(const QString& section, const QString& key, const QString& value) {
        if (const auto at = findEntry(section, key)) {
            // The key keeps the file's spelling. No line moves, so the index stays right without a
            // reindex.
            lines[*at] = parseLine(lines[*at].name + u'=' + value);
            return;
        }
        const Line entry = parseLine(key.trimmed() + u'=' + value);
        if (const auto start = findSection(section)) {
            // After the section's last entry, so trailing blank lines stay
            // between this section and the next.
            size_t insertAt = *start + 1;
            const size_t end = sectionEnd(*start);
            for (size_t i = *start + 1; i < end; ++i)
                if (!lines[i].text.trimmed().isEmpty())
                    insertAt = i + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
            reindex();
            return;
        }
        // A new section goes to the end of the file, with a blank line before it unless the file
        // is empty or already ends in one.
        if (!lines.empty() && !lines.back().text.trimmed().isEmpty())
            lines.push_back(parseLine(QString()));
        lines.push_back(parseLine(u'[' + section.trimmed() + u']'));
        lines.push_back(entry);
        reindex();
    }
};

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

IniFile::~IniFile() = default;

// Call with iniFilesLock held, and drop the reference before releasing it: a later call may load
// the cache again or replace it.
const IniFile::Content& IniFile::current() const {
    if (!cache_) {
        cache_ = std::make_unique<Content>();
        cache_->load(fileName_);
    } else if (!(cache_->stamp == stampOf(fileName_))) {
        cache_->load(fileName_);
    }
    return *cache_;
}

// Starts from the file and not from the cache, so what another object has written since the last
// read is kept. change tells whether it altered anything; if not, nothing is saved and the result
// is still true.
template <typename Change> bool IniFile::update(Change&& change) {
    std::lock_guard lock(iniFilesLock);
    Content content;
    content.load(fileName_);
    if (!change(content))
        return true;
    if (!content.save(fileName_)) {
        // The change did not reach the disk, so the next read must load the file afresh.
        cache_.reset();
        return false;
    }
    cache_ = std::make_unique<Content>(std::move(content));
    return true;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    std::lock_guard lock(iniFilesLock);
    const Content& content = current();
    if (const auto at = content.findEntry(section, key))
        return content.lines[*at].value;
    return defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    // No lock is taken here: readString takes it, and the mutex cannot be locked twice by one
    // thread.
    const auto value = parseInteger(readString(section, key));
    return value ? static_cast<int>(*value) : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // A nonzero integer is true. Words such as "true" do not parse as integers and give the
    // default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const {
    const QString text = readString(section, key).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble ignores the locale
    return ok && std::isfinite(value) ? value : defaultValue;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString line = oneLine(value);
    return update([&](Content& content) {
        content.setValue(section, key, line);
        return true;
    });
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeFloat(const QString& section, const QString& key, double value) {
    // Shortest text that reads back to the same number.
    return writeString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool IniFile::sectionExists(const QString& section) const {
    std::lock_guard lock(iniFilesLock);
    return current().findSection(section).has_value();
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    std::lock_guard lock(iniFilesLock);
    return current().findEntry(section, key).has_value();
}

QStringList IniFile::readSections() const {
    std::lock_guard lock(iniFilesLock);
    QStringList names;
    // Walks the lines and not the index, so names come in file order and as spelled, and a
    // repeated section is listed again.
    for (const Line& line : current().lines)
        if (line.kind == Line::Kind::Section)
            names.append(line.name);
    return names;
}

QStringList IniFile::readSection(const QString& section) const {
    std::lock_guard lock(iniFilesLock);
    const Content& content = current();
    QStringList keys;
    // Only the first section of that name counts, as for readString, but a key repeated inside it
    // is listed each time.
    if (const auto start = content.findSection(section)) {
        const size_t end = content.sectionEnd(*start);
        for (size_t i = *start + 1; i < end; ++i)
            if (content.lines[i].kind == Line::Kind::Entry)
                keys.append(content.lines[i].name);
    }
    return keys;
}

QStringList IniFile::readSectionValues(const QString& section) const {
    std::lock_guard lock(iniFilesLock);
    const Content& content = current();
    QStringList entries;
    if (const auto start = content.findSection(section)) {
        const size_t end = content.sectionEnd(*start);
        // Rebuilt from the parsed parts, so a line a = "x" comes out as a=x.
        for (size_t i = *start + 1; i < end; ++i)
            if (content.lines[i].kind == Line::Kind::Entry)
                entries.append(content.lines[i].name + u'=' + content.lines[i].value);
    }
    return entries;
}

bool IniFile::eraseSection(const QString& section) {
    return update([&](Content& content) {
        bool changed = false;
        // Once the first section is gone, reindex brings up the next one of the same name, so the
        // loop ends when no repeat is left. Without reindex the lookup would use old positions.
        while (const auto start = content.findSection(section)) {
            const size_t end = content.sectionEnd(*start);
            content.lines.erase(content.lines.begin() + static_cast<std::ptrdiff_t>(*start),
                                content.lines.begin() + static_cast<std::ptrdiff_t>(end));
            content.reindex();
            changed = true;
        }
        return changed;
    });
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    // An absent key also gives true, as update then has nothing to save.
    return update([&](Content& content) { return content.removeKey(section, key); });
}

void IniFile::Changes::writeString(const QString& section, const QString& key,
                                   const QString& value) {
    // Only queued; the file is not touched before apply.
    steps_.push_back({section, key, oneLine(value)});
}

void IniFile::Changes::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::Changes::deleteKey(const QString& section, const QString& key) {
    // An empty value marks the step as a deletion.
    steps_.push_back({section, key, std::nullopt});
}

// Runs the queued steps in order inside one update, so they reach the file in a single save or not
// at all. Later steps see the effect of earlier ones.
bool IniFile::apply(const Changes& changes) {
    return update([&](Content& content) {
        bool changed = false;
        for (const Changes::Step& step : changes.steps_) {
            if (step.value) {
                content.setValue(step.section, step.key, *step.value);
                changed = true;
            } else {
                // removeKey stands on the left so that it still runs when changed is already true.
                changed = content.removeKey(step.section, step.key) || changed;
            }
        }
        return changed;
    });
}
