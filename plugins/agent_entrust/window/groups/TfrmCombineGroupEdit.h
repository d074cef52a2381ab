#pragma once

#include <functional>

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The group dialog "代理小组": number (fixed), short name and order type of a group.
class TfrmCombineGroupEdit : public QDialog {
    Q_OBJECT
public:
    // `tradeLinkDown` is asked on OK: nothing may be sent while the link is down.
    TfrmCombineGroupEdit(QWidget* parent, std::function<bool()> tradeLinkDown);

    QLineEdit* edtGroupId = nullptr;
    QLineEdit* edtGroupName = nullptr;
    QComboBox* cbbType = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;

    // The checks of OK in their order; the dialog closes with OK when all pass.
    void btnConfirmClick();

    // The longest group name the server keeps, in GBK bytes.
    static constexpr int MaxNameBytes = 32;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool()> tradeLinkDown_;
};
