#pragma once

#include <QDialog>

class IOrderDialogHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// The parked-order edit dialog "修改" of the main window's parked-order page: contract,
// trading code and hedge of the current row shown, its side, open/close, price and lots
// edited. OK writes them back into the row; saving the row into the file is the caller's.
class TfrmPreMody : public QDialog {
    Q_OBJECT
public:
    // The captions of the order panel's contract, trading-code and hedge labels.
    struct Captions {
        QString code;
        QString tradingCode;
        QString hedge;
    };

    TfrmPreMody(IOrderDialogHost& host, StringGrid& grid, int row, const Captions& captions,
                QWidget* parent = nullptr);

    QLineEdit* edtEntrustCode = nullptr;
    QLineEdit* edtFutuAccount = nullptr;
    QCheckBox* chkHedge = nullptr;
    QComboBox* cbbEntrustBS = nullptr;
    QComboBox* cbbEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The checks, then the row; closes with OK.
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFromRow();
    void ColourSide();
    QString Cell(const char* column) const;
    void SetCell(const char* column, const QString& text);

    IOrderDialogHost& host_;
    StringGrid& grid_;
    int row_;
};
