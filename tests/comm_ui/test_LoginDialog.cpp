#include <functional>

#include <QCheckBox>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "ClosedPort.h"
#include "CodecSettings.h"
#include "EventPump.h"
#include "FakeLoginHost.h"
#include "FixedText.h"
#include "FocusLook.h"
#include "IniFile.h"
#include "LanguageFolder.h"
#include "LoginSite.h"
#include "LoginSiteConnection.h"
#include "LoginSiteList.h"
#include "ProxyTestServers.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShownBoxes.h"
#include "StoredSecret.h"
#include "TPasswordEdit.h"
#include "TfrmKeyBoard.h"
#include "TfrmLogin.h"
#include "TfrmTestSpeed.h"
#include "WindowMessages.h"

namespace {

// Keeps the event loop turning for the given time. Tests call it before checking that something
// did not happen: a plain sleep would hold back the very events that could break the check.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Fails at the first step of a connection, since -1 is what a failed socket call returns. This
// reaches the dialog's socket error text without using up real sockets.
class NoSocketConnection : public LoginSiteConnection {
protected:
    int createSocket() override { return -1; }
};

// Holds what every login test shares. The members that the dialog works with are declared before
// dialog_, so they outlive it even without the reset in TearDown.
class LoginDialog : public ::testing::Test {
protected:
    // The program folder and the key file both point into the temporary folder, so a test leaves
    // nothing in a real installation. The site has to be started before its port can go into the
    // list. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        AppPaths::setProgramFolder(dir_.path());
        StoredSecret::setKeyFile(dir_.filePath("secret.key"));
        ASSERT_TRUE(site_.start());
        // These two ports come back in the site's answer: the login test finds 47001 in
        // userInfo.port and 47002 in infoServer.port.
        site_.setServers(47001, 47002);
        IniFile ini(iniPath());
        LoginSiteList::saveSites(ini, {QString("本地;127.0.0.1;%1").arg(site_.port())});
        // Without the verification code, account and password are enough to log in. Tests that
        // need the code write true here again before they open the dialog.
        ini.writeBool("Param", "UseConfirmCode", false);
        ini.writeString("Param", "Caption", "演示");
        host_.sites = LoginSiteList::readEntries(ini);
    }
    // The dialog goes first, while the site, the host and the key file it was opened with are
    // still in place.
    void TearDown() override {
        dialog_.reset();
        StoredSecret::setKeyFile({});
    }

    QString iniPath() const { return dir_.filePath("Client.ini"); }

    // Calls FormShow directly instead of showing a window, so these tests need no active window or
    // focus. The blanks around the account are deliberate: the host must receive "000123". In a
    // loop the new dialog is constructed before the assignment destroys the one from the previous
    // round.
    TfrmLogin& open() {
        dialog_ = std::make_unique<TfrmLogin>(host_, host_, host_, host_);
        dialog_->LoadSiteNames();
        dialog_->SetLoginConfigFile(iniPath());
        dialog_->FormShow();
        field<QLineEdit>("edtFundAccount")->setText(" 000123 ");
        field<TPasswordEdit>("edtClientKey")->setValue("secret88");
        return *dialog_;
    }
    // The dialog as the main window opens it: nothing typed in, the remembered choice read.
    TfrmLogin& openShown() {
        dialog_ = std::make_unique<TfrmLogin>(host_, host_, host_, host_);
        dialog_->LoadSiteNames();
        dialog_->SetLoginConfigFile(iniPath());
        // A real window is needed here: key tests send their keys to QApplication::focusWidget(),
        // which is null while no window of the application has the focus.
        dialog_->show();
        dialog_->activateWindow();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        return *dialog_;
    }
    // Finds a child by object name and by type, and returns null if either does not match. The Tab
    // test uses that null to tell push buttons from other controls.
    template <class T> T* field(const char* name) const { return dialog_->findChild<T*>(name); }
    // The button serves as the sign of a login under way: it is disabled by the click and comes
    // back when the attempt fails or times out, so the user can try again.
    bool loginEnabled() const { return field<QPushButton>("btnLogin")->isEnabled(); }

    QTemporaryDir dir_;
    // Message boxes end up here instead of waiting for a user. shown() grows with each box, and
    // queueAnswer() sets the reply for a box before it opens.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
    LoginSite site_;
    // One object plays all four roles the dialog's constructor asks for, and it counts the calls
    // it receives.
    FakeLoginHost host_;
    std::unique_ptr<TfrmLogin> dialog_;
};

} // namespace

TEST_F(LoginDialog, LoginThroughTheSiteEndsWithTheLinkLoginAccepted) {
    // The second round delivers the site's answer in pieces. The result must be the same, so the
    // dialog has to collect the parts before reading them.
    for (bool split : {false, true}) {
        SCOPED_TRACE(split);
        site_.setSplitAnswer(split);
        // The site's answer turns the verification code off for the next login too.
        site_.setField(10, "0");
        // A new host sets the counters back to zero, but it also drops the site list, so the list
        // must be read again before the dialog opens.
        host_ = FakeLoginHost{};
        host_.sites = LoginSiteList::readEntries(IniFile(iniPath()));
        TfrmLogin& dialog = open();
        field<QCheckBox>("chkSaveName")->setChecked(true);
        dialog.btnLoginClick();
        EXPECT_FALSE(loginEnabled());
        // The click has only started the login; the site's answer and the login result arrive
        // while events are pumped.
        ASSERT_TRUE(pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; }));

        EXPECT_EQ(host_.connectCalls, 1);
        EXPECT_EQ(host_.operatorFundAccount, "000123");
        EXPECT_EQ(fixedText(host_.userInfo.tradeServer), "127.0.0.1");
        // 47001 is above 32767, so in a signed 16-bit field it would read as -18535. The cast
        // gives the same port whatever the sign of the field.
        EXPECT_EQ(static_cast<quint16>(host_.userInfo.port), 47001);
        EXPECT_EQ(fixedText(host_.userInfo.fundAccount), "000123");
        EXPECT_EQ(fixedText(host_.userInfo.password), "secret88");
        EXPECT_EQ(host_.infoServer.address, "127.0.0.1");
        EXPECT_EQ(host_.infoServer.port, 47002);
        ASSERT_TRUE(host_.applied);
        EXPECT_EQ(host_.applied->siteStation, "PEER01");
        EXPECT_EQ(host_.caption, "演示");
        EXPECT_EQ(host_.accountLabel, "交易帐号：000123");
        EXPECT_EQ(host_.waitingShown, 1);
        EXPECT_TRUE(shownTexts(*boxes_).isEmpty()) << shownTexts(*boxes_).join("\n").toStdString();

        IniFile ini(iniPath());
        // The saved index counts from 1, while list rows count from 0: the site in row 0 is stored
        // as 1.
        EXPECT_EQ(ini.readInteger("LoginServer", "index", 0), 1);
        EXPECT_EQ(ini.readInteger("LoginServer", "autoindex", 0), 1);
        EXPECT_EQ(ini.readString("Param", "MoveHint"), "欢迎使用");
        EXPECT_EQ(ini.readString("Param", "LastId"), "000123");
        EXPECT_TRUE(ini.readBool("Param", "SaveId", false));
    }
    // The password never went to the site.
    for (const auto& request : site_.requests()) {
        // The field after the account holds asterisks. The whole message is searched as well, so
        // the password must not turn up outside this text either.
        EXPECT_EQ(request.text, "VLT-TEST|000123|******|1.0.0.0|S");
        EXPECT_EQ(request.message.find("secret88"), std::string::npos);
    }
    // One request for each round: the split answer must not make the dialog ask again.
    EXPECT_EQ(site_.requests().size(), 2u);
}

TEST_F(LoginDialog, SiteAnsweredTwiceConnectsOnce) {
    TfrmLogin& dialog = open();
    // With no result set, the host answers nothing after the connect and the login stays pending.
    // The dialog is then still waiting when the second message arrives.
    host_.loginResult.reset();
    dialog.btnLoginClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return host_.connectCalls == 1; }));
    WindowMessages::post(&dialog, MsgSiteAnswered, 0, 0);
    // Gives the posted message time to be handled; without it the count would be checked before a
    // second connect could happen.
    runFor(50);
    EXPECT_EQ(host_.connectCalls, 1);
    EXPECT_EQ(dialog.timeOutCounter(), TfrmLogin::kTimeOutTicks);
}

// The first argument of the result message must equal the current message tag. A tag one higher
// leaves the dialog open, with result 0 and the waiting window untouched; the right tag with 0 as
// second argument then accepts the same login, which shows that the pending state was not lost.
TEST_F(LoginDialog, LoginResultWithAnotherTagIsIgnored) {
    TfrmLogin& dialog = open();
    host_.loginResult.reset();
    dialog.btnLoginClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return host_.connectCalls == 1; }));
    dialog.WMLoginResult(CodecSettings::messageTag() + 1, 0);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(host_.waitingClosed, 0);
    dialog.WMLoginResult(CodecSettings::messageTag(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// All three attempts run on one dialog, because the failure count lives in it. Each refusal
// disconnects, and the next click waits until the count has risen, so attempts do not overlap.
TEST_F(LoginDialog, ThirdRefusalEndsTheDialog) {
    TfrmLogin& dialog = open();
    host_.loginResult = -1;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        dialog.btnLoginClick();
        ASSERT_TRUE(pumpEventsUntil([&] { return dialog.failureCount() == attempt; }));
        EXPECT_EQ(host_.disconnectCalls, attempt);
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    const QStringList texts = shownTexts(*boxes_);
    // Three refusals give three boxes, and the third is followed by one more that announces the
    // end: texts[2] and texts[3] both belong to the last attempt.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], "资金账号或交易密码错误,请重新登录！\r\n[已登录失败1次,3次后自动退出！]");
    EXPECT_EQ(texts[2], "资金账号或交易密码错误,请重新登录！\r\n[已登录失败3次,3次后自动退出！]");
    EXPECT_EQ(texts[3], "登录错误次数已达3次,系统将自动退出！");
    EXPECT_EQ(host_.markDownCalls, 0);
}

// Calls the formatting directly, without a login. A known code is found in brackets or in the
// middle of a text, and the login type decides whether the wording names the account or the client
// number. A text without a known code passes unchanged. Each case expects a count of 1, so
// formatting must not itself count as a failure.
TEST_F(LoginDialog, LoginErrorTexts) {
    TfrmLogin& dialog = open();
    struct Case {
        const char* text;
        bool clientNumber;
        const char* shown;
    } cases[] = {
        {"[200557]x", false, "资金账号或交易密码错误,请重新登录！"},
        {"[152023]x", true, "客户编号或交易密码错误，请重新登录！"},
        {"error 200503 here", false, "[200503][资产帐户状态不正常]"},
        {"其他错误", false, "其他错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The menu item toggles, so it is clicked only when the present type differs from the
        // wanted one. Type "6" is the login by client number. Starting from the other type, the
        // second case clicks once, the third clicks back and the fourth leaves it.
        if ((dialog.loginType() == "6") != c.clientNumber)
            dialog.mniAlterLoginTypeClick();
        EXPECT_EQ(dialog.FormatLoginError(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.shown) + "\r\n[已登录失败1次,3次后自动退出！]");
    }
}

// Each fault must end in one of two messages, give the login button back and stop before the host
// is asked to connect. host_ is kept through the loop, so the zero counts at the end of a round
// cover the earlier rounds too.
TEST_F(LoginDialog, FaultsOfTheSiteLeaveTheDialogUsable) {
    using F = LoginSite::Fault;
    const QString cannotConnect = "由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！";
    const QString receiveError = "接收登录服务器应答错误！";
    struct Case {
        const char* name;
        F fault;
        QString shown;
    } cases[] = {
        {"short", F::AnswerShort, cannotConnect},
        {"close", F::CloseWithoutAnswer, cannotConnect},
        {"wrong magic", F::WrongMagic, cannotConnect},
        {"too large", F::AnswerTooLarge, receiveError},
        {"damaged", F::DamagedBlock, receiveError},
        {"half an answer, then silence", F::AnswerShortAndHold, receiveError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site_.setFault(c.fault);
        TfrmLogin& dialog = open();
        // Boxes of earlier cases stay in the list, so the wait is for one more than before and the
        // check reads the last one.
        const std::size_t before = boxes_->shown().size();
        dialog.btnLoginClick();
        // The silent case ends when the dialog's own stall limit of kAnswerStallMs runs out. The
        // wait must be longer than that limit, hence twice its length.
        ASSERT_TRUE(pumpEventsUntil([&] { return boxes_->shown().size() > before; },
                                    2 * TfrmLogin::kAnswerStallMs));
        EXPECT_EQ(boxes_->shown().back().text, c.shown);
        EXPECT_EQ(boxes_->shown().back().title, "注意");
        EXPECT_TRUE(loginEnabled());
        EXPECT_EQ(host_.connectCalls, 0);
        EXPECT_EQ(host_.endProgramCalls, 0);
    }
}

TEST_F(LoginDialog, UnreachableSiteAndNoSocket) {
    TfrmLogin& dialog = open();
    const quint16 port = site_.port();
    // Stopped after the dialog has opened, so the list still names the port but nothing listens
    // there.
    site_.stop();
    (void)port;
    dialog.btnLoginClick();
    // No events are pumped between the click and this check: a failed connect has to be reported
    // before the click returns.
    ASSERT_EQ(shownTexts(*boxes_).size(), 1);
    EXPECT_EQ(shownTexts(*boxes_)[0],
              "由于网络或其他原因导致不能连接登录服务器,请更换其它站点重试！");
    EXPECT_TRUE(loginEnabled());

    // The same dialog gets another connection object, so the next click fails one step earlier.
    // The first box stays in the list, which is why two are expected.
    dialog.setSiteConnection(std::make_unique<NoSocketConnection>());
    dialog.btnLoginClick();
    ASSERT_EQ(shownTexts(*boxes_).size(), 2);
    EXPECT_EQ(shownTexts(*boxes_)[1], "socket创建失败");
    EXPECT_TRUE(loginEnabled());
}

TEST_F(LoginDialog, VersionGate) {
    struct Case {
        const char* name;
        const char* action;
        MessageResult answer;
        int updates;
    } cases[] = {{"refuse", "0", MessageResult::Ok, 0},
                 {"offer taken", "1", MessageResult::Yes, 1},
                 {"offer declined", "1", MessageResult::No, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // host_ is shared by the cases. Without this reset the wait below would be satisfied at
        // once by the end of the previous case.
        host_.updateCalls = 0;
        host_.endProgramCalls = 0;
        site_.setMinimumVersion("2.0.0.0", c.action, "3", "/pub/setup.exe");
        TfrmLogin& dialog = open();
        // Queued before the click, because the box opens inside the event handling and needs its
        // reply there.
        boxes_->queueAnswer(c.answer);
        dialog.btnLoginClick();
        ASSERT_TRUE(pumpEventsUntil([&] { return host_.endProgramCalls == 1; }));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(host_.updateCalls, c.updates);
        EXPECT_EQ(host_.connectCalls, 0);
        EXPECT_TRUE(dialog.answerFlag());
        const auto box = boxes_->shown().back();
        if (std::string(c.action) == "0") {
            EXPECT_EQ(box.text, "客户端版本低于最低限制版本[2.0.0.0],系统拒绝登录!");
            EXPECT_EQ(box.icon, MessageIcon::Error);
        } else {
            EXPECT_EQ(box.text, "客户端版本低于最低限制版本[2.0.0.0],是否现在升级?");
            EXPECT_EQ(box.buttons, MessageButtons::YesNo);
            IniFile ini(iniPath());
            EXPECT_EQ(ini.readString("在线升级", "DownloadType"), "3");
            // The stored URL is the site's address, a blank and the path that the site sent.
            EXPECT_EQ(ini.readString("在线升级", "URL"), "127.0.0.1 /pub/setup.exe");
        }
    }
}

// An action that is neither "0" nor "1" shows no choice and ends nothing. The answer counts as
// received, and the login button stays disabled.
TEST_F(LoginDialog, UnknownRefusalActionLeavesTheButtonDisabled) {
    site_.setMinimumVersion("2.0.0.0", "5");
    TfrmLogin& dialog = open();
    dialog.btnLoginClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return dialog.answerFlag(); }));
    // answerFlag shows that the answer came in; the extra time lets a late reaction show itself
    // before the negative checks.
    runFor(50);
    EXPECT_FALSE(loginEnabled());
    EXPECT_EQ(host_.endProgramCalls, 0);
    EXPECT_EQ(host_.connectCalls, 0);
}

TEST_F(LoginDialog, TimeOutDuringConnectWaitsForTheCallToReturn) {
    TfrmLogin& dialog = open();
    host_.loginResult.reset();
    // Starts as true so that the check also fails if the hook never runs.
    bool enabledDuringCall = true;
    // Runs while the host's connect call is still on the stack. All the ticks of the time limit
    // pass there, yet the button must stay disabled, or a second login could start inside the
    // first. The time-out takes effect once the call has returned: the button comes back and the
    // waiting window is closed once.
    host_.duringConnect = [&] {
        for (int tick = 0; tick < TfrmLogin::kTimeOutTicks; ++tick)
            dialog.tmrTimeOutTimer();
        enabledDuringCall = loginEnabled();
    };
    dialog.btnLoginClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return host_.connectCalls == 1; }));
    EXPECT_FALSE(enabledDuringCall);
    EXPECT_TRUE(loginEnabled());
    EXPECT_EQ(host_.waitingClosed, 1);
    EXPECT_EQ(dialog.timeOutCounter(), TfrmLogin::kTimeOutTicks);
}

TEST_F(LoginDialog, TimeOutAfterTenTicks) {
    TfrmLogin& dialog = open();
    host_.loginResult.reset();
    dialog.btnLoginClick();
    ASSERT_TRUE(pumpEventsUntil([&] { return host_.connectCalls == 1; }));
    // Calls the timer handler by hand, so the test does not wait in real time. The loop stops one
    // tick short of the limit, where nothing may change yet; the next call reaches it.
    for (int tick = 1; tick < TfrmLogin::kTimeOutTicks; ++tick)
        dialog.tmrTimeOutTimer();
    EXPECT_FALSE(loginEnabled());
    dialog.tmrTimeOutTimer();
    EXPECT_TRUE(loginEnabled());
    EXPECT_EQ(host_.waitingClosed, 1);
    // Unlike a refused login, a time-out does not disconnect.
    EXPECT_EQ(host_.disconnectCalls, 0);
}

// "12.5" is not a plain number, so the check fails inside the click. The box is there without
// pumping, and the button is usable again.
TEST_F(LoginDialog, InputIsCheckedBeforeAnythingIsSent) {
    TfrmLogin& dialog = open();
    field<QLineEdit>("edtFundAccount")->setText("12.5");
    dialog.btnLoginClick();
    ASSERT_EQ(shownTexts(*boxes_).size(), 1);
    EXPECT_EQ(shownTexts(*boxes_)[0], "用户帐号输入非法！");
    EXPECT_EQ(boxes_->shown()[0].title, "操作提示");
    EXPECT_TRUE(loginEnabled());
    // A request sent by mistake would reach the site in this time; checking at once would miss it.
    runFor(50);
    EXPECT_TRUE(site_.requests().empty());
}

// With three sites, a saved index of 3 selects row 2. Both 0 and 5 lie outside 1 to 3 and leave
// the row at -1, which is how a QListWidget reports no current row.
TEST_F(LoginDialog, SiteIndexSelectsOrLeavesNone) {
    IniFile ini(iniPath());
    LoginSiteList::saveSites(
        ini, {"A;127.0.0.1;1", "B;127.0.0.1;2", QString("C;127.0.0.1;%1").arg(site_.port())});
    host_.sites = LoginSiteList::readEntries(ini);
    struct Case {
        int index;
        int row;
    } cases[] = {{3, 2}, {0, -1}, {5, -1}};
    // The dialog of the last case, index 5, stays open after the loop, and the click below works
    // on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ini.writeInteger("LoginServer", "index", c.index);
        open();
        EXPECT_EQ(field<QListWidget>("lstLoginServer")->currentRow(), c.row);
    }
    // With none selected the login takes the first site.
    dialog_->btnLoginClick();
    EXPECT_EQ(field<QListWidget>("lstLoginServer")->currentRow(), 0);
}

TEST_F(LoginDialog, ThroughAnHttpProxyTunnel) {
    // The test needs an installed proxy program; where there is none it is skipped and does not
    // fail.
    if (ProxyServerProcess::binary(ProxyServerProcess::Kind::TinyProxy).empty())
        GTEST_SKIP() << "proxy server not installed";
    ProxyServerProcess proxy(ProxyServerProcess::Kind::TinyProxy);
    ASSERT_TRUE(proxy.running());
    host_.proxy = TProxyInfo{true, TProxyInfo::Http, "127.0.0.1", proxy.port(), false, {}, {}};
    TfrmLogin& dialog = open();
    // Set before the click, because the click is what loads the library.
    dialog.setProxyLibraryPath(VELONTRA_PROGRAM_DIR "/Tarnix.so");
    dialog.btnLoginClick();
    EXPECT_TRUE(dialog.tunnelRunning());
    EXPECT_EQ(fixedText(dialog.userInfo().tradeServer), "127.0.0.1");
    EXPECT_NE(static_cast<quint16>(dialog.userInfo().port), proxy.port());
    EXPECT_NE(static_cast<quint16>(dialog.userInfo().port), site_.port());
    ASSERT_TRUE(pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; }));
    // The tunnel lasts only as long as the login needs it. The single request below shows that the
    // site was reached through it.
    EXPECT_FALSE(dialog.tunnelRunning());
    EXPECT_EQ(site_.requests().size(), 1u);
}

TEST_F(LoginDialog, MissingProxyLibraryIsReported) {
    host_.proxy.useProxy = true;
    TfrmLogin& dialog = open();
    // The temporary folder holds no such library, so loading fails during the click and the button
    // comes back at once.
    dialog.setProxyLibraryPath(dir_.filePath("Tarnix.so"));
    dialog.btnLoginClick();
    ASSERT_EQ(shownTexts(*boxes_).size(), 1);
    EXPECT_EQ(shownTexts(*boxes_)[0], "代理通讯动态链接库调用失败！");
    EXPECT_TRUE(loginEnabled());
}

TEST_F(LoginDialog, AutoFastLogsInThroughTheFastestSite) {
    IniFile ini(iniPath());
    // A port where nothing listens makes the first site lose the speed test, so the choice of the
    // second does not depend on timing.
    const quint16 closedPort = closedLocalPort();
    ASSERT_NE(closedPort, 0);
    LoginSiteList::saveSites(ini, {QString("down;127.0.0.1;%1").arg(closedPort),
                                   QString("up;127.0.0.1;%1").arg(site_.port())});
    ini.writeBool("LoginServer", "AutoFast", true);
    // Index 1 preselects row 0, the site that is down. The later move to row 1 must therefore come
    // from the speed test.
    ini.writeInteger("LoginServer", "index", 1);
    host_.sites = LoginSiteList::readEntries(ini);
    TfrmLogin& dialog = open();
    EXPECT_EQ(field<QListWidget>("lstLoginServer")->currentRow(), 0);
    // The background test runs while the user types.
    ASSERT_TRUE(pumpEventsUntil([&] {
        // The test window appears as a child of the dialog when the background test starts. Both
        // conditions matter: null means not started, and running() means no final result yet.
        const auto* test = dialog.findChild<TfrmTestSpeed*>();
        return test && !test->test().running();
    }));
    dialog.btnLoginClick();
    EXPECT_EQ(field<QListWidget>("lstLoginServer")->currentRow(), 1);
    ASSERT_TRUE(pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; }));
    // Row 1 is saved as 2, so the site actually used replaces the preselected one in the file.
    EXPECT_EQ(IniFile(iniPath()).readInteger("LoginServer", "index", 0), 2);
}

// The ini file is kept between the cases. The second one therefore finds the account and type "6"
// that the first one saved, and unticked saving must clear the account and put the type back to
// "1".
TEST_F(LoginDialog, LoginChoiceIsSavedOnlyWhenTicked) {
    struct Case {
        bool save;
        bool clientNumber;
        const char* lastId;
        const char* lastType;
    } cases[] = {{true, true, "000123", "6"}, {false, true, "", "1"}, {true, false, "000123", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        TfrmLogin& dialog = open();
        if (c.clientNumber)
            dialog.mniAlterLoginTypeClick();
        field<QCheckBox>("chkSaveName")->setChecked(c.save);
        field<QListWidget>("lstLoginServer")->setCurrentRow(0);
        // The input has to be checked and prepared before the choice is saved, as in a real login.
        ASSERT_TRUE(dialog.CheckAndPrepareLogin());
        dialog.SaveLoginChoice();
        IniFile ini(iniPath());
        // The default is the opposite of the expected value, so a missing key fails the check. The
        // "?" defaults below do the same: they tell a missing key from an empty account.
        EXPECT_EQ(ini.readBool("Param", "SaveId", !c.save), c.save);
        EXPECT_EQ(ini.readString("Param", "LastId", "?"), c.lastId);
        EXPECT_EQ(ini.readString("Param", "LastLoginType", "?"), c.lastType);
    }
}

TEST_F(LoginDialog, SoftKeyboardTypesIntoThePasswordEdit) {
    TfrmLogin& dialog = open();
    auto* password = field<TPasswordEdit>("edtClientKey");
    password->setValue("ab");
    dialog.btnKeyboardClick();
    auto* keyboard = dialog.findChild<TfrmKeyBoard*>();
    ASSERT_NE(keyboard, nullptr);
    // The keyboard button toggles: this first click shows the keyboard and the next one hides it.
    EXPECT_TRUE(keyboard->isVisible());
    auto* key = keyboard->findChild<QPushButton*>("btnDigit0");
    ASSERT_NE(key, nullptr);
    key->click();
    // The captions are shuffled, so the expected character is read from the key itself. Value()
    // holds the real text, while text() holds one asterisk per character.
    EXPECT_EQ(password->Value(), "ab" + key->text());
    EXPECT_EQ(password->text(), "***");
    dialog.btnKeyboardClick();
    EXPECT_FALSE(keyboard->isVisible());
    // The login closes a keyboard that is showing.
    dialog.btnKeyboardClick();
    dialog.btnLoginClick();
    EXPECT_FALSE(keyboard->isVisible());
}

TEST_F(LoginDialog, KeyboardAloneLogsInFromTheOpeningAndEnterInTheLastFieldLogsIn) {
    // With the code in use, Enter in the password field moves on to the code field; without it,
    // Enter there already logs in.
    for (bool withCode : {true, false}) {
        SCOPED_TRACE(withCode);
        IniFile(iniPath()).writeBool("Param", "UseConfirmCode", withCode);
        TfrmLogin& dialog = openShown();
        // Typed at once, the keys go where the focus is; each field must be the one.
        const auto typeAndEnter = [](const char* expected, const QString& text) {
            // Asks for the focused widget on each call, so the test itself never sets the focus. A
            // failed ASSERT leaves just this lambda, and the steps after it still run.
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            ASSERT_EQ(focused->objectName(), QLatin1String(expected));
            QTest::keyClicks(focused, text);
            QTest::keyClick(focused, Qt::Key_Return);
        };
        typeAndEnter("edtFundAccount", QStringLiteral("000123"));
        typeAndEnter("edtClientKey", QStringLiteral("secret88"));
        // The code is typed in lower case although it is drawn in capitals, as the check ignores
        // case.
        if (withCode)
            typeAndEnter("edtPicPass", dialog.verificationCode().toLower());
        ASSERT_TRUE(pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; }));
        EXPECT_EQ(fixedText(host_.userInfo.fundAccount), "000123");
        EXPECT_EQ(fixedText(host_.userInfo.password), "secret88");
        EXPECT_TRUE(shownTexts(*boxes_).isEmpty()) << shownTexts(*boxes_).join("\n").toStdString();
        host_ = FakeLoginHost{};
        host_.sites = LoginSiteList::readEntries(IniFile(iniPath()));
    }
}

TEST_F(LoginDialog, ARememberedAccountOpensOnThePassword) {
    IniFile ini(iniPath());
    // Written before the dialog opens, because opening decides where the focus goes: with a
    // remembered account, the password is the first thing to type.
    ini.writeBool("Param", "SaveId", true);
    ini.writeString("Param", "LastId", "000123");
    TfrmLogin& dialog = openShown();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("edtClientKey"));
    QTest::keyClicks(focused, QStringLiteral("secret88"));
    // This is the Enter key of the number pad; the test above uses Key_Return, the main one. Both
    // must log in.
    QTest::keyClick(focused, Qt::Key_Enter);
    ASSERT_TRUE(pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; }));
    EXPECT_EQ(fixedText(host_.userInfo.fundAccount), "000123");
}

// Each list starts after the account field, which has the focus at opening, and runs past the end
// of the form, so the wrap back to the account is checked too. With the code in use, the code
// field and its refresh link join the round.
TEST_F(LoginDialog, TabGoesRoundAsTheFormReadsAndNeverOntoExit) {
    const struct {
        bool withCode;
        QStringList order; // from the account on
    } cases[] = {
        {false,
         {"edtClientKey", "btnKeyboard", "chkSaveName", "btnLogin", "btnTestSpeed", "btnCommConfig",
          "lstLoginServer", "edtFundAccount", "edtClientKey"}},
        {true,
         {"edtClientKey", "btnKeyboard", "edtPicPass", "lblRefresh", "chkSaveName", "btnLogin",
          "btnTestSpeed", "btnCommConfig", "lstLoginServer", "edtFundAccount"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withCode);
        IniFile(iniPath()).writeBool("Param", "UseConfirmCode", c.withCode);
        openShown();
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edtFundAccount"));
        QStringList visited;
        for (qsizetype press = 0; press < c.order.size(); ++press) {
            // A button shows the keys on top of any look it had: the dialog's default one
            // has the outline of a focused one already.
            auto* button = field<QPushButton>(c.order[press].toLatin1().constData());
            // Taken before the Tab, while the button does not have the focus yet. For other
            // controls the pointer is null and the look is not compared.
            const QImage before = button ? FocusLook::look(*button) : QImage();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
            if (button && QApplication::focusWidget() == button) {
                EXPECT_TRUE(
                    FocusLook::apart(FocusLook::look(*button), before, FocusLook::kStarkStep))
                    << visited.last().toStdString() << " shows no focus";
            }
        }
        EXPECT_EQ(visited.join(u' ').toStdString(), c.order.join(u' ').toStdString());
        // Shift+Tab goes the same way back.
        QStringList back;
        // After the forward run the focus stands on the last entry. One press fewer than the list
        // is long leads back to the first: 9 entries take 8 presses. Each name is put in front, so
        // the result reads in forward order without the last entry.
        for (qsizetype press = 1; press < c.order.size(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(QApplication::focusWidget()->objectName());
        }
        EXPECT_EQ(back.join(u' ').toStdString(),
                  c.order.mid(0, c.order.size() - 1).join(u' ').toStdString());
        // btn2 is the button that leaves the dialog. Keeping it out of the Tab round means that a
        // key press on the way cannot end the login by accident.
        EXPECT_FALSE(visited.contains(QStringLiteral("btn2")));
    }
    // A click still leaves.
    QTest::mouseClick(field<QPushButton>("btn2"), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
}

// "重新获得验证码" is a link the keys reach: it shows that it has them, and Space or Enter
// draws a new code there, without a login.
TEST_F(LoginDialog, TheNewCodeLinkTakesTheKeysAndDrawsANewCode) {
    IniFile(iniPath()).writeBool("Param", "UseConfirmCode", true);
    TfrmLogin& dialog = openShown();
    auto* link = field<QLabel>("lblRefresh");
    ASSERT_NE(link, nullptr);
    // Lets pending paint and focus events finish, so the two pictures differ by the focus alone.
    QCoreApplication::processEvents();
    const QImage plain = link->grab().toImage();
    // The server list comes after the link in the Tab order. Stopping there as well ends the loop
    // when the link takes no focus, and the check below then fails instead of the test hanging.
    while (QApplication::focusWidget() != link &&
           QApplication::focusWidget()->objectName() != QLatin1String("lstLoginServer"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("lblRefresh"));
    QCoreApplication::processEvents();
    EXPECT_NE(link->grab().toImage(), plain) << "the link shows no focus";
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Codes are drawn at random: a few presses tell a new code from a repeated one.
        bool changed = false;
        // Even with digits only, a four-character code repeats just once in 10,000 draws, so five
        // presses in a row without a change mean that the key does nothing.
        for (int press = 0; press < 5 && !changed; ++press) {
            const QString before = dialog.verificationCode();
            QTest::keyClick(QApplication::focusWidget(), key);
            changed = dialog.verificationCode() != before;
        }
        EXPECT_TRUE(changed);
        // The focus must stay on the link, so that the next key in the loop, or another press by
        // the user, reaches it again.
        EXPECT_EQ(QApplication::focusWidget(), link);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(site_.requests().empty()) << "a login went out";
}

namespace {

// Opens the dialog with a translated language folder. The host belongs to the fixture and the
// dialog is local to the test, so the host outlives it.
class EnglishLoginDialog : public LanguageFolder {
protected:
    FakeLoginHost host;
};

// The account label is set again after the form's translation, on every switch of
// the login type, so it must not fall back to Chinese.
TEST_F(EnglishLoginDialog, TheAccountLabelStaysTranslatedAcrossLoginTypeSwitches) {
    // The language must be in place before the dialog is built, since its texts are translated
    // from then on.
    prepare(1033, true);
    TfrmLogin dialog(host, host, host, host);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblUserName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Account:"));
    // F11 switches the login type. Going there and back sets the label twice after the first
    // translation, and both texts must still be the translated ones.
    QTest::keyClick(&dialog, Qt::Key_F11);
    EXPECT_EQ(dialog.loginType(), QStringLiteral("6"));
    EXPECT_EQ(label->text(), QStringLiteral("Client number:"));
    QTest::keyClick(&dialog, Qt::Key_F11);
    EXPECT_EQ(label->text(), QStringLiteral("Account:"));
}

} // namespace
