/*
 * Locks a position from the holdings grid: it opens a dialog for the current row, feeds it the
 * server's answers while it is open, and sends the resulting order. lockHold_ points at the dialog
 * only while it runs, and OnHoldings and OnContract use it to decide whether an answer belongs to
 * the dialog. lockAccount_ is set before the dialog opens, because its queries and the final order
 * are made for that client. An order that closes more than today's holding may go out as two
 * orders.
 */
#include "AgentPositionOps.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "MessageBoxService.h"
#include "StringGrid.h"
#include "TfrmCombinEntrust.h"
#include "TfrmLockHold.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

QString Tr(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// A missing column, the heading row 0 and a row outside the grid all give an empty string, so
// callers need one test for "nothing there".
QString Cell(const StringGrid& grid, const char* name, int row) {
    const int column = grid.columnByName(QString::fromLatin1(name));
    return column < 0 || row < 1 || row >= grid.rowCount() ? QString()
                                                           : grid.cell(column, row).trimmed();
}

} // namespace

AgentPositionOps::AgentPositionOps(TfrmCombinEntrust& window) : QObject(&window), window_(window) {
    connect(window.mniLockHold, &QAction::triggered, this, [this] { mniLockHoldClick(); });
}

QString AgentPositionOps::ClientAccount() const {
    // The query page keeps its client in the hint of its group box; before that page
    // has one, the client list's current row names it.
    if (auto* group = window_.findChild<QGroupBox*>(QStringLiteral("grpCombineGroupForQry"))) {
        const QString hint = ControlTag::hint(group).trimmed();
        if (!hint.isEmpty())
            return hint;
    }
    if (auto* clients = window_.findChild<StringGrid*>(QStringLiteral("AdvGridClientForQry")))
        return clients->cell(0, clients->currentRow()).trimmed();
    return QString();
}

// Divides a close between today's lots and older ones, changing the order in place. With 5 lots
// and 3 held today, the returned order closes 3 with direction "4" and the caller's order keeps
// its direction with the other 2. With 2 lots and 3 held today the caller's order itself becomes
// "4" and nothing is returned. Without a holding of today the order is left as it was.
std::optional<OrderInput> AgentPositionOps::SplitCloseToday(OrderInput& order, long long today) {
    const long long lots =
        QString::fromStdString(FixedText::readTrimmed(order.entrust_amount)).toLongLong();
    if (today <= 0)
        return std::nullopt;
    if (lots <= today) {
        FixedText::write(order.futures_direction, "4");
        return std::nullopt;
    }
    OrderInput first = order;
    FixedText::write(first.futures_direction, "4");
    FixedText::write(first.entrust_amount, std::to_string(today));
    FixedText::write(order.entrust_amount, std::to_string(lots - today));
    return first;
}

void AgentPositionOps::mniLockHoldClick() {
    const StringGrid& grid = *window_.AdvGridQueryHold;
    const int row = grid.currentRow();
    const QString total = Cell(grid, "TotalEnable", row);
    if (total.isEmpty())
        return;
    // An empty cell ended the method silently above, while a zero or unreadable quantity is told
    // to the user.
    if (total.toLongLong() <= 0) {
        MessageBoxService::current().show(&window_, Tr("当前合约无可用仓位！"), Tr("操作提示"),
                                          MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    TfrmLockHold dialog(*this);
    // Both members must be set before the dialog runs: answers arriving meanwhile find it through
    // lockHold_, and its own queries read lockAccount_.
    lockHold_ = &dialog;
    lockAccount_ = ClientAccount();
    dialog.edtEntrustCode->setText(Cell(grid, "ContractCode", row));
    ControlTag::setHint(dialog.edtEntrustCode, Cell(grid, "ExchType", row));
    dialog.edtFutuAccount->setText(Cell(grid, "FutuAccount", row));
    const int result = ExecDialog ? ExecDialog(dialog) : dialog.exec();
    // The dialog lives on this stack frame, so the pointer is cleared before any return. Otherwise
    // a late answer would reach a destroyed object.
    lockHold_ = nullptr;
    if (result != TfrmLockHold::ResultOk)
        return;

    const std::string account = lockAccount_.toStdString();
    const QString side = ControlTag::hint(dialog.edtEntrustBS);
    OrderInput order{};
    FixedText::write(order.fund_account, account);
    FixedText::write(order.password, window_.Model().ClientPassword(account));
    FixedText::write(order.contract_code, dialog.edtEntrustCode->text().trimmed().toStdString());
    FixedText::write(order.entrust_bs, side.toStdString());
    FixedText::write(order.futures_direction, ControlTag::hint(dialog.edtEntrustKP).toStdString());
    FixedText::write(order.futu_entrust_price,
                     dialog.edtEntrustPrice->text().trimmed().toStdString());
    FixedText::write(order.entrust_amount, dialog.edtEntrustAmount->text().trimmed().toStdString());
    FixedText::write(order.hedge_type, dialog.chkHedge->isChecked() ? "1" : "0");
    FixedText::write(order.futures_account, dialog.edtFutuAccount->text().trimmed().toStdString());
    std::optional<OrderInput> closeToday;
    // A buy closes a sold position, so side "1" is measured against the lots sold today, and the
    // other side against the lots bought today.
    if (ControlTag::hint(dialog.edtEntrustCode) == QLatin1String("F3") &&
        FixedText::readTrimmed(order.futures_direction) == "2")
        closeToday = SplitCloseToday(order, side == QLatin1String("1") ? dialog.TodaySellOpen()
                                                                       : dialog.TodayBuyOpen());
    window_.HostLog(Tr("即将进行锁仓操作").toStdString(), 0);
    if (closeToday)
        window_.SendSingleOrder(*closeToday);
    window_.SendSingleOrder(order);
}

// The return value says whether the dialog took the answer. On false the reader has not been
// touched and can still be read by someone else.
bool AgentPositionOps::OnHoldings(TBizUnpacker& reader) {
    if (!lockHold_ || !lockHold_->isVisible())
        return false;
    lockHold_->FillHoldings(reader);
    return true;
}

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
    const std::string password = window_.Model().ClientPassword(account);
    // The lambda captures the local account and password by reference, so it has to run before
    // this method returns.
    window_.SendRequest(1503, 1, [&](TBizPacker& packer, const AgentRequestSource& source) {
        TPreParePack::PackPositions(packer, source, account, password, std::string(),
                                    code.trimmed().toStdString(), byHedge,
                                    tradingCode.trimmed().toStdString());
    });
}

void AgentPositionOps::CheckContract(const QString& code) {
    const std::string account = lockAccount_.toStdString();
    const std::string password = window_.Model().ClientPassword(account);
    window_.SendRequest(1002, 0, [&](TBizPacker& packer, const AgentRequestSource& source) {
        TPreParePack::PackCheckCode(packer, source, code.trimmed().toStdString(), account,
                                    password);
    });
}

bool AgentPositionOps::TradeLinkDown() const {
    return window_.TradeLinkDown();
}

// The window's method takes the step before the price, the reverse of this signature. Both are
// doubles, so a swap would compile without complaint.
QString AgentPositionOps::FormatPriceByStep(const QString& code, double price, double step) const {
    return QString::fromStdString(window_.FormatPriceByStep(code.toStdString(), step, price));
}

std::uint32_t AgentPositionOps::TickCount() const {
    // The clock starts at the first call, so the values only make sense as differences between two
    // calls.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0: the dialog takes 0 for "no refresh yet".
    return static_cast<std::uint32_t>(clock.elapsed()) + 1;
}
