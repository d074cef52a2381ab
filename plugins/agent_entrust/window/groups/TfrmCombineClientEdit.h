#pragma once

#include <functional>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The member dialog "代理小组客户": the client account and its multiple (by-base groups)
// or minimum lots (by-total groups).
class TfrmCombineClientEdit : public QDialog {
    Q_OBJECT
public:
    TfrmCombineClientEdit(QWidget* parent, std::function<bool()> tradeLinkDown);

    QComboBox* cbbClient = nullptr;
    QLabel* lblBaseRatio = nullptr;
    QLineEdit* edtBaseRatio = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Tag 0: "倍数：" and its messages; tag 1: "最小手数：".
    void SetRatioWording(bool minimumLots);
    void btnOKClick();
    // The client box's account: its text up to the first blank.
    QString Account() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool()> tradeLinkDown_;
};
