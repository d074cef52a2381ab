/*
 * Checks the panel's texts and builds the order record from them. Validate runs through bill,
 * code, trading code, side, open/close, price and lots in that order and stops at the first fault,
 * which carries a message and the field to focus. ReadPrice and ReadLots turn text into numbers
 * for these checks, returning the caller's fallback for what they cannot read. The record is
 * complete only when the verdict is ok.
 */
#include "OrderPanelValidator.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "ExchangeRules.h"
#include "FixedText.h"
#include "GbkText.h"

namespace {

constexpr double kLimitEpsilon = 0.00001;

// Works on a copy of the verdict, so hints and record fields filled before the fault are still in
// the result.
OrderPanelVerdict Fault(OrderPanelVerdict verdict, const char* text, OrderPanelField focus) {
    verdict.ok = false;
    verdict.fault = QString::fromUtf8(text);
    verdict.focus = focus;
    return verdict;
}

// The size is deduced from the array itself, so a field cannot be written with another field's
// length.
template <std::size_t N> void Put(char (&field)[N], const QString& text) {
    FixedText::write(field, text.toStdString());
}

// GBK width of a text, as it would sit in a record.
std::size_t GbkWidth(const QString& text) {
    return GbkText::fromQString(text).size();
}

// Digits with at most one point, and at least one digit: "5." and ".5" pass; ".", "-1", "1e5" and
// an empty text do not.
bool IsDecimalText(const std::string& text) {
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

} // namespace

double OrderPanelValidator::ReadPrice(const QString& trimmed, double otherwise) {
    const std::string text = trimmed.toStdString();
    // A text the record cannot hold whole is refused, never cut into another value.
    if (text.size() > sizeof(OrderInput::futu_entrust_price) || !IsDecimalText(text)) {
        return otherwise;
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and the value finite, otherwise the fallback is returned.
    if (error != std::errc() || stop != text.data() + text.size() || !std::isfinite(value)) {
        return otherwise;
    }
    return value;
}

long long OrderPanelValidator::ReadLots(const QString& trimmed, long long otherwise) {
    const std::string text = trimmed.toStdString();
    if (text.empty() || text.size() > sizeof(OrderInput::entrust_amount)) {
        return otherwise;
    }
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3.5" stops at the point, "+5" does not parse and "-2" is negative, so each gives the
    // fallback; "0" is returned as 0.
    if (error != std::errc() || stop != text.data() + text.size() || value < 0) {
        return otherwise;
    }
    return value;
}

OrderPanelVerdict OrderPanelValidator::Validate(const OrderPanelInput& panel) {
    OrderPanelVerdict verdict;
    verdict.bsHint = panel.bsHint;
    verdict.kpHint = panel.kpHint;
    verdict.priceText = panel.priceText;
    OrderInput& record = verdict.record;
    // Zeroed first, so members not written below hold zero bytes.
    std::memset(&record, 0, sizeof record);

    // Only opening (index 0) is held back by an unconfirmed bill; closing orders pass.
    if (panel.billUnconfirmed && panel.kpIndex == 0 && !panel.openWithoutBillRight) {
        return Fault(verdict, "帐单尚未确认！", OrderPanelField::Code);
    }

    // Trimmed before it is cut: a leading blank must not push the code out.
    const QString code = panel.codeText.trimmed();
    if (code.isEmpty()) {
        return Fault(verdict, "请输入合约代码！", OrderPanelField::Code);
    }
    Put(record.contract_code, code);

    const QString tradingCode = panel.tradingCodeText.trimmed();
    if (tradingCode.isEmpty()) {
        return Fault(verdict, "获取交易编码失败,请检查输入的合约代码是否正确!",
                     OrderPanelField::Code);
    }
    // Only the part before the first bar is the account: "123|x" gives "123".
    Put(record.futures_account, tradingCode.section(QLatin1Char('|'), 0, 0).trimmed());

    const QString bs = panel.bsText.trimmed();
    if (bs.isEmpty()) {
        return Fault(verdict, "请选择买卖方向！", OrderPanelField::BuySell);
    }
    // The digit may stand anywhere in the text and "1" is looked for first; with neither digit the
    // panel's own hint is kept.
    if (bs.contains(QLatin1Char('1'))) {
        verdict.bsHint = QStringLiteral("1");
    } else if (bs.contains(QLatin1Char('2'))) {
        verdict.bsHint = QStringLiteral("2");
    }
    Put(record.entrust_bs, verdict.bsHint.trimmed());

    const QString kp = panel.kpText.trimmed();
    if (kp.isEmpty()) {
        return Fault(verdict, "请选择开平方向！", OrderPanelField::OpenClose);
    }
    // Here only the first character counts; any other than these five leaves the panel's hint in
    // force.
    if (QStringLiteral("12456").contains(kp.at(0))) {
        verdict.kpHint = kp.left(1);
    }
    Put(record.futures_direction, verdict.kpHint.trimmed());

    QString price = panel.priceText.trimmed();
    if (price.isEmpty()) {
        return Fault(verdict, "请输入委托价格！", OrderPanelField::Price);
    }
    // A negative price is as wrong as a non-number, not only the -1 a non-number reads as.
    const double value = ReadPrice(price, -1);
    if (value < 0) {
        return Fault(verdict, "请输入正确的委托价格！", OrderPanelField::Price);
    }
    if (value > MaxPrice) {
        return Fault(verdict, "委托价格超出系统限制！", OrderPanelField::Price);
    }
    const QString up = panel.upLimitText.trimmed();
    const QString down = panel.downLimitText.trimmed();
    // A price of 0 skips the limits and goes on to OrderPrice, which can replace it or refuse it
    // for the exchange.
    if (!up.isEmpty() && !down.isEmpty() && value > kLimitEpsilon) {
        const double upLimit = ReadPrice(up, -1);
        const double downLimit = ReadPrice(down, -1);
        // The limits themselves are allowed: between 100 and 110, 110 passes and 110.5 fails. A
        // limit that cannot be read becomes -1 and switches the test off.
        if (upLimit >= 0 && downLimit >= 0 && (value < downLimit || value > upLimit)) {
            return Fault(verdict, "委托价格超出涨跌停价！", OrderPanelField::Price);
        }
    }
    const std::optional<QString> sent = ExchangeRules::OrderPrice(
        panel.exchangeHint, verdict.bsHint == QStringLiteral("1"), price, panel.upLimitText,
        panel.downLimitText, panel.shfeMarketToLimitPrice);
    if (!sent) {
        return Fault(verdict, "该市场暂不支持市价委托！", OrderPanelField::Price);
    }
    // The replaced price goes back in the verdict as well as into the record; an unchanged one
    // leaves the panel's text as it was.
    if (*sent != price) {
        verdict.priceText = *sent;
        price = sent->trimmed();
    }
    // ReadPrice bounded only the entered text, so a replacement price needs its own width check
    // before it is written.
    if (GbkWidth(price) > sizeof record.futu_entrust_price) {
        return Fault(verdict, "请输入正确的委托价格！", OrderPanelField::Price);
    }
    Put(record.futu_entrust_price, price);

    const QString lots = panel.lotsText.trimmed();
    if (lots.isEmpty()) {
        return Fault(verdict, "请输入委托手数！", OrderPanelField::Lots);
    }
    // With 0 as the fallback, unreadable lots and a real "0" fail the same test.
    if (ReadLots(lots, 0) <= 0) {
        return Fault(verdict, "请正确输入委托手数！", OrderPanelField::Lots);
    }
    // The text goes in as entered, not the parsed number, so "007" stays "007".
    Put(record.entrust_amount, lots);

    Put(record.hedge_type, panel.hedgeChecked ? QStringLiteral("1") : QStringLiteral("0"));
    verdict.ok = true;
    return verdict;
}
