#pragma once

#include <functional>
#include <string>

#include <QDialog>

class AgentModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The agent window's parked-order edit dialog "修改": side, open/close, price, lots and
// target (group or client) of the current row of the parked-order grid. OK writes the
// row back; saving it into the file is the caller's.
class TfrmPreMody : public QDialog {
    Q_OBJECT
public:
    struct Context {
        const AgentModel* model = nullptr;
        // The exchange type ("F1" to "F4") of a contract, as the host gives it.
        std::function<QString(const QString& contract)> exchangeOf;
        // The price as text with the decimals of the contract's price step.
        std::function<QString(const QString& contract, double price)> formatPrice;
        bool openDropTodayAndHis = false;
    };

    TfrmPreMody(QWidget* parent, StringGrid& grid, int row, Context context);

    QLabel* lblList = nullptr;
    QComboBox* cbbList = nullptr;
    QLabel* lbtCode = nullptr;
    QComboBox* cbbBS = nullptr;
    QComboBox* cbbKP = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtCnt = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillFromRow();
    void ColourSide();
    QString Cell(const char* column) const;
    void SetCell(const char* column, const QString& text);

    StringGrid& grid_;
    int row_;
    Context context_;
    bool singleClient_ = false;
};
