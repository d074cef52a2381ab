/*
 * Shows the orders parked in a file as grid rows and carries out what the user does with them.
 * Parking, deleting and sending change the file first and then read the list again, so the grid
 * follows the file. Entries are found in the file by the number in the `PreEntrustNo` column, not
 * by their row. Sending goes through the host one order at a time, and a double click hands a row
 * back to an order entry for editing.
 */
#include "PreEntrustPage.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

#include "ArbitOrderInput.h"
#include "ClockService.h"
#include "FileProblemNotice.h"
#include "ITradePageGrids.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "PluginHostCodes.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TRCCommnGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradePageWidgets.h"
#include "uTranslation.h"

using namespace TradePageWidgets;

namespace {

// The pause between the two plug-in commands that follow a double click on a combined contract.
constexpr unsigned long kPluginCommandGapMs = 50;

} // namespace

PreEntrustPage::PreEntrustPage(Host& host, TRCCommnGrid& commGrid, ITradePageGrids& grids,
                               QWidget* parent)
    : QWidget(parent), host_(host), commGrid_(commGrid) {
    QVBoxLayout* column = SetUpPage(this, "tsPreEntrust");
    auto* bar = new QHBoxLayout;
    chkSelectAll_ = AddCheckBox(bar, "chkSelectAll", "全选");
    QPushButton* remove = AddButton(bar, "btnDeletePreEntrust", "删除选中");
    btnSendPreEntrust_ = AddButton(bar, "btnSendPreEntrust", "发送选中");
    bar->addStretch();
    column->addLayout(bar);
    lblPreEntrustUnreadable_ =
        NewFileProblemNotice(this, QStringLiteral("lblPreEntrustUnreadable"));
    column->addWidget(lblPreEntrustUnreadable_);
    AdvGridPreEntrust_ = grids.AddGrid(this, PreEntrustGridLayout());
    column->addWidget(AdvGridPreEntrust_);
    connect(AdvGridPreEntrust_, &StringGrid::doubleClickCell, this,
            [this](int, int row) { AdvGridPreEntrustDblClickCell(row); });
    connect(chkSelectAll_, &QCheckBox::clicked, this, [this] { chkSelectAllClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { btnDeletePreEntrustClick(); });
    connect(btnSendPreEntrust_, &QPushButton::clicked, this, [this] { btnSendPreEntrustClick(); });
}

// The contract code in the last row decides: when it is blank, the list counts as empty, so a
// blank row is not ticked or processed as an order.
bool PreEntrustPage::PreEntrustHasEntries() const {
    const int code = AdvGridPreEntrust_->columnByName(QStringLiteral("ContractCode"));
    return !AdvGridPreEntrust_->cell(code, AdvGridPreEntrust_->rowCount() - 1).isEmpty();
}

// Goes from the bottom row up: with rows 1 and 3 ticked the result is 3, 1, and the callers delete
// or send in that order. The numbers hold only until the list is read again, so callers do that
// after their loop.
QList<int> PreEntrustPage::CheckedPreEntrustRows() const {
    QList<int> rows;
    if (!PreEntrustHasEntries()) {
        return rows;
    }
    const int selected = AdvGridPreEntrust_->columnByName(QStringLiteral("Selected"));
    for (int row = AdvGridPreEntrust_->rowCount() - 1; row >= 1; --row) {
        if (AdvGridPreEntrust_->isChecked(selected, row)) {
            rows << row;
        }
    }
    return rows;
}

void PreEntrustPage::PreEntrustList() {
    const bool readable = commGrid_.PreEntrustList(AdvGridPreEntrust_);
    lblPreEntrustUnreadable_->setVisible(!readable);
    if (readable) {
        fileUnreadable_ = false;
        return;
    }
    // The file is the user's only record of these orders: it is kept as it is, and the
    // user is told where it is, so that nothing seems to have vanished by itself.
    const QString text =
        TradeMessage("预埋单文件已损坏，无法读取，预埋单未能列出；文件原样保留在 %1")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(commGrid_.PreEntrustFile())));
    lblPreEntrustUnreadable_->setText(text);
    // Logged at the first failure only; the flag is cleared by the next readable load, after which
    // a new failure is logged again.
    if (!fileUnreadable_) {
        host_.WriteLog(text);
    }
    fileUnreadable_ = true;
}

bool PreEntrustPage::ParkOrder(const OrderInput& order) {
    const QString time = ClockService::current().now().toString(QStringLiteral("HH:mm:ss"));
    // An empty result means that nothing was parked. The list is then read again just to learn
    // whether the file itself is unreadable: only in that case is the page brought up to show the
    // notice.
    if (TBusinessToolKit::AddPreEntrust(commGrid_.PreEntrustFile(), order, time.toStdString())
            .empty()) {
        PreEntrustList();
        if (fileUnreadable_) {
            host_.ShowPreEntrustPage();
        }
        return false;
    }
    PreEntrustList();
    // Runs after the reload so that the new row exists and also takes the state of the select-all
    // box. An unticked box clears the ticks of all rows.
    chkSelectAllClick();
    host_.ShowPreEntrustPage();
    return true;
}

void PreEntrustPage::chkSelectAllClick() {
    if (!PreEntrustHasEntries()) {
        return;
    }
    const int selected = AdvGridPreEntrust_->columnByName(QStringLiteral("Selected"));
    // Starts at 1 because row 0 is the heading.
    for (int row = 1; row < AdvGridPreEntrust_->rowCount(); ++row) {
        AdvGridPreEntrust_->setChecked(selected, row, chkSelectAll_->isChecked());
    }
}

void PreEntrustPage::btnDeletePreEntrustClick() {
    if (MessageBoxService::current().show(
            this, TradeMessage("即将删除所选的预埋记录，确实要继续吗？"), TradeMessage("删除确认"),
            MessageButtons::YesNo, MessageIcon::Question) == MessageResult::No) {
        return;
    }
    const int number = AdvGridPreEntrust_->columnByName(QStringLiteral("PreEntrustNo"));
    for (const int row : CheckedPreEntrustRows()) {
        // Writes status -1 to the entry in the file; the grid row itself is left alone until the
        // reload below.
        TBusinessToolKit::SetPreEntrustStatus(
            commGrid_.PreEntrustFile(), AdvGridPreEntrust_->cell(number, row).toStdString(), -1);
    }
    PreEntrustList();
    // `setChecked` does not emit `clicked`, so this resets the box without running
    // `chkSelectAllClick`.
    chkSelectAll_->setChecked(false);
}

void PreEntrustPage::btnSendPreEntrustClick() {
    if (!host_.TradeLinkUp()) {
        MessageBoxService::current().show(this, TradeMessage("交易服务器断开连接，请稍候重试！"),
                                          TradeMessage("操作提示"), MessageButtons::Ok,
                                          MessageIcon::Warning);
        return;
    }
    btnSendPreEntrust_->setEnabled(false);
    // Switches the button back on at every way out, including the early return for an unconfirmed
    // bill. It stays off while orders go out, so a second click cannot start the same batch again.
    const auto enableAgain = qScopeGuard([this] { btnSendPreEntrust_->setEnabled(true); });
    if (host_.BillUnconfirmed()) {
        host_.ShowErrorLine(TradeMessage("帐单尚未确认！"));
        return;
    }
    const QString file = commGrid_.PreEntrustFile();
    const int number = AdvGridPreEntrust_->columnByName(QStringLiteral("PreEntrustNo"));
    const int kp = AdvGridPreEntrust_->columnByName(QStringLiteral("EntrustKP"));
    for (const int row : CheckedPreEntrustRows()) {
        const std::string id = AdvGridPreEntrust_->cell(number, row).toStdString();
        // Both structures are made anew for each row, so no field of the previous order can carry
        // over into this one.
        OrderInput order{};
        ArbitOrderInput arbitOrder{};
        if (!TBusinessToolKit::ReadPreEntrust(file, id, order, arbitOrder)) {
            // An entry that cannot be read is passed over with its status unchanged, and the
            // remaining rows are still sent.
            continue;
        }
        // A plus sign in the open/close cell tells the host to send the order split.
        const bool split = AdvGridPreEntrust_->cell(kp, row).contains(QLatin1Char('+'));
        // Only an order the host reports as sent gets status -1, the same mark that deletion uses.
        // One that was not sent keeps its status and can be tried again.
        if (host_.SendParkedOrder(order, arbitOrder, split)) {
            TBusinessToolKit::SetPreEntrustStatus(file, id, -1);
        }
    }
    PreEntrustList();
    chkSelectAll_->setChecked(false);
}

void PreEntrustPage::AdvGridPreEntrustDblClickCell(int row) {
    // Row 0 is the heading, so a double click there does nothing.
    if (row < 1 || row >= AdvGridPreEntrust_->rowCount()) {
        return;
    }
    const auto cell = [this, row](const char* column) {
        return AdvGridPreEntrust_
            ->cell(AdvGridPreEntrust_->columnByName(QLatin1String(column)), row)
            .trimmed();
    };
    const ParkedOrderRow parked{cell("ContractCode"), cell("EntrustBS"),     cell("EntrustKP"),
                                cell("EntrustPrice"), cell("EntrustAmount"), cell("FutuAccount"),
                                cell("Hedge")};
    // A code without "&" is a single contract and goes to the order panel. One with "&" needs the
    // general entrust plug-in, which has to be open before it can take commands.
    if (!parked.code.contains(QLatin1Char('&'))) {
        host_.LoadParkedIntoPanel(parked);
        host_.ShowPreEntrustPage();
        return;
    }
    const bool loaded = host_.OpenGeneralEntrust();
    // The page is brought back to the front whether or not the plug-in opened; without the plug-in
    // the double click ends here.
    host_.ShowPreEntrustPage();
    if (!loaded) {
        return;
    }
    // The plug-in's price fields all take the parked price; the side follows with -2031.
    const QString price = parked.price;
    // For the code "A&B" and the price "10" the text is "A&B;1;10;10;10;10;", with a closing
    // semicolon.
    host_.PluginCommand(PluginCommand::FillQuote,
                        parked.code + QStringLiteral(";1;") + price + QLatin1Char(';') + price +
                            QLatin1Char(';') + price + QLatin1Char(';') + price + QLatin1Char(';'));
    // Blocks this thread, so the window handles no events during the pause.
    QThread::msleep(kPluginCommandGapMs);
    // The fields go by position. An empty cell still leaves its semicolon, so the fields after it
    // do not shift.
    host_.PluginCommand(PluginCommand::FillParkedOrder,
                        QStringList{parked.code, parked.side, parked.price, parked.lots,
                                    parked.openClose, parked.futuAccount, parked.hedge}
                            .join(QLatin1Char(';')));
}

// The save takes its values from the grid's current row, so what the dialog changes must be in
// that row by the time it returns true. A blank row opens no dialog.
void PreEntrustPage::mniPreModyClick() {
    const int code = AdvGridPreEntrust_->columnByName(QStringLiteral("ContractCode"));
    if (AdvGridPreEntrust_->cell(code, AdvGridPreEntrust_->currentRow()).isEmpty()) {
        return;
    }
    if (host_.RunPreModifyDialog()) {
        SaveModifiedParkedOrder();
    }
}

bool PreEntrustPage::SaveModifiedParkedOrder() {
    const StringGrid& grid = *AdvGridPreEntrust_;
    const int row = grid.currentRow();
    const auto cell = [&grid, row](const char* column) {
        return grid.cell(grid.columnByName(QLatin1String(column)), row).trimmed();
    };
    // Gives a grid word in the current language. The cells are compared with both this and the
    // Chinese word, so a row is recognised in either form.
    const auto word = [](const char* text) { return TransText(QString::fromUtf8(text), '2'); };
    const QString side = cell("EntrustBS");
    const QString openClose = cell("EntrustKP");
    // Any text other than the buy word counts as "2".
    const char* bs = side == word("买入") || side == QStringLiteral("买入") ? "1" : "2";
    const char* kp = "6";
    // The whole cell must match: "平今仓" gives "4" and is not taken for "平仓", while a joined text
    // such as "开仓+平仓" matches none and keeps "6".
    for (const auto& [name, code] : {std::pair{"开仓", "1"}, {"平仓", "2"}, {"平今仓", "4"}}) {
        if (openClose == word(name) || openClose == QString::fromUtf8(name)) {
            kp = code;
            break;
        }
    }
    return TBusinessToolKit::ModifyPreEntrust(
        commGrid_.PreEntrustFile(), cell("PreEntrustNo").toStdString(), bs, kp,
        cell("EntrustPrice").toStdString(), cell("EntrustAmount").toStdString());
}
