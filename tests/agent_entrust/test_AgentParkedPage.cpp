/*
 * Exercises the page that holds parked orders: parking, listing, editing, sending and deleting.
 * The tests click the real widgets in the fixture's window, then compare the grid, the message
 * boxes, the entries in the page's file and the calls recorded under 1026. Grid rows run newest
 * first while sending goes oldest first, so a row number is not an order's id. GroupOrder and
 * ClientOrder build the two shapes of order that get parked, and Edit works the change dialog
 * without a blocking loop.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "AgentParkedPage.h"
#include "AgentWindowFixture.h"
#include "CombineOrder.h"
#include "CombinePreEntrustFile.h"
#include "StringGrid.h"
#include "TfrmPreMody.h"

namespace {

// A buy that closes 2 lots of cu2501 for a whole group. Side, direction and hedge are
// one-character codes which the page turns into names: direction "2" is listed as 平仓 and hedge "0"
// as 投机.
CombineOrder GroupOrder(int groupNo, const char* price) {
    CombineOrder order{};
    order.groupNo = groupNo;
    order.orderType = 1;
    FixedText::write(order.contractCode, "cu2501");
    FixedText::write(order.entrustBs, "1");
    FixedText::write(order.futuresDirection, "2");
    FixedText::write(order.price, price);
    FixedText::write(order.amount, "2");
    FixedText::write(order.hedgeType, "0");
    return order;
}

// Starts from the group order and overwrites what differs: a sell that opens, for one account,
// with group number 0. The price 5012, the 2 lots and the hedge code carry over. Order type 2 is
// listed here as 单客户下单, while for a group the same type reads 按总数下单.
CombineOrder ClientOrder(const char* account) {
    CombineOrder order = GroupOrder(0, "5012");
    order.orderType = 2;
    FixedText::write(order.account, account);
    FixedText::write(order.contractCode, "SR501");
    FixedText::write(order.entrustBs, "2");
    FixedText::write(order.futuresDirection, "1");
    return order;
}

class AgentParked : public AgentWindowTest {
protected:
    void SetUp() override {
        AgentWindowTest::SetUp();
        // The two groups differ in type as well as in number and name, so moving an order from one
        // to the other also changes its order type.
        LoadDemoAgent({{"3", "8", "", "", "", "1", "铜组", "1", "", ""},
                       {"3", "8", "", "", "", "2", "糖组", "2", "", ""}});
    }
    AgentParkedPage& Page() { return *window->ParkedPage(); }
    StringGrid& Grid() { return *Page().AdvGridPreEntrust; }
    // Row 0 is the header, so orders start at row 1. The column is found by name, which keeps the
    // tests independent of the column order.
    QString Cell(const char* column, int row) {
        return Grid().cell(Grid().columnByName(QString::fromLatin1(column)), row);
    }
    // Reads the file, not the grid. The filter is a status code between commas: 0 for unsent, -1
    // for deleted.
    QStringList Unsent() {
        return CombinePreEntrustFile::List(Page().FilePath(), QStringLiteral(",0,"));
    }
    // Returns the texts of the boxes shown so far in their order, so comparing with a one-element
    // list also proves that no second box came up.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& shown : boxes->shown())
            texts.push_back(shown.text.toStdString());
        return texts;
    }
    // The edit dialog of the row, worked by `script` as the user would.
    bool Edit(int row, const std::function<void(TfrmPreMody&)>& script) {
        // The menu action works on the current row, so the row is chosen first. The arguments are
        // column, then row.
        Grid().setCurrentCell(1, row);
        bool shown = false;
        // Stands in for the modal loop, which would wait for a user. The script runs on the shown
        // dialog and the dialog's own result goes back to the page. The flag tells the caller only
        // that a dialog opened, not that it was accepted.
        Page().ExecDialog = [&](QDialog& dialog) {
            shown = true;
            dialog.show();
            script(static_cast<TfrmPreMody&>(dialog));
            return dialog.result();
        };
        Page().mniPreModyClick();
        return shown;
    }
};

TEST_F(AgentParked, AParkedOrderIsListedNewestFirstOnItsPage) {
    ASSERT_EQ(Page().ParkOrder(GroupOrder(1, "68000")), QStringLiteral("1"));
    ASSERT_EQ(Page().ParkOrder(ClientOrder("80001")), QStringLiteral("2"));
    EXPECT_EQ(window->pgczx->currentWidget(), window->tsPreEntrust);
    // The header and two orders.
    ASSERT_EQ(Grid().rowCount(), 3);
    EXPECT_EQ(Cell("PreEntrustNo", 1), QStringLiteral("2"));
    EXPECT_EQ(Cell("EntrustType", 1), QStringLiteral("单客户下单"));
    EXPECT_EQ(Cell("ClientAccount", 1), QStringLiteral("80001"));
    EXPECT_EQ(Cell("GroupName", 1), QString());
    EXPECT_EQ(Cell("EntrustBS", 1), QStringLiteral(" 卖出"));
    EXPECT_EQ(Cell("GroupName", 2), QStringLiteral("铜组"));
    EXPECT_EQ(Cell("EntrustType", 2), QStringLiteral("按基数下单"));
    EXPECT_EQ(Cell("EntrustKP", 2), QStringLiteral(" 平仓"));
    EXPECT_EQ(Cell("Hedge", 2), QStringLiteral("投机"));
    EXPECT_EQ(Cell("Status", 2), QStringLiteral("未发送"));
    EXPECT_FALSE(Grid().isChecked(0, 1));
    EXPECT_EQ(Grid().cellStyle(Grid().columnByName("EntrustBS"), 2).foreground, QColor(128, 0, 0));
    EXPECT_EQ(Grid().cellStyle(Grid().columnByName("EntrustBS"), 1).foreground, QColor(0, 128, 0));
}

TEST_F(AgentParked, AFailedParkIsReported) {
    // A plain file stands where the folder "Combine" belongs.
    QFile stone(QDir(window->AccountFolder()).filePath(QStringLiteral("Combine")));
    ASSERT_TRUE(stone.open(QIODevice::WriteOnly));
    stone.close();
    // An empty id is how ParkOrder tells its caller that nothing was saved. The window then stays
    // on the tab it had.
    EXPECT_TRUE(Page().ParkOrder(GroupOrder(1, "68000")).isEmpty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"预埋委托保存失败！"});
    EXPECT_NE(window->pgczx->currentWidget(), window->tsPreEntrust);
}

TEST_F(AgentParked, TheEditDialogChangesTheRowAndTheFile) {
    Page().ParkOrder(GroupOrder(1, "68000"));
    // Set before the dialog opens, because the exchange decides which open/close choices it
    // offers.
    exchange = "F3";
    ASSERT_TRUE(Edit(1, [](TfrmPreMody& dialog) {
        EXPECT_EQ(dialog.lbtCode->text(), QStringLiteral("cu2501,投机"));
        EXPECT_EQ(dialog.lblList->text(), QStringLiteral("小组"));
        EXPECT_EQ(dialog.cbbList->currentText(), QStringLiteral("1 铜组"));
        ASSERT_EQ(dialog.cbbKP->count(), 3); // "F3" offers close today
        EXPECT_EQ(dialog.cbbKP->currentIndex(), 1);
        QTest::keyClick(dialog.cbbBS, Qt::Key_Down);   // buy to sell
        QTest::keyClick(dialog.cbbKP, Qt::Key_Down);   // close to close today
        QTest::keyClick(dialog.cbbList, Qt::Key_Down); // the other group
        dialog.edtPrice->selectAll();
        QTest::keyClicks(dialog.edtPrice, QStringLiteral("67990"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    }));
    EXPECT_EQ(Cell("EntrustBS", 1), QStringLiteral(" 卖出"));
    EXPECT_EQ(Cell("EntrustKP", 1), QStringLiteral(" 平今仓"));
    EXPECT_EQ(Cell("EntrustPrice", 1), QStringLiteral("67990"));
    EXPECT_EQ(Cell("GroupName", 1), QStringLiteral("糖组"));
    // The order type went from 1 to 2 with the group, though the script touched no field for it.
    EXPECT_EQ(Cell("EntrustType", 1), QStringLiteral("按总数下单"));
    const QStringList lines = Unsent();
    ASSERT_EQ(lines.size(), 1);
    // Id 1, group 2, order type 2, "-" for no account, then contract, side 2, close today as 4,
    // price, lots and hedge. Only the start is compared, as the parking time follows.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1;2;2;-;cu2501;2;4;67990;2;0;")))
        << lines[0].toStdString();
}

TEST_F(AgentParked, TheEditDialogRefusesABadPriceOrLots) {
    Page().ParkOrder(ClientOrder("80002"));
    struct Case {
        const char* price;
        const char* lots;
        const char* message;
    };
    const Case cases[] = {{"", "2", "请输入合法的价格"},
                          {"..", "2", "请输入合法的价格"},
                          {"5000", "0", "请输入合法的手数"},
                          {"5000", "", "请输入合法的手数"}};
    // The passes share one parked row. A refused edit must leave it unchanged, or the next pass
    // would open on other values.
    for (const Case& c : cases) {
        Edit(1, [&](TfrmPreMody& dialog) {
            EXPECT_EQ(dialog.cbbKP->count(), 2); // not "F3"
            EXPECT_EQ(dialog.lblList->text(), QStringLiteral("客户"));
            EXPECT_EQ(dialog.cbbList->currentText(), QStringLiteral("80002 李四"));
            // Typing adds to what a field holds, so it is emptied first. An empty case string
            // types nothing and leaves the field blank.
            dialog.edtPrice->clear();
            QTest::keyClicks(dialog.edtPrice, QString::fromLatin1(c.price));
            dialog.edtCnt->clear();
            QTest::keyClicks(dialog.edtCnt, QString::fromLatin1(c.lots));
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        });
        EXPECT_EQ(LastBox(), c.message);
    }
    EXPECT_EQ(Cell("EntrustPrice", 1), QStringLiteral("5012"));
}

TEST_F(AgentParked, TickedOrdersAreSentOldestFirstAndLeaveThePage) {
    Page().ParkOrder(GroupOrder(1, "68000"));
    Page().ParkOrder(ClientOrder("80001"));
    Page().ParkOrder(GroupOrder(2, "68100"));
    // Drops the calls made so far, so that what is found under 1026 comes from the send button.
    calls.clear();

    window->SetTradeLinkDown(true);
    QTest::mouseClick(Page().chkSelectAll, Qt::LeftButton);
    QTest::mouseClick(Page().btnSendPreEntrust, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "交易服务器断开连接，请稍候重试！");
    EXPECT_TRUE(Of(1026).empty());

    window->SetTradeLinkDown(false);
    // The ticks outlived the refused send: only this one is taken away, and nothing is ticked
    // again before the second click.
    Grid().setChecked(0, 1, false); // the newest stays parked
    QTest::mouseClick(Page().btnSendPreEntrust, Qt::LeftButton);
    const auto orders = Of(1026);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].flag, 1); // asynchronous
    // The group order goes in the agent's name, the client's in the client's, and both
    // leave out the client that failed verification.
    EXPECT_NE(orders[0].bytes.find(F1("|80008|888888|")), std::string::npos);
    EXPECT_NE(orders[0].bytes.find(F1("|CK|") + "80003|\x01"), std::string::npos);
    EXPECT_NE(orders[1].bytes.find(F1("|80001|111111|")), std::string::npos) << orders[1].bytes;
    // Entry 3 is left with group 2, order type 1 and status 0 at the end. Its time is read from
    // the grid, since it depends on when the test runs.
    EXPECT_EQ(Unsent(),
              QStringList{"3;2;1;-;cu2501;1;2;68100;2;0;" + Cell("EntrustTime", 1) + ";0;"});
    EXPECT_EQ(Grid().rowCount(), 2);
    EXPECT_FALSE(Page().chkSelectAll->isChecked());
    EXPECT_TRUE(Page().btnSendPreEntrust->isEnabled());
}

TEST_F(AgentParked, DeletingAsksFirstAndMarksTheTickedEntries) {
    Page().ParkOrder(GroupOrder(1, "68000"));
    QTest::mouseClick(Page().chkSelectAll, Qt::LeftButton);
    // The answer is queued before the click because the question is asked and answered inside it.
    boxes->queueAnswer(MessageResult::No);
    QTest::mouseClick(Page().btnDeletePreEntrust, Qt::LeftButton);
    EXPECT_EQ(Unsent().size(), 1);
    boxes->queueAnswer(MessageResult::Yes);
    QTest::mouseClick(Page().btnDeletePreEntrust, Qt::LeftButton);
    EXPECT_TRUE(Unsent().isEmpty());
    // Deleting keeps the entry in the file under status -1, so id 1 is not handed out again below.
    EXPECT_EQ(CombinePreEntrustFile::List(Page().FilePath(), QStringLiteral(",-1,")).size(), 1);
    EXPECT_TRUE(Cell("ContractCode", 1).isEmpty());
    // A later park still gets a new id.
    EXPECT_EQ(Page().ParkOrder(GroupOrder(1, "68000")), QStringLiteral("2"));
}

TEST_F(AgentParked, AccountGroupsAreWholeOrNone) {
    AgentModel model;
    const auto unverified = [&](int count) {
        model.AgentList().clear();
        for (int i = 0; i < count; ++i)
            model.AgentList().push_back([&] {
                AgentRecord client{};
                client.kind = AgentRecordKind::Client;
                // The suffix runs from 10 and stays at two digits, so each account takes 10 bytes
                // with its separator: 25 make 250, and 26 would make 260.
                FixedText::write(client.account, "1234567" + std::to_string(10 + i)); // 9 + "|"
                return client;
            }());
        return AgentParkedPage::UnverifiedAccountGroup(model);
    };
    const std::optional<std::string> fits = unverified(25);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size(), 250u);
    EXPECT_EQ(fits->back(), '|');
    // A 26th account would pass 255: cutting would order for it, so nothing is given.
    EXPECT_EQ(unverified(26), std::nullopt);
}

TEST_F(AgentParked, AnAccountGroupThatDoesNotFitSendsNothing) {
    Page().ParkOrder(GroupOrder(1, "68000"));
    // Thirty accounts of 10 bytes need 300, over the limit of 255. The order was parked before
    // they were added, so the refusal comes from sending.
    for (int i = 0; i < 30; ++i) {
        AgentRecord client{};
        client.kind = AgentRecordKind::Client;
        FixedText::write(client.account, "1234567" + std::to_string(10 + i));
        window->Model().AgentList().push_back(client);
    }
    calls.clear();
    QTest::mouseClick(Page().chkSelectAll, Qt::LeftButton);
    QTest::mouseClick(Page().btnSendPreEntrust, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "未验证客户过多，无法下单！");
    EXPECT_TRUE(Of(1026).empty());
    EXPECT_EQ(Unsent().size(), 1);
}

} // namespace
