/*
 * Binds a module-protocol library and carries calls both ways between it and the derived manager.
 * The steps run in a fixed order: Load binds the exports and registers the callback,
 * PrepareInitParam fills the settings block, LoadModule hands that block and a panel to the
 * library, and SetLoaded opens the gate. The atomic loaded_ flag is that gate: while it is false,
 * SendToPlugin and SendCallEntry both return at once, so messages sent before SetLoaded or after
 * Unbind are dropped.
 */
#include "ModuleLibrary.h"

#include <cstring>
#include <exception>

#include <QStringList>

#include "AppPaths.h"
#include "GbkText.h"
#include "IOutsideMessages.h"
#include "IOutsideRecords.h"
#include "MessageBoxService.h"
#include "PluginInterface.h"
#include "TDLLInitParam.h"

namespace {

constexpr std::size_t kModuleTextBound = 4096;

} // namespace

QString ModuleText(const void* data, std::intptr_t length) {
    const auto* text = static_cast<const char*>(data);
    if (text == nullptr)
        return {};
    // A length of 10 reads at most 10 bytes, 5000 is cut to 4096, and zero or a negative length
    // also means 4096; strnlen then stops at an earlier NUL.
    const std::size_t bound =
        length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), kModuleTextBound)
                   : kModuleTextBound;
    return GbkText::toQString(std::string_view(text, strnlen(text, bound)));
}

QStringList CodesUpToEmpty(const QString& text) {
    QStringList codes;
    // "a, b,,c" gives "a" and "b"; an empty text splits into one empty field and so gives no
    // codes.
    for (const QString& field : text.split(QLatin1Char(','))) {
        if (field.trimmed().isEmpty())
            break;
        codes << field.trimmed();
    }
    return codes;
}

ModuleLibrary::ModuleLibrary(IOutsideRecords& records, IOutsideMessages& messages, QString name,
                             QString fileName, QString moduleName)
    : records_(records), messages_(messages), name_(std::move(name)),
      fileName_(std::move(fileName)), moduleName_(std::move(moduleName)) {}

ModuleLibrary::~ModuleLibrary() {
    Unbind();
}

void ModuleLibrary::Unbind() {
    // Cleared first, so that a call arriving while the library is being freed turns back at the
    // flag.
    loaded_ = false;
    binding_.Unbind();
}

void ModuleLibrary::ReportLoadFailure(const FailureTexts& texts) {
    if (!texts.loadFailedBox.isEmpty())
        MessageBoxService::current().show(nullptr, texts.loadFailedBox, QStringLiteral("错误"),
                                          MessageButtons::Ok, MessageIcon::Error);
}

bool ModuleLibrary::Load(const FailureTexts& texts) {
    switch (binding_.Bind(AppPaths::inProgramFolder(fileName_),
                          {kLoadDLLModuleExport, kRegSendCallExport, kDllModuleDealExport})) {
    case LibraryBinding::Result::Bound:
        break;
    case LibraryBinding::Result::FileMissing:
        if (!texts.missingFileLog.isEmpty())
            messages_.WriteLog(0, texts.missingFileLog);
        return false;
    // This box is shown whatever texts the caller gave; only the other two failures depend on
    // them.
    case LibraryBinding::Result::ExportMissing:
        messages_.WriteLog(0, binding_.ErrorText());
        MessageBoxService::current().show(nullptr, QStringLiteral("插件格式读取失败！"),
                                          QStringLiteral("错误"), MessageButtons::Ok,
                                          MessageIcon::Error);
        return false;
    case LibraryBinding::Result::LoadFailed:
        messages_.WriteLog(0, binding_.ErrorText());
        ReportLoadFailure(texts);
        return false;
    }
    binding_.Invoke([&] {
        // The raw `this` comes back as the context of SendCallEntry, so this object must stay at
        // its address while the library is bound.
        binding_.Export<RegSendCallFunc>(kRegSendCallExport)(&ModuleLibrary::SendCallEntry, this);
    });
    return true;
}

void ModuleLibrary::PrepareInitParam(bool withLists) {
    TDLLInitParam* param = records_.InitParam();
    if (param == nullptr)
        return;
    param->TradingCodes =
        withLists ? static_cast<const PluginTradingCodeList*>(records_.TradingCodeListVariable())
                  : nullptr;
    param->ContractList =
        withLists ? static_cast<const QStringList*>(records_.ContractListVariable()) : nullptr;
    // Without an operator record the block keeps the Operator bytes it already had.
    if (const TROperator* record = records_.OperatorRecord())
        std::memcpy(&param->Operator, record, sizeof param->Operator);
}

void ModuleLibrary::LoadModule(QWidget* panel) {
    // Held in a local so that the bytes stay valid through the call; they are gone once this
    // method returns.
    const QByteArray module = moduleName_.toLatin1();
    binding_.Invoke([&] {
        window_ = binding_.Export<LoadDLLModuleFunc>(kLoadDLLModuleExport)(
            panel, module.constData(), records_.UserInfo(), records_.InitParam());
    });
}

void ModuleLibrary::SendToPlugin(const void* data, std::intptr_t length, int code,
                                 std::intptr_t flag) {
    if (!loaded_)
        return;
    binding_.Invoke([&] {
        binding_.Export<DllModuleDealFunc>(kDllModuleDealExport)(const_cast<void*>(data), length,
                                                                 code, flag);
    });
}

void ModuleLibrary::SendCallEntry(void* context, void* data, std::intptr_t length,
                                  std::int32_t code, std::intptr_t flag) {
    auto* library = static_cast<ModuleLibrary*>(context);
    if (library == nullptr || !library->loaded_)
        return;
    try {
        library->PluginCallback(data, length, code, flag);
    } catch (const std::exception&) {
        // The library's request failed on the host's side; the library goes on.
    }
}
