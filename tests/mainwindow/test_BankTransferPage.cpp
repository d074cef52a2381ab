/*
 * Drives the bank transfer page through its widgets, by typing, clicking and choosing, and checks
 * what reaches the host and which message box appears. The page gets its link state, certificate
 * result and account head from a scripted host, and hands requests back to it. A refused request
 * shows up as a box text with nothing new in the host's list. One test uses a host that keeps
 * nothing, so that it can look for password copies left in memory.
 */
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BankTransferPage.h"
#include "FixedText.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "SecretProbe.h"
#include "TPasswordEdit.h"

namespace {

class PageHost : public BankTransferPage::Host {
public:
    bool IsLinkUp(int) const override { return linkUp; }
    bool certificateRequired() const override { return needsCertificate; }
    bool VerifyCertificate() override {
        ++certificateChecks;
        return certificatePasses;
    }
    void fillBankHead(TBankReqParam& request) const override {
        FixedText::write(request.fundAccount, "80001");
        FixedText::write(request.password, "111111");
    }
    // Transfers and balance queries go into the same list in call order; a test tells them apart
    // by functionNo, 1011 or 1013.
    void RequestTransfer(const TBankReqParam& request) override { sent.push_back(request); }
    void QueryBankBalance(const TBankReqParam& request) override { sent.push_back(request); }
    void RequeryFund() override { ++fundQueries; }
    // A copy of its own: the page wipes the text it hands over once sent.
    void SendFundPasswordCheck(const QString& password) override {
        checked << QString(password.constData(), password.size());
    }

    bool linkUp = true;
    bool needsCertificate = false;
    bool certificatePasses = true;
    int certificateChecks = 0;
    int fundQueries = 0;
    std::vector<TBankReqParam> sent;
    QStringList checked;
};

// Compares character by character, so that no string holding the whole secret is built for the
// comparison.
bool Holds(const std::string& text, const SecretProbe& probe) {
    if (text.size() != static_cast<std::size_t>(probe.length()))
        return false;
    for (int i = 0; i < probe.length(); ++i)
        if (text[static_cast<std::size_t>(i)] != probe.at(i))
            return false;
    return true;
}

// Checks what the page hands over in place and keeps no copy of it.
class ComparingHost : public PageHost {
public:
    // The probes are held by reference and have to outlive the host.
    ComparingHost(const SecretProbe& bank, const SecretProbe& fund, const SecretProbe& check)
        : bank_(bank), fund_(fund), check_(check) {}
    void RequestTransfer(const TBankReqParam& request) override {
        transferMatched = Holds(request.bankPassword, bank_) && Holds(request.fundPassword, fund_);
    }
    void SendFundPasswordCheck(const QString& password) override {
        // The conversion makes a copy of the password, which is overwritten here because the
        // memory search would otherwise find the test's own copy.
        QByteArray latin = password.toLatin1();
        checkMatched = Holds(latin.toStdString(), check_);
        latin.fill('\0');
    }

    bool transferMatched = false;
    bool checkMatched = false;

private:
    const SecretProbe& bank_;
    const SecretProbe& fund_;
    const SecretProbe& check_;
};

// Sends one key at a time, so the secret is never put together as a text on its way to the field.
void TypeProbe(QWidget* edit, const SecretProbe& probe) {
    for (int i = 0; i < probe.length(); ++i)
        QTest::keyClick(edit, probe.at(i));
}

class BankPageTest : public ::testing::Test {
protected:
    BankPageTest() { page_.show(); }
    template <typename Widget> Widget* Child(const char* name) {
        auto* child = page_.findChild<Widget*>(QString::fromLatin1(name));
        // A missing widget fails the test here, but the null pointer is still returned. The object
        // names the tests pass in must therefore match those of the page.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Fill(const QString& amount, const QString& confirm) {
        Child<QLineEdit>("edtZzBalance")->setText(amount);
        Child<QLineEdit>("edtZzConfirmBalance")->setText(confirm);
    }
    void Send() { QTest::mouseClick(Child<QPushButton>("btnBankReq"), Qt::LeftButton); }
    QString LastText() const {
        return boxes_->shown().empty() ? QString() : boxes_->shown().back().text;
    }

    // The order matters: the page takes a reference to host_, so the host and the box service are
    // built before it and destroyed after it.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
    PageHost host_;
    BankTransferPage page_{host_};
};

} // namespace

// Both amounts are empty too, which would be refused on its own, so getting the bank message shows
// that the bank check runs first.
TEST_F(BankPageTest, WithoutBanksNothingElseIsChecked) {
    Fill(QString(), QString());
    Send();
    EXPECT_EQ(LastText(), QStringLiteral("没有开通转帐！"));
    EXPECT_TRUE(host_.sent.empty());
}

TEST_F(BankPageTest, AmountChecks) {
    page_.AddTransferBank(QStringLiteral("0102|6222001|工商银行|"));
    // A null refusal means the request is sent. The limit lies between 999999999, which passes,
    // and 999999999.5, which does not; three decimals are refused. "1000" and "1000.00" count as
    // different because the two amounts are compared as texts, not as numbers.
    const struct {
        const char* amount;
        const char* confirm;
        const char* refusal;
    } cases[] = {
        {"", "", "请输入转帐金额！"},
        {"0", "0", "转帐金额输入不符合要求！"},
        {"999999999.5", "999999999.5", "转帐金额输入不符合要求！"},
        {"12.345", "12.345", "转帐金额输入不符合要求！"},
        {"100", "", "请输入确认金额！"},
        {"1000", "1000.00", "两次金额输入不一致！"},
        {"999999999", "999999999", nullptr},
    };
    for (const auto& c : cases) {
        Fill(QString::fromLatin1(c.amount), QString::fromLatin1(c.confirm));
        // The host is shared by all cases, so each one checks the growth of the list and not its
        // size.
        const std::size_t before = host_.sent.size();
        Send();
        if (c.refusal) {
            EXPECT_EQ(LastText(), QString::fromUtf8(c.refusal)) << c.amount;
            EXPECT_EQ(host_.sent.size(), before);
        } else {
            ASSERT_EQ(host_.sent.size(), before + 1);
            EXPECT_EQ(host_.sent.back().amount, "999999999");
        }
    }
}

TEST_F(BankPageTest, TransferCarriesTheBankDirectionAndPasswordsAndEmptiesTheFields) {
    page_.AddTransferBank(QStringLiteral("0103|6228001|农业银行|"));
    page_.AddTransferBank(QStringLiteral("0102|6222001|工商银行|"));
    // The first bank added stays the chosen one when a second is added.
    EXPECT_EQ(Child<QComboBox>("cbbBankID")->currentText(), QStringLiteral("0103 农业银行"));
    QTest::keyClicks(Child<QLineEdit>("edtBankPass"), QStringLiteral("888888"));
    QTest::keyClicks(Child<QLineEdit>("edtFundPass"), QStringLiteral("222222"));
    // Keys that do not fit are dropped one by one: the "a" goes, the first dot stays and the
    // second goes, which leaves 12.34.
    QTest::keyClicks(Child<QLineEdit>("edtZzBalance"), QStringLiteral("1a2.3.4"));
    EXPECT_EQ(Child<QLineEdit>("edtZzBalance")->text(), QStringLiteral("12.34"));
    QTest::keyClicks(Child<QLineEdit>("edtZzConfirmBalance"), QStringLiteral("12.34"));
    // Leaving the amount field is what fills edtZzBalancCN, so the focus event is sent directly
    // and does not depend on the window being active.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(Child<QLineEdit>("edtZzBalance"), &leave);
    EXPECT_FALSE(Child<QLineEdit>("edtZzBalancCN")->text().isEmpty());
    Send();
    ASSERT_EQ(host_.sent.size(), 1u);
    const TBankReqParam& sent = host_.sent[0];
    EXPECT_EQ(sent.functionNo, 1011);
    EXPECT_EQ(sent.bankNo, "0103");
    EXPECT_EQ(sent.transferDirection, "1");
    EXPECT_EQ(sent.amount, "12.34");
    EXPECT_EQ(sent.bankPassword, "888888");
    EXPECT_EQ(sent.fundPassword, "222222");
    EXPECT_EQ(FixedText::read(sent.fundAccount), "80001");
    // A sent request empties the fields, so a second click cannot repeat the same transfer.
    for (const char* field : {"edtZzBalance", "edtZzConfirmBalance", "edtZzBalancCN"})
        EXPECT_TRUE(Child<QLineEdit>(field)->text().isEmpty()) << field;
    EXPECT_TRUE(Child<TPasswordEdit>("edtBankPass")->Value().isEmpty());
    EXPECT_TRUE(Child<TPasswordEdit>("edtFundPass")->Value().isEmpty());
}

TEST_F(BankPageTest, BalanceQueryGreysTheAmountsAndSendsNoAmount) {
    page_.AddTransferBank(QStringLiteral("0102|6222001|工商银行|"));
    Fill(QStringLiteral("100"), QStringLiteral("100"));
    auto* kind = Child<QComboBox>("cbbBankBusiFlag");
    kind->setFocus();
    // Two steps down from the first entry reach the balance query. Real key presses are used so
    // that the page reacts as it does to a user's choice.
    QTest::keyClick(kind, Qt::Key_Down);
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), QStringLiteral("04 查银行余额"));
    EXPECT_FALSE(Child<QLineEdit>("edtZzBalance")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>("edtZzBalance")->text().isEmpty());
    Send();
    ASSERT_EQ(host_.sent.size(), 1u);
    EXPECT_EQ(host_.sent[0].functionNo, 1013);
    EXPECT_EQ(host_.sent[0].transferDirection, "4");
    // The 100 filled in above was cleared by the change of kind, so the query carries an empty
    // amount.
    EXPECT_EQ(host_.sent[0].amount, "");
}

TEST_F(BankPageTest, LinkAndCertificateComeFirst) {
    page_.AddTransferBank(QStringLiteral("0102|6222001|工商银行|"));
    // The amounts are valid, so a refusal below can only come from the link or the certificate.
    Fill(QStringLiteral("100"), QStringLiteral("100"));
    host_.linkUp = false;
    Send();
    EXPECT_EQ(LastText(), QStringLiteral("交易服务器断开连接，请稍候重试！"));
    host_.linkUp = true;
    host_.needsCertificate = true;
    host_.certificatePasses = false;
    Send();
    EXPECT_EQ(LastText(), QStringLiteral("数字证书验证错误！银期转帐操作不能继续进行！"));
    // One check after two clicks: the first click stopped at the broken link before the
    // certificate was asked for.
    EXPECT_EQ(host_.certificateChecks, 1);
    EXPECT_TRUE(host_.sent.empty());
    // A refusal leaves the typed amount in place, unlike a sent request.
    EXPECT_EQ(Child<QLineEdit>("edtZzBalance")->text(), QStringLiteral("100"));
}

// The bank and fund passwords typed for a transfer, and the fund password the check
// panel sends, are needed once: after the request no copy of them is left in memory.
TEST_F(BankPageTest, NoCopyOfTheTransferPasswordsStaysInMemoryOnceSent) {
    const SecretProbe bank(6);
    const SecretProbe fund(6);
    const SecretProbe check(6);
    // The fixture's host would keep the requests, and with them the passwords, in its list, so a
    // comparing host is used instead.
    ComparingHost host(bank, fund, check);
    {
        // The inner scope lets the search run twice: once while the page is alive and once after
        // it is destroyed.
        BankTransferPage page(host);
        page.show();
        page.AddTransferBank(QStringLiteral("0102|6222001|工商银行|"));
        const auto child = [&page](const char* name) {
            return page.findChild<QLineEdit*>(QString::fromLatin1(name));
        };
        TypeProbe(child("edtBankPass"), bank);
        TypeProbe(child("edtFundPass"), fund);
        QTest::keyClicks(child("edtZzBalance"), QStringLiteral("100"));
        QTest::keyClicks(child("edtZzConfirmBalance"), QStringLiteral("100"));
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("btnBankReq")),
                          Qt::LeftButton);
        // Without this check the search could pass simply because the passwords never reached the
        // host.
        EXPECT_TRUE(host.transferMatched);
        page.ShowFundPassCheck(true);
        TypeProbe(child("edtCheckFundPass"), check);
        QTest::keyClick(child("edtCheckFundPass"), Qt::Key_Return);
        EXPECT_TRUE(host.checkMatched);
        for (const SecretProbe* probe : {&bank, &fund, &check})
            EXPECT_THAT(probe->copiesInMemory(), ::testing::IsEmpty());
    }
    for (const SecretProbe* probe : {&bank, &fund, &check})
        EXPECT_THAT(probe->copiesInMemory(), ::testing::IsEmpty());
}

TEST_F(BankPageTest, FundPasswordPanelCoversThePageUntilChecked) {
    page_.ShowFundPassCheck(true);
    EXPECT_TRUE(page_.fundPassCheckShown());
    EXPECT_FALSE(Child<QLineEdit>("edtFundPass")->isVisible());
    // The panel's field is still empty, so this click has to be refused.
    QTest::mouseClick(Child<QPushButton>("btnCheckFundPass"), Qt::LeftButton);
    EXPECT_EQ(LastText(), QStringLiteral("请输入资金密码！"));
    EXPECT_EQ(boxes_->shown().back().title, QStringLiteral("错误信息"));
    QTest::keyClicks(Child<QLineEdit>("edtCheckFundPass"), QStringLiteral("222222"));
    QTest::keyClick(Child<QLineEdit>("edtCheckFundPass"), Qt::Key_Return);
    // A single entry shows that the refused click sent nothing and that Return works like the
    // button.
    EXPECT_EQ(host_.checked, QStringList({"222222"}));
    page_.ShowFundPassCheck(false);
    EXPECT_TRUE(Child<QLineEdit>("edtFundPass")->isVisible());
}

TEST_F(BankPageTest, ChoosingABankRequeriesTheFunds) {
    page_.AddTransferBank(QStringLiteral("0102|6222001|工商银行|"));
    page_.AddTransferBank(QStringLiteral("0103|6228001|农业银行|"));
    auto* banks = Child<QComboBox>("cbbBankID");
    banks->setFocus();
    QTest::keyClick(banks, Qt::Key_Down);
    // Exactly one query: adding the two banks caused none, and only the user's choice did.
    EXPECT_EQ(host_.fundQueries, 1);
}
