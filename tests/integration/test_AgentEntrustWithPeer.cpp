#include <utility>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "AnswerRouting.h"
#include "EventPump.h"
#include "MainMenus.h"
#include "PeerLoginFixture.h"
#include "TradeLinkSupervisor.h"

namespace {

// How the program routes answers at the moment a named window is first shown.
class ShownModes : public QObject {
public:
    ShownModes(TfrmMain& window, QString name) : window_(window), name_(std::move(name)) {
        qApp->installEventFilter(this);
    }
    ~ShownModes() override { qApp->removeEventFilter(this); }

    bool seen = false;
    ReceiveModes modes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && event->type() == QEvent::Show && watched->objectName() == name_) {
            seen = true;
            modes = window_.Links().Receiving().Modes();
        }
        return false;
    }

private:
    TfrmMain& window_;
    QString name_;
};

// The demo agent opens 代理委托 from the menu: the program loads the agent plug-in into
// its panel, and the plug-in's group request goes through the program's trade link to
// the peer and its answer back into the agent window.
class AgentEntrustWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so"),
                                inProgram(QStringLiteral("c_sorbane.so"))));
    }
    std::vector<TestPeer::Request> Requests(int functionNo) const {
        std::vector<TestPeer::Request> found;
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == functionNo && !request.pushLink)
                found.push_back(request);
        return found;
    }
    void ShowLoggedIn(TfrmMain& window, const QString& account, const QString& password) {
        ASSERT_TRUE(LogInAndStartUp(window, account, password));
        window.resize(1280, 860);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(AgentEntrustWithPeer, TheDemoAgentOpensItsWindowInThePanelAndItsGroupsComeFromThePeer) {
    TfrmMain window;
    ShowLoggedIn(window, QStringLiteral("80008"), QStringLiteral("888888"));
    if (HasFatalFailure())
        return;

    // The window asks for its groups as it is shown; an answer that comes back before
    // the program has finished loading it must still be taken to it.
    ShownModes shown(window, QStringLiteral("frmCombinEntrust"));
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
    ASSERT_TRUE(shown.seen);
    EXPECT_TRUE(shown.modes.entrustPluginLoaded);
    EXPECT_TRUE(shown.modes.agentMode);
    // With the agent window open, the plug-in gets every answer and the program's own
    // answer worker only those of the agent filter: the quote snapshots, not the orders.
    for (const auto& [functionNo, toWorker] : {std::pair{620201, true}, std::pair{1004, false}}) {
        const AnswerRouting::Route route =
            AnswerRouting::Decide({0, functionNo, 0, 0}, window.Links().Receiving().Modes());
        EXPECT_TRUE(route.entrustPlugin) << functionNo;
        EXPECT_EQ(route.answerWorker, toWorker) << functionNo;
    }
    QAction* item = window.Menus()->item(QStringLiteral("mniNCombineTrade"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window.AgentModeOn());
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // Inside the trade panel, filling it.
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlTrade"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isAncestorOf(form));

    auto* log = form->findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return log->toPlainText().contains(QStringLiteral("获取代理小组信息成功！"));
    })) << log->toPlainText().toStdString()
        << window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"))->text().toStdString();
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("开始验证代理客户密码...")));

    // The plug-in's request, as the program's link carried it: the agent's own account.
    const std::vector<TestPeer::Request> groupInfo = Requests(1017);
    ASSERT_EQ(groupInfo.size(), 1u);
    EXPECT_EQ(groupInfo[0].fields.at("fund_account"), "80008");
    EXPECT_EQ(groupInfo[0].fields.at("branch_no"), "0");

    // Leaving agent mode unloads the window.
    ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust")), nullptr);
    EXPECT_FALSE(window.AgentModeOn());
}

// An account that is no agent opens 代理委托: the peer answers its group request with no
// rows, as a broker does, and the window says so in its log and on the message line and
// shows its order panel instead of waiting on the check page for ever.
TEST_F(AgentEntrustWithPeer, AnAccountWithoutAgentGroupsIsToldSoAndGetsTheOrderPanel) {
    TfrmMain window;
    ShowLoggedIn(window, QStringLiteral("80001"), QStringLiteral("111111"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
    ASSERT_NE(form, nullptr);
    auto* log = form->findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("pgczx"));
    QWidget* orderPanel = form->findChild<QWidget*>(QStringLiteral("pnlCombine"));
    auto* line = window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"));
    ASSERT_NE(log, nullptr);
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(orderPanel, nullptr);
    ASSERT_NE(line, nullptr);
    const QString none = QStringLiteral("本帐号没有代理小组信息！");
    EXPECT_TRUE(pumpEventsUntil([&] { return orderPanel->isVisible(); }))
        << log->toPlainText().toStdString();
    EXPECT_TRUE(log->toPlainText().contains(none)) << log->toPlainText().toStdString();
    EXPECT_TRUE(pumpEventsUntil([&] { return line->text() == none; }))
        << line->text().toStdString();
    EXPECT_NE(pages->currentWidget(), form->findChild<QWidget*>(QStringLiteral("tsCheckID")));
    EXPECT_FALSE(log->toPlainText().contains(QStringLiteral("获取代理小组信息成功！")));
    EXPECT_EQ(Requests(1017).size(), 1u);
}

} // namespace
