/*
 * Checks that an account session and the operator record inside it show the same data, whichever
 * side wrote it, and that values without a place in the record are kept apart from it. The session
 * is also read through its narrower bill and link interfaces, as their users would. The last test
 * reads and writes texts from two threads at once, looking for half-written values.
 */
#include <cstddef>
#include <cstring>
#include <thread>

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "IniFile.h"
#include "TROperator.h"

namespace {

TEST(AccountSession, OperatorTextsAreTheRecordsTexts) {
    struct Case {
        OperatorField field;
        std::size_t offset;
    };
    // Each entry ties a field name to its byte offset in the record, so a field mapped to the
    // wrong place fails in one of the two directions tested below.
    const Case cases[] = {
        {OperatorField::FundAccount, offsetof(TROperator, fund_account)},
        {OperatorField::TradeServer, offsetof(TROperator, TradeServerAddress)},
        {OperatorField::TabConfirmFlag, offsetof(TROperator, tabconfirm_flag)},
        {OperatorField::CertKeyPassword, offsetof(TROperator, CertKeyPassword)},
    };
    for (const Case& c : cases) {
        // A fresh session for each case keeps a text written by an earlier case from satisfying a
        // later one.
        AccountSession session;
        session.SetOperatorText(c.field, "张三-8001");
        EXPECT_EQ(session.Operator().text(c.offset), QStringLiteral("张三-8001"))
            << static_cast<int>(c.field);
        session.Operator().setText(c.offset, QStringLiteral("changed"));
        EXPECT_EQ(session.OperatorText(c.field), "changed") << static_cast<int>(c.field);
    }
}

TEST(AccountSession, FlagsOfTheRecordAreItsBytesTheOthersAreKeptBeside) {
    AccountSession session;
    session.SetOperatorFlag(OperatorFlag::BankTransferRight, true);
    EXPECT_EQ(session.Operator().record().BankTransferRight, 1);
    session.Operator().record().AgentRight = 1;
    EXPECT_TRUE(session.OperatorFlagSet(OperatorFlag::AgentRight));
    session.SetOperatorFlag(OperatorFlag::BankTransferRight, false);
    EXPECT_EQ(session.Operator().record().BankTransferRight, 0);

    // The bill confirmation has no place in the record: setting it leaves the record alone.
    const TROperator before = session.Operator().record();
    EXPECT_FALSE(session.OperatorFlagSet(OperatorFlag::BillConfirmRequired));
    session.SetOperatorFlag(OperatorFlag::BillConfirmRequired, true);
    EXPECT_TRUE(session.OperatorFlagSet(OperatorFlag::BillConfirmRequired));
    // The whole record is compared, so a stray write to any of its bytes would show.
    EXPECT_EQ(std::memcmp(&before, &session.Operator().record(), sizeof before), 0);
}

TEST(AccountSession, TheBillStateIsWhatTheLoginWrote) {
    struct Case {
        const char* confirmFlag;
        bool withoutBillRight;
        bool unconfirmed;
    };
    // Only "1" means an unconfirmed bill; "0" and an empty flag do not.
    for (const Case c : {Case{"1", false, true}, Case{"0", true, false}, Case{"", false, false}}) {
        AccountSession session;
        session.SetOperatorText(OperatorField::TabConfirmFlag, c.confirmFlag);
        session.SetOperatorFlag(OperatorFlag::OpenWithoutBillRight, c.withoutBillRight);
        const IBillAccount& bill = session;
        EXPECT_EQ(bill.BillUnconfirmed(), c.unconfirmed) << c.confirmFlag;
        EXPECT_EQ(bill.OpenWithoutBillRight(), c.withoutBillRight) << c.confirmFlag;
    }
}

TEST(AccountSession, TheLinksReadThePortsTheChannelAndTheLoginType) {
    QTemporaryDir folder;
    const QString clientIni = QDir(folder.path()).filePath(QStringLiteral("Client.ini"));
    AccountSession session;
    session.SetProgramFolder(folder.path() + QLatin1Char('/'));
    // 40001 does not fit a signed 16-bit field and is stored as 40001 - 65536 = -25535. TradePort
    // has to read it back as unsigned to give 40001.
    session.Operator().record().TradeServerPort = static_cast<std::int16_t>(40001);
    session.Operator().record().PushServerPort = 8002;
    session.SetEntrustWay(QStringLiteral("7"));
    const ILinkSettings& settings = session;
    EXPECT_EQ(settings.TradePort(), 40001);
    EXPECT_EQ(settings.PushPort(), 8002);
    EXPECT_EQ(settings.OrderChannelCode(), "7");
    // Without Client.ini, or without the key, the fund account.
    EXPECT_EQ(settings.LoginType(), "1");
    // Writing an unrelated key creates the file, so the next check covers a missing key rather
    // than a missing file.
    IniFile(clientIni).writeString(QStringLiteral("Param"), QStringLiteral("Caption"), "x");
    EXPECT_EQ(settings.LoginType(), "1");
    IniFile(clientIni).writeString(QStringLiteral("LoginType"), QStringLiteral("Type"), "6");
    EXPECT_EQ(settings.LoginType(), "6");
}

TEST(AccountSession, TheKitsThreadReadsTextsWhileTheLoginWritesThem) {
    AccountSession session;
    session.SetCheckValue("0");
    // Only the reader changes this counter, and it is read after the join, so it needs no lock.
    int torn = 0;
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            const std::string account = session.OperatorText(OperatorField::FundAccount);
            const std::string check = session.CheckValue();
            if (!(account.empty() || account == "80001" || account == "80002") ||
                !(check == "0" || check == "A1"))
                ++torn;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        session.SetOperatorText(OperatorField::FundAccount, i % 2 ? "80001" : "80002");
        session.SetCheckValue("A1");
    }
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(session.CheckValue(), "A1");
    // The last round is i = 1999, which is odd, so "80001" is the final account.
    EXPECT_EQ(session.OperatorText(OperatorField::FundAccount), "80001");
}

} // namespace
