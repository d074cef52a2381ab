/*
 * Runs order-entry plug-in libraries inside the program and carries traffic both ways between them
 * and the main window. A load resolves four exports, lists the module, registers the callback and
 * only then calls the module's own loader. Outward traffic goes through SendCommand and Deal to
 * the first listed module. Inward calls arrive at SendCall and are sorted by code in
 * PluginCallback, where codes that name no service are treated as server requests whose answers
 * return through SendCommand. The module list and two kinds of call counts, one for the UI thread
 * and one for the others, decide when an unload may go ahead.
 */
#include "PluginHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <QFileInfo>
#include <QWidget>

#include "AppPaths.h"
#include "ContractQuoteRecord.h"
#include "GbkText.h"
#include "IPluginEntryHost.h"
#include "IPluginLinksHost.h"
#include "IPluginLoadHost.h"
#include "IPluginNoticeHost.h"
#include "IPluginPagesHost.h"
#include "IPluginSessionHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OrderPurpose.h"
#include "PluginHostCodes.h"
#include "PluginReplaceRequest.h"
#include "PluginUserInfo.h"
#include "PriceLinkQuote.h"
#include "ServerFunctions.h"
#include "TDLLInitParam.h"
#include "UiThread.h"
#include "WindowMessages.h"

namespace {

// A text that comes without a length (or with one) is read up to its NUL and never
// past this bound.
constexpr std::size_t kPluginTextBound = 4096;

// Length 0 means the text is ended by its NUL, and a negative length gives an empty text. A
// positive length is an upper limit: 5 bytes holding "ab", a NUL and "cd" give "ab", and a length
// of 9000 is cut to 4096.
QString TextOf(const void* data, std::intptr_t length) {
    if (data == nullptr || length < 0)
        return {};
    const auto* bytes = static_cast<const char*>(data);
    const std::size_t limit =
        length > 0 ? std::min<std::size_t>(static_cast<std::size_t>(length), kPluginTextBound)
                   : kPluginTextBound;
    return GbkText::toQString(std::string_view(bytes, strnlen(bytes, limit)));
}

// Counts the module's SendCall while it runs on the UI thread.
struct CallbackScope {
    // Tied to scope because PluginCallback returns from many places, and each of them must lower
    // the depth again. A depth left raised would make every later ordinary unload wait for a
    // posted call.
    explicit CallbackScope(int& depth) : depth_(depth) { ++depth_; }
    ~CallbackScope() { --depth_; }
    int& depth_;
};

} // namespace

PluginHost::PluginHost(const PluginHostRoles& services, PluginUserInfo& userInfo,
                       TDLLInitParam& initParam)
    : services_(services), userInfo_(userInfo), initParam_(initParam) {}

PluginHost::~PluginHost() {
    std::vector<Module> modules;
    {
        // Unload takes this same lock and erases from the list, so the loop below has to work on a
        // copy with the lock released.
        std::lock_guard guard(modulesLock_);
        modules = modules_;
    }
    for (const Module& module : modules)
        Unload(module, false);
}

// The name may fill the whole field without a NUL, so the field's size bounds the read. Blanks at
// either end are dropped, so a name to compare with must have none.
QString PluginHost::NameOf(const PluginModuleRecord& module) {
    return QString::fromLatin1(module.FileName,
                               static_cast<int>(strnlen(module.FileName, sizeof module.FileName)))
        .trimmed();
}

// Returns a shared pointer, so the record stays alive for the caller even if the module is taken
// off the list right afterwards.
PluginHost::Module PluginHost::FirstModule() const {
    std::lock_guard guard(modulesLock_);
    return modules_.empty() ? Module() : modules_.front();
}

bool PluginHost::HasModule() const {
    // Asked with every message the kit receives: no copy of the module.
    std::lock_guard guard(modulesLock_);
    return !modules_.empty() && modules_.front() != nullptr;
}

std::uint64_t PluginHost::ModuleWindow() const {
    const Module module = FirstModule();
    // A listed module whose loader returned 0 also gives 0 here, so use HasModule to ask whether
    // one is loaded.
    return module ? module->Window : 0;
}

bool PluginHost::IsPluginLoaded(const QString& fileName) const {
    std::lock_guard guard(modulesLock_);
    return std::any_of(modules_.begin(), modules_.end(),
                       [&](const Module& module) { return NameOf(*module) == fileName; });
}

bool PluginHost::LoadPluginModule(const QString& fileName, const QString& moduleName,
                                  QWidget* parent) {
    // Runs before any check, so the order panel's prices are cleared even when the load then
    // fails.
    services_.load.ClearOrderPanelPrices();
    const QString path = AppPaths::inProgramFolder(fileName);
    if (!QFileInfo::exists(path))
        return false;
    QWidget* owner = parent ? parent->window() : nullptr;
    auto module = std::make_shared<PluginModuleRecord>();
    if (!module->Library.load(path)) {
        MessageBoxService::current().show(owner, QStringLiteral("加载插件失败！"),
                                          MessageTitles::error(), MessageButtons::Ok,
                                          MessageIcon::Error);
        return false;
    }
    module->LoadDLLModule = module->Library.function<LoadDLLModuleFunc>(kLoadDLLModuleExport);
    module->UnLoadDLLModule = module->Library.function<UnLoadDLLModuleFunc>(kUnLoadDLLModuleExport);
    module->RegSendCall = module->Library.function<RegSendCallFunc>(kRegSendCallExport);
    module->DllModuleDeal = module->Library.function<DllModuleDealFunc>(kDllModuleDealExport);
    // Later code calls most of these exports without testing them, so a library lacking one is
    // refused here. The module is not listed yet, so returning simply drops the record.
    if (!module->LoadDLLModule || !module->UnLoadDLLModule || !module->RegSendCall ||
        !module->DllModuleDeal) {
        MessageBoxService::current().show(owner, QStringLiteral("插件格式读取失败！"),
                                          MessageTitles::error(), MessageButtons::Ok,
                                          MessageIcon::Error);
        return false;
    }
    initParam_.ShowLevelPrice = services_.entry.LevelPriceBoxTicked() ? 1 : 0;
    const QByteArray name = fileName.toLatin1();
    // The copy is cut to the field's size. A name that fills it has no NUL, which NameOf allows
    // for.
    std::memcpy(module->FileName, name.constData(),
                std::min<std::size_t>(name.size(), sizeof module->FileName));
    {
        // Listed before the first command because SendCommand looks its target up in the list. The
        // order channel below reaches this module only if it is the first entry, so other modules
        // have to be unloaded beforehand.
        std::lock_guard guard(modulesLock_);
        modules_.push_back(module);
    }
    // `this` comes back as the context of every SendCall. It is registered before LoadDLLModule so
    // that the module can already ask for services while it loads.
    module->RegSendCall(&PluginHost::SendCall, this);
    // Kept in a named variable so that the bytes stay valid during the call. Length 0 goes with
    // it, and the text ends at its NUL.
    QByteArray channel = GbkText::fromQString(services_.load.OrderChannel());
    SendCommand(channel.data(), 0, PluginCommand::OrderChannel, 0);
    services_.load.PrepareInitParam(initParam_);
    const QByteArray module8 = moduleName.toLatin1();
    // The loader may call back into the host. The raised count makes an unload requested meanwhile
    // wait until the loader has returned.
    ++module->UiThreadCalls;
    module->Window = module->LoadDLLModule(parent, module8.constData(), &userInfo_, &initParam_);
    --module->UiThreadCalls;
    // The message is posted, not sent, and carries bare pointers. Both lists must therefore still
    // exist when the plug-in's window handles it. Without a window the lists are skipped, yet the
    // load still counts as successful.
    if (module->Window != 0)
        WindowMessages::post(module->Window, MsgPluginShortcutLists,
                             reinterpret_cast<qintptr>(services_.load.ShortcutContractList()),
                             reinterpret_cast<qintptr>(services_.load.QuickModeList()));
    return true;
}

void PluginHost::UnloadPluginModules(const QString& fileName) {
    // Gathered first and unloaded after the lock is released, since Unload locks the same mutex
    // and changes the vector being walked.
    std::vector<Module> chosen;
    {
        std::lock_guard guard(modulesLock_);
        for (const Module& module : modules_) {
            if (fileName == QLatin1String(kClearAll)) {
                chosen.push_back(module);
            } else if (NameOf(*module) == fileName) {
                chosen.push_back(module);
                // A plain file name removes only its first match, while kClearAll gathers the
                // whole list.
                break;
            }
        }
    }
    for (const Module& module : chosen)
        Unload(module, false);
    // Runs even when no module matched the name.
    services_.load.ModulesUnloaded();
}

void PluginHost::Unload(const Module& module, bool keepLibrary) {
    {
        // Off the list first: no new call reaches it. Then the calls already made from
        // other threads (they only queue) are waited for.
        std::unique_lock guard(modulesLock_);
        modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
        // The wait gives up the lock while it sleeps, so the other threads can lower their counts.
        // They cannot be stuck waiting for the UI thread through SendCall, because PluginCallback
        // returns at once on other threads.
        callsReturned_.wait(guard, [&] { return module->OtherThreadCalls.load() == 0; });
    }
    if (keepLibrary) {
        if (module->UnLoadDLLModule)
            module->UnLoadDLLModule();
        // This path is taken from inside the module's own SendCall. Moving the library out of the
        // record keeps its code loaded after the record goes, so the call can still return into
        // it. FreeKeptLibraries must therefore not run while such a call is on the stack.
        keptLibraries_.push_back(std::move(module->Library));
        return;
    }
    // callbackDepth_ is shared by all modules, so a callback from one of them also delays the
    // unload of another.
    if (module->UiThreadCalls > 0 || callbackDepth_ > 0) {
        // Asked from inside the module's own call: its code is still on the stack, so
        // it is unloaded once that call has returned.
        UiThread::post([module] {
            // The lambda's copy of the shared pointer keeps the record and its library alive until
            // this has run.
            if (module->UnLoadDLLModule)
                module->UnLoadDLLModule();
        });
        return;
    }
    if (module->UnLoadDLLModule) {
        ++module->UiThreadCalls;
        module->UnLoadDLLModule();
        --module->UiThreadCalls;
    }
}

void PluginHost::FreeKeptLibraries() {
    keptLibraries_.clear();
}

void PluginHost::SendCommand(void* data, std::intptr_t length, std::int32_t code,
                             std::intptr_t flag) {
    const bool uiThread = UiThread::isCurrent();
    Module module;
    {
        std::lock_guard guard(modulesLock_);
        if (modules_.empty())
            return;
        module = modules_.front();
        // Raised under the same lock that found the module listed. An unload thus either sees this
        // call and waits for it, or has already removed the module and the call is never made.
        if (!uiThread)
            ++module->OtherThreadCalls;
    }
    // Made without the lock, because the module may call back at once and services such as
    // UnionAccessDone take it.
    Deal(module, data, length, code, flag);
    if (!uiThread) {
        {
            std::lock_guard guard(modulesLock_);
            // Lowered under the lock, so the change cannot slip in between the unload's test of
            // the count and its sleep and leave it waiting for good.
            --module->OtherThreadCalls;
        }
        callsReturned_.notify_all();
    }
}

void PluginHost::Deal(const Module& module, void* data, std::intptr_t length, std::int32_t code,
                      std::intptr_t flag) {
    const bool uiThread = UiThread::isCurrent();
    // A count rather than a flag, since a module's callback can lead to another command to the
    // same module before the first one returns.
    if (uiThread)
        ++module->UiThreadCalls;
    module->DllModuleDeal(data, length, code, flag);
    if (uiThread)
        --module->UiThreadCalls;
}

void PluginHost::ForwardLevelPrice(const void* data, int length) {
    SendCommand(const_cast<void*>(data), length, PluginCommand::Quote, 0);
}

void PluginHost::ForwardPush(const void* data, int length, int kind) {
    if (kind != 2 && kind != 3)
        return;
    SendCommand(const_cast<void*>(data), length, PluginCommand::Return, kind == 3 ? 1 : 0);
}

void PluginHost::FormResize() {
    SendCommand(nullptr, 0, PluginCommand::FitParent, 0);
}

void PluginHost::SendCall(void* context, void* data, std::intptr_t length, std::int32_t code,
                          std::intptr_t flag) {
    if (context != nullptr)
        static_cast<PluginHost*>(context)->PluginCallback(data, length, code, flag);
}

void PluginHost::PluginCallback(void* data, std::intptr_t length, std::int32_t code,
                                std::intptr_t flag) {
    // Services touch the main window, so a call from another thread is dropped without any answer
    // to the plug-in.
    if (!UiThread::isCurrent())
        return;
    const CallbackScope scope(callbackDepth_);
    switch (code) {
    case PluginService::ReloadParkedOrders:
        services_.pages.ReloadParkedOrders();
        return;
    case PluginService::ShowParkedOrderPage:
        services_.pages.ShowParkedOrderPage();
        return;
    case PluginService::CheckContract: {
        // The record's address comes in `length`; the check fills a copy.
        auto* target = reinterpret_cast<ContractQuoteRecord*>(length);
        if (data == nullptr || target == nullptr)
            return;
        // Passing through a local record means the plug-in's address need not be aligned. The copy
        // is written back whether or not the check succeeds.
        ContractQuoteRecord copy;
        std::memcpy(&copy, target, sizeof copy);
        services_.entry.CheckContractText(TextOf(data, 0), copy);
        std::memcpy(target, &copy, sizeof copy);
        return;
    }
    case PluginService::ContractExchange: {
        if (data == nullptr || length < 1)
            return;
        // `length` is both the limit of the code read and the size of the buffer for the answer.
        // The code is copied out here, before the same buffer is overwritten.
        const QString code = TextOf(data, length);
        if (services_.links.TradeLinkUp()) {
            // A contract the server does not know has no exchange.
            ContractQuoteRecord record{};
            lastExchange_ =
                services_.entry.CheckContractText(code, record)
                    ? QString::fromLatin1(record.futu_exch_type,
                                          static_cast<int>(strnlen(record.futu_exch_type,
                                                                   sizeof record.futu_exch_type)))
                    : QString();
        }
        const QByteArray exchange = lastExchange_.toLatin1();
        // One byte is kept for the NUL. With length 4 and a five-letter exchange, three letters
        // are copied and the NUL goes to index 3; with length 1 only the NUL is written.
        const std::size_t room = static_cast<std::size_t>(length) - 1;
        const std::size_t count = std::min<std::size_t>(exchange.size(), room);
        std::memcpy(data, exchange.constData(), count);
        static_cast<char*>(data)[count] = '\0';
        return;
    }
    case PluginService::QuoteOfContract:
        if (data != nullptr && length >= static_cast<std::intptr_t>(sizeof(PriceLinkQuote)))
            services_.entry.FillPriceLinkQuote(*static_cast<PriceLinkQuote*>(data));
        return;
    case PluginService::UnionAccessDone: {
        if (data == nullptr || length <= 0)
            return;
        // Copied before the unloads, because the bytes may belong to the module about to go. At
        // most 21 are taken, so a length of 30 gives 21.
        const QByteArray authId(static_cast<const char*>(data),
                                static_cast<int>(std::min<std::intptr_t>(length, 21)));
        std::vector<Module> modules;
        {
            std::lock_guard guard(modulesLock_);
            modules = modules_;
        }
        // The libraries are kept, since this very call came from one of them and must return into
        // its code.
        for (const Module& module : modules)
            Unload(module, true);
        services_.session.UnionAccessDone(authId);
        return;
    }
    case PluginService::EndProgram:
        services_.session.EndProgram();
        return;
    case PluginService::ShowEntrustPage:
        services_.pages.ShowEntrustPage();
        return;
    case PluginService::ShowCombinationQuotes:
        services_.pages.ShowCombinationQuotes();
        return;
    case PluginService::SubscribeQuotes: {
        QStringList codes;
        for (const QString& code : TextOf(data, length).split(QLatin1Char(','))) {
            // The first empty item ends the list: "a,b,,c" subscribes a and b only, and a trailing
            // comma does no harm.
            if (code.isEmpty())
                break;
            codes << code;
        }
        if (!codes.isEmpty() && services_.links.PushLinkUp())
            services_.links.SubscribeQuoteList(codes);
        return;
    }
    case PluginService::BillConfirmed:
        services_.session.BillConfirmed();
        return;
    case PluginService::LevelPriceBox:
        // The click toggles the box, so it is made only when the box differs from the wanted
        // state. Asking for the same state twice changes nothing.
        if (services_.entry.LevelPriceBoxTicked() != (flag != 0))
            services_.entry.ClickLevelPriceBox();
        return;
    case PluginService::ShowContract:
        if (data != nullptr)
            services_.entry.ShowContract(TextOf(data, length));
        return;
    case PluginService::EventSound:
        // The status character comes in place of the data pointer.
        services_.notices.PlayEventSound(
            static_cast<char>(reinterpret_cast<std::uintptr_t>(data) & 0xFF));
        return;
    case PluginService::Resubscribe:
        if (flag != 0 && services_.links.PushLinkUp())
            services_.links.Resubscribe();
        return;
    case PluginService::PushAccounts:
        if (flag == 0)
            return;
        // With data, one entry is added, for example flag 7 and text "123" give "7;123". Without
        // data, the accounts are subscribed, provided the push link is up.
        if (data != nullptr)
            services_.links.AddPushAccount(QString::number(flag) + QLatin1Char(';') +
                                           TextOf(data, length));
        else if (services_.links.PushLinkUp())
            services_.links.SubscribePushAccounts();
        return;
    case PluginService::OrderPurpose: {
        std::lock_guard guard(nextPurposeLock_);
        // Held until the next request takes it. A later call replaces it, and a null text clears
        // it.
        nextPurpose_ = TextOf(data, length).toStdString();
        return;
    }
    case PluginService::PluginMessage:
        if (data != nullptr)
            services_.notices.PluginMessage(static_cast<int>(flag), TextOf(data, length));
        return;
    case PluginService::RefreshTradePage:
        services_.pages.RefreshTradePage();
        return;
    case PluginService::MessageLineSuccess:
        services_.notices.ShowReturnMessage(1, TextOf(data, length));
        return;
    case PluginService::MessageLineError:
        services_.notices.ShowReturnMessage(0, TextOf(data, length));
        return;
    default:
        break;
    }
    // Only function numbers are requests: another negative code is no service and is
    // never sent to the server.
    if (code < 0 || data == nullptr)
        return;
    // The purpose said goes with this request alone; a replacement says its own unless
    // the plug-in said more.
    std::string purpose;
    {
        std::lock_guard guard(nextPurposeLock_);
        // Swapping empties the stored purpose, so it cannot stick to a later request, even if this
        // one is dropped by the checks below.
        purpose.swap(nextPurpose_);
    }
    if (purpose.empty() && code == ServerFunction::ReplaceEntrust)
        purpose = OrderPurposeText(OrderPurpose::RepriceOrder);
    const void* packet = data;
    std::intptr_t packetLength = length;
    int marker = 0;
    if (code == ServerFunction::ReplaceEntrust) {
        if (length < static_cast<std::intptr_t>(kPluginReplaceRequestRead))
            return;
        PluginReplaceRequest request{};
        // Only the part the plug-in is known to supply is read, and the rest of the record stays
        // zero. For a replacement, `data` is this wrapper, and the packet to send is the one it
        // points to.
        std::memcpy(&request, data, kPluginReplaceRequestRead);
        packet = request.Packet;
        packetLength = request.PacketLength;
        marker = request.ReplacedEntrustNo;
    }
    // The length is narrowed to int below, so a larger one is refused rather than cut.
    if (packet == nullptr || packetLength <= 0 || packetLength > INT32_MAX)
        return;
    services_.links.ForwardRequest(
        packet, static_cast<int>(packetLength), code, static_cast<int>(flag), marker,
        [this, code](const void* body, int bodyLength, int returnCode) {
            // The answer carries the request's function number as its code and the return code as
            // its flag. It goes to whichever module is first in the list by then, and nowhere if
            // the list is empty.
            SendCommand(const_cast<void*>(body), bodyLength, code, returnCode);
        },
        purpose);
}
