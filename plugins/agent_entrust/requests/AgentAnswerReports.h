#pragma once

#include <string>

#include "IAgentAnswerHandlers.h"

// Every answer handler's outcome report: the success text (with the answer's number
// where it names one) at level 1, or the failure text followed by the translated
// server error at level 0, on the host's message line. The window's handlers do their
// own work and report through the same table.
class AgentAnswerReports : public IAgentAnswerHandlers {
public:
    // Shows a text on the host's message line: level 0 faults, 1 success notices.
    virtual void ShowHostMessage(int level, const std::string& text) = 0;

    // The outcome text of an answer of the function; empty for a function without one.
    static std::string OutcomeText(int functionNo, TBizUnpacker& reader, int returnCode);
    // The reported outcome: OutcomeText at its level. A page's successful refresh does not
    // take the line from a standing warning.
    void ReportOutcome(int functionNo, TBizUnpacker& reader, int returnCode);
    // A warning at level 0 that stays on the line through the refreshes that follow it,
    // until any other message takes the line.
    void ShowStandingWarning(const std::string& text);

    void OnMoneyFlow(TBizUnpacker& reader, int returnCode) override;
    void OnCheckCode(TBizUnpacker& reader, int returnCode) override;
    void OnCheckPrice(TBizUnpacker& reader, int returnCode) override;
    void OnOrder(TBizUnpacker& reader, int returnCode) override;
    void OnCancel(TBizUnpacker& reader, int returnCode) override;
    void OnBillConfirm(TBizUnpacker& reader, int returnCode) override;
    void OnGroupInfo(TBizUnpacker& reader, int returnCode) override;
    void OnGroupAdd(TBizUnpacker& reader, int returnCode) override;
    void OnGroupModify(TBizUnpacker& reader, int returnCode) override;
    void OnGroupDelete(TBizUnpacker& reader, int returnCode) override;
    void OnMemberAdd(TBizUnpacker& reader, int returnCode) override;
    void OnMemberModify(TBizUnpacker& reader, int returnCode) override;
    void OnMemberDelete(TBizUnpacker& reader, int returnCode) override;
    void OnGroupOrder(TBizUnpacker& reader, int returnCode) override;
    void OnBatchCancel(TBizUnpacker& reader, int returnCode) override;
    void OnClientCheck(TBizUnpacker& reader, int returnCode) override;
    void OnBatchReplace(TBizUnpacker& reader, int returnCode) override;
    void OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker) override;
    void OnPositions(TBizUnpacker& reader, int returnCode) override;
    void OnEntrusts(TBizUnpacker& reader, int returnCode) override;
    void OnDeals(TBizUnpacker& reader, int returnCode) override;
    void OnFunds(TBizUnpacker& reader, int returnCode) override;
    void OnAgentEntrusts(TBizUnpacker& reader, int returnCode) override;
    void OnBill(TBizUnpacker& reader, int returnCode) override;
    void OnEntrustDetails(TBizUnpacker& reader, int returnCode) override;
    void OnGroupEntrusts(TBizUnpacker& reader, int returnCode) override;
    void OnGroupDeals(TBizUnpacker& reader, int returnCode) override;

protected:
    // The implementation of ShowHostMessage calls this: its text took the line.
    void MessageLineTaken() { warningStands_ = false; }

private:
    bool warningStands_ = false;
};
