/*
 * Packs the order requests, from checking a contract or price through placing an order to
 * withdrawing one or all, and defines TextToFloat, which the bank requests use as well. Character
 * fields of the order records go through Text, and numeric ones then through TextToInt or
 * TextToFloat, before they enter the field list. Requests built from an OrderInput log in with the
 * account inside that record, while the arbitrage order and the withdrawal of all orders take it
 * from the user record. Placing an order does not trigger the checks; the caller has to send those
 * separately.
 */
#include <charconv>

#include "FixedText.h"
#include "RequestHead.h"
#include "ServerFunctions.h"
#include "TPreParePack.h"

namespace {

using F = RequestField;

// Taking the array by reference keeps its size in the type, so a plain char pointer does not
// compile here. The result is a separate string that does not depend on the record afterwards.
template <std::size_t N> std::string Text(const char (&field)[N]) {
    return FixedText::readTrimmed(field);
}

} // namespace

// Converts a whole text to a number and returns 0 for anything else, so a caller cannot tell bad
// input from a real zero. " +3.25 " gives 3.25, while "3.25x", "+" and the empty string give 0.
double TPreParePack::TextToFloat(const std::string& text) {
    // Must stay a named local: the two pointers below point into its buffer until parsing ends.
    const std::string trimmed = FixedText::trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    // from_chars leaves this untouched when it fails, so it needs a starting value.
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is always a point. It accepts a
    // minus sign but no leading plus, which is why the plus was skipped above.
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The stop != end test rejects trailing characters: "12,5" parses as 12 and stops at the
    // comma, so the result is 0, not 12. A number too large for a double is caught by the error
    // code.
    if (begin == end || error != std::errc() || stop != end) {
        return 0;
    }
    return value;
}

// The order must match HeadInput: station, account, password.
TPreParePack::HeadInput TPreParePack::HeadOf(const OrderInput& record) {
    return {Text(record.op_station), Text(record.fund_account), Text(record.password)};
}

// Asks about one contract code under the order's login. Exchange and futures account are sent
// blank and the branch as 0, even if the record has them filled.
void TPreParePack::PackCheckContract(TBizPacker& packer, const RequestHead& head,
                                     const OrderInput& input) {
    const HeadInput account = HeadOf(input);
    PackRequestFields(packer, {
                                  F::S("op_entrust_way", 1, head.orderChannel),
                                  F::S("op_station", 64, account.opStation),
                                  F::I("branch_no", 0),
                                  F::I("function_id", ServerFunction::CheckContract),
                                  F::I("fund_account", TextToInt(account.fundAccount)),
                                  F::S("password", 15, account.password),
                                  F::S("futu_exch_type", 2, ""),
                                  F::S("contract_code", 20, Text(input.contract_code)),
                                  F::S("futures_account", 12, ""),
                                  CheckField(head),
                              });
}

// Sends the exchange from the record, unlike PackPlaceEntrust, which leaves it blank, so
// futu_exch_type has to be filled before this call. The order amount is not part of the check.
void TPreParePack::PackCheckEntrustPrice(TBizPacker& packer, const RequestHead& head,
                                         const OrderInput& input) {
    PackRequestFields(packer, Head(head, ServerFunction::CheckEntrustPrice, HeadOf(input)) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, Text(input.futu_exch_type)),
                                      F::S("contract_code", 20, Text(input.contract_code)),
                                      F::S("entrust_bs", 1, Text(input.entrust_bs)),
                                      F::S("hedge_type", 1, Text(input.hedge_type)),
                                      F::S("futures_direction", 1, Text(input.futures_direction)),
                                      F::Float("futu_entrust_price", 3,
                                               TextToFloat(Text(input.futu_entrust_price))),
                                      CheckField(head),
                                  });
}

// A price or amount that cannot be converted does not stop the packing; for the price, TextToFloat
// puts 0 in its place. Both must be validated before this call.
void TPreParePack::PackPlaceEntrust(TBizPacker& packer, const RequestHead& head,
                                    const OrderInput& input) {
    // The branch comes from the request head here, not from input.branch_no as in
    // PackWithdrawEntrust.
    const std::int64_t branchNo = TextToInt(head.branchNo);
    PackRequestFields(packer, Head(head, ServerFunction::PlaceEntrust, HeadOf(input), branchNo) +
                                  RequestFieldList{
                                      F::S("futures_account", 12, Text(input.futures_account)),
                                      F::S("futu_exch_type", 2, ""),
                                      F::S("contract_code", 20, Text(input.contract_code)),
                                      F::S("entrust_bs", 1, Text(input.entrust_bs)),
                                      F::S("futures_direction", 1, Text(input.futures_direction)),
                                      F::Float("futu_entrust_price", 3,
                                               TextToFloat(Text(input.futu_entrust_price))),
                                      F::I("entrust_amount", TextToInt(Text(input.entrust_amount))),
                                      F::S("hedge_type", 1, Text(input.hedge_type)),
                                      CheckField(head),
                                  });
}

// Needs only the order number, the login and the record's own branch; contract, price and amount
// in the record are ignored.
void TPreParePack::PackWithdrawEntrust(TBizPacker& packer, const RequestHead& head,
                                       const OrderInput& input) {
    PackRequestFields(packer, Head(head, ServerFunction::WithdrawEntrust, HeadOf(input),
                                   TextToInt(Text(input.branch_no))) +
                                  RequestFieldList{
                                      F::I("entrust_no", input.entrust_no),
                                      CheckField(head),
                                  });
}

// Packs a two-contract order. The login comes from the user record because ArbitOrderInput
// supplies only the order's own values here.
void TPreParePack::PackPlaceArbitEntrust(TBizPacker& packer, const RequestHead& head,
                                         const PluginUserInfo& user, const ArbitOrderInput& input) {
    // Joins both stations from the request head, so "A" and "B" give "A;B"; user.opStation is not
    // used for this request.
    const std::string station = FixedText::trim(head.siteStation + ";" + head.localStation);
    // valid_type, volume_condition and entrust_property are numbers written as decimal text, so 1
    // becomes "1", whereas weave_type is already text in the record.
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, head.orderChannel),
                    F::S("op_station", 64, station),
                    F::I("branch_no", 0),
                    F::I("function_id", ServerFunction::PlaceArbitEntrust),
                    F::I("fund_account", TextToInt(FixedText::readTrimmed(user.fundAccount))),
                    F::S("password", 15, FixedText::readTrimmed(user.password)),
                    F::S("futu_exch_type", 2, ""),
                    F::S("futures_account", 12, Text(input.futures_account)),
                    F::S("contract_code", 20, Text(input.contract_code)),
                    F::S("second_code", 20, Text(input.second_code)),
                    F::S("arbitrage_code", 20, Text(input.arbitrage_code)),
                    F::S("entrust_bs", 1, Text(input.entrust_bs)),
                    F::S("futures_direction", 1, Text(input.futures_direction)),
                    F::Float("futu_entrust_price", 3, TextToFloat(Text(input.futu_entrust_price))),
                    F::I("entrust_amount", TextToInt(Text(input.entrust_amount))),
                    F::S("hedge_type", 1, Text(input.hedge_type)),
                    F::Float("spring_price", 2, TextToFloat(Text(input.spring_price))),
                    F::S("time_condition", 1, std::to_string(input.valid_type)),
                    F::I("valid_date", input.valid_date),
                    F::S("volume_condition", 1, std::to_string(input.volume_condition)),
                    F::S("weave_type", 1, Text(input.weave_type)),
                    F::S("futu_entrust_prop", 1, std::to_string(input.entrust_property)),
                    CheckField(head),
                });
}

// Names no order, contract or direction, so the caller cannot limit what is withdrawn;
// PackWithdrawEntrust is the request for a single order.
void TPreParePack::PackWithdrawAllEntrusts(TBizPacker& packer, const RequestHead& head,
                                           const PluginUserInfo& user) {
    // The branch is sent as op_branch_no and there is no branch_no field, unlike in the other
    // lists written out in this group of requests.
    PackRequestFields(packer,
                      {
                          F::S("identity_type", 1, ""),
                          F::S("op_entrust_way", 1, head.orderChannel),
                          F::S("op_station", 64, FixedText::readTrimmed(user.opStation)),
                          F::I("op_branch_no", TextToInt(head.branchNo)),
                          F::I("function_id", ServerFunction::WithdrawAllEntrusts),
                          F::I("fund_account", TextToInt(FixedText::readTrimmed(user.fundAccount))),
                          F::S("password", 15, FixedText::readTrimmed(user.password)),
                          F::S("check_type", 1, "A"),
                          CheckField(head),
                      });
}
