#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "AgentPageRoles.h"

class AgentQueryPage;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TBizUnpacker;

// The query page's "结算单查询": the daily or monthly bill of the query client, shown as
// text, saved, printed, and daily bills confirmed for that client or one client after
// another for every verified client. UI thread.
class AgentBillPage : public QObject {
public:
    // One account still to confirm; the password text is the agent list's cipher text,
    // empty for a single confirmation.
    struct BillAccount {
        std::string account;
        std::string password;
    };

    explicit AgentBillPage(const AgentPageRoles& roles, AgentQueryPage& queryPage);

    QLabel* lbl45 = nullptr;
    QDateEdit* dtpBillDayDate = nullptr;
    QLabel* lbl3 = nullptr;
    QComboBox* cbbBillType = nullptr;
    QPushButton* btnQueriBillReport = nullptr;
    QPushButton* btnConfirmBill = nullptr;
    QPushButton* btnSaveAs = nullptr;
    QPushButton* btnBatchConfirm = nullptr;
    QPushButton* btnPrintBill = nullptr;
    QPlainTextEdit* mmoBillReport = nullptr;

    // The picker's start date: the host's bill date, today when it has none.
    void SetBillDate(std::int32_t yyyymmdd);
    void cbbBillTypeChange();
    void btnQueriBillReportClick();
    void btnSaveAsClick();
    void btnPrintBillClick();
    void btnConfirmBillClick();
    void btnBatchConfirmClick();

    void QueryBill(const std::string& account, const std::string& password, std::int32_t date,
                   std::int32_t secondDate, int billType);
    void ConfirmBill(const std::string& account, const std::string& password,
                     const std::string& date);
    void ConfirmNextBill();
    void AddBillLine(const QString& text);
    void ShowBill();
    void NotifyBillConfirmed();

    void OnBill(TBizUnpacker& reader, int returnCode);
    void OnBillConfirm(TBizUnpacker& reader, int returnCode);

    // "bill.prn" of the account folder.
    QString BillFile() const;
    // The save dialog's proposed name for the bill type.
    QString DefaultFileName() const;
    bool BatchMarked() const;
    const std::vector<BillAccount>& BillAccountList() const { return billAccounts_; }
    void ClearMemo();

private:
    void BuildControls();
    // The bill memo holds a bill (not empty and no batch results).
    bool HoldsBill() const;
    bool RefuseWhenLinkDown();

    QWidget& window_;
    AgentWindowControls& controls_;
    const IAgentHost& host_;
    AgentModel& model_;
    const AgentHostRecords& records_;
    AgentAnswerReports& reports_;
    IAgentRequests& requests_;
    IAgentOptions& options_;
    AgentQueryPage& queryPage_;
    QStringList billLines_;
    std::vector<BillAccount> billAccounts_;
    // Monotonic time of the last accepted bill query; none before the first.
    bool queried_ = false;
    std::uint64_t lastQueryMs_ = 0;
    // The account and date of the bill asked for, and of the bill the memo shows.
    std::string pendingAccount_;
    std::string pendingDate_;
    std::string shownAccount_;
    std::string shownDate_;
};
