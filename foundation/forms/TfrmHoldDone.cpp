/*
 * Shows one prepared order for confirmation, with only its price and lots open to typing. The
 * opener fills the fields, the contract values and two hints (the caption on the form, the
 * available lots on the lots field) before showing it, because FormShow takes the colour and the
 * initial lots from what is there. OK runs CheckInput, then tests the trade link, and closes with
 * ResultOk; a failed check leaves the form open.
 */
#include "TfrmHoldDone.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ControlTag.h"
#include "FieldFit.h"
#include "IHoldDoneHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "NumberKeyFilter.h"
#include "PriceText.h"
#include "uTranslation.h"

namespace {

// The widths of the order record's price and lots fields, less their NUL.
constexpr int kPriceChars = 15;
constexpr int kAmountChars = 9;

QString message(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

} // namespace

TfrmHoldDone::TfrmHoldDone(IHoldDoneHost& host, QWidget* parent)
    : TfrmBaseForm(parent), host_(host) {
    setObjectName(QStringLiteral("frmHoldDone"));
    setWindowTitle(QStringLiteral("反向开仓"));
    resize(361, 181);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    // The edit is passed by reference so that the member itself gets set. `column` counts pairs of
    // caption and field: pair 1 takes grid columns 2 and 3.
    const auto addEdit = [&](QLineEdit*& edit, const char* name, const char* label,
                             const char* labelName, int row, int column) {
        auto* caption = new QLabel(QString::fromUtf8(label), group);
        caption->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
    };
    addEdit(edtEntrustCode, "edtEntrustCode", "合约", "lblEntrustCode", 0, 0);
    addEdit(edtFutuAccount, "edtFutuAccount", "编码", "lblFutuAccount", 0, 1);
    addEdit(edtEntrustBS, "edtEntrustBS", "买卖", "lblEntrustBS", 1, 0);
    addEdit(edtEntrustKP, "edtEntrustKP", "开平", "lblEntrustKP", 1, 1);
    addEdit(edtEntrustPrice, "edtEntrustPrice", "价格", "lblEntrustPrice", 2, 0);
    addEdit(edtEntrustAmount, "edtEntrustAmount", "数量", "lblEntrustAmount", 2, 1);
    // FormShow goes by this read-only state when it picks the fields to widen.
    for (QLineEdit* edit : {edtEntrustCode, edtFutuAccount, edtEntrustBS, edtEntrustKP})
        edit->setReadOnly(true);
    edtEntrustPrice->setMaxLength(kPriceChars);
    // Nine digits reach 999999999 at most, which fits an int, so the toInt in FormShow cannot
    // overflow.
    edtEntrustAmount->setMaxLength(kAmountChars);
    chkHedge = new QCheckBox(QStringLiteral("套保"), group);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    // Disabled and hidden, so the user cannot change it here; code can still set and read it.
    chkHedge->setEnabled(false);
    chkHedge->hide();
    grid->addWidget(chkHedge, 3, 1);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Otherwise Cancel would take over the default role from OK as soon as it had the focus.
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmHoldDone::btnOKClick);
    // Cancel gives 2, so a caller must compare with ResultOk and not just test for non-zero.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    new NumberKeyFilter(edtEntrustPrice, true, btnOK);
    new NumberKeyFilter(edtEntrustAmount, false, btnOK);
    edtEntrustAmount->installEventFilter(this);
}

// CheckInput reads these at OK, and a limit of 0 switches off its own check. An upper limit of
// 3500.5 is passed as 35005000.
void TfrmHoldDone::SetContractValues(long long upLimit, long long downLimit, long long step) {
    upLimit_ = upLimit;
    downLimit_ = downLimit;
    step_ = step;
}

// Returns false so that a check can warn and fail in one statement. The focus moves after the box,
// to the field that has to be corrected.
bool TfrmHoldDone::Refuse(const QString& text, QLineEdit* field) {
    MessageBoxService::inform(this, text, MessageTitles::operationHint(), MessageIcon::Warning);
    field->setFocus();
    return false;
}

bool TfrmHoldDone::CheckInput() {
    const QString priceText = edtEntrustPrice->text().trimmed();
    if (priceText.isEmpty())
        return Refuse(message("请输入委托价格！"), edtEntrustPrice);
    const std::optional<PriceText::Units> price = PriceText::Parse(priceText);
    // 0.00001 stands for "not a number" where this check came from; it stays refused.
    if (!price || (price->units == 0 && price->finer && priceText.toDouble() == 0.00001))
        return Refuse(message("请输入正确的委托价格！"), edtEntrustPrice);
    // The opener writes the limits as its own grid shows prices of the contract.
    const auto limitText = [this](long long limit) {
        // Doubles serve only the message text; the comparisons below use the whole
        // ten-thousandths.
        return host_.FormatPriceByStep(edtEntrustCode->text().trimmed(), limit / 10000.0,
                                       step_ / 10000.0);
    };
    // A zero price skips both limit checks.
    if (upLimit_ > 0 && !price->isZero() && price->above(upLimit_))
        return Refuse(message("委托价格大于涨停价：") + limitText(upLimit_), edtEntrustPrice);
    if (downLimit_ > 0 && !price->isZero() && price->below(downLimit_))
        return Refuse(message("委托价格小于跌停价：") + limitText(downLimit_), edtEntrustPrice);
    bool numeric = false;
    const long long lots = edtEntrustAmount->text().trimmed().toLongLong(&numeric);
    // Negative lots are no order either.
    if (!numeric || lots < 1)
        return Refuse(message("请输入委托数量！"), edtEntrustAmount);
    // The available lots come from the field's hint. With "5" there, 5 lots pass and 6 are
    // refused; an empty or non-numeric hint counts as 0, so even 1 lot is refused.
    bool known = false;
    const long long available = ControlTag::hint(edtEntrustAmount).trimmed().toLongLong(&known);
    if (lots > (known ? available : 0))
        return Refuse(message("委托数量大于可用持仓总数！"), edtEntrustAmount);
    return true;
}

void TfrmHoldDone::btnOKClick() {
    if (!CheckInput())
        return;
    if (host_.TradeLinkDown()) {
        MessageBoxService::inform(this, message("交易服务器断开连接，请稍候重试！"),
                                  MessageTitles::operationHint(), MessageIcon::Warning);
        return;
    }
    done(ResultOk);
}

void TfrmHoldDone::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    FormShow();
}

void TfrmHoldDone::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    const QString caption = ControlTag::hint(this);
    // Set after TransForm, so the opener's caption has the last word on the title.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Compares with the translated word, so the opener must have filled the field with the same
    // translation; any other text gets the sell colour.
    const bool buy = edtEntrustBS->text() == TransText(QStringLiteral("买入"), '2');
    const QString colour =
        buy ? QStringLiteral("color: rgb(128, 0, 0);") : QStringLiteral("color: rgb(0, 128, 0);");
    for (QLineEdit* edit : {edtEntrustCode, edtFutuAccount, edtEntrustBS, edtEntrustKP,
                            edtEntrustPrice, edtEntrustAmount}) {
        edit->setStyleSheet(colour);
        // What the form only shows, the mode's name among it, shows whole.
        if (edit->isReadOnly())
            FieldFit::widenToText(*edit);
    }
    btnOK->setFocus();
    // The cap used by edtEntrustAmountKeyUp, taken anew at each show. Lots filled in after showing
    // would not count, and an empty field gives 0.
    initialLots_ = edtEntrustAmount->text().trimmed().toInt();
}

void TfrmHoldDone::edtEntrustAmountKeyUp() {
    if (!host_.MarketReversePreparing())
        return;
    bool whole = false;
    // With 5 initial lots, 12 goes back to 5 while 3 stays. An empty or unfinished entry is left
    // alone, so the user can clear the field and type again.
    const long long lots = edtEntrustAmount->text().trimmed().toLongLong(&whole);
    if (whole && lots > initialLots_)
        edtEntrustAmount->setText(QString::number(initialLots_));
}

bool TfrmHoldDone::eventFilter(QObject* watched, QEvent* event) {
    // On release the field already holds the text the key press produced. The event still goes on
    // to the base class.
    if (watched == edtEntrustAmount && event->type() == QEvent::KeyRelease)
        edtEntrustAmountKeyUp();
    return TfrmBaseForm::eventFilter(watched, event);
}
