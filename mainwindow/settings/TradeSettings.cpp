/*
 * Loads the account's trading options from MyTrade.ini and copies a part of them into the operator
 * record. Tables drive both directions: one set ties an ini key and its default to a member of
 * TradeSettings, the other ties a member to a byte offset in TROperator. load first has the ini
 * file created, then runs the tables, and only after that applies the limits and overrides, since
 * the table loops would overwrite them. applyTo works from the members alone and relies on the
 * range that load has given WithDrawAllType.
 */
#include "TradeSettings.h"

#include <climits>
#include <cstring>

#include "IniFile.h"
#include "OperatorRecord.h"
#include "TradeIniFile.h"

namespace {

const char* const kTradeParam = "Param";

// One yes/no option: where it stands in the ini file, its default, and the member that receives
// it. The member pointer lets a single loop in load fill all rows, so a new option needs just a
// member and a row.
struct BoolKey {
    const char* section;
    const char* key;
    bool defaultValue;
    bool TradeSettings::*field;
};

// The same for whole numbers. Rows carry no range; a value that needs limits gets them in load
// after the loop, as FlashShowTime does.
struct IntKey {
    const char* section;
    const char* key;
    int defaultValue;
    int TradeSettings::*field;
};

// In the order the window reads them.
const BoolKey kBoolKeys[] = {
    {kTradeParam, "DonotClearLastEntrustData", false, &TradeSettings::DonotClearLastEntrustData},
    {kTradeParam, "DlClickWithDrawShowMessageBox", true,
     &TradeSettings::DlClickWithDrawShowMessageBox},
    {kTradeParam, "ConfirmEntrust", false, &TradeSettings::ConfirmEntrust},
    {kTradeParam, "ShowTotalHolds", false, &TradeSettings::ShowTotalHolds},
    {kTradeParam, "EntrustShowHold", false, &TradeSettings::EntrustShowHold},
    {kTradeParam, "MainShowCanWithDraw", false, &TradeSettings::MainShowCanWithDraw},
    {kTradeParam, "查持仓区分投机套保", false, &TradeSettings::DistinguishHedge},
    {kTradeParam, "UseSoundHint", false, &TradeSettings::UseSoundHint},
    {kTradeParam, "UPDOWNTAB", true, &TradeSettings::UPDOWNTAB},
    {kTradeParam, "LEFTRIGHTTAB", false, &TradeSettings::LEFTRIGHTTAB},
    {kTradeParam, "UseAutoLock", false, &TradeSettings::UseAutoLock},
    {kTradeParam, "DopOpenNeedConfirm", true, &TradeSettings::DopOpenNeedConfirm},
    {kTradeParam, "QuickDropOpenNeedConfirm", true, &TradeSettings::QuickDropOpenNeedConfirm},
    {kTradeParam, "ShfeMOrderToHLPrice", false, &TradeSettings::ShfeMOrderToHLPrice},
    {kTradeParam, "OpenDropTodayAndHis", false, &TradeSettings::OpenDropTodayAndHis},
    {kTradeParam, "AutoJumpToQuery", false, &TradeSettings::AutoJumpToQuery},
    {kTradeParam, "MiniToTray", false, &TradeSettings::MiniToTray},
    {kTradeParam, "ShowNameOnTask", true, &TradeSettings::ShowNameOnTask},
    {kTradeParam, "UsePreEntrust", false, &TradeSettings::UsePreEntrust},
    {kTradeParam, "QuickDropNeedConfirm", true, &TradeSettings::QuickDropNeedConfirm},
    {kTradeParam, "ShowErrorMsg", false, &TradeSettings::ShowErrorMsg},
    {"PriceLink", "UseHQFlash", false, &TradeSettings::UseHQFlash},
    {"PriceLink", "UseQuotationNet", true, &TradeSettings::UseQuotationNet},
    {kTradeParam, "ShowInfoHint", true, &TradeSettings::ShowInfoHint},
    {kTradeParam, "ShowStatus", true, &TradeSettings::ShowStatus},
    {kTradeParam, "ShowToolBar", true, &TradeSettings::ShowToolBar},
    {kTradeParam, "LockToolBar", false, &TradeSettings::LockToolBar},
    {kTradeParam, "SHFirstCloseToday", true, &TradeSettings::SHFirstCloseToday},
    {kTradeParam, "AutoFillClosing", false, &TradeSettings::AutoFillClosing},
    {kTradeParam, "MarketOrder", false, &TradeSettings::MarketOrder},
    {kTradeParam, "SimpleEntrustPanel", false, &TradeSettings::SimpleEntrustPanel},
    {"Quotation", "UseQuoSound", false, &TradeSettings::UseQuoSound},
    {kTradeParam, "ShowLevelPrice", false, &TradeSettings::ShowLevelPrice},
    {kTradeParam, "WithdrawOnlyPrice", false, &TradeSettings::WithdrawOnlyPrice},
    {kTradeParam, "DbFastClose", false, &TradeSettings::DbFastClose},
    {kTradeParam, "AutoToStable", false, &TradeSettings::AutoToStable},
    {kTradeParam, "FastLockHold", false, &TradeSettings::FastLockHold},
    {kTradeParam, "AutoCommToNormal", false, &TradeSettings::AutoCommToNormal},
    {kTradeParam, "HideBuySalePrice", false, &TradeSettings::HideBuySalePrice},
    {kTradeParam, "UseCancel", false, &TradeSettings::UseCancel},
    {kTradeParam, "FillEntrust", false, &TradeSettings::FillEntrust},
    {kTradeParam, "FollowAsLastPrice", false, &TradeSettings::FollowAsLastPrice},
    {kTradeParam, "EnableExchCode", false, &TradeSettings::EnableExchCode},
};

// The defaults here are passed on unchanged, so a default must itself lie within whatever limit
// load applies later: 500 for FlashShowTime is above its minimum of 100.
const IntKey kIntKeys[] = {
    {kTradeParam, "FlashEntrustPrice", 0, &TradeSettings::FlashEntrustPrice},
    {kTradeParam, "HoldFHeight", 145, &TradeSettings::HoldFHeight},
    {"EntrustOrder", "Style", 1, &TradeSettings::EntrustOrderStyle},
    {kTradeParam, "SoundTimes", 1, &TradeSettings::SoundTimes},
    {kTradeParam, "DropOpenType", 0, &TradeSettings::DropOpenType},
    {"PriceLink", "FlashShowTime", 500, &TradeSettings::FlashShowTime},
    {kTradeParam, "MainMenuW", 320, &TradeSettings::MainMenuW},
    {"HoldProfitLose", "Profit", 255, &TradeSettings::ProfitColor},
    {"HoldProfitLose", "Lose", 32768, &TradeSettings::LoseColor},
    {kTradeParam, "FundHold", 0, &TradeSettings::FundHold},
    {"AlphaBlend", "AlphaBlend", 0, &TradeSettings::AlphaBlend},
    {"AlphaBlend", "AlphaBlendValue", 50, &TradeSettings::AlphaBlendValue},
    {kTradeParam, "NormalDefaultKp", 0, &TradeSettings::NormalDefaultKp},
};

// Where each setting lands in the operator record.
struct RecordByte {
    // The target must be a field one byte wide, because applyTo writes exactly one byte at the
    // offset.
    bool TradeSettings::*field;
    std::size_t offset;
};
// Options without a row, such as ShowTotalHolds or UseHQFlash, stay in TradeSettings and do not
// reach the record. UseHexlune and UseQuickMode have rows here although load reads them outside
// the key table.
const RecordByte kRecordBytes[] = {
    {&TradeSettings::UseHexlune, offsetof(TROperator, UseHexlune)},
    {&TradeSettings::UseQuickMode, offsetof(TROperator, UseQuickMode)},
    {&TradeSettings::DonotClearLastEntrustData, offsetof(TROperator, DonotClearLastEntrustData)},
    {&TradeSettings::DlClickWithDrawShowMessageBox,
     offsetof(TROperator, DlClickWithDrawShowMessageBox)},
    {&TradeSettings::ConfirmEntrust, offsetof(TROperator, ConfirmEntrust)},
    {&TradeSettings::UseSoundHint, offsetof(TROperator, UseSoundHint)},
    {&TradeSettings::UPDOWNTAB, offsetof(TROperator, UPDOWNTAB)},
    {&TradeSettings::LEFTRIGHTTAB, offsetof(TROperator, LEFTRIGHTTAB)},
    {&TradeSettings::UseAutoLock, offsetof(TROperator, UseAutoLock)},
    {&TradeSettings::DopOpenNeedConfirm, offsetof(TROperator, DopOpenNeedConfirm)},
    {&TradeSettings::QuickDropOpenNeedConfirm, offsetof(TROperator, QuickDropOpenNeedConfirm)},
    {&TradeSettings::ShfeMOrderToHLPrice, offsetof(TROperator, ShfeMOrderToHLPrice)},
    {&TradeSettings::OpenDropTodayAndHis, offsetof(TROperator, OpenDropTodayAndHis)},
    {&TradeSettings::AutoJumpToQuery, offsetof(TROperator, AutoJumpToQuery)},
    {&TradeSettings::MiniToTray, offsetof(TROperator, MiniToTray)},
    {&TradeSettings::ShowNameOnTask, offsetof(TROperator, ShowNameOnTask)},
    {&TradeSettings::UsePreEntrust, offsetof(TROperator, UsePreEntrust)},
    {&TradeSettings::QuickDropNeedConfirm, offsetof(TROperator, QuickDropNeedConfirm)},
    {&TradeSettings::ShowErrorMsg, offsetof(TROperator, ShowErrorMsg)},
    {&TradeSettings::SHFirstCloseToday, offsetof(TROperator, SHFirstCloseToday)},
    {&TradeSettings::AutoFillClosing, offsetof(TROperator, AutoFillClosing)},
    {&TradeSettings::MarketOrder, offsetof(TROperator, MarketOrder)},
    {&TradeSettings::SimpleEntrustPanel, offsetof(TROperator, SimpleEntrustPanel)},
    {&TradeSettings::WithdrawOnlyPrice, offsetof(TROperator, WithdrawOnlyPrice)},
    {&TradeSettings::DbFastClose, offsetof(TROperator, DbFastClose)},
    {&TradeSettings::AutoToStable, offsetof(TROperator, AutoToStable)},
    {&TradeSettings::FastLockHold, offsetof(TROperator, FastLockHold)},
    {&TradeSettings::AutoCommToNormal, offsetof(TROperator, AutoCommToNormal)},
    {&TradeSettings::HideBuySalePrice, offsetof(TROperator, HideBuySalePrice)},
    {&TradeSettings::UseCancel, offsetof(TROperator, UseCancel)},
    {&TradeSettings::FillEntrust, offsetof(TROperator, FillEntrust)},
    {&TradeSettings::FollowAsLastPrice, offsetof(TROperator, FollowAsLastPrice)},
    {&TradeSettings::EnableExchCode, offsetof(TROperator, EnableExchCode)},
};

// The target must be a four-byte integer field, because applyTo copies an std::int32_t to the
// offset.
struct RecordInt {
    int TradeSettings::*field;
    std::size_t offset;
};
// AutoLockSeconds has no row in the key table: load derives it from the AutoLockTime minutes.
const RecordInt kRecordInts[] = {
    {&TradeSettings::SoundTimes, offsetof(TROperator, SoundTimes)},
    {&TradeSettings::AutoLockSeconds, offsetof(TROperator, AutoLockSeconds)},
    {&TradeSettings::DropOpenType, offsetof(TROperator, DropOpenType)},
    {&TradeSettings::FundHold, offsetof(TROperator, FundHold)},
    {&TradeSettings::NormalDefaultKp, offsetof(TROperator, NormalDefaultKp)},
};

// The ini keys of one exchange's opening and closing time, each with the text used as its default.
struct ExchangeTimeKey {
    const char* open;
    const char* openDefault;
    const char* close;
    const char* closeDefault;
};
// Row i fills openTimes[i] and closeTimes[i], so the order of the rows is the index that readers
// of those arrays see. The last row differs in its defaults: 09:15 becomes 33300000 ms and 15:15
// becomes 54900000 ms.
const ExchangeTimeKey kExchangeTimes[] = {
    {"ZZOT", "09:00", "ZZCT", "15:00"},
    {"DLOT", "09:00", "DLCT", "15:00"},
    {"SHOT", "09:00", "SHCT", "15:00"},
    {"ZJOT", "09:15", "ZJCT", "15:15"},
};

// Decodes as UTF-8 because one key of the table is Chinese; a Latin-1 conversion would produce a
// different key and miss the stored value.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Entry i supplies statusColors[i], so moving a row moves its colour to another index: ColorCancel
// is entry 7. The number is the default for a key without a stored value.
const std::array<TradeSettings::ColorKey, 17> TradeSettings::kStatusColorKeys = {{
    {"ColorWithDrawAbolish", 0},
    {"ColorNotReport", 16711680},
    {"ColorWaitReport", 8388736},
    {"ColorReported", 32768},
    {"ColorReportedWaitCancel", 0},
    {"ColorPartOverWaitCancel", 0},
    {"ColorPartCancel", 0},
    {"ColorCancel", 255},
    {"ColorPartOver", 0},
    {"ColorAllOver", 32768},
    {"ColorAbolish", 0},
    {"ColorReporting", 0},
    {"ColorWaitCancel", 0},
    {"ColorCancelling", 0},
    {"ColorWaitCheck", 0},
    {"ColorChecked", 0},
    {"ColorCheckError", 0},
}};

// Built once at start-up: indexes 0 to 9 are the digits, 10 is "A" and 35 is "Z". The same index
// addresses the hexlune and quickMode entries, and each text is also the ini key.
const std::array<QString, 36> TradeSettings::kShortcutKeys = [] {
    std::array<QString, 36> keys;
    for (int i = 0; i < 10; ++i)
        keys[i] = QString(QChar('0' + i));
    for (int i = 0; i < 26; ++i)
        keys[10 + i] = QString(QChar('A' + i));
    return keys;
}();

// Turns "hours:minutes" into milliseconds: "09:15" gives 9 * 3600000 + 15 * 60000 = 33300000.
// Anything but two whole numbers around a single colon gives -1, so "09:15:00" does too.
int TradeSettings::exchangeTime(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return -1;
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = parts.at(0).trimmed().toInt(&hoursOk);
    const int minutes = parts.at(1).trimmed().toInt(&minutesOk);
    if (!hoursOk || !minutesOk)
        return -1;
    // The sum is made in 64 bits so that it can be compared with the int range before narrowing:
    // "600:00" is 2160000000, above INT_MAX, and gives -1.
    const qint64 ms = qint64(hours) * 3600000 + qint64(minutes) * 60000;
    return ms < INT_MIN || ms > INT_MAX ? -1 : int(ms);
}

void TradeSettings::SaveShortcutList(const TradeIniFile& tradeIni, const QString& section,
                                     const QStringList& entries) {
    // All 36 keys are written on each call. With three entries, keys 0 to 2 get them and the rest
    // are stored empty, which clears what an earlier, longer list left behind; entries past the
    // 36th are ignored.
    for (std::size_t i = 0; i < kShortcutKeys.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        tradeIni.WriteTradeIniString(section, kShortcutKeys[i],
                                     at < entries.size() ? entries[at] : QString());
    }
}

TradeSettings TradeSettings::load(const TradeIniFile& tradeIni, bool englishInterface) {
    // Has to come before the reads: it brings in the values of Default.ini for a new account and
    // makes the stored sound paths absolute.
    tradeIni.CreateTradeIni();
    const IniFile ini(tradeIni.path());
    TradeSettings s;
    const QString param = u(kTradeParam);

    s.UseHexlune = ini.readBool(param, QStringLiteral("UseHexlune"), false);
    s.UseQuickMode = ini.readBool(param, QStringLiteral("UseQuickMode"), false);
    // The two modes exclude each other and UseHexlune wins. The correction is also stored, so the
    // file agrees with the settings at the next load.
    if (s.UseHexlune && s.UseQuickMode) {
        s.UseQuickMode = false;
        tradeIni.WriteTradeIniBool(param, QStringLiteral("UseQuickMode"), false);
    }
    // Both lists are read whichever mode is on, so each is filled even while its mode is off.
    for (std::size_t i = 0; i < kShortcutKeys.size(); ++i) {
        s.hexlune[i] = ini.readString(QStringLiteral("Hexlune"), kShortcutKeys[i]);
        s.quickMode[i] = ini.readString(QStringLiteral("QuickMode"), kShortcutKeys[i]);
    }

    for (const BoolKey& k : kBoolKeys)
        s.*k.field = ini.readBool(u(k.section), u(k.key), k.defaultValue);
    for (const IntKey& k : kIntKeys)
        s.*k.field = ini.readInteger(u(k.section), u(k.key), k.defaultValue);
    // Must follow the table loop, which would set the stored value again. The file keeps the
    // user's choice, so it returns when the interface is not English.
    if (englishInterface)
        s.ShowTotalHolds = false;

    const int lockMinutes = ini.readInteger(param, QStringLiteral("AutoLockTime"), 5);
    // Minutes become seconds, at least 60 and at most INT_MAX: 5 gives 300, 0 or a negative number
    // gives 60. The product is 64-bit because more than 35791394 minutes would overflow an int.
    s.AutoLockSeconds = int(qBound<qint64>(60, qint64(lockMinutes) * 60, qint64(INT_MAX)));
    // Raises a shorter time to 100: a stored 30 becomes 100, the default 500 stays.
    s.FlashShowTime = qMax(100, s.FlashShowTime);

    bool numeric = false;
    const int withdrawAll =
        ini.readString(param, QStringLiteral("WithDrawAllType")).trimmed().toInt(&numeric);
    // The record has one byte for this value. A number outside 0 to 255 becomes 0 here; otherwise
    // the cast in applyTo would turn 300 into 44. Empty or non-numeric text gives 0 as well.
    s.WithDrawAllType = numeric && withdrawAll >= 0 && withdrawAll <= 255 ? withdrawAll : 0;

    for (std::size_t i = 0; i < kStatusColorKeys.size(); ++i)
        s.statusColors[i] =
            ini.readInteger(QStringLiteral("EntrustStatusColor"), u(kStatusColorKeys[i].key),
                            kStatusColorKeys[i].defaultColor);

    // One index serves the sound and its time: sounds[0] is EntrustOKSound and entrustOKTimes[0]
    // comes from EntrustOKTime1, since the key numbers start at 1.
    for (std::size_t i = 0; i < TradeIniFile::kSoundKeys.size(); ++i) {
        const auto& sound = TradeIniFile::kSoundKeys[i];
        s.sounds[i] =
            ini.readString(param, u(sound.key), tradeIni.inProgramFolder(u(sound.defaultPath)));
        s.entrustOKTimes[i] =
            ini.readInteger(param, QStringLiteral("EntrustOKTime%1").arg(i + 1), 0);
    }
    const QString quotation = QStringLiteral("Quotation");
    s.OpenSound = ini.readString(quotation, QStringLiteral("OpenSound"));
    s.CloseSound = ini.readString(quotation, QStringLiteral("CloseSound"));
    for (std::size_t i = 0; i < std::size(kExchangeTimes); ++i) {
        const ExchangeTimeKey& t = kExchangeTimes[i];
        // The default text goes through the same conversion as a stored one. A stored text that
        // cannot be converted leaves -1 and is not replaced by the default.
        s.openTimes[i] = exchangeTime(ini.readString(quotation, u(t.open), u(t.openDefault)));
        s.closeTimes[i] = exchangeTime(ini.readString(quotation, u(t.close), u(t.closeDefault)));
    }
    return s;
}

void TradeSettings::applyTo(OperatorRecord& operatorRecord) const {
    // The record is addressed as raw bytes so that the tables can reach its fields by offset. No
    // text field is written here; those go through OperatorRecord::setText.
    auto* bytes = reinterpret_cast<unsigned char*>(&operatorRecord.record());
    for (const RecordByte& b : kRecordBytes)
        bytes[b.offset] = this->*b.field ? 1 : 0;
    for (const RecordInt& i : kRecordInts) {
        const std::int32_t value = this->*i.field;
        // The record is packed, so an int field may lie at an unaligned address; copying its bytes
        // avoids a direct int store there.
        std::memcpy(bytes + i.offset, &value, sizeof value);
    }
    // The record's flag is the reverse of the setting: style 0 sets it to 1, any other style, the
    // default 1 included, clears it.
    bytes[offsetof(TROperator, HorizontalEntrustPanel)] = EntrustOrderStyle == 0 ? 1 : 0;
    // load has kept the value within 0 to 255, so the cast loses nothing; a value assigned
    // elsewhere must keep to that range.
    bytes[offsetof(TROperator, WithDrawAllType)] = static_cast<unsigned char>(WithDrawAllType);
}
