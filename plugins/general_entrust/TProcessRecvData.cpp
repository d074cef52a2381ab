/*
 * Turns server answers into changes of the entrust window. DispatchAnswer() picks a handler by
 * function number, and the handler looks at the return code before it reads any result field. A
 * contract check fills form.quoted and the controls that depend on the exchange, and when both
 * code boxes are filled it sends the combination query whose answer OnArbitQuery() stores in
 * form.arbit. The exchange found by a check stays as a hint on the first code box, where the
 * layout code reads it later.
 */
#include "TProcessRecvData.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "DropDownComboBox.h"
#include "ExchangeRules.h"
#include "PluginChannel.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "TRCResetEntrustStyle.h"
#include "TfrmCommTrade.h"
#include "UpDownButtons.h"
#include "uTranslation.h"

namespace {

// A field the answer does not hold (a packet without a dataset has none) reads empty.
QString Text(TBizUnpacker& reader, const char* name) {
    return QString::fromStdString(AnswerText::Field(reader, name));
}

QString ProcessTrimmed(TBizUnpacker& reader, const char* name) {
    return Text(reader, name).trimmed();
}

// A number field; an unreadable one stops the handler (the answer thread drops it).
double Number(TBizUnpacker& reader, const char* name) {
    bool ok = false;
    const double value = ProcessTrimmed(reader, name).toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(name);
    return value;
}

// The value printed with `format` and read back.
double Printed(const char* format, double value) {
    // Rounds a value to the decimals of the format: with "%10.3f", 3456.7891 becomes "  3456.789"
    // and is read back as 3456.789. The trim removes the padding that the width of 10 puts in
    // front.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text).trimmed().toDouble();
}

QString ErrorText(TBizUnpacker& reader) {
    return TransText(ProcessTrimmed(reader, "error_no"), '1', ProcessTrimmed(reader, "error_info"));
}

QString Shortest(double value) {
    // Fifteen significant digits hide binary noise and add no trailing zeros, so 3450.0 shows as
    // "3450" and 3456.789 stays as it is.
    return QString::number(value, 'g', 15);
}

QString StatusName(const QString& status) {
    // The whole text is compared, so an empty status or one with a second character falls through
    // to the last name.
    if (status == u"N")
        return QStringLiteral("正常");
    if (status == u"S")
        return QStringLiteral("挂起");
    if (status == u"D")
        return QStringLiteral("删除");
    return QStringLiteral("未知");
}

} // namespace

void TProcessRecvData::DispatchAnswer(TfrmCommTrade& form, int functionNo, int returnCode,
                                      const QString&, TBizUnpacker& reader) {
    switch (functionNo) {
    case ServerFunction::CheckContract:
        OnCheckCode(form, reader, returnCode);
        break;
    case ServerFunction::CheckArbitContract:
        OnArbitQuery(form, reader, returnCode);
        break;
    case ServerFunction::PlaceArbitEntrust:
        OnOrder(form, reader, returnCode);
        break;
    default:
        break;
    }
}

void TProcessRecvData::OnOrder(TfrmCommTrade& form, TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0) {
        form.SendPluginMessage(-1, TransText(QStringLiteral("通用委托下单失败："), '0') +
                                       ErrorText(reader));
        form.cbbEntrustCode->setFocus();
        return;
    }
    PluginChannel::Send(nullptr, 0, PluginService::RefreshTradePage, 0);
    form.SendPluginMessage(1, TransText(QStringLiteral("通用委托下单成功！"), '0') +
                                  ComposedText::Labelled(TransText(QStringLiteral("委托号"), '2'),
                                                         ProcessTrimmed(reader, "entrust_no")));
}

void TProcessRecvData::OnArbitQuery(TfrmCommTrade& form, TBizUnpacker& reader, int returnCode) {
    // Dropped before anything is read, so a refusal or an unreadable number leaves no earlier
    // combination in the form.
    form.arbit = {};
    if (returnCode != 0) {
        form.ShowHint(TransText(QStringLiteral("该组合合约不存在！"), '0'));
        return;
    }
    // Collected in a local and assigned to the form once all three numbers have been read; since
    // Number() can throw, the form would otherwise keep a half-filled contract.
    TfrmCommTrade::ArbitContract arbit;
    arbit.code = ProcessTrimmed(reader, "arbitrage_code").left(32);
    // The raw status code is what gets stored; only the hint shows its translated name.
    arbit.status = ProcessTrimmed(reader, "arbi_status").left(2);
    arbit.priceStep = Printed("%10.3f", Number(reader, "futu_price_step"));
    arbit.upLimit = Printed("%10.3f", Number(reader, "uplimited_price"));
    arbit.downLimit = Printed("%10.3f", Number(reader, "downlimited_price"));
    form.arbit = arbit;
    const auto line = [](const char* word, const QString& value) {
        return ComposedText::Labelled(TransText(QString::fromUtf8(word), '2'), value,
                                      QStringLiteral("："));
    };
    form.ShowHint(QStringList{
        line("代码", arbit.code), line("状态", TransText(StatusName(arbit.status), '2')),
        line("跌停价", Shortest(arbit.downLimit)), line("涨停价", Shortest(arbit.upLimit))}
                      .join(QStringLiteral("\r\n")));
}

void TProcessRecvData::OnCheckCode(TfrmCommTrade& form, TBizUnpacker& reader, int returnCode) {
    // Cleared first, so that a refusal or a limit that cannot be read leaves no limits of an
    // earlier contract behind.
    form.quoted = {};
    if (returnCode != 0) {
        // A refusal names no contract: it answers the oldest check still waiting, and
        // none waits when it answers one of the host's own checks, which reach the window
        // too. A refusal of a code no longer in a code box leaves the window alone.
        const auto asked = form.ContractChecks().Refused(ClockService::current().tickCount());
        const auto inBox = [&](const QComboBox* box) {
            return asked->code.compare(box->currentText().trimmed(), Qt::CaseInsensitive) == 0;
        };
        // The test of asked has to stand first, because inBox() dereferences it.
        if (!asked || !(inBox(form.cbbEntrustCode) || inBox(form.cbbEntrustCode2)))
            return;
        form.cbbFutuAccount->clear();
        form.ShowMessageLine(0, TransText(QStringLiteral("检查合约代码失败："), '0') +
                                    ErrorText(reader));
        return;
    }
    const QString answerCode = ProcessTrimmed(reader, "contract_code");
    form.ContractChecks().Answered(answerCode);
    const QString exchange = ProcessTrimmed(reader, "futu_exch_type");
    const QString second = form.cbbEntrustCode2->currentText().trimmed();
    // The first code's check can still be on its way when the second one is sent: only
    // the second code's own answer is taken as the second's.
    if (ControlTag::hint(form.cbbEntrustCode2) == u"CheckCode" &&
        (second.isEmpty() || second.compare(answerCode, Qt::CaseInsensitive) == 0)) {
        // The hint marks a check of the second code as pending. Once it is removed, the next
        // answer is handled as one for the first code.
        ControlTag::setHint(form.cbbEntrustCode2, QString());
        if (!second.isEmpty()) {
            // Upper or lower case depends on the exchange, which is known only from this answer;
            // that is also why the codes above are compared without regard to case.
            const bool upper = ExchangeRules::CodesInCapitals(exchange);
            form.cbbEntrustCode2->setEditText(upper
                                                  ? form.cbbEntrustCode2->currentText().toUpper()
                                                  : form.cbbEntrustCode2->currentText().toLower());
            if (!form.cbbEntrustCode->currentText().isEmpty())
                form.SendArbitQuery(form.cbbEntrustCode->currentText(),
                                    form.cbbEntrustCode2->currentText());
        }
        return;
    }

    // ApplyOrderType() and ConditionChanged() read the exchange from this hint, so it is set
    // before the condition list is refreshed further down.
    ControlTag::setHint(form.cbbEntrustCode, exchange);
    const int type = form.OrderType();
    const QString first = form.cbbEntrustCode->currentText().trimmed();
    if (!first.isEmpty()) {
        // A late answer for a code the user has replaced meanwhile changes nothing more.
        if (first.toUpper() != answerCode.toUpper())
            return;
        const bool upper = ExchangeRules::CodesInCapitals(exchange);
        form.cbbEntrustCode->setEditText(upper ? form.cbbEntrustCode->currentText().toUpper()
                                               : form.cbbEntrustCode->currentText().toLower());
        form.SetCloseTodayItems(ExchangeRules::KeepsTodayApart(exchange));
        form.cbbEntrustKPChange();
        // Combination types never offer the hedge box, which matches ApplyOrderType(). The tick is
        // removed before the box is disabled, since the user could no longer take it out
        // afterwards.
        const bool hedgeAllowed =
            !ExchangeRules::HedgeInTradingCode(exchange) && type != 5 && type != 6;
        if (!hedgeAllowed)
            form.chkHedge->setChecked(false);
        form.chkHedge->setEnabled(hedgeAllowed);
        if (type <= 4)
            PluginChannel::SendText(PluginService::ShowContract, 0,
                                    form.cbbEntrustCode->currentText().trimmed());
    }
    TfrmCommTrade::QuotedContract quoted;
    // Read again from the box, because the text may have changed case above.
    quoted.code = form.cbbEntrustCode->currentText().trimmed().left(7);
    const auto limit = [&](const char* name) {
        return QString::number(Number(reader, name), 'f', 3).toDouble();
    };
    quoted.upLimit = limit("uplimited_price");
    quoted.downLimit = limit("downlimited_price");
    form.quoted = quoted;
    form.ShowQuoteHint(&reader);
    // The up-down buttons keep the price step as a whole number of thousandths: a step of 0.2
    // becomes 200 and 0.005 becomes 5. Printing without decimals rounds first; the bare cast would
    // cut a product just below a whole number down to one less.
    ControlTag::setTag(
        form.udEntrustPrice,
        static_cast<qint64>(Printed("%10.0f", Number(reader, "futu_price_step") * 1000)));
    // For types 3 and 4 on "F2" the empty exchange is passed on purpose: it is the case for which
    // FillConditions() has a single "0 " item instead of the FOK and FAK choices.
    if (exchange == u"F2" && (type == 3 || type == 4))
        form.RefreshConditions(QString());
    else
        form.RefreshConditions(exchange);
    if (ControlTag::tag(form.cbbBusinType) != 0 && form.cbbBusinType->isHidden())
        form.edtEntrustPrice->setFocus();
    // The last price is only a suggestion for an empty field, so a price already typed is kept.
    // For type 2 ApplyOrderType() has put "0" into the field, and as long as that stands the last
    // price is not filled in.
    if ((type == 1 || type == 2) && form.edtEntrustPrice->text().isEmpty() &&
        !form.OrderSentSinceCheck()) {
        form.edtEntrustPrice->setText(Shortest(Number(reader, "futu_last_price")));
        // With the text selected, the next key typed replaces the suggested price.
        if (type == 1 && form.cbbEntrustKP->currentIndex() != 0)
            form.edtEntrustPrice->selectAll();
    }
    // Refilling is skipped while the exchange is the same and a trading code is present, so the
    // user's choice survives another check. ApplyOrderType() empties both the text and this hint
    // when it resets the entry, which forces a refill.
    if (ControlTag::hint(form.cbbFutuAccount) != exchange ||
        form.cbbFutuAccount->currentText().isEmpty())
        form.FillTradingCodes(exchange);
    form.ShowMessageLine(1, TransText(QStringLiteral("检查合约代码成功！"), '0'));
    // The counterpart of the query in the second code's branch: the two checks can be answered in
    // either order, and each answer asks for the combination if the other box is filled. One pair
    // of codes can thus be queried twice, and the later answer replaces form.arbit.
    if (!form.cbbEntrustCode2->currentText().isEmpty())
        form.SendArbitQuery(form.cbbEntrustCode->currentText(),
                            form.cbbEntrustCode2->currentText());
}
