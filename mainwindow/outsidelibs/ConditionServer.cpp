#include "ConditionServer.h"

#include <QString>

#include "IOutsideHost.h"
#include "MessageBoxService.h"
#include "TROperator.h"
#include "uTranslation.h"

namespace {

constexpr const char* kServerConditionPage = "tsServerCondition";
constexpr const char* kStopLossPage = "tsLoseGet";
constexpr int kChinese = 2052;
// A packed request larger than this is not a request.
constexpr int kLargestRequest = 1 << 20;

} // namespace

ConditionServer::ConditionServer(IOutsideHost& host)
    : ConditionLibrary(host, QStringLiteral("ConditionServer"), QString::fromLatin1(FileName)) {}

bool ConditionServer::Start(bool clientConditionBound) {
    host().SetTradePageVisible(QString::fromLatin1(kServerConditionPage), false);
    host().SetTradePageVisible(QString::fromLatin1(kStopLossPage), false);
    const TROperator* record = host().OperatorRecord();
    if (record == nullptr || clientConditionBound || record->ClientConditionRight != 0 ||
        LType() != kChinese)
        return false;
    host().SetControlVisible(QStringLiteral("btnStopHold"), false);
    if (record->ServerConditionRight == 0)
        return false;
    if (!Load({"DllInit", "DllProcessFunc", "RegFunc", "DllLoadForm"},
              QStringLiteral("加载服务器条件单组件失败,请检查安装程序是否完整!")))
        return false;
    RegisterHostFunc();
    if (!CallInit()) {
        Unbind();
        MessageBoxService::current().show(nullptr, QStringLiteral("初始化服务器条件单组件失败!"),
                                          QStringLiteral("提示"), MessageButtons::Ok,
                                          MessageIcon::Error);
        return false;
    }
    SendSetupRecords();
    std::int32_t output = 0;
    const QByteArray way = host().EntrustWay().toLatin1();
    CallProcess(way.constData(), &output, ConditionCode::EntrustWay, 0);
    QWidget* conditionPanel = host().TradePagePanel(QString::fromLatin1(kServerConditionPage),
                                                    QStringLiteral("pnlServerCon"));
    QWidget* stopLossPanel =
        host().TradePagePanel(QString::fromLatin1(kStopLossPage), QStringLiteral("pnlLoseGet"));
    conditionForm_ = CallLoadForm(conditionPanel, ConditionForm::Condition);
    CallLoadForm(stopLossPanel, ConditionForm::StopLoss);
    WatchPanel(conditionPanel, ConditionForm::Condition);
    WatchPanel(stopLossPanel, ConditionForm::StopLoss);
    host().SetTradePageVisible(QString::fromLatin1(kServerConditionPage), true);
    host().SetTradePageVisible(QString::fromLatin1(kStopLossPage), true);
    SetLoaded();
    CallProcess(nullptr, &output, ConditionCode::SetupDone, 0);
    return true;
}

void ConditionServer::StayOnTop(std::intptr_t value) {
    host().SetStayOnTopMark(value == 1);
    host().StayOnTopClick();
}

void ConditionServer::ShowConditionPage() {
    // The page of this library's condition form; the client library's page stays
    // hidden while this one is used.
    host().ShowTradePage(QString::fromLatin1(kServerConditionPage));
}

void ConditionServer::Request(const HostRequestRecord& record, void* /*output*/, int flag) {
    if (flag == 0) {
        const auto* variable = static_cast<TBizPacker* const*>(record.data);
        if (variable != nullptr && *variable != nullptr)
            host().SendPackedRequest(**variable, record.functionNo);
        return;
    }
    if (record.data == nullptr || record.length <= 0 || record.length > kLargestRequest)
        return;
    if (const auto answer =
            host().ForwardConditionRequest(record.data, record.length, record.functionNo))
        SendAnswer(answer->body.data(), static_cast<int>(answer->body.size()), answer->functionNo,
                   answer->returnCode, 1);
}
