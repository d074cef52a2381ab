#pragma once

#include <array>

#include <QString>
#include <QStringList>

class IniFile;
class OperatorRecord;
class TradeIniFile;

// The account's preferences from MyTrade.ini, with the defaults applied at the
// reader. The record's share goes into TROperator through applyTo; the rest is
// for the window to apply.
class TradeSettings {
public:
    bool UseHexlune = false;
    bool UseQuickMode = false;
    // [Hexlune] and [QuickMode] under the keys "0".."9", "A".."Z".
    std::array<QString, 36> hexlune;
    std::array<QString, 36> quickMode;
    bool DonotClearLastEntrustData = false;
    bool DlClickWithDrawShowMessageBox = true;
    bool ConfirmEntrust = false;
    int FlashEntrustPrice = 0; // 0 "固定价", 1 "跟随价", others leave the label
    bool ShowTotalHolds = false;
    int HoldFHeight = 145;
    bool EntrustShowHold = false;
    bool MainShowCanWithDraw = false;
    bool DistinguishHedge = false; // "查持仓区分投机套保"
    int EntrustOrderStyle = 1;     // [EntrustOrder] Style
    bool UseSoundHint = false;
    int SoundTimes = 1;
    bool UPDOWNTAB = true;
    bool LEFTRIGHTTAB = false;
    bool UseAutoLock = false;
    int AutoLockSeconds = 300; // AutoLockTime minutes x 60, at least 60
    bool DopOpenNeedConfirm = true;
    bool QuickDropOpenNeedConfirm = true;
    bool ShfeMOrderToHLPrice = false;
    bool OpenDropTodayAndHis = false;
    bool AutoJumpToQuery = false;
    int DropOpenType = 0;
    bool MiniToTray = false;
    bool ShowNameOnTask = true;
    bool UsePreEntrust = false;
    bool QuickDropNeedConfirm = true;
    bool ShowErrorMsg = false;
    // [EntrustStatusColor], decimal BGR, in the order of kStatusColorKeys.
    std::array<int, 17> statusColors{};
    int FlashShowTime = 500; // [PriceLink], at least 100
    bool UseHQFlash = false;
    bool UseQuotationNet = true;
    bool ShowInfoHint = true;
    bool ShowStatus = true;
    bool ShowToolBar = true;
    bool LockToolBar = false;
    int MainMenuW = 320;
    bool SHFirstCloseToday = true;
    bool AutoFillClosing = false;
    bool MarketOrder = false;
    bool SimpleEntrustPanel = false;
    int WithDrawAllType = 0;
    int ProfitColor = 255; // [HoldProfitLose] Profit
    int LoseColor = 32768; // [HoldProfitLose] Lose
    // EntrustOKSound, EntrustFalseSound, RealBackSound, WithDrawSound.
    std::array<QString, 4> sounds;
    std::array<int, 4> entrustOKTimes{};
    bool UseQuoSound = false; // [Quotation]
    QString OpenSound;
    QString CloseSound;
    // Opening and closing times of Zhengzhou, Dalian, Shanghai and the financial
    // exchange, in ms after midnight, -1 for none.
    std::array<int, 4> openTimes{};
    std::array<int, 4> closeTimes{};
    int FundHold = 0;
    bool ShowLevelPrice = false;
    bool WithdrawOnlyPrice = false;
    bool DbFastClose = false;
    bool AutoToStable = false;
    int AlphaBlend = 0;       // [AlphaBlend]
    int AlphaBlendValue = 50; // the transparency slider's minimum
    int NormalDefaultKp = 0;
    bool FastLockHold = false;
    bool AutoCommToNormal = false;
    bool HideBuySalePrice = false;
    bool UseCancel = false;
    bool FillEntrust = false;
    bool FollowAsLastPrice = false;
    bool EnableExchCode = false;

    // Reads MyTrade.ini (created from Default.ini first when missing). When both
    // shortcut modes are set, UseQuickMode is turned off and written back.
    static TradeSettings load(const TradeIniFile& tradeIni, bool englishInterface);
    // All 36 keys of a shortcut section ("0"-"9", "A"-"Z"), a free key with an empty value.
    static void SaveShortcutList(const TradeIniFile& tradeIni, const QString& section,
                                 const QStringList& entries);

    void applyTo(OperatorRecord& operatorRecord) const;

    // "H:M" as ms after midnight; anything but exactly two numbers gives -1.
    static int exchangeTime(const QString& text);

    struct ColorKey {
        const char* key;
        int defaultColor;
    };
    static const std::array<ColorKey, 17> kStatusColorKeys;
    static const std::array<QString, 36> kShortcutKeys;
};
