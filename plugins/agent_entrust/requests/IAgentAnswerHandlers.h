#pragma once

class TBizUnpacker;

// The answer handlers of the agent plug-in, one per function number of the dispatcher's
// table. Each runs on the UI thread with the answer's reader (positioned at its first
// dataset, owned by the caller) and the answer's return code: 0 accepted, any other
// refused with error_no and error_info in the packet.
class IAgentAnswerHandlers {
public:
    virtual ~IAgentAnswerHandlers() = default;

    virtual void OnMoneyFlow(TBizUnpacker& reader, int returnCode) = 0;    // 404
    virtual void OnCheckCode(TBizUnpacker& reader, int returnCode) = 0;    // 1002
    virtual void OnCheckPrice(TBizUnpacker& reader, int returnCode) = 0;   // 1003
    virtual void OnOrder(TBizUnpacker& reader, int returnCode) = 0;        // 1004
    virtual void OnCancel(TBizUnpacker& reader, int returnCode) = 0;       // 1005
    virtual void OnBillConfirm(TBizUnpacker& reader, int returnCode) = 0;  // 1008
    virtual void OnGroupInfo(TBizUnpacker& reader, int returnCode) = 0;    // 1017
    virtual void OnGroupAdd(TBizUnpacker& reader, int returnCode) = 0;     // 1018
    virtual void OnGroupModify(TBizUnpacker& reader, int returnCode) = 0;  // 1019
    virtual void OnGroupDelete(TBizUnpacker& reader, int returnCode) = 0;  // 1020
    virtual void OnMemberAdd(TBizUnpacker& reader, int returnCode) = 0;    // 1022
    virtual void OnMemberModify(TBizUnpacker& reader, int returnCode) = 0; // 1023
    virtual void OnMemberDelete(TBizUnpacker& reader, int returnCode) = 0; // 1024
    virtual void OnGroupOrder(TBizUnpacker& reader, int returnCode) = 0;   // 1026
    virtual void OnBatchCancel(TBizUnpacker& reader, int returnCode) = 0;  // 1027
    virtual void OnClientCheck(TBizUnpacker& reader, int returnCode) = 0;  // 1058
    virtual void OnBatchReplace(TBizUnpacker& reader, int returnCode) = 0; // 1061
    // The new order of a cancel-and-replace; `marker` is the replaced order's entrust number.
    virtual void OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker) = 0; // 1062
    virtual void OnPositions(TBizUnpacker& reader, int returnCode) = 0;                // 1503
    virtual void OnEntrusts(TBizUnpacker& reader, int returnCode) = 0;                 // 1504
    virtual void OnDeals(TBizUnpacker& reader, int returnCode) = 0;                    // 1506
    virtual void OnFunds(TBizUnpacker& reader, int returnCode) = 0;                    // 1508
    virtual void OnAgentEntrusts(TBizUnpacker& reader, int returnCode) = 0;            // 1511
    virtual void OnBill(TBizUnpacker& reader, int returnCode) = 0;                     // 1521
    virtual void OnEntrustDetails(TBizUnpacker& reader, int returnCode) = 0;           // 1524
    virtual void OnGroupEntrusts(TBizUnpacker& reader, int returnCode) = 0;            // 1540
    virtual void OnGroupDeals(TBizUnpacker& reader, int returnCode) = 0;               // 1541
};
