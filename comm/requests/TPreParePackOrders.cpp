#include <charconv>

#include "FixedText.h"
#include "ICommHost.h"
#include "TPreParePack.h"

namespace {

using F = RequestField;

template <std::size_t N> std::string Text(const char (&field)[N]) {
    return FixedText::readTrimmed(field);
}

} // namespace

double TPreParePack::TextToFloat(const std::string& text) {
    const std::string trimmed = FixedText::trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end) {
        return 0;
    }
    return value;
}

TPreParePack::HeadInput TPreParePack::HeadOf(const OrderInput& record) {
    return {Text(record.op_station), Text(record.fund_account), Text(record.password)};
}

void TPreParePack::PackCheckContract(TBizPacker& packer, const ICommHost& host,
                                     const OrderInput& input) {
    const HeadInput head = HeadOf(input);
    PackRequestFields(packer, {
                                  F::S("op_entrust_way", 1, host.OrderChannelCode()),
                                  F::S("op_station", 64, head.opStation),
                                  F::I("branch_no", 0),
                                  F::I("function_id", 1002),
                                  F::I("fund_account", TextToInt(head.fundAccount)),
                                  F::S("password", 15, head.password),
                                  F::S("futu_exch_type", 2, ""),
                                  F::S("contract_code", 20, Text(input.contract_code)),
                                  F::S("futures_account", 12, ""),
                                  CheckField(host),
                              });
}

void TPreParePack::PackCheckEntrustPrice(TBizPacker& packer, const ICommHost& host,
                                         const OrderInput& input) {
    PackRequestFields(packer, Head(host, 1003, HeadOf(input)) +
                                  RequestFieldList{
                                      F::S("futu_exch_type", 2, Text(input.futu_exch_type)),
                                      F::S("contract_code", 20, Text(input.contract_code)),
                                      F::S("entrust_bs", 1, Text(input.entrust_bs)),
                                      F::S("hedge_type", 1, Text(input.hedge_type)),
                                      F::S("futures_direction", 1, Text(input.futures_direction)),
                                      F::Float("futu_entrust_price", 3,
                                               TextToFloat(Text(input.futu_entrust_price))),
                                      CheckField(host),
                                  });
}

void TPreParePack::PackPlaceEntrust(TBizPacker& packer, const ICommHost& host,
                                    const OrderInput& input) {
    const std::int64_t branchNo = TextToInt(host.OperatorText(OperatorField::BranchNo));
    PackRequestFields(packer, Head(host, 1004, HeadOf(input), branchNo) +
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
                                      CheckField(host),
                                  });
}

void TPreParePack::PackWithdrawEntrust(TBizPacker& packer, const ICommHost& host,
                                       const OrderInput& input) {
    PackRequestFields(packer, Head(host, 1005, HeadOf(input), TextToInt(Text(input.branch_no))) +
                                  RequestFieldList{
                                      F::I("entrust_no", input.entrust_no),
                                      CheckField(host),
                                  });
}

void TPreParePack::PackPlaceArbitEntrust(TBizPacker& packer, const ICommHost& host,
                                         const PluginUserInfo& user, const ArbitOrderInput& input) {
    const std::string station =
        FixedText::trim(host.OperatorText(OperatorField::SiteStation) + ";" +
                        host.OperatorText(OperatorField::LocalStation));
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, host.OrderChannelCode()),
                    F::S("op_station", 64, station),
                    F::I("branch_no", 0),
                    F::I("function_id", 1055),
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
                    CheckField(host),
                });
}

void TPreParePack::PackWithdrawAllEntrusts(TBizPacker& packer, const ICommHost& host,
                                           const PluginUserInfo& user) {
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, host.OrderChannelCode()),
                    F::S("op_station", 64, FixedText::readTrimmed(user.opStation)),
                    F::I("op_branch_no", TextToInt(host.OperatorText(OperatorField::BranchNo))),
                    F::I("function_id", 1059),
                    F::I("fund_account", TextToInt(FixedText::readTrimmed(user.fundAccount))),
                    F::S("password", 15, FixedText::readTrimmed(user.password)),
                    F::S("check_type", 1, "A"),
                    CheckField(host),
                });
}
