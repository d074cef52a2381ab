/*
 * Keeps the fund alarms in memory, loads and saves them, and tests them against incoming fund
 * values. The list, the switch and the hint type share one lock. Both check methods only supply a
 * way to look up a kind's value; CheckAll walks the list under the lock, CheckItem marks and
 * collects what fires, and the callback gets the lines after the lock is released. Changes made
 * through Replace stay in memory until SaveAlarms is called.
 */
#include "TAlarmMng.h"

#include <QDir>

#include "ClockService.h"
#include "IniFile.h"
#include "TToolKit.h"

namespace {

const QString kCommon = QStringLiteral("common");
const QString kAlarm = QStringLiteral("alarm");
// The profit plug-in's line field of each kind; kind 1 is not on that line.
constexpr int kProfitLineField[4] = {4, -1, 0, 1};

} // namespace

TAlarmMng::TAlarmMng(std::function<QString()> accountFolder,
                     std::function<void(const QString& line, int hintType)> fire)
    : accountFolder_(std::move(accountFolder)), fire_(std::move(fire)) {}

QString TAlarmMng::IniPath() const {
    // The folder is asked for on every load and save, so the path follows what the callback
    // returns at that moment.
    return QDir(accountFolder_ ? accountFolder_() : QString())
        .filePath(QStringLiteral("alarm.ini"));
}

// Kind 0, comparison 4, threshold 5000 and name "low" give "0|4|5000|low". The triggered mark is
// not part of the text, so a loaded alarm starts out untriggered.
QString TAlarmMng::StoredText(const AlarmItem& item) {
    return QString::number(item.kind) + QLatin1Char('|') + QString::number(item.comparison) +
           QLatin1Char('|') + AlarmItem::NumberText(item.threshold) + QLatin1Char('|') + item.name;
}

// "1|0|2500.5|a|b" gives kind 1, comparison 0, threshold 2500.5 and name "a|b". Fewer than four
// fields or an unreadable number gives a default item whose kind is -1; it keeps its place in the
// list, but no value is looked up for it.
AlarmItem TAlarmMng::FromStoredText(const QString& text) {
    AlarmItem item;
    const QStringList fields = text.split(QLatin1Char('|'));
    if (fields.size() < 4)
        return item;
    bool kindOk = false;
    bool comparisonOk = false;
    bool thresholdOk = false;
    const int kind = fields[0].trimmed().toInt(&kindOk);
    const int comparison = fields[1].trimmed().toInt(&comparisonOk);
    const double threshold = fields[2].trimmed().toDouble(&thresholdOk);
    if (!kindOk || !comparisonOk || !thresholdOk)
        return item;
    // Ranges are not checked here: the value lookups skip an unknown kind, and Holds rejects an
    // unknown comparison.
    item.kind = kind;
    item.comparison = comparison;
    item.threshold = threshold;
    // A name may itself hold a '|'.
    item.name = fields.mid(3).join(QLatin1Char('|')).left(127);
    return item;
}

void TAlarmMng::LoadAlarms() {
    const IniFile ini(IniPath());
    QList<AlarmItem> loaded;
    const int count = ini.readInteger(kCommon, QStringLiteral("count"), 0);
    for (int i = 0; i < count; ++i)
        loaded.append(FromStoredText(ini.readString(kAlarm, QStringLiteral("item%1").arg(i))));
    // The items are already parsed, so the list is replaced in one step and a check sees either
    // the old list or the new one.
    const std::lock_guard lock(alarmsLock_);
    enable_ = ini.readBool(kCommon, QStringLiteral("enable"), false);
    hintType_ = ini.readInteger(kCommon, QStringLiteral("hintType"), 0);
    items_ = loaded;
}

bool TAlarmMng::SaveAlarms() {
    QList<AlarmItem> items;
    bool enable = false;
    int hintType = 0;
    {
        // Copies are taken so that the file is written without holding up checks that wait for the
        // lock.
        const std::lock_guard lock(alarmsLock_);
        items = items_;
        enable = enable_;
        hintType = hintType_;
    }
    IniFile ini(IniPath());
    // Old entries go first: after shrinking from five alarms to three, item3 and item4 would
    // otherwise stay behind. A failed erase counts as success if the section does not exist.
    bool written = ini.eraseSection(kAlarm) || !ini.sectionExists(kAlarm);
    // The write stands before "&& written" so that it is still tried after an earlier failure; the
    // lines below do the same.
    written = ini.writeInteger(kCommon, QStringLiteral("count"), int(items.size())) && written;
    written = ini.writeBool(kCommon, QStringLiteral("enable"), enable) && written;
    written = ini.writeInteger(kCommon, QStringLiteral("hintType"), hintType) && written;
    for (int i = 0; i < items.size(); ++i)
        written = ini.writeString(kAlarm, QStringLiteral("item%1").arg(i), StoredText(items[i])) &&
                  written;
    return written;
}

void TAlarmMng::FreeAlarms() {
    const std::lock_guard lock(alarmsLock_);
    // Only the memory copy is emptied; alarm.ini, the switch and the hint type stay as they are.
    items_.clear();
}

QList<AlarmItem> TAlarmMng::Items() const {
    const std::lock_guard lock(alarmsLock_);
    return items_;
}

bool TAlarmMng::Enabled() const {
    const std::lock_guard lock(alarmsLock_);
    return enable_;
}

int TAlarmMng::HintType() const {
    const std::lock_guard lock(alarmsLock_);
    return hintType_;
}

void TAlarmMng::Replace(const QList<AlarmItem>& items, bool enable, int hintType) {
    const std::lock_guard lock(alarmsLock_);
    items_ = items;
    enable_ = enable;
    hintType_ = hintType;
}

QString TAlarmMng::RecordLine(const AlarmItem& item, double value, const QString& time) {
    return QStringList{item.name,
                       AlarmItem::KindText(item.kind),
                       AlarmItem::ComparisonText(item.comparison),
                       AlarmItem::NumberText(item.threshold),
                       AlarmItem::NumberText(value),
                       time}
        .join(QLatin1Char('|'));
}

// Fires on the change from false to true. For "> 100", the values 90, 101, 105, 95, 102 fire at
// 101 and 102: 105 finds the mark set, and 95 clears it.
void TAlarmMng::CheckItem(AlarmItem& item, double value, QStringList& fired) const {
    if (!AlarmItem::Holds(item.comparison, value, item.threshold)) {
        item.triggered = 0;
        return;
    }
    if (item.triggered != 0)
        return;
    item.triggered = 1;
    fired.append(
        RecordLine(item, value,
                   ClockService::current().now().time().toString(QStringLiteral("HH:mm:ss zzz"))));
}

// valueOf runs under the lock, which is not recursive, so it must not call a method of this class
// that takes it.
void TAlarmMng::CheckAll(const std::function<std::optional<double>(int kind)>& valueOf) {
    QStringList fired;
    int hintType = 0;
    {
        const std::lock_guard lock(alarmsLock_);
        // While switched off, the triggered marks are left alone, not cleared.
        if (!enable_)
            return;
        hintType = hintType_;
        for (AlarmItem& item : items_)
            if (const std::optional<double> value = valueOf(item.kind))
                CheckItem(item, *value, fired);
    }
    // Outside the lock: the owner's handler may open windows or read the list.
    if (fire_)
        for (const QString& line : fired)
            fire_(line, hintType);
}

void TAlarmMng::CheckFundAlarms(const FundValues& values) {
    CheckAll([&](int kind) -> std::optional<double> {
        if (kind < 0 || kind >= int(values.size()))
            return std::nullopt;
        return values[std::size_t(kind)];
    });
}

void TAlarmMng::CheckProfitAlarms(const QString& fundLine) {
    // For "12.5|-3|0|0|1,000.00", kind 2 reads 12.5, kind 3 reads -3 and kind 0 reads the fifth
    // field as 1000 once its separator is removed.
    const QStringList fields = fundLine.split(QLatin1Char('|'));
    CheckAll([&](int kind) -> std::optional<double> {
        // The line carries no available funds: such an alarm is left as it is.
        const int field = kind >= 0 && kind < 4 ? kProfitLineField[kind] : -1;
        if (field < 0)
            return std::nullopt;
        const std::string plain =
            TToolKit::RemoveThousandsSeparators(fields.value(field).trimmed().toStdString());
        bool ok = false;
        const double value = QString::fromStdString(plain).toDouble(&ok);
        // A missing or unreadable field counts as 0, not as "no value", so the alarm is still
        // compared.
        return ok ? value : 0.0;
    });
}
