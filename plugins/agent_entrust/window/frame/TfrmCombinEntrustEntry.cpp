// The order panel's part of the agent window: the answers it takes and the level
// frame's double click.
#include <optional>

#include "AgentEntrustMonitor.h"
#include "AgentOrderEntry.h"
#include "AgentPositionOps.h"
#include "AgentQueryPage.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ComposedText.h"
#include "StringGrid.h"
#include "TfrmCombinEntrust.h"
#include "uTranslation.h"

void TfrmCombinEntrust::OnCheckCode(TBizUnpacker& reader, int returnCode) {
    using Owner = ContractCheckOwners::Owner;
    if (returnCode != 0) {
        OnCheckRefused(reader, returnCode);
        return;
    }
    std::optional<Owner> owner =
        contractChecks_.Answered(AnswerText::TrimmedField(reader, "contract_code"));
    // An answer no check of ours waits for goes to an open dialog, else to the entry.
    if (!owner)
        owner = monitor_->ReplaceDialogOpen()      ? Owner::ReplaceDialog
                : positionOps_->LockDialogExists() ? Owner::LockDialog
                                                   : Owner::Entry;
    if (*owner == Owner::Entry) {
        entry_->OnCheckCode(reader, returnCode);
        return;
    }
    // A dialog's answer leaves the entry alone: its price, limits and panel, and a
    // best-price fill that waits for the entry's own check.
    if (*owner == Owner::ReplaceDialog)
        monitor_->OnContractAnswer(reader);
    else
        positionOps_->OnContract(reader);
    ShowHostMessage(1, TransText(QStringLiteral("检查合约代码成功！"), '0').toStdString());
}

void TfrmCombinEntrust::OnCheckRefused(TBizUnpacker& reader, int returnCode) {
    // A refusal names no contract: the oldest check of ours is the one refused. None
    // waits when it answers the host's own check.
    const std::optional<ContractCheckOwners::Refusal> refused = contractChecks_.Refused();
    if (!refused)
        return;
    if (refused->owner == ContractCheckOwners::Owner::Entry) {
        // A late refusal of a contract the user has since replaced leaves the new one's
        // limits.
        if (QString::fromStdString(refused->code)
                .compare(cbbEntrustCode->currentText().trimmed(), Qt::CaseInsensitive) == 0)
            entry_->OnCheckCode(reader, returnCode);
        return;
    }
    ShowHostMessage(
        0, (TransText(QStringLiteral("检查合约代码失败："), '0') + AnswerText::ErrorText(reader))
               .toStdString());
}

void TfrmCombinEntrust::OnCheckPrice(TBizUnpacker& reader, int returnCode) {
    entry_->OnCheckPrice(reader, returnCode);
}

void TfrmCombinEntrust::OnGroupOrder(TBizUnpacker& reader, int returnCode) {
    entry_->OnGroupOrder(reader, returnCode);
}

void TfrmCombinEntrust::OnOrder(TBizUnpacker& reader, int returnCode) {
    std::optional<OrderInput> order;
    if (!unansweredOrders_.empty()) {
        order = unansweredOrders_.front();
        unansweredOrders_.pop_front();
    }
    if (returnCode != 0) {
        const QString error = AnswerText::ErrorText(reader);
        HostLog(ComposedText::Labelled(TransText(QStringLiteral("委托指令发送失败"), '0'), error)
                    .toStdString(),
                -1);
        // A refused close never fills: the reverse operation waiting for it ends now rather
        // than with a time-out that reads as if the close had been lost.
        if (order)
            monitor_->Pending().EndRefusedClose(*order, error.toStdString());
        return;
    }
    HostLog((TransText(QStringLiteral("委托指令已发出！委托号："), '0') +
             QString::fromStdString(AnswerText::Field(reader, "entrust_no")))
                .toStdString(),
            1);
    RefreshActivePage();
    // Waiting reverse operations match their closing orders in the query client's list,
    // which the entrust query sub-page would not reload by itself.
    if (!monitor_->Pending().Empty())
        monitor_->RequestClientEntrusts(queryPage_->QueryClient().toStdString());
}

void TfrmCombinEntrust::RefreshActivePage() {
    monitor_->RefreshActivePage();
}

void TfrmCombinEntrust::LevelPriceCellDblClicked(TFrameLevelPrice& frame, int row) {
    entry_->FillFromLevelFrame(frame, row);
}
