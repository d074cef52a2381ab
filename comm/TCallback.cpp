/*
 * Receives the events of the kit's connections and passes them to the host: link changes as a
 * trade-or-push flag, packets as a copied body with function number and return code. Packets are
 * sorted by return code first and function number second, and what is left over reaches the host's
 * answer queue. Server checks are answered here, over the push link.
 */
#include "TCallback.h"

#include "EsbTags.h"
#include "GbkText.h"
#include "ICommHost.h"
#include "TFuturesZ4Comm.h"
#include "Z4Ptr.h"

namespace {

constexpr int kPush = 620003;
constexpr int kServerCheck = 620000;
constexpr int kSubscribe = 620001;
constexpr int kUnsubscribe = 620002;
// The login is only ever sent synchronously: an answer to it on this road is a
// late one whose waiter gave up, and must never count as accepted.
constexpr int kSynchronousOnly[] = {200};

} // namespace

// Tells the links apart by comparing the raw pointer with the trade object's current connection.
// With no trade object the result is false, so the event is reported as one of the push link.
bool TCallback::IsTradeLink(IConnectionInterface* connection) {
    TFuturesZ4Comm* trade = host_.TradeLinkObject();
    return trade && trade->GetTradeLink().get() == connection;
}

void TCallback::LinkEstablished(IConnectionInterface* connection) {
    host_.LinkStateChanged(IsTradeLink(connection), true);
}

void TCallback::LinkClosed(IConnectionInterface* connection) {
    host_.LinkStateChanged(IsTradeLink(connection), false);
}

// Reuses the received message as the reply: it is turned into an answer first, then given the
// login name and sent without waiting. Without a push connection nothing is sent.
void TCallback::AnswerServerCheck(IESBMessage& message) {
    TFuturesZ4Comm* push = host_.PushLinkObject();
    const Z4Ptr<IConnectionInterface> connection =
        push ? push->GetPushLink() : Z4Ptr<IConnectionInterface>();
    if (!connection) {
        return;
    }
    message.TurnIntoAnswer();
    const std::string loginName = host_.OperatorText(OperatorField::PushLoginName);
    message.ItemByTag(EsbTags::LoginName)->SetItemText(loginName.c_str(), 1);
    int length = 0;
    const void* bytes = message.PacketBytes(&length);
    if (bytes) {
        connection->SendPacket(bytes, length, Z4_SEND_ASYNC);
    }
}

void TCallback::PacketArrived(IConnectionInterface*, int, const void* buffer, int length) {
    try {
        const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        if (!message || message->LoadPacket(buffer, length) != 0) {
            return;
        }
        const int functionNo = message->ItemByTag(EsbTags::FunctionNo)->ItemInt(0);
        const int returnCode = message->ItemByTag(EsbTags::ReturnCode)->ItemInt(0);
        // Return codes are judged before function numbers, so a refused subscription still shows
        // its error text although its successful answer is dropped below.
        if (returnCode == -1) {
            const char* text = message->ItemByTag(EsbTags::ErrorText)->ItemText(0);
            host_.ShowReturnMessage(0, GbkText::toQString(text ? text : ""));
            return;
        }
        if (returnCode == 1) {
            host_.ShowReturnMessage(0, QStringLiteral("请求不能成功转发！"));
            return;
        }
        if (functionNo == kPush || functionNo == kSubscribe || functionNo == kUnsubscribe) {
            return;
        }
        // Only packet type 0 is answered; a server check of another type runs on and is queued
        // like an ordinary answer.
        if (functionNo == kServerCheck &&
            message->ItemByTag(EsbTags::PacketType)->ItemInt(0) == 0) {
            AnswerServerCheck(*message.get());
            return;
        }
        for (const int synchronousOnly : kSynchronousOnly) {
            if (functionNo == synchronousOnly) {
                return;
            }
        }
        int bodyLength = 0;
        const void* body = message->ItemByTag(EsbTags::Body)->ItemRaw(&bodyLength, 0);
        // The body belongs to the message, which is released when this function ends, so the host
        // gets its own copy. Copying by length keeps zero bytes inside the body.
        std::string copy;
        if (body && bodyLength > 0) {
            copy.assign(static_cast<const char*>(body), static_cast<std::size_t>(bodyLength));
        }
        host_.EnqueueAnswer(copy, functionNo, returnCode);
    } catch (...) {
        // A message that cannot be handled is dropped; the kit's thread goes on.
    }
}
