#include "FixedText.h"
#include "ICommHost.h"
#include "TPreParePack.h"

// The bank-futures transfer and booking requests.
namespace {

using F = RequestField;

} // namespace

void TPreParePack::PackGetTransferAccounts(TBizPacker& packer, const ICommHost& host,
                                           const PluginUserInfo& info) {
    PackHeadOnly(packer, host, 452, HeadOf(info), 256);
}

void TPreParePack::PackTransfer(TBizPacker& packer, const ICommHost& host,
                                const TBankReqParam& input) {
    const HeadInput head = HeadOf(input);
    PackRequestFields(packer, {
                                  F::S("identity_type", 1, ""),
                                  F::S("op_entrust_way", 1, host.OrderChannelCode()),
                                  F::S("op_station", 64, head.opStation),
                                  F::S("branch_no", 20, input.branchNo),
                                  F::I("function_id", 1011),
                                  F::I("fund_account", TextToInt(head.fundAccount)),
                                  F::S("password", 15, head.password),
                                  F::S("fund_password", 10, input.fundPassword),
                                  F::S("bank_password", 10, input.bankPassword),
                                  F::S("money_type", 1, "0"),
                                  F::S("transfer_direction", 1, input.transferDirection),
                                  F::Float("occur_balance", 2, TextToFloat(input.amount)),
                                  F::S("bank_no", 4, input.bankNo),
                                  CheckField(host),
                              });
}

void TPreParePack::PackBankBalance(TBizPacker& packer, const ICommHost& host,
                                   const TBankReqParam& input) {
    const HeadInput head = HeadOf(input);
    // Direction and amount are declared and never set: a balance names neither.
    PackRequestFields(packer, {
                                  F::S("op_entrust_way", 1, host.OrderChannelCode()),
                                  F::S("op_station", 64, head.opStation),
                                  F::I("branch_no", TextToInt(input.branchNo)),
                                  F::I("function_id", 1013),
                                  F::I("fund_account", TextToInt(head.fundAccount)),
                                  F::S("password", 15, head.password),
                                  F::S("fund_password", 10, input.fundPassword),
                                  F::S("bank_password", 10, input.bankPassword),
                                  F::S("money_type", 1, "0"),
                                  F::S("transfer_direction", 1, ""),
                                  F::Float("occur_balance", 2, 0.0),
                                  F::S("bank_no", 4, input.bankNo),
                                  CheckField(host),
                              });
}

void TPreParePack::PackQueryTransferRequests(TBizPacker& packer, const ICommHost& host,
                                             const PluginUserInfo& info,
                                             const std::string& position) {
    PackRequestFields(packer,
                      Head(host, 1012, HeadOf(info)) + RequestFieldList{
                                                           F::I("action_in", 0),
                                                           F::I("request_num", 500),
                                                           F::S("entrust_no", 5, ""),
                                                           F::S("position_str", 128, position),
                                                           CheckField(host),
                                                       });
}

void TPreParePack::PackRegisterBooking(TBizPacker& packer, const ICommHost& host,
                                       const BookingInput& input) {
    const HeadInput head = HeadOf(input);
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, host.OrderChannelCode()),
                    F::S("op_station", 64, head.opStation),
                    F::S("branch_no", 20, FixedText::readTrimmed(input.branchNo)),
                    F::I("function_id", 1051),
                    // The one request that sends the account as text, leading zeros kept.
                    F::S("fund_account", 15, head.fundAccount),
                    F::S("password", 15, head.password),
                    F::S("money_type", 1, "0"),
                    F::S("bank_no", 6, FixedText::readTrimmed(input.bankNo)),
                    F::S("draw_type", 1, FixedText::readTrimmed(input.drawType)),
                    F::S("precont_date", 8, FixedText::readTrimmed(input.bookingDate)),
                    F::S("valid_date", 8, FixedText::readTrimmed(input.validDate)),
                    F::Float("max_balance", 2, TextToFloat(FixedText::readTrimmed(input.amount))),
                    F::S("remark", 256, FixedText::readTrimmed(input.remark)),
                    CheckField(host),
                });
}

void TPreParePack::PackWithdrawBooking(TBizPacker& packer, const ICommHost& host,
                                       const BookingInput& input) {
    const std::string branch = FixedText::readTrimmed(input.branchNo);
    const std::string bankNo = FixedText::readTrimmed(input.bankNo);
    PackRequestFields(
        packer,
        Head(host, 1052, HeadOf(input), TextToInt(branch)) +
            RequestFieldList{
                F::S("fund_password", 15, FixedText::readTrimmed(input.fundPassword)),
                F::S("money_type", 1, "0"),
                F::S("bank_no", 6, bankNo),
                F::Float("occur_balance", 3, TextToFloat(FixedText::readTrimmed(input.amount))),
                F::S("remark", 256, "周边预约取款：" + bankNo),
                F::I("occur_date", TextToInt(FixedText::readTrimmed(input.bookingDate))),
                F::I("serial_no", input.serialNo),
                F::S("draw_type", 1, FixedText::readTrimmed(input.drawType)),
                F::S("audit_action", 1, ""),
                F::I("action_in", 0),
                F::S("check_type", 1, "2"),
                F::S("op_branch_no", 6, branch),
                CheckField(host),
            });
}

void TPreParePack::PackCancelBooking(TBizPacker& packer, const ICommHost& host,
                                     const BookingInput& input) {
    PackRequestFields(
        packer,
        Head(host, 1053, HeadOf(input), TextToInt(FixedText::readTrimmed(input.branchNo))) +
            RequestFieldList{
                F::S("occur_date", 8, FixedText::readTrimmed(input.bookingDate)),
                F::I("serial_no", input.serialNo),
                F::Float("max_balance", 2, TextToFloat(FixedText::readTrimmed(input.amount))),
                CheckField(host),
            });
}

void TPreParePack::PackQueryBookings(TBizPacker& packer, const ICommHost& host,
                                     const BookingInput& input) {
    PackRequestFields(
        packer, Head(host, 1525, HeadOf(input), TextToInt(FixedText::readTrimmed(input.branchNo))) +
                    RequestFieldList{
                        F::I("begin_date", TextToInt(FixedText::readTrimmed(input.beginDate))),
                        F::I("end_date", TextToInt(FixedText::readTrimmed(input.endDate))),
                        F::S("draw_type", 1, FixedText::readTrimmed(input.drawType)),
                        F::S("treat_status", 1,
                             input.treatStatus ? std::string(1, input.treatStatus) : std::string()),
                        F::S("en_bank_no", 10, FixedText::readTrimmed(input.bankNo)),
                        F::S("en_money_type", 3, "0"),
                        F::I("request_num", 50),
                        F::S("position_str", 128, ""),
                        CheckField(host),
                    });
}

void TPreParePack::PackQueryBankAccounts(TBizPacker& packer, const ICommHost& host,
                                         const PluginUserInfo& info) {
    PackHeadOnly(packer, host, 1527, HeadOf(info), 256);
}
