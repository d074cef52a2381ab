#include "ConditionClient.h"

#include <QString>

#include "BizPacket.h"
#include "IOutsideHost.h"
#include "MessageBoxService.h"
#include "ServerFunctions.h"
#include "TROperator.h"

namespace {

constexpr const char* kConditionPage = "tsCondition";

} // namespace

void ConditionClient::SetStopButtonsVisible(bool visible) {
    host().SetControlVisible(QStringLiteral("btnStopHold"), visible);
    host().SetControlVisible(QStringLiteral("btnStopHold_F"), visible);
}

ConditionClient::ConditionClient(IOutsideHost& host)
    : ConditionLibrary(host, QStringLiteral("ConditionClient"), QString::fromLatin1(FileName)) {}

bool ConditionClient::LoadConditionPlugin() {
    host().SetTradePageVisible(QString::fromLatin1(kConditionPage), false);
    SetStopButtonsVisible(false);
    const TROperator* record = host().OperatorRecord();
    if (record == nullptr || record->ClientConditionRight == 0)
        return false;
    if (!Load(
            {"DllInit", "DllDestory", "DllProcessFunc", "RegFunc", "GetDllVersion", "DllLoadForm"},
            QStringLiteral("加载条件单组件失败,请检查安装程序是否完整!")))
        return false;
    QString version;
    CallGetVersion(version);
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
    SendSetupRecords();
    std::int32_t output = 0;
    CallProcess(nullptr, &output, ConditionCode::SetupDone, 0);
    const QByteArray way = host().EntrustWay().toLatin1();
    CallProcess(way.constData(), &output, ConditionCode::EntrustWay, 0);
    QWidget* panel =
        host().TradePagePanel(QString::fromLatin1(kConditionPage), QStringLiteral("pnlCondition"));
    form_ = CallLoadForm(panel, ConditionForm::Condition);
    WatchPanel(panel, ConditionForm::Condition);
    host().SetTradePageVisible(QString::fromLatin1(kConditionPage), true);
    SetStopButtonsVisible(true);
    SetLoaded();
    return true;
}

void ConditionClient::StayOnTop(std::intptr_t value) {
    if (value == 0)
        host().SetStayOnTopMark(false);
    else if (value == 1)
        host().SetStayOnTopMark(true);
    host().StayOnTopClick();
}

void ConditionClient::ShowConditionPage() {
    host().FoldOrderPanel();
    host().ShowTradePage(QString::fromLatin1(kConditionPage));
}

void ConditionClient::Request(const HostRequestRecord& record, void* output, int flag) {
    const auto* variable = static_cast<TBizPacker* const*>(record.data);
    if (variable == nullptr || *variable == nullptr)
        return;
    const TBizPacker& packer = **variable;
    if (flag == 0) {
        host().SendPackedRequest(packer, record.functionNo);
        return;
    }
    auto* slot = static_cast<DllProcessRecord**>(output);
    const std::optional<IOutsideHost::Answer> answer =
        host().SendPackedRequestWait(packer, record.functionNo);
    lastAnswer_ = answer ? answer->message : std::string();
    if (slot != nullptr && *slot != nullptr) {
        DllProcessRecord& result = **slot;
        result.data = answer ? lastAnswer_.data() : nullptr;
        result.length = answer ? static_cast<std::int32_t>(lastAnswer_.size()) : 0;
        result.functionNo = record.functionNo;
    }
    if (realPLBound_ && record.functionNo == ServerFunction::PlaceEntrust)
        host().QueryFund();
}
