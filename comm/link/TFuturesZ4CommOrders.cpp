/*
 * Sends the trade-slot requests that check, place and withdraw orders, and tells side_.events what
 * became of a placement. A TPreParePack routine fills a Format1 packer inside Send, and a handle
 * above zero counts as sent. The placing methods build a summary for the user and an OrderMatchKey
 * from the same copied input, so both describe the order that was packed. CheckContractSync is the
 * one method here that waits for its answer; the others return as soon as the request is handed
 * over.
 */
#include "BizPacket.h"
#include "ClockService.h"
#include "FixedText.h"
#include "LinkSide.h"
#include "PriceText.h"
#include "ServerFunctions.h"
#include "TBusinessToolKit.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"
#include "uTranslation.h"

namespace {

// Works for single and arbitrage orders because both records use the same field names. The code is
// passed apart, since an arbitrage order joins it from two fields.
template <typename Record>
std::string SummaryOf(const std::string& code, const Record& order, const std::string& purpose) {
    return TFuturesZ4Comm::OrderSummary(code, FixedText::readTrimmed(order.entrust_bs),
                                        FixedText::readTrimmed(order.futures_direction),
                                        FixedText::readTrimmed(order.futu_entrust_price),
                                        FixedText::readTrimmed(order.entrust_amount), purpose);
}

// The key is made of account, code, side, open/close and lots; the price is left out of it. The
// account is a parameter because PlaceArbitEntrust takes it from the session and not from the
// order record.
template <typename Record>
OrderMatchKey KeyOf(const std::string& fundAccount, const std::string& code, const Record& order) {
    return OrderMatchKey::OfRequest(fundAccount, code, FixedText::readTrimmed(order.entrust_bs),
                                    FixedText::readTrimmed(order.futures_direction),
                                    FixedText::readTrimmed(order.entrust_amount));
}

} // namespace

// Joins contract, action, price and lots with single blanks. The caller chooses the label of the
// lots through lotsWord, and bs and direction are turned into names by TBusinessToolKit before
// translation.
std::string TFuturesZ4Comm::OrderSummary(const std::string& code, const std::string& bs,
                                         const std::string& direction, const std::string& price,
                                         const std::string& amount, const std::string& purpose,
                                         const std::string& lotsWord) {
    // In the interface language, with the words and colons of the order's line in the log
    // ("合约:m2501", "Contract: m2501"); Chinese writes side and open/close as one word.
    const QString colon = TransText(QStringLiteral(":"), '0');
    // Only the label is translated; the value goes in unchanged after the colon. The word must be
    // UTF-8, as fromUtf8 reads it.
    const auto labelled = [&](const char* word, const QString& value) {
        return TransText(QString::fromUtf8(word), '2') + colon + value;
    };
    // The side's and open/close's names of a sell and a close begin with a blank.
    const auto name = [](const std::string& text) {
        return TransText(QString::fromStdString(FixedText::trim(text)), '2');
    };
    // Both names are trimmed first, so the blank added here for English is the only one between
    // them.
    const QString action = name(TBusinessToolKit::BsName(bs)) +
                           (EnglishChosen() ? QStringLiteral(" ") : QString()) +
                           name(TBusinessToolKit::KpName(direction));
    const QString text =
        QStringList{labelled("合约", QString::fromStdString(code)), action,
                    labelled("价格", PriceText::Plain(QString::fromStdString(price))),
                    labelled(lotsWord.c_str(), QString::fromStdString(amount))}
            .join(QLatin1Char(' '));
    // A non-empty purpose goes in front with one blank: purpose "X" gives "X 合约:m2501 ...". An
    // empty one adds nothing, so the text starts at the contract label.
    return (purpose.empty() ? std::string() : purpose + " ") + text.toStdString();
}

// True means only that the request got a handle; the verdict on the contract comes later with the
// answer.
bool TFuturesZ4Comm::CheckContract(const OrderInput& input) {
    const OrderInput copy = input;
    // The lambda holds copy by reference, so it may run only while this method does. The same goes
    // for the other packing lambdas in this file.
    return Send(
               SlotId::Trade, ServerFunction::CheckContract, TBizFormat::Format1,
               [&](TBizPacker& p, const RequestHead& head) {
                   TPreParePack::PackCheckContract(p, head, copy);
               },
               Z4_SEND_ASYNC)
               .handle > 0;
}

// Sends the same packet as CheckContract but blocks for up to SyncWaitMs. True means that an
// answer came and was dispatched, so its return code is left to Dispatch.
bool TFuturesZ4Comm::CheckContractSync(const OrderInput& input) {
    const OrderInput copy = input;
    const SentRequest request = Send(
        SlotId::Trade, ServerFunction::CheckContract, TBizFormat::Format1,
        [&](TBizPacker& p, const RequestHead& head) {
            TPreParePack::PackCheckContract(p, head, copy);
        },
        Z4_SEND_WAIT_ANSWER);
    const std::optional<SyncAnswer> answer = Wait(SlotId::Trade, request, SyncWaitMs);
    // The missing answer must be tested first, because ShowRefusal is given the dereferenced
    // optional.
    if (!answer || ShowRefusal(*answer)) {
        return false;
    }
    // Runs before the method returns, so a caller that gets true finds the answer already handled.
    Dispatch(ServerFunction::CheckContract, *answer);
    return true;
}

bool TFuturesZ4Comm::CheckEntrustPrice(const OrderInput& input) {
    const OrderInput copy = input;
    return Send(
               SlotId::Trade, ServerFunction::CheckEntrustPrice, TBizFormat::Format1,
               [&](TBizPacker& p, const RequestHead& head) {
                   TPreParePack::PackCheckEntrustPrice(p, head, copy);
               },
               Z4_SEND_ASYNC)
               .handle > 0;
}

// Reports each call to side_.events exactly once, as OrderSent or as OrderNotSent. The result is
// about the sending, not about the server accepting the order.
bool TFuturesZ4Comm::PlaceEntrust(const OrderInput& input, int* sentHandle,
                                  const std::string& purpose) {
    const OrderInput copy = input;
    // Taken before Send, so the time handed to OrderSent is not later than the sending itself.
    const std::uint32_t sending = ClockService::current().tickCount();
    const int handle = Send(
                           SlotId::Trade, ServerFunction::PlaceEntrust, TBizFormat::Format1,
                           [&](TBizPacker& p, const RequestHead& head) {
                               TPreParePack::PackPlaceEntrust(p, head, copy);
                           },
                           Z4_SEND_ASYNC)
                           .handle;
    // Written on failure too, so the caller then sees a handle of zero or less. A null pointer
    // means the caller does not want it.
    if (sentHandle)
        *sentHandle = handle;
    const std::string summary =
        SummaryOf(FixedText::readTrimmed(copy.contract_code), copy, purpose);
    if (handle <= 0) {
        side_.events->OrderNotSent(summary);
        return false;
    }
    side_.events->OrderSent(handle, summary,
                            KeyOf(FixedText::readTrimmed(copy.fund_account),
                                  FixedText::readTrimmed(copy.contract_code), copy),
                            sending);
    return true;
}

// Unlike the placing methods it raises no order event; the boolean is all the caller learns here.
bool TFuturesZ4Comm::WithdrawEntrust(const OrderInput& input) {
    const OrderInput copy = input;
    return Send(
               SlotId::Trade, ServerFunction::WithdrawEntrust, TBizFormat::Format1,
               [&](TBizPacker& p, const RequestHead& head) {
                   TPreParePack::PackWithdrawEntrust(p, head, copy);
               },
               Z4_SEND_ASYNC)
               .handle > 0;
}

bool TFuturesZ4Comm::PlaceArbitEntrust(const ArbitOrderInput& input, const std::string& purpose) {
    const ArbitOrderInput copy = input;
    const std::uint32_t sending = ClockService::current().tickCount();
    // Read once and used for both the packet and the match key, so the two name the same account
    // even if the session changes meanwhile.
    const PluginUserInfo user = side_.answers.session->UserInfo();
    const int handle = Send(
                           SlotId::Trade, ServerFunction::PlaceArbitEntrust, TBizFormat::Format1,
                           [&](TBizPacker& p, const RequestHead& head) {
                               TPreParePack::PackPlaceArbitEntrust(p, head, user, copy);
                           },
                           Z4_SEND_ASYNC)
                           .handle;
    // Two legs are joined with '&': "m2501" and "m2505" give "m2501&m2505". With an empty second
    // code it stays "m2501", without a trailing '&'.
    std::string code = FixedText::readTrimmed(copy.contract_code);
    if (!FixedText::readTrimmed(copy.second_code).empty())
        code += "&" + FixedText::readTrimmed(copy.second_code);
    if (handle <= 0) {
        side_.events->OrderNotSent(SummaryOf(code, copy, purpose));
        return false;
    }
    side_.events->OrderSent(handle, SummaryOf(code, copy, purpose),
                            KeyOf(FixedText::readTrimmed(user.fundAccount), code, copy), sending);
    return true;
}

// Takes no order, as the packet is filled from the session's user alone.
bool TFuturesZ4Comm::WithdrawAllEntrusts() {
    const PluginUserInfo user = side_.answers.session->UserInfo();
    return Send(
               SlotId::Trade, ServerFunction::WithdrawAllEntrusts, TBizFormat::Format1,
               [&](TBizPacker& p, const RequestHead& head) {
                   TPreParePack::PackWithdrawAllEntrusts(p, head, user);
               },
               Z4_SEND_ASYNC)
               .handle > 0;
}
