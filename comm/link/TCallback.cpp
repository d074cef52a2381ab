/*
 * Receives the kit's events for both links and decides what becomes of each message. PacketArrived
 * loads the bytes into a message, reads the head items, asks AnswerRouting::Decide for a route and
 * then follows it: refusals go to the message line, pushes and snapshots through PushDecoder into
 * a PushRouter, other answers to outside libraries, the entrust plug-in or the answer worker. The
 * receiving side may still be empty, so it is fetched anew for each message. Body pointers lead
 * into the loaded message and hold only until the handler returns.
 */
#include "TCallback.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "AnswerRouting.h"
#include "BizPacket.h"
#include "EsbTags.h"
#include "GbkText.h"
#include "IReceiveForwarding.h"
#include "LinkSide.h"
#include "PushDecoder.h"
#include "PushRouter.h"
#include "ServerFunctions.h"
#include "TFuturesZ4Comm.h"
#include "Z4Ptr.h"

namespace {

// The entrust number an order's answer gives; 0 when it names none.
int AnsweredEntrustNo(const std::string& body) {
    // Reads the first row only. Text without leading digits gives 0 through atoi, the same result
    // as a missing field or an empty answer, so the caller needs one test: "1234" gives 1234, ""
    // gives 0.
    try {
        const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(body.data(), body.size());
        reader->Open(body.data(), body.size());
        if (reader->GetDatasetCount() <= 0 || !reader->FieldExists("entrust_no"))
            return 0;
        reader->First();
        return reader->Eof() ? 0 : std::atoi(reader->GetField("entrust_no")->AsString().c_str());
    } catch (const EBizPacketError&) {
        // Caught here and not in PacketArrived, whose handler would drop the whole message; this
        // way an unreadable body still goes on to its route.
        return 0;
    }
}

// Marks the thread's kept message taken while an answer is handled, exceptions included.
class KeptMessageUse {
public:
    // A null pointer means the message is the call's own, and then there is no mark to set or
    // clear.
    explicit KeptMessageUse(bool* inUse) : inUse_(inUse) {
        if (inUse_)
            *inUse_ = true;
    }
    ~KeptMessageUse() {
        if (inUse_)
            *inUse_ = false;
    }
    // A copy would clear the mark a second time, possibly while a later answer is using the kept
    // message.
    KeptMessageUse(const KeptMessageUse&) = delete;
    KeptMessageUse& operator=(const KeptMessageUse&) = delete;

private:
    bool* inUse_;
};

} // namespace

// Compares with the connection the trade link object holds at this moment; false while that object
// does not exist. GetTradeLink takes the link object's slot lock, so whoever holds that lock must
// not wait for an event.
bool TCallback::IsTradeLink(IConnectionInterface* connection) {
    TFuturesZ4Comm* trade = side_.events->TradeLinkObject();
    return trade && trade->GetTradeLink().get() == connection;
}

void TCallback::LinkEstablished(IConnectionInterface* connection) {
    side_.events->LinkStateChanged(IsTradeLink(connection), true);
}

void TCallback::LinkClosed(IConnectionInterface* connection) {
    side_.events->LinkStateChanged(IsTradeLink(connection), false);
}

// Turns the received check itself into its answer, with the push login name as the second text of
// its item, and sends it back on the push link without waiting. ConfigurePush stored that name, so
// the answer carries the one the link was configured with.
void TCallback::AnswerServerCheck(IESBMessage& message) {
    TFuturesZ4Comm* push = side_.events->PushLinkObject();
    // Holds a reference of its own for the length of the send, since NewPushLink may replace the
    // slot's connection meanwhile.
    const Z4Ptr<IConnectionInterface> connection =
        push ? push->GetPushLink() : Z4Ptr<IConnectionInterface>();
    if (!connection) {
        return;
    }
    message.TurnIntoAnswer();
    const std::string loginName = side_.answers.session->OperatorText(OperatorField::PushLoginName);
    message.ItemByTag(EsbTags::LoginName)->SetItemText(loginName.c_str(), 1);
    int length = 0;
    // Asked for only after the changes above, so that the bytes contain them.
    const void* bytes = message.PacketBytes(&length);
    if (bytes) {
        connection->SendPacket(bytes, length, Z4_SEND_ASYNC);
    }
}

void TCallback::PacketArrived(IConnectionInterface* connection, int handle, const void* buffer,
                              int length) {
    using Outcome = AnswerRouting::Outcome;
    try {
        // Whatever the answer says, its request's fate is known.
        if (handle > 0 && IsTradeLink(connection)) {
            side_.events->TradeAnswerArrived(handle);
        }
        // The kit's event thread reads answer after answer into one message, whose
        // buffers then serve again; a call nested in a handler gets one of its own.
        thread_local const Z4Ptr<IESBMessage> kept = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        thread_local bool keptInUse = false;
        // The mark is set while an outer call on this thread still reads the kept message; loading
        // into it then would pull the body from under that call.
        const bool ownMessage = keptInUse || !kept;
        const Z4Ptr<IESBMessage> message =
            ownMessage ? Z4Ptr<IESBMessage>::adopt(NewESBMessage(0)) : kept;
        const KeptMessageUse use(ownMessage ? nullptr : &keptInUse);
        if (!message || message->LoadPacket(buffer, length) != 0) {
            return;
        }
        AnswerRouting::Facts facts;
        facts.functionNo = message->ItemByTag(EsbTags::FunctionNo)->ItemInt(0);
        facts.returnCode = message->ItemByTag(EsbTags::ReturnCode)->ItemInt(0);
        facts.packetType = message->ItemByTag(EsbTags::PacketType)->ItemInt(0);
        facts.marker = message->ItemByTag(EsbTags::Marker)->ItemInt(0);
        // Without a receiving side the default modes decide. The modes are taken once, so the
        // route and the push router of one message judge by the same state.
        const ReceivingSide receiver = side_.events->Receivers();
        const ReceiveModes modes = receiver ? receiver.routing->Modes() : ReceiveModes{};
        const AnswerRouting::Route route = AnswerRouting::Decide(facts, modes);

        if (route.outcome == Outcome::ShowErrorText) {
            const char* text = message->ItemByTag(EsbTags::ErrorText)->ItemText(0);
            side_.answers.messages->ShowReturnMessage(0, GbkText::toQString(text ? text : ""));
            return;
        }
        if (route.outcome == Outcome::ShowNotForwarded) {
            side_.answers.messages->ShowReturnMessage(0, QStringLiteral("请求不能成功转发！"));
            return;
        }

        int bodyLength = 0;
        const void* body = message->ItemByTag(EsbTags::Body)->ItemRaw(&bodyLength, 0);
        // From here on the body is never null and its length never negative; a length of -1 cast
        // to size_t below would become a huge count.
        if (!body || bodyLength < 0) {
            body = "";
            bodyLength = 0;
        }
        // The body is copied only for those that keep it; a push is read in place.
        std::optional<std::string> bodyCopy;
        // The first call copies and later ones return the same string, so a message wanted by the
        // log check, the entrust number and the answer worker is copied once.
        const auto copy = [&]() -> const std::string& {
            if (!bodyCopy)
                bodyCopy.emplace(static_cast<const char*>(body),
                                 static_cast<std::size_t>(bodyLength));
            return *bodyCopy;
        };
        // Stands before the switch, because most outcomes there return and would skip the check.
        if (receiver && route.serverLogCheck) {
            receiver.routing->CheckServerLog(copy(), facts.functionNo, facts.returnCode);
        }
        // An order that waits for its number learns it from its own answer, before the
        // pushes of its fills can overtake the order list that would name it too.
        if (handle > 0 && facts.functionNo == ServerFunction::PlaceEntrust &&
            facts.returnCode == 0 && IsTradeLink(connection)) {
            // Zero means no number was found, so the follower is told of positive numbers only.
            if (const int entrustNo = AnsweredEntrustNo(copy()); entrustNo > 0)
                side_.numbers->EntrustAnswered(handle, entrustNo);
        }

        // Each named case returns, so what it handles reaches neither the entrust plug-in nor the
        // answer worker. Ordinary takes the default and goes on below.
        switch (route.outcome) {
        case Outcome::ClientCondition:
            if (route.queryFund)
                receiver.routing->QueryFund();
            // This library gets the packet as it arrived, head items included; the server
            // condition library gets the body alone.
            receiver.forwarding->ForwardToClientCondition(buffer, length, 4);
            return;
        case Outcome::ServerCondition:
            receiver.forwarding->ServerConditionAnswer(body, bodyLength, facts.functionNo,
                                                       facts.returnCode);
            return;
        case Outcome::Push:
            // With no receiving side a push has nobody to go to and is dropped.
            if (receiver) {
                PushRouter router(*receiver.pushes, *receiver.forwarding, modes, facts.returnCode);
                PushDecoder::Decode(message->ItemByTag(EsbTags::PushType)->ItemInt(0), body,
                                    static_cast<std::size_t>(bodyLength), router);
            }
            return;
        case Outcome::ServerCheck:
            AnswerServerCheck(*message.get());
            return;
        case Outcome::SubscriptionAnswer:
            return;
        case Outcome::BatchOrder:
        case Outcome::RealPL:
        case Outcome::TradeCard: {
            const auto library = route.outcome == Outcome::BatchOrder
                                     ? IReceiveForwarding::OutsideLibrary::BatchOrder
                                 : route.outcome == Outcome::RealPL
                                     ? IReceiveForwarding::OutsideLibrary::RealPL
                                     : IReceiveForwarding::OutsideLibrary::TradeCard;
            receiver.forwarding->SendToOutside(library, body, bodyLength, facts.functionNo,
                                               facts.returnCode);
            if (route.queryFund)
                receiver.routing->QueryFund();
            return;
        }
        default:
            break;
        }
        // Snapshot rows go the way of pushed quotes, in their order on the link: through
        // the answer worker an older snapshot could land after a newer push.
        if (receiver && (facts.functionNo == ServerFunction::QuoteSnapshots ||
                         facts.functionNo == ServerFunction::ArbitQuoteSnapshots)) {
            // A refused snapshot is dropped without reaching the worker. While there is no
            // receiving side this block is skipped, and the flags below decide.
            if (facts.returnCode == 0) {
                PushRouter router(*receiver.pushes, *receiver.forwarding, modes, facts.returnCode);
                PushDecoder::Decode(facts.functionNo == ServerFunction::QuoteSnapshots
                                        ? PushDecoder::kQuote
                                        : PushDecoder::kArbitQuote,
                                    body, static_cast<std::size_t>(bodyLength), router);
            }
            return;
        }
        if (receiver && route.entrustPlugin) {
            // The flag chooses between the packet as received and the body alone; both go with the
            // same function number and return code.
            if (route.wholeMessageToPlugin)
                receiver.forwarding->ForwardToEntrustPlugin(buffer, length, facts.functionNo,
                                                            facts.returnCode);
            else
                receiver.forwarding->ForwardToEntrustPlugin(body, bodyLength, facts.functionNo,
                                                            facts.returnCode);
        }
        // Does not ask for a receiving side: the events role takes answers even before one exists.
        if (route.answerWorker) {
            side_.events->EnqueueAnswer(copy(), facts.functionNo, facts.returnCode);
        }
        if (receiver && route.queryFund) {
            receiver.routing->QueryFund();
        }
    } catch (...) {
        // A message that cannot be handled is dropped; the kit's thread goes on.
    }
}
