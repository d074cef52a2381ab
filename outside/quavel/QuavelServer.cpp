/*
 * Passes condition orders to the server through the host and shows the state the server reports
 * for them. Submit sends an entry and marks its form in the shared state; the host delivers the
 * answer through DllProcessFunc to HandleAnswer, which uses that mark to find the form and to tell
 * Submit that an answer came. Lists from QueryConditions take the same way back, while pushes go
 * to HandlePush, which updates or adds a row. Host records are copied before the work is handed to
 * the UI thread, where the forms and the shared state are changed.
 */
#include <cstring>

#include <QCheckBox>
#include <QVBoxLayout>

#include "BizPacket.h"
#include "ConditionHostLink.h"
#include "ConditionOrderForm.h"
#include "GbkText.h"
#include "ServerFunctions.h"
#include "StandIn.h"

// The stand-in server condition library: condition orders are kept by the server.
// Its documented behaviour: "提交条件单" sends function 1090 (fund_account, password,
// contract_code, entrust_bs, futures_direction, condition_type "1" for last price >=,
// "2" for <=, trigger_price, futu_entrust_price, entrust_amount, op_entrust_way)
// synchronously through the host and shows the condition number of the answer
// (condition_sys_no); setup-done, refresh and a changed trading password (code 17) list
// the account's conditions with 1092, signed with the login record's password as it is
// then;
// a condition push (raw_data "状态=...;委托号=...") sets the state of its row and goes
// to the status line.
namespace {

struct ServerLibrary {
    StandIn::FormKeeper keeper; // declared first: the forms go last
    QPointer<ConditionOrderForm> condition;
    QPointer<ConditionOrderForm> stopLoss;
    // The form whose condition is being submitted, and whether its answer came.
    QPointer<ConditionOrderForm> submitting;
    // Cleared by Submit before it sends and set by HandleAnswer; Submit reads it after the call to
    // tell silence from an answer.
    bool answered = false;
};

ServerLibrary& library() {
    static ServerLibrary state;
    return state;
}

// Turns one answer row into a table entry. Missing columns become empty strings, and a
// trigger_price that is absent or not a number becomes 0.
ConditionEntry EntryOf(const std::map<std::string, std::string>& row) {
    const auto value = [&](const char* name) {
        const auto found = row.find(name);
        return found == row.end() ? QString() : QString::fromStdString(found->second);
    };
    ConditionEntry entry;
    entry.key = value("condition_sys_no");
    entry.code = value("contract_code");
    entry.bs = value("entrust_bs");
    entry.kp = value("futures_direction");
    // Reverses the mapping in Submit: "2" becomes "<=", and "1", an absent column or other text
    // becomes ">=". The two places must change together.
    entry.comparison =
        value("condition_type") == QLatin1String("2") ? QStringLiteral("<=") : QStringLiteral(">=");
    entry.trigger = value("trigger_price").toDouble();
    entry.price = value("futu_entrust_price");
    entry.amount = value("entrust_amount");
    entry.status = value("condition_status");
    return entry;
}

// Finds the form that already lists the condition, taking a null status as no such row. An unknown
// key goes to the condition form, which may itself be null, so the caller has to test the result.
ConditionOrderForm* FormFor(const QString& key) {
    for (ConditionOrderForm* form : {library().condition.data(), library().stopLoss.data()})
        if (form && !form->StatusOf(key).isNull())
            return form;
    return library().condition;
}

// Nothing is returned here: the rows arrive as a ConditionCode::Answer record and are put into the
// table by HandleAnswer.
void QueryConditions() {
    ConditionHostLink& link = ConditionHostLink::instance();
    link.SendPacked(StandIn::PackRow({{"fund_account", link.FundAccount().toStdString()},
                                      {"password", link.Password().toStdString()}}),
                    ServerFunction::QueryConditions);
}

// Runs from the form's onSubmit. With the trade link down it stops before anything is packed or
// the shared state is touched.
void Submit(ConditionOrderForm* form, const ConditionEntry& entry) {
    ConditionHostLink& link = ConditionHostLink::instance();
    if (!link.TradeLinkUp()) {
        form->ShowState(QStringLiteral("交易服务器断开连接"), true);
        return;
    }
    form->ShowState(QStringLiteral("正在提交..."), false);
    // Both are set before sending, because the answer is handled while SendPacked is still
    // running; setting them afterwards would wipe out an answer already noted.
    library().submitting = form;
    library().answered = false;
    link.SendPacked(
        StandIn::PackRow({{"fund_account", link.FundAccount().toStdString()},
                          {"password", link.Password().toStdString()},
                          {"contract_code", entry.code.toStdString()},
                          {"entrust_bs", entry.bs.toStdString()},
                          {"futures_direction", entry.kp.toStdString()},
                          {"condition_type", entry.comparison == QLatin1String("<=") ? "2" : "1"},
                          {"trigger_price", QString::number(entry.trigger).toStdString()},
                          {"futu_entrust_price", entry.price.toStdString()},
                          {"entrust_amount", entry.amount.toStdString()},
                          {"op_entrust_way", link.EntrustWay().toStdString()}}),
        ServerFunction::PlaceCondition);
    // Still false means that no PlaceCondition answer was handled during the call. A refusal by
    // the server counts as an answer, so its error text is not overwritten here.
    if (!library().answered && form)
        form->ShowState(QStringLiteral("条件单请求无应答"), true);
}

// Handles the answers to both requests of this library. Without a form to show them on they are
// dropped.
void HandleAnswer(int functionNo, int returnCode, const std::string& body) {
    ConditionOrderForm* form = library().condition;
    // Lists belong to the condition form, but a submission may come from the stop-loss form, so
    // its answer is sent to the form that asked. The flag is set before the return code is looked
    // at, so that a failure also counts as answered.
    if (functionNo == ServerFunction::PlaceCondition && library().submitting) {
        form = library().submitting;
        library().answered = true;
    }
    if (form == nullptr)
        return;
    const auto row = StandIn::FirstRow(body);
    // A refused request leaves the table unchanged; the reason goes to the form and to the host's
    // status line.
    if (returnCode != 0) {
        const auto info = row.find("error_info");
        const QString text = QStringLiteral("条件单请求失败：") +
                             (info == row.end() ? QString() : QString::fromStdString(info->second));
        form->ShowState(text, true);
        ConditionHostLink::instance().StatusLine(text, true);
        return;
    }
    if (functionNo == ServerFunction::PlaceCondition) {
        ConditionEntry entry = EntryOf(row);
        // The answer is relied on only for the number and the state; the other values are taken
        // from what the form still holds. With condition_sys_no 57 and no condition_status, the
        // typed entry is added as row 57 with "已提交". If the form's fields cannot be read, the
        // entry built from the answer is used instead.
        if (QString error; const auto typed = form->ReadEntry(error)) {
            const QString key = entry.key;
            const QString status = entry.status;
            entry = *typed;
            entry.key = key;
            entry.status = status.isEmpty() ? QStringLiteral("已提交") : status;
        }
        form->AddOrUpdate(entry);
        form->ShowState(QStringLiteral("条件单已提交，编号：") + entry.key, false);
        ConditionHostLink::instance().WriteText(QStringLiteral("条件单已提交，编号：") + entry.key,
                                                1);
    } else if (functionNo == ServerFunction::QueryConditions) {
        // Rows without a condition number are skipped, since the number is the key by which later
        // pushes find their row.
        for (const auto& each : StandIn::Rows(body))
            if (!each.empty() && !EntryOf(each).key.isEmpty())
                form->AddOrUpdate(EntryOf(each));
    }
}

// Needs a record of 1036 bytes, which DllProcessFunc checks: the condition number stands at offset
// 8 and the text fills the 1024 bytes from offset 12. The text may fill its field without a
// terminating zero, hence strnlen.
void HandlePush(const QByteArray& record) {
    std::int32_t number = 0;
    // Copied bytewise, because the record's buffer gives no promise of alignment for a 32-bit
    // integer.
    std::memcpy(&number, record.constData() + 8, sizeof number);
    const char* raw = record.constData() + 12;
    const QString text = GbkText::toQString(std::string_view(raw, strnlen(raw, 1024)));
    const auto fields = StandIn::PushFields(text);
    const QString key = QString::number(number);
    const auto status = fields.find(QStringLiteral("状态"));
    // The text "状态=已触发;委托号=88" becomes "已触发，委托号：88". A text without "状态" is shown whole as the
    // state.
    QString state = status == fields.end() ? text : status->second;
    const auto entrust = fields.find(QStringLiteral("委托号"));
    if (entrust != fields.end())
        state += QStringLiteral("，委托号：") + entrust->second;
    ConditionOrderForm* form = FormFor(key);
    // A push can concern a condition that the table does not hold yet. It then gets a row with
    // just the number, contract and state; the trigger stays 0 and the other columns empty.
    if (form && !form->SetStatus(key, state)) {
        ConditionEntry entry;
        entry.key = key;
        entry.code =
            fields.count(QStringLiteral("合约")) ? fields.at(QStringLiteral("合约")) : QString();
        entry.status = state;
        form->AddOrUpdate(entry);
    }
    ConditionHostLink::instance().StatusLine(
        QStringLiteral("条件单") + key + QStringLiteral("：") + state, false);
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool DllInit(int) {
    return true;
}

extern "C" __attribute__((visibility("default"))) void RegFunc(ConditionHostFunc hostFunc,
                                                               void* context) {
    ConditionHostLink::instance().Register(hostFunc, context);
}

extern "C" __attribute__((visibility("default"))) void
DllProcessFunc(const void* data, void* /*output*/, int code, int flag) {
    if (ConditionHostLink::instance().HandleCommon(data, code, flag,
                                                   {library().condition, library().stopLoss}))
        return;
    const auto* record = static_cast<const DllProcessRecord*>(data);
    switch (code) {
    // These three events all call for a fresh list. The account and password are read when the
    // query runs, not when the event arrives.
    case ConditionCode::SetupDone:
    case ConditionCode::Refresh:
    case ConditionCode::PasswordChanged:
        StandIn::RunOnUi(library().condition, [] { QueryConditions(); });
        break;
    case ConditionCode::MarketData:
        // The exact length is checked here because HandlePush reads at fixed offsets without a
        // test of its own.
        if (record && record->kind == ConditionKind::ConditionPush && record->length == 1036) {
            const QByteArray copy(static_cast<const char*>(record->data), record->length);
            StandIn::RunOnUi(library().condition, [copy] { HandlePush(copy); });
        }
        break;
    case ConditionCode::Answer:
        // The body and both numbers are copied out of the host's record, since the work may run
        // after this call has returned. Null data gives an empty body, which reads as no rows.
        if (record && record->length >= 0) {
            std::string body(static_cast<const char*>(record->data),
                             record->data ? record->length : 0);
            const int functionNo = record->functionNo;
            const int returnCode = record->returnCode;
            StandIn::RunOnUi(library().condition,
                             [=] { HandleAnswer(functionNo, returnCode, body); });
        }
        break;
    default:
        break;
    }
}

extern "C" __attribute__((visibility("default"))) std::intptr_t DllLoadForm(QWidget* parent,
                                                                            int mode) {
    ServerLibrary& state = library();
    if (mode == ConditionForm::Settings) {
        auto* settings = new QWidget(parent);
        settings->setObjectName(QStringLiteral("frmServerConditionSettings"));
        auto* layout = new QVBoxLayout(settings);
        auto* box = new QCheckBox(QStringLiteral("条件单触发后提示"), settings);
        box->setChecked(true);
        layout->addWidget(box);
        StandIn::DockInto(parent, settings);
        state.keeper.Keep(settings);
        return StandIn::HandleOf(settings);
    }
    if (mode != ConditionForm::Condition && mode != ConditionForm::StopLoss)
        return 0;
    // A reference, so that the assignment at the end fills the right member of the shared state.
    // Each of the two kinds thus has its own single form, and a living one is returned again
    // instead of being rebuilt.
    QPointer<ConditionOrderForm>& slot =
        mode == ConditionForm::Condition ? state.condition : state.stopLoss;
    if (slot)
        return StandIn::HandleOf(slot);
    auto* form = new ConditionOrderForm(mode == ConditionForm::Condition
                                            ? ConditionOrderForm::Kind::Server
                                            : ConditionOrderForm::Kind::StopLoss,
                                        parent);
    // The form passes itself along, so Submit knows which of the two forms to report to.
    form->onSubmit = [form](const ConditionEntry& entry) { Submit(form, entry); };
    form->onRowChosen = [](const QString& code) {
        ConditionHostLink::instance().SelectContract(code);
    };
    StandIn::DockInto(parent, form);
    state.keeper.Keep(form);
    slot = form;
    return StandIn::HandleOf(form);
}
