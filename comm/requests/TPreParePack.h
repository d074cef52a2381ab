/*
 * Gives each request a static routine that takes the packer to fill, in most cases the session's
 * RequestHead, and an input or login record. The private helpers do the common work: HeadOf trims
 * station, account and password out of a record, Head turns them into the opening fields, and
 * CheckField adds the session's check value. Login has to come first, because its answer sets the
 * check value that later requests carry. The caller owns the packer and the records, and sending
 * is left to it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ArbitOrderInput.h"
#include "BillConfirmInput.h"
#include "BookingInput.h"
#include "FixedText.h"
#include "FundPasswordInput.h"
#include "IdentityInput.h"
#include "OrderInput.h"
#include "PasswordChangeInput.h"
#include "PluginUserInfo.h"
#include "QueryInput.h"
#include "RequestField.h"
#include "RequestHead.h"
#include "TBankReqParam.h"

// A forward declaration is enough, since this header just passes the packer by reference.
class TBizPacker;

// One packing routine per request: each fills the packer and nothing else. What a
// request takes from the logged-in session comes in the request head.
class TPreParePack {
public:
    // Uses orderChannel and loginType of the head; the other members may still be empty at this
    // point.
    static void PackLogin(TBizPacker& packer, const RequestHead& head, const PluginUserInfo& info);
    // Shares its record type with PackChangeTradePassword. Calling the wrong one of the two
    // compiles and asks for the other password to be changed, so check the call against the window
    // that filled the record.
    static void PackChangeFundPassword(TBizPacker& packer, const RequestHead& head,
                                       const PasswordChangeInput& input);
    static void PackChangeTradePassword(TBizPacker& packer, const RequestHead& head,
                                        const PasswordChangeInput& input);
    // Uses the account, password and station of the input; the head adds the order channel and the
    // check value.
    static void PackConfirmBill(TBizPacker& packer, const RequestHead& head,
                                const BillConfirmInput& input);
    // Expects the password in plain text and enciphers it itself, unlike PackCheckProxyClient,
    // whose caller hands over the enciphered text. Passing an enciphered password here would
    // encipher it twice.
    static void PackQuerySystemMessages(TBizPacker& packer, const RequestHead& head,
                                        const QueryInput& input);
    // The record has no trading password, so this routine works without HeadOf.
    static void PackCheckFundPassword(TBizPacker& packer, const RequestHead& head,
                                      const FundPasswordInput& input);
    // The branch sent is the head's branchNo; a text there that is no number goes out as 0.
    static void PackSetReservedInfo(TBizPacker& packer, const RequestHead& head,
                                    const IdentityInput& input);
    // clientType and loginNo are single characters, and a null character is sent as an empty text.
    // Account, branch and stations come from the head, so nothing of the user has to be passed
    // separately.
    static void PackClientInfo(TBizPacker& packer, const RequestHead& head, char clientType,
                               char loginNo, const std::string& remark);
    static void PackQueryTradeAccountInfo(TBizPacker& packer, const RequestHead& head,
                                          const PluginUserInfo& info);
    // No position is kept between calls. To ask for a further page, the caller puts the position
    // text into input.positionStr and calls again.
    static void PackGetMarginSettings(TBizPacker& packer, const RequestHead& head,
                                      const QueryInput& input);
    static void PackGetExchangeTime(TBizPacker& packer, const RequestHead& head,
                                    const PluginUserInfo& info);
    // The password goes out as the login record holds it, trimmed but not enciphered.
    static void PackGetCfmmcKey(TBizPacker& packer, const RequestHead& head,
                                const PluginUserInfo& info);
    static void PackQueryReservedIdentity(TBizPacker& packer, const RequestHead& head,
                                          const PluginUserInfo& info);
    // authId is a reference to an array of exactly 21 characters: a pointer or an array of another
    // size does not compile, and the size stays known when the text is read and trimmed.
    static void PackUnionAuthLogout(TBizPacker& packer, const char (&authId)[21],
                                    const PluginUserInfo& info);
    // Takes the login record alone, so it can be packed without a RequestHead.
    static void PackUnionAuthQuery(TBizPacker& packer, const PluginUserInfo& info);

    // Account queries (TPreParePackQueries.cpp).
    static void PackQueryFundFlow(TBizPacker& packer, const RequestHead& head,
                                  const QueryInput& input);
    static void PackQueryHistoryTransfers(TBizPacker& packer, const RequestHead& head,
                                          const QueryInput& input);
    static void PackQueryHolds(TBizPacker& packer, const RequestHead& head,
                               const QueryInput& input);
    static void PackQueryEntrusts(TBizPacker& packer, const RequestHead& head,
                                  const QueryInput& input);
    static void PackQueryEntrustsAll(TBizPacker& packer, const RequestHead& head,
                                     const QueryInput& input);
    static void PackQueryHistoryEntrusts(TBizPacker& packer, const RequestHead& head,
                                         const QueryInput& input);
    static void PackQueryTrades(TBizPacker& packer, const RequestHead& head,
                                const QueryInput& input);
    static void PackQueryHistoryTrades(TBizPacker& packer, const RequestHead& head,
                                       const QueryInput& input);
    static void PackQueryFund(TBizPacker& packer, const RequestHead& head, const QueryInput& input);
    static void PackQueryBill(TBizPacker& packer, const RequestHead& head, const QueryInput& input);
    static void PackQueryArbitContracts(TBizPacker& packer, const RequestHead& head,
                                        const QueryInput& input);
    // The bill's first and last day: the date twice for a daily bill (period 0),
    // else the first and last day of the date's month; both YYYYMMDD.
    static std::pair<std::int32_t, std::int32_t> BillDateRange(std::int32_t billPeriod,
                                                               std::int32_t date);
    // Order requests (TPreParePackOrders.cpp).
    static void PackCheckContract(TBizPacker& packer, const RequestHead& head,
                                  const OrderInput& input);
    static void PackCheckEntrustPrice(TBizPacker& packer, const RequestHead& head,
                                      const OrderInput& input);
    static void PackPlaceEntrust(TBizPacker& packer, const RequestHead& head,
                                 const OrderInput& input);
    static void PackWithdrawEntrust(TBizPacker& packer, const RequestHead& head,
                                    const OrderInput& input);
    // The account of 1055 and 1059 is the main window's login record `user`.
    static void PackPlaceArbitEntrust(TBizPacker& packer, const RequestHead& head,
                                      const PluginUserInfo& user, const ArbitOrderInput& input);
    // There is no order argument: the login record names the account, and no single order can be
    // picked out here.
    static void PackWithdrawAllEntrusts(TBizPacker& packer, const RequestHead& head,
                                        const PluginUserInfo& user);
    // Push subscriptions and quote snapshots (format 2, one row per item).
    static void PackSubscribeTradeReturns(TBizPacker& packer, const std::string& account,
                                          const std::string& branch);
    // Like the other push subscriptions for one account, this takes account and branch as two
    // plain strings. Swapped arguments compile, so keep account first.
    static void PackSubscribeSystemMessages(TBizPacker& packer, const std::string& account,
                                            const std::string& branch);
    static void PackSubscribeConditionPushes(TBizPacker& packer, const std::string& account,
                                             const std::string& branch);
    // Takes accounts without branches, unlike the subscriptions above, which pair one account with
    // its branch.
    static void PackSubscribeAccountsTradeReturns(TBizPacker& packer,
                                                  const std::vector<std::string>& accounts);
    // One pushType holds for the whole list; codes that need a different type need a call of their
    // own.
    static void PackQuoteCodes(TBizPacker& packer, const std::vector<std::string>& codes,
                               int pushType);
    static void PackQuoteCode(TBizPacker& packer, const std::string& code, int pushType);
    static void PackQuoteSnapshots(TBizPacker& packer, const std::vector<std::string>& codes);
    static void PackArbitQuoteSnapshots(TBizPacker& packer, const std::vector<std::string>& ids);

    // Agent client list (TPreParePackAgent.cpp): the logged-in account is `user`'s.
    static void PackQueryProxyGroup(TBizPacker& packer, const RequestHead& head,
                                    const PluginUserInfo& user);
    // The client's account and password as typed, the password enciphered by the caller
    // and the group number the list holds ("0" before the group exists).
    static void PackCheckProxyClient(TBizPacker& packer, const RequestHead& head,
                                     const PluginUserInfo& user, const std::string& clientAccount,
                                     const std::string& password, const std::string& cipherPassword,
                                     const std::string& groupNo);
    // Group number and group name are neighbouring strings, so the compiler does not catch a swap.
    static void PackSetProxyGroup(TBizPacker& packer, const RequestHead& head,
                                  const PluginUserInfo& user, const std::string& groupNo,
                                  const std::string& groupName, std::int32_t action);
    // Three plain strings follow the login record: group number, client account, remark. The
    // account of the logged-in agent is in user, and clientAccount is the one to be added.
    static void PackAddProxyGroupAccount(TBizPacker& packer, const RequestHead& head,
                                         const PluginUserInfo& user, const std::string& groupNo,
                                         const std::string& clientAccount,
                                         const std::string& remark);
    // The same order as for adding, group number before client account, without the remark.
    static void PackDeleteProxyGroupAccount(TBizPacker& packer, const RequestHead& head,
                                            const PluginUserInfo& user, const std::string& groupNo,
                                            const std::string& clientAccount);

    // Bank-futures transfers and bookings (TPreParePackBank.cpp). 1012 pages from
    // the position text that the transfer-request grid keeps.
    static void PackGetTransferAccounts(TBizPacker& packer, const RequestHead& head,
                                        const PluginUserInfo& info);
    static void PackTransfer(TBizPacker& packer, const RequestHead& head,
                             const TBankReqParam& input);
    static void PackQueryTransferRequests(TBizPacker& packer, const RequestHead& head,
                                          const PluginUserInfo& info, const std::string& position);
    static void PackBankBalance(TBizPacker& packer, const RequestHead& head,
                                const TBankReqParam& input);
    // The four booking routines share BookingInput, and the record does not say which request it
    // is meant for. The caller has to pair the routine with the fields it filled; bookingDate, for
    // one, changes its meaning with the request.
    static void PackRegisterBooking(TBizPacker& packer, const RequestHead& head,
                                    const BookingInput& input);
    static void PackWithdrawBooking(TBizPacker& packer, const RequestHead& head,
                                    const BookingInput& input);
    static void PackCancelBooking(TBizPacker& packer, const RequestHead& head,
                                  const BookingInput& input);
    static void PackQueryBookings(TBizPacker& packer, const RequestHead& head,
                                  const BookingInput& input);
    static void PackQueryBankAccounts(TBizPacker& packer, const RequestHead& head,
                                      const PluginUserInfo& info);

    // An I field filled from a text: its 64-bit value (fund accounts run to 18
    // digits), 0 when it is no number or lies outside the range.
    static std::int64_t TextToInt(const std::string& text);
    // An F field filled from a text: its value, 0 when it is no number.
    static double TextToFloat(const std::string& text);

    // Rows per page of the margin settings.
    static constexpr int MarginPageRows = 200;

private:
    // Trimmed copies of the three texts that Head needs, owned here so that they do not depend on
    // the record they came from. The members are filled by position in HeadOf and
    // PackChangePassword, so a change of their order must be made there too.
    struct HeadInput {
        std::string opStation;
        std::string fundAccount;
        std::string password;
    };
    // branchNo defaults to 0. A request that must name the operator's branch passes
    // TextToInt(head.branchNo), as PackSetReservedInfo does.
    static RequestFieldList Head(const RequestHead& head, int functionId, const HeadInput& input,
                                 std::int64_t branchNo = 0);
    // For a PluginUserInfo this overload is chosen over the template below, because a plain
    // function wins over a template that matches equally well. The same holds for the OrderInput
    // overload.
    static HeadInput HeadOf(const PluginUserInfo& info);
    static HeadInput HeadOf(const OrderInput& record);
    // Takes any record with opStation, fundAccount and password members, such as BillConfirmInput,
    // IdentityInput or QueryInput. A record that lacks one of them, such as FundPasswordInput,
    // fails to compile here instead of sending an empty field.
    template <typename Record> static HeadInput HeadOf(const Record& record) {
        return {FixedText::readTrimmed(record.opStation),
                FixedText::readTrimmed(record.fundAccount),
                FixedText::readTrimmed(record.password)};
    }
    // Just the declared width varies between requests; the value is the head's checkValue. Leaving
    // the width out means 256, so a request that declares 255 has to say so.
    static RequestField CheckField(const RequestHead& head, int width = 256);
    // passwordType is copied into the request as it is, without a check, so pass just "1" or "2",
    // as the two public routines do.
    static void PackChangePassword(TBizPacker& packer, const RequestHead& head,
                                   const PasswordChangeInput& input, const char* passwordType);
    static HeadInput QueryHead(const QueryInput& input);
    // Contract code and row count are arguments of their own, so callers can vary them without
    // altering the QueryInput they were given.
    static void PackQueryEntrustList(TBizPacker& packer, const RequestHead& head,
                                     const QueryInput& input, const std::string& contractCode,
                                     std::int32_t requestNum);
    // checkWidth has no default here, unlike in CheckField, so each caller must state the width
    // its request declares.
    static void PackHeadOnly(TBizPacker& packer, const RequestHead& head, int functionId,
                             const HeadInput& input, int checkWidth);
};
