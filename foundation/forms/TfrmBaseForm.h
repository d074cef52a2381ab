#pragma once

#include <QDialog>

// The common base of the program's dialogs.
class TfrmBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaseForm(QWidget* parent = nullptr);

    // The form stays above other windows exactly when the main window's "总在最前" is
    // ticked. The opener calls it before showing: a shown window hides when its flags
    // change.
    void setStayOnTop(bool onTop);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool placed_ = false;
};
