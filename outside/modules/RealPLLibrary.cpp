#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include "BizPacket.h"
#include "ModuleHostLink.h"
#include "PluginHostCodes.h"
#include "RealPLProfit.h"
#include "ServerFunctions.h"
#include "StandIn.h"
#include "THqData.h"

// The stand-in real-time profit-and-loss library ("RealPL"). Its documented behaviour:
// command 1 asks for the account's positions (function 1503, through the host) and
// subscribes their contracts' quotes (-2014); each
// quote of a held contract moves that position's floating profit, (last price - average
// price) x lots x lots per hand (the contract list's field 3), negated for a short; the
// list goes to the host with callback 1 and the fund line with callback 3: floating
// profit, marked profit (the same), the two again as the day's totals, rights with the
// profit's change since the last fund answer, and the risk ratios (margin over rights in
// percent, "0.00" and "%"). Its panel shows the two totals.
namespace {

struct Position {
    std::string code;
    std::string bs;
    double lots = 0;
    double average = 0;
    int hedge = 0;
    double last = 0;
};

// Quotes of the held contracts come many a frame: the profits, the fund line and the
// label follow them at most this often, from the newest prices. Under a frame, so that
// the host's quotes, handed over once a frame, are published as they are applied.
constexpr auto PublishPace = std::chrono::milliseconds(10);

// The forms of text the profit line was measured for: it only widens, so a form that
// fitted once always fits.
struct ProfitLineSizing {
    QPointer<QLabel> label;
    QChar widestDigit;
    QSet<QString> forms;
};

struct RealPLLibrary {
    QPointer<QWidget> window;
    ProfitLineSizing sizing;
    QPointer<QTimer> publisher; // a child of the window: pending while active
    std::chrono::steady_clock::time_point published{};
    const QStringList* contracts = nullptr; // the host's, read in place
    std::vector<Position> positions;
    RealPLProfitList profits; // handed to the host by address
    double rights = 0;
    double margin = 0;
    double exchangeMargin = 0;
    double profitAtFundAnswer = 0;
};

RealPLLibrary& library() {
    static RealPLLibrary state;
    return state;
}

double LotsPerHand(const std::string& code) {
    for (const QString& row : library().contracts ? *library().contracts : QStringList()) {
        const QStringList fields = row.split(QLatin1Char(','));
        if (fields.value(1).trimmed().toStdString() == code)
            return std::max(1.0, fields.value(3).toDouble());
    }
    return 1;
}

double TotalProfit() {
    double total = 0;
    for (const RealPLProfitRecord& record : library().profits)
        total += record.FloatProfit;
    return total;
}

QString Ratio(double part, double whole) {
    return whole > 0 ? QString::number(part / whole * 100, 'f', 2) + QLatin1Char('%')
                     : QStringLiteral("0.00%");
}

// The widest digit of the label's font.
QChar WidestDigit(const QLabel& label) {
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (label.fontMetrics().horizontalAdvance(QLatin1Char(digit)) >
            label.fontMetrics().horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    return widest;
}

// The label changes with every quote of a held contract. Its size is fixed, so a new
// text repaints the label alone instead of laying out the window around it; it widens
// when a longer text needs room. Measuring a text costs more than showing it, and the
// digits change far more often than the rest: the label is measured once for each form
// of its text, that form with the widest digit in each digit's place, which any text of
// the form fits into.
void SetProfitText(QLabel& label, const QString& text) {
    if (label.text() == text)
        return;
    ProfitLineSizing& sizing = library().sizing;
    if (sizing.label != &label) {
        sizing.label = &label;
        sizing.widestDigit = WidestDigit(label);
        sizing.forms.clear();
    }
    QString form = text;
    for (QChar& character : form)
        if (character.isDigit())
            character = sizing.widestDigit;
    if (!sizing.forms.contains(form)) {
        sizing.forms.insert(form);
        label.setText(form);
        const QSize wanted = label.sizeHint();
        if (wanted.width() > label.maximumWidth() || wanted.height() > label.maximumHeight())
            label.setFixedSize(std::max(wanted.width(), label.maximumWidth()),
                               std::max(wanted.height(), label.maximumHeight()));
    }
    label.setText(text);
}

void Publish() {
    RealPLLibrary& state = library();
    state.published = std::chrono::steady_clock::now();
    state.profits.clear();
    for (const Position& position : state.positions) {
        RealPLProfitRecord record{};
        std::strncpy(record.ContractCode, position.code.c_str(), sizeof record.ContractCode - 1);
        std::strncpy(record.EntrustBS, position.bs.c_str(), sizeof record.EntrustBS - 1);
        const double sign = position.bs == "2" ? -1 : 1;
        record.FloatProfit = position.last > 0
                                 ? (position.last - position.average) * position.lots *
                                       LotsPerHand(position.code) * sign
                                 : 0;
        record.HedgeSelector = position.hedge;
        record.ProfitPoints =
            position.last > 0 ? static_cast<int>((position.last - position.average) * sign) : 0;
        state.profits.push_back(record);
    }
    ModuleHostLink& link = ModuleHostLink::instance();
    link.Call(&state.profits, 0, 1, 0);
    const double profit = TotalProfit();
    const QString money = QString::number(profit, 'f', 2);
    const double rights = state.rights + profit - state.profitAtFundAnswer;
    link.SendText(3, QStringList{money, money, money, money, QString::number(rights, 'f', 2),
                                 Ratio(state.margin, rights), Ratio(state.exchangeMargin, rights)}
                         .join(QLatin1Char('|')));
    if (QLabel* label =
            state.window ? state.window->findChild<QLabel*>(QStringLiteral("lblProfit")) : nullptr)
        SetProfitText(*label, QStringLiteral("实时盈亏：") + money);
}

void PositionsAnswered(int returnCode, const std::string& body) {
    if (returnCode != 0)
        return;
    std::map<std::string, double> lasts;
    for (const Position& position : library().positions)
        lasts[position.code] = position.last;
    library().positions.clear();
    for (const auto& row : StandIn::Rows(body)) {
        const auto value = [&](const char* name) {
            const auto found = row.find(name);
            return found == row.end() ? std::string() : found->second;
        };
        Position position;
        position.code = value("contract_code");
        position.bs = value("entrust_bs");
        position.lots = std::atof(value("real_amount").c_str());
        position.average = std::atof(value("futu_average_price").c_str());
        position.hedge = value("hedge_type") == "1" ? 1 : 0;
        position.last = lasts[position.code];
        if (!position.code.empty() && position.lots > 0)
            library().positions.push_back(position);
    }
    QStringList codes;
    for (const Position& position : library().positions)
        if (!codes.contains(QString::fromStdString(position.code)))
            codes << QString::fromStdString(position.code);
    if (!codes.isEmpty())
        ModuleHostLink::instance().SendText(PluginService::SubscribeQuotes,
                                            codes.join(QLatin1Char(',')));
    Publish();
}

void QueryPositions() {
    ModuleHostLink& link = ModuleHostLink::instance();
    link.Request(ServerFunction::QueryHolds,
                 StandIn::PackRow({{"fund_account", link.FundAccount().toStdString()},
                                   {"password", link.Password().toStdString()},
                                   {"request_num", "200"}}),
                 1);
}

// Publishes once the pace allows, with every quote that came meanwhile.
void PublishSoon() {
    RealPLLibrary& state = library();
    if (!state.publisher) {
        Publish();
        return;
    }
    if (state.publisher->isActive())
        return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        state.published + PublishPace - std::chrono::steady_clock::now());
    state.publisher->start(std::max(wait, std::chrono::milliseconds(0)));
}

void QuoteArrived(const THqData& quote) {
    const std::string code(quote.ContractCode,
                           strnlen(quote.ContractCode, sizeof quote.ContractCode));
    bool held = false;
    for (Position& position : library().positions) {
        if (position.code == code && quote.CurrentPrice > 0) {
            position.last = quote.CurrentPrice;
            held = true;
        }
    }
    if (held)
        PublishSoon();
}

QWidget* MakeWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName(QStringLiteral("frmRealPL"));
    auto* label = new QLabel(window);
    label->setObjectName(QStringLiteral("lblProfit"));
    // Opaque: a new text repaints the label alone, not the panels beneath it.
    label->setAutoFillBackground(true);
    label->setFixedSize(0, 0);
    SetProfitText(*label, QStringLiteral("实时盈亏：-"));
    library().publisher = new QTimer(window);
    library().publisher->setSingleShot(true);
    QObject::connect(library().publisher, &QTimer::timeout, window, [] { Publish(); });
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    return window;
}

void FundAnswered(TBizUnpacker& reader) {
    const auto number = [&](const char* name) { return reader.GetField(name)->AsFloat(); };
    library().rights = number("rights_balance");
    library().margin = number("bail_balance");
    library().exchangeMargin = number("exch_bail_balance");
    library().profitAtFundAnswer = TotalProfit();
}

} // namespace

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    return ModuleHostLink::instance().LoadWindow(parent, moduleName, "RealPL", userInfo, initParam,
                                                 library().window, &MakeWindow);
}

VELONTRA_PLUGIN_EXPORT bool RegSendCall(SendCallFunc callback, void* context) {
    ModuleHostLink::instance().Register(callback, context);
    return true;
}

VELONTRA_PLUGIN_EXPORT bool DllModuleDeal(void* data, std::intptr_t length, std::int32_t code,
                                          std::intptr_t flag) {
    switch (code) {
    case PluginCommand::OrderChannel:
        ModuleHostLink::instance().SetEntrustWay(data);
        break;
    case 4:
        library().contracts = static_cast<const QStringList*>(data);
        break;
    case 1:
        StandIn::RunOnUi(library().window, [] { QueryPositions(); });
        break;
    case 2: // the fund answer's reader, valid during the call only
        if (data != nullptr)
            FundAnswered(*static_cast<TBizUnpacker*>(data));
        break;
    case PluginCommand::Quote:
        if (THqData quote; StandIn::QuoteOf(data, length, quote))
            StandIn::RunOnUi(library().window, [quote] { QuoteArrived(quote); });
        break;
    case ServerFunction::QueryHolds: {
        std::string body(static_cast<const char*>(data), data && length > 0 ? length : 0);
        const int returnCode = static_cast<int>(flag);
        StandIn::RunOnUi(library().window,
                         [body, returnCode] { PositionsAnswered(returnCode, body); });
        break;
    }
    default:
        break;
    }
    return true;
}
