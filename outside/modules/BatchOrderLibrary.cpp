/*
 * A window gathers futures order lines in a grid and sends them in one go; the grid cells
 * themselves are the store the orders are built from. AddLine has the host complete the contract
 * and appends a line, and SendAll later turns the unsent lines into requests. What the host sends
 * enters through DllModuleDeal, which passes window work to the UI thread but writes the contract
 * answer directly, because AddLine reads it as soon as its request returns. Order answers are
 * matched to lines by their place in the awaiting queue, so they have to come in sending order and
 * rows have to keep their index.
 */
#include <atomic>
#include <cstring>
#include <deque>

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

// The stand-in batch-order library ("BatchOrder"). Its documented behaviour: "添加" asks
// the host for the contract's margin row (-2020), adds a line "未发送" and asks for its
// quotes (-2014); "批量下单" sends every unsent line as function 1004 (fund_account,
// password, contract_code, entrust_bs, futures_direction, futu_entrust_price,
// entrust_amount, hedge_type "0", op_entrust_way) asynchronously, and each answer puts
// "已委托，委托号：" and the number, or "委托失败：" and the error text, into its line.
// Quotes fill the lines' last price; a quote text (-2004) fills the entry.
namespace {

// The values are the grid's column indices, so their order must match the header labels in
// MakeWindow. ColumnCount stays last because it sizes the table.
enum Column { Code, Exchange, Side, OpenClose, Price, Lots, Last, Status, ColumnCount };

struct BatchLibrary {
    // QPointer turns null when the widget is destroyed, which is what Child tests before it
    // searches.
    QPointer<QWidget> window;
    std::deque<int> awaiting; // lines whose order answer is due, in sending order
    // Passes the host's reply from DllModuleDeal to AddLine, which empties it before asking.
    QString contractAnswer;
    // Starts as true, so orders can be sent before the host has reported any link state.
    bool tradeUp = true;
    // Lines in the grid, read on the host's threads: with none, a quote has nothing to
    // fill and needs no trip to the UI thread.
    std::atomic<int> lineCount{0};
};

BatchLibrary& library() {
    static BatchLibrary state;
    return state;
}

// Finds a widget by the object name given in MakeWindow, so the two spellings must agree. Several
// callers use the result unchecked: a renamed widget or a missing window would make them
// dereference null.
template <class T> T* Child(const char* name) {
    return library().window ? library().window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QTableWidget* Lines() {
    return Child<QTableWidget>("grdBatch");
}

void ShowState(const QString& text) {
    if (QLabel* label = Child<QLabel>("lblState"))
        label->setText(text);
}

// The table owns the new item and deletes the one it replaces, so a pointer to an item must not be
// kept across this call.
void SetCell(int row, int column, const QString& text) {
    Lines()->setItem(row, column, new QTableWidgetItem(text));
}

// A cell without an item reads as empty text. The last price is such a cell until the first quote,
// since AddLine leaves it unset.
QString Cell(int row, int column) {
    const QTableWidgetItem* item = Lines()->item(row, column);
    return item ? item->text() : QString();
}

void AddLine() {
    const QString typed = Child<QLineEdit>("edtCode")->text().trimmed();
    bool priceOk = false;
    bool lotsOk = false;
    const double price = Child<QLineEdit>("edtPrice")->text().toDouble(&priceOk);
    const int lots = Child<QLineEdit>("edtAmount")->text().toInt(&lotsOk);
    // Empty, unparsable, zero or negative input ends here, before the host is asked or a row
    // exists.
    if (typed.isEmpty() || !priceOk || price <= 0 || !lotsOk || lots <= 0) {
        ShowState(QStringLiteral("请输入合约、价格和数量"));
        return;
    }
    // Cleared first, so that without a reply the previous contract's answer is not taken for this
    // one. The reply has to arrive inside SendText, because it is read straight afterwards.
    library().contractAnswer.clear();
    ModuleHostLink::instance().SendText(PluginService::QuoteOfContract, typed);
    // The first field is the exchange and the second the code: "SHFE,rb2410,..." gives SHFE and
    // rb2410. With no reply the split yields fewer than two fields, so the typed code is kept and
    // the exchange stays blank.
    const QStringList row = library().contractAnswer.split(QLatin1Char(','));
    const QString code = row.size() > 1 ? row[1].trimmed() : typed;
    const int line = Lines()->rowCount();
    Lines()->insertRow(line);
    // Raised before the quotes are subscribed below; with the count still at zero, DllModuleDeal
    // would drop the first quote.
    ++library().lineCount;
    SetCell(line, Code, code);
    SetCell(line, Exchange, row.size() > 1 ? row[0].trimmed() : QString());
    SetCell(line, Side,
            Child<QComboBox>("cbbBS")->currentIndex() == 1 ? QStringLiteral("卖出")
                                                           : QStringLiteral("买入"));
    SetCell(line, OpenClose,
            QStringList{"开仓", "平仓", "平今"}.value(Child<QComboBox>("cbbKP")->currentIndex()));
    SetCell(line, Price, Child<QLineEdit>("edtPrice")->text().trimmed());
    // The lots are written back from the parsed number, so "007" becomes "7", while the price
    // keeps its typed digits and is sent as that text.
    SetCell(line, Lots, QString::number(lots));
    SetCell(line, Status, QStringLiteral("未发送"));
    ModuleHostLink::instance().SendText(PluginService::SubscribeQuotes, code);
    ShowState(QStringLiteral("已添加：") + code);
}

void SendAll() {
    if (!library().tradeUp) {
        ShowState(QStringLiteral("交易服务器断开连接"));
        return;
    }
    ModuleHostLink& link = ModuleHostLink::instance();
    int sent = 0;
    for (int row = 0; row < Lines()->rowCount(); ++row) {
        // The status text decides what is sent. A line leaves this state when it is sent and
        // nothing here puts it back, so a second click skips it, even after a failed order.
        if (Cell(row, Status) != QStringLiteral("未发送"))
            continue;
        const QString side = Cell(row, Side) == QStringLiteral("卖出") ? "2" : "1";
        // Both lists are matched by position: "平今" is at index 2 and becomes "4". A text not in
        // the list gives index -1 and falls back to "1".
        const QString kp = QStringList{"1", "2", "4"}.value(
            QStringList{"开仓", "平仓", "平今"}.indexOf(Cell(row, OpenClose)), "1");
        // The status and the queue entry are set before the request, so that an answer finds its
        // row waiting and its result is not overwritten by "已发送".
        SetCell(row, Status, QStringLiteral("已发送"));
        library().awaiting.push_back(row);
        link.Request(ServerFunction::PlaceEntrust,
                     StandIn::PackRow({{"fund_account", link.FundAccount().toStdString()},
                                       {"password", link.Password().toStdString()},
                                       {"contract_code", Cell(row, Code).toStdString()},
                                       {"entrust_bs", side.toStdString()},
                                       {"futures_direction", kp.toStdString()},
                                       {"futu_entrust_price", Cell(row, Price).toStdString()},
                                       {"entrust_amount", Cell(row, Lots).toStdString()},
                                       {"hedge_type", "0"},
                                       {"op_entrust_way", link.EntrustWay().toStdString()}}),
                     1);
        ++sent;
    }
    ShowState(QStringLiteral("已发送%1笔").arg(sent));
}

void OrderAnswered(int returnCode, const std::string& body) {
    if (library().awaiting.empty() || Lines() == nullptr)
        return;
    // The oldest waiting row takes this answer, whether it succeeded or failed. If rows 0 and 2
    // were sent, the first answer goes to row 0 and the second to row 2; an answer that did not
    // pop its row would shift the later ones.
    const int row = library().awaiting.front();
    library().awaiting.pop_front();
    const auto fields = StandIn::FirstRow(body);
    // A field absent from the answer reads as empty text, leaving just the fixed part of the
    // status.
    const auto value = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? QString() : QString::fromStdString(found->second);
    };
    SetCell(row, Status,
            returnCode == 0 ? QStringLiteral("已委托，委托号：") + value("entrust_no")
                            : QStringLiteral("委托失败：") + value("error_info"));
}

void QuoteArrived(const THqData& quote) {
    // strnlen bounds the read by the array's size, so a code that fills the array without a
    // terminating zero is not read past its end.
    const QString code =
        QString::fromLatin1(quote.ContractCode,
                            int(strnlen(quote.ContractCode, sizeof quote.ContractCode)))
            .trimmed();
    // The loop goes on after a match, because the same contract may stand in several lines.
    for (int row = 0; Lines() && row < Lines()->rowCount(); ++row)
        if (Cell(row, Code) == code)
            SetCell(row, Last, QString::number(quote.CurrentPrice));
}

// The fields are code;side;price: "rb2410;2;3500" sets the code, selects "卖出" and enters 3500. A
// side other than "2" selects "买入", a missing price empties the field, and text without a code
// changes nothing. Open-close and lots keep their values.
void FillFromQuoteText(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.value(0).trimmed().isEmpty() || !library().window)
        return;
    Child<QLineEdit>("edtCode")->setText(fields.value(0).trimmed());
    Child<QComboBox>("cbbBS")->setCurrentIndex(fields.value(1) == QLatin1String("2") ? 1 : 0);
    Child<QLineEdit>("edtPrice")->setText(fields.value(2).trimmed());
}

QWidget* MakeWindow(QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName(QStringLiteral("frmBatchOrder"));
    auto* entry = new QFormLayout;
    const auto edit = [window](const char* name) {
        auto* line = new QLineEdit(window);
        line->setObjectName(QString::fromLatin1(name));
        return line;
    };
    auto* side = new QComboBox(window);
    side->setObjectName(QStringLiteral("cbbBS"));
    // AddLine and FillFromQuoteText work with the index, 1 being "卖出", so the order of these items
    // matters.
    side->addItems({QStringLiteral("买入"), QStringLiteral("卖出")});
    auto* kp = new QComboBox(window);
    kp->setObjectName(QStringLiteral("cbbKP"));
    kp->addItems({QStringLiteral("开仓"), QStringLiteral("平仓"), QStringLiteral("平今")});
    entry->addRow(QStringLiteral("合约"), edit("edtCode"));
    entry->addRow(QStringLiteral("买卖"), side);
    entry->addRow(QStringLiteral("开平"), kp);
    entry->addRow(QStringLiteral("价格"), edit("edtPrice"));
    entry->addRow(QStringLiteral("手数"), edit("edtAmount"));
    auto* add = new QPushButton(QStringLiteral("添加"), window);
    add->setObjectName(QStringLiteral("btnAdd"));
    auto* sendAll = new QPushButton(QStringLiteral("批量下单"), window);
    sendAll->setObjectName(QStringLiteral("btnSendAll"));
    auto* state = new QLabel(window);
    state->setObjectName(QStringLiteral("lblState"));
    // Keeps QLabel from interpreting a typed contract code that looks like markup as rich text.
    state->setTextFormat(Qt::PlainText);
    auto* left = new QVBoxLayout;
    left->addLayout(entry);
    left->addWidget(add);
    left->addWidget(sendAll);
    left->addWidget(state);
    left->addStretch();
    auto* lines = new QTableWidget(0, ColumnCount, window);
    lines->setObjectName(QStringLiteral("grdBatch"));
    lines->setHorizontalHeaderLabels(
        {"合约", "交易所", "买卖", "开平", "价格", "手数", "最新价", "状态"});
    // Cells are read back as order data, so they change through the code and not by typing in the
    // grid.
    lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines->verticalHeader()->hide();
    lines->horizontalHeader()->setDefaultSectionSize(64);
    lines->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left);
    layout->addWidget(lines, 1);
    // With the window as context object, the connection ends when the window is destroyed.
    QObject::connect(add, &QPushButton::clicked, window, [] { AddLine(); });
    QObject::connect(sendAll, &QPushButton::clicked, window, [] { SendAll(); });
    return window;
}

} // namespace

VELONTRA_PLUGIN_EXPORT std::uint64_t LoadDLLModule(QWidget* parent, const char* moduleName,
                                                   PluginUserInfo* userInfo,
                                                   TDLLInitParam* initParam) {
    return ModuleHostLink::instance().LoadWindow(parent, moduleName, "BatchOrder", userInfo,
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
    case PluginService::ShowEntrustPage: // after binding: every quote the host has
        ModuleHostLink::instance().SendText(PluginService::SubscribeQuotes,
                                            QStringLiteral("canrecv"));
        break;
    case PluginService::QuoteOfContract: // the answer of the library's own -2020
        library().contractAnswer = StandIn::TextOf(data, length);
        break;
    case PluginCommand::TradeLinkState: {
        // Only the value 1 counts as connected. The flag is set through RunOnUi like the window
        // work, as SendAll reads it from a button click.
        const bool up = flag == 1;
        StandIn::RunOnUi(library().window, [up] { library().tradeUp = up; });
        break;
    }
    case PluginCommand::Quote:
        // The count is tested first, so that with an empty grid a quote is not even decoded.
        if (THqData quote; library().lineCount.load() > 0 && StandIn::QuoteOf(data, length, quote))
            StandIn::RunOnUi(library().window, [quote] { QuoteArrived(quote); });
        break;
    case PluginCommand::FillQuote: {
        const QString text = StandIn::TextOf(data, length);
        StandIn::RunOnUi(library().window, [text] { FillFromQuoteText(text); });
        break;
    }
    case ServerFunction::PlaceEntrust: {
        // The bytes are copied because the lambda may run after the host's buffer is gone. Null
        // data or a length of zero or less gives an empty body, and the answer still takes its row
        // off the queue.
        std::string body(static_cast<const char*>(data), data && length > 0 ? length : 0);
        const int returnCode = static_cast<int>(flag);
        StandIn::RunOnUi(library().window, [body, returnCode] { OrderAnswered(returnCode, body); });
        break;
    }
    default:
        break;
    }
    return true;
}
