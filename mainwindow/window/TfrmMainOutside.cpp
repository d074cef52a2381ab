#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "AppPaths.h"
#include "ConditionClient.h"
#include "ConditionServer.h"
#include "GbkText.h"
#include "MainOutsideHost.h"
#include "MainTradeCard.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "PushRecords.h"
#include "StringGrid.h"
#include "TAutoCode.h"
#include "TBatchOrder.h"
#include "THtmlHelp.h"
#include "TRealPL.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

constexpr int kOutsideEnglish = 1033;

template <class Work> void DropErrors(Work&& work) {
    try {
        work();
    } catch (const std::exception&) {
        // A library's failure to bind leaves it unbound; the program goes on.
    }
}

template <class Library> bool Bound(const Library* library) {
    return library != nullptr && library->IsBound();
}

} // namespace

// The kit's thread asks for the managers with every message: a handful of names,
// compared in place rather than made into a key each time.
template <class Manager> Manager* TfrmMain::OutsideManager(const char* name) const {
    const QLatin1StringView wanted(name);
    for (const auto& [key, manager] : outsidePlugins_)
        if (key == wanted)
            return dynamic_cast<Manager*>(manager.get());
    return nullptr;
}

ConditionClient* TfrmMain::ConditionClientLibrary() const {
    return OutsideManager<ConditionClient>("ConditionClient");
}

ConditionServer* TfrmMain::ConditionServerLibrary() const {
    return OutsideManager<ConditionServer>("ConditionServer");
}

TBatchOrder* TfrmMain::BatchOrderLibrary() const {
    return OutsideManager<TBatchOrder>("TBatchOrder");
}

TRealPL* TfrmMain::RealPLLibrary() const {
    return OutsideManager<TRealPL>("TRealPL");
}

TAutoCode* TfrmMain::AutoCodeLibrary() const {
    return OutsideManager<TAutoCode>("TAutoCode");
}

ITradeCard& TfrmMain::TradeCard() const {
    return *tradeCard_;
}

void TfrmMain::StartOutsidePlugins() {
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    if (TRealPL* realPL = RealPLLibrary())
        DropErrors([&] { realPL->Bind(); });
    if (client && LType() != kOutsideEnglish)
        DropErrors([&] { client->LoadConditionPlugin(); });
    if (server)
        DropErrors([&] { server->Start(Bound(client)); });
    if (client)
        client->SetRealPLBound(Bound(RealPLLibrary()));
    if (TBatchOrder* batch = BatchOrderLibrary())
        DropErrors([&] { batch->Bind(); });
    tradeCard_->Load();
    if (TAutoCode* autoCode = AutoCodeLibrary())
        DropErrors([&] {
            if (autoCode->Bind())
                WatchContractBoxForAutoCode();
        });
    if (newVersionTip_)
        THtmlHelp::ShowHelp(AppPaths::inProgramFolder(QStringLiteral("help.chm")),
                            QStringLiteral("html\\版本特征.htm"));
    if (Bound(client))
        client->Process(ConditionCode::AllBound);
    if (LType() == kOutsideEnglish)
        ApplyEnglishStartupLayout();
}

// What the receiving threads ask of the plug-ins and the outside libraries.
ReceiveModes TfrmMain::Modes() const {
    ReceiveModes modes;
    modes.entrustPluginLoaded = pluginHost_ && pluginHost_->HasModule();
    modes.generalMode = generalMode_.load();
    modes.agentMode = agentMode_.load();
    const TBatchOrder* batch = BatchOrderLibrary();
    modes.clientConditionBound = Bound(ConditionClientLibrary());
    modes.serverConditionBound = Bound(ConditionServerLibrary());
    modes.batchOrderBound = Bound(batch);
    modes.realPLBound = Bound(RealPLLibrary());
    modes.tradeCardBound = tradeCard_->TradeCardBound();
    modes.batchWantsQuotes = batch && batch->WantsQuotes();
    modes.batchPageActive = tradePages_ && tradePages_->ShownPage() == TradeQueryPages::PageBatch;
    return modes;
}

void TfrmMain::ForwardToClientCondition(const void* data, int length, int kind) {
    if (ConditionClient* client = ConditionClientLibrary())
        client->ForwardToConditionClient(data, length, kind);
}

void TfrmMain::ServerConditionAnswer(const void* body, int length, int functionNo, int returnCode) {
    if (ConditionServer* server = ConditionServerLibrary())
        server->SendAnswer(body, length, functionNo, returnCode, 0);
}

void TfrmMain::SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                             int flag) {
    ModuleLibrary* target = nullptr;
    switch (library) {
    case OutsideLibrary::BatchOrder:
        target = BatchOrderLibrary();
        break;
    case OutsideLibrary::RealPL:
        target = RealPLLibrary();
        break;
    case OutsideLibrary::TradeCard:
        target = tradeCard_->Library();
        break;
    }
    if (target)
        target->SendToPlugin(data, length, code, flag);
}

void TfrmMain::ApplyConditionPush(const TConditionPushData& record) {
    if (ConditionServer* server = ConditionServerLibrary())
        server->ForwardConditionPush(&record, sizeof record);
}

void TfrmMain::ForwardQuoteToOutside(const THqData& record) {
    if (TRealPL* realPL = RealPLLibrary())
        realPL->SendToPlugin(&record, sizeof record, PluginCommand::Quote, 0);
    tradeCard_->ForwardQuote(record);
}

void TfrmMain::OutsideReturnProcessed() {
    TRealPL* realPL = RealPLLibrary();
    if (!Bound(realPL))
        return;
    TriggerPositionRefresh();
    realPL->SendToPlugin(nullptr, 0, 1, 0);
}

void TfrmMain::NotifyMarginsToProfitLibrary() {
    if (TRealPL* realPL = RealPLLibrary(); Bound(realPL)) {
        realPL->SendToPlugin(nullptr, 0, 5, 0);
        realPL->SendToPlugin(nullptr, 0, 1, 0);
    }
}

void TfrmMain::NotifyOutsideSettingsChanged() {
    std::memcpy(&initParam_.Operator, &operator_->record(), sizeof initParam_.Operator);
    for (ConditionLibrary* library : {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
                                      static_cast<ConditionLibrary*>(ConditionServerLibrary())}) {
        if (!Bound(library))
            continue;
        library->ProcessRecord(ConditionCode::SetOperator, &operator_->record(),
                               sizeof(TROperator));
        library->Process(ConditionCode::SettingsChanged);
    }
    if (TBatchOrder* batch = BatchOrderLibrary())
        batch->SendToPlugin(&initParam_, sizeof initParam_, PluginCommand::ReloadSettings, 0);
}

void TfrmMain::NotifyOutsideShortcutsChanged(bool quickModes) {
    if (TBatchOrder* batch = BatchOrderLibrary())
        batch->SendToPlugin(quickModes ? &quickModes_ : &shortcutContracts_, 0,
                            PluginCommand::ShortcutList, quickModes ? 1 : 0);
    for (ConditionLibrary* library : {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
                                      static_cast<ConditionLibrary*>(ConditionServerLibrary())}) {
        if (!Bound(library))
            continue;
        library->Process(ConditionCode::SetShortcuts);
        library->Process(ConditionCode::SetQuickModes);
    }
}

void TfrmMain::NotifyOutsidePasswordChanged() {
    if (ConditionServer* server = ConditionServerLibrary(); Bound(server))
        server->Process(ConditionCode::PasswordChanged);
}

void TfrmMain::btnStopHoldClick() {
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    ConditionLibrary* condition = Bound(client)   ? static_cast<ConditionLibrary*>(client)
                                  : Bound(server) ? server
                                                  : nullptr;
    if (!condition)
        return;
    const StringGrid* grid = CurrentPositionGrid();
    const int row = grid ? grid->currentRow() : -1;
    // With the totals shown, rows 1 and 2 hold them.
    if (row <= (tradePages_->SubtotalsShown() ? 2 : 0) || row >= grid->rowCount())
        return;
    const auto cell = [&](const char* name) {
        const int column = grid->columnByName(QString::fromLatin1(name));
        return column < 0 ? QString() : grid->cell(column, row);
    };
    if (cell("ContractCode").trimmed().isEmpty())
        return;
    if (std::abs(cell("TotalEnable").trimmed().toDouble()) < 0.000001) {
        MessageBoxService::inform(
            this, TransText(QStringLiteral("该笔持仓可用数量为零,无法进行止损(盈)!"), '0'),
            MessageTitles::hint(), MessageIcon::Warning);
        return;
    }
    QStringList fields;
    for (const char* name : {"ContractCode", "EntrustBS", "TodayOpen", "HisOpen", "AvgPrice",
                             "HedgeType", "ExchType", "FutuAccount"})
        fields << cell(name);
    const QByteArray gbk = GbkText::fromQString(fields.join(QLatin1Char(';')));
    condition->Process(ConditionCode::StopButton, gbk.constData());
}

bool TfrmMain::QuoteTextToOutside(const QString& text) {
    // The agent window takes the link itself once it exists.
    const QString page = outsideHost_ ? outsideHost_->CurrentTradePage() : QString();
    const bool conditionPage = page == QLatin1String("tsCondition") ||
                               page == QLatin1String("tsServerCondition") ||
                               page == QLatin1String("tsLoseGet");
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    ConditionLibrary* condition = Bound(client)   ? static_cast<ConditionLibrary*>(client)
                                  : Bound(server) ? server
                                                  : nullptr;
    if (condition && conditionPage) {
        QString zeroed = text;
        zeroed.replace(QLatin1Char('-'), QLatin1Char('0'));
        const QByteArray gbk = GbkText::fromQString(zeroed);
        condition->Process(ConditionCode::QuoteText, gbk.constData());
        return true;
    }
    TBatchOrder* batch = BatchOrderLibrary();
    if (Bound(batch) && page == QLatin1String("tsBatch")) {
        const QByteArray gbk = GbkText::fromQString(text);
        batch->SendToPlugin(gbk.constData(), gbk.size(), PluginCommand::FillQuote, 0);
        return true;
    }
    return false;
}

void TfrmMain::NotifyOutsideLinkState(bool tradeLink, bool up) {
    TBatchOrder* batch = BatchOrderLibrary();
    if (!tradeLink) {
        if (batch)
            batch->SendToPlugin(nullptr, 0, PluginCommand::PushLinkState, up ? 1 : 0);
        return;
    }
    // The condition libraries read 0 as up.
    const int conditionFlag = up ? 0 : 1;
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    if (Bound(client))
        client->Process(ConditionCode::TradeLink, nullptr, conditionFlag);
    else if (Bound(server))
        server->Process(ConditionCode::TradeLink, nullptr, conditionFlag);
    if (batch)
        batch->SendToPlugin(nullptr, 0, PluginCommand::TradeLinkState, up ? 1 : 0);
    if (!up)
        return;
    if (TRealPL* realPL = RealPLLibrary(); Bound(realPL)) {
        TriggerPositionRefresh();
        realPL->SendToPlugin(nullptr, 0, 1, 0);
    }
    tradeCard_->TradeLinkUp();
}

void TfrmMain::NotifyOutsideStayOnTop(bool onTop) {
    const std::int32_t state = onTop ? 1 : 0;
    for (ConditionLibrary* library : {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
                                      static_cast<ConditionLibrary*>(ConditionServerLibrary())})
        if (Bound(library))
            library->Process(ConditionCode::StayOnTop, &state);
    for (ModuleLibrary* library : {static_cast<ModuleLibrary*>(BatchOrderLibrary()),
                                   static_cast<ModuleLibrary*>(RealPLLibrary())})
        if (library)
            library->SendToPlugin(nullptr, 0, PluginCommand::StayOnTop, state);
}

void TfrmMain::AddOutsideLibraryServices(TradeQueryPagesServices& services) {
    // The profit-and-loss library reads the fund fields from the reader during the call.
    services.fundAnswerArrived = [this](TBizUnpacker& reader) {
        if (TRealPL* realPL = RealPLLibrary())
            realPL->SendToPlugin(&reader, 1, 2, 0);
    };
}

QWidget* TfrmMain::AutoCodePanel() const {
    return findChild<QWidget*>(QStringLiteral("pnlautocode"));
}

void TfrmMain::ShowAutoCodePanel() {
    QWidget* panel = AutoCodePanel();
    if (panel == nullptr || orderPanel_ == nullptr)
        return;
    // The box moves with the panel settings and the window's size: the place made when
    // the library was bound is long gone.
    const QWidget* box = orderPanel_->cbbEntrustCode;
    panel->move(box->mapTo(this, QPoint(-2, box->height())));
    panel->raise();
    panel->show();
}

void TfrmMain::AutoCodeMouseMessage(unsigned message) {
    TAutoCode* autoCode = AutoCodeLibrary();
    QWidget* panel = AutoCodePanel();
    if (!Bound(autoCode) || panel == nullptr || orderPanel_ == nullptr)
        return;
    QWidget* box = orderPanel_->cbbEntrustCode;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    const auto inside = [](QWidget* widget, QWidget* outer) {
        return widget != nullptr && (widget == outer || outer->isAncestorOf(widget));
    };
    if (message == MsgLeftButtonUp) {
        if (inside(under, box)) {
            ShowAutoCodePanel();
            autoCode->SendToPlugin(nullptr, 0, 1, 0);
        }
        return;
    }
    if (!panel->isVisible() || under == nullptr)
        return;
    std::int32_t result = 0;
    const auto handle = static_cast<std::intptr_t>(WindowMessages::handleOf(under));
    autoCode->SendToPlugin(&result, qobject_cast<QAbstractButton*>(under) ? 1 : 0, 2, handle);
    const bool libraryWindow = static_cast<std::uint64_t>(handle) == autoCode->Window() ||
                               static_cast<std::uint64_t>(handle) == autoCode->SecondWindow();
    if (inside(under, box) || inside(under, panel) || libraryWindow || result != 0)
        return;
    if (!box->hasFocus() && !(box->focusWidget() && box->focusWidget()->hasFocus()))
        panel->hide();
}

namespace {

// The contract box's keys for the automatic-code panel.
class AutoCodeKeys : public QObject {
public:
    AutoCodeKeys(TfrmMain& window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        TAutoCode* autoCode = window_.AutoCodeLibrary();
        QWidget* panel = window_.AutoCodePanel();
        OrderPanel* order = window_.EntrustPanel();
        if (!Bound(autoCode) || panel == nullptr || order == nullptr)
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
            static const std::map<int, std::uint16_t> kCodes{
                {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Up, 38},
                {Qt::Key_Down, 40},   {Qt::Key_Left, 37},  {Qt::Key_Right, 39}};
            const std::uint16_t code = kCodes.at(key);
            autoCode->SendToPlugin(&code, 2, 4, 0);
            return true;
        }
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (!empty)
                window_.ShowAutoCodePanel();
            return false;
        default:
            break;
        }
        const bool letterOrDigit =
            (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
        if (letterOrDigit) {
            window_.ShowAutoCodePanel();
        } else {
            panel->hide();
        }
        return false;
    }

private:
    TfrmMain& window_;
};

} // namespace

void TfrmMain::WatchContractBoxForAutoCode() {
    if (orderPanel_ == nullptr)
        return;
    QComboBox* box = orderPanel_->cbbEntrustCode;
    auto* keys = new AutoCodeKeys(*this, box);
    box->installEventFilter(keys);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(keys);
    connect(box, &QComboBox::editTextChanged, this, [this](const QString& text) {
        TAutoCode* autoCode = AutoCodeLibrary();
        QWidget* panel = AutoCodePanel();
        if (!Bound(autoCode) || panel == nullptr || !panel->isVisible())
            return;
        if (text.trimmed().isEmpty()) {
            panel->hide();
            return;
        }
        const QByteArray gbk = GbkText::fromQString(text.trimmed());
        autoCode->SendToPlugin(gbk.constData(), 0, 3, 0);
    });
    connect(box, &QComboBox::activated, this, [this] {
        if (QWidget* panel = AutoCodePanel(); panel && Bound(AutoCodeLibrary()))
            panel->hide();
    });
}
