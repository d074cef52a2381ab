/*
 * Tests the connection settings dialogs against a Client.ini in a temporary folder. TfrmSetConfig
 * checks one site and returns it as "name;address;port"; TfrmCommConfig takes such strings from an
 * editor callback and saves the site list and proxy settings; TfrmTestSpeed reads the same list,
 * tries each site and offers one that connects. Button handlers are mostly called directly, and
 * message boxes are recorded and answered from a queue. Results are read back from the ini file,
 * so the tests cover what was stored and not only what is displayed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "ClosedPort.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "ProxySettings.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShownBoxes.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TfrmCommConfig.h"
#include "TfrmSetConfig.h"
#include "TfrmTestSpeed.h"

namespace {

class CommConfig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Stored passwords are protected with a key file that belongs to this test's folder. The
        // setting is process-wide, so TearDown resets it before the folder disappears.
        StoredSecret::setKeyFile(dir_.filePath("secret.key"));
    }
    void TearDown() override { StoredSecret::setKeyFile({}); }
    // Only builds the path. The file does not exist until a test or a dialog writes it.
    QString iniPath() const { return dir_.filePath("Client.ini"); }

    QTemporaryDir dir_;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
};

// Finds a widget by type and object name. A missing one is recorded as a failure under its name,
// and the caller gets null.
template <class T> T* child(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(TfrmSetConfig, DottedIPv4) {
    // Four decimal parts from 0 to 255 are required. "0001" is refused although its value is in
    // range, and so is a trailing space, so callers have to trim before asking.
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {{"192.168.1.1", true},   {"0.0.0.0", true},   {"255.255.255.255", true},
                 {"256.1.1.1", false},    {"1.2.3", false},    {"1.2.3.4.5", false},
                 {"a.b.c.d", false},      {"1..3.4", false},   {"-1.2.3.4", false},
                 {"host.example", false}, {"1.2.3.4 ", false}, {"0001.2.3.4", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TfrmSetConfig::isDottedIPv4(c.address), c.valid) << c.address;
}

TEST_F(CommConfig, SiteEditChecksInOrder) {
    // The first bad field decides the message and gets the focus. In the second row address and
    // port are both empty, and the address is the one reported.
    struct Case {
        const char* name;
        const char* address;
        const char* port;
        const char* shown;
        const char* focused;
    } cases[] = {
        {" ", "1.2.3.4", "80", "请输入服务器名称！", "edtName"},
        {"A", "", "", "请输入服务器地址！", "edtAddress"},
        {"A", "host.example", "80", "请正确输入服务器地址！", "edtAddress"},
        {"A", "1.2.3.4", " ", "请输入服务器端口！", "edtPort"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TfrmSetConfig dialog(TfrmSetConfig::Mode::New);
        dialog.show();
        dialog.setSite(c.name, c.address, c.port);
        dialog.btnOKClick();
        EXPECT_EQ(shownTexts(*boxes_).back(), QString::fromUtf8(c.shown));
        EXPECT_EQ(boxes_->shown().back().title, "操作提示");
        // QDialog starts with result 0, so this shows that the refused input did not accept the
        // dialog.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(c.focused));
    }
    TfrmSetConfig dialog(TfrmSetConfig::Mode::Modify);
    EXPECT_EQ(dialog.windowTitle(), "修改服务器地址");
    // The surrounding spaces are removed from all three parts before the checks and before the
    // value is joined.
    dialog.setSite(" 新站 ", " 10.0.0.9 ", "8001 ");
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.siteValue(), "新站;10.0.0.9;8001");
}

TEST_F(CommConfig, SitesAddedModifiedAndDeletedAreSavedAtOnce) {
    TfrmCommConfig dialog(iniPath());
    dialog.LoadSiteSettings();
    // One entry is used per editor call, in order: add A, add B, cancel, then change B to B2. An
    // empty optional stands for a cancelled editor.
    std::vector<std::optional<QString>> edits{QString("A;10.0.0.1;7001"),
                                              QString("B;10.0.0.2;7002"), std::nullopt,
                                              QString("B2;10.0.0.3;7003")};
    std::vector<QString> currents;
    // Stands in for the modal site editor and records the text it was handed. It takes the front
    // entry without testing for an empty list, so a further New or Modify click needs another
    // entry above.
    dialog.setSiteEditor([&](TfrmSetConfig::Mode, const QString& current) {
        currents.push_back(current);
        auto next = edits.front();
        edits.erase(edits.begin());
        return next;
    });
    dialog.btnNewClick();
    dialog.btnNewClick();
    dialog.btnNewClick(); // cancelled
    // A fresh IniFile reads what is on disk, which shows that each change was saved without
    // pressing OK. The cancelled third click added nothing.
    EXPECT_EQ(LoginSiteList::readSites(IniFile(iniPath())),
              (QStringList{"A;10.0.0.1;7001", "B;10.0.0.2;7002"}));
    // Cells are addressed by column, then row, and row 0 is the heading. Site B is therefore row
    // 2.
    EXPECT_EQ(dialog.grid()->cell(2, 1), "********"); // the address is masked
    EXPECT_EQ(dialog.grid()->cell(1, 2), "B");

    dialog.grid()->setCurrentCell(1, 2);
    dialog.btnModifyClick();
    EXPECT_EQ(currents.back(), "B;10.0.0.2;7002");
    EXPECT_EQ(LoginSiteList::readSites(IniFile(iniPath())),
              (QStringList{"A;10.0.0.1;7001", "B2;10.0.0.3;7003"}));

    // The answer must be queued before the click, because the question is asked while the handler
    // runs. No leaves both sites in place.
    boxes_->queueAnswer(MessageResult::No);
    dialog.grid()->setCurrentCell(1, 1);
    dialog.btnDeleteClick();
    EXPECT_EQ(dialog.sites().size(), 2);
    boxes_->queueAnswer(MessageResult::Yes);
    // Removing A moves B2 from second to first place, so the old Server2 key has to go as well or
    // it would remain as a stray entry.
    dialog.btnDeleteClick();
    EXPECT_EQ(shownTexts(*boxes_).back(), "确实要删除本条记录吗？");
    IniFile ini(iniPath());
    EXPECT_EQ(LoginSiteList::readSites(ini), (QStringList{"B2;10.0.0.3;7003"}));
    EXPECT_FALSE(ini.valueExists("LoginServer", "Server2"));

    boxes_->queueAnswer(MessageResult::Yes);
    dialog.btnDeleteClick();
    // The fallback -1 tells a written count of 0 from a missing key. The same ini object was
    // opened before this deletion and must still show its outcome.
    EXPECT_EQ(ini.readInteger("LoginServer", "Count", -1), 0);
    EXPECT_FALSE(ini.valueExists("LoginServer", "Server1"));
}

TEST_F(CommConfig, ProxyChecksAndSaving) {
    TfrmCommConfig dialog(iniPath());
    dialog.LoadSiteSettings();
    auto* useProxy = child<QCheckBox>(&dialog, "chkUseProxy");
    auto* address = child<QLineEdit>(&dialog, "edtProxyIP");
    auto* port = child<QLineEdit>(&dialog, "edtProxyPort");
    auto* checkUser = child<QCheckBox>(&dialog, "chkCheckUser");
    auto* user = child<QLineEdit>(&dialog, "edtUserName");
    auto* password = child<QLineEdit>(&dialog, "edtPassword");
    // The fields open in two stages: using a proxy enables the address, and only checking the user
    // enables the user name.
    EXPECT_FALSE(address->isEnabled());
    useProxy->setChecked(true);
    EXPECT_TRUE(address->isEnabled());
    EXPECT_FALSE(user->isEnabled());
    checkUser->setChecked(true);
    EXPECT_TRUE(user->isEnabled());

    // Each row has a single fault, taken in the order of the checks: empty address, host name
    // instead of IPv4, empty port, blank user.
    struct Step {
        QString address;
        QString port;
        QString user;
        const char* shown;
    } steps[] = {
        {"", "1080", "u", "请输入服务器地址！"},
        {"proxy.example", "1080", "u", "请正确输入服务器地址！"},
        {"10.0.0.8", "", "u", "请输入服务器端口！"},
        {"10.0.0.8", "3128", " ", "请输入用户名！"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        address->setText(step.address);
        port->setText(step.port);
        user->setText(step.user);
        dialog.btnOKClick();
        EXPECT_EQ(shownTexts(*boxes_).back(), QString::fromUtf8(step.shown));
        EXPECT_EQ(dialog.result(), 0);
    }
    // Four refused attempts must not leave even part of the proxy settings behind.
    EXPECT_FALSE(IniFile(iniPath()).sectionExists("proxy"));

    child<QComboBox>(&dialog, "cbbServer")->setCurrentIndex(1);
    user->setText("bob");
    password->setText("pw-1");
    child<QCheckBox>(&dialog, "chkAutoFast")->setChecked(true);
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("proxy", "proxy_type"), "socks5");
    EXPECT_EQ(ini.readInteger("proxy", "ProxyType", -1), 1);
    EXPECT_EQ(ini.readString("proxy", "ip"), "10.0.0.8");
    EXPECT_EQ(ini.readInteger("proxy", "port", 0), 3128);
    // The file must hold the protected form of the password, while a new dialog shows the clear
    // text again.
    EXPECT_TRUE(StoredSecret::isProtected(ini.readString("proxy", "password")));
    EXPECT_TRUE(ini.readBool("LoginServer", "AutoFast", false));

    // The next opening shows the saved password again.
    TfrmCommConfig again(iniPath());
    EXPECT_EQ(child<QLineEdit>(&again, "edtPassword")->text(), "pw-1");
}

TEST_F(CommConfig, ProxyNotUsedSkipsTheChecks) {
    TfrmCommConfig dialog(iniPath());
    // An empty address is refused when the proxy is in use. Here the box is left unchecked, so OK
    // goes through without a message.
    child<QLineEdit>(&dialog, "edtProxyIP")->setText("");
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(shownTexts(*boxes_).isEmpty());
}

TEST_F(CommConfig, SpeedTestDialogChoosesTheSiteThatConnects) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    // One port refuses connections and the other has a listener, both on the local machine, so the
    // outcome does not depend on a network.
    const quint16 closedPort = closedLocalPort();
    ASSERT_NE(closedPort, 0);
    IniFile ini(iniPath());
    LoginSiteList::saveSites(ini, {QString("down;127.0.0.1;%1").arg(closedPort),
                                   QString("up;127.0.0.1;%1").arg(listening.serverPort())});

    TfrmTestSpeed dialog;
    dialog.LoadTestSites(iniPath());
    // Before the test starts, a row shows the connecting text and a placeholder time.
    EXPECT_EQ(dialog.grid()->cell(2, 1), "正在连接...");
    EXPECT_EQ(dialog.grid()->cell(3, 2), ">99999(ms)");
    auto* retest = child<QPushButton>(&dialog, "btnTest");
    dialog.show(); // showing starts the test
    EXPECT_FALSE(retest->isEnabled());
    QEventLoop loop;
    QTimer poll;
    // Ends the wait after ten seconds even if the test never finishes; the check of the button
    // below then fails instead of the run hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The test button is disabled while sites are being tried, so its return to enabled marks the
    // end. It is polled every 20 ms.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (retest->isEnabled())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    EXPECT_TRUE(retest->isEnabled());
    EXPECT_EQ(dialog.grid()->cell(2, 1), "连接失败");
    EXPECT_EQ(dialog.grid()->cell(2, 2), "连接成功");
    // A local connection can take less than a millisecond, so both forms of the time text are
    // allowed.
    EXPECT_TRUE(dialog.grid()->cell(3, 2).startsWith("=") || dialog.grid()->cell(3, 2) == "<1(ms)");
    EXPECT_EQ(dialog.grid()->cellStyle(2, 1).foreground, QColor(Qt::red));
    dialog.btnOKClick();
    // Sites are numbered from 1, so 2 is the "up" entry, the one that connected.
    EXPECT_EQ(dialog.chosenSite(), 2);
}

TEST_F(CommConfig, SpeedTestWithoutClientIniIsEmpty) {
    TfrmTestSpeed dialog;
    dialog.LoadTestSites(dir_.filePath("missing.ini"));
    // Starting a test with no sites must finish at once and leave the button enabled. The chosen
    // site stays at 1 although the list is empty.
    dialog.btnTestClick();
    EXPECT_TRUE(dialog.test().sites().empty());
    EXPECT_EQ(dialog.chosenSite(), 1);
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnTest")->isEnabled());
}
