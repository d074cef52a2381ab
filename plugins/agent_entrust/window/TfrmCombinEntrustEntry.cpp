// The order panel's part of the agent window: the answers it takes and the level
// frame's double click.
#include "AgentEntrustMonitor.h"
#include "AgentOrderEntry.h"
#include "AgentPositionOps.h"
#include "AgentQueryPage.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "StringGrid.h"
#include "TfrmCombinEntrust.h"
#include "uTranslation.h"

void TfrmCombinEntrust::OnCheckCode(TBizUnpacker& reader, int returnCode) {
    // A replace or lock dialog takes the limits of its own check first.
    if (returnCode == 0 && !monitor_->OnContractAnswer(reader))
        positionOps_->OnContract(reader);
    entry_->OnCheckCode(reader, returnCode);
}

void TfrmCombinEntrust::OnCheckPrice(TBizUnpacker& reader, int returnCode) {
    entry_->OnCheckPrice(reader, returnCode);
}

void TfrmCombinEntrust::OnGroupOrder(TBizUnpacker& reader, int returnCode) {
    entry_->OnGroupOrder(reader, returnCode);
}

void TfrmCombinEntrust::OnOrder(TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0) {
        HostLog((TransText(QStringLiteral("委托指令发送失败"), '0') + QLatin1Char(':') +
                 AnswerText::ErrorText(reader))
                    .toStdString(),
                -1);
        return;
    }
    HostLog((TransText(QStringLiteral("委托指令已发出！委托号："), '0') +
             QString::fromStdString(AnswerText::Field(reader, "entrust_no")))
                .toStdString(),
            1);
    RefreshActivePage();
    // Waiting reverse operations match their closing orders in the query client's list,
    // which the entrust query sub-page would not reload by itself.
    if (QuerySubPage() == 0 || monitor_->Pending().Empty())
        return;
    const QString client = queryPage_->QueryClient();
    if (client.isEmpty() || queryPage_->AllClientsChosen())
        return;
    queryPage_->QueryEntrusts(client.toStdString(), queryPage_->ClientPassword(client),
                              std::string(), std::string(), "99999999");
    ControlTag::setHint(AdvGridQryEntrust, QString());
}

void TfrmCombinEntrust::RefreshActivePage() {
    monitor_->RefreshActivePage();
}

void TfrmCombinEntrust::LevelPriceCellDblClicked(TFrameLevelPrice& frame, int row) {
    entry_->FillFromLevelFrame(frame, row);
}
