/*
 * Carries calls both ways between the host and a loaded condition-order library. Outward, each
 * call reaches one of the binding's exports inside Invoke: the methods starting with Call go there
 * directly and serve the setup, while ProcessRecord, Process, SendNotify, SendAnswer and LoadForm
 * do nothing unless loaded_ is set. Inward, the library calls HostFuncEntry, which recovers the
 * object from the context and lets HostFunc act on the code. Setup therefore comes first (load,
 * register the callback, initialise, send the records) and the flag is set after it.
 */
#include "ConditionLibrary.h"

#include <cstring>

#include "AppPaths.h"
#include "GbkText.h"
#include "IOutsideLink.h"
#include "IOutsideMessages.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "PanelResizeWatcher.h"
#include "PluginUserInfo.h"
#include "PushRecords.h"
#include "TArbitHqData.h"
#include "THqData.h"
#include "THtmlHelp.h"
#include "TROperator.h"

namespace {

// Texts from a library are short; a longer one is cut rather than read past its end.
constexpr std::size_t kTextBound = 4096;

QString GbkOf(const char* text, std::size_t bound) {
    if (text == nullptr)
        return {};
    // strnlen stops at the first NUL or at the bound, so a text without a terminator is never
    // scanned beyond `bound` bytes.
    return GbkText::toQString(std::string_view(text, strnlen(text, bound)));
}

} // namespace

QString ConditionText(const void* data) {
    return GbkOf(static_cast<const char*>(data), kTextBound);
}

QString ConditionText(const HostTextRecord& record) {
    // Tested before the conversion to size_t, where a negative length would turn into a huge one
    // and pass as 4096.
    if (record.length <= 0)
        return {};
    // A length of 10 with a NUL at index 6 gives 6 bytes; a length of 5000 gives 4096 at most.
    return GbkOf(record.text, std::min<std::size_t>(record.length, kTextBound));
}

ConditionLibrary::ConditionLibrary(IOutsideRecords& records, IOutsideMessages& messages,
                                   IOutsideWindowControls& controls, IOutsideLink& link,
                                   QString name, QString fileName)
    : records_(records), messages_(messages), controls_(controls), link_(link),
      name_(std::move(name)), fileName_(std::move(fileName)) {}

ConditionLibrary::~ConditionLibrary() {
    // Inside a destructor the call resolves to this class's Unbind, so an override in a subclass
    // would not run here.
    Unbind();
}

void ConditionLibrary::Unbind() {
    // Cleared before the library is freed, so that calls arriving from other threads already turn
    // back at the flag while the binding is being released.
    loaded_ = false;
    binding_.Unbind();
}

// The size is compared for equality in SendNotify, so a kind added here must have a fixed-size
// record. Kinds of variable length, such as whole messages, belong in the default.
int ConditionLibrary::RecordSizeOf(int kind) {
    switch (kind) {
    case ConditionKind::Quote:
        return sizeof(THqData);
    case ConditionKind::ArbitQuote:
        return sizeof(TArbitHqData);
    case ConditionKind::EntrustBack:
        return sizeof(TEntrustBackData);
    case ConditionKind::TradeBack:
        return sizeof(TTradeBackData);
    case ConditionKind::ConditionPush:
        return sizeof(TConditionPushData);
    default:
        return 0;
    }
}

// Success leaves loaded_ false: the exports can be called, but the public methods stay closed
// until the subclass has finished its setup and calls SetLoaded.
bool ConditionLibrary::Load(std::initializer_list<const char*> exports,
                            const QString& failureText) {
    const LibraryBinding::Result result =
        binding_.Bind(AppPaths::inProgramFolder(fileName_), exports);
    switch (result) {
    case LibraryBinding::Result::Bound:
        return true;
    case LibraryBinding::Result::ExportMissing:
        messages_.WriteLog(0, binding_.ErrorText());
        return false;
    default:
        messages_.WriteLog(0, failureText);
        return false;
    }
}

// All DllProcessFunc traffic ends here. There is no check of loaded_, so outside the setup the
// callers have to make it themselves.
void ConditionLibrary::CallProcess(const void* data, void* output, int code, int flag) {
    binding_.Invoke(
        [&] { binding_.Export<DllProcessFuncFunc>("DllProcessFunc")(data, output, code, flag); });
}

void ConditionLibrary::CallSetupRecord(int code, const void* data, int length) {
    // The record lives on the stack and is gone when the call returns; `data` is passed on as an
    // address, not copied. Kind, function number and return code stay 0 for setup codes.
    DllProcessRecord record{data, length, 0, 0, 0};
    std::int32_t output = 0;
    CallProcess(&record, &output, code, 0);
}

bool ConditionLibrary::CallInit() {
    // Starts as false so that initialisation counts as failed if the export is not run.
    bool ok = false;
    binding_.Invoke([&] { ok = binding_.Export<DllInitFunc>("DllInit")(0); });
    return ok;
}

void ConditionLibrary::CallGetVersion(QString& version) {
    binding_.Invoke([&] { binding_.Export<GetDllVersionFunc>("GetDllVersion")(&version); });
}

void ConditionLibrary::RegisterHostFunc() {
    // `this` is handed over as a ConditionLibrary pointer, the very type HostFuncEntry casts the
    // context back to. The object must stay at this address for as long as the library can call
    // back.
    binding_.Invoke(
        [&] { binding_.Export<RegFuncFunc>("RegFunc")(&ConditionLibrary::HostFuncEntry, this); });
}

void ConditionLibrary::SendSetupRecords() {
    CallSetupRecord(ConditionCode::SetOperator, records_.OperatorRecord(), sizeof(TROperator));
    CallSetupRecord(ConditionCode::SetUserInfo, records_.UserInfo(), sizeof(PluginUserInfo));
    // For the four lists the data is the address of the variable that holds the list, hence the
    // length of one pointer and not of the list's contents.
    CallSetupRecord(ConditionCode::SetContracts, records_.ContractListVariable(), sizeof(void*));
    CallSetupRecord(ConditionCode::SetTradingCodes, records_.TradingCodeListVariable(),
                    sizeof(void*));
    CallSetupRecord(ConditionCode::SetShortcuts, records_.ShortcutListVariable(), sizeof(void*));
    CallSetupRecord(ConditionCode::SetQuickModes, records_.QuickModeListVariable(), sizeof(void*));
}

std::intptr_t ConditionLibrary::CallLoadForm(QWidget* parent, int mode) {
    std::intptr_t window = 0;
    binding_.Invoke(
        [&] { window = binding_.Export<DllLoadFormFunc>("DllLoadForm")(parent, mode); });
    return window;
}

void ConditionLibrary::WatchPanel(QWidget* panel, int form) {
    // The notice goes through Process, so a resize during setup or after Unbind is dropped without
    // reaching the library. The number is a local that the library can read only during the call.
    PanelResizeWatcher::Watch(panel, [this, form] {
        const std::int32_t number = form;
        Process(ConditionCode::FormResized, &number);
    });
}

void ConditionLibrary::ProcessRecord(int code, const void* data, int length, int kind, int flag) {
    if (!loaded_)
        return;
    DllProcessRecord record{data, length, kind, 0, 0};
    std::int32_t output = 0;
    CallProcess(&record, &output, code, flag);
}

void ConditionLibrary::Process(int code, const void* data, int flag) {
    if (!loaded_)
        return;
    std::int32_t output = 0;
    CallProcess(data, &output, code, flag);
}

// A kind with a known size needs exactly that length: a condition push of 1036 bytes passes, one
// of 1035 is dropped. For a kind of size 0 any positive length passes.
void ConditionLibrary::SendNotify(const void* data, int length, int kind) {
    const int size = RecordSizeOf(kind);
    if (data == nullptr || length <= 0 || (size > 0 && length != size))
        return;
    ProcessRecord(ConditionCode::MarketData, data, length, kind);
}

void ConditionLibrary::SendAnswer(const void* body, int length, int functionNo, int returnCode,
                                  int flag) {
    // Unlike SendNotify, an empty answer is let through, since its function number and return code
    // still tell the library something. Only a positive length with a null body is refused.
    if (!loaded_ || length < 0 || (length > 0 && body == nullptr))
        return;
    DllProcessRecord record{body, length, ConditionKind::Message, functionNo, returnCode};
    std::int32_t output = 0;
    CallProcess(&record, &output, ConditionCode::Answer, flag);
}

std::intptr_t ConditionLibrary::LoadForm(QWidget* parent, int mode) {
    return loaded_ ? CallLoadForm(parent, mode) : 0;
}

void ConditionLibrary::HostFuncEntry(void* context, const void* data, void* output, int code,
                                     int flag) {
    if (context != nullptr)
        static_cast<ConditionLibrary*>(context)->HostFunc(data, output, code, flag);
}

void ConditionLibrary::HostFunc(const void* data, void* output, int code, int flag) {
    // The cast is made before the code is known; `text` may be read only in the cases whose data
    // really is a HostTextRecord. SelectContract and OpenHelp get a plain text instead.
    const auto* text = static_cast<const HostTextRecord*>(data);
    switch (code) {
    case HostCode::SelectContract:
        if (data != nullptr)
            controls_.SelectQuoteRow(ConditionText(data));
        break;
    case HostCode::StatusLine:
        // The numbering is turned round here: the library's kind 0 becomes 1, the success colour,
        // and any other kind becomes 0, the error colour.
        if (text != nullptr)
            messages_.ShowReturnMessage(text->kind == 0 ? 1 : 0, ConditionText(*text));
        break;
    case HostCode::WriteText:
        if (text == nullptr)
            break;
        // Kinds 0 to 2 are log numbers and pass unchanged; 3 becomes a notice hint and 4 an error
        // hint. Other kinds are ignored.
        if (text->kind >= 0 && text->kind <= 2)
            messages_.WriteLog(text->kind, ConditionText(*text));
        else if (text->kind == 3)
            messages_.ShowEntrustHint(0, ConditionText(*text));
        else if (text->kind == 4)
            messages_.ShowEntrustHint(-1, ConditionText(*text));
        break;
    case HostCode::Subscribe:
        if (text != nullptr && text->kind == 0) {
            const QString code = ConditionText(*text).trimmed();
            if (!code.isEmpty())
                link_.SubscribeContract(code);
        }
        break;
    case HostCode::StayOnTop:
        // The pointer itself carries the number and is never dereferenced, so null simply means 0.
        StayOnTop(reinterpret_cast<std::intptr_t>(data));
        break;
    case HostCode::ShowConditionPage:
        ShowConditionPage();
        break;
    case HostCode::OpenHelp:
        THtmlHelp::ShowHelp(AppPaths::inProgramFolder(QStringLiteral("help.chm")),
                            ConditionText(data));
        break;
    case HostCode::Request:
        // With link 0, the trade link, down the request is dropped: `output` stays untouched and
        // no answer follows.
        if (data != nullptr && link_.IsLinkUp(0))
            Request(*static_cast<const HostRequestRecord*>(data), output, flag);
        break;
    default:
        break;
    }
}
