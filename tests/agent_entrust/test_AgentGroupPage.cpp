/*
 * Drives the agent window's group page with clicks and keystrokes and checks the requests, grids
 * and model that result. A click may run a scripted dialog or take a queued message box answer,
 * and then records a request under its function number. Group and member changes reach the model
 * only when the test passes in an accepted reply with Answer. Scripts and box answers must be set
 * before the click, since the page uses them while handling it.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "AgentGroupPage.h"
#include "AgentVerifyPage.h"
#include "AgentWindowFixture.h"
#include "Cl_crypt32.h"
#include "EventPump.h"
#include "StringGrid.h"
#include "TfrmCombineClientEdit.h"
#include "TfrmCombineGroupEdit.h"

namespace {

class AgentGroups : public AgentWindowTest {
protected:
    // Loads the demo agent with the given groups, then brings the settings tab to the front so
    // that the page is on view when its widgets are clicked.
    void LoadAgent(const std::vector<std::vector<std::string>>& groups) {
        LoadDemoAgent(groups);
        window->pgczx->setCurrentWidget(window->tsConfig);
    }
    AgentGroupPage& Page() { return *window->GroupPage(); }
    StringGrid& Groups() { return *Page().AdvGridGroup; }
    StringGrid& Members() { return *Page().AdvGridGroupClient; }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The next dialog is worked by `script` (shown, as the user sees it) instead of a modal loop.
    template <class Dialog> void NextDialog(std::function<void(Dialog&)> script) {
        // The script stays installed until another replaces it, so later dialogs of the same test
        // run it too. It must click the confirming button itself, or result() stays Rejected and
        // the page sees a cancelled dialog. The cast is unchecked: Dialog has to be the type the
        // page opens.
        Page().ExecDialog = [this, script](QDialog& dialog) {
            ++dialogsShown;
            dialog.show();
            script(static_cast<Dialog&>(dialog));
            return dialog.result();
        };
    }
    void ClickRow(StringGrid& grid, int row) {
        // Model rows start below the header row.
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, 0));
        // Item views take mouse events on their viewport, and visualRect is in its coordinates, so
        // the click goes there and not to the grid itself.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& shown : boxes->shown())
            texts.push_back(shown.text.toStdString());
        return texts;
    }
    int dialogsShown = 0;
};

// One group by base and three members. A member row ends with its multiple and order number; the
// rows do not follow the order numbers, so a grid that merely kept the answer's order would fail.
const std::vector<std::vector<std::string>> kCopperGroup = {
    {"3", "8", "", "", "", "1", "铜组", "1", "", ""},
    {"4", "8", "80002", "", "", "1", "", "", "3", "2"},
    {"4", "8", "80003", "", "", "1", "", "", "1", "3"},
    {"4", "8", "80001", "", "", "1", "", "", "2", "1"},
};

TEST_F(AgentGroups, TheShownPageListsGroupsAndMembersInOrderWithUnverifiedInRed) {
    LoadAgent(kCopperGroup);
    // The header counts as a row: one group makes 2 and three members make 4. Cells are addressed
    // by column, then row.
    ASSERT_EQ(Groups().rowCount(), 2);
    EXPECT_EQ(Groups().cell(1, 1), QStringLiteral("铜组"));
    EXPECT_EQ(Groups().cell(2, 1), QStringLiteral("按基数下单"));
    // Base type 1 heads this column with the multiple; a group of type 2 shows the minimum lots
    // there instead.
    EXPECT_EQ(Members().headerText(1), QStringLiteral("倍数"));
    ASSERT_EQ(Members().rowCount(), 4);
    const QStringList accounts{Members().cell(0, 1), Members().cell(0, 2), Members().cell(0, 3)};
    EXPECT_EQ(accounts, (QStringList{"80001", "80002", "80003"})); // by order number
    EXPECT_EQ(Page().lblClientCount->text(), QStringLiteral("3"));
    EXPECT_EQ(Members().cellStyle(0, 3).foreground, QColor(255, 0, 0));
    EXPECT_EQ(Members().cellStyle(0, 1).foreground, QColor(0, 0, 0));
    // The verification list moved into the page beside the groups.
    EXPECT_EQ(window->VerifyPage()->AdvGridUserCheck->parentWidget(),
              static_cast<QWidget*>(Page().grpGroupClientList));
}

TEST_F(AgentGroups, TheFirstGroupGetsNumberOneAndShowsOnlyOnceTheServerAccepts) {
    LoadAgent({});
    NextDialog<TfrmCombineGroupEdit>([](TfrmCombineGroupEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加代理小组"));
        EXPECT_EQ(dialog.edtGroupId->text(), QStringLiteral("1"));
        TypeText(dialog.edtGroupName, QStringLiteral("白糖组"));
        QTest::mouseClick(dialog.btnConfirm, Qt::LeftButton);
    });
    Click(Page().btnAddGroup);
    ASSERT_EQ(Of(1018).size(), 1u);
    EXPECT_EQ(Of(1018)[0].flag, 0);
    // Twelve field names follow 0012, then twelve values in the same order: the empty one is
    // identity_type, while 8 and 1 are combine_no and group_no. The group name is joined on as GBK
    // bytes. The whole packet is compared, so a changed field order fails here.
    EXPECT_EQ(Of(1018)[0].bytes,
              F1("0012|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
                 "fund_account|password|combine_no|group_no|group_name|futu_base_type|"
                 "check_field||7|ST|0|1018|80008|888888|8|1|") +
                  GbkText::fromUtf8("白糖组") + F1("|1|CK|"));
    EXPECT_TRUE(Groups().cell(0, 1).isEmpty()); // nothing before the answer

    // A refusal leaves the grid and the model's highest number untouched. The same request is then
    // answered a second time, now accepted, without another click.
    Answer(1018, 2, Refused("小组编号已存在"));
    EXPECT_TRUE(Groups().cell(0, 1).isEmpty());
    EXPECT_EQ(window->Model().MaxGroupNo(), 0);
    EXPECT_EQ(MessageLine(0), std::vector<std::string>{"增加代理小组失败：小组编号已存在"});

    Answer(1018, 0, Accepted());
    EXPECT_EQ(Groups().cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Groups().cell(2, 1), QStringLiteral("按基数下单"));
    EXPECT_EQ(window->Model().GroupNameOf(1), "白糖组");
    EXPECT_EQ(MessageLine(1), std::vector<std::string>{"增加代理小组成功！"});
}

TEST_F(AgentGroups, TheGroupDialogChecksTheNameAndTheLink) {
    LoadAgent({});
    struct Case {
        QString name;
        bool linkDown;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {QStringLiteral("   "), false, "请输入小组简称！"},
        {QString(16, QChar(0x94DC)), false, nullptr}, // 16 characters, 32 bytes in GBK
        {QStringLiteral("铜组"), true, "交易服务器断开连接，请稍候重试！"},
    };
    for (const Case& c : cases) {
        boxes->shown();
        window->SetTradeLinkDown(c.linkDown);
        // The link state is passed as a callback, not a value. The last case has a good name, so
        // that only the broken link can stop it.
        TfrmCombineGroupEdit dialog(window.get(), [&] { return window->TradeLinkDown(); });
        dialog.show();
        TypeText(dialog.edtGroupName, c.name);
        const auto before = boxes->shown().size();
        QTest::mouseClick(dialog.btnConfirm, Qt::LeftButton);
        if (c.message) {
            ASSERT_EQ(boxes->shown().size(), before + 1) << c.name.toStdString();
            EXPECT_EQ(boxes->shown().back().text.toStdString(), c.message);
            EXPECT_EQ(boxes->shown().back().title, QStringLiteral("操作提示"));
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name.toStdString();
        }
    }
    window->SetTradeLinkDown(false);
}

TEST_F(AgentGroups, AMemberIsAddedAfterTheLastAndOnlyClientsOutsideTheGroupAreOffered) {
    // The only member has order number 4, which tells the highest number plus one, 5, from the
    // member count plus one, 2.
    LoadAgent({{"3", "8", "", "", "", "1", "铜组", "2", "", ""},
               {"4", "8", "80002", "", "", "1", "", "", "3", "4"}});
    EXPECT_EQ(Members().headerText(1), QStringLiteral("最小手数"));
    NextDialog<TfrmCombineClientEdit>([](TfrmCombineClientEdit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加客户至小组[铜组]"));
        EXPECT_EQ(dialog.lblBaseRatio->text(), QStringLiteral("最小手数："));
        ASSERT_EQ(dialog.cbbClient->count(), 2);
        EXPECT_EQ(dialog.cbbClient->itemText(0), QStringLiteral("80001 张三"));
        EXPECT_EQ(dialog.cbbClient->itemText(1), QStringLiteral("80003 王五"));
        QTest::keyClicks(dialog.edtBaseRatio, QStringLiteral("5x")); // only digits are taken
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    Click(Page().btnAddClient);
    ASSERT_EQ(Of(1022).size(), 1u);
    EXPECT_NE(Of(1022)[0].bytes.find(F1("|8|1|80001|5|5|CK|")), std::string::npos);
    Answer(1022, 0, Accepted());
    EXPECT_EQ(Members().cell(0, 2), QStringLiteral("80001"));
    EXPECT_EQ(Members().cell(2, 2), QStringLiteral("5"));
    EXPECT_EQ(Members().cell(3, 2), QStringLiteral("Yes"));
    ASSERT_EQ(window->Model().Members(1).size(), 2u);
    EXPECT_EQ(int{window->Model().Members(1)[1]->multiple}, 5);

    // With every client in the group, no dialog opens.
    NextDialog<TfrmCombineClientEdit>([](TfrmCombineClientEdit& dialog) {
        ASSERT_EQ(dialog.cbbClient->count(), 1);
        QTest::keyClicks(dialog.edtBaseRatio, QStringLiteral("1"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    Click(Page().btnAddClient);
    EXPECT_NE(Of(1022).back().bytes.find(F1("|8|1|80003|1|6|CK|")), std::string::npos);
    Answer(1022, 0, Accepted());
    // The two dialogs above were counted, so the counter starts over to show that this click opens
    // none.
    dialogsShown = 0;
    Click(Page().btnAddClient);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(LastBox(), "所有客户已添加至该小组！");
}

TEST_F(AgentGroups, TheMemberDialogRefusesAnUnlistedAccountAndAMultipleOfZero) {
    LoadAgent(kCopperGroup);
    TfrmCombineClientEdit dialog(window.get(), [] { return false; });
    dialog.cbbClient->addItem(QStringLiteral("80001 张三"));
    dialog.SetRatioWording(false);
    dialog.show();
    // Both entries are wrong here, an unlisted account and a multiple of 0, and the account's
    // message is the one left standing. Once a listed client is chosen, the 0 still in the box
    // brings up the next message.
    dialog.cbbClient->setEditText(QStringLiteral("80009 某"));
    QTest::keyClicks(dialog.edtBaseRatio, QStringLiteral("0"));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "账户[80009]不在可用账户下拉列表中！");
    dialog.cbbClient->setCurrentIndex(0);
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "倍数设置必须大于0！");
    dialog.edtBaseRatio->clear();
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "倍数设置不能为空！");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(AgentGroups, DeletingAGroupTakesItsMembersFromTheModel) {
    LoadAgent(kCopperGroup);
    boxes->queueAnswer(MessageResult::No);
    Click(Page().btnDeleteGroup);
    EXPECT_TRUE(Of(1020).empty());
    boxes->queueAnswer(MessageResult::Yes);
    Click(Page().btnDeleteGroup);
    ASSERT_EQ(Of(1020).size(), 1u);
    // One accepted answer is enough to remove the group together with its three members from the
    // model, and both grids go empty.
    Answer(1020, 0, Accepted());
    EXPECT_TRUE(Groups().cell(0, 1).isEmpty());
    EXPECT_TRUE(window->Model().Members(1).empty());
    EXPECT_TRUE(Members().cell(0, 1).isEmpty());
}

TEST_F(AgentGroups, SavingTheMemberOrderSendsOnlyChangedRowsOneAfterTheOther) {
    LoadAgent(kCopperGroup);
    ClickRow(Members(), 1);
    Click(Page().btnUPOrder);
    // The first row cannot move up, and without a change of order there is nothing to save, so the
    // button stays off.
    EXPECT_EQ(LastBox(), "已经是第一行！");
    EXPECT_FALSE(Page().btnSaveClientOrder->isEnabled());
    Click(Page().btnDownOrder); // 80001 goes below 80002
    EXPECT_EQ(Members().cell(0, 1), QStringLiteral("80002"));
    EXPECT_EQ(Members().currentRow(), 2);
    ASSERT_TRUE(Page().btnSaveClientOrder->isEnabled());

    Click(Page().btnSaveClientOrder);
    // Off as soon as the save starts, so a second click cannot begin another one while steps are
    // open.
    EXPECT_FALSE(Page().btnSaveClientOrder->isEnabled());
    ASSERT_EQ(Of(1023).size(), 1u);
    // The grid position becomes the order number: 80002 now sits in row 1 and goes from 2 to 1,
    // keeping its multiple of 3. 80001 follows with order number 2, while 80003 is still in row 3
    // and needs no request.
    EXPECT_NE(Of(1023)[0].bytes.find(F1("|8|1|80002|3|1|CK|")), std::string::npos);
    Answer(1023, 0, Accepted());
    // Pumping waits for the second step, which goes out only after the first has been accepted.
    ASSERT_TRUE(pumpEventsUntil([&] { return Of(1023).size() == 2; }));
    EXPECT_NE(Of(1023)[1].bytes.find(F1("|8|1|80001|2|2|CK|")), std::string::npos);
    Answer(1023, 0, Accepted());
    ASSERT_TRUE(pumpEventsUntil([&] { return !Page().SavingMemberOrder(); }));
    EXPECT_EQ(MessageLine(1), std::vector<std::string>{"保存客户顺序成功！"});
    EXPECT_EQ(int{window->Model().FindMember(1, "80002")->orderNo}, 1);
    EXPECT_EQ(int{window->Model().FindMember(1, "80001")->orderNo}, 2);
    EXPECT_EQ(Of(1023).size(), 2u); // 80003 kept its number

    calls.clear();
    Click(Page().btnSaveClientOrder); // disabled: nothing more to save
    EXPECT_TRUE(Of(1023).empty());
    EXPECT_TRUE(MessageLine(1).empty());
}

TEST_F(AgentGroups, ARefusedSaveStepStopsTheSaveAndKeepsTheStoredOrder) {
    LoadAgent(kCopperGroup);
    ClickRow(Members(), 1);
    Click(Page().btnDownOrder);
    Click(Page().btnSaveClientOrder);
    // Only the first of the two steps has been sent. The model keeps the order numbers as loaded,
    // because no part of the swap was accepted.
    Answer(1023, 2, Refused("小组成员不存在"));
    ASSERT_TRUE(pumpEventsUntil([&] { return !Page().SavingMemberOrder(); }));
    EXPECT_EQ(Of(1023).size(), 1u); // the second step was never sent
    EXPECT_EQ(MessageLine(0), std::vector<std::string>{"保存客户顺序失败：小组成员不存在"});
    EXPECT_TRUE(MessageLine(1).empty());
    EXPECT_EQ(int{window->Model().FindMember(1, "80002")->orderNo}, 2);
    EXPECT_EQ(int{window->Model().FindMember(1, "80001")->orderNo}, 1);
    // The rows show their stored numbers, so saving again sends both steps.
    EXPECT_EQ(Members().cell(2, 1), QStringLiteral("2"));
    ASSERT_TRUE(Page().btnSaveClientOrder->isEnabled());
    Click(Page().btnSaveClientOrder);
    // One is the refused step, the other the first step of the new save, whose second step still
    // waits for an answer.
    EXPECT_EQ(Of(1023).size(), 2u);
}

TEST_F(AgentGroups, ChangingAMembersMultipleAndDeletingAMember) {
    LoadAgent(kCopperGroup);
    ClickRow(Members(), 2);
    NextDialog<TfrmCombineClientEdit>([](TfrmCombineClientEdit& dialog) {
        EXPECT_FALSE(dialog.cbbClient->isEnabled());
        EXPECT_EQ(dialog.cbbClient->currentText(), QStringLiteral("80002 李四"));
        // Selected first so that the 7 replaces what the box already holds instead of joining it.
        dialog.edtBaseRatio->selectAll();
        QTest::keyClicks(dialog.edtBaseRatio, QStringLiteral("7"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    Click(Page().btnModiClient);
    ASSERT_EQ(Of(1023).size(), 1u);
    // Function 1023 serves changed multiples as well as moved rows, as it carries both values: the
    // new multiple 7 goes with the unchanged order number 2.
    EXPECT_NE(Of(1023)[0].bytes.find(F1("|8|1|80002|7|2|CK|")), std::string::npos);
    Answer(1023, 0, Accepted());
    EXPECT_EQ(Members().cell(1, 2), QStringLiteral("7"));
    EXPECT_EQ(int{window->Model().FindMember(1, "80002")->multiple}, 7);
    EXPECT_EQ(MessageLine(1), std::vector<std::string>{"修改代理客户成功！"});

    boxes->queueAnswer(MessageResult::Yes);
    // Row 2 is still selected, so this deletes 80002; afterwards 80003 moves up into that row.
    Click(Page().btnDeleteClient);
    ASSERT_EQ(Of(1024).size(), 1u);
    Answer(1024, 0, Accepted());
    EXPECT_EQ(window->Model().FindMember(1, "80002"), nullptr);
    EXPECT_EQ(Members().cell(0, 2), QStringLiteral("80003"));
}

} // namespace
