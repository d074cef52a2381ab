/*
 * Tests the agent client list and its add window against a fake host that answers from its fields
 * and records the group requests it gets as lines of text. Opening TfrmSetProxy queries the group,
 * and the answer decides whether the list is filled, the group is set up or the buttons are
 * locked. btnAdd opens TfrmAddProxyClient modally, while the add window's own tests construct it
 * directly with a ListState. The host's fields must be set before the window reads them, and the
 * order of requests and boxes is part of what is checked.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "Cl_crypt32.h"
#include "HostServicesBase.h"
#include "LanguageFolder.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmAddProxyClient.h"
#include "TfrmSetProxy.h"

namespace {

// The main window as the agent client list sees it: a scripted group answer and a
// record of every request.
class FakeProxyHost : public HostServicesBase {
public:
    bool linkUp = true;
    bool agentMode = false;
    bool checkAccepts = true;
    int groupReturnCode = 0;
    AnswerBuilder groupAnswer{"credited_type", "combine_no", "combine_name", "fund_account",
                              "client_name"};
    std::vector<std::string> requests;
    std::vector<std::pair<int, QString>> messages;

    bool IsLinkUp(int link) const override { return link == 0 && linkUp; }
    QString LoginFundAccount() const override { return QStringLiteral("80008"); }
    bool AgentModeOn() const override { return agentMode; }
    void ShowReturnMessage(int kind, const QString& text) override {
        messages.emplace_back(kind, text);
    }
    int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) override {
        requests.push_back("1017");
        // The answer is handed over whatever the return code, since a refused query carries its
        // error_no and error_info in the same reader.
        reader = groupAnswer.Reader();
        return groupReturnCode;
    }
    bool CheckProxyClient(const QString& account, const QString& password,
                          const QString& cipherPassword, const QString& groupNo) override {
        // The cipher text is decrypted again for the record, so an accepted 555555 shows up twice
        // and proves that the plain and the encrypted password agree.
        requests.push_back("1058 " + account.toStdString() + " " + password.toStdString() + " " +
                           DecryptText(cipherPassword.toStdString()) + " " + groupNo.toStdString());
        return checkAccepts;
    }
    void SetProxyGroup(const QString& groupNo, const QString& groupName, int action) override {
        requests.push_back("1063 " + groupNo.toStdString() + " " + groupName.toStdString() + " " +
                           std::to_string(action));
    }
    void AddProxyGroupAccount(const QString& groupNo, const QString& account,
                              const QString& remark) override {
        requests.push_back("1064 " + groupNo.toStdString() + " " + account.toStdString() + " " +
                           remark.toStdString());
    }
    void DeleteProxyGroupAccount(const QString& groupNo, const QString& account) override {
        requests.push_back("1065 " + groupNo.toStdString() + " " + account.toStdString());
    }
};

class ProxyListTest : public ::testing::Test {
protected:
    ScriptedMessageBoxService& Boxes() { return *boxes; }
    std::vector<QString> BoxTexts() {
        std::vector<QString> texts;
        for (const auto& shown : Boxes().shown())
            texts.push_back(shown.text);
        return texts;
    }
    // Runs `act` on the modal window that the next step opens.
    static void OnNextModal(std::function<void(QWidget*)> act) {
        // Has to be set up before the click, which does not return while the modal window is open.
        // The timer fires in that window's event loop, and only then is the active modal widget
        // looked up. act must close the window, or the click never comes back.
        QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
    }

    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    FakeProxyHost host;
};

TEST_F(ProxyListTest, ListsTheGroupsMembersButNotTheInvestorsOwnAccount) {
    // Type 1 is the group row, type 2 a member. The blanks around 8 and 80002 are trimmed, and
    // 80008 is dropped because it is the login account, which leaves the header and two members: 3
    // rows.
    host.groupAnswer.Row({"1", " 8 ", "王五代理", "", ""})
        .Row({"2", "8", "", "80008", "王五"})
        .Row({"2", "8", "", "80001", "张三"})
        .Row({"2", "8", "", " 80002 ", "李四"});
    TfrmSetProxy list(host);
    list.show();
    EXPECT_EQ(host.requests, std::vector<std::string>{"1017"});
    EXPECT_EQ(list.GroupNo(), "8");
    EXPECT_EQ(list.MainAccount(), "80008");
    StringGrid& grid = *list.AdvGridProxyClient;
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 1), "80001");
    EXPECT_EQ(grid.cell(1, 2), "李四");
    EXPECT_EQ(grid.cell(0, 2), "80002");
    EXPECT_TRUE(list.btnAdd->isEnabled());
    EXPECT_FALSE(list.lblHint->isVisible());
}

TEST_F(ProxyListTest, AnInvestorWithoutGroupSetsItUpAndAddsItsOwnAccountFirst) {
    TfrmSetProxy list(host);
    list.show();
    // The answer has no rows at all, so the list asks at once for a group: number 0, the login
    // account as name, action 1.
    EXPECT_EQ(host.requests, (std::vector<std::string>{"1017", "1063 0 80008 1"}));
    QString caption;
    bool presetFixed = false;
    OnNextModal([&](QWidget* window) {
        auto* add = qobject_cast<TfrmAddProxyClient*>(window);
        ASSERT_NE(add, nullptr);
        caption = add->windowTitle();
        presetFixed = add->edtFundAccount->text() == "80008" && !add->edtFundAccount->isEnabled();
        QTest::mouseClick(add->btnCancel, Qt::LeftButton);
    });
    // Returns only after the lambda has cancelled the window, so caption and presetFixed are
    // filled in when they are checked.
    QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    EXPECT_EQ(caption, "设置主资产账号");
    EXPECT_TRUE(presetFixed);
    // The group is set up again before the add window opens while it is still missing.
    EXPECT_EQ(host.requests.back(), "1063 0 80008 1");
}

TEST_F(ProxyListTest, MembersWithoutAGroupRowMeanTheGroupIsFrozen) {
    // A member without its group row is not the same as an empty answer: it locks the buttons and
    // must not lead to a 1063 request.
    host.groupAnswer.Row({"2", "8", "", "80001", "张三"});
    TfrmSetProxy list(host);
    list.show();
    EXPECT_FALSE(list.btnAdd->isEnabled());
    EXPECT_FALSE(list.btnDelete->isEnabled());
    EXPECT_TRUE(list.lblHint->isVisible());
    EXPECT_EQ(list.lblHint->text(), "已冻结或注销，禁止设置！");
    EXPECT_EQ(host.requests, std::vector<std::string>{"1017"}); // no set-up
}

TEST_F(ProxyListTest, ARefusedGroupQueryLeavesTheGridAndSaysWhy) {
    host.groupReturnCode = 2;
    host.groupAnswer = AnswerBuilder({"error_no", "error_info"});
    host.groupAnswer.Row({"-80", "代理小组不存在"});
    TfrmSetProxy list(host);
    list.show();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], std::make_pair(0, QString("获取代理小组信息失败:代理小组不存在")));
    // A list without members keeps its header and one blank row.
    EXPECT_EQ(list.AdvGridProxyClient->rowCount(), 2);
}

TEST_F(ProxyListTest, DeletingAsksFirstAndNeverTakesTheMainAccount) {
    host.groupAnswer.Row({"1", "8", "x", "", ""});
    {
        // No member in the selected row: nothing happens.
        TfrmSetProxy empty(host);
        empty.show();
        // Row 1 is the blank row of a list without members, so there is no account to ask about.
        empty.AdvGridProxyClient->setCurrentCell(0, 1);
        QTest::mouseClick(empty.btnDelete, Qt::LeftButton);
        EXPECT_TRUE(Boxes().shown().empty());
    }
    host.groupAnswer.Row({"2", "8", "", "80001", "张三"});
    TfrmSetProxy list(host);
    list.show();
    StringGrid& grid = *list.AdvGridProxyClient;
    grid.setCurrentCell(0, 1);
    // Answers are queued before the click, because the question is asked and answered inside it.
    Boxes().queueAnswer(MessageResult::No);
    QTest::mouseClick(list.btnDelete, Qt::LeftButton);
    Boxes().queueAnswer(MessageResult::Yes);
    QTest::mouseClick(list.btnDelete, Qt::LeftButton);
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{"确定要删除该资产账号吗？[80001]",
                                                "确定要删除该资产账号吗？[80001]"}));
    EXPECT_EQ(Boxes().shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(host.requests.back(), "1065 8 80001");

    // The list leaves the main account out, so the test writes it into the cell to reach this
    // refusal, which comes without a question first.
    grid.setCell(0, 1, "80008");
    QTest::mouseClick(list.btnDelete, Qt::LeftButton);
    EXPECT_EQ(BoxTexts().back(), "不能删除主资产账号");

    host.linkUp = false;
    QTest::mouseClick(list.btnDelete, Qt::LeftButton);
    QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    EXPECT_EQ(BoxTexts().back(), "交易服务器断开连接，请稍候重试！");
    // Two questions, one refusal of the main account and one link message from each button.
    EXPECT_EQ(Boxes().shown().size(), 5u);
}

TEST_F(ProxyListTest, ClosingInAgentModeAsksForAReload) {
    host.groupAnswer.Row({"1", "8", "x", "", ""});
    // Two lists are closed, one in each mode, yet only one box is expected for both together.
    for (const bool agentMode : {false, true}) {
        host.agentMode = agentMode;
        TfrmSetProxy list(host);
        list.show();
        list.reject();
    }
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"请重新加载代理委托以使设置生效！"});
    EXPECT_EQ(Boxes().shown()[0].icon, MessageIcon::None);
}

class AddClientTest : public ProxyListTest {
protected:
    TfrmAddProxyClient::ListState List() { return {"8", "80008", {"80001", "80002"}}; }
    int Submit(TfrmAddProxyClient& add, const char* account, const char* password) {
        // Both edits are emptied first, as the input survives a refusal. The text is typed rather
        // than set, so that it passes the edits' own key handling. The window is shown and not run
        // with exec, so the click returns directly and result() can be read.
        add.edtFundAccount->clear();
        add.edtPassword->clear();
        QTest::keyClicks(add.edtFundAccount, account);
        QTest::keyClicks(add.edtPassword, password);
        QTest::mouseClick(add.btnOk, Qt::LeftButton);
        return add.result();
    }
};

TEST_F(AddClientTest, TheChecksRefuseInTheirOrderAndKeepTheWindowOpen) {
    TfrmAddProxyClient add(host, List());
    add.show();
    // Each call passes the checks before it and trips the next one: no account, a listed member,
    // the main account, no password, link down, refused by the host. The first call has a
    // password, so its message can only be about the account.
    Submit(add, "", "1");
    Submit(add, "80002", "1");
    Submit(add, "80008", "1");
    Submit(add, "80003", "");
    host.linkUp = false;
    Submit(add, "80003", "555555");
    host.linkUp = true;
    host.checkAccepts = false;
    Submit(add, "80003", "000000");
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{
                              "请输入资产账号！", "资产账号已存在！", "资产账号已存在！",
                              "请输入代理账号交易密码以进行校验！",
                              "交易服务器断开连接，请稍候重试！", "资金账号或交易密码错误！"}));
    for (const auto& shown : Boxes().shown()) {
        EXPECT_EQ(shown.title, "操作提示");
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
    }
    EXPECT_TRUE(add.isVisible());
    EXPECT_EQ(add.edtPassword->text(), "000000"); // the input stays after a refused check
}

TEST_F(AddClientTest, AnAcceptedCheckAddsTheAccountWithTheClientsRemark) {
    TfrmAddProxyClient add(host, List());
    add.show();
    EXPECT_EQ(Submit(add, "80003", "555555"), TfrmAddProxyClient::ResultAdded);
    // The account is added only after the check was accepted; 8 is the group number from List().
    EXPECT_EQ(host.requests,
              (std::vector<std::string>{"1058 80003 555555 555555 8", "1064 8 80003 客户增加"}));
    EXPECT_FALSE(add.isVisible());
}

TEST_F(AddClientTest, TheAccountTakesDigitsOnlyAndTheFieldsTheirLimits) {
    TfrmAddProxyClient add(host, List());
    add.show();
    // The letter, the dash and the blank are dropped, which leaves 8, 0, 0, 0 and 3.
    QTest::keyClicks(add.edtFundAccount, "8a0-0 03");
    EXPECT_EQ(add.edtFundAccount->text(), "80003");
    QTest::keyClick(add.edtFundAccount, Qt::Key_Backspace);
    EXPECT_EQ(add.edtFundAccount->text(), "8000");
    // 4 digits are left and 19 more are typed, 23 in all, of which 18 stay.
    QTest::keyClicks(add.edtFundAccount, "1234567890123456789");
    EXPECT_EQ(add.edtFundAccount->text().size(), 18);
    EXPECT_EQ(add.edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(add.edtPassword->maxLength(), 20);
    // Enter walks from the account to the password without pressing "确认".
    add.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&add));
    add.edtFundAccount->setFocus();
    QTest::keyClick(add.edtFundAccount, Qt::Key_Return);
    EXPECT_TRUE(add.edtPassword->hasFocus());
    EXPECT_TRUE(add.isVisible());
    QTest::mouseClick(add.btnCancel, Qt::LeftButton);
    EXPECT_EQ(add.result(), TfrmAddProxyClient::ResultCancelled);
    EXPECT_TRUE(host.requests.empty());
}

// Derives from the language fixture instead of ProxyListTest and so needs its own boxes and host.
class EnglishProxyWindows : public LanguageFolder {
protected:
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    FakeProxyHost host;
};

TEST_F(EnglishProxyWindows, CaptionsHeadersAndRefusalsComeFromTheLanguageLibrary) {
    prepare(1033, true);
    TfrmSetProxy list(host);
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Agent clients"));
    EXPECT_EQ(list.AdvGridProxyClient->headerText(1), QStringLiteral("Client name"));
    EXPECT_EQ(list.btnDelete->text(), QStringLiteral("Delete"));
    QString caption;
    QString accountLabel;
    QString refusal;
    // The host has no group rows, so btnAdd opens the window with the main account preset, and the
    // missing password is what the check refuses. The timer is started before the click that
    // blocks.
    QTimer::singleShot(0, [&] {
        auto* add = qobject_cast<TfrmAddProxyClient*>(QApplication::activeModalWidget());
        ASSERT_NE(add, nullptr);
        // The preset's caption outlives the form's own translated caption.
        caption = add->windowTitle();
        accountLabel = add->findChild<QLabel*>(QStringLiteral("lblFundAccount"))->text();
        QTest::mouseClick(add->btnOk, Qt::LeftButton); // no password typed
        // back() on an empty vector is undefined, so a box that never came gives an empty text
        // instead.
        refusal = boxes->shown().empty() ? QString() : boxes->shown().back().text;
        QTest::mouseClick(add->btnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(list.btnAdd, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Set the main account"));
    EXPECT_EQ(accountLabel, QStringLiteral("Account:"));
    EXPECT_EQ(refusal, QStringLiteral("Please enter the account's trading password to check it!"));
}

} // namespace
