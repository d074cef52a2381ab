/*
 * Runs the main window against a test peer on the loopback, to show that a library placed in the
 * program folder is bound and carries a condition order through. SetUp starts the peer and the
 * login site and writes the Client.ini that leads the login dialog to them. The test then installs
 * the library, logs in and submits an order, and moving the peer's market price triggers it.
 * Waiting is done with runUntil, which keeps the Qt event loop turning.
 */
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "AppPaths.h"
#include "ConditionServer.h"
#include "IniFile.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MessageBoxService.h"
#include "PeerData.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StoredSecret.h"
#include "TPasswordEdit.h"
#include "TestPeer.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

// The outside libraries in the running program: the stand-ins in the program folder bind
// after the demo account's login, and their orders and pushes travel through the test
// peer.
namespace {

using namespace std::chrono_literals;

constexpr int kPatienceMs = 30000; // an upper bound for the loopback, not a measurement

// Runs a local event loop until the poll finds the condition true or the time is up, then asks the
// condition once more for the result. The condition is therefore called repeatedly and must not
// change anything.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
    QEventLoop loop;
    QTimer poll;
    // The loop is the context object of this timer and of the poll's connection, so neither fires
    // into it once the function has returned.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return condition();
}

class OutsideLibrariesWithPeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path() + QLatin1Char('/'));
        // This is a static setting that outlives the fixture object. It points into the temporary
        // folder here, so TearDown has to reset it before the folder goes.
        StoredSecret::setKeyFile(QDir(folder.path()).filePath(QStringLiteral("secret.key")));
        const auto data = PeerData::Load(PeerData::DefaultFile());
        ASSERT_TRUE(data);
        peer = std::make_unique<TestPeer>(*data);
        peer->SetSafeLevel(false, {"none", ""});
        peer->SetSafeLevel(true, {"none", ""});
        ASSERT_TRUE(peer->Start());
        ASSERT_TRUE(site.start());
        site.setServers(peer->TradePort(), peer->PushPort());
        site.setField(10, "0");
        IniFile clientIni(QDir(folder.path()).filePath(QStringLiteral("Client.ini")));
        LoginSiteList::saveSites(clientIni, {QStringLiteral("本地;127.0.0.1;%1").arg(site.port())});
        clientIni.writeBool(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), false);
        clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 1);
    }
    void TearDown() override {
        peer->Stop();
        StoredSecret::setKeyFile({});
    }

    // Has to run before the login, since the libraries are bound after it. QFile::copy doesn't
    // overwrite, so a second call with the same name fails the assertion.
    void Install(const char* name) {
        const QString target = QDir(folder.path()).filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(
            QDir(QStringLiteral(VELONTRA_PROGRAM_DIR)).filePath(QString::fromLatin1(name)), target));
    }

    // The login dialog's logic without its modal loop, then the whole start-up.
    bool LogInAndStartUp(TfrmMain& window) {
        {
            // The enclosing block ends the adapter's life before the main window starts up.
            LoginDialogAdapter login(window, &window);
            TfrmLogin& dialog = login.Dialog();
            login.SetSiteNames({});
            login.SetClientIni(QDir(folder.path()).filePath(QStringLiteral("Client.ini")));
            dialog.FormShow();
            dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount"))
                ->setText(QStringLiteral("80001"));
            dialog.findChild<TPasswordEdit*>(QStringLiteral("edtClientKey"))
                ->setValue(QStringLiteral("111111"));
            dialog.btnLoginClick();
            if (!runUntil([&] { return dialog.result() == QDialog::Accepted; }))
                return false;
        }
        window.FormShow();
        // Start-up counts as finished when no steps are left and the peer has seen one request
        // 1016 and five 620001. The zero timeouts make these plain checks; waiting inside them
        // would hold up the event loop that start-up runs on.
        return runUntil([&] {
            return window.StartupSteps().isEmpty() && peer->WaitForRequests(1016, 1, 0ms) &&
                   peer->WaitForRequests(620001, 5, 0ms);
        });
    }

    // Pages are matched by object name; a name that isn't found gives false, just as a hidden tab
    // does.
    static bool TabVisible(TfrmMain& window, const char* page) {
        TradeQueryPages* pages = window.TradePages();
        for (int index = 0; index < pages->count(); ++index)
            if (pages->widget(index)->objectName() == QLatin1String(page))
                return pages->isTabVisible(index);
        return false;
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::unique_ptr<TestPeer> peer;
    LoginSite site;
};

// The state text is in column 8. A missing grid, row or cell gives an empty string, so this can be
// polled before the row exists.
QString StatusOf(QWidget& form, int row) {
    const auto* grid = form.findChild<QTableWidget*>(QStringLiteral("grdConditions"));
    const QTableWidgetItem* item = grid && row < grid->rowCount() ? grid->item(row, 8) : nullptr;
    return item ? item->text() : QString();
}

TEST_F(OutsideLibrariesWithPeer, ServerConditionOrderIsPlacedAndItsPushesShow) {
    Install(ConditionServer::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window));
    ConditionServer* server = window.ConditionServerLibrary();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->IsBound());
    EXPECT_TRUE(TabVisible(window, "tsServerCondition"));
    EXPECT_TRUE(TabVisible(window, "tsLoseGet"));
    EXPECT_FALSE(TabVisible(window, "tsCondition"));
    EXPECT_FALSE(TabVisible(window, "tsBatch"));
    // Setup done listed the account's conditions.
    ASSERT_TRUE(peer->WaitForRequests(1092, 1, 5s));

    window.TradePages()->setCurrentWidget(
        window.TradePages()->findChild<QWidget*>(QStringLiteral("tsServerCondition")));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmServerCondition"));
    ASSERT_NE(form, nullptr);
    // 3050 is above the trigger of 3000, so a <= condition isn't met at submission and the order
    // first stays as submitted. The later 2995 meets it.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3050));
    for (auto [name, text] : {std::pair{"edtCode", "m2501"}, std::pair{"edtTriggerPrice", "3000"},
                              std::pair{"edtPrice", "3001"}, std::pair{"edtAmount", "2"}})
        QTest::keyClicks(form->findChild<QLineEdit*>(QString::fromLatin1(name)),
                         QString::fromLatin1(text));
    form->findChild<QComboBox*>(QStringLiteral("cbbCondition"))->setCurrentIndex(1); // <=
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSubmit")), Qt::LeftButton);

    // No wait stands between the click and this search, so the submit has to complete its exchange
    // within the click. Without a 1090 request a default one is returned, and the assertion below
    // reports it.
    const auto placed = [&] {
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == 1090)
                return request;
        return TestPeer::Request{};
    }();
    ASSERT_EQ(placed.functionNo, 1090);
    EXPECT_EQ(placed.marker, -999999);
    EXPECT_EQ(placed.fields.at("condition_type"), "2");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblState"))->text(),
              QStringLiteral("条件单已提交，编号：1"));
    EXPECT_EQ(StatusOf(*form, 0), QStringLiteral("已提交"));

    // The market reaches the trigger: the peer places the order and pushes the state.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2995));
    // Waits for the beginning of the text alone; the entrust number behind it is compared
    // afterwards with the peer's latest order.
    ASSERT_TRUE(runUntil([&] { return StatusOf(*form, 0).startsWith(QStringLiteral("已触发")); }));
    const auto orders = peer->Orders().Entrusts("80001");
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(StatusOf(*form, 0),
              QStringLiteral("已触发，委托号：%1").arg(orders.back().entrustNo));
}

} // namespace
