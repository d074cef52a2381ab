/*
 * Decides whether the server condition-order library is used, sets it up and serves its requests.
 * Start hides the library's two pages, checks the rights and the language, then loads, initialises
 * and feeds the library before it shows the pages again and opens the base class's guarded calls.
 * Afterwards the library reaches the host through the three overrides; a synchronous request is
 * answered by a call back into the library from within Request.
 */
#include "ConditionServer.h"

#include <QString>

#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "MessageBoxService.h"
#include "TROperator.h"
#include "uTranslation.h"

namespace {

constexpr const char* kServerConditionPage = "tsServerCondition";
constexpr const char* kStopLossPage = "tsLoseGet";
// A packed request larger than this is not a request.
constexpr int kLargestRequest = 1 << 20;

} // namespace

ConditionServer::ConditionServer(IOutsideRecords& records, IOutsideMessages& messages,
                                 IOutsideWindowControls& controls, IOutsideLink& link,
                                 ILibraryPages& pages)
    : ConditionLibrary(records, messages, controls, link, QStringLiteral("ConditionServer"),
                       QString::fromLatin1(FileName)),
      pages_(pages) {}

bool ConditionServer::Start(bool clientConditionBound) {
    // Hidden before any test, so that every early return leaves both pages out of sight.
    pages_.SetTradePageVisible(QString::fromLatin1(kServerConditionPage), false);
    pages_.SetTradePageVisible(QString::fromLatin1(kStopLossPage), false);
    const TROperator* record = records().OperatorRecord();
    if (record == nullptr || clientConditionBound || record->ClientConditionRight != 0 ||
        LType() != LanguageId::Chinese)
        return false;
    // Comes before the test of the server right, so the button also disappears for a client that
    // holds neither right.
    controls().SetControlVisible(QStringLiteral("btnStopHold"), false);
    if (record->ServerConditionRight == 0)
        return false;
    if (!Load({"DllInit", "DllProcessFunc", "RegFunc", "DllLoadForm"},
              QStringLiteral("加载服务器条件单组件失败,请检查安装程序是否完整!")))
        return false;
    // Registered before DllInit, so the library already has its way back to the host while it
    // initialises.
    RegisterHostFunc();
    if (!CallInit()) {
        // Load has set nothing but the binding, so this releases the library before the message
        // box is shown.
        Unbind();
        MessageBoxService::current().show(nullptr, QStringLiteral("初始化服务器条件单组件失败!"),
                                          QStringLiteral("提示"), MessageButtons::Ok,
                                          MessageIcon::Error);
        return false;
    }
    SendSetupRecords();
    std::int32_t output = 0;
    // Kept in a named variable so the bytes outlive the call. No length is passed; the library has
    // to rely on the terminating NUL that QByteArray supplies.
    const QByteArray way = records().EntrustWay().toLatin1();
    // CallProcess is used directly because Process would return without a word while loaded_ is
    // still false.
    CallProcess(way.constData(), &output, ConditionCode::EntrustWay, 0);
    QWidget* conditionPanel = pages_.TradePagePanel(QString::fromLatin1(kServerConditionPage),
                                                    QStringLiteral("pnlServerCon"));
    QWidget* stopLossPanel =
        pages_.TradePagePanel(QString::fromLatin1(kStopLossPage), QStringLiteral("pnlLoseGet"));
    conditionForm_ = CallLoadForm(conditionPanel, ConditionForm::Condition);
    CallLoadForm(stopLossPanel, ConditionForm::StopLoss);
    WatchPanel(conditionPanel, ConditionForm::Condition);
    WatchPanel(stopLossPanel, ConditionForm::StopLoss);
    pages_.SetTradePageVisible(QString::fromLatin1(kServerConditionPage), true);
    pages_.SetTradePageVisible(QString::fromLatin1(kStopLossPage), true);
    // Set before SetupDone: if the library reacts to that code with a synchronous request,
    // SendAnswer would drop the answer while the flag was clear.
    SetLoaded();
    CallProcess(nullptr, &output, ConditionCode::SetupDone, 0);
    return true;
}

void ConditionServer::StayOnTop(std::intptr_t value) {
    // The mark goes first because the click handler decides from it which way to switch.
    controls().SetStayOnTopMark(value == 1);
    controls().StayOnTopClick();
}

void ConditionServer::ShowConditionPage() {
    // The page of this library's condition form; the client library's page stays
    // hidden while this one is used.
    pages_.ShowTradePage(QString::fromLatin1(kServerConditionPage));
}

void ConditionServer::Request(const HostRequestRecord& record, void* /*output*/, int flag) {
    if (flag == 0) {
        // With flag 0 the data is the address of a variable holding the packer pointer, so both
        // levels are tested for null. Nothing is sent back from here; the sending is asynchronous.
        const auto* variable = static_cast<TBizPacker* const*>(record.data);
        if (variable != nullptr && *variable != nullptr)
            link().SendPackedRequest(**variable, record.functionNo);
        return;
    }
    // With any other flag the data is the packed bytes themselves, from 1 up to and including
    // 1048576 of them.
    if (record.data == nullptr || record.length <= 0 || record.length > kLargestRequest)
        return;
    // The answer reaches the library through code 15 before this method returns. When none came,
    // the library is not called at all.
    if (const auto answer =
            link().ForwardConditionRequest(record.data, record.length, record.functionNo))
        SendAnswer(answer->body.data(), static_cast<int>(answer->body.size()), answer->functionNo,
                   answer->returnCode, 1);
}
