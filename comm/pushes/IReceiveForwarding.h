#pragma once

// Where the receive events hand a message or record on beyond the main window: the
// entrust plug-in, the condition libraries and the other outside libraries. Called on
// the kit's thread; nothing here may wait for the UI thread.
class IReceiveForwarding {
public:
    enum class OutsideLibrary { BatchOrder, RealPL, TradeCard };

    virtual ~IReceiveForwarding() = default;

    virtual void ForwardToEntrustPlugin(const void* data, int length, int code, int flag) = 0;
    virtual void ForwardToClientCondition(const void* data, int length, int kind) = 0;
    virtual void ServerConditionAnswer(const void* data, int length, int functionNo,
                                       int returnCode) = 0;
    virtual void SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                               int flag) = 0;
};
