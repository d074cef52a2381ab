/*
 * Cancels orders from the order grids: one by double-click, the selected ones, or many at once,
 * and also cancels one order to place it again at a new price. The entry points check link and
 * order, ask the user where the settings want it, and then send through SendWithdraw; cancelling
 * everything in one request goes straight to the link. What is to happen after a cancel is left
 * with the follow-ups of the order road: a refill of the order panel or a repriced order. Grid
 * rows are found by entrust number, since row positions can change while a box is open.
 */
#include "OrderCancels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "AccountSession.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IMessageLines.h"
#include "MainOrderAnswers.h"
#include "MainOrderRoad.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OrderPanel.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TFuturesZ4Comm.h"
#include "TRCCommnGrid.h"
#include "TfrmModiPrice.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

// Sentences are translated with kind '0', single words such as a status or an order type with kind
// '2' in withdrawWord.
QString withdrawMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

QString withdrawWord(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// A column the grid does not have reads as an empty cell, so callers treat it like a missing
// value.
QString cellOf(const StringGrid& grid, const char* column, int row) {
    const int index = grid.columnByName(QString::fromLatin1(column));
    return index < 0 ? QString() : grid.cell(index, row);
}

// The first data row whose "EntrustNo" reads the number; -1 for none.
int rowOfEntrust(const StringGrid& grid, const QString& entrustNo) {
    const int column = grid.columnByName(QStringLiteral("EntrustNo"));
    if (column < 0)
        return -1;
    // Row 0 holds the headings, so the search starts at 1. Both sides are trimmed because cells
    // may carry padding.
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.cell(column, row).trimmed() == entrustNo.trimmed())
            return row;
    return -1;
}

// The four states are not yet reported, reported, partly filled and cancel rejected. Each is
// compared in translation and in Chinese, since the grid may show either; a new state has to be
// added here to become cancellable by double-click, selection or reprice.
bool cancellable(const QString& status) {
    for (const char* state : {"未报", "已报", "部成", "撤废"})
        if (status == withdrawWord(state) || status == QString::fromUtf8(state))
            return true;
    return false;
}

void linkDownBox(QWidget* parent) {
    MessageBoxService::inform(parent, withdrawMessage("交易服务器断开连接，请稍候重试！"),
                              MessageTitles::operationHint(), MessageIcon::Warning);
}

// Anything but Yes, such as closing the box, counts as a refusal.
bool askYesNo(QWidget* parent, const QString& text) {
    return MessageBoxService::current().show(parent, text, withdrawMessage("撤单确认"),
                                             MessageButtons::YesNo,
                                             MessageIcon::Question) == MessageResult::Yes;
}

std::string utf8(const QString& text) {
    return text.trimmed().toStdString();
}

} // namespace

// The common last step of the cancels by number. It does not look at the order's status or at the
// link's state; callers do that first. A number that does not parse is sent as -1, so it cannot
// pass for a real order.
void OrderCancels::SendWithdraw(const QString& entrustNo) {
    OrderInput record = road_.InitOrderInput();
    bool numeric = false;
    const int number = entrustNo.trimmed().toInt(&numeric);
    record.entrust_no = numeric ? number : -1;
    if (links_.TradeComm())
        links_.TradeComm()->WithdrawEntrust(record);
    road_.AfterRequestHook(ServerFunction::WithdrawEntrust);
    lines_.WriteLog(1,
                    EntrustSender::TimeStamp() +
                        ComposedText::Labelled(TransText(QStringLiteral("委托撤单，委托号"), '0'),
                                               entrustNo, QStringLiteral("：")));
}

// The checks run from the cheapest to the question, so the user is asked only about an order that
// can be cancelled. Heading clicks (row 0) and rows without a status end silently.
void OrderCancels::AdvGridEntrustDblClickCell(StringGrid* grid, int row) {
    if (!grid || row < 1)
        return;
    const QString status = cellOf(*grid, "Status", row).trimmed();
    if (status.isEmpty())
        return;
    if (!cancellable(status)) {
        MessageBoxService::inform(
            &window_,
            withdrawMessage("委托状态为%s时不可撤单！").replace(QStringLiteral("%s"), status),
            MessageTitles::operationHint(), MessageIcon::Warning);
        return;
    }
    if (!links_.IsLinkUp(0)) {
        linkDownBox(&window_);
        return;
    }
    const QString number = cellOf(*grid, "EntrustNo", row).trimmed();
    bool numeric = false;
    // A text such as "12a" fails to parse and 0 is no order number; both end here without a box.
    if (number.toInt(&numeric) <= 0 || !numeric)
        return;
    // The question depends on a setting; without settings the cancel goes out unasked.
    if (session_.Settings() && session_.Settings()->DlClickWithDrawShowMessageBox &&
        !askYesNo(&window_, withdrawMessage("真的要撤消委托号为[%s]的委托单吗？")
                                .replace(QStringLiteral("%s"), number)))
        return;
    SendWithdraw(number);
    if (road_.FillEntrustSet())
        AddRefillFollowUp(grid, number);
}

void OrderCancels::WithdrawSelected() {
    TradeQueryPages& pages = *widgets_.tradePages;
    if (!links_.IsLinkUp(0)) {
        linkDownBox(&window_);
        return;
    }
    // Any page other than the order query falls back to the order page's grid and its selection.
    const bool queryPage = pages.currentIndex() == TradeQueryPages::PageQueryEntrust;
    StringGrid* grid = pages.TradeGrid(queryPage ? QStringLiteral("AdvGridQueryEntrust")
                                                 : QStringLiteral("AdvGridEntrust"));
    if (!grid)
        return;
    QStringList& selection = queryPage ? pages.Interaction().SelectedQueryEntrusts
                                       : pages.Interaction().SelectedEntrusts;
    // Drops selected numbers whose rows have left the grid since they were picked. The selection
    // is a reference, so the page's own list is cleaned, not a copy.
    selection.erase(
        std::remove_if(selection.begin(), selection.end(),
                       [grid](const QString& number) { return rowOfEntrust(*grid, number) < 0; }),
        selection.end());
    if (selection.isEmpty())
        return;
    if (session_.Settings() && session_.Settings()->DlClickWithDrawShowMessageBox &&
        !askYesNo(&window_, withdrawMessage("真的要撤消所选委托吗？")))
        return;
    // Iterates over a copy, so a change to the page's selection while cancels are sent cannot
    // disturb the loop.
    const QStringList numbers = selection;
    for (const QString& number : numbers) {
        // Row and status are read again for each order: returns may have changed the grid while
        // the question was open, and an order filled meanwhile is skipped.
        const int row = rowOfEntrust(*grid, number);
        const QString status = row < 0 ? QString() : cellOf(*grid, "Status", row).trimmed();
        if (status.isEmpty() || !cancellable(status))
            continue;
        SendWithdraw(number.trimmed());
        // The panel holds one order, so a refill is noted only for a selection of one. The
        // selection counts, not the cancels sent: with two selected and one of them cancellable,
        // nothing is refilled.
        if (numbers.size() == 1 && road_.FillEntrustSet())
            AddRefillFollowUp(grid, number.trimmed());
    }
}

// The setting picks what "all" means: 0 cancels each cancellable order of the grid one by one, 1
// only the one with the highest number, 2 the selected orders, 3 everything by a single request.
// Without settings it is 0.
void OrderCancels::mniNWithDrawAllClick() {
    TradeQueryPages& pages = *widgets_.tradePages;
    if (!links_.IsLinkUp(0)) {
        linkDownBox(&window_);
        return;
    }
    const int type = session_.Settings() ? session_.Settings()->WithDrawAllType : 0;
    // Handled before the question below because WithdrawSelected asks its own; otherwise the user
    // would be asked twice.
    if (type == 2) {
        WithdrawSelected();
        return;
    }
    if (session_.Settings() && session_.Settings()->DlClickWithDrawShowMessageBox) {
        const char* question = type == 1 ? "真的撤销委托界面最后一次发出的可撤委托吗？"
                               : type == 3 ? "真的要撤销全部可撤委托吗？"
                                           : "真的要撤消当前全部可见委托单吗？";
        if (!askYesNo(&window_, withdrawMessage(question)))
            return;
    }
    // The grid the menu was opened on is used if it is one of the two order grids; any other falls
    // back to the order page's grid.
    StringGrid* grid = pages.TradeMenuGrid();
    if (!grid || (grid->objectName() != QLatin1String("AdvGridEntrust") &&
                  grid->objectName() != QLatin1String("AdvGridQueryEntrust")))
        grid = pages.TradeGrid(QStringLiteral("AdvGridEntrust"));
    QStringList numbers;
    // One call serves two modes: mode 0 uses the collected numbers, mode 1 the returned one, where
    // "-1" stands for none.
    const QString highest = pages.CommGrid().CollectCancelable(grid, numbers);
    if (type == 0) {
        for (const QString& number : numbers) {
            road_.Answers()->SetWithdrawAllTag(1);
            SendWithdraw(number);
        }
        pages.QueryEntrusts(QStringLiteral("99999999"));
        if (pages.ShowHoldsTicked())
            pages.QueryHolds(QString());
    } else if (type == 1) {
        road_.Answers()->SetWithdrawAllTag(0);
        if (!numbers.isEmpty() && highest != QLatin1String("-1"))
            SendWithdraw(highest);
    } else if (type == 3 && links_.TradeComm()) {
        links_.TradeComm()->WithdrawAllEntrusts();
    }
    // The selection is emptied in all modes that get here, including those that sent nothing.
    const bool queryPage = pages.currentIndex() == TradeQueryPages::PageQueryEntrust;
    (queryPage ? pages.Interaction().SelectedQueryEntrusts : pages.Interaction().SelectedEntrusts)
        .clear();
    // Clearing the list does not touch the grid, so a repaint is requested to take the old
    // selection marks off.
    if (StringGrid* shown = pages.TradeGrid(queryPage ? QStringLiteral("AdvGridQueryEntrust")
                                                      : QStringLiteral("AdvGridEntrust")))
        shown->viewport()->update();
}

// Cancels one order and leaves a follow-up that places it again with the values from the dialog.
// The new order is not sent here: the order road passes each order return to the follow-ups, which
// release it from there.
void OrderCancels::NModiEntrustPriceClick() {
    TradeQueryPages& pages = *widgets_.tradePages;
    const int page = pages.currentIndex();
    if (page != TradeQueryPages::PageEntrust && page != TradeQueryPages::PageQueryEntrust)
        return;
    const bool queryPage = page == TradeQueryPages::PageQueryEntrust;
    StringGrid* grid = pages.TradeGrid(queryPage ? QStringLiteral("AdvGridQueryEntrust")
                                                 : QStringLiteral("AdvGridEntrust"));
    if (!grid)
        return;
    QStringList& selection = queryPage ? pages.Interaction().SelectedQueryEntrusts
                                       : pages.Interaction().SelectedEntrusts;
    selection.erase(
        std::remove_if(selection.begin(), selection.end(),
                       [grid](const QString& number) { return rowOfEntrust(*grid, number) < 0; }),
        selection.end());
    // Counted after the clean-up above: two selected orders of which one has left the grid pass as
    // a single one.
    if (selection.size() > 1) {
        MessageBoxService::inform(&window_, withdrawMessage("每次只能对单笔委托撤单改价！"),
                                  MessageTitles::operationHint(), MessageIcon::Warning);
        return;
    }
    if (selection.isEmpty())
        return;
    const int row = rowOfEntrust(*grid, selection.first());
    if (row < 0)
        return;
    if (!links_.IsLinkUp(0)) {
        linkDownBox(&window_);
        return;
    }
    const QString status = cellOf(*grid, "Status", row).trimmed();
    if (!status.isEmpty() && !cancellable(status)) {
        MessageBoxService::inform(
            &window_,
            withdrawMessage("委托状态为%s时不可撤单！").replace(QStringLiteral("%s"), status),
            MessageTitles::operationHint(), MessageIcon::Error);
        return;
    }
    // Only a basic order with a limit price can be repriced. As with the status, type and property
    // are compared in translation and in Chinese.
    const QString weave = cellOf(*grid, "WeaveType", row).trimmed();
    const QString property = cellOf(*grid, "EntrustProperty", row).trimmed();
    if ((weave != withdrawWord("基本订单") && weave != QStringLiteral("基本订单")) ||
        (property != withdrawWord("限价单") && property != QStringLiteral("限价单"))) {
        // The placeholder pair is replaced as one piece, because replacing "%s" alone would put
        // the same text in both places.
        MessageBoxService::inform(
            &window_,
            withdrawMessage("暂不支持对类型为[%s:%s]的委托进行撤单改价！")
                .replace(QStringLiteral("[%s:%s]"),
                         QLatin1Char('[') + weave + QLatin1Char(':') + property + QLatin1Char(']')),
            MessageTitles::operationHint(), MessageIcon::Error);
        return;
    }
    const QString number = cellOf(*grid, "EntrustNo", row).trimmed();
    const QString code = cellOf(*grid, "ContractCode", row).trimmed();
    // The lots still open: 10 ordered and 4 filled give 6. An empty cell counts as 0.
    const long long lots = cellOf(*grid, "EntrustAmount", row).trimmed().toLongLong() -
                           cellOf(*grid, "RealAmount", row).trimmed().toLongLong();
    TfrmModiPrice dialog(&window_);
    dialog.edtEntrustNo->setText(number);
    dialog.edtEntrustCode->setText(code);
    dialog.edtFutuAccount->setText(cellOf(*grid, "FutuAccount", row).trimmed());
    dialog.edtEntrustBS->setText(cellOf(*grid, "EntrustBS", row).trimmed());
    dialog.edtEntrustKP->setText(cellOf(*grid, "EntrustKP", row).trimmed());
    dialog.edtEntrustPrice->setText(cellOf(*grid, "EntrustPrice", row).trimmed());
    dialog.edtEntrustAmount->setText(QString::number(lots));
    ControlTag::setHint(dialog.chkHedge, cellOf(*grid, "Hedge", row).trimmed());
    dialog.edtEntrustAmount->setEnabled(!road_.WithdrawOnlyPrice());
    // The listed step checks the price until the contract's answer brings its own.
    dialog.SetContractValues(0, 0, std::llround(GetPriceStep(code) * 10000));
    dialog.setStayOnTop(session_.StayOnTop());
    // The pointer is set before the contract query, so the answer finds the dialog while it is
    // open. It must be cleared as soon as exec returns, since the dialog lives on this function's
    // stack.
    modiPrice_ = &dialog;
    road_.QueryContractInfo(code);
    const int result = dialog.exec();
    modiPrice_ = nullptr;
    if (result != TfrmModiPrice::ResultOk)
        return;
    // Checked a second time because the link may have gone down while the dialog was open.
    if (!links_.IsLinkUp(0)) {
        linkDownBox(&window_);
        return;
    }
    // The dialog shows side and open/close as words; the follow-up needs their codes.
    const QString bs =
        QString::fromStdString(TBusinessToolKit::BsCode(utf8(dialog.edtEntrustBS->text())));
    const QString kp =
        QString::fromStdString(TBusinessToolKit::KpCode(utf8(dialog.edtEntrustKP->text())));
    bool numeric = false;
    const int entrustNo = number.toInt(&numeric);
    // Noted before the cancel is sent, so the follow-up is already waiting when the return
    // arrives. Both carry the same entrust number, by which the return is matched to it.
    road_.FollowUps()->Add(FollowUpOrders::Make(
        FollowUpReprice, road_.TickCount(), numeric ? entrustNo : -1, code, bs, kp,
        dialog.edtEntrustPrice->text().trimmed(), dialog.edtEntrustAmount->text().trimmed(),
        dialog.chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
        dialog.UpLimitText(), dialog.DownLimitText(), dialog.edtFutuAccount->text().trimmed()));
    lines_.WriteLog(1, EntrustSender::TimeStamp() +
                           TransText(QStringLiteral("撤单改价，即将进行撤单操作"), '0'));
    SendWithdraw(number);
}

// Reads the order from its grid row, so without a row nothing is noted. The price is left empty,
// as the panel asks for a new one, and the amount is the full ordered amount, not the open rest.
void OrderCancels::AddRefillFollowUp(StringGrid* grid, const QString& entrustNo) {
    const int row = grid ? rowOfEntrust(*grid, entrustNo) : -1;
    if (row < 0)
        return;
    bool numeric = false;
    const int number = entrustNo.trimmed().toInt(&numeric);
    road_.FollowUps()->Add(FollowUpOrders::Make(
        FollowUpRefill, road_.TickCount(), numeric ? number : 0, cellOf(*grid, "ContractCode", row),
        QString::fromStdString(TBusinessToolKit::BsCode(utf8(cellOf(*grid, "EntrustBS", row)))),
        QString::fromStdString(TBusinessToolKit::KpCode(utf8(cellOf(*grid, "EntrustKP", row)))),
        QString(), cellOf(*grid, "EntrustAmount", row), QString(), QString(), QString(),
        cellOf(*grid, "FutuAccount", row)));
}

// The step is the fifth comma-separated part of the contract entry, rounded to four decimals:
// "a,b,c,d,0.2" gives 0.2, which the reprice dialog receives as 2000. An unknown contract or a
// part that is no number gives 0.
double OrderCancels::GetPriceStep(const QString& code) const {
    bool numeric = false;
    const double step =
        road_.FindContractEntry(code).section(QLatin1Char(','), 4, 4).toDouble(&numeric);
    return numeric ? std::round(step * 10000) / 10000 : 0;
}
