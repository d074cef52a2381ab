#pragma once

#include <QStringList>

#include "TfrmBaseForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDownButtons;

// "信息设置": the editor of one price-link row (contract or variety, lots, offset).
// Its checks are methods a test calls without running the dialog.
class TfrmSetPriceLinkConfig : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmSetPriceLinkConfig(QWidget* parent = nullptr);

    // The account folder, ending with "/"; the margin rows are read from it when shown.
    void SetAccountFolder(const QString& folder);
    // The table's rows as they stood, for the duplicate check of a new row.
    void SetExistingRows(const QStringList& rows) { existingRows_ = rows; }
    // The rows of BailInfo.csv (read from the account folder by FormShow).
    void SetMarginRows(const QStringList& rows) { marginRows_ = rows; }
    void FormShow();

    // Leaving the code box: the margin file's spelling of the code and its price step.
    void edtCodeNameExit();
    void edtCodeNameChange();
    // The offset as points times step; an offset of 0 empties the box.
    void RecomputeOffset();
    void udPricePointClick(bool up);
    // The checks of OK; on the first fault a message, the focus, false.
    bool ValidateInput();
    void btnOKClick();

    // The row this editor describes: key (the variety when "应用到该品种" is ticked),
    // buy lots, sell lots, offset, points, step.
    QString BuildRow() const;

    QLineEdit* edtCodeName;
    QCheckBox* chkApplyType;
    QLineEdit* edtBuyAmount;
    QLineEdit* edtSellAmount;
    QLineEdit* edtPricePoint;
    UpDownButtons* udPricePoint;
    QLineEdit* edtPrice;
    QLabel* lblPriceStep;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString folder_;
    QStringList marginRows_;
    QStringList existingRows_;
    bool shown_ = false;
};
