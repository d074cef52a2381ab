#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The site edit dialog of the communication settings: name, address, port.
class TfrmSetConfig : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Modify };

    explicit TfrmSetConfig(Mode mode, QWidget* parent = nullptr);

    void setSite(const QString& name, const QString& address, const QString& port);
    // "name;address;port", trimmed.
    QString siteValue() const;

    // Checks in order; a failure is shown, its field focused, the dialog stays.
    void btnOKClick();

    // Four parts separated by '.', each a number from 0 to 255.
    static bool isDottedIPv4(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edtName_ = nullptr;
    QLineEdit* edtAddress_ = nullptr;
    QLineEdit* edtPort_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};
