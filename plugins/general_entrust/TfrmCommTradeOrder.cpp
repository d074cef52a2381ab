/*
 * Takes an order from the trade form's controls to the server or into a file of parked orders.
 * ValidateOrder fills a zeroed CommEntrustRecord while it checks the input, and hands the part
 * that depends on the order type to one of the Check methods. The order button then tests the
 * trade link, asks for confirmation, sends the record and logs it. The parking button saves the
 * same kind of record to PreEntrust.xml and has the host reload and show it. The checks also read
 * form state, namely the quoted limits and the current combination.
 */
#include <cstring>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "BizPacket.h"
#include "ClockService.h"
#include "CommEntrustRecord.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "DropDownComboBox.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "PluginChannel.h"
#include "PluginHostCodes.h"
#include "PluginUserInfo.h"
#include "ServerFunctions.h"
#include "TBusinessToolKit.h"
#include "TDLLInitParam.h"
#include "TPreParePack.h"
#include "TToolKit.h"
#include "TfrmCommTrade.h"
#include "uTranslation.h"

namespace {

// Fifteen significant digits hide binary rounding noise and the 'g' format drops trailing zeros:
// 0.1 + 0.2 prints as 0.3 and 3520.0 as 3520.
QString OrderShortest(double value) {
    return QString::number(value, 'g', 15);
}

// The leading number of a list item ("3 GFD 当日有效" gives 3); 0 when it is none.
int LeadingCode(const QString& item) {
    bool ok = false;
    const int code = item.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok ? code : 0;
}

// N is deduced from the array, so the field has to be a real char array and not a pointer. The
// text is handed over as UTF-8.
template <std::size_t N> void Put(char (&field)[N], const QString& text) {
    FixedText::write(field, text.toStdString());
}

template <std::size_t N> QString OrderText(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// Words that make up an order are looked up under '2'; the sentences shown to the user pass '0' to
// TransText instead.
QString OrderDict(const QString& word) {
    return TransText(word, '2');
}

// A word of the order and its value, as the interface language writes them.
QString Labelled(const char* word, const QString& value) {
    return ComposedText::Labelled(OrderDict(QString::fromUtf8(word)), value, QStringLiteral("："));
}

QString Word(const std::string& name) {
    return QString::fromStdString(name).trimmed();
}

// Wraps a packed request so the host gets a writable buffer for the call.
void SendPacket(TBizPacker& packer, int functionNo, int flag) {
    // The copy is made with an explicit length, so zero bytes inside the packet survive. It is a
    // local and is gone once this function returns.
    std::string bytes(packer.GetBuffer(), packer.GetLength());
    PluginChannel::Send(bytes.data(), static_cast<std::intptr_t>(bytes.size()), functionNo, flag);
}

} // namespace

// Built anew for each request, so it carries the account data as it stands at that moment. Without
// userInfo_ or initParam_ the matching fields keep their default values.
PluginRequestHead TfrmCommTrade::RequestHead() const {
    PluginRequestHead head;
    head.entrustWay = PluginChannel::OrderChannel().toStdString();
    if (userInfo_) {
        head.opStation = FixedText::readTrimmed(userInfo_->opStation);
        head.fundAccount = FixedText::readTrimmed(userInfo_->fundAccount);
        head.password = FixedText::readTrimmed(userInfo_->password);
    }
    if (initParam_)
        head.checkField = FixedText::readTrimmed(initParam_->check_field);
    return head;
}

void TfrmCommTrade::SendCheckCode(const QString& code) {
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackCheckCode(*packer, RequestHead(), code.toStdString());
    // Stays false until SendOrder sets it, so the flag tells whether an order went out after the
    // latest contract check.
    orderSentSinceCheck_ = false;
    // Noted before the packet leaves, so that an answer arriving during the send already finds its
    // question on record.
    contractChecks_.Asked(code, ClockService::current().tickCount());
    SendPacket(*packer, ServerFunction::CheckContract, 0);
}

void TfrmCommTrade::SendArbitQuery(const QString& firstCode, const QString& secondCode) {
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackArbitQuery(*packer, RequestHead(), firstCode.toStdString(),
                                 secondCode.toStdString());
    SendPacket(*packer, ServerFunction::CheckArbitContract, 0);
}

// Expects a record that ValidateOrder has passed. The log text also reads the order-type list,
// which must still show the type the record was checked for.
void TfrmCommTrade::SendOrder(const CommEntrustRecord& record) {
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackOrder(*packer, RequestHead(), record);
    SendPacket(*packer, ServerFunction::PlaceArbitEntrust, 1);
    orderSentSinceCheck_ = true;
    SendPluginMessage(0, OrderLogText(record));
}

void TfrmCommTrade::WarnLinkDown() {
    MessageBoxService::current().show(
        this, TransText(QStringLiteral("交易服务器断开连接，请稍候重试！"), '0'),
        TransText(MessageTitles::operationHint(), '0'), MessageButtons::Ok, MessageIcon::Warning);
}

void TfrmCommTrade::btnEntrustClick() {
    // Disabling the focused button hands the focus on to the order-type list; a click that
    // sends nothing gives it back unless a refusal put it into its field.
    const bool hadFocus = btnEntrust->hasFocus();
    // While the button is disabled, a second click cannot start another order, for instance during
    // the confirmation box.
    btnEntrust->setEnabled(false);
    // Its destructor runs on each return path below, so no early exit can leave the button
    // disabled.
    struct Enable {
        QPushButton* button;
        bool hadFocus;
        QWidget* displaced;
        ~Enable() {
            button->setEnabled(true);
            // The button is enabled first because a disabled widget cannot take the focus. If the
            // user answers No, the focus still sits on the displaced widget and goes back to the
            // button. If a check refused the amount, the focus is already in edtEntrustAmount and
            // stays there. The same holds after a sent order, which puts it in cbbEntrustCode.
            if (hadFocus && button->window()->focusWidget() == displaced)
                button->setFocus();
        }
    } enable{btnEntrust, hadFocus, hadFocus ? window()->focusWidget() : nullptr};
    CommEntrustRecord record{};
    if (!ValidateOrder(record))
        return;
    // Tested after the input checks and before the confirmation, so nobody is asked to confirm an
    // order that cannot leave.
    if (TradeLinkDown()) {
        WarnLinkDown();
        return;
    }
    if (!ConfirmOrder(record))
        return;
    SendOrder(record);
    if (options.AutoJumpToQuery)
        PluginChannel::Send(nullptr, 0, PluginService::ShowEntrustPage, 1);
    if (!options.DonotClearLastEntrustData) {
        // A disabled price box keeps its text: ValidateOrder refuses an empty price for every
        // order type, and the user could not type a new one there.
        if (edtEntrustPrice->isEnabled())
            edtEntrustPrice->clear();
        edtEntrustAmount->clear();
        if (!edtSpringPrice->isHidden())
            edtSpringPrice->clear();
    }
    cbbEntrustCode->setFocus();
}

// Parks the order instead of sending it, so there is no confirmation and no link test of its own;
// ValidateOrder still reports a dead link when the trading code is missing.
void TfrmCommTrade::btnPreEntrustClick() {
    CommEntrustRecord record{};
    if (!ValidateOrder(record))
        return;
    // After a passed validation the field is empty in one case only: type 5 with an exchange other
    // than F1 and F2, where CheckSpreadOrder leaves it as zeroed.
    if (OrderText(record.entrustProp).isEmpty()) {
        // No exchange takes this combination: nothing is parked.
        ShowMessageLine(0, TransText(QStringLiteral("目前仅郑州和大连市场支持组合埋单！"), '0'));
        return;
    }
    const QString time = ClockService::current().now().toString(QStringLiteral("HH:mm:ss"));
    TBusinessToolKit::AddCommPreEntrust(accountFolder_ + QStringLiteral("PreEntrust.xml"), record,
                                        time.toStdString());
    // The reload follows the write so that it can pick up the new entry, and comes before the page
    // is shown.
    PluginChannel::Send(nullptr, 0, PluginService::ReloadParkedOrders, 1);
    PluginChannel::Send(nullptr, 0, PluginService::ShowParkedOrderPage, 1);
}

// Checks run in the order of the form's fields and stop at the first fault, which is shown and
// gets the focus. On false the record is only partly filled and must not be used. On true it holds
// what SendOrder and AddCommPreEntrust need.
bool TfrmCommTrade::ValidateOrder(CommEntrustRecord& record) {
    // Fields that an order type does not use, such as secondCode, springPrice or weaveType, are
    // never written later and count on this zeroing.
    std::memset(&record, 0, sizeof record);
    // Returns false in every case, so a refusal fits in a single return statement. It translates
    // the text itself, unlike its namesake in CheckLimitOrder.
    const auto fault = [this](const QString& text, QWidget* focus) {
        ShowMessageLine(0, TransText(text, '0'));
        focus->setFocus();
        return false;
    };
    const int type = OrderType();
    if (cbbEntrustCode->currentText().trimmed().isEmpty())
        return fault(QStringLiteral("请输入合约代码！"), cbbEntrustCode);
    Put(record.code, cbbEntrustCode->currentText().left(7));
    // Only the two combination types, spread and swap, have a second contract.
    if (type == 5 || type == 6) {
        if (cbbEntrustCode2->currentText().trimmed().isEmpty())
            return fault(QStringLiteral("请输入合约代码2！"), cbbEntrustCode2);
        Put(record.secondCode, cbbEntrustCode2->currentText().left(7));
    }
    if (cbbFutuAccount->currentText().trimmed().isEmpty()) {
        // The trading codes come with the contract check's answer, which no code gets
        // while the trade link is down: that is no fault of the code, and is told the way
        // the order button tells a link that is down.
        if (TradeLinkDown()) {
            WarnLinkDown();
            cbbEntrustCode->setFocus();
            return false;
        }
        return fault(QStringLiteral("获取交易编码失败,请检查输入代码是否正确!"), cbbEntrustCode);
    }
    // A list item may carry more text after a bar; only the part before the first bar is the
    // trading code, so "00123|x" gives "00123".
    Put(record.futuresAccount,
        cbbFutuAccount->currentText().section(QLatin1Char('|'), 0, 0).left(13));
    const QString price = edtEntrustPrice->text().trimmed();
    if (price.isEmpty())
        return fault(QStringLiteral("请输入委托价格！"), edtEntrustPrice);
    // Every type needs a numeric price, even a market order, because this runs before the switch.
    // The sign is left to the type checks, since zero has a meaning of its own for take-profit and
    // stop-loss orders.
    bool ok = false;
    price.toDouble(&ok);
    if (!ok)
        return fault(QStringLiteral("请输入正确的委托价格！"), edtEntrustPrice);
    if (type == 3 || type == 4) {
        const QString trigger = edtSpringPrice->text().trimmed();
        if (trigger.isEmpty())
            return fault(QStringLiteral("请输入触发价格！"), edtSpringPrice);
        const double value = trigger.toDouble(&ok);
        if (!ok)
            return fault(QStringLiteral("触发价格输入非法！"), edtSpringPrice);
        if (!(value > 0))
            return fault(QStringLiteral("触发价格必须大于0！"), edtSpringPrice);
        Put(record.springPrice, edtSpringPrice->text().left(16));
    }
    if (edtEntrustAmount->text().trimmed().isEmpty())
        return fault(QStringLiteral("请输入委托数量！"), edtEntrustAmount);
    bool passed = false;
    // Each check sets entrustProp and the two conditions for its type, and weaveType for
    // combinations. It reports its own fault, so a false result needs no further message here.
    switch (type) {
    case 1:
        passed = CheckLimitOrder(record);
        break;
    case 2:
        passed = CheckMarketOrder(record);
        break;
    case 3:
        passed = CheckTakeProfitOrder(record);
        break;
    case 4:
        passed = CheckStopLossOrder(record);
        break;
    case 5:
        passed = CheckSpreadOrder(record);
        break;
    default:
        passed = CheckSwapOrder(record);
        break;
    }
    if (!passed)
        return false;
    Put(record.amount, edtEntrustAmount->text().left(10));
    // The side shown is the side sent; the price link never runs here, as it would
    // change a price and lots that are already checked.
    RefreshSideMark();
    Put(record.bs, ControlTag::hint(cbbEntrustBS));
    // Run before the hint is read, so that whatever the handler leaves in the list is what goes
    // into the record.
    cbbEntrustKPChange();
    Put(record.kp, ControlTag::hint(cbbEntrustKP));
    Put(record.price, edtEntrustPrice->text().left(16));
    Put(record.hedge, chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // isHidden tells whether the box itself was hidden, whatever its parents do. With the box
    // hidden, validDate stays 0.
    if (!dtpValidDate->isHidden()) {
        record.validDate = dtpValidDate->date().toString(QStringLiteral("yyyyMMdd")).toInt();
        // As yyyyMMdd numbers, dates compare in calendar order: 20240105 is less than 20240110. A
        // trading date of 0 means it is not known, and the test is skipped.
        if (TradingDate() > 0 && record.validDate < TradingDate())
            return fault(QStringLiteral("有效日期不能小于当前系统初始化日期！"), dtpValidDate);
    }
    return true;
}

namespace {

// "委托价格不能小于跌停价" and the like: the message translated, the limit and "！" after it.
QString LimitFault(const char* message, double limit) {
    return TransText(QString::fromUtf8(message), '0') + OrderShortest(limit) + QStringLiteral("！");
}

} // namespace

bool TfrmCommTrade::CheckLimitOrder(CommEntrustRecord& record) {
    // Shows the text as given, since LimitFault delivers it already translated and with a number
    // in it.
    const auto fault = [this](const QString& text, QWidget* focus) {
        ShowMessageLine(0, text);
        focus->setFocus();
        return false;
    };
    const double price = edtEntrustPrice->text().trimmed().toDouble();
    if (!(price > 0))
        return fault(TransText(QStringLiteral("委托价格必须大于0！"), '0'), edtEntrustPrice);
    // The limits belong to the contract last quoted, so they apply only while its code equals the
    // one entered. Both bounds are allowed: with limits 3400 and 3600, a price of 3400 passes and
    // 3399 is refused.
    if (quoted.code == cbbEntrustCode->currentText()) {
        if (price < quoted.downLimit)
            return fault(LimitFault("委托价格不能小于跌停价", quoted.downLimit), edtEntrustPrice);
        if (price > quoted.upLimit)
            return fault(LimitFault("委托价格不能大于涨停价", quoted.upLimit), edtEntrustPrice);
    }
    Put(record.entrustProp, QStringLiteral("0"));
    const QString exchange = ControlTag::hint(cbbEntrustCode);
    const int condition = LeadingCode(cbbEntrustCondition->currentText());
    // F2 takes the number of the condition list as its volume condition, the others as their time
    // condition. "3 GFD 当日有效" gives volume 3 and time 0 on F2, but volume 0 and time 3 in the last
    // branch.
    if (exchange == u"F2") {
        record.volumeCondition = condition;
        record.timeCondition = 0;
    } else if (ExchangeRules::IocTakesVolumeCondition(exchange) &&
               cbbEntrustCondition->currentText().contains(QLatin1String("IOC"))) {
        // With IOC the volume condition comes from a list of its own, and the condition list still
        // supplies the time condition.
        record.volumeCondition = LeadingCode(cbbBusinType->currentText());
        // Only condition 4 uses a minimum volume. Text that is no integer reads as 0 and is
        // refused. An amount equal to the minimum passes: 5 against 5 is accepted, 4 against 5 is
        // not.
        if (record.volumeCondition == 4) {
            record.minVolume = edtMinVolume->text().trimmed().toInt();
            if (record.minVolume == 0)
                return fault(TransText(QStringLiteral("最小成交量必须大于0！"), '0') +
                                 QLatin1Char('!'),
                             edtMinVolume);
            if (edtEntrustAmount->text().trimmed().toInt() < record.minVolume)
                return fault(TransText(QStringLiteral("最小成交量不能大于委托量"), '0') +
                                 QLatin1Char('!'),
                             edtMinVolume);
        }
        record.timeCondition = condition;
    } else {
        record.volumeCondition = 0;
        record.timeCondition = condition;
    }
    return true;
}

// The price is not compared with any limit here; ValidateOrder has only made sure that it is a
// number.
bool TfrmCommTrade::CheckMarketOrder(CommEntrustRecord& record) {
    const QString exchange = ControlTag::hint(cbbEntrustCode);
    if (!ExchangeRules::TakesMarketOrders(exchange)) {
        ShowMessageLine(0, TransText(QStringLiteral("市价订单目前不支持上海交易所合约！"), '0'));
        cbbEntrustCode->setFocus();
        return false;
    }
    Put(record.entrustProp, QStringLiteral("1"));
    const int condition = LeadingCode(cbbEntrustCondition->currentText());
    // The same split as in CheckLimitOrder: for F2 the listed number is the volume condition,
    // elsewhere the time condition.
    record.volumeCondition = exchange == u"F2" ? condition : 0;
    record.timeCondition = exchange == u"F2" ? 0 : condition;
    return true;
}

namespace {

// Steps 4 to 6 of the take-profit check, which the stop-loss check shares.
QString TriggerFault(const TfrmCommTrade& form, double price, double trigger, bool buy,
                     QWidget*& focus) {
    if (form.quoted.code == form.cbbEntrustCode->currentText()) {
        focus = form.edtEntrustPrice;
        if (price < form.quoted.downLimit)
            return LimitFault("委托价格不能小于跌停价", form.quoted.downLimit);
        if (price > form.quoted.upLimit)
            return LimitFault("委托价格不能大于涨停价", form.quoted.upLimit);
    }
    focus = form.edtSpringPrice;
    if (trigger < form.quoted.downLimit)
        return LimitFault("触发价格不能小于跌停价", form.quoted.downLimit);
    if (trigger > form.quoted.upLimit)
        return LimitFault("触发价格不能大于涨停价", form.quoted.upLimit);
    focus = form.edtEntrustPrice;
    // A buy must be priced at or above its trigger, a sell at or below it. With a trigger of 3500,
    // a buy at 3490 and a sell at 3510 are refused, while 3500 passes for both.
    if (buy && trigger > price)
        return TransText(QStringLiteral("委托价格必须大于或等于触发价格！"), '0');
    if (!buy && trigger < price)
        return TransText(QStringLiteral("委托价格必须小于或等于触发价格！"), '0');
    return {};
}

} // namespace

// The entered price decides the order's property: 3 when it is zero, 5 when it is a real price,
// which then has to pass TriggerFault.
bool TfrmCommTrade::CheckTakeProfitOrder(CommEntrustRecord& record) {
    if (ControlTag::hint(cbbEntrustCode) != u"F2") {
        ShowMessageLine(0, TransText(QStringLiteral("目前仅大连市场支持止盈指令！"), '0'));
        cbbEntrustCode->setFocus();
        return false;
    }
    record.volumeCondition = 0;
    const int condition = LeadingCode(cbbEntrustCondition->currentText());
    bool ok = false;
    const double price = edtEntrustPrice->text().trimmed().toDouble(&ok);
    // ValidateOrder has already turned away text that is no number, so in that flow this branch is
    // taken for a price of zero.
    if (!ok || price == 0) {
        Put(record.entrustProp, QStringLiteral("3"));
        record.timeCondition = condition;
        return true;
    }
    QWidget* focus = nullptr;
    // Any side other than "2" is checked as a buy.
    const QString text = TriggerFault(*this, price, edtSpringPrice->text().trimmed().toDouble(),
                                      ControlTag::hint(cbbEntrustBS) != u"2", focus);
    if (!text.isEmpty()) {
        ShowMessageLine(0, text);
        focus->setFocus();
        return false;
    }
    Put(record.entrustProp, QStringLiteral("5"));
    record.timeCondition = condition;
    return true;
}

// The counterpart of CheckTakeProfitOrder, with property 2 for a zero price and 4 for a real one.
// The condition list is not read: both conditions are 0.
bool TfrmCommTrade::CheckStopLossOrder(CommEntrustRecord& record) {
    if (ControlTag::hint(cbbEntrustCode) != u"F2") {
        ShowMessageLine(0, TransText(QStringLiteral("目前仅大连市场支持止损指令！"), '0'));
        cbbEntrustCode->setFocus();
        return false;
    }
    record.volumeCondition = 0;
    record.timeCondition = 0;
    bool ok = false;
    double price = edtEntrustPrice->text().trimmed().toDouble(&ok);
    // Folding unreadable text into a negative number lets one refusal cover both cases.
    if (!ok)
        price = -1;
    if (price < 0) {
        ShowMessageLine(0, TransText(QStringLiteral("委托价格不能小于0！"), '0'));
        edtEntrustPrice->setFocus();
        return false;
    }
    if (price == 0) {
        Put(record.entrustProp, QStringLiteral("2"));
        return true;
    }
    QWidget* focus = nullptr;
    const QString text = TriggerFault(*this, price, edtSpringPrice->text().trimmed().toDouble(),
                                      ControlTag::hint(cbbEntrustBS) != u"2", focus);
    if (!text.isEmpty()) {
        ShowMessageLine(0, text);
        focus->setFocus();
        return false;
    }
    Put(record.entrustProp, QStringLiteral("4"));
    return true;
}

bool TfrmCommTrade::CheckSpreadOrder(CommEntrustRecord& record) {
    // An empty arbit.code means that no combination is known for the two contracts, so there is
    // nothing to order.
    if (arbit.code.trimmed().isEmpty()) {
        ShowMessageLine(0, TransText(QStringLiteral("该组合合约不存在！"), '0'));
        cbbEntrustCode->setFocus();
        return false;
    }
    Put(record.arbitCode, arbit.code.left(32));
    // Fixed for combinations; the condition list is not consulted.
    record.timeCondition = 3;
    record.volumeCondition = 0;
    const QString exchange = ControlTag::hint(cbbEntrustCode);
    // On an exchange other than these two, entrustProp and weaveType stay empty, and
    // btnPreEntrustClick relies on that to refuse parking.
    if (exchange == u"F1") {
        Put(record.entrustProp, QStringLiteral("7"));
        // The first two characters stand for the variety: SR405 with SR409 gives weave type 7,
        // SR405 with CF405 gives 8.
        const bool twoVarieties =
            cbbEntrustCode->currentText().left(2) != cbbEntrustCode2->currentText().left(2);
        Put(record.weaveType, twoVarieties ? QStringLiteral("8") : QStringLiteral("7"));
    } else if (exchange == u"F2") {
        Put(record.weaveType, QStringLiteral("1"));
        Put(record.entrustProp, QStringLiteral("0"));
    }
    return true;
}

// Like a spread on F2, apart from weave type 6, which tells the two apart in the record.
bool TfrmCommTrade::CheckSwapOrder(CommEntrustRecord& record) {
    if (ControlTag::hint(cbbEntrustCode) != u"F2") {
        ShowMessageLine(0, TransText(QStringLiteral("互换订单目前仅支持大连交易所合约！"), '0'));
        cbbEntrustCode->setFocus();
        return false;
    }
    if (arbit.code.trimmed().isEmpty()) {
        ShowMessageLine(0, TransText(QStringLiteral("该组合合约不存在！"), '0'));
        cbbEntrustCode->setFocus();
        return false;
    }
    Put(record.arbitCode, arbit.code.left(32));
    record.timeCondition = 3;
    record.volumeCondition = 0;
    Put(record.entrustProp, QStringLiteral("0"));
    Put(record.weaveType, QStringLiteral("6"));
    return true;
}

QString TfrmCommTrade::ConfirmationText(const CommEntrustRecord& record) const {
    QStringList pieces = OrderPieces(record);
    // Inserting at size - 1 puts the condition just before the last piece, the order kind. From "3
    // GFD 当日有效" the middle word, GFD, is shown.
    if (OrderType() <= 2)
        pieces.insert(pieces.size() - 1,
                      Labelled("成交属性",
                               cbbEntrustCondition->currentText().section(QLatin1Char(' '), 1, 1)));
    return pieces.join(QLatin1Char('|'));
}

// Shared by the confirmation and the log so that both describe an order alike. The order kind must
// remain the last piece, because both callers insert in front of it.
QStringList TfrmCommTrade::OrderPieces(const CommEntrustRecord& record) const {
    const int type = OrderType();
    const QString typeName = cbbOrderType->currentText().section(QLatin1Char(' '), 1, 1);
    QStringList pieces;
    // A combination is named by its combined code, not by its first contract.
    pieces << Labelled("合约", type >= 5 ? OrderText(record.arbitCode) : OrderText(record.code));
    pieces << Labelled("编码", OrderText(record.futuresAccount));
    pieces << OrderDict(Word(TBusinessToolKit::BsName(FixedText::read(record.bs)))) +
                  QLatin1Char('(') +
                  OrderDict(Word(TBusinessToolKit::HedgeName(FixedText::read(record.hedge)))) +
                  QLatin1Char(')');
    pieces << OrderDict(Word(TBusinessToolKit::KpName(FixedText::read(record.kp))));
    pieces << Labelled("价格", OrderText(record.price));
    if (type == 3 || type == 4)
        pieces << Labelled("触发价格", OrderText(record.springPrice));
    pieces << Labelled("数量", OrderText(record.amount));
    pieces << TransText(QStringLiteral("通用委托"), '0') + QLatin1Char('(') + typeName +
                  OrderDict(QStringLiteral("单")) + QLatin1Char(')');
    return pieces;
}

// Gives true without asking when confirmation is switched off. Otherwise only the answer No stops
// the order.
bool TfrmCommTrade::ConfirmOrder(const CommEntrustRecord& record) {
    const QString text = ConfirmationText(record);
    if (!ConfirmEntrustSet())
        return true;
    // The bars that join the pieces become line breaks, so each piece gets its own line in the
    // box.
    const QString shown =
        QString::fromStdString(TToolKit::ReplaceAll(text.toStdString(), "|", "\r\n"));
    return MessageBoxService::current().show(
               this, shown, TransText(QStringLiteral("下单确认"), '0'), MessageButtons::YesNo,
               MessageIcon::Question) != MessageResult::No;
}

QString TfrmCommTrade::OrderLogText(const CommEntrustRecord& record) const {
    const int type = OrderType();
    // The order's pieces as its confirmation lists them, the condition as its number and a
    // combination's weave type before the order kind.
    QStringList pieces = OrderPieces(record);
    if (type <= 2)
        pieces.insert(pieces.size() - 1,
                      Labelled("成交属性", QString::number(record.timeCondition)));
    else if (type >= 5)
        pieces.insert(pieces.size() - 1, Labelled("委托类型", OrderText(record.weaveType)));
    // The log keeps the bars, which leaves the whole order on one line.
    return Labelled("委托单", pieces.join(QLatin1Char('|')));
}
