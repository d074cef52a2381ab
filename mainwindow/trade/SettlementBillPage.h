#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QWidget>

class IBillAccount;
class IBillOutputs;
class IBillQueries;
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
    // Presses of "查询" closer than this are refused.
    static constexpr std::uint32_t QueryIntervalMs = 5000;
    static constexpr const char* BillFileName = "bill.prn";

    SettlementBillPage(IBillAccount& account, IBillQueries& queries, IBillOutputs& outputs,
                       QWidget* parent = nullptr);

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

    IBillAccount& account_;
    IBillQueries& queries_;
    IBillOutputs& outputs_;
    QComboBox* cbbBillType_ = nullptr;
    QDateEdit* dtpBillDayDate_ = nullptr;
    QPlainTextEdit* mmoBillReport_ = nullptr;
    QString billText_;
    bool autoBill_ = false;
    std::optional<std::uint32_t> lastQuery_;
};
