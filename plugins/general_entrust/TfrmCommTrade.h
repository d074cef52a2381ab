#pragma once

#include <atomic>
#include <cstdint>

#include <QStringList>
#include <QWidget>

#include "ContractChecksAsked.h"
#include "TPreParePack.h"
#include "TRCThreadManager.h"

class DropDownComboBox;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScrollingPanel;
class TBizUnpacker;
class UpDownButtons;
struct CommEntrustRecord;
struct PluginUserInfo;
struct TDLLInitParam;

// The general entrust window "通用委托": a narrow order-entry column inside the
// host's order panel for limit, market, take-profit, stop-loss, spread and swap
// orders. Controls carry the system's names; the marks the system keeps with its
// controls are their Tag and Hint (ControlTag). Everything runs on the UI thread,
// except SetTradeLinkDown and the answer queue, which the host reaches from its
// link thread.
class TfrmCommTrade : public QWidget {
    Q_OBJECT
public:
    // The quoted contract of the last successful contract check.
    struct QuotedContract {
        QString code;
        double upLimit = 0;
        double downLimit = 0;
    };
    // The combination contract of the last successful 1054 answer.
    struct ArbitContract {
        QString code;
        QString status;
        double priceStep = 0;
        double upLimit = 0;
        double downLimit = 0;
    };

    explicit TfrmCommTrade(QWidget* parent = nullptr);
    ~TfrmCommTrade() override;

    // Set-up by LoadDLLModule and teardown by UnLoadDLLModule.
    void SetRecords(PluginUserInfo* userInfo, TDLLInitParam* initParam);
    void InitPlugin();
    void FreePlugin();
    void SetParentControl(QWidget* parent) { parentControl_ = parent; }
    // The parent's current height and width (host command -1).
    void FitToParent();
    // The fields' area as high as the fields (0: as before) where the window has room for
    // every order type's, else all the room; the buttons right below it, the hint after them.
    void FitInputArea(int fieldsHeight);
    // The condition box as wide as its widest condition, where the fields' row has room:
    // first on to the row's end before the scroll bar, then back to its own caption.
    void FitConditionBox();
    TTradeAnswerThreadProc* AnswerThread() const { return threads_.AnswerThread(); }
    // Host command -2023, any thread.
    void SetTradeLinkDown(bool down) { tradeLinkDown_.store(down); }
    bool TradeLinkDown() const { return tradeLinkDown_.load(); }
    // Message MsgPluginShortcutLists: the host's list variables.
    void SetShortcutLists(const QStringList* shortcuts, const QStringList* quickModes);
    QString AccountFolder() const { return accountFolder_; }

    // The window's first showing: translation, settings, the first order type.
    void FormShow();
    void ReloadSettings();
    void LoadTradeSettings();
    void LoadPriceLink();
    void ClearEntry();
    void FillFromQuote(const QString& text);
    void FillFromPosition(const QString& text);
    void FillFromParkedOrder(const QString& text);
    void FillTradingCodes(const QString& exchange);
    void ShowHint(const QString& text);
    // Host message line: level 0 -2000, level 1 -2001.
    void ShowMessageLine(int level, const QString& text);
    // A message for the host (-2006) with the time stamp in front.
    void SendPluginMessage(int flag, const QString& text);
    void ShowQuoteHint(TBizUnpacker* answer);
    void ApplyPriceLink();

    // Senders through the host.
    void SendCheckCode(const QString& code);
    void SendArbitQuery(const QString& firstCode, const QString& secondCode);
    void SendOrder(const CommEntrustRecord& record);
    PluginRequestHead RequestHead() const;
    // True when an order has left since the last contract check was asked: that check's
    // answer then puts no price into the box, which the next click would send unseen.
    bool OrderSentSinceCheck() const { return orderSentSinceCheck_; }
    // The contract checks asked and still waiting for their answers.
    ContractChecksAsked<>& ContractChecks() { return contractChecks_; }

    // The order button "下单" and the parked-order button "埋单".
    void btnEntrustClick();
    void btnPreEntrustClick();
    bool ValidateOrder(CommEntrustRecord& record);
    // The box that tells the trader the trade link is down.
    void WarnLinkDown();
    bool ConfirmOrder(const CommEntrustRecord& record);
    bool CheckLimitOrder(CommEntrustRecord& record);
    bool CheckMarketOrder(CommEntrustRecord& record);
    bool CheckTakeProfitOrder(CommEntrustRecord& record);
    bool CheckStopLossOrder(CommEntrustRecord& record);
    bool CheckSpreadOrder(CommEntrustRecord& record);
    bool CheckSwapOrder(CommEntrustRecord& record);
    // The confirmation pieces joined by "|" and the order-log line, both in the interface
    // language; the pieces they share: code, trading code, side and hedge, open/close,
    // prices, lots, and the order kind last.
    QString ConfirmationText(const CommEntrustRecord& record) const;
    QString OrderLogText(const CommEntrustRecord& record) const;
    QStringList OrderPieces(const CommEntrustRecord& record) const;

    // Event handlers a test or the host commands reach directly.
    void cbbOrderTypeChange();
    void rgOrderTypeClick(int index);
    void cbbEntrustCodeEnter();
    void cbbEntrustCodeChange(QComboBox* box);
    void cbbEntrustCodeDropDown(QComboBox* box);
    void cbbEntrustCodeExit();
    void cbbEntrustCode2Exit();
    void cbbEntrustBSChange();
    void cbbEntrustKPChange();
    void lblHedgeClick();
    void udEntrustPriceClick(bool up);
    void udSpringPriceClick(bool up);
    void udEntrustAmountClick(bool up);
    void udMinVolumeClick(bool up);
    void edtPriceExit(QLineEdit* edit);
    void cbbEntrustConditionChange();
    void cbbBusinTypeChange();
    void cbbBusinTypeCloseUp();
    void chkShowLevelPriceClick();
    void RefreshConditions(const QString& exchange);
    // The open/close box's close-today items (ShowCloseTodayItems) in this window's words.
    void SetCloseTodayItems(bool todayApart);
    // The key-down handler of every input control; the key is 0 when used up.
    void InputKeyDown(QWidget* control, int& key, Qt::KeyboardModifiers modifiers);
    // The key-press filters of the stepped edits; false refuses the character.
    bool AcceptsChar(QLineEdit* edit, QChar c) const;

    // The order type 1 to 6 of the list.
    int OrderType() const;
    // The contract-list line of a code ("," + code + "," in upper case), or empty.
    QString ContractLineOf(const QString& code) const;
    QString NormalizeCode(const QString& code) const;
    int TradingDate() const;
    bool ConfirmEntrustSet() const;

    // Settings read from MyTrade.ini [Param].
    struct Options {
        bool UPDOWNTAB = true;
        bool LEFTRIGHTTAB = false;
        bool DonotClearLastEntrustData = false;
        bool UseHexlune = false;
        bool UseQuickMode = false;
        bool UsePreEntrust = false;
        bool AutoJumpToQuery = false;
        bool SHFirstCloseToday = true;
        bool OpenDropTodayAndHis = false;
        bool UsePriceLink = true;
    };
    Options options;
    QStringList defaultAmounts;
    QuotedContract quoted;
    ArbitContract arbit;
    QString validDateText; // "YYYY-MM-DD"

    // Controls, named as the system names them.
    QCheckBox* chkShowLevelPrice;
    QGroupBox* rgOrderType;
    QButtonGroup* rgOrderTypeButtons;
    QLabel* lbl3;
    DropDownComboBox* cbbOrderType;
    ScrollingPanel* scrInput; // scrolls the fields where the window is too low for them
    QFrame* pnlInput;
    QLabel* lblEntrustCode;
    DropDownComboBox* cbbEntrustCode;
    QLabel* lblEntrustCode2;
    DropDownComboBox* cbbEntrustCode2;
    QLabel* lblFutuAccount;
    DropDownComboBox* cbbFutuAccount;
    QLabel* lblEntrustBS;
    QComboBox* cbbEntrustBS;
    QCheckBox* chkHedge;
    QLabel* lblHedge;
    QLabel* lblEntrustKP;
    QComboBox* cbbEntrustKP;
    QLabel* lblEntrustPrice;
    QLineEdit* edtEntrustPrice;
    UpDownButtons* udEntrustPrice;
    QLabel* lblSpringPrice;
    QLineEdit* edtSpringPrice;
    UpDownButtons* udSpringPrice;
    QLabel* lblEntrustAmount;
    QLineEdit* edtEntrustAmount;
    UpDownButtons* udEntrustAmount;
    QLabel* lblEntrustCondition;
    DropDownComboBox* cbbEntrustCondition;
    QLabel* lblValidDate;
    QDateEdit* dtpValidDate;
    QLabel* lblBusinType;
    DropDownComboBox* cbbBusinType;
    QLabel* lblMinVolume;
    QLineEdit* edtMinVolume;
    UpDownButtons* udMinVolume;
    QPushButton* btnEntrust;
    QPushButton* btnPreEntrust;
    QFrame* pnlHint;
    QPlainTextEdit* mmoHint;
    QAction* mniNClearData;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window handed the keys (no Tab or click stops on the window itself) gives them to
    // the code box, where it opens.
    void focusInEvent(QFocusEvent* event) override;

private:
    void ApplyEnglishLayout();
    // The hint's least height: its lines whole inside its frame.
    int HintHeight() const;
    // The right edge of what the fields' area shows beside its scroll bar.
    int FieldsRight() const;
    void BuildControls();
    void ConnectEvents();
    void ApplySideColours();
    // The side mark and colours follow the side list; true when the mark changed.
    bool RefreshSideMark();
    void StepPrice(QLineEdit* edit, bool up, bool trigger);
    void StepLots(QLineEdit* edit, bool up, const QString& fault);
    // The order-type, condition and volume-type lists show their items in the hint.
    void ShowListInHint(QComboBox* box);
    void ExpandQuickCode(QComboBox* box);
    const QStringList* ShortcutSource() const;

    PluginUserInfo* userInfo_ = nullptr;
    TDLLInitParam* initParam_ = nullptr;
    QWidget* parentControl_ = nullptr;
    int fieldsHeight_ = 270;
    std::atomic<bool> tradeLinkDown_{false};
    QString accountFolder_;
    TRCThreadManager threads_;
    const QStringList* shortcutContracts_ = nullptr;
    const QStringList* quickModes_ = nullptr;
    bool shown_ = false;
    bool orderSentSinceCheck_ = false;
    ContractChecksAsked<> contractChecks_;
};
