/*
 * Shows the system notice with the account's last login on one tab and the day's personal messages
 * on the other. The caller hands over the page data and the log's path; page 0 is filled from the
 * kept copy and page 1 is read from the file anew. Tab clicks and outside calls both go through
 * showPage, which selects the page and refills it. However the dialog ends, done posts the message
 * that tells the main window to go on.
 */
#include "TfrmSysMsg.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CodecSettings.h"
#include "FieldFit.h"
#include "FormKeys.h"
#include "TToolKit.h"
#include "WindowMessageIds.h"
#include "WindowPlace.h"
#include "uTranslation.h"

namespace {

// False for an empty text. Compares with '0' and '9' rather than asking for any Unicode digit, so
// other scripts' digits are refused too.
bool AllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    return memo;
}

} // namespace

TfrmSysMsg::TfrmSysMsg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSysMsg"));
    setWindowTitle(QStringLiteral("消息通知"));
    auto* layout = new QVBoxLayout(this);
    pgcMsg_ = new QTabWidget(this);
    pgcMsg_->setObjectName(QStringLiteral("pgcMsg"));
    auto* tsSystem = new QWidget(pgcMsg_);
    tsSystem->setObjectName(QStringLiteral("tsSysMsg"));
    auto* form = new QFormLayout(tsSystem);
    mmoNotice_ = ReadOnlyMemo(tsSystem, "mmoNotice");
    edtIdentity_ = new QLineEdit(tsSystem);
    edtIdentity_->setObjectName(QStringLiteral("edtIdentity"));
    edtIdentity_->setReadOnly(true);
    lblLastLoginTime_ = new QLabel(tsSystem);
    lblLastLoginTime_->setObjectName(QStringLiteral("lblLastLoginTime"));
    // Without a fixed format QLabel guesses from the content, and a value that looks like markup
    // would be drawn as rich text.
    lblLastLoginTime_->setTextFormat(Qt::PlainText);
    lblLastLoginAddress_ = new QLabel(tsSystem);
    lblLastLoginAddress_->setObjectName(QStringLiteral("lblLastLoginAddress"));
    lblLastLoginAddress_->setTextFormat(Qt::PlainText);
    mmoRiskNotice_ = ReadOnlyMemo(tsSystem, "mmoRiskNotice");
    // The rows appear on the page in this order. The table copies the pointers, so the fields must
    // have been created above it.
    const struct {
        const char* name;
        const char* text;
        QWidget* field;
    } rows[] = {
        {"lblNotice", "系统公告：", mmoNotice_},
        {"lblIdentity", "预留验证信息：", edtIdentity_},
        {"lblLastLogin", "上次登录时间：", lblLastLoginTime_},
        {"lblLastAddress", "上次登录地址：", lblLastLoginAddress_},
        {"lblRiskNotice", "风险提示：", mmoRiskNotice_},
    };
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.text), tsSystem);
        label->setObjectName(QString::fromLatin1(row.name));
        form->addRow(label, row.field);
    }
    pgcMsg_->addTab(tsSystem, QStringLiteral("系统消息"));
    mmoPersonal_ = ReadOnlyMemo(pgcMsg_, "mmoPersonMsg");
    pgcMsg_->addTab(mmoPersonal_, QStringLiteral("个人消息"));
    // The window is never narrower than its tabs: each caption shows whole.
    pgcMsg_->setUsesScrollButtons(false);
    layout->addWidget(pgcMsg_);
    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnOK->setDefault(true);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the tabs are added, so building the window does not trigger a fill.
    connect(pgcMsg_, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
}

// Always keeps the data but fills the widgets only while page 0 is in front. Otherwise showPage
// fills them from page_ when the user comes back.
void TfrmSysMsg::setSystemPage(const SystemPage& page) {
    page_ = page;
    if (currentPage() == 0)
        fillSystemPage();
}

int TfrmSysMsg::currentPage() const {
    return pgcMsg_->currentIndex();
}

void TfrmSysMsg::showPage(int page) {
    {
        // Without the blocker a change of tab would emit currentChanged, which calls showPage
        // again and fills the page twice. It is released before the filling starts.
        const QSignalBlocker quiet(pgcMsg_);
        // A number other than 1 selects page 0.
        pgcMsg_->setCurrentIndex(page == 1 ? 1 : 0);
    }
    if (currentPage() == 0)
        fillSystemPage();
    else
        fillPersonalPage();
}

// The time is padded to nine digits first, as a number loses its leading zero: "93015123" becomes
// "093015123" and shows as 09:30:15, the last three digits being dropped. Those three must be
// present: "093015" becomes "000093015", whose seconds read 93, and the result is the unknown
// text.
QString TfrmSysMsg::lastLoginText(const QString& date, const QString& time) {
    const QString unknown = TransText(QStringLiteral("未知"), '0');
    if (date.trimmed().isEmpty() || time.trimmed().isEmpty() || !AllDigits(date.trimmed()) ||
        !AllDigits(time.trimmed()) || time.trimmed().size() > 9)
        return unknown;
    // rightJustified pads but does not cut, so the limit of nine above is what keeps the hour in
    // the first two places.
    const QString digits = time.trimmed().rightJustified(9, QLatin1Char('0'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.mid(2, 2).toInt();
    const int seconds = digits.mid(4, 2).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return unknown;
    return QString::fromStdString(TToolKit::FormatDateInt(date.trimmed().toLongLong())) +
           QLatin1Char(' ') + digits.left(2) + QLatin1Char(':') + digits.mid(2, 2) +
           QLatin1Char(':') + digits.mid(4, 2);
}

// T is looked for first and wins when both letters occur: "s,t" gives noticeT. With neither letter
// the notice is empty.
QString TfrmSysMsg::riskNotice(const QString& riskInfo, const QString& noticeS,
                               const QString& noticeT) {
    const QString upper = riskInfo.toUpper();
    if (upper.contains(QLatin1Char('T')))
        return noticeT;
    if (upper.contains(QLatin1Char('S')))
        return noticeS;
    return QString();
}

void TfrmSysMsg::fillSystemPage() {
    // Replaces in a copy, since replace changes the string it is called on and page_ must keep the
    // text as received.
    mmoNotice_->setPlainText(QString(page_.notice).replace(QLatin1Char('^'), QLatin1Char('\n')));
    edtIdentity_->setText(
        page_.identityText.isEmpty()
            ? TransText(QStringLiteral("您尚未设置预留验证信息！可到特色服务菜单进行设置。"), '0')
            : page_.identityText);
    // The notice, or the user's own text, shows whole: the window widens to it.
    FieldFit::widenToText(*edtIdentity_);
    lblLastLoginTime_->setText(lastLoginText(page_.lastLoginDate, page_.lastLoginTime));
    lblLastLoginAddress_->setText(page_.lastLoginAddress.isEmpty()
                                      ? TransText(QStringLiteral("未知"), '0')
                                      : page_.lastLoginAddress);
    mmoRiskNotice_->setPlainText(riskNotice(page_.riskInfo, page_.riskNoticeS, page_.riskNoticeT));
}

// Clears first, so a path that is empty or a file that cannot be opened leaves a blank page rather
// than earlier messages.
void TfrmSysMsg::fillPersonalPage() {
    mmoPersonal_->clear();
    QFile file(messageLog_);
    if (messageLog_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    QStringList lines;
    while (!file.atEnd()) {
        // Each line is decoded on its own. readLine keeps the line end, so trimming has to come
        // before DecodeText, and it also turns blank lines into empty ones that are skipped.
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            lines << QString::fromStdString(TToolKit::DecodeText(line.toStdString()));
    }
    mmoPersonal_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmSysMsg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keys start on the tabs, which show them; Enter is OK all the same.
    FormKeys::focusShown(*this, pgcMsg_->tabBar());
    FormKeys::showFocus(*this);
    TransForm(this, QStringLiteral("Velontra"));
    // Placed over the main window at the size it had when last shown: its texts, translated
    // or new since, may widen it beyond the screen's edge.
    WindowPlace::keepOnScreen(*this);
}

// With no window set, closing posts nothing.
void TfrmSysMsg::postStartupStep() {
    if (mainWindow_ != 0)
        WindowMessages::post(mainWindow_, MsgLoginStep, CodecSettings::messageTag(), 0);
}

// accept() and reject() both end here, and closing by the title bar goes through reject(), so one
// override covers each way out. The step is posted after the base class has hidden the dialog.
void TfrmSysMsg::done(int result) {
    QDialog::done(result);
    postStartupStep();
}
