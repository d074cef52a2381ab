/*
 * A grid holds one card per contract, and the chosen card is edited through an entry form and
 * handed to the host as one line of text. Cards come from the host's command 0, and quotes then
 * fill their price and limits. Selecting a card copies its cells into the form; pressing a button
 * copies the form back into the cells before the text is built from them. For closing, the
 * positions are requested in the middle of that step, and DllModuleDeal stores the answer in the
 * shared state before the request returns.
 */
#include <array>
#include <cstring>
#include <map>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ModuleHostLink.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "StandIn.h"
#include "THqData.h"

// The stand-in trade card library ("TradeCard"). Its documented behaviour: command 0
// with a contract code adds a card (exchange and price step from the contract list, buy,
// open, one lot, the last quoted price and limits); the entry edits the chosen card;
// "填单", "下单" and "平仓" hand the card text (code|exchange|step|side|open-close|lots|
// price|up|down|today|older|total) to the host with callback 0 and flag 0, 1 or 2; for
// "平仓" the positions are asked for first (function 1503, synchronously) and the closable
// lots of the side the card closes fill the last three fields.
namespace {

// This order is also the order of the first nine fields in the card text, because Act joins the
// cells by column. The header labels and the initial cells in AddCard follow it too, so a new
// column changes what the host receives.
enum Column { Code, Exchange, Step, Side, OpenClose, Lots, Price, Up, Down, ColumnCount };

struct CardLibrary {
    QPointer<QWidget> window;
    // A borrowed pointer: the host's list has to outlive its use here, and its rows are looked up
    // anew for each added card.
    const QStringList* contracts = nullptr; // the host's, read in place
    // Holds the latest position answer as field name to text. Act empties it before each query and
    // Closable reads it afterwards.
    std::vector<std::map<std::string, std::string>> positions;
};

CardLibrary& library() {
    static CardLibrary state;
    return state;
}

// Returns null without a window or a widget of that name. The grid's users mostly test for this,
// but the form fields are used unchecked, so their object names must match those in MakeWindow.
template <class T> T* Child(const char* name) {
    return library().window ? library().window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QTableWidget* Cards() {
    return Child<QTableWidget>("grdCards");
}

QString Cell(int row, int column) {
    const QTableWidgetItem* item = Cards()->item(row, column);
    return item ? item->text() : QString();
}

void SetCell(int row, int column, const QString& text) {
    Cards()->setItem(row, column, new QTableWidgetItem(text));
}

// Gives -1 both for an unknown code and for a missing grid, so callers need one test for the two.
int RowOf(const QString& code) {
    for (int row = 0; Cards() && row < Cards()->rowCount(); ++row)
        if (Cell(row, Code) == code)
            return row;
    return -1;
}

void AddCard(const QString& code) {
    // A contract that already has a card is left as it is, which keeps codes unique and lets RowOf
    // stop at the first match.
    if (code.isEmpty() || Cards() == nullptr || RowOf(code) >= 0)
        return;
    QStringList contract;
    // Field 1 of a row is the code, field 0 the exchange and field 4 the price step:
    // "SHFE,rb2410,a,10,0.5" gives SHFE and 0.5. The loop does not stop at a match, so the last
    // matching row would win.
    for (const QString& row : library().contracts ? *library().contracts : QStringList())
        if (row.section(QLatin1Char(','), 1, 1).trimmed() == code)
            contract = row.split(QLatin1Char(','));
    const int row = Cards()->rowCount();
    Cards()->insertRow(row);
    // An unlisted contract still gets a card, with a blank exchange and step "1". The three "1"
    // values after it are buy, open and one lot; price and limits wait for a quote.
    const QStringList cells{
        code, contract.value(0).trimmed(), contract.value(4, "1").trimmed(), "1", "1", "1", "", "",
        ""};
    for (int column = 0; column < cells.size(); ++column)
        SetCell(row, column, cells[column]);
    // Done after the cells are filled, because the change of current cell runs ShowChosen, which
    // copies those cells into the form.
    Cards()->setCurrentCell(row, 0);
    // Asked for once the row exists, since QuoteArrived discards quotes for codes without a card.
    ModuleHostLink::instance().SendText(PluginService::SubscribeQuotes, code);
}

void QuoteArrived(const THqData& quote) {
    const int row = RowOf(QString::fromLatin1(
        quote.ContractCode, int(strnlen(quote.ContractCode, sizeof quote.ContractCode))));
    if (row < 0)
        return;
    // The price is taken from a quote only while the cell is empty, so later quotes do not replace
    // a price already there or one the user entered. A last price of zero leaves it empty, while
    // the limits follow every quote of the contract.
    if (Cell(row, Price).isEmpty() && quote.CurrentPrice > 0)
        SetCell(row, Price, QString::number(quote.CurrentPrice));
    SetCell(row, Up, QString::number(quote.UpLimitPrice));
    SetCell(row, Down, QString::number(quote.DownLimitPrice));
}

// The entry's values into the chosen card.
int TakeEntry() {
    // currentRow is -1 when no card is chosen, and that result tells Act to do nothing.
    const int row = Cards() ? Cards()->currentRow() : -1;
    if (row < 0)
        return -1;
    SetCell(row, Side, Child<QComboBox>("cbbBS")->currentIndex() == 1 ? "2" : "1");
    SetCell(row, OpenClose,
            QStringList{"1", "2", "4"}.value(Child<QComboBox>("cbbKP")->currentIndex()));
    const QString lots = Child<QLineEdit>("edtAmount")->text().trimmed();
    const QString price = Child<QLineEdit>("edtPrice")->text().trimmed();
    // An empty field leaves the cell alone. A card chosen before its first quote shows no price in
    // the form; if the quote then puts 3500 into the cell, pressing a button keeps 3500 instead of
    // erasing it.
    if (!lots.isEmpty())
        SetCell(row, Lots, lots);
    if (!price.isEmpty())
        SetCell(row, Price, price);
    return row;
}

void ShowChosen() {
    const int row = Cards() ? Cards()->currentRow() : -1;
    if (row < 0)
        return;
    Child<QComboBox>("cbbBS")->setCurrentIndex(Cell(row, Side) == QLatin1String("2") ? 1 : 0);
    // indexOf gives -1 for an unknown value, which max turns into the first item, "开仓". The list
    // must keep the order used in TakeEntry and in the combo box.
    Child<QComboBox>("cbbKP")->setCurrentIndex(
        std::max<int>(0, QStringList{"1", "2", "4"}.indexOf(Cell(row, OpenClose))));
    Child<QLineEdit>("edtAmount")->setText(Cell(row, Lots));
    Child<QLineEdit>("edtPrice")->setText(Cell(row, Price));
}

// Closable lots of the positions a card of `side` closes: today, older, total.
std::array<long long, 3> Closable(const QString& code, const QString& side) {
    std::array<long long, 3> lots{0, 0, 0};
    // Closing needs the opposite side: a sell card ("2") closes bought positions ("1"), and any
    // other side looks for "2".
    const std::string held = side == QLatin1String("2") ? "1" : "2";
    for (const auto& position : library().positions) {
        const auto value = [&](const char* name) {
            const auto found = position.find(name);
            return found == position.end() ? std::string() : found->second;
        };
        if (value("contract_code") != code.toStdString() || value("entrust_bs") != held)
            continue;
        const long long enable = std::atoll(value("enable_amount").c_str());
        // Today's share is capped by what can be closed. With 5 closable and 3 opened today the
        // result is 3 and 2; with 8 opened today it is 5 and 0, so the older part does not go
        // negative.
        const long long today = std::min(enable, std::atoll(value("today_open_amount").c_str()));
        lots[0] += today;
        lots[1] += enable - today;
        // The total adds the held lots, not the closable ones, so it can exceed the sum of the
        // other two.
        lots[2] += std::atoll(value("real_amount").c_str());
    }
    return lots;
}

void Act(int action) {
    // Runs first, so that the side used by Closable and the cells joined below already hold what
    // the form shows.
    const int row = TakeEntry();
    if (row < 0)
        return;
    std::array<long long, 3> closable{0, 0, 0};
    ModuleHostLink& link = ModuleHostLink::instance();
    if (action == 2) {
        // Emptied before the query, because a failed answer stores nothing; the closable lots are
        // then zero instead of those of an earlier query.
        library().positions.clear();
        link.Request(ServerFunction::QueryHolds,
                     StandIn::PackRow({{"fund_account", link.FundAccount().toStdString()},
                                       {"password", link.Password().toStdString()},
                                       {"request_num", "200"}}),
                     0);
        // Works only because the answer has been stored by the time Request returns; an
        // asynchronous query would count an empty list.
        closable = Closable(Cell(row, Code), Cell(row, Side));
    }
    QStringList card;
    for (int column = 0; column < ColumnCount; ++column)
        card << Cell(row, column);
    // The three counts are added for every action and are zero unless closing. A close might give
    // "rb2410|SHFE|1|2|2|3|3500|3800|3200|3|2|6": nine cells, then 3 today, 2 older and 6 in
    // total.
    for (const long long lots : closable)
        card << QString::number(lots);
    link.SendText(0, card.join(QLatin1Char('|')), action);
}

QWidget* MakeWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName(QStringLiteral("frmTradeCard"));
    auto* cards = new QTableWidget(0, ColumnCount, window);
    cards->setObjectName(QStringLiteral("grdCards"));
    cards->setHorizontalHeaderLabels(
        {"合约", "交易所", "最小变动", "买卖", "开平", "手数", "价格", "涨停", "跌停"});
    cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cards->setSelectionBehavior(QAbstractItemView::SelectRows);
    cards->verticalHeader()->hide();
    cards->horizontalHeader()->setDefaultSectionSize(64);
    auto* side = new QComboBox(window);
    side->setObjectName(QStringLiteral("cbbBS"));
    // The index is what gets stored: item 1 becomes side "2", so the order of these entries is
    // part of the card's meaning.
    side->addItems({QStringLiteral("买入"), QStringLiteral("卖出")});
    auto* kp = new QComboBox(window);
    kp->setObjectName(QStringLiteral("cbbKP"));
    kp->addItems({QStringLiteral("开仓"), QStringLiteral("平仓"), QStringLiteral("平今")});
    auto* lots = new QLineEdit(window);
    lots->setObjectName(QStringLiteral("edtAmount"));
    auto* price = new QLineEdit(window);
    price->setObjectName(QStringLiteral("edtPrice"));
    auto* entry = new QFormLayout;
    entry->addRow(QStringLiteral("买卖"), side);
    entry->addRow(QStringLiteral("开平"), kp);
    entry->addRow(QStringLiteral("手数"), lots);
    entry->addRow(QStringLiteral("价格"), price);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(entry);
    const struct {
        const char* name;
        const char* caption;
        int action;
    } kButtons[] = {{"btnFill", "填单", 0}, {"btnSend", "下单", 1}, {"btnClose", "平仓", 2}};
    for (const auto& button : kButtons) {
        auto* push = new QPushButton(QString::fromUtf8(button.caption), window);
        push->setObjectName(QString::fromLatin1(button.name));
        // Copied into a local so that the lambda holds the number itself; the click comes long
        // after this table of buttons has gone out of scope.
        const int action = button.action;
        QObject::connect(push, &QPushButton::clicked, window, [action] { Act(action); });
        buttons->addWidget(push);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cards, 1);
    layout->addLayout(buttons);
    // The signal also fires when the current cell moves within one row, and the form is then
    // reloaded from the card, replacing typed values that no button has stored yet.
    QObject::connect(cards, &QTableWidget::currentCellChanged, window, [] { ShowChosen(); });
    return window;
}

} // namespace

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    return ModuleHostLink::instance().LoadWindow(parent, moduleName, "TradeCard", userInfo,
                                                 initParam, library().window, &MakeWindow);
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
    case PluginCommand::ListAddress:
        // Only a list sent with flag 0 is taken as the contract list; others leave the pointer
        // unchanged.
        if (flag == 0)
            library().contracts = static_cast<const QStringList*>(data);
        break;
    case 0: {
        // The text is taken out of the host's buffer here, so the lambda carries its own value to
        // the UI thread. Empty text is dropped by AddCard.
        const QString text = StandIn::TextOf(data, length).trimmed();
        StandIn::RunOnUi(library().window, [text] { AddCard(text); });
        break;
    }
    case PluginCommand::Quote:
        if (THqData quote; StandIn::QuoteOf(data, length, quote))
            StandIn::RunOnUi(library().window, [quote] { QuoteArrived(quote); });
        break;
    case ServerFunction::QueryHolds:
        // The synchronous query's answer, on the library's thread inside its request.
        if (flag == 0 && data != nullptr && length > 0)
            library().positions =
                StandIn::Rows(std::string(static_cast<const char*>(data), length));
        break;
    default:
        break;
    }
    return true;
}
