/*
 * Brings up the client condition library and serves its calls back to the main window. Loading
 * checks the right, binds the library, compares its version, initialises it, hands over the setup
 * data and only then shows its form. Afterwards the library's requests go out over the trade link,
 * and synchronous answers return through a buffer this object keeps.
 */
#include "ConditionClient.h"

#include <QString>

#include "BizPacket.h"
#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "IProfitHost.h"
#include "MessageBoxService.h"
#include "ServerFunctions.h"
#include "TROperator.h"

namespace {

constexpr const char* kConditionPage = "tsCondition";

} // namespace

void ConditionClient::SetStopButtonsVisible(bool visible) {
    controls().SetControlVisible(QStringLiteral("btnStopHold"), visible);
    controls().SetControlVisible(QStringLiteral("btnStopHold_F"), visible);
}

ConditionClient::ConditionClient(IOutsideRecords& records, IOutsideMessages& messages,
                                 IOutsideWindowControls& controls, IOutsideLink& link,
                                 ILibraryPages& pages, IProfitHost& profit)
    : ConditionLibrary(records, messages, controls, link, QStringLiteral("ConditionClient"),
                       QString::fromLatin1(FileName)),
      pages_(pages), profit_(profit) {}

bool ConditionClient::LoadConditionPlugin() {
    // Hidden first, so that every early return below leaves the page and the stop buttons out of
    // sight.
    pages_.SetTradePageVisible(QString::fromLatin1(kConditionPage), false);
    SetStopButtonsVisible(false);
    const TROperator* record = records().OperatorRecord();
    if (record == nullptr || record->ClientConditionRight == 0)
        return false;
    if (!Load(
            {"DllInit", "DllDestory", "DllProcessFunc", "RegFunc", "GetDllVersion", "DllLoadForm"},
            QStringLiteral("加载条件单组件失败,请检查安装程序是否完整!")))
        return false;
    QString version;
    CallGetVersion(version);
    // The version must match exactly; otherwise the library is unbound before it is given the host
    // function or initialised, and no message is shown here.
    if (version != QLatin1String(kConditionClientVersion)) {
        Unbind();
        return false;
    }
    RegisterHostFunc();
    if (!CallInit()) {
        Unbind();
        MessageBoxService::current().show(nullptr, QStringLiteral("初始化条件单组件失败!"),
                                          QStringLiteral("提示"), MessageButtons::Ok,
                                          MessageIcon::Error);
        return false;
    }
    // The setup records go out before the SetupDone call, and the entrust way follows it.
    SendSetupRecords();
    std::int32_t output = 0;
    CallProcess(nullptr, &output, ConditionCode::SetupDone, 0);
    const QByteArray way = records().EntrustWay().toLatin1();
    CallProcess(way.constData(), &output, ConditionCode::EntrustWay, 0);
    QWidget* panel =
        pages_.TradePagePanel(QString::fromLatin1(kConditionPage), QStringLiteral("pnlCondition"));
    form_ = CallLoadForm(panel, ConditionForm::Condition);
    WatchPanel(panel, ConditionForm::Condition);
    pages_.SetTradePageVisible(QString::fromLatin1(kConditionPage), true);
    SetStopButtonsVisible(true);
    SetLoaded();
    return true;
}

// The mark is set before the click because the click acts on it: 0 clears it, so the click turns
// stay-on-top on; 1 sets it, so the click turns it off. Other values leave the mark alone and
// simply toggle.
void ConditionClient::StayOnTop(std::intptr_t value) {
    if (value == 0)
        controls().SetStayOnTopMark(false);
    else if (value == 1)
        controls().SetStayOnTopMark(true);
    controls().StayOnTopClick();
}

void ConditionClient::ShowConditionPage() {
    controls().FoldOrderPanel();
    pages_.ShowTradePage(QString::fromLatin1(kConditionPage));
}

void ConditionClient::Request(const HostRequestRecord& record, void* output, int flag) {
    // `data` is the address of a variable holding the packer pointer, so both levels are checked
    // before use.
    const auto* variable = static_cast<TBizPacker* const*>(record.data);
    if (variable == nullptr || *variable == nullptr)
        return;
    const TBizPacker& packer = **variable;
    // Flag 0 sends without waiting and leaves `output` untouched; any other value waits for the
    // answer.
    if (flag == 0) {
        link().SendPackedRequest(packer, record.functionNo);
        return;
    }
    auto* slot = static_cast<DllProcessRecord**>(output);
    const std::optional<IOutsideLink::Answer> answer =
        link().SendPackedRequestWait(packer, record.functionNo);
    // Kept in a member because the result record only points at these bytes. They stay valid until
    // the next synchronous request replaces them. Without an answer the record gets a null pointer
    // and length 0.
    lastAnswer_ = answer ? answer->message : std::string();
    if (slot != nullptr && *slot != nullptr) {
        DllProcessRecord& result = **slot;
        result.data = answer ? lastAnswer_.data() : nullptr;
        result.length = answer ? static_cast<std::int32_t>(lastAnswer_.size()) : 0;
        result.functionNo = record.functionNo;
    }
    // Runs after a synchronous order even when no answer came; an asynchronous one has already
    // returned above.
    if (realPLBound_ && record.functionNo == ServerFunction::PlaceEntrust)
        profit_.QueryFund();
}
