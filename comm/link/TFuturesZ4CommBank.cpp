#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"

// Senders of the bank-futures transfers and bookings: asynchronous on the trade
// link, each packing its own copy of the input.
template <typename Input>
void TFuturesZ4Comm::SendBank(int functionNo, BankPack<Input> pack, const Input& input) {
    const Input copy = input;
    SendAsync(functionNo, [&](TBizPacker& p) { pack(p, host_, copy); });
}

void TFuturesZ4Comm::GetTransferAccounts(const PluginUserInfo& info) {
    SendBank(452, &TPreParePack::PackGetTransferAccounts, info);
}

void TFuturesZ4Comm::QueryTransferRequests(const PluginUserInfo& info,
                                           const std::string& position) {
    const PluginUserInfo copy = info;
    SendAsync(1012, [&](TBizPacker& p) {
        TPreParePack::PackQueryTransferRequests(p, host_, copy, position);
    });
}

void TFuturesZ4Comm::RequestTransfer(const TBankReqParam& input) {
    SendBank(1011, &TPreParePack::PackTransfer, input);
}

void TFuturesZ4Comm::QueryBankBalance(const TBankReqParam& input) {
    SendBank(1013, &TPreParePack::PackBankBalance, input);
}

void TFuturesZ4Comm::QueryBookings(const BookingInput& input) {
    SendBank(1525, &TPreParePack::PackQueryBookings, input);
}

void TFuturesZ4Comm::QueryBankAccounts(const PluginUserInfo& info) {
    SendBank(1527, &TPreParePack::PackQueryBankAccounts, info);
}

void TFuturesZ4Comm::RegisterBooking(const BookingInput& input) {
    SendBank(1051, &TPreParePack::PackRegisterBooking, input);
}

void TFuturesZ4Comm::WithdrawBooking(const BookingInput& input) {
    SendBank(1052, &TPreParePack::PackWithdrawBooking, input);
}

void TFuturesZ4Comm::CancelBooking(const BookingInput& input) {
    SendBank(1053, &TPreParePack::PackCancelBooking, input);
}
