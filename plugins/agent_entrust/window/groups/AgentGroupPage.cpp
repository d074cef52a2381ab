/*
 * Lets the agent manage groups and the clients in them: the borrowed verification list, the group
 * grid and the member grid stand side by side. Selecting a group loads its members from model_,
 * and selecting a member marks the same client in the verification list. An edit puts the intended
 * row in pendingRowText_ and sends a request; the matching answer handler changes the grid and the
 * model only when the server returns 0. Moving members changes the grid alone until the order is
 * saved. That save sends queued records one at a time, with savingMemberOrder_ telling its answers
 * from those of an ordinary edit.
 */
#include "AgentGroupPage.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AgentAnswerReports.h"
#include "AgentDialogKit.h"
#include "AgentModel.h"
#include "AgentVerifyPage.h"
#include "AgentWindowControls.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "FixedText.h"
#include "GridTextRows.h"
#include "IAgentPageMoves.h"
#include "IAgentRequests.h"
#include "MessageBoxService.h"
#include "ScrollingPanel.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TfrmCombineClientEdit.h"
#include "TfrmCombineGroupEdit.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

// Order types are written into the grid as translated words and later recognised by comparing
// them, so both sides have to go through this function.
QString Word(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// The integer of a text; `fallback` when it is not a number.
int AgentGroupNumber(const QString& text, int fallback) {
    bool ok = false;
    // Surrounding spaces are allowed: " 12 " gives 12, while "12a" and an empty text give the
    // fallback.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// A row text with too few fields gives an empty string instead of an access past the end of the
// list.
QString AgentGroupField(const QStringList& fields, int index) {
    return index < fields.size() ? fields[index] : QString();
}

// The grid's key-up moves act as a click on the current row.
class RowKeyFilter : public QObject {
public:
    // The parent owns the filter. The callback gets no row and has to ask its grid for the current
    // one.
    RowKeyFilter(QObject* parent, std::function<void()> select)
        : QObject(parent), select_(std::move(select)) {}

protected:
    // Waits for the release of the key, because the grid moves its current row on the press and
    // the callback then finds the new row. The event is passed on, so the grid still handles it as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                select_();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> select_;
};

// PageShown measures this same text to find the least width of the notes label, so the line breaks
// in it decide how wide the box becomes.
constexpr const char* kNotes =
    "1、小组下单方式有两种情况\r\n   a：按基数下单，小组中每\r\n   个客户的下单数量是该客户\r\n"
    "   基数倍数×下单手数；\r\n   b：按总数下单，小组中每\r\n   个客户的下单数量是下单总\r\n"
    "   数×该客户基数倍数占总基\r\n   数倍数的比例。\r\n\r\n2、请及时处理小组中密码未\r\n"
    "   验证通过的客户，防止影\r\n   响小组下单效率。\r\n\r\n3、添加小组客户时请尽量\r\n"
    "   控制小组人数不超过50。";

// The client list's designed width.
constexpr int kClientListWidth = 226;

} // namespace

// Keeps references to the objects named in the roles, so they have to outlive this page; the
// window is its parent and deletes it. The page's contents are refreshed whenever tsConfig becomes
// the current tab, not while it is being built.
AgentGroupPage::AgentGroupPage(const AgentPageRoles& roles, AgentVerifyPage& verifyPage)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls),
      model_(*roles.model), reports_(*roles.reports), requests_(*roles.requests),
      moves_(*roles.moves), verifyPage_(verifyPage) {
    // The group and client dialogs run through this function and not by a direct exec(), so
    // another function can be put in its place.
    ExecDialog = [](QDialog& dialog) { return dialog.exec(); };
    BuildControls();
    connect(controls_.pgczx, &QTabWidget::currentChanged, this, [this] {
        if (controls_.pgczx->currentWidget() == controls_.tsConfig)
            PageShown();
    });
}

// Runs each time the page is shown, so its steps can be repeated: the list moves only if it is
// elsewhere, the widths are measured afresh, the groups are filled only into an empty grid, and a
// selected group stays selected.
void AgentGroupPage::PageShown() {
    // The verification list moves into this page's client box while the page shows.
    StringGrid* list = verifyPage_.AdvGridUserCheck;
    if (list->parentWidget() != grpGroupClientList) {
        // Adding the list to this layout makes the box its parent and takes it away from where it
        // was. Qt hides a widget whose parent changes, hence the show() after it.
        grpGroupClientList->layout()->addWidget(list);
        list->show();
    }
    // Wide enough for the list's columns, which follow their translated titles and words.
    int columns = 2 * list->frameWidth();
    // Hidden columns take no room and are left out of the sum.
    for (int column = 0; column < list->columnCount(); ++column)
        if (!list->isColumnHidden(column))
            columns += list->columnWidthOf(column);
    // Besides the columns, the layout's margins and the group box's own border need room. Columns
    // of 180 with margins of 9 and 9 and a border of 2 give 200, so the designed 226 stays;
    // columns of 260 give 280.
    const QMargins margins = grpGroupClientList->layout()->contentsMargins();
    const int frame = grpGroupClientList->width() - grpGroupClientList->contentsRect().width();
    grpGroupClientList->setFixedWidth(
        std::max(kClientListWidth, columns + margins.left() + margins.right() + frame));
    // The notes keep the width of their designed lines in either language, measured as the
    // label lays out its text: an English paragraph wraps there, not at its longest word.
    constexpr int kUnbounded = 100000;
    lbl2->setMinimumWidth(lbl2->fontMetrics()
                              .boundingRect(QRect(0, 0, kUnbounded, kUnbounded),
                                            Qt::AlignLeft | Qt::TextWordWrap,
                                            QString::fromUtf8(kNotes))
                              .width());
    FillGroupGrid();
    // Row 0 is the header, so without a selected group the first data row is taken. Selecting also
    // loads the members again, which brings them up to date with the model each time the page is
    // shown.
    SelectGroupRow(AdvGridGroup->currentRow() > 0 ? AdvGridGroup->currentRow() : 1);
}

// Builds the three list boxes and the notes inside a scrolling panel and connects the grids and
// buttons. Nothing is filled in here; PageShown does that.
void AgentGroupPage::BuildControls() {
    // The page scrolls sideways where the main window leaves it less room than its three
    // boxes need, rather than squeezing their buttons.
    auto* tabLayout = new QVBoxLayout(controls_.tsConfig);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    auto* room = new ScrollingPanel(Qt::Horizontal, controls_.tsConfig);
    room->setObjectName(QStringLiteral("sbxConfig"));
    tabLayout->addWidget(room);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnlConfig"));
    auto* layout = new QHBoxLayout(page);
    room->SetPanel(page);
    grpGroupClientList = new QGroupBox(QStringLiteral("代理客户列表"), page);
    grpGroupClientList->setObjectName(QStringLiteral("grpGroupClientList"));
    // The layout stays empty until PageShown puts the verification list into it.
    new QVBoxLayout(grpGroupClientList);
    layout->addWidget(grpGroupClientList);

    // Stores the new button in the given member, places it in the row and ties it to a member
    // function. The function pointer is captured by value, because the connection lives on after
    // this method.
    const auto button = [&](QPushButton*& widget, QWidget* parent, const char* name,
                            const char* caption, QBoxLayout* row, void (AgentGroupPage::*click)()) {
        widget = new QPushButton(QString::fromUtf8(caption), parent);
        widget->setObjectName(QString::fromLatin1(name));
        row->addWidget(widget);
        connect(widget, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    };
    // Whole rows are selected and the user cannot type into cells, so their texts change only
    // through this class's own code. Adding the grid to a layout is left to the caller.
    const auto listGrid = [&](StringGrid*& grid, QWidget* parent, const char* name) {
        grid = new StringGrid(parent);
        grid->setObjectName(QString::fromLatin1(name));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    };

    auto* groupBox = new QGroupBox(QStringLiteral("代理小组设置"), page);
    groupBox->setObjectName(QStringLiteral("grpGroup"));
    auto* groupLayout = new QVBoxLayout(groupBox);
    listGrid(AdvGridGroup, groupBox, "AdvGridGroup");
    // The order is relied on throughout: cell 0 is the number, 1 the name and 2 the order type,
    // and the fields of a group's row text follow the same order.
    AdvGridGroup->addColumns({{"GroupNo", "小组编号", 60},
                              {"GroupName", "小组名称", 90},
                              {"EntrustType", "下单方式", 80}});
    // A header and one blank row. An empty grid thus still has a row 1, which is why the handlers
    // test whether cell 0 is empty before using a row.
    AdvGridGroup->setRowCount(2);
    groupLayout->addWidget(AdvGridGroup, 1);
    auto* groupButtons = new QHBoxLayout;
    button(btnAddGroup, groupBox, "btnAddGroup", "增加", groupButtons,
           &AgentGroupPage::btnAddGroupClick);
    button(btnDeleteGroup, groupBox, "btnDeleteGroup", "删除", groupButtons,
           &AgentGroupPage::btnDeleteGroupClick);
    button(btnModiGroup, groupBox, "btnModiGroup", "修改", groupButtons,
           &AgentGroupPage::btnModiGroupClick);
    groupLayout->addLayout(groupButtons);
    layout->addWidget(groupBox, 1);

    auto* memberBox = new QGroupBox(QStringLiteral("小组客户"), page);
    memberBox->setObjectName(QStringLiteral("grpGroupClient"));
    auto* memberLayout = new QVBoxLayout(memberBox);
    listGrid(AdvGridGroupClient, memberBox, "AdvGridGroupClient");
    // The last two columns have no width and only carry data: the stored order number, used for
    // sorting and saving, and the check flag, which decides the text colour.
    AdvGridGroupClient->addColumns({{"ClientAccount", "客户帐号", 80},
                                    {"BaseRatio", "倍数", 60},
                                    {"OrderNo", "", 0},
                                    {"CheckFlag", "", 0}});
    AdvGridGroupClient->setRowCount(2);
    memberLayout->addWidget(AdvGridGroupClient, 1);
    auto* countRow = new QHBoxLayout;
    auto* total = new QLabel(QStringLiteral("共计："), memberBox);
    total->setObjectName(QStringLiteral("lblTotal"));
    countRow->addWidget(total);
    lblClientCount = new QLabel(QStringLiteral("0"), memberBox);
    lblClientCount->setObjectName(QStringLiteral("lblClientCount"));
    countRow->addWidget(lblClientCount);
    countRow->addStretch(1);
    button(btnUPOrder, memberBox, "btnUPOrder", "▲", countRow, &AgentGroupPage::btnUPOrderClick);
    button(btnDownOrder, memberBox, "btnDownOrder", "▼", countRow,
           &AgentGroupPage::btnDownOrderClick);
    // The arrows take the width of their signs, leaving the row to "保存顺序".
    for (QPushButton* arrow : {btnUPOrder, btnDownOrder})
        arrow->setFixedWidth(arrow->fontMetrics().horizontalAdvance(arrow->text()) + 24);
    button(btnSaveClientOrder, memberBox, "btnSaveClientOrder", "保存顺序", countRow,
           &AgentGroupPage::btnSaveClientOrderClick);
    // The enabled state doubles as the mark for an unsaved order. MoveMember switches it on, and
    // the member handlers look at it before they send a change.
    btnSaveClientOrder->setEnabled(false);
    memberLayout->addLayout(countRow);
    auto* memberButtons = new QHBoxLayout;
    button(btnAddClient, memberBox, "btnAddClient", "增加", memberButtons,
           &AgentGroupPage::btnAddClientClick);
    button(btnDeleteClient, memberBox, "btnDeleteClient", "删除", memberButtons,
           &AgentGroupPage::btnDeleteClientClick);
    button(btnModiClient, memberBox, "btnModiClient", "修改", memberButtons,
           &AgentGroupPage::btnModiClientClick);
    memberLayout->addLayout(memberButtons);
    layout->addWidget(memberBox, 1);

    auto* notes = new QGroupBox(QStringLiteral("注意事项"), page);
    notes->setObjectName(QStringLiteral("grpNotes"));
    auto* notesLayout = new QVBoxLayout(notes);
    lbl2 = new QLabel(QString::fromUtf8(kNotes), notes);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setWordWrap(true);
    lbl2->setTextFormat(Qt::PlainText);
    notesLayout->addWidget(lbl2);
    notesLayout->addStretch(1);
    layout->addWidget(notes);

    connect(AdvGridGroup, &StringGrid::clickCell, this,
            [this](int, int row) { SelectGroupRow(row); });
    // A right click selects the row as a left click does, so the members shown belong to the group
    // under the mouse.
    connect(AdvGridGroup, &StringGrid::rightClickCell, this,
            [this](int, int row) { SelectGroupRow(row); });
    // A double click on the header, row 0, must not open the dialog for the group that happens to
    // be selected.
    connect(AdvGridGroup, &StringGrid::doubleClickCell, this, [this](int, int row) {
        if (row > 0)
            btnModiGroupClick();
    });
    // The row is read when the key is released and not now, so the filter follows the selection.
    AdvGridGroup->installEventFilter(
        new RowKeyFilter(this, [this] { SelectGroupRow(AdvGridGroup->currentRow()); }));
    connect(AdvGridGroupClient, &StringGrid::clickCell, this,
            [this](int, int row) { SelectMemberRow(row); });
    connect(AdvGridGroupClient, &StringGrid::rightClickCell, this,
            [this](int, int row) { SelectMemberRow(row); });
    connect(AdvGridGroupClient, &StringGrid::doubleClickCell, this, [this](int, int row) {
        if (row > 0)
            btnModiClientClick();
    });
    AdvGridGroupClient->installEventFilter(
        new RowKeyFilter(this, [this] { SelectMemberRow(AdvGridGroupClient->currentRow()); }));

    AdvGridGroup->setCellColorHandler([](int, int row, GridCellStyle& style) {
        if (row > 0 && row % 2 == 0)
            style.background = GridTextRows::EvenRowColor;
    });
    // The header keeps its own colours, even data rows get the band colour, and the text colour is
    // set for each data row.
    AdvGridGroupClient->setCellColorHandler([this](int, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        if (row % 2 == 0)
            style.background = GridTextRows::EvenRowColor;
        // Red only when the hidden flag is exactly "No"; an empty or different flag gives black
        // text.
        style.foreground = AdvGridGroupClient->cell(3, row) == QLatin1String("No")
                               ? QColor(255, 0, 0)
                               : QColor(0, 0, 0);
    });
}

// Gives an empty text for types other than 1 and 2. The way back is not symmetrical: the answer
// handlers read anything but the first word as type 2.
QString AgentGroupPage::OrderTypeWord(int orderType) {
    if (orderType == 1)
        return Word("按基数下单");
    if (orderType == 2)
        return Word("按总数下单");
    return QString();
}

// Fills the grid from the model once. When rows are already there it returns, because the answer
// handlers keep the grid in step with each change.
void AgentGroupPage::FillGroupGrid() {
    if (!GridTextRows::IsEmpty(*AdvGridGroup))
        return;
    AdvGridGroup->beginUpdate();
    for (const AgentRecord* group : model_.Entries(AgentRecordKind::Group)) {
        // A group 3 named A with type 1 becomes "3;A;按基数下单;", one field for each column.
        GridTextRows::AddTextRow(*AdvGridGroup,
                                 QString::number(group->groupNo) + QLatin1Char(';') +
                                     QString::fromStdString(FixedText::read(group->groupName)) +
                                     QLatin1Char(';') + OrderTypeWord(group->orderType) +
                                     QLatin1Char(';'));
    }
    // Sorting by the number waits until all rows are in, and inside the update bracket it is not
    // shown as a separate step.
    AdvGridGroup->sortRows(0, true);
    AdvGridGroup->endUpdate();
}

// Returns -1 for the header, the blank row and any text that is not a number; FillMemberGrid takes
// -1 as no group.
int AgentGroupPage::SelectedGroupNo() const {
    const int row = AdvGridGroup->currentRow();
    if (row < 1 || row >= AdvGridGroup->rowCount())
        return -1;
    return AgentGroupNumber(AdvGridGroup->cell(0, row), -1);
}

// The common way in for clicks, arrow keys and PageShown: it makes the row current, loads the
// group's members and selects the first of them. Rows outside the data, including the header, are
// ignored.
void AgentGroupPage::SelectGroupRow(int row) {
    if (row < 1 || row >= AdvGridGroup->rowCount())
        return;
    // A click has usually moved the current cell already, so it is set only when the row differs,
    // for example when the call comes from PageShown.
    if (AdvGridGroup->currentRow() != row)
        AdvGridGroup->setCurrentCell(0, row);
    // The blank row stands for no group, so members of the group selected before must not stay on
    // show.
    if (AdvGridGroup->cell(0, row).isEmpty()) {
        GridTextRows::ClearGrid(*AdvGridGroupClient);
        return;
    }
    // The same column holds a multiple for groups that order by base and a minimum number of lots
    // for the others, so its title follows the type of the group.
    AdvGridGroupClient->setHeaderText(
        1, AdvGridGroup->cell(2, row) != Word("按基数下单") ? Word("最小手数") : Word("倍数"));
    FillMemberGrid(AgentGroupNumber(AdvGridGroup->cell(0, row), -1));
    SelectMemberRow(1);
}

// Rebuilds the member rows from the model, so moves that were not saved are lost from the grid.
// Without a group (-1) the grid is left as it is.
void AgentGroupPage::FillMemberGrid(int groupNo) {
    if (groupNo == -1)
        return;
    GridTextRows::ClearGrid(*AdvGridGroupClient);
    AdvGridGroupClient->beginUpdate();
    int rows = 0;
    for (const AgentRecord* member : model_.Members(groupNo)) {
        const std::string account = FixedText::read(member->account);
        // The model gives name and check flag joined by a semicolon; section 1 of "A;No" is "No".
        const QString check =
            QString::fromStdString(model_.ClientNameAndCheck(account)).section(';', 1, 1);
        GridTextRows::AddTextRow(*AdvGridGroupClient,
                                 QString::fromStdString(account) + QLatin1Char(';') +
                                     QString::number(member->multiple) + QLatin1Char(';') +
                                     QString::number(member->orderNo) + QLatin1Char(';') + check +
                                     QLatin1Char(';'));
        ++rows;
    }
    // Counts the members added and not the grid's rows, which include the header and may include a
    // blank row.
    lblClientCount->setText(QString::number(rows));
    // Column 2 is the stored order number, so the rows appear in the saved order whatever order
    // the model lists them in.
    AdvGridGroupClient->sortRows(2, true);
    AdvGridGroupClient->endUpdate();
}

// Selects a member and marks the same client in the verification list beside it. The blank row of
// an empty group becomes current too, but has no account to look for.
void AgentGroupPage::SelectMemberRow(int row) {
    if (row < 1 || row >= AdvGridGroupClient->rowCount())
        return;
    if (AdvGridGroupClient->currentRow() != row)
        AdvGridGroupClient->setCurrentCell(0, row);
    const QString account = AdvGridGroupClient->cell(0, row);
    if (account.isEmpty())
        return;
    // The first row with the account is taken; if there is none, the selection in that list stays
    // where it was.
    StringGrid& list = *verifyPage_.AdvGridUserCheck;
    for (int r = 1; r < list.rowCount(); ++r) {
        if (list.cell(0, r) == account) {
            list.setCurrentCell(0, r);
            break;
        }
    }
}

// Stops at the first blank account, so a blank row after the data does not count. With accounts in
// rows 1 to 3 and row 4 blank it returns 3, which is also the number of members; an empty group
// gives 0.
int AgentGroupPage::LastMemberRow() const {
    int last = 0;
    for (int r = 1; r < AdvGridGroupClient->rowCount() && !AdvGridGroupClient->cell(0, r).isEmpty();
         ++r)
        last = r;
    return last;
}

// True means the user has been warned and the caller must stop without sending. The edit dialogs
// are given the link check themselves, so the methods that open them do not call this.
bool AgentGroupPage::LinkDownWarned() {
    if (!requests_.TradeLinkDown())
        return false;
    AgentDialogKit::Warn(&window_, "交易服务器断开连接，请稍候重试！");
    return true;
}

// Passes the news on through moves_. The group answer handlers call it last, when model_ already
// holds the change, so whoever is told finds the new state.
void AgentGroupPage::GroupsChanged() {
    moves_.GroupsChanged();
}

// Groups.

void AgentGroupPage::EditGroup(int functionNo, const QString& number, const QString& name,
                               int typeIndex) {
    // The dialog gets the link check as a function, so it can ask for the state at the moment it
    // needs it, not just when it opens.
    TfrmCombineGroupEdit dialog(&window_, [this] { return requests_.TradeLinkDown(); });
    dialog.setWindowTitle(TransText(functionNo == ServerFunction::AddGroup
                                        ? QStringLiteral("增加代理小组")
                                        : QStringLiteral("修改代理小组"),
                                    '0'));
    dialog.edtGroupId->setText(number);
    dialog.edtGroupName->setText(name);
    dialog.cbbType->setCurrentIndex(typeIndex);
    // Cancelling sends nothing and leaves pendingRowText_ untouched.
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const std::string groupName = dialog.edtGroupName->text().toStdString();
    // The list counts from 0 and the types from 1: the first entry is type 1, by base, and the
    // second is type 2, by total.
    const int type = dialog.cbbType->currentIndex() + 1;
    // The answer handlers take the new values from this text and not from the answer, so it is set
    // before the request is sent. Group 4 named B with type 2 is kept as "4;B;按总数下单;".
    pendingRowText_ = number + QLatin1Char(';') + dialog.edtGroupName->text() + QLatin1Char(';') +
                      OrderTypeWord(type) + QLatin1Char(';');
    requests_.SendRequest(functionNo, 0, [&](TBizPacker& packer, const AgentRequestSource& source) {
        // Adding and modifying pack the same arguments, so one call below serves both.
        const auto pack = functionNo == ServerFunction::AddGroup ? &TPreParePack::PackGroupAdd
                                                                 : &TPreParePack::PackGroupModify;
        pack(packer, source, number.toStdString(), groupName, std::to_string(type));
    });
}

// Proposes the highest group number plus one: after groups 1, 2 and 5 the next is 6. Gaps left by
// deleted groups are not used again.
void AgentGroupPage::btnAddGroupClick() {
    EditGroup(ServerFunction::AddGroup, QString::number(model_.MaxGroupNo() + 1), QString(), 0);
}

// Opens the dialog with the values of the selected row. An order type that is not the by-base
// word, an empty one included, selects the second entry.
void AgentGroupPage::btnModiGroupClick() {
    const int row = AdvGridGroup->currentRow();
    if (row < 1 || AdvGridGroup->cell(0, row).isEmpty())
        return;
    EditGroup(ServerFunction::ModifyGroup, AdvGridGroup->cell(0, row), AdvGridGroup->cell(1, row),
              AdvGridGroup->cell(2, row) != Word("按基数下单") ? 1 : 0);
}

// The link is checked before the question, so the user is not asked to confirm a deletion that
// cannot be sent.
void AgentGroupPage::btnDeleteGroupClick() {
    if (LinkDownWarned())
        return;
    const int row = AdvGridGroup->currentRow();
    if (row < 1 || AdvGridGroup->cell(0, row).isEmpty())
        return;
    if (MessageBoxService::current().show(
            &window_, TransText(QStringLiteral("确实要删除该代理小组吗？"), '0'),
            TransText(QStringLiteral("操作提示"), '0'), MessageButtons::YesNo,
            MessageIcon::Question) == MessageResult::No)
        return;
    const QString number = AdvGridGroup->cell(0, row);
    // Only the number is needed when the answer comes; the empty fields keep the layout of a
    // group's row text.
    pendingRowText_ = number + QStringLiteral(";;;");
    requests_.SendRequest(ServerFunction::DeleteGroup, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackGroupDelete(packer, source, number.toStdString());
                          });
}

// The outcome is reported first, for success and failure alike. After a refusal neither the grid
// nor the model changes. Otherwise the pending text becomes a row, and the type is recovered from
// its translated word for the model.
void AgentGroupPage::OnGroupAdd(TBizUnpacker& reader, int returnCode) {
    reports_.ReportOutcome(ServerFunction::AddGroup, reader, returnCode);
    if (returnCode != 0)
        return;
    const QStringList fields = GridTextRows::Fields(pendingRowText_);
    GridTextRows::AddTextRow(*AdvGridGroup, pendingRowText_);
    model_.AddGroup(AgentGroupNumber(AgentGroupField(fields, 0), -1),
                    AgentGroupField(fields, 1).toStdString(),
                    AgentGroupField(fields, 2) == Word("按基数下单") ? 1 : 2);
    GroupsChanged();
}

// The row and the group to change come from the present selection, while the new name and type
// come from pendingRowText_.
void AgentGroupPage::OnGroupModify(TBizUnpacker& reader, int returnCode) {
    reports_.ReportOutcome(ServerFunction::ModifyGroup, reader, returnCode);
    if (returnCode != 0)
        return;
    const int row = AdvGridGroup->currentRow();
    const int groupNo = SelectedGroupNo();
    const QStringList fields = GridTextRows::Fields(pendingRowText_);
    if (row > 0)
        GridTextRows::SetTextRow(*AdvGridGroup, row, pendingRowText_, 3);
    // No group is found when the selection gives -1 or the model does not hold the number; then
    // only the grid has changed.
    if (AgentRecord* group = model_.FindGroup(groupNo)) {
        FixedText::write(group->groupName, AgentGroupField(fields, 1).trimmed().toStdString());
        group->orderType = AgentGroupField(fields, 2) == Word("按基数下单") ? 1 : 2;
    }
    GroupsChanged();
}

// Removes the row, shows the members of whichever group is current afterwards, and then takes the
// group out of the model by the number kept in pendingRowText_.
void AgentGroupPage::OnGroupDelete(TBizUnpacker& reader, int returnCode) {
    reports_.ReportOutcome(ServerFunction::DeleteGroup, reader, returnCode);
    if (returnCode != 0)
        return;
    const int row = AdvGridGroup->currentRow();
    if (row > 0)
        GridTextRows::DeleteGridRow(*AdvGridGroup, row);
    // Needed because the member grid still lists the clients of the deleted group. If the blank
    // row is now current, this clears the grid.
    SelectGroupRow(AdvGridGroup->currentRow());
    model_.RemoveGroup(
        AgentGroupNumber(AgentGroupField(GridTextRows::Fields(pendingRowText_), 0), -1));
    GroupsChanged();
}

// Members.

int AgentGroupPage::GroupRowForMembers() {
    // An unsaved order is saved before a member is added or edited, since those requests carry the
    // order number from column 2, which the save renumbers.
    if (btnSaveClientOrder->isEnabled())
        btnSaveClientOrderClick();
    const int groupRow = AdvGridGroup->currentRow();
    if (groupRow < 1 || AdvGridGroup->cell(0, groupRow).isEmpty()) {
        AgentDialogKit::Warn(&window_, "请先选择代理小组！");
        // Row 0 is the header and never a group, so it can serve as the sign for no selection.
        return 0;
    }
    return groupRow;
}

// Offers the clients that are not yet in the group, then sends the chosen one with an order number
// after the last member. The row is added only when OnMemberAdd gets a successful answer.
void AgentGroupPage::btnAddClientClick() {
    const int groupRow = GroupRowForMembers();
    if (groupRow == 0)
        return;
    TfrmCombineClientEdit dialog(&window_, [this] { return requests_.TradeLinkDown(); });
    dialog.setWindowTitle(TransText(QStringLiteral("增加客户至小组[%s]"), '0')
                              .replace(QStringLiteral("%s"), AdvGridGroup->cell(1, groupRow)));
    dialog.SetRatioWording(AdvGridGroup->cell(2, groupRow) != Word("按基数下单"));
    const int lastMember = LastMemberRow();
    for (const AgentRecord* client : model_.Entries(AgentRecordKind::Client)) {
        // An entry is the account, a space and the name, cut to 134 characters; the account is
        // read back as the part before the first space.
        const QString item = QString::fromStdString(FixedText::read(client->account) + " " +
                                                    FixedText::read(client->clientName))
                                 .left(134);
        const QString account = item.section(QLatin1Char(' '), 0, 0);
        bool member = false;
        // Compares with the rows shown for the group, up to the last one that is filled; the loop
        // ends at the first match.
        for (int r = 1; r <= lastMember && !member; ++r)
            member = AdvGridGroupClient->cell(0, r) == account;
        if (!member)
            dialog.cbbClient->addItem(item);
    }
    // With every client already in the group there is nothing to choose, so the dialog is not
    // opened.
    if (dialog.cbbClient->count() == 0) {
        AgentDialogKit::Warn(&window_, "所有客户已添加至该小组！");
        return;
    }
    dialog.cbbClient->setCurrentIndex(0);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The rows are in order, so the last one has the highest number: after a member with number 7
    // the new one gets 8, and the first member of an empty group gets 1.
    const int orderNo =
        lastMember == 0 ? 1 : AgentGroupNumber(AdvGridGroupClient->cell(2, lastMember), 0) + 1;
    const QString account = dialog.Account();
    const QString multiple = dialog.edtBaseRatio->text();
    const QString groupNo = AdvGridGroup->cell(0, groupRow);
    // The first four fields match the grid's columns. The group number follows as a fifth for
    // OnMemberAdd, for example "1001;2;4;No;3;" for group 3.
    pendingRowText_ = account + QLatin1Char(';') + multiple + QLatin1Char(';') +
                      QString::number(orderNo) + QLatin1Char(';') +
                      QString::fromStdString(model_.ClientNameAndCheck(account.toStdString()))
                          .section(';', 1, 1) +
                      QLatin1Char(';') + groupNo + QLatin1Char(';');
    requests_.SendRequest(
        ServerFunction::AddMember, 0, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackMemberAdd(packer, source, groupNo.toStdString(),
                                        account.toStdString(), multiple.toStdString(),
                                        std::to_string(orderNo));
        });
}

// Only the ratio can be changed. The client box holds one entry and is disabled, and the order
// number is sent along unchanged because the request carries all the values of the member.
void AgentGroupPage::btnModiClientClick() {
    const int groupRow = GroupRowForMembers();
    if (groupRow == 0)
        return;
    const int row = AdvGridGroupClient->currentRow();
    if (row < 1 || AdvGridGroupClient->cell(0, row).isEmpty()) {
        AgentDialogKit::Warn(&window_, "请先选择代理客户！");
        return;
    }
    const QString account = AdvGridGroupClient->cell(0, row);
    const QString nameAndCheck =
        QString::fromStdString(model_.ClientNameAndCheck(account.toStdString()));
    TfrmCombineClientEdit dialog(&window_, [this] { return requests_.TradeLinkDown(); });
    dialog.setWindowTitle(TransText(QStringLiteral("修改代理客户"), '0'));
    dialog.SetRatioWording(AdvGridGroup->cell(2, groupRow) != Word("按基数下单"));
    dialog.cbbClient->addItem(account + QLatin1Char(' ') + nameAndCheck.section(';', 0, 0));
    dialog.cbbClient->setCurrentIndex(0);
    dialog.cbbClient->setEnabled(false);
    dialog.edtBaseRatio->setText(AdvGridGroupClient->cell(1, row));
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    const QString multiple = dialog.edtBaseRatio->text();
    const QString orderNo = AdvGridGroupClient->cell(2, row);
    const QString groupNo = AdvGridGroup->cell(0, groupRow);
    pendingRowText_ = account + QLatin1Char(';') + multiple + QLatin1Char(';') + orderNo +
                      QLatin1Char(';') + nameAndCheck.section(';', 1, 1) + QLatin1Char(';');
    requests_.SendRequest(
        ServerFunction::ModifyMember, 0, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackMemberModify(packer, source, groupNo.toStdString(),
                                           account.toStdString(), multiple.toStdString(),
                                           orderNo.toStdString());
        });
}

// Sends the deletion after a warning about a lost link, a save of any unsaved order and a question
// to the user.
void AgentGroupPage::btnDeleteClientClick() {
    if (LinkDownWarned())
        return;
    if (btnSaveClientOrder->isEnabled())
        btnSaveClientOrderClick();
    const int row = AdvGridGroupClient->currentRow();
    if (row < 1 || AdvGridGroupClient->cell(0, row).isEmpty())
        return;
    if (MessageBoxService::current().show(
            &window_, TransText(QStringLiteral("确实要删除该代理客户吗？"), '0'),
            TransText(QStringLiteral("操作提示"), '0'), MessageButtons::YesNo,
            MessageIcon::Question) == MessageResult::No)
        return;
    const QString groupNo = AdvGridGroup->cell(0, AdvGridGroup->currentRow());
    const QString account = AdvGridGroupClient->cell(0, row);
    // Here the group comes first and the account second, unlike the row texts for adding and
    // modifying; OnMemberDelete reads the fields in this order.
    pendingRowText_ = groupNo + QLatin1Char(';') + account + QStringLiteral(";;");
    requests_.SendRequest(ServerFunction::DeleteMember, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackMemberDelete(packer, source, groupNo.toStdString(),
                                                             account.toStdString());
                          });
}

void AgentGroupPage::OnMemberAdd(TBizUnpacker& reader, int returnCode) {
    reports_.ReportOutcome(ServerFunction::AddMember, reader, returnCode);
    if (returnCode != 0)
        return;
    const QStringList fields = GridTextRows::Fields(pendingRowText_);
    // Limited to four fields, so that the group number at the end does not reach the grid.
    GridTextRows::AddTextRow(*AdvGridGroupClient, pendingRowText_, 4);
    lblClientCount->setText(QString::number(LastMemberRow()));
    // The group comes from the pending text and not from the selection, so the member is entered
    // under the group the request was made for.
    model_.AddMember(AgentGroupNumber(AgentGroupField(fields, 4), -1),
                     AgentGroupField(fields, 0).toStdString(),
                     AgentGroupNumber(AgentGroupField(fields, 1), -1),
                     AgentGroupNumber(AgentGroupField(fields, 2), -1));
}

// Serves two senders of the same request: the edit dialog and the saving of the order.
// savingMemberOrder_ tells them apart, and during a save the single answers are not reported.
void AgentGroupPage::OnMemberModify(TBizUnpacker& reader, int returnCode) {
    if (savingMemberOrder_) {
        // The text is taken out now, because the reader belongs to this call while the message is
        // shown only in a later step.
        lastStepError_ = returnCode != 0 ? AnswerText::ErrorText(reader) : QString();
        // Posted and not called directly, so the next request goes out after this answer has been
        // dealt with and not from inside its handler.
        WindowMessages::post(&window_, MsgSaveMemberOrderNext, returnCode, 0);
        return;
    }
    reports_.ReportOutcome(ServerFunction::ModifyMember, reader, returnCode);
    if (returnCode != 0)
        return;
    const QStringList fields = GridTextRows::Fields(pendingRowText_);
    const int row = AdvGridGroupClient->currentRow();
    // Three fields are written: account, ratio and order number. The hidden check flag keeps its
    // value.
    if (row > 0)
        GridTextRows::SetTextRow(*AdvGridGroupClient, row, pendingRowText_, 3);
    // Only the multiple is taken over, since the dialog cannot change the account or the order
    // number.
    if (AgentRecord* member =
            model_.FindMember(SelectedGroupNo(), AgentGroupField(fields, 0).toStdString()))
        member->multiple = AgentGroupNumber(AgentGroupField(fields, 1), 0);
}

// The row removed is the current one, while the model entry is found by the group and account kept
// in pendingRowText_. The remaining order numbers are not closed up here; the next save of the
// order does that.
void AgentGroupPage::OnMemberDelete(TBizUnpacker& reader, int returnCode) {
    reports_.ReportOutcome(ServerFunction::DeleteMember, reader, returnCode);
    if (returnCode != 0)
        return;
    const QStringList fields = GridTextRows::Fields(pendingRowText_);
    const int row = AdvGridGroupClient->currentRow();
    if (row > 0)
        GridTextRows::DeleteGridRow(*AdvGridGroupClient, row);
    lblClientCount->setText(QString::number(LastMemberRow()));
    model_.RemoveMember(AgentGroupNumber(AgentGroupField(fields, 0), -1),
                        AgentGroupField(fields, 1).toStdString());
}

// The member order.

void AgentGroupPage::MoveMember(int by) {
    // The step is -1 for up and 1 for down. The limits are checked against the last filled row, so
    // a member cannot change places with a blank row.
    const int row = AdvGridGroupClient->currentRow();
    const int last = LastMemberRow();
    if (row < 1 || row > last)
        return;
    if (by < 0 && row == 1) {
        AgentDialogKit::Warn(&window_, "已经是第一行！");
        return;
    }
    if (by > 0 && row == last) {
        AgentDialogKit::Warn(&window_, "已经是最后一行！");
        return;
    }
    // Marks the order as unsaved; nothing is sent until the button is pressed or another member
    // action saves it first.
    btnSaveClientOrder->setEnabled(true);
    const int other = row + by;
    // All columns change places, also the hidden order number. After rows 1 and 2 are swapped, row
    // 1 holds number 2 and row 2 holds number 1, and this difference is how the save finds the
    // moved rows.
    for (int c = 0; c < AdvGridGroupClient->columnCount(); ++c) {
        const QString text = AdvGridGroupClient->cell(c, row);
        AdvGridGroupClient->setCell(c, row, AdvGridGroupClient->cell(c, other));
        AdvGridGroupClient->setCell(c, other, text);
    }
    // The selection follows the moved member, so pressing the arrow again moves the same one
    // further.
    AdvGridGroupClient->setCurrentCell(AdvGridGroupClient->currentColumn(), other);
}

void AgentGroupPage::btnUPOrderClick() {
    MoveMember(-1);
}

void AgentGroupPage::btnDownOrderClick() {
    MoveMember(1);
}

// Queues the members whose stored number differs from their row and starts sending them. When the
// link is down the button stays enabled, so the order still counts as unsaved.
void AgentGroupPage::btnSaveClientOrderClick() {
    if (LinkDownWarned())
        return;
    btnSaveClientOrder->setEnabled(false);
    const int groupNo = SelectedGroupNo();
    for (int r = 1; r < AdvGridGroupClient->rowCount() && !AdvGridGroupClient->cell(0, r).isEmpty();
         ++r) {
        // Rows that already match cost no request. With numbers 1, 3, 2 in rows 1 to 3, rows 2 and
        // 3 are queued; with 1, 3 after a deletion, row 2 is queued and the gap closes.
        if (AdvGridGroupClient->cell(2, r) == QString::number(r))
            continue;
        MemberOrderRecord record{};
        record.groupNo = groupNo;
        FixedText::write(record.account, AdvGridGroupClient->cell(0, r).toStdString());
        record.multiple = AgentGroupNumber(AdvGridGroupClient->cell(1, r), 0);
        record.orderNo = r;
        orderSaveQueue_.push_back(record);
        // The grid shows the new number before the server has agreed. If a step is refused,
        // OnSaveMemberOrderNext puts back the numbers the model still holds.
        AdvGridGroupClient->setCell(2, r, QString::number(r));
    }
    SaveOrderStep();
}

// Sends the first record in the queue but leaves it there; OnSaveMemberOrderNext removes it once
// the answer is known. An empty queue just leaves the flag off.
void AgentGroupPage::SaveOrderStep() {
    savingMemberOrder_ = false;
    if (orderSaveQueue_.empty())
        return;
    // Set before sending, so that OnMemberModify takes the answer as a step of the save and not as
    // an ordinary edit.
    savingMemberOrder_ = true;
    const MemberOrderRecord& record = orderSaveQueue_.front();
    const std::string groupNo = std::to_string(record.groupNo);
    const std::string account = FixedText::readTrimmed(record.account);
    const std::string multiple = std::to_string(record.multiple);
    const std::string orderNo = std::to_string(record.orderNo);
    requests_.SendRequest(
        ServerFunction::ModifyMember, 0, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackMemberModify(packer, source, groupNo, account, multiple, orderNo);
        });
}

// Carries the save one step further, with the return code of the request just answered. A success
// is entered in the model and the next record is sent; a failure ends the whole save.
void AgentGroupPage::OnSaveMemberOrderNext(int returnCode) {
    if (orderSaveQueue_.empty()) {
        savingMemberOrder_ = false;
        return;
    }
    if (returnCode != 0) {
        // A refused step ends the save: the unsaved rows show their stored numbers again
        // and "保存顺序" stays available, so the user can save what is left once more.
        for (const MemberOrderRecord& record : orderSaveQueue_) {
            const std::string account = FixedText::readTrimmed(record.account);
            const AgentRecord* member = model_.FindMember(record.groupNo, account);
            // Only rows of the group on show can be put right. Another group gets its numbers from
            // the model when it is selected.
            if (!member || record.groupNo != SelectedGroupNo())
                continue;
            for (int r = 1; r <= LastMemberRow(); ++r) {
                if (AdvGridGroupClient->cell(0, r).toStdString() == account)
                    AdvGridGroupClient->setCell(2, r, QString::number(member->orderNo));
            }
        }
        // The records left over are dropped, because the next save builds the queue anew from the
        // rows that still differ.
        orderSaveQueue_.clear();
        savingMemberOrder_ = false;
        btnSaveClientOrder->setEnabled(true);
        reports_.ShowHostMessage(
            0,
            (TransText(QStringLiteral("保存客户顺序失败："), '0') + lastStepError_).toStdString());
        return;
    }
    // A copy and not a reference, since pop_front destroys the element while its values are still
    // needed.
    const MemberOrderRecord record = orderSaveQueue_.front();
    orderSaveQueue_.pop_front();
    // The model changes one accepted step at a time. If the second of three records is refused,
    // the first keeps its new number and only the other two go back.
    if (AgentRecord* member =
            model_.FindMember(record.groupNo, FixedText::readTrimmed(record.account)))
        member->orderNo = record.orderNo;
    // The success message waits until the queue is empty, so the user sees one message for the
    // whole save.
    if (!orderSaveQueue_.empty()) {
        SaveOrderStep();
        return;
    }
    reports_.ShowHostMessage(1, TransText(std::string("保存客户顺序成功！"), '0'));
    savingMemberOrder_ = false;
}
