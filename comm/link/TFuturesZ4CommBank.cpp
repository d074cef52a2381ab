/*
 * Sends the bank transfer and booking requests. Each public method pairs a function number with
 * its pack function and, except for QueryTransferRequests, hands both to SendBank, which wraps
 * them for SendAsync. None returns a result, so a caller can't tell from the call whether the
 * request was sent or accepted.
 */
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

// Senders of the bank-futures transfers and bookings: asynchronous on the trade
// link. The input is packed as the caller holds it, which wipes its passwords: a copy
// here would be one more to wipe.
template <typename Input>
void TFuturesZ4Comm::SendBank(int functionNo, BankPack<Input> pack, const Input& input) {
    // Adapts the three-argument pack function to the two-argument PackFn. The input is captured by
    // reference, so the caller must keep it alive and unwiped until packing is done.
    SendAsync(functionNo, [&](TBizPacker& p, const RequestHead& head) { pack(p, head, input); });
}

void TFuturesZ4Comm::GetTransferAccounts(const PluginUserInfo& info) {
    // Input is deduced from both the pack function and the argument; if the two disagree, the call
    // doesn't compile.
    SendBank(ServerFunction::GetTransferAccounts, &TPreParePack::PackGetTransferAccounts, info);
}

void TFuturesZ4Comm::QueryTransferRequests(const PluginUserInfo& info,
                                           const std::string& position) {
    const PluginUserInfo copy = info;
    // The extra position argument doesn't fit BankPack, so this request goes to SendAsync
    // directly.
    SendAsync(ServerFunction::QueryTransferRequests, [&](TBizPacker& p, const RequestHead& head) {
        TPreParePack::PackQueryTransferRequests(p, head, copy, position);
    });
}

void TFuturesZ4Comm::RequestTransfer(const TBankReqParam& input) {
    SendBank(ServerFunction::Transfer, &TPreParePack::PackTransfer, input);
}

void TFuturesZ4Comm::QueryBankBalance(const TBankReqParam& input) {
    SendBank(ServerFunction::BankBalance, &TPreParePack::PackBankBalance, input);
}

void TFuturesZ4Comm::QueryBookings(const BookingInput& input) {
    SendBank(ServerFunction::QueryBookings, &TPreParePack::PackQueryBookings, input);
}

void TFuturesZ4Comm::QueryBankAccounts(const PluginUserInfo& info) {
    SendBank(ServerFunction::QueryBankAccounts, &TPreParePack::PackQueryBankAccounts, info);
}

void TFuturesZ4Comm::RegisterBooking(const BookingInput& input) {
    SendBank(ServerFunction::RegisterBooking, &TPreParePack::PackRegisterBooking, input);
}

void TFuturesZ4Comm::WithdrawBooking(const BookingInput& input) {
    SendBank(ServerFunction::WithdrawBooking, &TPreParePack::PackWithdrawBooking, input);
}

void TFuturesZ4Comm::CancelBooking(const BookingInput& input) {
    SendBank(ServerFunction::CancelBooking, &TPreParePack::PackCancelBooking, input);
}
