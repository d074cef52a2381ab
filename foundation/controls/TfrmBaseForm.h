#pragma once

#include <QDialog>

// The common base of the program's dialogs.
class TfrmBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaseForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool placed_ = false;
};
