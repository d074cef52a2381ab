#pragma once

#include <optional>
#include <string>

#include <QStringList>

class TBizPacker;

// The links as the outside libraries use them: their requests and the quotes they
// subscribe.
class IOutsideLink {
public:
    // The answer of a forwarded synchronous request.
    struct Answer {
        int functionNo = 0;
        int returnCode = 0;
        std::string body;    // item 8
        std::string message; // the whole received message
    };

    virtual ~IOutsideLink() = default;

    // Link 0 trade, 1 push. Any thread.
    virtual bool IsLinkUp(int link) const = 0;
    // The packer's buffer as function `functionNo`, asynchronous, with the condition
    // marker.
    virtual void SendPackedRequest(const TBizPacker& packer, int functionNo) = 0;
    // The packer's buffer, synchronous, no marker; the answer when one came.
    virtual std::optional<Answer> SendPackedRequestWait(const TBizPacker& packer,
                                                        int functionNo) = 0;
    // A packed request of the server condition library, synchronous (3000 ms), with the
    // condition marker; the answer when one came and was not refused (-1, 1).
    virtual std::optional<Answer> ForwardConditionRequest(const void* data, int length,
                                                          int functionNo) = 0;
    // A request a module library packed, sent with its routing marker: flag 1
    // asynchronous (the answer comes back by the marker), 0 synchronous, giving the
    // answer unless none came or it was refused (-1, 1).
    virtual std::optional<Answer> ForwardPluginRequest(const void* data, int length, int functionNo,
                                                       int flag, int marker) = 0;

    // One contract's quotes, while the push link is up.
    virtual void SubscribeContract(const QString& code) = 0;
    // Single contracts' quotes, while the push link is up.
    virtual void SubscribeContracts(const QStringList& codes) = 0;
};
