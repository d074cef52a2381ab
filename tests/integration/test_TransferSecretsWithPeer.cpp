#include <sstream>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "PeerLoginFixture.h"
#include "SecretProbe.h"
#include "StringGrid.h"
#include "TfrmMain.h"

// A bank transfer sends the fund and bank passwords and, as every request, the trading
// password; once it has gone, no copy of the two transfer passwords is left anywhere in
// the program's memory, and the trading password only where the session keeps it. The
// program runs in a process of its own (this test program again, told so by its
// environment), so that the search of its memory meets only what the program made: this
// process plays the broker, which knows the passwords, and hands them to the other
// through its input, where each is read into a probe a byte at a time.
// The program runs with every symbol bound as it loads, as its own libraries are linked:
// binding a symbol on its first call, as the system's C++ library still does, saves the
// thread's vector registers on its stack, where the C library's copy routines leave the
// last request copied (with the trading password). Neither the save nor those registers
// are reached by code of ours.
namespace {

using namespace std::chrono_literals;

constexpr char kRunEnv[] = "VELONTRA_SECRETS_TEST_FOLDER";
constexpr int kPasswordLength = 8;

std::string Clear(const SecretProbe& probe) {
    std::string text;
    for (int i = 0; i < probe.length(); ++i)
        text += probe.at(i);
    return text;
}

void TypeProbe(QWidget* field, const SecretProbe& probe) {
    for (int i = 0; i < probe.length(); ++i)
        QTest::keyClick(field, probe.at(i));
}

void ClickInto(QWidget* field) {
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
}

class TransferSecretsWithPeer : public ::testing::Test, public PeerLogin {
protected:
    void TearDown() override {
        if (!qEnvironmentVariableIsSet(kRunEnv))
            StopPeer();
    }

    double BankBalance(const char* bankNo) const {
        for (const PeerBank::Bank& bank : peer->bank().banks)
            if (bank.fundAccount == "80001" && bank.bankNo == bankNo)
                return bank.balance;
        return -1;
    }

    // The user's part, in the program's process: log in with the trading password, F9,
    // the fund and bank passwords and the amount typed, Enter and 是; once the broker's
    // answer is listed, memory is searched.
    void TransferInProgram(const QString& programFolder) {
        const SecretProbe trading(kPasswordLength, STDIN_FILENO);
        const SecretProbe fund(kPasswordLength, STDIN_FILENO);
        const SecretProbe bank(kPasswordLength, STDIN_FILENO);
        for (const SecretProbe* probe : {&trading, &fund, &bank})
            ASSERT_EQ(probe->length(), kPasswordLength);
        AppPaths::setProgramFolder(programFolder);
        StoredSecret::setKeyFile(QDir(programFolder).filePath(QStringLiteral("secret.key")));
        DialogAnswerer login(QStringLiteral("frmLogin"), [&trading](QWidget& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount")),
                             QStringLiteral("80001"));
            TypeProbe(dialog.findChild<QLineEdit*>(QStringLiteral("edtClientKey")), trading);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnLogin")),
                              Qt::LeftButton);
        });
        ReadLanguageAtStart();
        TfrmMain window;
        window.resize(1024, 700);
        window.Start();
        ASSERT_TRUE(
            pumpEventsUntil([&] { return window.isVisible() && window.StartupSteps().isEmpty(); },
                            kStartUpLimitMs));
        ASSERT_TRUE(ShowForTyping(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        auto* banks = window.findChild<QComboBox*>(QStringLiteral("cbbBankID"));
        ASSERT_TRUE(pumpEventsUntil([&] { return banks->isVisible() && banks->count() == 2; }));
        const auto field = [&window](const char* name) {
            return window.findChild<QLineEdit*>(QLatin1String(name));
        };
        ClickInto(field("edtFundPass"));
        TypeProbe(field("edtFundPass"), fund);
        ClickInto(field("edtBankPass"));
        TypeProbe(field("edtBankPass"), bank);
        for (const char* amount : {"edtZzBalance", "edtZzConfirmBalance"}) {
            ClickInto(field(amount));
            QTest::keyClicks(field(amount), QStringLiteral("1500"));
        }
        boxes->queueAnswer(MessageResult::Yes); // the transfer as typed, confirmed
        QTest::keyClick(field("edtZzConfirmBalance"), Qt::Key_Return);
        StringGrid* requests = window.TradePages()->TradeGrid(QStringLiteral("AdvGridBankReq"));
        ASSERT_NE(requests, nullptr);
        // The broker's answer, then its list of the day's transfers with this one.
        ASSERT_TRUE(pumpEventsUntil([&] {
            for (int row = 1; row < requests->rowCount(); ++row)
                for (int column = 0; column < requests->columnCount(); ++column)
                    if (requests->cell(column, row) == QStringLiteral("1,500.00"))
                        return true;
            return false;
        })) << "the transfer is not listed";

        EXPECT_THAT(fund.copiesInMemory(), ::testing::IsEmpty()) << "fund password";
        EXPECT_THAT(bank.copiesInMemory(), ::testing::IsEmpty()) << "bank password";
        // The session's login record, which the next request's head is filled from.
        std::ostringstream kept;
        kept << "bytes at " << static_cast<const void*>(window.Session().UserInfo().password)
             << " ";
        EXPECT_THAT(trading.copiesInMemory(),
                    ::testing::ElementsAre(::testing::StartsWith(kept.str())))
            << "trading password";
    }
};

TEST_F(TransferSecretsWithPeer, NoCopyOfTheTransferPasswordsStaysOnceTheTransferIsSent) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    if (qEnvironmentVariableIsSet(kRunEnv)) {
        TransferInProgram(qEnvironmentVariable(kRunEnv));
        return;
    }
    const SecretProbe trading(kPasswordLength);
    const SecretProbe fund(kPasswordLength);
    const SecretProbe bank(kPasswordLength);
    ASSERT_TRUE(StartPeer([&](PeerData& data) {
        PeerAccount* account = data.FindAccount("80001");
        ASSERT_NE(account, nullptr);
        account->password = Clear(trading);
        account->fundPassword = Clear(fund);
    }));
    ASSERT_TRUE(peer->SetBankPassword("80001", "0102", Clear(bank)));
    const double bankBefore = BankBalance("0102");

    QProcess program;
    StartThisTestAgain(program, {{kRunEnv, folder.path()}, {"LD_BIND_NOW", QStringLiteral("1")}});
    ASSERT_TRUE(program.waitForStarted(kPumpLimitMs));
    for (const SecretProbe* probe : {&trading, &fund, &bank})
        program.write(QByteArray::fromStdString(Clear(*probe)));
    program.closeWriteChannel();
    // The peer answers on this thread's loop while the program runs.
    const bool ended = pumpEventsUntil([&] { return program.state() == QProcess::NotRunning; },
                                       2 * kStartUpLimitMs);
    if (!ended) {
        program.kill();
        program.waitForFinished(kPumpLimitMs);
    }
    const std::string output = program.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;

    // The wire as it was: the broker got the passwords as typed and moved the money.
    const std::vector<TestPeer::Request> transfers = TradeRequestsOf({1011});
    ASSERT_EQ(transfers.size(), 1u) << Diagnosis();
    EXPECT_EQ(transfers[0].fields.at("password"), Clear(trading));
    EXPECT_EQ(transfers[0].fields.at("fund_password"), Clear(fund));
    EXPECT_EQ(transfers[0].fields.at("bank_password"), Clear(bank));
    EXPECT_EQ(BankBalance("0102"), bankBefore - 1500);
}

} // namespace
