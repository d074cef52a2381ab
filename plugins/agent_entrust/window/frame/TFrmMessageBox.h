#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A small box that stays on top without blocking the window and sizes itself to its
// lines; "确认" frees it.
class TFrmMessageBox : public QDialog {
public:
    explicit TFrmMessageBox(QWidget* parent = nullptr);

    // Kind 0 shows the error picture.
    void SetMessage(const QString& text, const QString& caption, int kind);

    QPlainTextEdit* mmoMsg = nullptr;
    QLabel* imgError = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString text_;
    int kind_ = 0;
};
