#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QWidget>

#include "QueryInput.h"

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
enum class MessageIcon;

// The trade page "结算单查询": the daily or monthly bill, joined from its parts,
// kept in "bill.prn" of the account folder, shown, saved, printed and confirmed; and
// the button to the monitoring centre's site.
class SettlementBillPage : public QWidget {
    Q_OBJECT
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool IsLinkUp(int link) const = 0;
        virtual QString AccountFolder() const = 0;
        // Clears the record and fills its head (account, password, station).
        virtual void InitQueryInput(QueryInput& input) const = 0;
        virtual int monthBillQueryType() const = 0;
        virtual void sendBillQuery(const QueryInput& input) = 0;
        // Request 1008, synchronous.
        virtual void ConfirmBill() = 0;
        virtual void printBill(const QString& billFile) = 0;
        virtual void OpenCfmmcBill(bool manual) = 0;
        // The recent-bill window with the file.
        virtual void ShowRecentBill(const QString& billFile) = 0;
        virtual bool BillUnconfirmed() const = 0;      // tabconfirm_flag "1"
        virtual bool OpenWithoutBillRight() const = 0; // client right "-"
    };

    // Presses of "查询" closer than this are refused.
    static constexpr std::uint32_t QueryIntervalMs = 5000;
    static constexpr const char* BillFileName = "bill.prn";

    explicit SettlementBillPage(Host& host, QWidget* parent = nullptr);

    void btnQueriBillReportClick();
    void cbbBillTypeChange();
    void btnConfirmBillClick();
    void btnSaveAsClick();
    void btnPrintClick();
    void btnQueryCfmmcBillClick();

    // "-1" asks for the first part, a frame number for the part after it, "e" ends
    // the bill: it is written to bill.prn, shown, and the automatic bill shown.
    void QuerySettlementBill(const QString& position);
    void AppendBillText(const QString& text) { billText_ += text; }
    // After the system messages at login: the unconfirmed bill once.
    void AutoQueryBill();
    void ShowAutoQueriedBill();
    bool autoBillPending() const { return autoBill_; }

    QString billFile() const;
    QString billText() const { return billText_; }
    void setBillDate(const QDate& date);
    // "YYYYMMDD日帐单.txt" or "YYYYMM月帐单.txt" for the picker's date.
    QString proposedFileName() const;

private:
    void warn(const char* text, const QString& title, MessageIcon icon);

    Host& host_;
    QComboBox* cbbBillType_ = nullptr;
    QDateEdit* dtpBillDayDate_ = nullptr;
    QPlainTextEdit* mmoBillReport_ = nullptr;
    QString billText_;
    bool autoBill_ = false;
    std::optional<std::uint32_t> lastQuery_;
};
