#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The soft keyboard "软键盘" of the login dialog: digit and letter keys in a
// random order, typing into the bound password edit's real value.
class TfrmKeyBoard : public QDialog {
    Q_OBJECT
public:
    using Draw = std::function<std::uint64_t(std::uint64_t bound)>;

    explicit TfrmKeyBoard(QWidget* parent = nullptr, const Draw& draw = {});

    // `value` and `setValue` reach the edit's real value; setting it redraws the mask.
    void bindEdit(QLineEdit* edit, std::function<QString()> value,
                  std::function<void(const QString&)> setValue);

    // The captions of the digit and letter keys, in key order.
    QString digitCaptions() const;
    QString letterCaptions() const;
    bool capsLock() const { return capsLock_; }

    void keyClick(QPushButton* key);
    void btnBackspaceClick();
    void btnCapsLockClick();
    void btnEnterClick();
    void btnCancelClick();

    // The symbols in an order drawn without repetition.
    static QString shuffled(const QString& symbols, const Draw& draw);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<QPushButton*> digitKeys_;
    std::vector<QPushButton*> letterKeys_;
    bool capsLock_ = false;
    QLineEdit* edit_ = nullptr;
    std::function<QString()> value_;
    std::function<void(const QString&)> setValue_;
};
