/*
 * Lets the user enter a site's name, address and port, and gives them back as one line of text.
 * The constructor builds the fields and watches their keys, and setSite fills them for a change of
 * an existing site. btnOKClick accepts the dialog only when its checks pass, after which the
 * caller can read siteValue. Enter leads from field to field and then to the OK button.
 */
#include "TfrmSetConfig.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "uTranslation.h"

TfrmSetConfig::TfrmSetConfig(Mode mode, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetConfig"));
    // The caption follows the mode, so it is a message rather than a key of the form.
    setWindowTitle(TransText(mode == Mode::New ? QStringLiteral("新建服务器地址")
                                               : QStringLiteral("修改服务器地址"),
                             '0'));
    auto* layout = new QFormLayout(this);
    edtName_ = new QLineEdit(this);
    edtName_->setObjectName(QStringLiteral("edtName"));
    edtAddress_ = new QLineEdit(this);
    edtAddress_->setObjectName(QStringLiteral("edtAddress"));
    edtPort_ = new QLineEdit(this);
    edtPort_->setObjectName(QStringLiteral("edtPort"));
    // The pattern also allows an empty text, so btnOKClick still has to ask for a port.
    edtPort_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtPort_));
    layout->addRow(QStringLiteral("服务器名称"), edtName_);
    layout->addRow(QStringLiteral("服务器地址"), edtAddress_);
    layout->addRow(QStringLiteral("服务器端口"), edtPort_);
    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Not auto-default, so that QDialog does not pick this button for an Enter pressed elsewhere
    // in the form.
    btnOK->setAutoDefault(false);
    btnOK_ = btnOK;
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    layout->addRow(btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSetConfig::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {edtName_, edtAddress_, edtPort_})
        edit->installEventFilter(this);
}

void TfrmSetConfig::setSite(const QString& name, const QString& address, const QString& port) {
    edtName_->setText(name);
    edtAddress_->setText(address);
    edtPort_->setText(port);
}

// Trims just as btnOKClick does, so the text returned is the text that was checked.
QString TfrmSetConfig::siteValue() const {
    return edtName_->text().trimmed() + QLatin1Char(';') + edtAddress_->text().trimmed() +
           QLatin1Char(';') + edtPort_->text().trimmed();
}

bool TfrmSetConfig::isDottedIPv4(const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // At most three digits, so toInt below cannot overflow. The digit check is needed as well
        // because toInt alone would take "+5".
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar ch : part)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

// The table's conditions are worked out up front, and its order decides which failure is shown. An
// empty address fails both the second and the third row, and the user gets the second row's
// plainer request.
void TfrmSetConfig::btnOKClick() {
    const struct {
        QLineEdit* edit;
        bool failed;
        const char* text;
    } checks[] = {
        {edtName_, edtName_->text().trimmed().isEmpty(), "请输入服务器名称！"},
        {edtAddress_, edtAddress_->text().trimmed().isEmpty(), "请输入服务器地址！"},
        {edtAddress_, !isDottedIPv4(edtAddress_->text().trimmed()), "请正确输入服务器地址！"},
        {edtPort_, edtPort_->text().trimmed().isEmpty(), "请输入服务器端口！"},
    };
    for (const auto& check : checks) {
        if (!check.failed)
            continue;
        MessageBoxService::current().show(this, TransText(check.text, '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::Warning);
        check.edit->setFocus();
        // Only the first failure is reported; returning before accept() keeps the dialog open with
        // its texts.
        return;
    }
    accept();
}

// Sees the three fields' keys before they do, as the constructor installed it on them.
bool TfrmSetConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtName_)
                edtAddress_->setFocus();
            else if (watched == edtAddress_)
                edtPort_->setFocus();
            else if (watched == edtPort_)
                btnOK_->setFocus();
            // Swallows Enter, so the dialog does not also act on the key that moved the focus.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSetConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
}
