/*
 * Picks one network interface from a sysfs class folder and returns its hardware address as
 * upper-case hex pairs. Each subfolder is read through its small one-line files; those of another
 * type or without a usable address are dropped, and the best of the rest is formatted. The result
 * is empty when none qualifies.
 */
#include "AdapterAddress.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int ethernetType = 1; // ARPHRD_ETHER

QString readFirstLine(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened reads as empty text, which the callers then fail to parse.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readLine()).trimmed();
}

struct Interface {
    bool physical = false;
    int index = 0;
    std::vector<int> bytes;
};

std::optional<std::vector<int>> parseAddress(const QString& text) {
    const QStringList parts = text.split(u':');
    if (parts.size() != 6)
        return std::nullopt;
    std::vector<int> bytes;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok, 16);
        if (!ok || part.size() != 2 || value < 0 || value > 255)
            return std::nullopt;
        bytes.push_back(value);
    }
    // An address of all zeros identifies no adapter and is treated like a malformed one.
    if (std::all_of(bytes.begin(), bytes.end(), [](int b) { return b == 0; }))
        return std::nullopt;
    return bytes;
}

} // namespace

std::string AdapterAddress::fromSysfs(const QString& classFolder, std::string_view separator) {
    std::vector<Interface> found;
    const QDir folder(classFolder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString base = folder.filePath(name);
        bool ok = false;
        if (readFirstLine(base + QStringLiteral("/type")).toInt(&ok) != ethernetType || !ok)
            continue;
        const auto bytes = parseAddress(readFirstLine(base + QStringLiteral("/address")));
        if (!bytes)
            continue;
        Interface itf;
        itf.physical = QFileInfo::exists(base + QStringLiteral("/device"));
        // An unreadable index becomes 0 and sorts ahead of the positive ones in its group.
        itf.index = readFirstLine(base + QStringLiteral("/ifindex")).toInt();
        itf.bytes = *bytes;
        found.push_back(itf);
    }
    if (found.empty())
        return {};
    const auto first =
        std::min_element(found.begin(), found.end(), [](const Interface& a, const Interface& b) {
            // A physical device with index 5 beats a virtual one with index 2; the index counts
            // only within the same group.
            if (a.physical != b.physical)
                return a.physical;
            return a.index < b.index;
        });
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < first->bytes.size(); ++i) {
        if (i > 0)
            text += separator;
        // High half first, then low half: 0x1A gives '1' and 'A'.
        text += hex[first->bytes[i] >> 4];
        text += hex[first->bytes[i] & 0x0F];
    }
    return text;
}
