/*
 * Builds the page that moves money between bank and futures account or asks for the bank balance,
 * and turns the typed fields into a request for the Host. The button and Enter in the last field
 * both end in SendBankRequest, which checks the link and the certificate, validates the fields,
 * asks for consent if told to, empties the form and only then hands the request over. The chosen
 * kind enables or disables the amount fields, and that state decides what is validated and which
 * field is the last. A second panel, asking for the fund password, takes turns with the transfer
 * panel through ShowFundPassCheck. Passwords copied out of the fields are wiped once they have
 * been handed over or refused.
 */
#include "BankTransferPage.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "AmountText.h"
#include "FocusMarkStyle.h"
#include "FormKeys.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "ScrollingPanel.h"
#include "SecretWipe.h"
#include "ServerFunctions.h"
#include "TPasswordEdit.h"
#include "TToolKit.h"
#include "TfrmKeyBoard.h"
#include "uTranslation.h"

namespace {

// The position in this list is the combo index. kBalanceKind and kDirections in
// ValidateBankRequest count by it, so a new or moved kind has to be changed in all three.
const char* const kBusinessKinds[] = {"01 银转期", "02 期转银", "04 查银行余额"};
constexpr int kBalanceKind = 2;
constexpr int kPasswordLength = 15;

// Text and title are both translated here, so callers pass the Chinese source text.
void warn(QWidget* parent, const char* text, const QString& title) {
    MessageBoxService::current().show(parent, TransText(text, '0'), TransText(title, '0'),
                                      MessageButtons::Ok, MessageIcon::Warning);
}

QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in a field could
    // then click it. Enter is handled by eventFilter instead.
    button->setAutoDefault(false);
    return button;
}

TPasswordEdit* PasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new TPasswordEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kPasswordLength);
    return edit;
}

// The background is taken afresh from the application palette on each call, so enabling brings the
// normal colour back after the grey one.
void SetEnabledLook(QLineEdit* edit, bool enabled) {
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    edit->setPalette(palette);
}

} // namespace

BankTransferPage::BankTransferPage(Host& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("pnlBankReq"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    pnlTransfer_ = new QWidget(this);
    pnlTransfer_->setObjectName(QStringLiteral("pnlBankTransfer"));
    auto* grid = new QGridLayout(pnlTransfer_);
    cbbBankID_ = new QComboBox(pnlTransfer_);
    cbbBankID_->setObjectName(QStringLiteral("cbbBankID"));
    cbbBankBusiFlag_ = new QComboBox(pnlTransfer_);
    cbbBankBusiFlag_->setObjectName(QStringLiteral("cbbBankBusiFlag"));
    for (const char* kind : kBusinessKinds)
        cbbBankBusiFlag_->addItem(QString::fromUtf8(kind));
    // No kind is chosen until AddTransferBank picks the first; ValidateBankRequest refuses the
    // index -1.
    cbbBankBusiFlag_->setCurrentIndex(-1);
    for (QComboBox* box : {cbbBankID_, cbbBankBusiFlag_})
        FocusMarkStyle::Mark(*box);
    edtFundPass_ = PasswordEdit(pnlTransfer_, "edtFundPass");
    edtBankPass_ = PasswordEdit(pnlTransfer_, "edtBankPass");
    btnKBFund_ = Button(pnlTransfer_, "btnKBFund", "软键盘");
    btnKBBank_ = Button(pnlTransfer_, "btnKBBank", "软键盘");
    edtZzBalance_ = new QLineEdit(pnlTransfer_);
    edtZzBalance_->setObjectName(QStringLiteral("edtZzBalance"));
    edtZzConfirmBalance_ = new QLineEdit(pnlTransfer_);
    edtZzConfirmBalance_->setObjectName(QStringLiteral("edtZzConfirmBalance"));
    edtZzBalancCN_ = new QLineEdit(pnlTransfer_);
    edtZzBalancCN_->setObjectName(QStringLiteral("edtZzBalancCN"));
    edtZzBalancCN_->setReadOnly(true);
    edtCanDrawMoney_ = new QLineEdit(pnlTransfer_);
    edtCanDrawMoney_->setObjectName(QStringLiteral("edtCanDrawMoney"));
    edtCanDrawMoney_->setReadOnly(true);
    btnBankReq_ = Button(pnlTransfer_, "btnBankReq", "确定");
    lblFundPass_ = Label(pnlTransfer_, "lblFundPass", "资金密码：");
    lblBankPass_ = Label(pnlTransfer_, "lblBankPass", "银行密码：");

    grid->addWidget(Label(pnlTransfer_, "lblBankID", "转帐银行："), 0, 0);
    grid->addWidget(cbbBankID_, 0, 1);
    grid->addWidget(Label(pnlTransfer_, "lblBankBusiFlag", "转帐类型："), 0, 2);
    grid->addWidget(cbbBankBusiFlag_, 0, 3);
    grid->addWidget(Label(pnlTransfer_, "lblCanDrawMoney", "可取资金："), 0, 4);
    grid->addWidget(edtCanDrawMoney_, 0, 5);
    grid->addWidget(lblFundPass_, 1, 0);
    grid->addWidget(edtFundPass_, 1, 1);
    grid->addWidget(btnKBFund_, 1, 2);
    grid->addWidget(lblBankPass_, 1, 3);
    grid->addWidget(edtBankPass_, 1, 4);
    grid->addWidget(btnKBBank_, 1, 5);
    grid->addWidget(Label(pnlTransfer_, "lblZzBalance", "转帐金额："), 2, 0);
    grid->addWidget(edtZzBalance_, 2, 1);
    grid->addWidget(Label(pnlTransfer_, "lblZzConfirmBalance", "确认金额："), 2, 2);
    grid->addWidget(edtZzConfirmBalance_, 2, 3);
    grid->addWidget(Label(pnlTransfer_, "lblZzBalancCN", "大写金额："), 3, 0);
    grid->addWidget(edtZzBalancCN_, 3, 1, 1, 4);
    grid->addWidget(btnBankReq_, 3, 5);
    auto* transferScroll = new ScrollingPanel(Qt::Horizontal, this);
    transferScroll->setObjectName(QStringLiteral("sbxBankTransfer"));
    transferScroll->SetPanel(pnlTransfer_);
    outer->addWidget(transferScroll);

    pnlBankReqCheckFundPass_ = new QWidget(this);
    pnlBankReqCheckFundPass_->setObjectName(QStringLiteral("pnlBankReqCheckFundPass"));
    auto* check = new QHBoxLayout(pnlBankReqCheckFundPass_);
    edtCheckFundPass_ = PasswordEdit(pnlBankReqCheckFundPass_, "edtCheckFundPass");
    btnKBCheck_ = Button(pnlBankReqCheckFundPass_, "btnKBCheck", "软键盘");
    auto* btnCheck = Button(pnlBankReqCheckFundPass_, "btnCheckFundPass", "校验");
    check->addWidget(
        Label(pnlBankReqCheckFundPass_, "lblCheckFundPass", "转帐操作前需要校验资金密码"));
    check->addWidget(edtCheckFundPass_);
    check->addWidget(btnKBCheck_);
    check->addWidget(btnCheck);
    check->addStretch();
    outer->addWidget(pnlBankReqCheckFundPass_);
    // The page starts on the transfer panel. fundPassCheckShown reads this explicit hide, so the
    // two panels have to be switched through ShowFundPassCheck.
    pnlBankReqCheckFundPass_->hide();
    mmoBankNotice_ = new QPlainTextEdit(this);
    mmoBankNotice_->setObjectName(QStringLiteral("mmoBankNotice"));
    mmoBankNotice_->setReadOnly(true);
    mmoBankNotice_->hide();
    outer->addWidget(mmoBankNotice_);

    // Tab walks the fields row by row as they stand; the amount in words and the
    // withdrawable money are only read.
    FormKeys::setTabOrder({cbbBankID_, cbbBankBusiFlag_, edtFundPass_, btnKBFund_, edtBankPass_,
                           btnKBBank_, edtZzBalance_, edtZzConfirmBalance_, btnBankReq_});
    // A chain of its own, as this panel and the transfer panel are not shown together.
    FormKeys::setTabOrder({edtCheckFundPass_, btnKBCheck_, btnCheck});
    // Click focus keeps the two read-only fields out of the Tab walk while their text can still be
    // selected and copied.
    edtZzBalancCN_->setFocusPolicy(Qt::ClickFocus);
    edtCanDrawMoney_->setFocusPolicy(Qt::ClickFocus);
    for (QLineEdit* edit : {edtZzBalance_, edtZzConfirmBalance_}) {
        // What the key filter lets through, also for a pasted text.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edit));
    }
    // The amounts need the filter for their keys, edtZzBalance_ also for the loss of focus, and
    // the other fields for Enter: LastField can name the confirmation or the bank password.
    for (QLineEdit* edit :
         {edtZzBalance_, edtZzConfirmBalance_, static_cast<QLineEdit*>(edtBankPass_),
          static_cast<QLineEdit*>(edtCheckFundPass_)})
        edit->installEventFilter(this);
    connect(btnBankReq_, &QPushButton::clicked, this, &BankTransferPage::btnBankReqClick);
    connect(btnCheck, &QPushButton::clicked, this, &BankTransferPage::btnCheckFundPassClick);
    // activated comes from the user's choice only, not from setCurrentIndex, so code that sets the
    // kind must call cbbBankBusiFlagChange itself.
    connect(cbbBankBusiFlag_, &QComboBox::activated, this, [this] { cbbBankBusiFlagChange(); });
    connect(cbbBankID_, &QComboBox::activated, this, [this] { cbbBankIDChange(); });
    for (QPushButton* button : {btnKBFund_, btnKBBank_, btnKBCheck_})
        connect(button, &QPushButton::clicked, this, [this, button] { toggleKeyboard(button); });
}

// The result is always false, so that a check can end in one return statement. field is null where
// no input of the user could put the matter right.
bool BankTransferPage::refuse(QWidget* field, const char* text) {
    warn(this, text, MessageTitles::operationHint());
    if (field)
        field->setFocus();
    return false;
}

// Stops at the first failed check with its message shown and, where there is one, its field
// focused. The request may be half filled by then, so it must be dropped when this returns false.
bool BankTransferPage::ValidateBankRequest(TBankReqParam& request) {
    if (cbbBankID_->count() == 0)
        return refuse(nullptr, "没有开通转帐！");
    // AddTransferBank puts the bank's number before the first space: "3 Some Bank" gives "3".
    request.bankNo = cbbBankID_->currentText().section(QLatin1Char(' '), 0, 0).toStdString();
    // For a balance query both amount fields are disabled and empty. The amount checks are then
    // skipped, the two empty texts compare as equal and the amount goes out empty.
    if (edtZzBalance_->isEnabled()) {
        if (edtZzBalance_->text().trimmed().isEmpty())
            return refuse(edtZzBalance_, "请输入转帐金额！");
        // Only what the request can carry: no sign, at most two decimals.
        const std::optional<double> value = AmountText::parse(edtZzBalance_->text(), 2);
        // Zero is a readable number but moves nothing, so "0.00" is refused like a text that gives
        // no value.
        if (!value || *value <= 0 || *value > MaxAmount)
            return refuse(edtZzBalance_, "转帐金额输入不符合要求！");
    }
    if (edtZzConfirmBalance_->isEnabled() && edtZzConfirmBalance_->text().trimmed().isEmpty())
        return refuse(edtZzConfirmBalance_, "请输入确认金额！");
    // Compared as typed text, not as numbers: "100" and "100.0" do not match.
    if (edtZzConfirmBalance_->text() != edtZzBalance_->text())
        return refuse(edtZzConfirmBalance_, "两次金额输入不一致！");
    request.amount = edtZzConfirmBalance_->text().trimmed().toStdString();
    const int kind = cbbBankBusiFlag_->currentIndex();
    if (kind < 0)
        return refuse(cbbBankBusiFlag_, "请选择转帐类型！");
    // The third kind is sent as "4", not "3", in step with the label "04". The index is known to
    // be 0 to 2 here, since -1 was refused above.
    static const char* const kDirections[] = {"1", "2", "4"};
    request.transferDirection = kDirections[kind];
    // SendBankRequest later chooses the consent question and the host call by this number, not by
    // the combo, which may be used again by then.
    request.functionNo =
        kind == kBalanceKind ? ServerFunction::BankBalance : ServerFunction::Transfer;
    // An empty password is not refused here; the request's field just stays as it was. Trimming
    // through a view makes no further copy that would have to be wiped.
    if (!edtFundPass_->Value().isEmpty())
        SecretWipe::assignGbk(request.fundPassword, QStringView(edtFundPass_->Value()).trimmed());
    if (!edtBankPass_->Value().isEmpty())
        SecretWipe::assignGbk(request.bankPassword, QStringView(edtBankPass_->Value()).trimmed());
    return true;
}

// Bank and kind stay chosen for the next request; the passwords go through WipeValue rather than a
// plain clear.
void BankTransferPage::ClearRequestFields() {
    for (QLineEdit* edit : {edtZzBalance_, edtZzConfirmBalance_, edtZzBalancCN_})
        edit->clear();
    edtBankPass_->WipeValue();
    edtFundPass_->WipeValue();
}

// A click on the button counts as consent, so no question follows; Enter in the last field asks
// first.
void BankTransferPage::btnBankReqClick() {
    SendBankRequest(false);
}

// Link and certificate come before the field checks, so nobody is sent to correct a form that
// could not go out anyway. askFirst matters for transfers only.
void BankTransferPage::SendBankRequest(bool askFirst) {
    if (!host_.IsLinkUp(0)) {
        warn(this, "交易服务器断开连接，请稍候重试！", MessageTitles::operationHint());
        return;
    }
    if (host_.certificateRequired() && !host_.VerifyCertificate()) {
        MessageBoxService::current().show(
            this, TransText("数字证书验证错误！银期转帐操作不能继续进行！", '0'),
            TransText(MessageTitles::systemHint(), '0'), MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    // The passwords are needed for this request only, sent or refused.
    struct WipedRequest : TBankReqParam {
        // Runs on each way out below: refused, declined or sent. The strings belong to the base,
        // which is destroyed after this body, so they are still there to be overwritten. This page
        // does not set password itself, but fillBankHead is given the whole request.
        ~WipedRequest() {
            SecretWipe::wipe(fundPassword);
            SecretWipe::wipe(bankPassword);
            SecretWipe::wipe(password);
        }
    } request;
    host_.fillBankHead(request);
    if (!ValidateBankRequest(request))
        return;
    // Declined, the fields stay as typed, to be put right.
    if (askFirst && request.functionNo == ServerFunction::Transfer && !TransferAgreed())
        return;
    // The request has its own copies by now. Emptying before the host call means that a second
    // click on a transfer finds no amount and is refused.
    ClearRequestFields();
    // The emptied page waits for the next request from its top.
    FocusFirstField();
    // The request is wiped when this method returns, so the host must have taken what it needs by
    // the end of the call.
    if (request.functionNo == ServerFunction::Transfer)
        host_.RequestTransfer(request);
    else
        host_.QueryBankBalance(request);
}

// The confirmation is disabled for a balance query, which leaves the bank password as the last
// field that can be typed in. The answer changes with the kind, so it is asked for on each key.
QLineEdit* BankTransferPage::LastField() const {
    return edtZzConfirmBalance_->isEnabled() ? edtZzConfirmBalance_
                                             : static_cast<QLineEdit*>(edtBankPass_);
}

bool BankTransferPage::TransferAgreed() {
    // Found by its object name: renaming lblZzBalance in the constructor would give a null pointer
    // here.
    QString amount = findChild<QLabel*>(QStringLiteral("lblZzBalance"))->text();
    if (amount.endsWith(QLatin1Char(':')))
        amount += QLatin1Char(' ');
    // Four lines: kind, bank, amount, question. With the label as built and 500 typed, the third
    // reads "转帐金额：500"; a label ending in a plain colon gets a space before the number.
    const QString question = cbbBankBusiFlag_->currentText() + QLatin1Char('\n') +
                             cbbBankID_->currentText() + QLatin1Char('\n') + amount +
                             edtZzBalance_->text() + QLatin1Char('\n') +
                             TransText("是否确认转帐？", '0');
    return MessageBoxService::current().show(
               this, question, TransText(MessageTitles::operationHint(), '0'),
               MessageButtons::YesNo, MessageIcon::Question) == MessageResult::Yes;
}

// The amounts are cleared on every change, also between the two transfer directions, so a sum
// typed for one direction is not carried into the other. The passwords stay.
void BankTransferPage::cbbBankBusiFlagChange() {
    const bool balance = cbbBankBusiFlag_->currentIndex() == kBalanceKind;
    for (QLineEdit* edit : {edtZzBalance_, edtZzConfirmBalance_, edtZzBalancCN_})
        edit->clear();
    // More than looks: ValidateBankRequest and LastField read this enabled state to tell a
    // transfer from a balance query.
    SetEnabledLook(edtZzBalance_, !balance);
    SetEnabledLook(edtZzConfirmBalance_, !balance);
}

void BankTransferPage::cbbBankIDChange() {
    host_.RequeryFund();
}

void BankTransferPage::edtZzBalanceExit() {
    const QString text = edtZzBalance_->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The amount read back in words to catch a slipped digit: in words the user reads.
    const double amount = ok ? value : 0;
    // A text that is no number, such as a lone point, is spelled out as zero. Nothing is refused
    // here; that is left to ValidateBankRequest.
    edtZzBalancCN_->setText(QString::fromStdString(
        TranslationEnabled() && EnglishChosen() ? TToolKit::AmountToEnglishWords(amount)
                                                : TToolKit::AmountToChineseCapitals(amount)));
    // A long amount in words would otherwise show its end; the cursor at 0 brings the leading,
    // largest part into view.
    edtZzBalancCN_->setCursorPosition(0);
}

// text is the field's content before the key takes effect: with "12.5" in the field another point
// is refused, while in "12" it goes on to isAmountKey.
bool BankTransferPage::amountKeyAllowed(const QString& text, int key, const QString& typed) {
    if (typed == QLatin1String(".") && text.contains(QLatin1Char('.')))
        return false;
    return AmountText::isAmountKey(key, typed);
}

void BankTransferPage::ShowFundPassCheck(bool show) {
    // The checked password's field goes with its panel: the typing goes on in the first
    // field of the transfer.
    const bool checking = pnlBankReqCheckFundPass_->isAncestorOf(QApplication::focusWidget());
    // The focus has to be looked up before this call, because hiding a panel takes the focus away
    // from the field inside it.
    pnlBankReqCheckFundPass_->setVisible(show);
    pnlTransfer_->setVisible(!show);
    for (QWidget* control :
         {static_cast<QWidget*>(edtFundPass_), static_cast<QWidget*>(edtBankPass_),
          static_cast<QWidget*>(btnKBFund_), static_cast<QWidget*>(btnKBBank_),
          static_cast<QWidget*>(lblFundPass_), static_cast<QWidget*>(lblBankPass_)})
        control->setVisible(!show);
    if (!show && checking)
        cbbBankID_->setFocus();
}

// isHidden tells what was set on the panel itself, so the answer also holds while the whole page
// is off the screen, where isVisible would be false.
bool BankTransferPage::fundPassCheckShown() const {
    return !pnlBankReqCheckFundPass_->isHidden();
}

void BankTransferPage::focusFundPassCheck() {
    edtCheckFundPass_->setFocus();
}

void BankTransferPage::FocusFirstField() {
    // With the shortcut reason a line edit selects its content, as it does after Tab, so that
    // typing replaces it.
    if (fundPassCheckShown())
        edtCheckFundPass_->setFocus(Qt::ShortcutFocusReason);
    else
        cbbBankID_->setFocus(Qt::ShortcutFocusReason);
}

// Sends the password only; the answer is not awaited here, and the panel stays until
// ShowFundPassCheck is called. With the link down the typed password is kept for another try.
void BankTransferPage::btnCheckFundPassClick() {
    const QStringView password = QStringView(edtCheckFundPass_->Value()).trimmed();
    if (password.isEmpty()) {
        warn(this, "请输入资金密码！", MessageTitles::errorInfo());
        edtCheckFundPass_->setFocus();
        return;
    }
    if (!host_.IsLinkUp(0)) {
        warn(this, "交易服务器断开连接，请稍候重试！", MessageTitles::operationHint());
        return;
    }
    // A trimmed copy for the host alone, overwritten as soon as the call returns.
    QString trimmed = password.toString();
    host_.SendFundPasswordCheck(trimmed);
    SecretWipe::wipe(trimmed);
    edtCheckFundPass_->WipeValue();
}

// One keyboard serves all three password fields. While it is open, any of the buttons just closes
// it, so moving it to another field takes two presses.
void BankTransferPage::toggleKeyboard(QPushButton* button) {
    TPasswordEdit* edit = button == btnKBFund_   ? edtFundPass_
                          : button == btnKBBank_ ? edtBankPass_
                                                 : edtCheckFundPass_;
    edit->setFocus();
    // Made at the first use and owned by the top-level window, not by this page.
    if (!keyboard_)
        keyboard_ = new TfrmKeyBoard(window());
    if (keyboard_->isVisible()) {
        keyboard_->close();
        return;
    }
    // Bound anew at each opening, so the keys go into the field whose button was pressed last.
    keyboard_->bindEdit(
        edit, [edit] { return edit->Value(); },
        [edit](const QString& value) { edit->setValue(value); });
    const QPoint buttonAt = btnKBFund_->mapToGlobal(QPoint(0, 0));
    const QPoint editAt = edit->mapToGlobal(QPoint(0, 0));
    // Taking edit->y() off the global position leaves the top of the panel, so the row of the
    // field does not matter: a field at 40 in a panel at 300 gives 340 + 75 - 40 = 375. Across, a
    // button at 700 and a keyboard 300 wide give 408.
    keyboard_->move(buttonAt.x() - keyboard_->width() + 8,
                    editAt.y() + (edit == edtCheckFundPass_ ? 76 : 75) - edit->y());
    keyboard_->show();
}

// Fields 0 and 2 of the line make the entry: "3|x|Some Bank" becomes "3 Some Bank". The space
// matters, as ValidateBankRequest cuts the number off there.
void BankTransferPage::AddTransferBank(const QString& line) {
    cbbBankID_->addItem(TToolKit::GetSubField(line, 0, QLatin1Char('|')) + QLatin1Char(' ') +
                        TToolKit::GetSubField(line, 2, QLatin1Char('|')));
    cbbBankID_->setCurrentIndex(0);
    // Each added bank puts the page back to the first bank and the first kind. Setting the index
    // does not raise activated, hence the direct call below, which also clears the amounts.
    cbbBankBusiFlag_->setCurrentIndex(0);
    cbbBankBusiFlagChange();
}

// AddTransferBank appends without looking for duplicates, so a list that is loaded again has to be
// cleared first. While it is empty, ValidateBankRequest refuses every request.
void BankTransferPage::clearTransferBanks() {
    cbbBankID_->clear();
}

void BankTransferPage::setCanDrawMoney(const QString& text) {
    edtCanDrawMoney_->setText(text);
}

// Returning true swallows the key before the field sees it; whatever is not handled goes on to the
// base class.
bool BankTransferPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == edtCheckFundPass_ && enter) {
            btnCheckFundPassClick();
            return true;
        }
        if (enter && watched == LastField()) {
            // Enter may close the typing by habit: money moves only once the user has seen
            // the transfer and agreed; the bank balance moves nothing and is asked at once.
            if (!key->isAutoRepeat())
                SendBankRequest(true);
            // Swallowed for repeats as well, so holding Enter down asks once and the repeats do
            // not reach the field.
            return true;
        }
        // A key held with Ctrl or Alt types nothing: Ctrl+A selects, as in every field.
        const bool command =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if ((watched == edtZzBalance_ || watched == edtZzConfirmBalance_) && !command &&
            !amountKeyAllowed(static_cast<QLineEdit*>(watched)->text(), key->key(), key->text()))
            return true;
    } else if (event->type() == QEvent::FocusOut && watched == edtZzBalance_) {
        // No return here: the field still has to handle the loss of focus itself.
        edtZzBalanceExit();
    }
    return QWidget::eventFilter(watched, event);
}

void BankTransferPage::SetNotice(const QString& notice) {
    // Server text: shown as it stands, never as rich text.
    mmoBankNotice_->setPlainText(notice);
    // An empty notice removes the box, and the layout gives its room to the rest of the page.
    mmoBankNotice_->setVisible(!notice.isEmpty());
}

QString BankTransferPage::notice() const {
    return mmoBankNotice_->toPlainText();
}
