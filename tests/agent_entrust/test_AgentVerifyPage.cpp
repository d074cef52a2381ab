/*
 * Plays the host for the password check of the group's clients and watches what the window shows,
 * logs and sends. A tick of tmrCheck stops the timer and either sends a 1058 request for the next
 * pending client or, with none left, shows the trade pages. An answer that passes starts the timer
 * again; a refusal leaves it stopped until the user skips the client or tries another password.
 * The tests therefore alternate ticks with answers or user input.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "AgentVerifyPage.h"
#include "AgentWindowFixture.h"
#include "Cl_crypt32.h"
#include "EventPump.h"
#include "StringGrid.h"

namespace {

class AgentVerification : public AgentWindowTest {
protected:
    // Puts a row without an account before the given ones; each row needs ten values. Taking this
    // answer starts tmrCheck, so Tick comes after it.
    void LoadClients(const std::vector<std::vector<std::string>>& clientRows) {
        std::vector<std::vector<std::string>> rows = {{"1", "8", "", "", "", "", "", "", "", ""}};
        for (const auto& row : clientRows)
            rows.push_back(row);
        Answer(1017, 0, AnswerPacket(GroupInfoFields(), rows));
    }
    // The cipher is passed on as it is, so callers hand in the result of EncryptText and not the
    // plain password.
    static std::vector<std::string> ClientRow(const char* account, const char* name,
                                              const std::string& cipher) {
        return {"2", "8", account, name, cipher, "", "", "", "", ""};
    }
    AgentVerifyPage& Page() { return *window->VerifyPage(); }
    // One tick of tmrCheck, as the timer gives it.
    void Tick() {
        // An inactive timer means the step before did not start it; this fails at once instead of
        // passing the wait below. ASSERT leaves only Tick, and the test goes on.
        ASSERT_TRUE(window->tmrCheck->isActive());
        // The window stops the timer when it handles the tick, which marks the tick as done.
        ASSERT_TRUE(pumpEventsUntil([&] { return !window->tmrCheck->isActive(); }));
    }
    // Grows over the whole test, so back() is the newest check and older ones stay in front.
    std::vector<Call> Checks() const { return Of(1058); }
    QString ListCell(int column, int row) { return Page().AdvGridUserCheck->cell(column, row); }
    void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString Log() { return window->mmoLog->toPlainText(); }
    // Asks whether the tab is offered, not whether it is the current one.
    bool Visible(QWidget* page) {
        return window->pgczx->isTabVisible(window->pgczx->indexOf(page));
    }
};

TEST_F(AgentVerification, EachClientIsCheckedInTurnAndTheTradePagesFollow) {
    // Kept in a variable because the cipher is salted: encrypting 111111 again would not give the
    // text the packet has to contain.
    const std::string stored1 = EncryptText("111111");
    const std::string stored3 = EncryptText("old333");
    LoadClients({ClientRow("80001", "张三", stored1), ClientRow("80003", "王五", stored3)});
    EXPECT_TRUE(Log().contains(QStringLiteral("开始验证代理客户密码...")));

    Tick();
    ASSERT_EQ(Checks().size(), 1u);
    EXPECT_EQ(Checks()[0].flag, 0); // synchronous
    // Ten names, then ten values by place, with identity_type empty. The password field carries
    // 111111, decrypted from the loaded row, and combine_password the cipher as it was loaded.
    EXPECT_EQ(Checks()[0].bytes,
              F1("0010|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
                 "fund_account|password|combine_password|combine_no|check_field||7|ST|0|1058|"
                 "80001|111111|" +
                 stored1 + "|8|CK|"));
    EXPECT_EQ(window->edtCheckID->text(), QStringLiteral("80001"));
    Answer(1058, 0, AnswerPacket({"fund_account", "branch_no"}, {{"80001", " 12 "}}));
    // A pass registers the client for pushes, with the account number as the flag and the branch
    // as the text; the blanks around 12 are trimmed.
    const auto pushes = Of(PluginService::PushAccounts);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].flag, 80001);
    EXPECT_EQ(pushes[0].bytes, "12");
    EXPECT_EQ(ListCell(2, 1), QStringLiteral("通过"));

    // The outdated password is refused: the user is asked and the client stays pending.
    Tick();
    Answer(1058, 2, AnswerPacket({"error_no", "error_info"}, {{"-52", "交易密码错误"}}));
    EXPECT_TRUE(Log().contains(QStringLiteral("交易密码错误")));
    EXPECT_TRUE(window->btnSkipCheck->isEnabled());
    EXPECT_TRUE(window->edtCheckPass->isEnabled());
    EXPECT_FALSE(window->tmrCheck->isActive());
    EXPECT_FALSE(Visible(window->tsEntrust));

    // Skipping settles the client as not passed: it gets its row in red, and the timer runs again
    // for the next tick.
    Click(window->btnSkipCheck);
    EXPECT_EQ(ListCell(0, 2), QStringLiteral("80003"));
    EXPECT_EQ(ListCell(1, 2), QStringLiteral("王五"));
    EXPECT_EQ(ListCell(2, 2), QStringLiteral("未通过"));
    EXPECT_EQ(Page().AdvGridUserCheck->cellStyle(2, 2).foreground, QColor(255, 0, 0));
    EXPECT_EQ(Page().AdvGridUserCheck->cellStyle(2, 1).foreground, QColor(0, 128, 0));
    Tick(); // nothing pending: the trade pages

    EXPECT_FALSE(Visible(window->tsCheckID));
    EXPECT_TRUE(Visible(window->tsEntrust));
    EXPECT_TRUE(Visible(window->tsConfig));
    EXPECT_FALSE(Visible(window->tsPreEntrust)); // UsePreEntrust is off by default
    EXPECT_EQ(window->pgczx->currentWidget(), window->tsEntrust);
    EXPECT_EQ(window->Model().VerifiedAccounts(), std::vector<std::string>{"80001"});
    EXPECT_EQ(window->Model().ClientNameAndCheck("80003"), "王五;No");
    ASSERT_EQ(Of(1511).size(), 1u);
    EXPECT_NE(Of(1511)[0].bytes.find("99999999"), std::string::npos);
    // The registration of 80001 is still in the list, so the call made at the end of the checks is
    // the second, with flag -1 and no bytes.
    const auto subscribe = Of(PluginService::PushAccounts);
    ASSERT_EQ(subscribe.size(), 2u);
    EXPECT_EQ(subscribe[1].flag, -1);
    EXPECT_TRUE(subscribe[1].bytes.empty());
}

// The two answers differ only in fund_account, so that field must decide whom an answer is for.
// Otherwise 80002 would pass on the answer for 80001.
TEST_F(AgentVerification, AnAnswerForASkippedClientDoesNotDecideTheNextOne) {
    LoadClients({ClientRow("80001", "张三", EncryptText("111111")),
                 ClientRow("80002", "李四", EncryptText("222222"))});
    Tick();
    Click(window->btnSkipCheck); // while the answer for 80001 is on its way
    Tick();
    ASSERT_EQ(Checks().size(), 2u);
    EXPECT_EQ(window->edtCheckID->text(), QStringLiteral("80002"));
    Answer(1058, 0, AnswerPacket({"fund_account", "branch_no"}, {{"80001", "12"}}));
    EXPECT_TRUE(window->Model().VerifiedAccounts().empty());
    // Row 1 belongs to the skipped 80001; row 2 stays blank until 80002 itself is answered.
    EXPECT_EQ(ListCell(0, 2), QString());
    Answer(1058, 0, AnswerPacket({"fund_account", "branch_no"}, {{"80002", "12"}}));
    EXPECT_EQ(window->Model().VerifiedAccounts(), std::vector<std::string>{"80002"});
    EXPECT_EQ(ListCell(0, 2), QStringLiteral("80002"));
}

// One client is refused twice and tried again, first with 333333 and then with an emptied box.
// Each time the model takes over the new password, so old333 is not sent again.
TEST_F(AgentVerification, ATypedPasswordReplacesTheStoredOneAndAnEmptyBoxSendsNone) {
    LoadClients({ClientRow("80003", "王五", EncryptText("old333"))});
    Tick();
    Answer(1058, 2, AnswerPacket({"error_no", "error_info"}, {{"-52", "交易密码错误"}}));
    // The password box is typed into by the user, over the placeholder.
    window->edtCheckPass->selectAll();
    QTest::keyClicks(window->edtCheckPass, QStringLiteral("333333"));
    Click(window->btnCheck);
    EXPECT_FALSE(window->btnCheck->isEnabled());
    Tick();
    // The cipher text is salted: the stored one is checked through the model.
    EXPECT_NE(Checks().back().bytes.find(F1("|1058|80003|333333|")), std::string::npos);
    EXPECT_EQ(window->Model().ClientPassword("80003"), "333333");
    // Once the password is taken the box shows the placeholder again, which is why the next input
    // has to select and replace it too.
    EXPECT_EQ(window->edtCheckPass->text(), QLatin1String(AgentVerifyPage::PasswordPlaceholder));

    Answer(1058, 2, AnswerPacket({"error_no", "error_info"}, {{"-52", "交易密码错误"}}));
    window->edtCheckPass->selectAll();
    QTest::keyClick(window->edtCheckPass, Qt::Key_Backspace);
    Click(window->btnCheck);
    Tick();
    // Two bars in a row after the account mean an empty password, neither 333333 nor the
    // placeholder.
    EXPECT_NE(Checks().back().bytes.find(F1("|1058|80003||")), std::string::npos);
    EXPECT_EQ(window->Model().ClientPassword("80003"), "");
}

// Return in the password box the refusal handed the keys to verifies with the typed
// password, as the button does; a second Return before the check leaves sends nothing more.
TEST_F(AgentVerification, ReturnInThePasswordBoxVerifiesAsTheButtonDoes) {
    // focusWidget gives null while no window of the application is active, so the window is
    // activated and waited for before keys go to the focus.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    LoadClients({ClientRow("80003", "王五", EncryptText("old333"))});
    Tick();
    Answer(1058, 2, AnswerPacket({"error_no", "error_info"}, {{"-52", "交易密码错误"}}));
    const std::size_t asked = Checks().size();
    ASSERT_EQ(QApplication::focusWidget(), window->edtCheckPass);
    // Nothing is selected by hand here: the digits must replace the placeholder by themselves, or
    // the packet would not hold 333333 alone.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("333333"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(window->btnCheck->isEnabled());
    EXPECT_FALSE(window->btnSkipCheck->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Tick();
    ASSERT_EQ(Checks().size(), asked + 1);
    EXPECT_NE(Checks().back().bytes.find(F1("|1058|80003|333333|")), std::string::npos);
    EXPECT_FALSE(window->tmrCheck->isActive());
}

TEST_F(AgentVerification, ALateSecondGroupAnswerChangesNothing) {
    const std::vector<std::vector<std::string>> rows = {
        ClientRow("80001", "张三", EncryptText("111111")),
        {"3", "8", "", "", "", "1", "铜组", "1", "", ""}};
    LoadClients(rows);
    // The same answer again. Appending it would give four list entries and two pending checks, and
    // a second success line in the log.
    LoadClients(rows);
    EXPECT_EQ(window->Model().AgentList().size(), 2u);
    EXPECT_EQ(window->Model().PendingChecks().size(), 1u);
    EXPECT_EQ(Log().count(QStringLiteral("获取代理小组信息成功！")), 1);
}

// A group row alone leaves nobody pending, so the first tick goes straight to the step that
// otherwise follows the last client.
TEST_F(AgentVerification, WithoutClientsTheFirstTickShowsThePages) {
    LoadClients({{"3", "8", "", "", "", "1", "铜组", "1", "", ""}});
    Tick();
    EXPECT_TRUE(Checks().empty());
    EXPECT_TRUE(Visible(window->tsEntrust));
    EXPECT_TRUE(window->pnlCombine->isVisibleTo(window.get()));
}

// For the logged-in account 888888 is sent and not the stored "stale", so an outdated group entry
// cannot fail it. Passing marks it Yes but keeps it out of VerifiedAccounts.
TEST_F(AgentVerification, TheLoggedInAccountIsVerifiedButNotRegisteredForPushes) {
    LoadClients({ClientRow("80008", "代理", EncryptText("stale"))});
    Tick();
    EXPECT_NE(Checks()[0].bytes.find(F1("|80008|888888|")), std::string::npos);
    Answer(1058, 0, AnswerPacket({"fund_account", "branch_no"}, {{"80008", "12"}}));
    EXPECT_TRUE(Of(PluginService::PushAccounts).empty());
    EXPECT_TRUE(window->Model().VerifiedAccounts().empty());
    EXPECT_EQ(window->Model().ClientNameAndCheck("80008"), "代理;Yes");
}

TEST_F(AgentVerification, ATimedOutRequestOffersTheManualButton) {
    // The shown window asked once; a late time-out shows the button, which asks again.
    ASSERT_EQ(Of(1017).size(), 1u);
    // One millisecond brings the time-out about without waiting for the real interval.
    window->tmrSys->setInterval(1);
    window->tmrSys->start();
    ASSERT_TRUE(pumpEventsUntil([&] { return window->btnGetInfoByManual->isVisible(); }));
    EXPECT_TRUE(Log().contains(QStringLiteral("获取代理小组信息超时！")));
    Click(window->btnGetInfoByManual);
    // The button sends the same 1017, hides itself and starts tmrSys again, so that another
    // time-out can be noticed.
    EXPECT_EQ(Of(1017).size(), 2u);
    EXPECT_FALSE(window->btnGetInfoByManual->isVisible());
    EXPECT_TRUE(window->tmrSys->isActive());
}

} // namespace
