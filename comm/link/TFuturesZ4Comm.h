#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ArbitOrderInput.h"
#include "BillConfirmInput.h"
#include "BookingInput.h"
#include "FundPasswordInput.h"
#include "ITradeLink.h"
#include "IdentityInput.h"
#include "LinkEndpoint.h"
#include "LinkSide.h"
#include "OrderInput.h"
#include "PasswordChangeInput.h"
#include "PluginUserInfo.h"
#include "QueryInput.h"
#include "RequestHead.h"
#include "TBankReqParam.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

class ILinkSettings;
class ISessionRecord;
struct ContractQuoteRecord;
class TBizPacker;
class TBizUnpacker;
class TCallback;
enum class TBizFormat;

// The program's middleware link object: a trade slot and a push slot, each with
// its configuration, connection, events and the message of its latest send.
class TFuturesZ4Comm : public ITradeLink {
public:
    static constexpr int SyncWaitMs = 5000;
    static constexpr int OpenLinkWaitMs = 5000;
    static constexpr int ConnectAttempts = 2;

    // The roles are held for the link's life; see LinkSide for the threads that call them.
    explicit TFuturesZ4Comm(const LinkSide& side);
    ~TFuturesZ4Comm() override;
    TFuturesZ4Comm(const TFuturesZ4Comm&) = delete;
    TFuturesZ4Comm& operator=(const TFuturesZ4Comm&) = delete;

    void ConfigureTrade(const LinkEndpoint& trade, const LinkProxy& proxy);
    void ConfigurePush(const LinkEndpoint& push, const LinkProxy& proxy);
    void NewTradeLink();
    void NewPushLink();
    int ConnectTrade();
    int ConnectPush();
    bool TradeLinkReady();
    bool PushLinkReady();
    void CloseTrade();
    void ClosePush();
    std::string TradeErrorText(int code);
    std::string PushErrorText(int code);
    int TradeConnectError();
    int PushConnectError();
    Z4Ptr<IConnectionInterface> GetTradeLink() const;
    Z4Ptr<IConnectionInterface> GetPushLink() const;
    // The slots' configurations, for reading back what was written.
    IConfigInterface* TradeConfig() const { return trade_.config.get(); }
    IConfigInterface* PushConfig() const { return push_.config.get(); }

    // What the host's logged-in session gives every request, as it stands now.
    static RequestHead HeadOf(const ILinkSettings& settings, const ISessionRecord& session);

    // The push login name: account, "_H_", adapter address, "_", main thread id.
    static std::string PushLoginName(const std::string& fundAccount, const std::string& macAddress);
    // The trade login name: account, "_H_", main thread id.
    static std::string TradeLoginName(const std::string& fundAccount);

    // Senders of login, account and start-up.
    void SendLogin(const PluginUserInfo& info);
    void QueryTradeAccountInfo(const PluginUserInfo& info);
    void GetMarginSettings(const QueryInput& input);
    void GetCfmmcKey(const PluginUserInfo& info);
    void GetExchangeTime(const PluginUserInfo& info);
    void QuerySystemMessages(const QueryInput& input);
    void ConfirmBill(const BillConfirmInput& input);
    void ChangeTradePassword(const PasswordChangeInput& input);
    void ChangeFundPassword(const PasswordChangeInput& input);
    void CheckFundPassword(const FundPasswordInput& input);
    int CheckFundPasswordReply(const FundPasswordInput& input, TBizUnpacker& reader);
    void QueryReservedIdentity(const PluginUserInfo& info);
    void SetReservedInfo(const IdentityInput& input);
    void SendClientInfo(char kind, char direction, const std::string& remark);
    void UnionAuthLogout(const char (&authId)[21], const PluginUserInfo& info);
    void UnionAuthQuery(const PluginUserInfo& info);

    // Senders of the account queries (TFuturesZ4CommQueries.cpp), asynchronous.
    void QueryFundFlow(const QueryInput& input);
    void QueryHistoryTransfers(const QueryInput& input);
    void QueryHolds(const QueryInput& input);
    void QueryEntrusts(const QueryInput& input);
    void QueryHistoryEntrusts(const QueryInput& input);
    void QueryTrades(const QueryInput& input);
    void QueryHistoryTrades(const QueryInput& input);
    void QueryFund(const QueryInput& input);
    void QueryBill(const QueryInput& input);
    void QueryArbitContracts(const QueryInput& input);
    // Senders of the bank-futures transfers and bookings (TFuturesZ4CommBank.cpp),
    // asynchronous. 1012 pages from the transfer-request grid's position text.
    void GetTransferAccounts(const PluginUserInfo& info);
    void QueryTransferRequests(const PluginUserInfo& info, const std::string& position);
    void RequestTransfer(const TBankReqParam& input);
    void QueryBankBalance(const TBankReqParam& input);
    void QueryBookings(const BookingInput& input);
    void QueryBankAccounts(const PluginUserInfo& info);
    void RegisterBooking(const BookingInput& input);
    void WithdrawBooking(const BookingInput& input);
    void CancelBooking(const BookingInput& input);
    // Senders of the order requests (TFuturesZ4CommOrders.cpp); true when the
    // request was handed to the trade link.
    bool CheckContract(const OrderInput& input);
    // Waits up to SyncWaitMs and handles the answer on the calling thread; false
    // when no answer came.
    bool CheckContractSync(const OrderInput& input);
    // The synchronous contract check whose answer comes back as ten texts, not through
    // the answer handler; false while the trade link is down, on a time-out or an error.
    bool CheckContractText(const std::string& code, ContractQuoteRecord& record);
    bool CheckEntrustPrice(const OrderInput& input);
    bool PlaceEntrust(const OrderInput& input, int* handle = nullptr,
                      const std::string& purpose = {}) override;
    bool WithdrawEntrust(const OrderInput& input);
    bool PlaceArbitEntrust(const ArbitOrderInput& input, const std::string& purpose = {}) override;
    bool WithdrawAllEntrusts();
    // The agent client list (TFuturesZ4CommAgent.cpp). The group query waits up to
    // SyncWaitMs and gives `reader` opened on the answer: its return code, or -1 (and no
    // reader) when the link is down, no answer came or the answer was shown as refused.
    int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader);
    // True when the synchronous check accepts the client's account and password.
    bool CheckProxyClient(const std::string& clientAccount, const std::string& password,
                          const std::string& cipherPassword, const std::string& groupNo);
    void SetProxyGroup(const std::string& groupNo, const std::string& groupName,
                       std::int32_t action);
    void AddProxyGroupAccount(const std::string& groupNo, const std::string& clientAccount,
                              const std::string& remark);
    void DeleteProxyGroupAccount(const std::string& groupNo, const std::string& clientAccount);
    // Push subscriptions (TFuturesZ4CommPushes.cpp), sent on the push link only while it
    // is up and only for a non-empty input. `accounts` entries are "account;branch".
    void SubscribeTradeReturns(const std::string& account, const std::string& branch);
    void SubscribeSystemMessages(const std::string& account, const std::string& branch);
    void SubscribeConditionPushes(const std::string& account, const std::string& branch);
    void SubscribeAccountsTradeReturns(const std::vector<std::string>& accounts);

    // Quote senders on the push link (TFuturesZ4CommQuotes.cpp), asynchronous. They
    // send nothing while the push link is down or the code or list is empty; true
    // when the request was handed to the link. Push type 16 contracts, 18 combinations.
    bool SubscribeContracts(const std::vector<std::string>& codes, int pushType);
    bool UnsubscribeContracts(const std::vector<std::string>& codes, int pushType);
    // "*" stands for every code of the push type.
    bool SubscribeContract(const std::string& code, int pushType);
    bool UnsubscribeContract(const std::string& code, int pushType);
    bool QueryQuoteSnapshots(const std::vector<std::string>& codes);
    bool QueryArbitQuoteSnapshots(const std::vector<std::string>& ids);

    // An order as the user would recognise it in a message: what it is for when the
    // program sent it on its own, contract, side, open or close, price (as the trader
    // writes it) and lots, from the request's texts; the lots under `lotsWord` ("数量",
    // a group order's "基数" or "总数").
    static std::string OrderSummary(const std::string& code, const std::string& bs,
                                    const std::string& direction, const std::string& price,
                                    const std::string& amount, const std::string& purpose = {},
                                    const std::string& lotsWord = "数量");

    // Requests the outside libraries built (TFuturesZ4CommOutside.cpp).
    struct ForwardedAnswer {
        int functionNo = 0;
        int returnCode = 0;
        std::string body;    // item 8
        std::string message; // the whole answer message as received
    };
    static constexpr int ConditionMarker = -999999;
    static constexpr int ConditionWaitMs = 3000;
    // A packed request of the server condition library: only while the trade link is up,
    // with the condition marker, waiting up to ConditionWaitMs. Return codes -1 and 1 are
    // shown on the return-message line and give nothing, like a missing answer.
    std::optional<ForwardedAnswer> ForwardConditionRequest(const void* data, int length,
                                                           int functionNo);
    // A condition library's packer, asynchronous, with the condition marker, when the
    // trade connection exists; true when it was handed to the link.
    bool SendPackedRequest(const TBizPacker& packer, int functionNo);
    // The same without marker, waiting up to SyncWaitMs; the whole answer when one came.
    std::optional<ForwardedAnswer> SendPackedRequestWait(const TBizPacker& packer, int functionNo);
    // A module library's packed request with its routing marker, only while the trade link
    // is up: flag 1 asynchronous (the answer comes back by the marker), 0 waiting up to
    // SyncWaitMs; the answer unless none came or it was refused (-1, 1: shown).
    std::optional<ForwardedAnswer> ForwardOutsideRequest(const void* data, int length,
                                                         int functionNo, int flag, int marker);
    // The order list (1504) waited for up to 3000 ms: a reader on its answer, or none when
    // no answer came, it was refused or failed (the failure goes to the message line).
    std::unique_ptr<TBizUnpacker> QueryEntrustsReply(const QueryInput& input);
    // A plug-in's packed request sent unchanged on the trade link with the routing
    // marker in item 12 (TFuturesZ4CommPlugins.cpp); nothing while the trade link is
    // down. Flag 1 sends without waiting (the answer comes back by its marker); flag 0
    // waits up to SyncWaitMs: return codes -1 and 1 go to the message line, any other
    // answer's body to `answered` on the calling thread. An order's `purpose` as for
    // PlaceEntrust.
    using PluginAnswer = std::function<void(const void* body, int length, int returnCode)>;
    void ForwardPluginRequest(const void* data, int length, int functionNo, int flag, int marker,
                              const PluginAnswer& answered, const std::string& purpose = {});

private:
    // A push-link request: a subscription (push type above 0) carries the push login
    // name, the push type and its body in items 10, 53 and 54, a snapshot its body in
    // item 8.
    bool SendPushRequest(int functionNo, int pushType,
                         const std::function<void(TBizPacker&)>& pack);

private:
    enum class SlotId { Trade, Push };
    struct Slot {
        Z4Ptr<IConfigInterface> config;
        Z4Ptr<IConnectionInterface> connection;
        std::unique_ptr<TCallback> events;
        Z4Ptr<IESBMessage> lastMessage;
    };
    struct SentRequest {
        Z4Ptr<IESBMessage> message;
        int handle = 0;
    };
    struct SyncAnswer {
        int returnCode = 0;
        std::string body;
        std::string errorText; // item 20, UTF-8
        std::string packet;    // the whole message as received
    };
    using PackFn = std::function<void(TBizPacker&, const RequestHead&)>;
    enum class Judgement { Common, Login, UnionAuth };

    Slot& SlotOf(SlotId id) { return id == SlotId::Trade ? trade_ : push_; }
    Z4Ptr<IConnectionInterface> ConnectionOf(SlotId id) const;
    void Configure(Slot& slot, const LinkEndpoint& endpoint, const LinkProxy& proxy,
                   const std::string& loginName);
    void NewLink(SlotId id);
    int Connect(SlotId id);

    SentRequest Send(SlotId id, int functionNo, TBizFormat format, const PackFn& pack, int flag);
    // Stores the message as the slot's last one and sends it; the handle, or -1.
    int Transmit(SlotId id, const Z4Ptr<IESBMessage>& message, int flag);
    std::optional<SyncAnswer> Wait(SlotId id, const SentRequest& request, int waitMs);
    void SendAsync(int functionNo, const PackFn& pack);
    // A body packed by someone else, sent as it is on the trade slot; marker 0 means none.
    SentRequest SendBody(int functionNo, const void* data, int length, int marker, int flag);
    using QueryPack = void (*)(TBizPacker&, const RequestHead&, const QueryInput&);
    void SendQuery(int functionNo, QueryPack pack, const QueryInput& input);
    void SendStartup(int functionNo, const PackFn& pack);
    template <typename Input>
    using BankPack = void (*)(TBizPacker&, const RequestHead&, const Input&);
    template <typename Input>
    void SendBank(int functionNo, BankPack<Input> pack, const Input& input);
    // 620001/620002: login name in item 10, push type in item 53, body in item 54.
    // `loginWindow` receives the login result of a refused login.
    void SendAndJudge(int functionNo, const PackFn& pack, Judgement judgement,
                      std::int64_t loginWindow = 0);
    void Dispatch(int functionNo, const SyncAnswer& answer);
    // Return codes -1 and 1 shown on the message line; true for those.
    bool ShowRefusal(const SyncAnswer& answer);

    const LinkSide side_;
    // Guards the connection and last-message references of both slots: the kit's
    // thread reads the trade connection while the UI thread or a reconnector
    // replaces it, and senders on several threads store their messages.
    mutable std::mutex slotLock_;
    Slot trade_;
    Slot push_;
};
