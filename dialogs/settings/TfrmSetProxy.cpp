/*
 * Shows the client accounts of an agent group and passes additions and deletions on to the host.
 * Each show runs QueryGroup, and FillGroupList rebuilds the grid and the group's number, name and
 * main account from the answer. A groupNo_ of "0" stands for no group, and the button handlers
 * rely on the state the last answer left. The grid's data starts at row 1, which stays blank when
 * there are no accounts.
 */
#include "TfrmSetProxy.h"

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AnswerText.h"
#include "BizPacket.h"
#include "IProxyGroupHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "StringGrid.h"
#include "TfrmAddProxyClient.h"
#include "uTranslation.h"

namespace {

QString Message(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

constexpr int kAccountColumn = 0;
constexpr int kNameColumn = 1;

} // namespace

TfrmSetProxy::TfrmSetProxy(IProxyGroupHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmSetProxy"));
    setWindowTitle(QStringLiteral("设置代理客户信息"));
    auto* layout = new QVBoxLayout(this);
    AdvGridProxyClient = new StringGrid(this);
    AdvGridProxyClient->setObjectName(QStringLiteral("AdvGridProxyClient"));
    AdvGridProxyClient->addColumns({{"FundAccount", "资产帐号", 120}, {"Name", "客户姓名", 160}});
    AdvGridProxyClient->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row 1 exists from the start, even without an account; FillGroupList and Accounts both count
    // on data beginning there.
    AdvGridProxyClient->setRowCount(2);
    layout->addWidget(AdvGridProxyClient, 1);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->hide();
    layout->addWidget(lblHint);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    for (QPushButton* button : {btnAdd, btnDelete}) {
        // A QPushButton in a dialog is an auto-default button, so without this the Enter key could
        // trigger adding or deleting.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmSetProxy::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmSetProxy::btnDeleteClick);
    resize(320, 300);
}

void TfrmSetProxy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // The number is reset before the query, so a failed query doesn't leave the group of an
    // earlier show in place.
    groupNo_ = "0";
    QueryGroup();
}

// A return code of -1 or a missing reader leaves the grid as it was. Other codes go on to
// FillGroupList, which shows the error text for those that aren't 0.
void TfrmSetProxy::QueryGroup() {
    std::unique_ptr<TBizUnpacker> reader;
    const int returnCode = host_.QueryProxyGroup(reader);
    if (returnCode != -1 && reader)
        FillGroupList(*reader, returnCode);
}

void TfrmSetProxy::FillGroupList(TBizUnpacker& reader, int returnCode) {
    lblHint->hide();
    if (returnCode != 0) {
        host_.ShowReturnMessage(0,
                                Message("获取代理小组信息失败:") + AnswerText::ErrorText(reader));
        return;
    }
    StringGrid& grid = *AdvGridProxyClient;
    // Shrinking the grid below can lose the current row, so it is noted first and set again after
    // the fill.
    const int remembered = grid.currentRow();
    grid.beginUpdate();
    grid.setRowCount(2);
    grid.clearRows(1, 1);
    // Every answer builds the group's state afresh.
    groupNo_ = "0";
    groupName_.clear();
    mainAccount_.clear();
    const std::string login = host_.LoginFundAccount().toStdString();
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const std::string type = AnswerText::TrimmedField(reader, "credited_type");
        // A record of type "1" carries the group itself, one of type "2" a member. They may come
        // in either order, since the state is judged after the loop.
        if (type == "1") {
            groupNo_ = AnswerText::TrimmedField(reader, "combine_no");
            groupName_ = AnswerText::TrimmedField(reader, "combine_name");
        } else if (type == "2") {
            const std::string account = AnswerText::TrimmedField(reader, "fund_account");
            // The login's own account becomes the main account and gets no grid row, so it can't
            // be picked there for deletion.
            if (account == login) {
                mainAccount_ = account;
                continue;
            }
            // The first account fills the blank row 1 and later ones add a row each: three
            // accounts end up in rows 1, 2 and 3.
            if (!grid.cell(kAccountColumn, 1).isEmpty())
                grid.addRow();
            const int row = grid.rowCount() - 1;
            grid.setCell(kAccountColumn, row, QString::fromStdString(account));
            grid.setCell(kNameColumn, row,
                         QString::fromStdString(AnswerText::TrimmedField(reader, "client_name")));
        }
    }
    grid.endUpdate();
    // Row 3 is chosen again only if the new answer still has at least three accounts; row 0 is no
    // data row.
    if (remembered > 0 && remembered < grid.rowCount())
        grid.setCurrentCell(0, remembered);

    // An earlier answer may have disabled both buttons, so they are enabled before the group is
    // judged anew.
    btnAdd->setEnabled(true);
    btnDelete->setEnabled(true);
    if (groupNo_ != "0")
        return;
    if (!mainAccount_.empty() || !grid.cell(kAccountColumn, 1).isEmpty()) {
        // Members but no group: the group is frozen or cancelled.
        btnAdd->setEnabled(false);
        btnDelete->setEnabled(false);
        lblHint->setText(Message("已冻结或注销，禁止设置！"));
        lblHint->show();
        return;
    }
    // Reached when the answer holds neither a group nor members: the host is then called with
    // group "0" and the login account.
    host_.SetProxyGroup(QStringLiteral("0"), QString::fromStdString(login), 1);
}

bool TfrmSetProxy::LinkUpOrWarn() {
    if (host_.IsLinkUp(0))
        return true;
    MessageBoxService::inform(this, Message("交易服务器断开连接，请稍候重试！"),
                              MessageTitles::operationHint(), MessageIcon::Warning);
    return false;
}

// Skips blank cells, so the placeholder row of an empty list yields an empty vector, which
// btnAddClick tests for.
std::vector<std::string> TfrmSetProxy::Accounts() const {
    std::vector<std::string> accounts;
    for (int row = 1; row < AdvGridProxyClient->rowCount(); ++row) {
        const QString account = AdvGridProxyClient->cell(kAccountColumn, row);
        if (!account.isEmpty())
            accounts.push_back(account.toStdString());
    }
    return accounts;
}

void TfrmSetProxy::btnAddClick() {
    if (!LinkUpOrWarn())
        return;
    const QString login = host_.LoginFundAccount();
    if (groupNo_ == "0")
        host_.SetProxyGroup(QStringLiteral("0"), login, 1);
    // The dialog gets the group number as it stands after the SetProxyGroup call, along with the
    // main account and the accounts listed now.
    TfrmAddProxyClient add(host_, {groupNo_, mainAccount_, Accounts()}, nullptr);
    // With no members at all, the login account is preset as the group's main account.
    if (Accounts().empty() && mainAccount_.empty())
        add.PresetMainAccount(login);
    add.exec();
}

// Needs a live link, a data row with an account other than the login's, and a Yes to the question.
// The grid row is not removed here; the list changes when FillGroupList runs again.
void TfrmSetProxy::btnDeleteClick() {
    if (!LinkUpOrWarn())
        return;
    const int row = AdvGridProxyClient->currentRow();
    if (row < 1)
        return;
    const QString account = AdvGridProxyClient->cell(kAccountColumn, row).trimmed();
    if (account.isEmpty())
        return;
    if (account == host_.LoginFundAccount()) {
        MessageBoxService::inform(this, Message("不能删除主资产账号"),
                                  MessageTitles::operationHint(), MessageIcon::Warning);
        return;
    }
    const MessageResult answer = MessageBoxService::current().show(
        this,
        Message("确定要删除该资产账号吗？") + QStringLiteral("[") + account + QStringLiteral("]"),
        MessageTitles::operationHint(), MessageButtons::YesNo, MessageIcon::Question);
    if (answer == MessageResult::Yes)
        host_.DeleteProxyGroupAccount(QString::fromStdString(groupNo_), account);
}

// QDialog sends accept, reject and the close button through done, so the reminder covers these
// ways out. It comes before the base call, while the window is still open, whether or not anything
// was changed.
void TfrmSetProxy::done(int result) {
    // The agent window sees the change only after it is loaded again.
    if (host_.AgentModeOn())
        MessageBoxService::inform(this, Message("请重新加载代理委托以使设置生效！"),
                                  MessageTitles::operationHint(), MessageIcon::None);
    QDialog::done(result);
}
