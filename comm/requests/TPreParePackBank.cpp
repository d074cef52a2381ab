/*
 * Builds the requests that move money between bank and futures account, ask for balances or linked
 * accounts, and take a withdrawal booking from registration to cancellation. HeadOf reduces the
 * caller's record to station, account and password; some methods feed these to Head and append
 * their own fields, others spell out the whole list. Amounts arrive as text and pass through
 * TextToFloat, which yields 0 for text it cannot read in full. Nothing here rejects a bad value,
 * so input has to be checked before packing.
 */
#include "FixedText.h"
#include "RequestHead.h"
#include "ServerFunctions.h"
#include "TPreParePack.h"

// The bank-futures transfer and booking requests.
namespace {

using F = RequestField;

} // namespace

// Sends the login alone; which accounts come back is not something the caller can filter here.
void TPreParePack::PackGetTransferAccounts(TBizPacker& packer, const RequestHead& head,
                                           const PluginUserInfo& info) {
    PackHeadOnly(packer, head, ServerFunction::GetTransferAccounts, HeadOf(info), 256);
}

// The caller picks the direction through input.transferDirection, which is forwarded without a
// check. An amount of "+1500.50" is sent as 1500.5, while "1,500" cannot be read in full and
// becomes 0, so the text must be validated before this call.
void TPreParePack::PackTransfer(TBizPacker& packer, const RequestHead& head,
                                const TBankReqParam& input) {
    // Only station, account and password come from HeadOf; the branch, the bank number and both
    // extra passwords are read straight from the input below.
    const HeadInput account = HeadOf(input);
    // The list is written out in full instead of using Head, and the branch goes in as text, where
    // PackBankBalance converts it to a number.
    PackRequestFields(packer, {
                                  F::S("identity_type", 1, ""),
                                  F::S("op_entrust_way", 1, head.orderChannel),
                                  F::S("op_station", 64, account.opStation),
                                  F::S("branch_no", 20, input.branchNo),
                                  F::I("function_id", ServerFunction::Transfer),
                                  F::I("fund_account", TextToInt(account.fundAccount)),
                                  F::S("password", 15, account.password),
                                  F::S("fund_password", 10, input.fundPassword),
                                  F::S("bank_password", 10, input.bankPassword),
                                  F::S("money_type", 1, "0"),
                                  F::S("transfer_direction", 1, input.transferDirection),
                                  F::Float("occur_balance", 2, TextToFloat(input.amount)),
                                  F::S("bank_no", 4, input.bankNo),
                                  CheckField(head),
                              });
}

// Reads the same login, passwords and bank number as PackTransfer, so one filled TBankReqParam can
// serve both; a direction or amount left in it is ignored here.
void TPreParePack::PackBankBalance(TBizPacker& packer, const RequestHead& head,
                                   const TBankReqParam& input) {
    const HeadInput account = HeadOf(input);
    // Direction and amount are declared and never set: a balance names neither.
    PackRequestFields(packer, {
                                  F::S("op_entrust_way", 1, head.orderChannel),
                                  F::S("op_station", 64, account.opStation),
                                  F::I("branch_no", TextToInt(input.branchNo)),
                                  F::I("function_id", ServerFunction::BankBalance),
                                  F::I("fund_account", TextToInt(account.fundAccount)),
                                  F::S("password", 15, account.password),
                                  F::S("fund_password", 10, input.fundPassword),
                                  F::S("bank_password", 10, input.bankPassword),
                                  F::S("money_type", 1, "0"),
                                  F::S("transfer_direction", 1, ""),
                                  F::Float("occur_balance", 2, 0.0),
                                  F::S("bank_no", 4, input.bankNo),
                                  CheckField(head),
                              });
}

// The position is forwarded as the caller gives it, so the caller has to keep it between calls.
// The order number stays blank and the row count is fixed at 500, which leaves the position as the
// one value that can vary between two calls with the same login and head.
void TPreParePack::PackQueryTransferRequests(TBizPacker& packer, const RequestHead& head,
                                             const PluginUserInfo& info,
                                             const std::string& position) {
    PackRequestFields(packer, Head(head, ServerFunction::QueryTransferRequests, HeadOf(info)) +
                                  RequestFieldList{
                                      F::I("action_in", 0),
                                      F::I("request_num", 500),
                                      F::S("entrust_no", 5, ""),
                                      F::S("position_str", 128, position),
                                      CheckField(head),
                                  });
}

// Registers a booking from fields that are each trimmed on the way in. Both dates stay text here,
// whereas PackWithdrawBooking converts the booking date to a number, so the two methods cannot
// share one date field as it stands.
void TPreParePack::PackRegisterBooking(TBizPacker& packer, const RequestHead& head,
                                       const BookingInput& input) {
    // HeadOf is used for its trimmed values only; the head fields themselves are written out
    // below, since the account has to go in as text.
    const HeadInput account = HeadOf(input);
    // The booked amount is sent as max_balance, the name PackCancelBooking uses too, while
    // PackWithdrawBooking sends its amount as occur_balance. Renaming one does not carry over to
    // the others.
    PackRequestFields(
        packer, {
                    F::S("identity_type", 1, ""),
                    F::S("op_entrust_way", 1, head.orderChannel),
                    F::S("op_station", 64, account.opStation),
                    F::S("branch_no", 20, FixedText::readTrimmed(input.branchNo)),
                    F::I("function_id", ServerFunction::RegisterBooking),
                    // The one request that sends the account as text, leading zeros kept.
                    F::S("fund_account", 15, account.fundAccount),
                    F::S("password", 15, account.password),
                    F::S("money_type", 1, "0"),
                    F::S("bank_no", 6, FixedText::readTrimmed(input.bankNo)),
                    F::S("draw_type", 1, FixedText::readTrimmed(input.drawType)),
                    F::S("precont_date", 8, FixedText::readTrimmed(input.bookingDate)),
                    F::S("valid_date", 8, FixedText::readTrimmed(input.validDate)),
                    F::Float("max_balance", 2, TextToFloat(FixedText::readTrimmed(input.amount))),
                    F::S("remark", 256, FixedText::readTrimmed(input.remark)),
                    CheckField(head),
                });
}

// Draws on an existing booking, which the request names by its booking date and serial number
// together. The serial number is already numeric in the input and needs no conversion.
void TPreParePack::PackWithdrawBooking(TBizPacker& packer, const RequestHead& head,
                                       const BookingInput& input) {
    // Read once because it is sent twice: as a number through Head and as text in op_branch_no.
    // Text such as "0012" keeps its zeros only in the second place.
    const std::string branch = FixedText::readTrimmed(input.branchNo);
    // Also used twice, as bank_no and as the end of the remark: bank number "3" gives the remark
    // "周边预约取款：3".
    const std::string bankNo = FixedText::readTrimmed(input.bankNo);
    // The fund password is needed here in addition to the login password in the head; the other
    // booking requests do not send it.
    PackRequestFields(
        packer,
        Head(head, ServerFunction::WithdrawBooking, HeadOf(input), TextToInt(branch)) +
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
                CheckField(head),
            });
}

// Identifies the booking by date and serial number as PackWithdrawBooking does, but sends the date
// as text. The amount goes along as well, so the input must still hold the booking's values and
// not just its key.
void TPreParePack::PackCancelBooking(TBizPacker& packer, const RequestHead& head,
                                     const BookingInput& input) {
    PackRequestFields(
        packer,
        Head(head, ServerFunction::CancelBooking, HeadOf(input),
             TextToInt(FixedText::readTrimmed(input.branchNo))) +
            RequestFieldList{
                F::S("occur_date", 8, FixedText::readTrimmed(input.bookingDate)),
                F::I("serial_no", input.serialNo),
                F::Float("max_balance", 2, TextToFloat(FixedText::readTrimmed(input.amount))),
                CheckField(head),
            });
}

// Lists bookings between beginDate and endDate, both converted to numbers. The row count is fixed
// at 50 and position_str is always blank, so a caller wanting other rows has to change the dates
// or filters.
void TPreParePack::PackQueryBookings(TBizPacker& packer, const RequestHead& head,
                                     const BookingInput& input) {
    // A treatStatus of zero means no status filter and is sent as an empty string; '2' is sent as
    // "2". Without the test, zero would become a string of length one holding a null character,
    // which is not empty.
    PackRequestFields(
        packer, Head(head, ServerFunction::QueryBookings, HeadOf(input),
                     TextToInt(FixedText::readTrimmed(input.branchNo))) +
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
                        CheckField(head),
                    });
}

// Differs from PackGetTransferAccounts only in the function number, so a change to the shared
// arguments usually concerns both.
void TPreParePack::PackQueryBankAccounts(TBizPacker& packer, const RequestHead& head,
                                         const PluginUserInfo& info) {
    PackHeadOnly(packer, head, ServerFunction::QueryBankAccounts, HeadOf(info), 256);
}
