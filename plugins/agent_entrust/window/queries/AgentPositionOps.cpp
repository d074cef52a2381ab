/*
 * Turns the current row of the holdings grid into orders, either locking the position, closing it,
 * or closing it and opening the opposite side. Each click handler reads the row, asks the query
 * page for its single client, may run a modal dialog, then sends through the order role. While the
 * lock dialog is open, a member pointer leads server answers to it, and the dialog's own queries
 * use the account stored when it was opened. Reversals pass a common gate and share one routine,
 * steered by a mode flag, which either parks the reopening as pending records or sends it straight
 * after the closes.
 */
#include "AgentPositionOps.h"

#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "AgentEntrustMonitor.h"
#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "AgentPendingOrders.h"
#include "AgentQueryPage.h"
#include "AgentWindowControls.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ContractQuoteRecord.h"
#include "ControlTag.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "IAgentHost.h"
#include "IAgentNotices.h"
#include "IAgentOrders.h"
#include "IAgentRequests.h"
#include "IAgentTexts.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TfrmHoldDone.h"
#include "TfrmLockHold.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

// Goes through translation kind '0', used here for messages, captions and log texts. The words
// matched against grid cells use kind '2' instead, so the two helpers are not interchangeable.
QString AgentPositionTr(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// Looks the column up by name, so the grid's column order does not matter. A missing column, row 0
// or a row past the end yields an empty string, which callers treat as "no position selected" and
// leave without a message.
QString AgentPositionCell(const StringGrid& grid, const char* name, int row) {
    const int column = grid.columnByName(QString::fromLatin1(name));
    return column < 0 || row < 1 || row >= grid.rowCount() ? QString()
                                                           : grid.cell(column, row).trimmed();
}

// The side and hedge cells of the grid are compared with this result, so it has to produce the
// same wording the grid was filled with; a different translation kind would make a long position
// look short.
QString AgentPositionWord(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// Takes the field as an array reference so that its size N travels with it; a plain char pointer
// will not compile here.
template <std::size_t N> QString QuoteText(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// Ten-thousandths of a price text; 0 when it is none.
long long Units(const QString& text) {
    // Whole numbers avoid comparing floating-point prices: "3512.5" becomes 35125000 and a step of
    // 0.2 becomes 2000. Rounding, rather than truncating, keeps a product such as 1999.9999 at
    // 2000.
    return std::llround(text.trimmed().toDouble() * 10000);
}

// "0.###": at most three decimals, no trailing zeros.
QString AgentPositionShortPrice(double value) {
    // The fixed format always contains a decimal point, so the loop below stops there at the
    // latest and cannot eat zeros of the whole part: "3500.000" becomes "3500." and then "3500",
    // while "3512.500" becomes "3512.5".
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value such as -0.0001 prints as "-0.000" and is cut down to "-0", which is
    // turned into a plain zero.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::string Std(const QString& text) {
    return text.trimmed().toStdString();
}

// The field-4 price step of the contract's line in the host's contract list.
double PriceStepOfContract(const QStringList& contracts, const QString& code) {
    // The commas around the code force a match on a whole field, so a code that is only the
    // beginning of another one does not match. They also mean that the code is found only between
    // two commas, not as a line's first or last field.
    const QString key = QLatin1Char(',') + code.trimmed().toUpper() + QLatin1Char(',');
    for (const QString& line : contracts) {
        if (!line.toUpper().contains(key))
            continue;
        bool ok = false;
        // Sections count from zero, so this is the fifth comma-separated field. The first matching
        // line decides: if its step is not a number the result is 0, and later lines are not
        // tried.
        const double step = line.section(QLatin1Char(','), 4, 4).trimmed().toDouble(&ok);
        return ok ? std::round(step * 10000) / 10000 : 0;
    }
    return 0;
}

// Stops typing only; the text can still be set and read by code, which the market reversal relies
// on when it takes its price back from the edit.
void PrepareReadOnly(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setStyleSheet(QStringLiteral("background-color: palette(button);"));
}

} // namespace

// The role pointers are dereferenced at once and kept as references, so they must be set
// beforehand and outlive this object. The window becomes the Qt parent and therefore deletes it.
// Menu entries and strip buttons lead to the same handlers, so a check placed in a handler covers
// both.
AgentPositionOps::AgentPositionOps(const AgentPageRoles& roles, AgentEntrustMonitor& monitor,
                                   const AgentQueryPage& queryPage)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls), host_(*roles.host),
      model_(*roles.model), records_(*roles.records), requests_(*roles.requests),
      orders_(*roles.orders), notices_(*roles.notices), texts_(*roles.texts), monitor_(monitor),
      queryPage_(queryPage) {
    connect(controls_.mniLockHold, &QAction::triggered, this, [this] { mniLockHoldClick(); });
    connect(controls_.mniQuickDrop, &QAction::triggered, this, [this] { mniQuickDropClick(); });
    connect(controls_.mniDropOpen, &QAction::triggered, this, [this] { mniDropOpenClick(); });
    connect(controls_.mniQuickDropOpen, &QAction::triggered, this,
            [this] { mniQuickDropOpenClick(); });
    connect(controls_.btnLockHold, &QPushButton::clicked, this, [this] { mniLockHoldClick(); });
    connect(controls_.btnQuickDrop, &QPushButton::clicked, this, [this] { mniQuickDropClick(); });
    connect(controls_.btnDropOpen, &QPushButton::clicked, this, [this] { mniDropOpenClick(); });
    connect(controls_.btnQuickDropOpen, &QPushButton::clicked, this,
            [this] { mniQuickDropOpenClick(); });
    // The English strip has no room for the lock; the popup entry stays for it.
    if (EnglishChosen())
        controls_.btnLockHold->hide();
}

// Runs the lock dialog for the current row and turns its fields into one or more orders. Nothing
// is sent unless the dialog ends with its Ok result, and an empty TotalEnable cell ends the click
// silently, whereas zero lots bring a warning.
void AgentPositionOps::mniLockHoldClick() {
    const StringGrid& grid = *controls_.AdvGridQueryHold;
    const int row = grid.currentRow();
    const QString total = AgentPositionCell(grid, "TotalEnable", row);
    if (total.isEmpty())
        return;
    if (total.toLongLong() <= 0) {
        MessageBoxService::current().show(&window_, AgentPositionTr("当前合约无可用仓位！"),
                                          AgentPositionTr("操作提示"), MessageButtons::Ok,
                                          MessageIcon::Warning);
        return;
    }
    // The rows are those of the query client; with no single client there is no owner.
    lockAccount_ = queryPage_.SingleClient();
    if (lockAccount_.isEmpty())
        return;
    TfrmLockHold dialog(*this);
    // The dialog lives on this stack frame. The pointer lets OnHoldings and OnContract reach it
    // during the modal loop and must be cleared as soon as that loop ends, before any return, or a
    // later answer would touch a destroyed dialog.
    lockHold_ = &dialog;
    dialog.edtEntrustCode->setText(AgentPositionCell(grid, "ContractCode", row));
    ControlTag::setHint(dialog.edtEntrustCode, AgentPositionCell(grid, "ExchType", row));
    dialog.edtFutuAccount->setText(AgentPositionCell(grid, "FutuAccount", row));
    const int result = RunDialog(dialog);
    lockHold_ = nullptr;
    if (result != TfrmLockHold::ResultOk)
        return;

    const std::string account = lockAccount_.toStdString();
    // Side and open/close codes are read from the hints of their edits, because the visible text
    // is a translated word. Code "1" is buy and "2" is sell.
    const QString side = ControlTag::hint(dialog.edtEntrustBS);
    OrderInput order{};
    FixedText::write(order.fund_account, account);
    FixedText::write(order.password, model_.ClientPassword(account));
    FixedText::write(order.contract_code, dialog.edtEntrustCode->text().trimmed().toStdString());
    FixedText::write(order.entrust_bs, side.toStdString());
    FixedText::write(order.futures_direction, ControlTag::hint(dialog.edtEntrustKP).toStdString());
    FixedText::write(order.futu_entrust_price,
                     dialog.edtEntrustPrice->text().trimmed().toStdString());
    FixedText::write(order.entrust_amount, dialog.edtEntrustAmount->text().trimmed().toStdString());
    FixedText::write(order.hedge_type, dialog.chkHedge->isChecked() ? "1" : "0");
    FixedText::write(order.futures_account, dialog.edtFutuAccount->text().trimmed().toStdString());
    // Only a close splits; a lock by opening sends the order as it is.
    const long long today =
        side == QLatin1String("1") ? dialog.TodaySellOpen() : dialog.TodayBuyOpen();
    const std::vector<OrderInput> orders =
        FixedText::readTrimmed(order.futures_direction) == "2"
            ? ExchangeRules::CloseOrders(ControlTag::hint(dialog.edtEntrustCode), order, today)
            : std::vector<OrderInput>{order};
    notices_.HostLog(AgentPositionTr("即将进行锁仓操作").toStdString(), 0);
    for (const OrderInput& sent : orders)
        orders_.SendSingleOrder(sent);
}

// The result tells the caller whether the dialog took the answer. False means that no lock dialog
// is visible and that the reader was left untouched.
bool AgentPositionOps::OnHoldings(TBizUnpacker& reader) {
    if (!lockHold_ || !lockHold_->isVisible())
        return false;
    lockHold_->FillHoldings(reader);
    return true;
}

bool AgentPositionOps::LockDialogExists() const {
    return lockHold_ != nullptr;
}

// Unlike OnHoldings this needs only an existing dialog, not a visible one. Best prices stay text,
// while step and limits become numbers, with 0 for an empty or unreadable field.
bool AgentPositionOps::OnContract(TBizUnpacker& reader) {
    if (!lockHold_)
        return false;
    const auto field = [&reader](const char* name) {
        return QString::fromStdString(AnswerText::TrimmedField(reader, name));
    };
    TfrmLockHold::ContractValues values;
    values.bestAsk = field("sale_low_price");
    values.bestBid = field("buy_high_price");
    values.priceStep = field("futu_price_step").toDouble();
    values.upLimit = field("uplimited_price").toDouble();
    values.downLimit = field("downlimited_price").toDouble();
    values.exchange = field("futu_exch_type");
    lockHold_->ApplyContract(values, true);
    return true;
}

void AgentPositionOps::QueryHoldings(const QString& code, bool byHedge,
                                     const QString& tradingCode) {
    const std::string account = lockAccount_.toStdString();
    const std::string password = model_.ClientPassword(account);
    // The packing lambda captures the local strings by reference, so it has to run before
    // SendRequest returns; queuing it for later would leave it with dangling references.
    requests_.SendRequest(
        ServerFunction::QueryHolds, 1, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackPositions(packer, source, account, password, std::string(),
                                        code.trimmed().toStdString(), byHedge,
                                        tradingCode.trimmed().toStdString());
        });
}

void AgentPositionOps::CheckContract(const QString& code) {
    const std::string account = lockAccount_.toStdString();
    const std::string password = model_.ClientPassword(account);
    // The owner value marks the check as the lock dialog's, separating it from contract checks
    // requested elsewhere.
    requests_.CheckContract(ContractCheckOwners::Owner::LockDialog, code.trimmed().toStdString(),
                            account, password);
}

bool AgentPositionOps::TradeLinkDown() const {
    return requests_.TradeLinkDown();
}

QString AgentPositionOps::FormatPriceByStep(const QString& code, double price, double step) const {
    // The text role takes step before price, the reverse of this method's own parameters; both are
    // doubles, so the compiler would not notice a swap. The calls in this code pass 0 as the step.
    return QString::fromStdString(texts_.FormatPriceByStep(code.toStdString(), step, price));
}

std::uint32_t AgentPositionOps::TickCount() const {
    // The timer starts on the first call and is shared by later ones, so a value is meaningful
    // only when compared with another from this method, not as a time of day.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0: the dialog takes 0 for "no refresh yet".
    return static_cast<std::uint32_t>(clock.elapsed()) + 1;
}

bool AgentPositionOps::LockDialogShown() const {
    return lockHold_ && lockHold_->isVisible();
}

// When ExecDialog is set it replaces the modal loop and supplies the result code, so dialogs
// should be run through here and not by calling exec directly.
int AgentPositionOps::RunDialog(QDialog& dialog) {
    return ExecDialog ? ExecDialog(dialog) : dialog.exec();
}

void AgentPositionOps::Warn(const char* text, const char* caption) {
    MessageBoxService::current().show(&window_, AgentPositionTr(text), AgentPositionTr(caption),
                                      MessageButtons::Ok, MessageIcon::Warning);
}

// The host receives the address of the caller's record as an integer and has to fill it before
// Send returns. The record is reset first and success is judged by its exchange type, so an old
// quote cannot pass for a new one.
bool AgentPositionOps::FetchQuote(const QString& code, ContractQuoteRecord& quote) const {
    quote = ContractQuoteRecord{};
    const std::string text = code.trimmed().toStdString();
    host_.Send(text.c_str(), reinterpret_cast<std::intptr_t>(&quote), PluginService::CheckContract,
               0);
    return !FixedText::readTrimmed(quote.futu_exch_type).empty();
}

// Closes the whole available position of the current row. Link, lots, client and quote are checked
// in that order, before anything is shown for confirmation, and a failure at any of them sends
// nothing.
void AgentPositionOps::mniQuickDropClick() {
    if (requests_.TradeLinkDown()) {
        Warn("交易服务器断开连接，请稍候重试！", "操作提示");
        return;
    }
    const StringGrid& grid = *controls_.AdvGridQueryHold;
    const int row = grid.currentRow();
    const QString total = AgentPositionCell(grid, "TotalEnable", row);
    if (total.isEmpty())
        return;
    if (total.toLongLong() <= 0) {
        Warn("当前合约无可用仓位！", "操作提示");
        return;
    }
    const QString account = queryPage_.SingleClient();
    if (account.isEmpty())
        return;
    const QString code = AgentPositionCell(grid, "ContractCode", row);
    ContractQuoteRecord quote;
    if (!FetchQuote(code, quote)) {
        Warn("获取合约当前价格失败!", "操作提示");
        return;
    }
    const bool noMarket = !ExchangeRules::TakesMarketOrders(QuoteText(quote.futu_exch_type));
    // Prices are compared as text here. With a best price of "0.000" the last price is taken, so a
    // best of "0.000" and a last of "3510.000" give "3510.000".
    const auto bestOr = [&](const QString& best, const QString& limit) {
        const QString zero = QStringLiteral("0.000");
        QString price = best == zero ? QuoteText(quote.futu_last_price) : best;
        return price == zero && noMarket ? limit : price;
    };
    const QString exchange = AgentPositionCell(grid, "ExchType", row);
    // A long position is closed by selling, code "2", at the best bid; a short one by buying, code
    // "1", at the best ask.
    const bool longSide = AgentPositionCell(grid, "EntrustBS", row) == AgentPositionWord("买入");
    const QString side = longSide ? QStringLiteral("2") : QStringLiteral("1");
    const QString price =
        longSide ? bestOr(QuoteText(quote.buy_high_price), QuoteText(quote.uplimited_price))
                 : bestOr(QuoteText(quote.sale_low_price), QuoteText(quote.downlimited_price));
    const bool hedge = AgentPositionCell(grid, "HedgeType", row) == AgentPositionWord("套保");
    const QString tradingCode = AgentPositionCell(grid, "FutuAccount", row);

    // This dialog only asks for consent. Price and amount are read-only, and the order below is
    // built from the values gathered above, so nothing is read back from the dialog except its
    // result.
    if (records_.QuickDropNeedConfirm()) {
        TfrmHoldDone dialog(*this, &window_);
        ControlTag::setHint(&dialog, AgentPositionTr("快捷平仓"));
        dialog.edtEntrustCode->setText(code);
        dialog.edtFutuAccount->setText(tradingCode);
        dialog.edtEntrustPrice->setText(FormatPriceByStep(code, price.toDouble(), 0));
        PrepareReadOnly(dialog.edtEntrustPrice);
        dialog.edtEntrustAmount->setText(total);
        ControlTag::setHint(dialog.edtEntrustAmount, total);
        PrepareReadOnly(dialog.edtEntrustAmount);
        dialog.edtEntrustBS->setText(AgentPositionWord(longSide ? "卖出" : "买入"));
        ControlTag::setTag(dialog.edtEntrustBS, side.toInt());
        dialog.edtEntrustKP->setText(AgentPositionWord("平仓"));
        dialog.SetContractValues(Units(QuoteText(quote.uplimited_price)),
                                 Units(QuoteText(quote.downlimited_price)), 0);
        if (RunDialog(dialog) != TfrmHoldDone::ResultOk)
            return;
    }

    OrderInput order{};
    FixedText::write(order.fund_account, Std(account));
    FixedText::write(order.password, model_.ClientPassword(Std(account)));
    FixedText::write(order.contract_code, Std(code));
    FixedText::write(order.futures_account, Std(tradingCode));
    FixedText::write(order.entrust_bs, Std(side));
    FixedText::write(order.futu_entrust_price, Std(price));
    FixedText::write(order.hedge_type,
                     hedge && ExchangeRules::ClosesCarryHedge(exchange) ? "1" : "0");
    // One order record is reused for all legs. Only the open/close code and the lots change
    // between sends; account, side, price and hedge flag stay as filled above.
    const auto send = [&](const QString& openClose, const QString& lots) {
        FixedText::write(order.futures_direction, Std(openClose));
        FixedText::write(order.entrust_amount, Std(lots));
        orders_.SendSingleOrder(order);
    };
    // The split needs today's lots, older lots and the available total, since an exchange may want
    // them closed under different codes. Each leg brings its own code and lots.
    for (const ExchangeRules::CloseLeg& leg : ExchangeRules::WholePositionClose(
             exchange, AgentPositionCell(grid, "TodayOpen", row).toLongLong(),
             AgentPositionCell(grid, "HisOpen", row).toLongLong(), total.toLongLong()))
        send(leg.kp, QString::number(leg.lots));
}

// Gate for both reversals. A disabled feature is refused silently, while an unconfirmed bill or a
// lost link is explained to the user. The bill matters here because a reversal also opens a
// position, which the plain quick close does not.
bool AgentPositionOps::ReverseAllowed(const char* caption) {
    if (!records_.ReverseButtonsEnabled())
        return false;
    if (records_.BillBlocksOpening()) {
        Warn("帐单尚未确认！", caption);
        return false;
    }
    if (requests_.TradeLinkDown()) {
        Warn("交易服务器断开连接，请稍候重试！", "操作提示");
        return false;
    }
    return true;
}

void AgentPositionOps::mniDropOpenClick() {
    if (!ReverseAllowed("反向开仓"))
        return;
    reverseOpen_ = true;
    RunReverseOperation();
    reverseOpen_ = false;
}

void AgentPositionOps::mniQuickDropOpenClick() {
    if (!ReverseAllowed("市价反手"))
        return;
    // Selects the market variant for the shared routine. It is reset after the call, so every
    // early return inside that routine is covered too.
    marketReverse_ = true;
    RunReverseOperation();
    marketReverse_ = false;
}

// Closes the row's position and arranges an opening of the same lots on the same side. Selling 5
// to close a long of 5 and then selling 5 more leaves a short of 5, which is why one side code
// serves both steps.
void AgentPositionOps::RunReverseOperation() {
    const StringGrid& grid = *controls_.AdvGridQueryHold;
    const int row = grid.currentRow();
    const QString code = AgentPositionCell(grid, "ContractCode", row);
    if (code.isEmpty())
        return;
    const QString total = AgentPositionCell(grid, "TotalEnable", row);
    if (total.toLongLong() <= 0) {
        Warn("当前合约无可用仓位！", "操作提示");
        return;
    }
    // Copied once so that the mode stays the same through the event processing and the modal
    // dialog further down.
    const bool market = marketReverse_;
    // The same number is used to look for a waiting reversal and to create its records, so both
    // uses must agree or the duplicate check would miss them.
    const int kind = market ? 4 : 3;
    const char* name = market ? "市价反手" : "反向开仓";
    const bool longSide = AgentPositionCell(grid, "EntrustBS", row) == AgentPositionWord("买入");
    const QString side = longSide ? QStringLiteral("2") : QStringLiteral("1");
    const QString account = queryPage_.SingleClient();
    if (account.isEmpty())
        return;
    AgentPendingOrders& pending = monitor_.Pending();
    // Refuses a second reversal of the same kind, account, contract and side while one is waiting.
    // This routine adds such records only in mode 0.
    if (pending.ReverseWaiting(kind, Std(account), Std(code), Std(side))) {
        MessageBoxService::current().show(
            &window_,
            AgentPositionTr(market ? "该笔持仓正在进行[市价反手]操作,请稍候再试!"
                                   : "该笔持仓正在进行[反向开仓]操作,请稍候再试!"),
            AgentPositionTr(name), MessageButtons::Ok, MessageIcon::None);
        return;
    }
    const QString exchange = AgentPositionCell(grid, "ExchType", row);
    const QString tradingCode = AgentPositionCell(grid, "FutuAccount", row);
    const bool hedgePosition =
        AgentPositionCell(grid, "HedgeType", row) == AgentPositionWord("套保");

    OrderInput close{};
    FixedText::write(close.fund_account, Std(account));
    FixedText::write(close.password, model_.ClientPassword(Std(account)));
    FixedText::write(close.contract_code, Std(code));
    FixedText::write(close.futures_account, Std(tradingCode));
    FixedText::write(close.entrust_bs, Std(side));

    // Built even if no confirmation is wanted, because its edits carry the price and lots that the
    // order reads back after the confirmation step.
    TfrmHoldDone dialog(*this, &window_);
    dialog.edtEntrustCode->setText(code);
    ControlTag::setHint(dialog.edtEntrustCode, exchange);
    dialog.SetContractValues(0, 0, 0);
    dialog.edtFutuAccount->setText(tradingCode);
    dialog.edtEntrustBS->setText(AgentPositionWord(longSide ? "卖出" : "买入"));
    ControlTag::setTag(dialog.edtEntrustBS, side.toInt());
    dialog.chkHedge->setChecked(false);
    dialog.chkHedge->hide();
    dialog.edtEntrustAmount->setText(total);
    ControlTag::setHint(dialog.edtEntrustAmount, total);

    ContractQuoteRecord quote;
    if (!FetchQuote(code, quote)) {
        Warn("获取合约当前价格失败!", "操作提示");
        return;
    }
    ControlTag::setHint(&dialog, AgentPositionTr(name));
    dialog.edtEntrustKP->setText(AgentPositionTr(name));
    bool confirm = false;
    if (!market) {
        // The proposed price is the opposite side's best quote: a buy starts from the lowest ask,
        // a sell from the highest bid. The user can change it if the dialog is shown.
        const QString best = side == QLatin1String("1") ? QuoteText(quote.sale_low_price)
                                                        : QuoteText(quote.buy_high_price);
        dialog.edtEntrustPrice->setText(FormatPriceByStep(code, best.toDouble(), 0));
        // Limits and step go in as ten-thousandths, replacing the zeros set before the quote was
        // known. A contract missing from the host's list gives a step of 0.
        dialog.SetContractValues(
            Units(QuoteText(quote.uplimited_price)), Units(QuoteText(quote.downlimited_price)),
            std::llround(PriceStepOfContract(records_.ContractList(), code) * 10000));
        // What the answer thread handed over meanwhile is shown before the dialog; no
        // follow-up lock is held here.
        QCoreApplication::processEvents();
        confirm = records_.DopOpenNeedConfirm();
    } else {
        // Price 0 stands for a market order. An exchange that does not take those gets a limit
        // price derived from the day's price limits instead.
        QString price = QStringLiteral("0");
        if (!ExchangeRules::TakesMarketOrders(exchange))
            price =
                FormatPriceByStep(code,
                                  ExchangeRules::LimitForMarket(side == QLatin1String("1"),
                                                                QuoteText(quote.uplimited_price),
                                                                QuoteText(quote.downlimited_price))
                                      .toDouble(),
                                  0);
        dialog.edtEntrustPrice->setText(price);
        PrepareReadOnly(dialog.edtEntrustPrice);
        confirm = records_.QuickDropOpenNeedConfirm();
    }
    if (confirm && RunDialog(dialog) != TfrmHoldDone::ResultOk)
        return;

    const QString priceText = dialog.edtEntrustPrice->text().trimmed();
    // Read back from the edit, so a price changed in the dialog counts. An empty edit becomes "0",
    // and "3512.500" is sent as "3512.5".
    FixedText::write(close.futu_entrust_price,
                     priceText.isEmpty() ? std::string("0")
                                         : Std(AgentPositionShortPrice(priceText.toDouble())));
    const QString lots = dialog.edtEntrustAmount->text().trimmed();
    FixedText::write(close.entrust_amount, Std(lots));
    FixedText::write(close.hedge_type,
                     hedgePosition && ExchangeRules::ClosesCarryHedge(exchange) ? "1" : "0");
    // Code "2" marks a close and has to be set before the split, as do price, lots and hedge flag,
    // because the resulting orders are made from this record.
    FixedText::write(close.futures_direction, "2");
    const std::vector<OrderInput> closes = ExchangeRules::CloseOrders(
        exchange, close, AgentPositionCell(grid, "TodayOpen", row).toLongLong());

    const std::int32_t way = records_.DropOpenType();
    // A hedge position whose close carries no hedge flag reopens as hedge.
    const bool reopenAsHedge = hedgePosition && !ExchangeRules::ClosesCarryHedge(exchange);
    // Mode 0 sends no opening order here: each close gets a pending record holding what the
    // reopening needs. The records are added before the closes are sent, so they are already there
    // when the first answer arrives.
    if (way == 0) {
        const auto wait = [&](const OrderInput& order) {
            PendingReplaceOrder record =
                AgentPendingOrders::MakeRecord(kind, AgentEntrustMonitor::TickNow(), -1);
            FixedText::write(record.contractCode, FixedText::readTrimmed(order.contract_code));
            FixedText::write(record.entrustBs, FixedText::readTrimmed(order.entrust_bs));
            FixedText::write(record.futuresDirection,
                             FixedText::readTrimmed(order.futures_direction));
            FixedText::write(record.price, FixedText::readTrimmed(order.futu_entrust_price));
            FixedText::write(record.amount, FixedText::readTrimmed(order.entrust_amount));
            // The hedge flag describes the reopening, not the close, so it can be "1" although the
            // close itself was sent with "0".
            FixedText::write(record.hedgeType, reopenAsHedge
                                                   ? std::string("1")
                                                   : FixedText::readTrimmed(order.hedge_type));
            FixedText::write(record.futuresAccount, FixedText::readTrimmed(order.futures_account));
            FixedText::write(record.fundAccount, FixedText::readTrimmed(order.fund_account));
            // The record carries the password as well, so the later opening does not depend on the
            // grid row or the selected client.
            FixedText::write(record.password, FixedText::read(order.password));
            pending.Add(record);
        };
        for (auto order = closes.rbegin(); order != closes.rend(); ++order)
            wait(*order);
    }
    const std::string prefix = Std(AgentPositionTr("代理委托")) + "[" +
                               Std(AgentPositionTr("资金帐号")) + ":" + Std(account) + "]";
    // Modes count from 0 in the setting but from 1 in the log, so mode 0 is logged as 1.
    notices_.HostLog(prefix + Std(AgentPositionTr(name)) + "[" + Std(AgentPositionTr("方式")) +
                         std::to_string(way + 1) + Std(AgentPositionTr("]，即将进行平仓操作")),
                     0);
    for (const OrderInput& order : closes)
        orders_.SendSingleOrder(order);
    // Mode 1 does not wait for the closes to fill. The close record is reused with code "1" for
    // opening and the full lots, so a close split into several orders is still followed by a
    // single opening order.
    if (way == 1) {
        FixedText::write(close.entrust_amount, Std(lots));
        FixedText::write(close.futures_direction, "1");
        if (reopenAsHedge)
            FixedText::write(close.hedge_type, "1");
        notices_.HostLog(prefix + Std(AgentPositionTr(market ? "市价反手[方式2]，发送新委托"
                                                             : "反向开仓[方式2]，发送新委托")),
                         0);
        orders_.SendSingleOrder(close);
    }
}
