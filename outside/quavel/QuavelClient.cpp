/*
 * Watches the quotes the host forwards and sends an order when a waiting condition is met. A
 * submitted entry goes through AddCondition into the shared state; DllProcessFunc copies a quote
 * and hands it to the UI thread, where CheckQuote compares it and SendOrder places the order. The
 * answer comes back from the synchronous call itself or as a later host message, and both paths go
 * through HandleMessage to ShowOrderAnswer. The condition list and the queue of unanswered orders
 * have no lock and are worked on in the UI thread, which is why host callbacks go through
 * StandIn::RunOnUi.
 */
#include <atomic>
#include <cstring>
#include <deque>

#include <QCheckBox>
#include <QVBoxLayout>

#include "BizPacket.h"
#include "ConditionHostLink.h"
#include "ConditionOrderForm.h"
#include "GbkText.h"
#include "ServerFunctions.h"
#include "StandIn.h"
#include "THqData.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

#ifndef QUAVEL_VERSION
// A build may define its own version, but it must be a string literal, because GetDllVersion
// passes it to QStringLiteral.
#define QUAVEL_VERSION "V1.0.0.0"
#endif

// The stand-in client condition library: conditions are kept here and checked against
// the quotes the host forwards. Its documented behaviour: "添加条件单" keeps the
// condition ("等待触发") and subscribes its contract; the first quote whose last price
// meets it sends the order (function 1004: fund_account, password, contract_code,
// entrust_bs, futures_direction, futu_entrust_price, entrust_amount, hedge_type "0",
// op_entrust_way) through the host, asynchronously, or synchronously with "同步下单"
// ticked in its settings form; the answer puts "已委托，委托号：" and the number, or
// "委托失败：" and the error text, into the condition's row.
namespace {

constexpr int kTagFunction = 5;
constexpr int kTagReturnCode = 7;
constexpr int kTagBody = 8;
constexpr int kTagErrorText = 20;

struct Condition {
    ConditionEntry entry;
    bool waiting = true;
};

struct ClientLibrary {
    StandIn::FormKeeper keeper; // declared first: the forms go last
    // The conditions still waiting, read on the host's threads: a quote with none waiting
    // needs no trip to the UI thread.
    std::atomic<int> waitingCount{0};
    QPointer<ConditionOrderForm> form;
    std::vector<Condition> conditions;
    // SendOrder appends and DllProcessFunc takes from the front, so answers are paired with orders
    // by the order of sending.
    std::deque<QString> awaitingAnswers; // keys of orders sent asynchronously
    int nextKey = 1;
    bool synchronous = false;
};

ClientLibrary& library() {
    static ClientLibrary state;
    return state;
}

// Must run on the UI thread, since it writes to the form. A column missing from the answer reads
// as an empty string, so the row still gets its status text.
void ShowOrderAnswer(const QString& key, int returnCode, const std::string& body,
                     const QString& errorText) {
    ConditionOrderForm* form = library().form;
    if (form == nullptr)
        return;
    const auto row = StandIn::FirstRow(body);
    const auto value = [&](const char* name) {
        const auto found = row.find(name);
        return found == row.end() ? QString() : QString::fromStdString(found->second);
    };
    QString status;
    // Return code 0 with entrust_no 123 gives "已委托，委托号：123". For another code the message's own
    // error text comes first, and the error_info column is used only when that text is empty.
    if (returnCode == 0)
        status = QStringLiteral("已委托，委托号：") + value("entrust_no");
    else
        status =
            QStringLiteral("委托失败：") + (errorText.isEmpty() ? value("error_info") : errorText);
    form->SetStatus(key, status);
    ConditionHostLink::instance().WriteText(
        QStringLiteral("条件单") + key + QStringLiteral("：") + status, 1);
}

// A whole answer message of the library's request.
void HandleMessage(const std::string& bytes, const QString& key) {
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    // Bytes that do not load as a message, or that answer another function, leave the condition's
    // row as it was.
    if (message->LoadPacket(bytes.data(), static_cast<int>(bytes.size())) != 0)
        return;
    if (message->ItemByTag(kTagFunction)->ItemInt(0) != ServerFunction::PlaceEntrust)
        return;
    int length = 0;
    const void* body = message->ItemByTag(kTagBody)->ItemRaw(&length, 0);
    const char* error = message->ItemByTag(kTagErrorText)->ItemText(0);
    ShowOrderAnswer(key, message->ItemByTag(kTagReturnCode)->ItemInt(0),
                    body ? std::string(static_cast<const char*>(body), length) : std::string(),
                    error ? GbkText::toQString(error) : QString());
}

// Expects a waiting condition and an existing form; CheckQuote has tested both before it calls.
void SendOrder(Condition& condition) {
    ConditionHostLink& link = ConditionHostLink::instance();
    const ConditionEntry& entry = condition.entry;
    const auto packer = StandIn::PackerOf({{"fund_account", link.FundAccount().toStdString()},
                                           {"password", link.Password().toStdString()},
                                           {"contract_code", entry.code.toStdString()},
                                           {"entrust_bs", entry.bs.toStdString()},
                                           {"futures_direction", entry.kp.toStdString()},
                                           {"futu_entrust_price", entry.price.toStdString()},
                                           {"entrust_amount", entry.amount.toStdString()},
                                           {"hedge_type", "0"},
                                           {"op_entrust_way", link.EntrustWay().toStdString()}});
    // Cleared before the host is called, so a quote checked while the call is running cannot send
    // the same order twice. The counter drops with it, to stay equal to the number of waiting
    // conditions.
    condition.waiting = false;
    --library().waitingCount;
    library().form->SetStatus(entry.key, QStringLiteral("已触发"));
    link.WriteText(QStringLiteral("条件单") + entry.key + QStringLiteral("触发，发出委托"), 1);
    if (!library().synchronous) {
        // The key is queued before the packer is sent, so that an answer arriving during the call
        // already finds it.
        library().awaitingAnswers.push_back(entry.key);
        link.SendPacker(*packer, ServerFunction::PlaceEntrust, 0);
        return;
    }
    // Starts out empty, so a host that fills in nothing is recognised below by the zero length and
    // the null data.
    DllProcessRecord answer{nullptr, 0, 0, 0, 0};
    link.SendPacker(*packer, ServerFunction::PlaceEntrust, 1, &answer);
    if (answer.length <= 0 || answer.data == nullptr) {
        library().form->SetStatus(entry.key, QStringLiteral("委托无应答"));
        return;
    }
    HandleMessage(std::string(static_cast<const char*>(answer.data), answer.length), entry.key);
}

// While the form is gone or the trade link is down the quote is dropped and the conditions go on
// waiting; a later quote is then compared afresh.
void CheckQuote(const THqData& quote) {
    if (library().form == nullptr || !ConditionHostLink::instance().TradeLinkUp())
        return;
    // The length is bounded by the array, because a code that fills the whole field has no
    // terminating zero.
    const QString code =
        QString::fromLatin1(quote.ContractCode, static_cast<int>(strnlen(
                                                    quote.ContractCode, sizeof quote.ContractCode)))
            .trimmed();
    for (Condition& condition : library().conditions) {
        const ConditionEntry& entry = condition.entry;
        // A price of zero or less is not compared: with "<=" and a trigger of 3500, a quote
        // carrying 0 would otherwise send the order at once.
        if (!condition.waiting || entry.code != code || quote.CurrentPrice <= 0)
            continue;
        // Equality meets both directions: at trigger 3500 a last price of 3500 fires "<=" and ">="
        // alike. Text other than "<=" is treated as ">=".
        const bool met = entry.comparison == QLatin1String("<=")
                             ? quote.CurrentPrice <= entry.trigger
                             : quote.CurrentPrice >= entry.trigger;
        if (met)
            SendOrder(condition);
    }
}

// Its only caller is DllLoadForm, which is left out when QUAVEL_WITHOUT_FORM is defined; the
// attribute keeps that build free of an unused-function warning.
[[maybe_unused]] void AddCondition(ConditionOrderForm* form, ConditionEntry entry) {
    // Keys run C1, C2, C3 and are not reused while the library is loaded. The key is set before
    // the entry is copied, because the stored condition and the table row must share it for
    // SetStatus to find the row.
    entry.key = QStringLiteral("C%1").arg(library().nextKey++);
    entry.status = QStringLiteral("等待触发");
    library().conditions.push_back({entry, true});
    ++library().waitingCount;
    form->AddOrUpdate(entry);
    form->ShowState(QStringLiteral("条件单已添加：") + entry.key, false);
    ConditionHostLink::instance().Subscribe(entry.code);
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool DllInit(int) {
    return true;
}

// Nothing to do here: the forms and conditions are released when the static state is destroyed.
extern "C" __attribute__((visibility("default"))) void DllDestory() {}

extern "C" __attribute__((visibility("default"))) void GetDllVersion(QString* version) {
    if (version != nullptr)
        *version = QStringLiteral(QUAVEL_VERSION);
}

extern "C" __attribute__((visibility("default"))) void RegFunc(ConditionHostFunc hostFunc,
                                                               void* context) {
    ConditionHostLink::instance().Register(hostFunc, context);
}

extern "C" __attribute__((visibility("default"))) void
DllProcessFunc(const void* data, void* /*output*/, int code, int flag) {
    if (ConditionHostLink::instance().HandleCommon(data, code, flag, {library().form}))
        return;
    const auto* record = static_cast<const DllProcessRecord*>(data);
    switch (code) {
    case ConditionCode::MarketData:
        if (record == nullptr || record->data == nullptr)
            break;
        // QuoteOf accepts only a record of exactly the size of THqData and copies it. The work may
        // run after this call has returned, so it captures the copy and not the host's pointer;
        // the message bytes below are copied for the same reason.
        if (THqData quote; record->kind == ConditionKind::Quote &&
                           StandIn::QuoteOf(record->data, record->length, quote)) {
            if (library().waitingCount.load() > 0)
                StandIn::RunOnUi(library().form, [quote] { CheckQuote(quote); });
        } else if (record->kind == ConditionKind::Message && record->length > 0) {
            std::string bytes(static_cast<const char*>(record->data), record->length);
            StandIn::RunOnUi(library().form, [bytes] {
                // With no asynchronous order outstanding, a message has no row to belong to and is
                // ignored.
                if (library().awaitingAnswers.empty())
                    return;
                const QString key = library().awaitingAnswers.front();
                library().awaitingAnswers.pop_front();
                HandleMessage(bytes, key);
            });
        }
        break;
    case ConditionCode::AllBound:
        StandIn::RunOnUi(library().form, [] {
            if (library().form)
                library().form->ShowState(QStringLiteral("条件单就绪"), false);
        });
        break;
    default:
        break;
    }
}

#ifndef QUAVEL_WITHOUT_FORM
extern "C" __attribute__((visibility("default"))) std::intptr_t DllLoadForm(QWidget* parent,
                                                                            int mode) {
    ClientLibrary& state = library();
    if (mode == ConditionForm::Settings) {
        auto* settings = new QWidget(parent);
        settings->setObjectName(QStringLiteral("frmClientConditionSettings"));
        auto* layout = new QVBoxLayout(settings);
        auto* box = new QCheckBox(QStringLiteral("同步下单"), settings);
        box->setObjectName(QStringLiteral("chkSynchronous"));
        box->setChecked(state.synchronous);
        // The choice is kept in the library and not in the widget, so it outlives the settings
        // form and takes effect from the next triggered order.
        QObject::connect(box, &QCheckBox::toggled, settings,
                         [](bool on) { library().synchronous = on; });
        layout->addWidget(box);
        StandIn::DockInto(parent, settings);
        state.keeper.Keep(settings);
        return StandIn::HandleOf(settings);
    }
    if (mode != ConditionForm::Condition)
        return 0;
    // One form at a time: while it lives its handle is returned again. The QPointer turns null
    // when Qt deletes the form, for example with its parent, and the next call then builds a new
    // one.
    if (state.form)
        return StandIn::HandleOf(state.form);
    auto* form = new ConditionOrderForm(ConditionOrderForm::Kind::Client, parent);
    // Capturing the raw pointer works because the callback is a member of the form itself and goes
    // with it.
    form->onSubmit = [form](const ConditionEntry& entry) { AddCondition(form, entry); };
    form->onRowChosen = [](const QString& code) {
        ConditionHostLink::instance().SelectContract(code);
    };
    StandIn::DockInto(parent, form);
    state.keeper.Keep(form);
    state.form = form;
    return StandIn::HandleOf(form);
}
#endif
