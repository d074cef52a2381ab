#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "AgentPageRoles.h"
#include "CombineOrder.h"
#include "TfrmEntrustDetail.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class StringGrid;
class TBizUnpacker;
class TFrameLevelPrice;
struct THqData;

// The order panel of the agent window: the order for a group or one client account,
// its contract and price checks with the server, the validation into one CombineOrder,
// the optional preview of the members' shares and the sending as one 1026; and the
// fills of the panel from the price link, the host's quotes, the level frame and a
// position row. UI thread.
class AgentOrderEntry : public QObject {
    Q_OBJECT
public:
    explicit AgentOrderEntry(const AgentPageRoles& roles);

    // The panel's fields into the window's order panel.
    void Build();

    enum class Mode { Group = 0, Personal = 1 };
    Mode EntryMode() const;
    // The order target: the text of the target box up to its first blank.
    QString Target() const;

    // The target box refilled for the mode (groups, or client accounts).
    void FillGroupCombo();
    void rgEntrustTypeClick();
    void VerificationFinished();

    // Requests of the panel (synchronous through the host).
    void CheckContract(const QString& code, const std::string& account,
                       const std::string& password);
    void CheckPrice(const QString& code, const QString& bs, const std::string& password,
                    const std::string& account, const QString& hedge, const QString& price,
                    const QString& kp);
    // Answers.
    void OnCheckCode(TBizUnpacker& reader, int returnCode);
    void OnCheckPrice(TBizUnpacker& reader, int returnCode);
    void OnGroupOrder(TBizUnpacker& reader, int returnCode);

    // The validation: true when the record is complete and the order may go.
    bool ValidateOrder(CombineOrder& order);
    void btnEntrustClick();
    // The order line of the host's order log for a sent order.
    static std::string OrderLogLine(const CombineOrder& order);
    // Whose order it is, told with it when its fate is unknown: the group with the lots
    // its members were planned, or the client ("代理委托[小组:2 铜组 共12手]").
    std::string OrderPurpose(const CombineOrder& order) const;
    // The open/close list's close-today line in the interface language.
    static QString CloseTodayItem();

    // Handlers of the fields (also run by the fills, which set texts in code).
    void cbbEntrustCodeChange();
    void cbbEntrustCodeExit();
    void cbbEntrustBSChange();
    void cbbEntrustKPChange();
    void edtEntrustPriceExit();
    void cbbGroupListExit();
    void udEntrustPriceClick(bool up);
    void udEntrustAmountClick(bool up);
    void lblEntrustPriceDblClick();
    void ClearEntry();
    void FocusFirstField();
    // After the host's settings and back from the mini window: the first field takes the
    // keys, as the host's own panel does, while the entry is seen in its window, or will be
    // once the window shows again.
    void FocusFirstFieldShown();
    // The five fields in the user's order ([EntrustOrder] Order, written with the default
    // when empty); returns the number of the first field, 1 to 5.
    int ArrangeEntryFields();
    int FirstField() const { return firstField_; }
    // One key typed into a contract box becomes the contract of the host's list.
    void ExpandShortcutKey(QLineEdit* box);
    // The contract list offers the host's list of the active shortcut mode.
    void cbbEntrustCodeDropDown();
    void cbbGroupListDropDown();

    // Quote pushes of one contract: the follow price.
    void FollowQuotePrice(const THqData& quote);
    // Fills.
    void LoadPriceLink();
    void ApplyPriceLink();
    void FillFromQuote(const QString& text);
    void FillFromLevelFrame(const TFrameLevelPrice& frame, int row);
    // The order that closes a row of the query page's position grid, for the query client.
    void FillFromPosition(const StringGrid& grid, int column, int row, const QString& client);

    bool CodeChanged() const { return codeChanged_; }
    int PriceStepThousandths() const { return stepThousandths_; }
    const QString& ExchangeType() const { return exchange_; }
    const QStringList& PriceLinkLines() const { return priceLink_; }
    bool PriceLinkOn() const { return usePriceLink_; }
    // Fills from an entrust switch the price link off meanwhile; the previous state.
    bool SetPriceLinkOn(bool on) {
        const bool was = usePriceLink_;
        usePriceLink_ = on;
        return was;
    }
    // The contract box was given a code in code: its exit handler checks it.
    void ContractFilled() {
        codeChanged_ = true;
        cbbEntrustCodeExit();
    }
    TfrmEntrustDetail* Preview() const { return preview_; }

    QGroupBox* rgEntrustType = nullptr;
    QRadioButton* rbGroup = nullptr;
    QRadioButton* rbPersonal = nullptr;
    QLabel* lblGroupName = nullptr;
    QComboBox* cbbGroupList = nullptr;
    QLabel* lblEntrustCode = nullptr;
    QLabel* lblEntrustBS = nullptr;
    QComboBox* cbbEntrustBS = nullptr;
    QLabel* lblEntrustKP = nullptr;
    QCheckBox* chkHedge = nullptr;
    QLabel* lblHedge = nullptr;
    QLabel* lblEntrustPrice = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QToolButton* udEntrustPriceUp = nullptr;
    QToolButton* udEntrustPriceDown = nullptr;
    QLabel* lblEntrustAmount = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QToolButton* udEntrustAmountUp = nullptr;
    QToolButton* udEntrustAmountDown = nullptr;
    QPushButton* btnEntrust = nullptr;
    QLabel* lblShowDetailText = nullptr;
    QLineEdit* lbledtEnableMoney = nullptr;
    QLineEdit* lbledtHoldInfo = nullptr;
    QLineEdit* lbledtEnableAmount = nullptr;
    QLineEdit* lbledtMaxEnableAmount = nullptr;
    QLineEdit* lbledtDownLimit = nullptr;
    QLineEdit* lbledtUpLimit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContractInfo(TBizUnpacker* reader, const QString& code, double step);
    void AdjustOpenClose();
    // The fault on the message line with the focus in the box; always false.
    bool Fault(const char* message, QWidget* focus);
    bool FaultText(const QString& text, QWidget* focus);
    void Message(int level, const QString& text);
    bool EntryPageActive() const;
    // The field the user's order puts first.
    QWidget* FirstFieldWidget() const;
    // Account and password of the checks: the agent's own in group mode, the target's.
    std::string CheckAccount() const;
    std::string CheckPassword() const;
    bool IsAgentClient(const QString& account) const;
    bool IsVerified(const QString& account) const;
    bool ShowPreview(const CombineOrder& order);
    // Each member's planned lots of a group order, in the group's order.
    std::vector<std::pair<std::string, long long>> MemberShares(const CombineOrder& order) const;
    std::vector<QWidget*> Fields() const;
    // The target row, then the five fields in the order of the digits.
    void PlaceFields(const QString& digits);
    // The host's list of the active shortcut mode; null when neither mode is on.
    const QStringList* ShortcutList() const;
    void MoveFocus(QWidget* from, int delta);
    bool HandleKey(QWidget* field, int key);
    void SetPriceText(double price);
    QString ContractText() const;

    QWidget& window_;
    AgentWindowControls& controls_;
    const IAgentHost& host_;
    AgentModel& model_;
    const AgentHostRecords& records_;
    AgentAnswerReports& reports_;
    IAgentRequests& requests_;
    IAgentOrders& orders_;
    IAgentNotices& notices_;
    IAgentOptions& options_;
    IAgentTexts& texts_;
    IAgentPageMoves& moves_;
    // The mode the target box was last filled for, and the target chosen in each mode.
    std::optional<Mode> filledMode_;
    QString chosenTargets_[2];
    QString exchange_;
    bool codeChanged_ = false;
    QString bsCode_ = QStringLiteral("1");
    QString kpCode_ = QStringLiteral("1");
    int stepThousandths_ = 1;
    bool followPrice_ = false;
    bool fillBestPrice_ = false;
    bool usePriceLink_ = true;
    QStringList priceLink_;
    QPointer<TfrmEntrustDetail> preview_;
    QGridLayout* entryGrid_ = nullptr;
    QWidget* pnlHedge_ = nullptr;
    QWidget* pnlPriceUpDown_ = nullptr;
    QWidget* pnlAmountUpDown_ = nullptr;
    // The five fields in their arranged order.
    std::vector<QWidget*> fieldOrder_;
    int firstField_ = 1;
};
