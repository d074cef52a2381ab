/*
 * Drives the entrust settings dialog with a ConditionSettingsForm over a client or server
 * condition library, and judges the result by the fake library's journal. Each test installs the
 * fake under the file name its binding class loads, binds it, marks the journal's length and then
 * opens the dialog. Later checks compare only the calls noted after such a mark, so the bind's own
 * calls never count. The install has to come before the load, and the operator's right is set
 * before it too.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ConditionClient.h"
#include "ConditionServer.h"
#include "ConditionSettingsForm.h"
#include "FakeConditionJournal.h"
#include "OutsideHostSupport.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TfrmEntrustConfig.h"

namespace {

// Zero-based, so this is the fourth tab; the same index serves tabRect, currentIndex and
// isTabVisible.
constexpr int kStopLossPage = 3;

// "委托参数" opened on a scratch account with a condition-order library bound (or none),
// the library being the fake that notes every call.
class ConditionSettingsPage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(account.isValid()); }

    void Install(const char* name) {
        folder.Install(QStringLiteral("fake_condition_library.so"), QString::fromLatin1(name),
                       true);
    }
    // A second call builds the new dialog before the old one is destroyed by the assignment. The
    // fatal check at the end only returns from this helper, not from the test that called it.
    void Open(IConditionSettingsHost* condition, bool english = false) {
        EntrustConfigContext context;
        context.programFolder = folder.Path(QString());
        context.english = english;
        context.condition = condition;
        dialog = std::make_unique<TfrmEntrustConfig>(context);
        dialog->SetConfigFile(account.filePath(QStringLiteral("MyTrade.ini")));
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // The calls the library got since `from`.
    static std::vector<std::string> Since(const FakeConditionJournal& fake, std::size_t from) {
        std::vector<std::string> calls;
        const auto journal = fake.Journal();
        for (std::size_t at = from; at < journal.size(); ++at) {
            const FakeConditionCall& call = journal[at];
            // A form call with code 1 and parent pnlStopLoss reads "form1@pnlStopLoss", and a
            // process call with code 0 and bytes "1" reads "0:1". Any other call is reduced to its
            // bare code.
            if (call.what == "form")
                calls.push_back("form" + std::to_string(call.code) + "@" + call.parent);
            else if (call.what == "process" && call.code == 0)
                calls.push_back("0:" + call.bytes);
            else
                calls.push_back(std::to_string(call.code));
        }
        return calls;
    }
    // Clicks the tab itself instead of setting the index, so the page turns the way a user turns
    // it.
    void TurnToStopLoss() {
        QTabBar* tabs = dialog->pgcConfig->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kStopLossPage).center());
        ASSERT_EQ(dialog->pgcConfig->currentIndex(), kStopLossPage);
    }

    ScratchProgramFolder folder;
    QTemporaryDir account;
    RecordingOutsideHost host;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    // Declared last and therefore destroyed first, while the host, the scratch account and the
    // program folder still exist.
    std::unique_ptr<TfrmEntrustConfig> dialog;
};

TEST_F(ConditionSettingsPage, TheClientLibrarysFormIsLoadedToldAndToldOfEachResize) {
    Install(ConditionClient::FileName);
    host.operatorRecord.ClientConditionRight = 1;
    ConditionClient client(host, host, host, host, host, host);
    ASSERT_TRUE(client.LoadConditionPlugin());
    FakeConditionJournal fake(folder.Path(QString::fromLatin1(ConditionClient::FileName)));
    const std::size_t bound = fake.Journal().size();
    ConditionSettingsForm settings(&client, nullptr);
    Open(&settings);
    EXPECT_TRUE(dialog->pgcConfig->isTabVisible(kStopLossPage));
    EXPECT_EQ(Since(fake, bound), (std::vector<std::string>{"form1@pnlStopLoss", "9"}));

    // While the page is not showing, a resize is nobody's business.
    const std::size_t shown = fake.Journal().size();
    // The calls up to here are already checked, so an empty list after the mark proves the hidden
    // page forwards nothing.
    dialog->resize(dialog->width() + 40, dialog->height());
    QApplication::processEvents();
    EXPECT_EQ(Since(fake, shown), std::vector<std::string>{});
    // The client library is not told of the page turn; only of the panel's size.
    TurnToStopLoss();
    const std::size_t turned = fake.Journal().size();
    // The number of size calls during the turn is left open, even none, but no other code may
    // appear among them.
    for (const std::string& call : Since(fake, shown))
        EXPECT_EQ(call, "0:1");
    dialog->resize(dialog->width() + 40, dialog->height() + 30);
    QApplication::processEvents();
    // Exactly one call is expected, although both width and height changed.
    EXPECT_EQ(Since(fake, turned), std::vector<std::string>{"0:1"});
}

TEST_F(ConditionSettingsPage, TheServerLibraryIsToldByItsOwnCodesAndOfThePageTurn) {
    Install(ConditionServer::FileName);
    host.operatorRecord.ServerConditionRight = 1;
    ConditionServer server(host, host, host, host, host);
    ASSERT_TRUE(server.Start(false));
    FakeConditionJournal fake(folder.Path(QString::fromLatin1(ConditionServer::FileName)));
    const std::size_t bound = fake.Journal().size();
    ConditionSettingsForm settings(nullptr, &server);
    Open(&settings);
    EXPECT_TRUE(dialog->pgcConfig->isTabVisible(kStopLossPage));
    EXPECT_EQ(Since(fake, bound), (std::vector<std::string>{"form1@pnlStopLoss", "8"}));
    const std::size_t shown = fake.Journal().size();
    TurnToStopLoss();
    std::vector<std::string> turned = Since(fake, shown);
    ASSERT_FALSE(turned.empty());
    // Code 9 has to be the last call of the turn; it is popped so that the loop can demand "0:1"
    // of whatever came before it.
    EXPECT_EQ(turned.back(), "9");
    turned.pop_back();
    for (const std::string& call : turned)
        EXPECT_EQ(call, "0:1") << "the panel's first size as the page shows";
}

TEST_F(ConditionSettingsPage, WithoutALibraryOrInEnglishThePageStaysHidden) {
    // Never loaded, so the settings form has a client but no library behind it.
    ConditionClient unbound(host, host, host, host, host, host);
    ConditionSettingsForm settings(&unbound, nullptr);
    Open(&settings);
    EXPECT_FALSE(dialog->pgcConfig->isTabVisible(kStopLossPage));

    Install(ConditionClient::FileName);
    host.operatorRecord.ClientConditionRight = 1;
    ConditionClient client(host, host, host, host, host, host);
    ASSERT_TRUE(client.LoadConditionPlugin());
    FakeConditionJournal fake(folder.Path(QString::fromLatin1(ConditionClient::FileName)));
    const std::size_t bound = fake.Journal().size();
    ConditionSettingsForm bare(&client, nullptr);
    Open(&bare, true);
    EXPECT_FALSE(dialog->pgcConfig->isTabVisible(kStopLossPage));
    // English hides the page only: the journal shows the same two calls as in the visible case.
    EXPECT_EQ(Since(fake, bound), (std::vector<std::string>{"form1@pnlStopLoss", "9"}))
        << "the library's form is made all the same";
}

} // namespace
