/*
 * Runs the page of parked orders, which wait in a file in the account's folder until the agent
 * sends, edits or deletes them. The file is the record and the grid a view of it: parking,
 * deleting and sending write the file first, and LoadCombinePreEntrusts then rebuilds the grid.
 * Editing goes the other way, as TfrmPreMody works on a grid row and SaveParkedOrderRow writes
 * that row back. Since the grid holds translated words and the file holds codes, loading and
 * saving have to agree on the words.
 */
#include "AgentParkedPage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AgentDialogKit.h"
#include "AgentEntryRules.h"
#include "AgentModel.h"
#include "AgentWindowControls.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "CombineOrder.h"
#include "CombinePreEntrustFile.h"
#include "FileProblemNotice.h"
#include "FixedText.h"
#include "GridTextRows.h"
#include "IAgentOptions.h"
#include "IAgentOrders.h"
#include "IAgentRequests.h"
#include "IAgentTexts.h"
#include "MessageBoxService.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TfrmPreMody.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

// Loading, colouring and saving all pass their words through here, so that a cell can later be
// compared with a word in the same language.
QString AgentParkedWord(const QString& text) {
    return TransText(text, '2');
}

QString AgentParkedWord(const char* text) {
    return AgentParkedWord(QString::fromUtf8(text));
}

// Blank or non-numeric text gives the fallback: "12" gives 12, "" with a fallback of 0 gives 0.
int AgentParkedNumber(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// Every pointer in roles is dereferenced at once, so none may be null. The window becomes the
// QObject parent and deletes the page along with itself.
AgentParkedPage::AgentParkedPage(const AgentPageRoles& roles)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls),
      model_(*roles.model), requests_(*roles.requests), orders_(*roles.orders),
      notices_(*roles.notices), options_(*roles.options), texts_(*roles.texts) {
    // mniPreModyClick runs its dialog through this function, and only an Accepted result leads to
    // saving.
    ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
    BuildControls();
}

void AgentParkedPage::BuildControls() {
    QWidget* page = controls_.tsPreEntrust;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    btnSendPreEntrust = new QPushButton(QStringLiteral("发送选中"), page);
    btnSendPreEntrust->setObjectName(QStringLiteral("btnSendPreEntrust"));
    chkSelectAll = new QCheckBox(QStringLiteral("全选"), page);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    btnDeletePreEntrust = new QPushButton(QStringLiteral("删除选中"), page);
    btnDeletePreEntrust->setObjectName(QStringLiteral("btnDeletePreEntrust"));
    bar->addWidget(btnSendPreEntrust);
    bar->addWidget(chkSelectAll);
    bar->addWidget(btnDeletePreEntrust);
    bar->addStretch(1);
    layout->addLayout(bar);
    lblPreEntrustUnreadable = NewFileProblemNotice(page, QStringLiteral("lblPreEntrustUnreadable"));
    layout->addWidget(lblPreEntrustUnreadable);

    AdvGridPreEntrust = new StringGrid(page);
    AdvGridPreEntrust->setObjectName(QStringLiteral("AdvGridPreEntrust"));
    // LoadCombinePreEntrusts fills these columns by tag, 0 for Selected to 13 for Status in this
    // order, while other methods find them by name. Adding, moving or renaming a column means
    // checking both.
    AdvGridPreEntrust->addColumns({{"Selected", "选中", 40},
                                   {"PreEntrustNo", "预埋单号", 60},
                                   {"groupno", "小组编号", 60},
                                   {"GroupName", "小组名称", 80},
                                   {"EntrustType", "下单方式", 80},
                                   {"ClientAccount", "客户帐号", 80},
                                   {"ContractCode", "合约代码", 70},
                                   {"EntrustBS", "买卖", 50},
                                   {"EntrustKP", "开平", 60},
                                   {"EntrustPrice", "委托价格", 70},
                                   {"EntrustAmount", "手数", 50},
                                   {"Hedge", "投机套保", 60},
                                   {"EntrustTime", "预埋时间", 70},
                                   {"Status", "状态", 60}});
    // One blank row stays under the header even when nothing is parked; HasEntries tells it from a
    // real one.
    AdvGridPreEntrust->setRowCount(2);
    layout->addWidget(AdvGridPreEntrust, 1);

    mniPreMody = new QAction(QStringLiteral("修改"), AdvGridPreEntrust);
    mniPreMody->setObjectName(QStringLiteral("mniPreMody"));
    AdvGridPreEntrust->addAction(mniPreMody);
    AdvGridPreEntrust->setContextMenuPolicy(Qt::ActionsContextMenu);

    AdvGridPreEntrust->setCellColorHandler([this](int column, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        if (row % 2 == 0)
            style.background = GridTextRows::EvenRowColor;
        // Tag 7 is the side column, EntrustBS; the other columns keep their text colour.
        if (AdvGridPreEntrust->column(column).tag != 7)
            return;
        // Matched by part, so that "买入" counts as "买". Text with neither word, the blank row
        // included, is black.
        const QString side = AdvGridPreEntrust->cell(column, row);
        style.foreground = side.contains(AgentParkedWord("买"))   ? QColor(128, 0, 0)
                           : side.contains(AgentParkedWord("卖")) ? QColor(0, 128, 0)
                                                                  : QColor(0, 0, 0);
    });
    // clicked is not emitted by setChecked, so code can clear the select-all box without touching
    // the rows.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAllClick(); });
    connect(btnDeletePreEntrust, &QPushButton::clicked, this,
            [this] { btnDeletePreEntrustClick(); });
    connect(btnSendPreEntrust, &QPushButton::clicked, this, [this] { btnSendPreEntrustClick(); });
    connect(mniPreMody, &QAction::triggered, this, [this] { mniPreModyClick(); });
}

// Worked out on each call, so a change of the account folder counts from the next access.
QString AgentParkedPage::FilePath() const {
    return CombinePreEntrustFile::PathIn(options_.AccountFolder());
}

int AgentParkedPage::Column(const char* name) const {
    return AdvGridPreEntrust->columnByName(QString::fromLatin1(name));
}

// The row count alone cannot tell, because an empty list still has its blank row. Looking at the
// contract in the last row is enough, as the load fills the rows from the top without gaps.
bool AgentParkedPage::HasEntries() const {
    const int contract = Column("ContractCode");
    return AdvGridPreEntrust->rowCount() > 1 &&
           !AdvGridPreEntrust->cell(contract, AdvGridPreEntrust->rowCount() - 1).isEmpty();
}

// Group 0 decides first: such an order belongs to one client, and its entrustType is not looked
// at.
QString AgentParkedPage::OrderModeName(int groupNo, const QString& entrustType) {
    if (groupNo == 0)
        return AgentParkedWord("单客户下单");
    if (entrustType == QLatin1String("1"))
        return AgentParkedWord("按基数下单");
    if (entrustType == QLatin1String("2"))
        return AgentParkedWord("按总数下单");
    return AgentParkedWord("未知");
}

// Stores the order with the current time and shows it on the page. Returns the new id, or an empty
// string when saving failed.
QString AgentParkedPage::ParkOrder(const CombineOrder& order) {
    QString error;
    const QString id = CombinePreEntrustFile::Add(
        FilePath(), order, ClockService::current().now().toString(QStringLiteral("HH:mm:ss")),
        &error);
    if (id.isEmpty()) {
        AgentDialogKit::Warn(&window_, "预埋委托保存失败！");
        // A file that cannot be read is why: the page says so and where the file is.
        LoadCombinePreEntrusts();
        if (fileUnreadable_)
            controls_.pgczx->setCurrentWidget(controls_.tsPreEntrust);
        return id;
    }
    LoadCombinePreEntrusts();
    // The reload has just made new, unticked boxes, so the select-all state has to be put on them
    // again.
    chkSelectAllClick();
    controls_.pgczx->setCurrentWidget(controls_.tsPreEntrust);
    return id;
}

// fileUnreadable_ keeps the last outcome and limits the host log to one entry per spell: three
// failed loads in a row log once, and a good load in between allows a new entry. ParkOrder reads
// it to decide whether to bring the page to the front after a failed save.
void AgentParkedPage::ShowFileReadable(bool readable) {
    lblPreEntrustUnreadable->setVisible(!readable);
    if (readable) {
        fileUnreadable_ = false;
        return;
    }
    // The file is the agent's only record of these orders: it is kept as it is, and the
    // agent is told where it is, so that nothing seems to have vanished by itself.
    const QString text =
        TransText(
            QStringLiteral("预埋委托文件已损坏，无法读取，预埋委托未能列出；文件原样保留在 %1"),
            '0')
            .arg(QDir::toNativeSeparators(QDir::cleanPath(FilePath())));
    lblPreEntrustUnreadable->setText(text);
    if (!fileUnreadable_)
        notices_.HostLog(text.toStdString(), -1);
    fileUnreadable_ = true;
}

// Rebuilds all rows from the file, so ticks are lost, and so are cell changes that were not saved.
void AgentParkedPage::LoadCombinePreEntrusts() {
    StringGrid& grid = *AdvGridPreEntrust;
    bool readable = true;
    const QStringList lines =
        CombinePreEntrustFile::List(FilePath(), QStringLiteral(",0,"), &readable);
    ShowFileReadable(readable);
    // Paired with endUpdate below; a return added in between would leave the grid in its update
    // state.
    grid.beginUpdate();
    // Read before the reset, because shrinking the grid may move the current row.
    const int cursor = grid.currentRow();
    // Back to the header and one blank row without a tick box, which is what remains when there
    // are no lines.
    grid.setRowCount(2);
    grid.clearRows(1, 1);
    grid.removeCheckBox(Column("Selected"), 1);
    for (int i = 0; i < lines.size(); ++i) {
        // The first line uses the blank row and each further one adds its own, so 3 lines end with
        // 4 rows.
        if (i > 0)
            grid.addRow();
        const int row = grid.rowCount() - 1;
        // value() returns an empty string past the end, so a line with too few fields leaves blank
        // cells instead of failing.
        const QStringList f = GridTextRows::Fields(lines[i]);
        // id;groupno;entrusttype;clientaccount;code;bs;kp;price;amount;hedge;time;status
        const int groupNo = AgentParkedNumber(f.value(1), 0);
        for (int c = 0; c < grid.columnCount(); ++c) {
            // Codes become words here and SaveParkedOrderRow turns them back, so a word changed on
            // one side has to change on the other.
            switch (grid.column(c).tag) {
            case 0:
                grid.addCheckBox(c, row, false);
                break;
            case 1:
                grid.setCell(c, row, f.value(0));
                break;
            case 2:
                grid.setCell(c, row, f.value(1));
                break;
            case 3:
                grid.setCell(c, row, QString::fromStdString(model_.GroupNameOf(groupNo)));
                break;
            case 4:
                grid.setCell(c, row, OrderModeName(groupNo, f.value(2)));
                break;
            case 5:
                grid.setCell(c, row, f.value(3));
                break;
            case 6:
                grid.setCell(c, row, f.value(4));
                break;
            case 7:
                grid.setCell(c, row,
                             AgentParkedWord(QString::fromStdString(
                                 TBusinessToolKit::BsName(f.value(5).toStdString()))));
                break;
            case 8:
                grid.setCell(c, row,
                             AgentParkedWord(QString::fromStdString(
                                 TBusinessToolKit::KpName(f.value(6).toStdString()))));
                break;
            case 9:
                grid.setCell(c, row, f.value(7));
                break;
            case 10:
                grid.setCell(c, row, f.value(8));
                break;
            case 11:
                grid.setCell(c, row,
                             AgentParkedWord(QString::fromStdString(
                                 TBusinessToolKit::HedgeName(f.value(9).toStdString()))));
                break;
            case 12:
                grid.setCell(c, row, f.value(10));
                break;
            case 13:
                grid.setCell(
                    c, row,
                    AgentParkedWord(f.value(11) == QLatin1String("1") ? "已发送" : "未发送"));
                break;
            default:
                break;
            }
        }
    }
    // With no orders there is only the blank row, which must not be ticked.
    grid.setColumnReadOnly(Column("Selected"), lines.isEmpty());
    grid.endUpdate();
    // The cursor goes back only if its row still exists: from row 3, a list shrunk from 4 orders
    // to 3 keeps it, one shrunk to 2 does not. The max turns a negative column into the first one.
    if (cursor > 0 && cursor < grid.rowCount())
        grid.setCurrentCell(std::max(grid.currentColumn(), 0), cursor);
}

// Copies the state of the select-all box to each row; ParkOrder calls it too. Without entries it
// stops, as the blank row has no box to set.
void AgentParkedPage::chkSelectAllClick() {
    if (!HasEntries())
        return;
    const int selected = Column("Selected");
    for (int r = 1; r < AdvGridPreEntrust->rowCount(); ++r)
        AdvGridPreEntrust->setChecked(selected, r, chkSelectAll->isChecked());
}

// Ticked rows are marked -1 in the file one by one. The grid is left alone during the loop, so row
// numbers stay valid, and is rebuilt from the file afterwards.
void AgentParkedPage::btnDeletePreEntrustClick() {
    if (MessageBoxService::current().show(
            &window_, TransText(QStringLiteral("即将删除所选的预埋记录，确实要继续吗？"), '0'),
            TransText(QStringLiteral("删除确认"), '0'), MessageButtons::YesNo,
            MessageIcon::Question) == MessageResult::No)
        return;
    if (HasEntries()) {
        const int selected = Column("Selected");
        for (int r = AdvGridPreEntrust->rowCount() - 1; r >= 1; --r) {
            if (AdvGridPreEntrust->isChecked(selected, r))
                CombinePreEntrustFile::SetStatus(
                    FilePath(), AdvGridPreEntrust->cell(Column("PreEntrustNo"), r), -1);
        }
    }
    LoadCombinePreEntrusts();
    chkSelectAll->setChecked(false);
}

// The list has to fit into accountGroup with one byte left for the terminating zero. Without a
// value the caller must not send.
std::optional<std::string> AgentParkedPage::UnverifiedAccountGroup(const AgentModel& model) {
    return AgentEntryRules::AccountGroup(model, sizeof(CombineOrder::accountGroup) - 1);
}

// Sends the ticked orders from the last row up: with rows 1 to 3 ticked, row 3 goes first. Each is
// read afresh from the file by its id, so the grid's texts are not what is sent.
void AgentParkedPage::btnSendPreEntrustClick() {
    if (requests_.TradeLinkDown()) {
        AgentDialogKit::Warn(&window_, "交易服务器断开连接，请稍候重试！");
        return;
    }
    // Off during the loop to keep out a second click. The loop is left with break, not return, so
    // that the last line turns the button on again.
    btnSendPreEntrust->setEnabled(false);
    if (HasEntries()) {
        const int selected = Column("Selected");
        const AgentRequestSource login = requests_.RequestSource();
        for (int r = AdvGridPreEntrust->rowCount() - 1; r >= 1; --r) {
            if (!AdvGridPreEntrust->isChecked(selected, r))
                continue;
            const QString id = AdvGridPreEntrust->cell(Column("PreEntrustNo"), r);
            CombineOrder order{};
            // An id that cannot be read from the file is passed over, and the other ticked orders
            // still go.
            if (!CombinePreEntrustFile::Read(FilePath(), id, order))
                continue;
            // A cut list would let the server order for unverified clients.
            const std::optional<std::string> group = UnverifiedAccountGroup(model_);
            // Ends the run here: orders sent before this one are already marked, while this one
            // and the rows above it stay unmarked for another try.
            if (!group) {
                AgentDialogKit::Warn(&window_, "未验证客户过多，无法下单！");
                break;
            }
            // A group order goes out under the agent's own login. A single client's order keeps
            // the account from the file and gets the password the model holds now.
            if (order.groupNo != 0) {
                FixedText::write(order.account, login.agentAccount);
                FixedText::write(order.password, login.agentPassword);
            } else {
                FixedText::write(order.password,
                                 model_.ClientPassword(FixedText::read(order.account)));
            }
            FixedText::write(order.accountGroup, *group);
            orders_.SendGroupOrder(order, true);
            // Marked straight after its own send, so a stop at a later order cannot leave this one
            // looking unsent.
            CombinePreEntrustFile::SetStatus(FilePath(), id, -1);
        }
    }
    LoadCombinePreEntrusts();
    chkSelectAll->setChecked(false);
    btnSendPreEntrust->setEnabled(true);
}

void AgentParkedPage::mniPreModyClick() {
    const int row = AdvGridPreEntrust->currentRow();
    // The blank row of an empty list has no contract, so there is nothing to edit.
    if (row < 1 || AdvGridPreEntrust->cell(Column("ContractCode"), row).trimmed().isEmpty())
        return;
    TfrmPreMody::Context context;
    context.model = &model_;
    // The two callbacks capture this; the dialog that receives them is a local and gone when the
    // handler returns.
    context.exchangeOf = [this](const QString& contract) { return texts_.ExchangeOf(contract); };
    context.formatPrice = [this](const QString& contract, double price) {
        return QString::fromStdString(texts_.FormatPriceByStep(contract.toStdString(), 0, price));
    };
    context.openDropTodayAndHis = options_.TradeOption("OpenDropTodayAndHis");
    TfrmPreMody dialog(&window_, *AdvGridPreEntrust, row, std::move(context));
    // SaveParkedOrderRow reads the grid, not the dialog, so the edits must stand in the current
    // row once the dialog is accepted.
    if (ExecDialog(dialog) == QDialog::Accepted)
        SaveParkedOrderRow();
}

// Turns the row's words back into codes by comparing them with the translated words that the load
// wrote, then updates the record with the row's id.
void AgentParkedPage::SaveParkedOrderRow() {
    const int row = AdvGridPreEntrust->currentRow();
    if (row < 1)
        return;
    const auto cell = [&](const char* name) { return AdvGridPreEntrust->cell(Column(name), row); };
    const QString side = cell("EntrustBS").trimmed();
    const QString kp = cell("EntrustKP").trimmed();
    // The code that remains when none of the three words below matches; "平今仓", for one, gives "4".
    std::string kpCode = "6";
    if (kp == AgentParkedWord("开仓"))
        kpCode = "1";
    else if (kp == AgentParkedWord("平仓"))
        kpCode = "2";
    else if (kp == AgentParkedWord("平今仓"))
        kpCode = "4";
    // The side is "1" for "买入" and "2" for anything else. entrusttype is "2" unless the cell says
    // "按基数下单", so a single-client row is written as "2" too; with group 0, OrderModeName does not
    // look at it.
    const bool saved = CombinePreEntrustFile::Update(
        FilePath(), cell("PreEntrustNo").trimmed(),
        {{"bs", side == AgentParkedWord("买入") ? "1" : "2"},
         {"kp", kpCode},
         {"price", cell("EntrustPrice").toStdString()},
         {"amount", cell("EntrustAmount").toStdString()},
         {"groupno", cell("groupno").toStdString()},
         {"clientaccount", cell("ClientAccount").toStdString()},
         {"entrusttype", cell("EntrustType") == AgentParkedWord("按基数下单") ? "1" : "2"}});
    if (!saved)
        AgentDialogKit::Warn(&window_, "预埋委托保存失败！");
}

// Looks the names up again from the group numbers already in the grid, without reading the file,
// so the ticks stay. A blank group number in row 1 means the list is empty.
void AgentParkedPage::RefreshParkedGroupNames() {
    StringGrid& grid = *AdvGridPreEntrust;
    const int groupColumn = Column("groupno");
    if (grid.rowCount() < 2 || grid.cell(groupColumn, 1).isEmpty())
        return;
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(Column("GroupName"), r,
                     QString::fromStdString(
                         model_.GroupNameOf(AgentParkedNumber(grid.cell(groupColumn, r), 0))));
}
