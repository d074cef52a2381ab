#pragma once

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "AppPaths.h"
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

// The test peer with its login site on loopback, a scratch program folder whose
// Client.ini names the site, and the main window's login through the real dialog.
namespace {

using namespace std::chrono_literals;

// An upper bound for loopback answers and the start-up to run through, not a measurement.
constexpr int kPatienceMs = 30000;

bool runUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
    QEventLoop loop;
    QTimer poll;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return condition();
}

class PeerLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        StoredSecret::setKeyFile(QDir(folder.path()).filePath(QStringLiteral("secret.key")));
        const auto data = PeerData::Load(PeerData::DefaultFile());
        ASSERT_TRUE(data);
        peer = std::make_unique<TestPeer>(*data);
        // The safe level the login site names for both servers.
        peer->SetSafeLevel(false, {"none", ""});
        peer->SetSafeLevel(true, {"none", ""});
        ASSERT_TRUE(peer->Start());
        ASSERT_TRUE(site.start());
        site.setServers(peer->TradePort(), peer->PushPort());
        site.setField(10, "0"); // no verification code
        IniFile clientIni(clientIniPath());
        LoginSiteList::saveSites(clientIni, {QStringLiteral("本地;127.0.0.1;%1").arg(site.port())});
        clientIni.writeBool(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), false);
        clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 1);
    }
    void TearDown() override {
        if (peer)
            peer->Stop();
        StoredSecret::setKeyFile({});
    }

    QString clientIniPath() const {
        return QDir(folder.path()).filePath(QStringLiteral("Client.ini"));
    }
    QString inProgram(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // The login dialog's own logic, without its modal loop: the site's answer, then the
    // main window's connect and login, ending in the accepted dialog.
    bool LogIn(TfrmMain& window, const QString& account, const QString& password,
               const std::function<bool(const TfrmLogin&)>& done = {}) {
        LoginDialogAdapter login(window, &window);
        TfrmLogin& dialog = login.Dialog();
        login.SetSiteNames({});
        login.SetClientIni(clientIniPath());
        dialog.FormShow();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount"))->setText(account);
        dialog.findChild<TPasswordEdit*>(QStringLiteral("edtClientKey"))->setValue(password);
        dialog.btnLoginClick();
        if (done)
            return runUntil([&] { return done(dialog); });
        return runUntil([&] { return dialog.result() == QDialog::Accepted; });
    }

    // Login and the whole start-up, up to the account's push subscriptions.
    bool LogInAndStartUp(TfrmMain& window) {
        if (!LogIn(window, QStringLiteral("80001"), QStringLiteral("111111")))
            return false;
        window.FormShow();
        return runUntil([&] {
            return window.StartupSteps().isEmpty() && peer->WaitForRequests(1016, 1, 0ms) &&
                   peer->WaitForRequests(620001, 5, 0ms);
        });
    }


    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::unique_ptr<TestPeer> peer;
    LoginSite site;
};

} // namespace
