#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "EventPump.h"
#include "FocusMarkStyle.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MenuClicks.h"
#include "MessageBoxService.h"
#include "OrderPanel.h"
#include "PeerData.h"
#include "ProgramLanguage.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TPasswordEdit.h"
#include "TestPeer.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TfrmQueryBill.h"
#include "ToolkitTexts.h"
#include "uTranslation.h"

// The test peer with its login site on loopback, a scratch program folder whose
// Client.ini names the site and which holds the certificate library, and the main
// window's login through the real dialog; the demo account's certificate dialog at
// start-up is answered with its key password.
namespace {

using namespace std::chrono_literals;

// An upper bound for loopback answers and the start-up to run through, not a measurement.
constexpr int kPatienceMs = 30000;

QString readGbk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? GbkText::toQString(file.readAll().toStdString())
                                          : QString();
}

// Answers a window that the code under test runs modally, as its user would: while
// this lives, every 5 ms it looks for a shown top-level window of the name and hands
// it to the answer, once per showing.
class DialogAnswerer {
public:
    DialogAnswerer(QString name, std::function<void(QWidget&)> answer)
        : name_(std::move(name)), answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start(5);
    }
    int Answered() const { return answered_; }
    // The window is left to the test from now on.
    void Stop() { poll_.stop(); }

private:
    void Poll() {
        if (current_ && current_->isVisible())
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name_ && window->isVisible()) {
                current_ = window;
                ++answered_;
                answer_(*window);
                return;
            }
        }
    }

    QString name_;
    std::function<void(QWidget&)> answer_;
    QTimer poll_;
    QPointer<QWidget> current_;
    int answered_ = 0;
};

// Runs `open`, and once a window of that name shows (a modal one runs its own loop), hands
// it to `work` and closes it as its user does; false when it did not show.
inline bool WithWindowShown(const char* form, const std::function<void()>& open,
                            const std::function<void(QWidget&)>& work) {
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (done || top->objectName() != QLatin1String(form) || !top->isVisible())
                continue;
            poll.stop();
            done = true;
            work(*top);
            top->close();
        }
    });
    poll.start(5);
    open();
    return pumpEventsUntil([&] { return done; });
}

// The running test again in a process of its own, with these variables added to its
// environment: a test that runs the program there, apart from the peer in this process,
// tells it so. Its output and errors come merged.
inline void StartThisTestAgain(QProcess& program,
                               std::initializer_list<std::pair<const char*, QString>> variables) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), value);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
}

// Chooses the main window's menu item as the user does: a click on the menu bar's button
// that holds it, then on the item in the drop-down, at the window's size as it stands.
// What the item opens modally runs before this returns.
inline ::testing::AssertionResult ChooseMenuItem(TfrmMain& window, const char* name) {
    return MenuClicks::ChooseShown(window, *window.Menus()->tlbMenu(),
                                   window.Menus()->item(QString::fromLatin1(name)));
}

// The screen lock opened as its user opens it: the password typed, OK clicked.
inline void TypeUnlock(QWidget& lock, const QString& password) {
    QTest::keyClicks(lock.findChild<QLineEdit*>(QStringLiteral("edtPassword")), password);
    QTest::mouseClick(lock.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
}

// The demo account's number and password typed into the shown login dialog as its user
// types them, and its login button clicked.
inline void TypeLoginAndLogIn(QWidget& dialog) {
    auto* account = dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edtClientKey"));
    account->setFocus();
    account->selectAll();
    QTest::keyClicks(account, QStringLiteral("80001"));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("111111"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnLogin")), Qt::LeftButton);
}

// The demo account's unconfirmed bill shows itself once after login, whenever its last
// frame comes; a test that types into a dialog closes it first, as the user would, so it
// cannot take the keyboard midway.
inline ::testing::AssertionResult CloseLoginBill(ScriptedMessageBoxService& boxes) {
    QWidget* bill = nullptr;
    const bool shown = pumpEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmQueryBill") && top->isVisible())
                bill = top;
        return bill != nullptr;
    });
    if (!shown)
        return ::testing::AssertionFailure() << "the login bill did not show";
    boxes.queueAnswer(MessageResult::Yes); // "帐单还没确认，如果退出则不能下开仓单！..."
    QTest::mouseClick(bill->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    if (!pumpEventsUntil([&] { return !bill->isVisible(); }))
        return ::testing::AssertionFailure() << "the login bill stayed open";
    return ::testing::AssertionSuccess();
}

// The day's messages come up after the start-up, again with each answer that brings some,
// and take the keys, as the window manager hands them to a window that shows; Enter is
// their OK, pressed each time until they stay away a while.
inline bool ReadLoginMessages() {
    bool read = false;
    QElapsedTimer away;
    return pumpEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != u"frmSysMsg" || !top->isVisible())
                continue;
            read = true;
            away.start();
            QWidget* focused = QApplication::focusWidget();
            if (focused != nullptr && focused->window() == top)
                QTest::keyClick(focused, Qt::Key_Return);
            else
                QApplication::setActiveWindow(top);
        }
        return read && away.elapsed() > 1000;
    });
}

// The demo account's bill of the day, confirmed in its window once it shows after login,
// as opening orders and the position commands need.
inline bool ConfirmLoginBill(TfrmMain& window) {
    if (!pumpEventsUntil([&] {
            TfrmQueryBill* bill = window.account()->recentBillWindow();
            return bill && bill->isVisible();
        }))
        return false;
    QTest::mouseClick(
        window.account()->recentBillWindow()->findChild<QPushButton*>(QStringLiteral("btnConfirm")),
        Qt::LeftButton);
    return !window.Orders().Checks().BillUnconfirmed();
}

// The contract code typed over what the order panel's code box holds, as the user types
// it: a click into the box, Ctrl+A, then the keys; the box keeps the focus.
inline void TypeContractCode(OrderPanel& panel, const QString& code) {
    QTest::mouseClick(panel.cbbEntrustCode->lineEdit(), Qt::LeftButton);
    QTest::keyClick(panel.cbbEntrustCode, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel.cbbEntrustCode, code);
}

// The code typed, and the box left with Tab, which asks for the contract.
inline void EnterContractCode(OrderPanel& panel, const QString& code) {
    TypeContractCode(panel, code);
    QTest::keyClick(panel.cbbEntrustCode, Qt::Key_Tab);
}

// An order's side and open/close by their keys (Key_1 buy or open, Key_2 sell or close),
// then its price and lots typed over what the fields hold; the caller sends it.
inline void TypeOrderFields(OrderPanel& panel, Qt::Key side, Qt::Key openClose,
                            const QString& price, const QString& lots) {
    panel.cbbEntrustBS->setFocus();
    QTest::keyClick(panel.cbbEntrustBS, side);
    panel.cbbEntrustKP->setFocus();
    QTest::keyClick(panel.cbbEntrustKP, openClose);
    panel.edtEntrustPrice->setFocus();
    panel.edtEntrustPrice->selectAll();
    QTest::keyClicks(panel.edtEntrustPrice, price);
    panel.edtEntrustAmount->setFocus();
    panel.edtEntrustAmount->selectAll();
    QTest::keyClicks(panel.edtEntrustAmount, lots);
}

// The button a tool bar of the main window shows for its action of that name; null when
// no bar shows it.
inline QWidget* ToolBarButton(TfrmMain& window, const char* actionName) {
    auto* action = window.findChild<QAction*>(QLatin1String(actionName));
    QWidget* button = nullptr;
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (action != nullptr && bar->widgetForAction(action) != nullptr)
            button = bar->widgetForAction(action);
    return button;
}

// The general entrust window's hint reads "正常" once the second contract's check passed.
inline bool CombinationChecked(const QWidget& form) {
    return pumpEventsUntil([&] {
        return form.findChild<QWidget*>(QStringLiteral("mmoHint"))
            ->property("plainText")
            .toString()
            .contains(QStringLiteral("正常"));
    });
}

// The first row (from 1) whose cell in the column holds the value; -1 when none does.
inline int RowHolding(const StringGrid& grid, const char* column, const QString& value) {
    const int at = grid.columnByName(QString::fromLatin1(column));
    for (int row = 1; at >= 0 && row < grid.rowCount(); ++row)
        if (grid.cell(at, row).trimmed() == value)
            return row;
    return -1;
}

// Whether the field paints a selection the user can see.
inline bool ShowsSelection(QLineEdit& field) {
    const QImage image = field.grab().toImage();
    const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixel(x, y) == highlight;
    return painted > 20;
}

// The peer, its login site and the scratch program folder, started and stopped by a
// test or, for tests that share one logged-in window, by their suite.
class PeerLogin {
public:
    // False, with the failure reported, when any part does not start. `adjust` changes
    // the broker's book before the peer takes it.
    bool StartPeer(const std::function<void(PeerData&)>& adjust = {}) {
        EXPECT_TRUE(folder.isValid());
        if (!folder.isValid())
            return false;
        // The windows look as the program's do.
        FocusMarkStyle::Install();
        AppPaths::setProgramFolder(folder.path());
        StoredSecret::setKeyFile(QDir(folder.path()).filePath(QStringLiteral("secret.key")));
        auto data = PeerData::Load(PeerData::DefaultFile());
        EXPECT_TRUE(data);
        if (!data)
            return false;
        if (adjust)
            adjust(*data);
        peer = std::make_unique<TestPeer>(*std::move(data));
        // The safe level the login site names for both servers.
        peer->SetSafeLevel(false, {"none", ""});
        peer->SetSafeLevel(true, {"none", ""});
        const bool peerStarted = peer->Start();
        const bool siteStarted = site.start();
        EXPECT_TRUE(peerStarted);
        EXPECT_TRUE(siteStarted);
        if (!peerStarted || !siteStarted)
            return false;
        site.setServers(peer->TradePort(), peer->PushPort());
        site.setField(10, "0"); // no verification code
        IniFile clientIni(clientIniPath());
        LoginSiteList::saveSites(clientIni, {QStringLiteral("本地;127.0.0.1;%1").arg(site.port())});
        clientIni.writeBool(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), false);
        clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 1);
        for (const char* name : {"QnICA.so", "QnICA.ini"}) {
            const bool linked =
                QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/") + QLatin1String(name),
                            inProgram(QLatin1String(name)));
            EXPECT_TRUE(linked) << name;
            if (!linked)
                return false;
        }
        return true;
    }
    void StopPeer() {
        if (peer)
            peer->Stop();
        StoredSecret::setKeyFile({});
        // The language of the other tests again.
        if (languageStarted_) {
            FreeLanguageLibrary();
            ToolkitTexts::Install(LanguageId::English);
            languageStarted_ = false;
        }
    }

    QString clientIniPath() const {
        return QDir(folder.path()).filePath(QStringLiteral("Client.ini"));
    }
    QString inProgram(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Both entrust plug-ins in the program folder, as an installation ships them.
    bool BindEntrustPlugins() const {
        for (const char* name : {"c_mervit.so", "c_sorbane.so"})
            if (!QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/") + QLatin1String(name),
                             inProgram(QLatin1String(name))))
                return false;
        return true;
    }

    // The interface language chosen in the scratch program folder's Client.ini, with its
    // library there, and read as the program reads it at its start: translation on for
    // English, off for Chinese. StopPeer gives the other tests theirs back.
    ::testing::AssertionResult StartInLanguage(int language) {
        languageStarted_ = true;
        if (!linkEnglishLibrary(folder.path()))
            return ::testing::AssertionFailure() << "the English library is not in the folder";
        writeClientLanguage(folder.path(), language);
        ReadLanguageAtStart();
        if (TranslationEnabled() != (language == LanguageId::English))
            return ::testing::AssertionFailure()
                   << "language " << language << " asked, " << LType() << " in force with"
                   << (TranslationEnabled() ? "" : "out") << " translation";
        return ::testing::AssertionSuccess();
    }
    // What the program does at its start, before any window exists: the language setting
    // read, its library loaded and the toolkit's texts put in that language.
    static void ReadLanguageAtStart() {
        LoadLanguageLibrary();
        ToolkitTexts::Install(TranslationEnabled() ? LType() : LanguageId::Chinese);
    }

    // A process's first login pays for fonts, styles and the libraries' loading, which
    // under the sanitizers on a loaded machine can outlast an ordinary wait.
    static constexpr int kStartUpLimitMs = 3 * kPumpLimitMs;

    // The login dialog's own logic, without its modal loop: the site's answer, then the
    // main window's connect and login, ending in the accepted dialog.
    bool LogIn(TfrmMain& window, const QString& account, const QString& password,
               const std::function<bool(const TfrmLogin&)>& done = {}) {
        LoginDialogAdapter login(window);
        TfrmLogin& dialog = login.Dialog();
        login.SetSiteNames({});
        login.SetClientIni(clientIniPath());
        dialog.FormShow();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount"))->setText(account);
        dialog.findChild<TPasswordEdit*>(QStringLiteral("edtClientKey"))->setValue(password);
        dialog.btnLoginClick();
        if (done)
            return pumpEventsUntil([&] { return done(dialog); }, kStartUpLimitMs);
        return pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; },
                               kStartUpLimitMs);
    }

    // Login and the whole start-up, up to the account's push subscriptions.
    bool LogInAndStartUp(TfrmMain& window, const QString& account = QStringLiteral("80001"),
                         const QString& password = QStringLiteral("111111")) {
        if (!LogIn(window, account, password))
            return false;
        window.FormShow();
        return pumpEventsUntil(
            [&] {
                return window.StartupSteps().isEmpty() && peer->WaitForRequests(1016, 1, 0ms) &&
                       peer->WaitForRequests(620001, 5, 0ms);
            },
            kStartUpLimitMs);
    }

    // The logged-in window shown and active for the keyboard; the login bill, shown
    // whenever its answer comes, is closed first so that it cannot take the keys midway.
    ::testing::AssertionResult ShowForTyping(TfrmMain& window) {
        window.show();
        if (::testing::AssertionResult closed = CloseLoginBill(*boxes); !closed)
            return closed;
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return ::testing::AssertionFailure() << "the main window did not become active";
        return ::testing::AssertionSuccess();
    }

    // Shown and active with the day's bill confirmed in its window, as opening orders and
    // the position commands need.
    ::testing::AssertionResult ShowToTrade(TfrmMain& window) {
        window.show();
        if (!ConfirmLoginBill(window))
            return ::testing::AssertionFailure() << "the login bill was not confirmed";
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return ::testing::AssertionFailure() << "the main window did not become active";
        return ::testing::AssertionSuccess();
    }

    std::string Diagnosis() const {
        std::string text =
            "site requests " + std::to_string(site.requests().size()) + ", peer requests:";
        for (const TestPeer::Request& request : peer->Received())
            text += " " + std::to_string(request.functionNo);
        QDir logs(inProgram(QStringLiteral("Log")));
        for (const QString& name : logs.entryList(QDir::Files))
            text += "\n" + readGbk(logs.filePath(name)).toStdString();
        for (const auto& box : boxes->shown())
            text += "\nbox: " + box.text.toStdString();
        return text;
    }

    std::vector<TestPeer::Request> Requests(bool pushLink) const {
        std::vector<TestPeer::Request> picked;
        for (const TestPeer::Request& request : peer->Received())
            if (request.pushLink == pushLink)
                picked.push_back(request);
        return picked;
    }
    // The trade link's requests of these function numbers, in the order they came.
    std::vector<TestPeer::Request> TradeRequestsOf(std::initializer_list<int> functionNos) const {
        std::vector<TestPeer::Request> picked;
        for (const TestPeer::Request& request : Requests(false))
            for (const int functionNo : functionNos)
                if (request.functionNo == functionNo)
                    picked.push_back(request);
        return picked;
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::unique_ptr<TestPeer> peer;
    LoginSite site;
    // The demo account's certificate, at every start-up of the tests.
    DialogAnswerer certificate{
        QStringLiteral("frmCA"), [](QWidget& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtPass")),
                             QStringLiteral("123456"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        }};

private:
    bool languageStarted_ = false;
};

class PeerLoginTest : public ::testing::Test, public PeerLogin {
protected:
    void SetUp() override { ASSERT_TRUE(StartPeer()); }
    void TearDown() override { StopPeer(); }
};

// The part of a test's name that tells its interface language.
inline std::string LanguageName(const ::testing::TestParamInfo<int>& info) {
    return info.param == LanguageId::English ? "English" : "Chinese";
}

// A test in each interface language, its parameter, which the program starts in with both
// entrust plug-ins in its folder.
class PeerLanguageTest : public PeerLoginTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(BindEntrustPlugins());
        ASSERT_TRUE(StartInLanguage(GetParam()));
    }
    void TearDown() override {
        PeerLoginTest::TearDown();
        AppPaths::setProgramFolder(QString());
    }
};

} // namespace
