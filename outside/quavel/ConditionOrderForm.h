#pragma once

#include <functional>
#include <optional>

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One condition order as the forms show it.
struct ConditionEntry {
    QString key; // the server's condition number, or the library's own
    QString code;
    QString bs;         // "1" buy, "2" sell
    QString kp;         // "1" open, "2" close, "4" close today
    QString comparison; // ">=" or "<=" against the last price
    double trigger = 0;
    QString price;
    QString amount;
    QString status;
};

// The order form of the stand-in condition libraries: the condition's fields, a submit
// button and the table of conditions with their state.
class ConditionOrderForm : public QWidget {
public:
    enum class Kind { Client, Server, StopLoss };

    ConditionOrderForm(Kind kind, QWidget* parent);

    // The entry typed in the form, or the reason it is refused.
    std::optional<ConditionEntry> ReadEntry(QString& error) const;
    std::function<void(const ConditionEntry&)> onSubmit;
    std::function<void(const QString& code)> onRowChosen;

    // A quote text: code, side, price, last price, up and down limit, each followed by
    // ';' (open/close and lots may follow the same way).
    void FillFromQuoteText(const QString& text);
    void SetLinkState(bool up);
    void ShowState(const QString& text, bool error);
    void AddOrUpdate(const ConditionEntry& entry);
    // The entry with `key`; false when there is none.
    bool SetStatus(const QString& key, const QString& status);
    QString StatusOf(const QString& key) const;
    int ConditionCount() const;

private:
    int RowOf(const QString& key) const;
    void Submit();

    Kind kind_;
    QLineEdit* edtCode_ = nullptr;
    QComboBox* cbbBS_ = nullptr;
    QComboBox* cbbKP_ = nullptr;
    QComboBox* cbbCondition_ = nullptr;
    QLineEdit* edtTriggerPrice_ = nullptr;
    QLineEdit* edtPrice_ = nullptr;
    QLineEdit* edtAmount_ = nullptr;
    QPushButton* btnSubmit_ = nullptr;
    QLabel* lblState_ = nullptr;
    QLabel* lblLink_ = nullptr;
    QTableWidget* grdConditions_ = nullptr;
};
