// The order panel's part of the agent window: the answers it takes and the level
// frame's double click.
#include "AgentOrderEntry.h"
#include "TfrmCombinEntrust.h"

void TfrmCombinEntrust::OnCheckCode(TBizUnpacker& reader, int returnCode) {
    entry_->OnCheckCode(reader, returnCode);
}

void TfrmCombinEntrust::OnCheckPrice(TBizUnpacker& reader, int returnCode) {
    entry_->OnCheckPrice(reader, returnCode);
}

void TfrmCombinEntrust::OnGroupOrder(TBizUnpacker& reader, int returnCode) {
    entry_->OnGroupOrder(reader, returnCode);
}

void TfrmCombinEntrust::RefreshActivePage() {
    if (ActivePage() == Page::Entrust && !TradeLinkDown())
        QueryAgentEntrusts("99999999");
}

void TfrmCombinEntrust::LevelPriceCellDblClicked(TFrameLevelPrice& frame, int row) {
    entry_->FillFromLevelFrame(frame, row);
}
