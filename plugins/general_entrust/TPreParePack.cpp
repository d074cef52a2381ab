/*
 * Builds the field lists of three server requests and passes them to PackRequestFields(). Each
 * list starts with the shared fields from Head(), followed by the fields of that one request, and
 * the order written here is the order of the request. Order data comes out of the fixed-size
 * arrays of a CommEntrustRecord through Trimmed(), while the two contract queries take their codes
 * as strings and send them unchanged.
 */
#include "TPreParePack.h"

#include <charconv>

#include "BizPacket.h"
#include "CommEntrustRecord.h"
#include "FixedText.h"
#include "RequestField.h"
#include "ServerFunctions.h"

namespace {

using F = RequestField;

// Every request starts with these seven fields, so a change here alters the order, the contract
// check and the combination query alike. Only function_id differs between them for the same head.
RequestFieldList Head(const PluginRequestHead& head, int functionId) {
    return {
        F::S("identity_type", 1, ""),
        F::S("op_entrust_way", 1, head.entrustWay),
        F::S("op_station", 64, head.opStation),
        F::I("branch_no", 0),
        F::I("function_id", functionId),
        F::I("fund_account", TPreParePack::FundAccountNumber(head.fundAccount)),
        F::S("password", 15, head.password),
    };
}

// Taking the array by reference keeps its size N in the type, so the length need not come from a
// terminator; a plain char pointer does not compile here.
template <std::size_t N> std::string Trimmed(const char (&field)[N]) {
    return FixedText::readTrimmed(field);
}

} // namespace

std::int64_t TPreParePack::FundAccountNumber(const std::string& text) {
    // Kept in a local because from_chars() and the end pointer work directly on its characters.
    const std::string trimmed = FixedText::trim(text);
    std::int64_t value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    // The whole text must be consumed: "123" gives 123, but "12a" stops at the letter and gives 0,
    // as does a number too large for 64 bits. A leading minus is accepted, a leading plus is not.
    // A caller cannot tell these failures from a real "0".
    return trimmed.empty() || error != std::errc() || stop != end ? 0 : value;
}

void TPreParePack::PackOrder(TBizPacker& packer, const PluginRequestHead& head,
                             const CommEntrustRecord& order) {
    // Price, amount and spring price stay text from the record but are declared with a numeric
    // kind. The time and volume conditions go the other way: they are numbers in the record and
    // travel as decimal text, while the valid date and minimum volume are sent as integers.
    PackRequestFields(packer,
                      Head(head, ServerFunction::PlaceArbitEntrust) +
                          RequestFieldList{
                              F::S("futu_exch_type", 2, ""),
                              F::S("futures_account", 12, Trimmed(order.futuresAccount)),
                              F::S("contract_code", 20, Trimmed(order.code)),
                              F::S("second_code", 20, Trimmed(order.secondCode)),
                              F::S("arbitrage_code", 20, Trimmed(order.arbitCode)),
                              F::S("entrust_bs", 1, Trimmed(order.bs)),
                              F::S("futures_direction", 1, Trimmed(order.kp)),
                              F::Of("futu_entrust_price", F::Kind::Float, 3, Trimmed(order.price)),
                              F::Of("entrust_amount", F::Kind::Int, 20, Trimmed(order.amount)),
                              F::S("hedge_type", 1, Trimmed(order.hedge)),
                              F::Of("spring_price", F::Kind::Float, 2, Trimmed(order.springPrice)),
                              F::S("time_condition", 1, std::to_string(order.timeCondition)),
                              F::I("valid_date", order.validDate),
                              F::S("volume_condition", 1, std::to_string(order.volumeCondition)),
                              F::I("min_volume", order.minVolume),
                              F::S("weave_type", 1, Trimmed(order.weaveType)),
                              F::S("futu_entrust_prop", 1, Trimmed(order.entrustProp)),
                              F::S("check_field", 256, head.checkField),
                          });
}

void TPreParePack::PackCheckCode(TBizPacker& packer, const PluginRequestHead& head,
                                 const std::string& code) {
    PackRequestFields(packer, Head(head, ServerFunction::CheckContract) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, ""),
                                      F::S("contract_code", 20, code),
                                      F::S("futures_account", 12, ""),
                                      F::S("check_field", 256, head.checkField),
                                  });
}

void TPreParePack::PackArbitQuery(TBizPacker& packer, const PluginRequestHead& head,
                                  const std::string& firstCode, const std::string& secondCode) {
    // The side and direction fields are declared as Int here but as strings in PackOrder(), so the
    // two lists cannot share these entries.
    PackRequestFields(packer, Head(head, ServerFunction::CheckArbitContract) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, ""),
                                      F::S("futures_account", 12, ""),
                                      F::S("contract_code", 20, firstCode),
                                      F::S("second_code", 20, secondCode),
                                      F::S("arbitrage_code", 20, ""),
                                      F::Of("entrust_bs", F::Kind::Int, 20, ""),
                                      F::Of("futures_direction", F::Kind::Int, 20, ""),
                                      F::S("check_field", 256, head.checkField),
                                  });
}
