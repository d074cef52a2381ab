/*
 * Makes the plug-in managers through a factory, binds them after login, and passes window events
 * on to whichever of them exist or are bound. CreateManagers has to run first, because it fills
 * the typed pointers in found_ that nearly every other method reads; BindAll and UnbindAll then
 * follow at login and program end. Condition libraries are mostly addressed only when bound, while
 * the others often need only a manager. Quote texts are routed by the trade page that shows. The
 * rest runs the automatic-code panel: key filter, text changes and mouse messages together decide
 * when it shows, hides or hears from its library.
 */
#include "OutsideLibraryHost.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>

#include "AccountSession.h"
#include "AppPaths.h"
#include "ConditionClient.h"
#include "ConditionServer.h"
#include "EntrustPlugins.h"
#include "GbkText.h"
#include "IMessageLines.h"
#include "IShortcutListHost.h"
#include "MainOutsideHost.h"
#include "MainTradeCard.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OutsideLibraryRoles.h"
#include "PluginHostCodes.h"
#include "PushRecords.h"
#include "ShortcutLists.h"
#include "StringGrid.h"
#include "TAutoCode.h"
#include "TBatchOrder.h"
#include "THtmlHelp.h"
#include "TRealPL.h"
#include "TradeQueryPages.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

// The system's order of making the managers, and of unbinding them.
const char* const kOutsideCreationOrder[] = {"TBatchOrder", "TRealPL", "TAutoCode",
                                             "ConditionServer", "ConditionClient"};
// These names are looked up in managers_, so each must be spelled as in the creation list. The
// trade card is not among them: its manager belongs to card_, and UnbindAll handles it last.
const char* const kOutsideUnbindOrder[] = {"TRealPL", "TBatchOrder", "ConditionClient",
                                           "ConditionServer", "TAutoCode"};

// Only exceptions derived from std::exception stop here; anything else passes on to the caller.
// Each bind gets its own call, so one library's failure does not keep the next from being tried.
template <class Work> void OutsideBindErrors(Work&& work) {
    try {
        work();
    } catch (const std::exception&) {
        // A library's failure to bind leaves it unbound; the program goes on.
    }
}

// Catches everything, unlike the bind helper, so that one failing unbind cannot keep the libraries
// after it from being unbound.
template <class Work> void OutsideDropErrors(Work&& work) {
    try {
        work();
    } catch (...) {
        // The clean-up at program end reports nothing.
    }
}

// Accepts null, so a lookup result can be passed straight in: no manager and an unbound manager
// both give false.
template <class Library> bool OutsideBound(const Library* library) {
    return library != nullptr && library->IsBound();
}

} // namespace

OutsideLibraryHost::OutsideLibraryHost(QWidget& window, const MainWidgets& widgets,
                                       IMessageLines& lines, AccountSession& session,
                                       TradeLinkSupervisor& links, MainOrderRoad& orders,
                                       ShortcutLists& shortcuts, EntrustPlugins& plugins,
                                       PositionOperations& positions)
    : window_(window), plugins_(plugins), widgets_(widgets), session_(session),
      shortcuts_(shortcuts) {
    // The card and the host adapter must both exist before CreateManagers, which dereferences them
    // to fill the roles. As members they are declared ahead of managers_, so they are destroyed
    // after the managers that were given those roles.
    card_ = std::make_unique<MainTradeCard>(window_, widgets_, lines, *this, links, orders, plugins,
                                            positions);
    host_ = std::make_unique<MainOutsideHost>(window_, widgets_, lines, session_, links, shortcuts_,
                                              plugins);
}

OutsideLibraryHost::~OutsideLibraryHost() = default;

void OutsideLibraryHost::AttachQuotes(MainQuotePages& quotes) {
    host_->AttachQuotes(quotes);
}

void OutsideLibraryHost::AttachAlarms(IAlarmManager* alarms) {
    host_->AttachAlarms(alarms);
}

// Makes each manager by name and keeps the ones the factory returns. The typed pointers are filled
// only at the end, so while `afterFirst` runs the library getters still return null, even for the
// batch manager that has just been made.
void OutsideLibraryHost::CreateManagers(const ManagerFactory& make,
                                        const std::function<void()>& afterFirst) {
    // One adapter fills the first six roles; this object and the trade card fill the last two. The
    // struct is a local, so a reference to the struct itself is good only until this method
    // returns.
    const OutsideLibraryRoles roles{*host_, *host_, *host_, *host_, *host_, *host_, *this, *card_};
    const auto create = [&](const char* name) {
        if (!make)
            return;
        // A null manager is not stored, so a name missing from managers_ means that library was
        // left out.
        if (auto manager = make(QString::fromLatin1(name), roles))
            managers_[QString::fromLatin1(name)] = std::move(manager);
    };
    create(kOutsideCreationOrder[0]);
    if (afterFirst)
        afterFirst();
    for (std::size_t i = 1; i < std::size(kOutsideCreationOrder); ++i)
        create(kOutsideCreationOrder[i]);
    // These pointers do not own anything; they point into managers_. Unbinding leaves the map
    // entries in place, so the pointers stay good after UnbindAll.
    found_.conditionClient = Find<ConditionClient>("ConditionClient");
    found_.conditionServer = Find<ConditionServer>("ConditionServer");
    found_.batchOrder = Find<TBatchOrder>("TBatchOrder");
    found_.realPL = Find<TRealPL>("TRealPL");
    found_.autoCode = Find<TAutoCode>("TAutoCode");
    // The card's manager comes from the same factory but goes to the card instead of the map, so
    // Find never sees it. With an empty factory the card is given null.
    card_->Attach(make ? make(QStringLiteral("TradeCardManager"), roles) : nullptr);
}

// The order matters because later steps report earlier results: the server is started with whether
// the client is bound, and the client is told whether the profit library is bound. Moving either
// bind after its report would pass on false.
void OutsideLibraryHost::BindAll(bool versionHelp) {
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    if (TRealPL* realPL = RealPLLibrary())
        OutsideBindErrors([&] { realPL->Bind(); });
    // With English chosen the client condition library is never loaded, so the server starts with
    // false and the closing AllBound call is skipped.
    if (client && !EnglishChosen())
        OutsideBindErrors([&] { client->LoadConditionPlugin(); });
    if (server)
        OutsideBindErrors([&] { server->Start(OutsideBound(client)); });
    if (client)
        client->SetRealPLBound(OutsideBound(RealPLLibrary()));
    if (TBatchOrder* batch = BatchOrderLibrary())
        OutsideBindErrors([&] { batch->Bind(); });
    card_->Load();
    if (TAutoCode* autoCode = AutoCodeLibrary())
        OutsideBindErrors([&] {
            // The box is watched only after a successful bind. Each call installs another key
            // filter and another pair of connections, so it belongs to a single bind.
            if (autoCode->Bind())
                WatchContractBoxForAutoCode();
        });
    if (versionHelp)
        THtmlHelp::ShowHelp(AppPaths::inProgramFolder(QStringLiteral("help.chm")),
                            QStringLiteral("html\\版本特征.htm"));
    // Sent last, when every other library has had its attempt to bind, whether or not it
    // succeeded.
    if (OutsideBound(client))
        client->Process(ConditionCode::AllBound);
}

void OutsideLibraryHost::UnbindAll() {
    // Managers are unbound but not destroyed, so a call arriving later still finds an object.
    // Names without a manager are passed over.
    for (const char* name : kOutsideUnbindOrder) {
        auto found = managers_.find(QString::fromLatin1(name));
        if (found != managers_.end())
            OutsideDropErrors([&] { found->second->Unbind(); });
    }
    OutsideDropErrors([&] { card_->Unbind(); });
}

// Compares the stored names one by one. The cast gives null when the factory made a manager of
// another type under this name, which the rest of the class treats like a missing library.
template <class Manager> Manager* OutsideLibraryHost::Find(const char* name) const {
    const QLatin1StringView wanted(name);
    for (const auto& [key, manager] : managers_)
        if (key == wanted)
            return dynamic_cast<Manager*>(manager.get());
    return nullptr;
}

ConditionClient* OutsideLibraryHost::ConditionClientLibrary() const {
    return found_.conditionClient;
}

ConditionServer* OutsideLibraryHost::ConditionServerLibrary() const {
    return found_.conditionServer;
}

TBatchOrder* OutsideLibraryHost::BatchOrderLibrary() const {
    return found_.batchOrder;
}

TRealPL* OutsideLibraryHost::RealPLLibrary() const {
    return found_.realPL;
}

TAutoCode* OutsideLibraryHost::AutoCodeLibrary() const {
    return found_.autoCode;
}

ITradeCard& OutsideLibraryHost::TradeCard() const {
    return *card_;
}

// The client wins when both are bound, so a quote text, a stop click or a trade link change
// reaches one condition library, not both.
ConditionLibrary* OutsideLibraryHost::BoundConditionLibrary() const {
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    return OutsideBound(client)   ? static_cast<ConditionLibrary*>(client)
           : OutsideBound(server) ? server
                                  : nullptr;
}

// Fills in only the modes this class knows about and leaves the rest of the caller's record alone.
// The batch library is asked whether it wants quotes even when it is not bound; a missing one
// counts as no.
void OutsideLibraryHost::AddReceiveModes(ReceiveModes& modes) const {
    const TBatchOrder* batch = BatchOrderLibrary();
    modes.clientConditionBound = OutsideBound(ConditionClientLibrary());
    modes.serverConditionBound = OutsideBound(ConditionServerLibrary());
    modes.batchOrderBound = OutsideBound(batch);
    modes.realPLBound = OutsideBound(RealPLLibrary());
    modes.tradeCardBound = card_->TradeCardBound();
    modes.batchWantsQuotes = batch && batch->WantsQuotes();
    const TradeQueryPages* pages = widgets_.tradePages;
    modes.batchPageActive = pages && pages->ShownPage() == TradeQueryPages::PageBatch;
}

void OutsideLibraryHost::ForwardToClientCondition(const void* data, int length, int kind) {
    if (ConditionClient* client = ConditionClientLibrary())
        client->ForwardToConditionClient(data, length, kind);
}

void OutsideLibraryHost::ServerConditionAnswer(const void* body, int length, int functionNo,
                                               int returnCode) {
    if (ConditionServer* server = ConditionServerLibrary())
        server->SendAnswer(body, length, functionNo, returnCode, 0);
}

void OutsideLibraryHost::SendToOutside(OutsideLibrary library, const void* data, int length,
                                       int code, int flag) {
    // Stays null for a library that was not made, and the message is then dropped without a report
    // to the caller.
    ModuleLibrary* target = nullptr;
    switch (library) {
    case OutsideLibrary::BatchOrder:
        target = BatchOrderLibrary();
        break;
    case OutsideLibrary::RealPL:
        target = RealPLLibrary();
        break;
    case OutsideLibrary::TradeCard:
        target = card_->Library();
        break;
    }
    if (target)
        target->SendToPlugin(data, length, code, flag);
}

void OutsideLibraryHost::ApplyConditionPush(const TConditionPushData& record) {
    if (ConditionServer* server = ConditionServerLibrary())
        server->ForwardConditionPush(&record, sizeof record);
}

void OutsideLibraryHost::ForwardQuote(const THqData& record) {
    if (TRealPL* realPL = RealPLLibrary())
        realPL->SendToPlugin(&record, sizeof record, PluginCommand::Quote, 0);
    card_->ForwardQuote(record);
}

void OutsideLibraryHost::ReturnProcessed() {
    TRealPL* realPL = RealPLLibrary();
    if (!OutsideBound(realPL))
        return;
    // The refresh is triggered before the profit library gets its notice. The trade pages must
    // exist by now, since this path does not check for null.
    widgets_.tradePages->TriggerPositionRefresh();
    realPL->SendToPlugin(nullptr, 0, 1, 0);
}

void OutsideLibraryHost::MarginsArrived() {
    if (TRealPL* realPL = RealPLLibrary(); OutsideBound(realPL)) {
        realPL->SendToPlugin(nullptr, 0, 5, 0);
        realPL->SendToPlugin(nullptr, 0, 1, 0);
    }
}

void OutsideLibraryHost::SettingsChanged() {
    TDLLInitParam& initParam = plugins_.InitParam();
    const TROperator& record = session_.Operator().record();
    // The batch library receives the whole init parameter block further down, so the operator
    // inside it has to be brought up to date first. The condition libraries get the operator
    // record directly instead.
    std::memcpy(&initParam.Operator, &record, sizeof initParam.Operator);
    for (ConditionLibrary* library : {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
                                      static_cast<ConditionLibrary*>(ConditionServerLibrary())}) {
        if (!OutsideBound(library))
            continue;
        // The operator record goes ahead of the notice, so a library that acts on SettingsChanged
        // already has the new operator.
        library->ProcessRecord(ConditionCode::SetOperator, &record, sizeof(TROperator));
        library->Process(ConditionCode::SettingsChanged);
    }
    if (TBatchOrder* batch = BatchOrderLibrary())
        batch->SendToPlugin(&initParam, sizeof initParam, PluginCommand::ReloadSettings, 0);
}

void OutsideLibraryHost::ShortcutsChanged(bool quickModes) {
    // The batch library gets the address of one list object with length 0, and the flag tells
    // which list it is: 1 for quick modes, 0 for contracts. The bound condition libraries are told
    // of both kinds whichever changed.
    if (TBatchOrder* batch = BatchOrderLibrary())
        batch->SendToPlugin(quickModes ? &shortcuts_.QuickModeList()
                                       : &shortcuts_.ShortcutContractList(),
                            0, PluginCommand::ShortcutList, quickModes ? 1 : 0);
    for (ConditionLibrary* library : {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
                                      static_cast<ConditionLibrary*>(ConditionServerLibrary())}) {
        if (!OutsideBound(library))
            continue;
        library->Process(ConditionCode::SetShortcuts);
        library->Process(ConditionCode::SetQuickModes);
    }
}

void OutsideLibraryHost::PasswordChanged() {
    if (ConditionServer* server = ConditionServerLibrary(); OutsideBound(server))
        server->Process(ConditionCode::PasswordChanged);
}

// Sends the selected position to the bound condition library, the client's if both are bound. It
// returns quietly without a library or a usable row, and warns the user when the position has
// nothing available.
void OutsideLibraryHost::StopHoldClick() {
    ConditionLibrary* condition = BoundConditionLibrary();
    if (!condition)
        return;
    const StringGrid* grid = widgets_.tradePages->CurrentPositionGrid();
    // Row 0 never counts as a position. With totals shown the first usable row is 3: row 2 gives 2
    // <= 2 and stops, while without totals 2 <= 0 is false and it goes on. A missing grid gives
    // row -1, which returns before `grid` is dereferenced.
    const int row = grid ? grid->currentRow() : -1;
    // With the totals shown, rows 1 and 2 hold them.
    if (row <= (widgets_.tradePages->SubtotalsShown() ? 2 : 0) || row >= grid->rowCount())
        return;
    // A column the grid lacks reads as empty text. In the joined record below it still takes its
    // place, so the fields after it do not shift.
    const auto cell = [&](const char* name) {
        const int column = grid->columnByName(QString::fromLatin1(name));
        return column < 0 ? QString() : grid->cell(column, row);
    };
    if (cell("ContractCode").trimmed().isEmpty())
        return;
    // The absolute value lets a negative quantity count as available. Empty or unreadable text
    // converts to 0 and so ends in the warning too.
    if (std::abs(cell("TotalEnable").trimmed().toDouble()) < 0.000001) {
        MessageBoxService::inform(
            &window_, TransText(QStringLiteral("该笔持仓可用数量为零,无法进行止损(盈)!"), '0'),
            MessageTitles::hint(), MessageIcon::Warning);
        return;
    }
    QStringList fields;
    // The order of the names is the order of the fields in the semicolon-separated text, which
    // carries no field names; changing it changes what the library reads at each position.
    for (const char* name : {"ContractCode", "EntrustBS", "TodayOpen", "HisOpen", "AvgPrice",
                             "HedgeType", "ExchType", "FutuAccount"})
        fields << cell(name);
    const QByteArray gbk = GbkText::fromQString(fields.join(QLatin1Char(';')));
    condition->Process(ConditionCode::StopButton, gbk.constData());
}

bool OutsideLibraryHost::QuoteText(const QString& text) {
    // The condition libraries read a missing price as zero.
    QString zeroed = text;
    // A price shown as "-" goes to the condition page as "0", while the batch page gets the text
    // unchanged.
    zeroed.replace(QLatin1Char('-'), QLatin1Char('0'));
    return QuoteTextToPages(zeroed, text);
}

// The page that shows decides who gets the text, and the library must be bound as well. On a
// condition page without a bound condition library the result is false; the text is not offered to
// the batch library instead.
bool OutsideLibraryHost::QuoteTextToPages(const QString& conditionText, const QString& batchText) {
    const QString page = CurrentTradePage();
    const bool conditionPage = page == QLatin1String("tsCondition") ||
                               page == QLatin1String("tsServerCondition") ||
                               page == QLatin1String("tsLoseGet");
    ConditionLibrary* condition = BoundConditionLibrary();
    if (condition && conditionPage) {
        const QByteArray gbk = GbkText::fromQString(conditionText);
        condition->Process(ConditionCode::QuoteText, gbk.constData());
        return true;
    }
    TBatchOrder* batch = BatchOrderLibrary();
    if (OutsideBound(batch) && page == QLatin1String("tsBatch")) {
        const QByteArray gbk = GbkText::fromQString(batchText);
        batch->SendToPlugin(gbk.constData(), gbk.size(), PluginCommand::FillQuote, 0);
        return true;
    }
    return false;
}

void OutsideLibraryHost::LinkStateChanged(bool tradeLink, bool up) {
    TBatchOrder* batch = BatchOrderLibrary();
    // A push link change concerns only the batch library; everything below is for the trade link.
    if (!tradeLink) {
        if (batch)
            batch->SendToPlugin(nullptr, 0, PluginCommand::PushLinkState, up ? 1 : 0);
        return;
    }
    // The condition libraries read 0 as up.
    const int conditionFlag = up ? 0 : 1;
    if (ConditionLibrary* condition = BoundConditionLibrary())
        condition->Process(ConditionCode::TradeLink, nullptr, conditionFlag);
    if (batch)
        batch->SendToPlugin(nullptr, 0, PluginCommand::TradeLinkState, up ? 1 : 0);
    if (!up)
        return;
    // Only a trade link coming up gets this far, after the libraries have heard of the new state:
    // positions are refreshed, then the card is told.
    ReturnProcessed();
    card_->TradeLinkUp();
}

void OutsideLibraryHost::StayOnTopChanged(bool onTop) {
    const std::int32_t state = onTop ? 1 : 0;
    // The condition libraries get a pointer to the 32-bit state, which lives only for the call,
    // and must be bound. The other two get the same value as the message's flag and need only
    // exist.
    for (ConditionLibrary* library : {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
                                      static_cast<ConditionLibrary*>(ConditionServerLibrary())})
        if (OutsideBound(library))
            library->Process(ConditionCode::StayOnTop, &state);
    for (ModuleLibrary* library : {static_cast<ModuleLibrary*>(BatchOrderLibrary()),
                                   static_cast<ModuleLibrary*>(RealPLLibrary())})
        if (library)
            library->SendToPlugin(nullptr, 0, PluginCommand::StayOnTop, state);
}

bool OutsideLibraryHost::ProfitLibraryBound() const {
    return OutsideBound(RealPLLibrary());
}

void OutsideLibraryHost::NotifyProfitLibrary(int notice) {
    if (TRealPL* realPL = RealPLLibrary())
        realPL->SendToPlugin(nullptr, 0, notice, 0);
}

void OutsideLibraryHost::RefreshLibraryPage(int page) {
    if (page == TradeQueryPages::PageBatch) {
        if (TBatchOrder* batch = BatchOrderLibrary()) {
            try {
                batch->SendToPlugin(nullptr, 0, PluginCommand::ClearOrRefresh, 0);
            } catch (const std::exception&) {
                // A library's failure leaves its page as it was; the program goes on.
            }
        }
        return;
    }
    // Any page other than the batch one ends up here, and the server library is told whether its
    // own page is the one showing: 1 if so, otherwise 0.
    ConditionServer* server = ConditionServerLibrary();
    if (OutsideBound(server))
        server->Process(ConditionCode::Refresh, nullptr,
                        page == TradeQueryPages::PageServerCondition ? 1 : 0);
}

void OutsideLibraryHost::FundAnswerArrived(TBizUnpacker& reader) {
    // The reader is handed over by its address; the length of 1 is not its size in bytes.
    if (TRealPL* realPL = RealPLLibrary())
        realPL->SendToPlugin(&reader, 1, 2, 0);
}

bool OutsideLibraryHost::ClientConditionBound() const {
    return OutsideBound(ConditionClientLibrary());
}

bool OutsideLibraryHost::ServerConditionBound() const {
    return OutsideBound(ConditionServerLibrary());
}

QString OutsideLibraryHost::CurrentTradePage() const {
    const QWidget* tab = widgets_.tradePages ? widgets_.tradePages->currentWidget() : nullptr;
    return tab ? tab->objectName() : QString();
}

void OutsideLibraryHost::SetEntrustCode(const QString& code, bool change) {
    OrderPanel* panel = widgets_.orderPanel;
    if (panel == nullptr)
        return;
    // If this changes the text, the box emits editTextChanged, so a visible automatic-code panel
    // follows the new code or hides on an empty one. `change` additionally runs the order panel's
    // own handling.
    panel->cbbEntrustCode->setEditText(code);
    if (change)
        panel->cbbEntrustCodeChange();
}

void OutsideLibraryHost::HideAutoCodePanel() {
    if (QWidget* panel = AutoCodePanel())
        panel->hide();
}

void OutsideLibraryHost::QuickFillFromQuoteRow() {
    if (widgets_.orderPanel)
        widgets_.orderPanel->QuickFillFromQuoteRow();
}

QWidget* OutsideLibraryHost::AutoCodePanel() const {
    return host_->MadePanel(QStringLiteral("pnlautocode"));
}

void OutsideLibraryHost::ShowAutoCodePanel() {
    QWidget* panel = AutoCodePanel();
    OrderPanel* order = widgets_.orderPanel;
    if (panel == nullptr || order == nullptr)
        return;
    // The box moves with the panel settings and the window's size: the place made when
    // the library was bound is long gone.
    const QWidget* box = order->cbbEntrustCode;
    // The point is the box's lower left corner, shifted 2 pixels left, in window coordinates.
    // mapTo needs window_ to be an ancestor of the box.
    panel->move(box->mapTo(&window_, QPoint(-2, box->height())));
    panel->raise();
    panel->show();
}

// A left button release over the contract box opens the panel. Any other message may close it, but
// only when the cursor is over one of the program's widgets outside the box and the panel, and
// neither the library nor the keyboard focus holds it open.
void OutsideLibraryHost::AutoCodeMouseMessage(unsigned message) {
    TAutoCode* autoCode = AutoCodeLibrary();
    QWidget* panel = AutoCodePanel();
    OrderPanel* order = widgets_.orderPanel;
    if (!OutsideBound(autoCode) || panel == nullptr || order == nullptr)
        return;
    QWidget* box = order->cbbEntrustCode;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    const auto inside = [](QWidget* widget, QWidget* outer) {
        return widget != nullptr && (widget == outer || outer->isAncestorOf(widget));
    };
    if (message == MsgLeftButtonUp) {
        if (inside(under, box)) {
            ShowAutoCodePanel();
            autoCode->SendToPlugin(nullptr, 0, 1, 0);
        }
        // A release elsewhere does nothing; hiding is left to the other messages.
        return;
    }
    if (!panel->isVisible() || under == nullptr)
        return;
    // The library gets the address of `result` and can answer through it; any value but 0 keeps
    // the panel open. It starts at 0, so a library that writes nothing does not hold the panel.
    std::int32_t result = 0;
    const auto handle = static_cast<std::intptr_t>(WindowMessages::handleOf(under));
    autoCode->SendToPlugin(&result, qobject_cast<QAbstractButton*>(under) ? 1 : 0, 2, handle);
    const bool libraryWindow = static_cast<std::uint64_t>(handle) == autoCode->Window() ||
                               static_cast<std::uint64_t>(handle) == autoCode->SecondWindow();
    if (inside(under, box) || inside(under, panel) || libraryWindow || result != 0)
        return;
    // While the box or its inner edit has the focus the user may still be typing, so the panel
    // stays although the cursor has moved away.
    if (!box->hasFocus() && !(box->focusWidget() && box->focusWidget()->hasFocus()))
        panel->hide();
}

namespace {

// The contract box's keys for the automatic-code panel.
class AutoCodeKeys : public QObject {
public:
    AutoCodeKeys(OutsideLibraryHost& libraries, const MainWidgets& widgets, QObject* parent)
        : QObject(parent), libraries_(libraries), widgets_(widgets) {}

protected:
    // Sees a key before the box does. Returning true keeps the key from the box, which happens
    // only for the navigation keys while the panel is visible; all other key presses go on to the
    // box as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        TAutoCode* autoCode = libraries_.AutoCodeLibrary();
        QWidget* panel = libraries_.AutoCodePanel();
        OrderPanel* order = widgets_.orderPanel;
        if (!OutsideBound(autoCode) || panel == nullptr || order == nullptr)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool empty = order->cbbEntrustCode->currentText().isEmpty();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (!panel->isVisible())
                return false;
            // Turns Qt's keys into the numbers sent to the library; both enter keys become 13. The
            // case labels above and this map must list the same keys, since `at` throws for one
            // that is missing.
            static const std::map<int, std::uint16_t> kCodes{
                {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Up, 38},
                {Qt::Key_Down, 40},   {Qt::Key_Left, 37},  {Qt::Key_Right, 39}};
            const std::uint16_t code = kCodes.at(key);
            // The length 2 is the size of the 16-bit code.
            autoCode->SendToPlugin(&code, 2, 4, 0);
            return true;
        }
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // The text is read before the key takes effect. Backspace on a single character
            // therefore shows the panel first, and the text change that follows finds the box
            // empty and hides it again.
            if (!empty)
                libraries_.ShowAutoCodePanel();
            return false;
        default:
            break;
        }
        const bool letterOrDigit =
            (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
        if (letterOrDigit) {
            // The panel has to be visible before the character lands in the box, because the
            // text-change handler forwards nothing while it is hidden.
            libraries_.ShowAutoCodePanel();
        } else {
            panel->hide();
        }
        return false;
    }

private:
    OutsideLibraryHost& libraries_;
    const MainWidgets& widgets_;
};

} // namespace

void OutsideLibraryHost::WatchContractBoxForAutoCode() {
    OrderPanel* order = widgets_.orderPanel;
    if (order == nullptr)
        return;
    QComboBox* box = order->cbbEntrustCode;
    // The box is the filter's parent and deletes it. The filter goes on both the box and its inner
    // edit, so a key press is seen whichever of the two receives it.
    auto* keys = new AutoCodeKeys(*this, widgets_, box);
    box->installEventFilter(keys);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(keys);
    QObject::connect(box, &QComboBox::editTextChanged, &window_, [this](const QString& text) {
        TAutoCode* autoCode = AutoCodeLibrary();
        QWidget* panel = AutoCodePanel();
        if (!OutsideBound(autoCode) || panel == nullptr || !panel->isVisible())
            return;
        // Text of blanks alone counts as empty and closes the panel.
        if (text.trimmed().isEmpty()) {
            panel->hide();
            return;
        }
        const QByteArray gbk = GbkText::fromQString(text.trimmed());
        // The length is sent as 0, so only the terminating zero marks the end of the text. The
        // buffer is a local and is gone once the handler returns.
        autoCode->SendToPlugin(gbk.constData(), 0, 3, 0);
    });
    // Picking an entry from the drop-down list settles the code, so the panel is closed.
    QObject::connect(box, &QComboBox::activated, &window_, [this] {
        if (QWidget* panel = AutoCodePanel(); panel && OutsideBound(AutoCodeLibrary()))
            panel->hide();
    });
}
