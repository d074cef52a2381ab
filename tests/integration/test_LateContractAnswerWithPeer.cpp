// The order panel shows the price and limits of the contract in its code box, whichever
// contract's answer or refusal comes back last.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "TfrmMain.h"

namespace {

constexpr int kAnswerDelayMs = 400;
// Time for the delayed answer to cross the link and reach the panel once it is due.
constexpr int kArrivalMs = 1500;

class LateContractAnswerWithPeer : public PeerLoginTest {
protected:
    std::size_t ContractChecks(const char* code) const {
        std::size_t n = 0;
        for (const TestPeer::Request& request : peer->Received())
            n += request.functionNo == 1002 && request.fields.count("contract_code") != 0 &&
                 request.fields.at("contract_code") == code;
        return n;
    }
    // The refusals of a contract check the user was told of: on the return-message line,
    // or in a message box while the error messages are shown so.
    QStringList RefusalsShown(const TfrmMain& window) const {
        QStringList shown;
        for (const auto& box : boxes->shown())
            if (box.text.contains(QStringLiteral("检查合约代码")))
                shown << box.text;
        const QString line = window.Status()->pnlReturnMsg()->text();
        if (line.contains(QStringLiteral("检查合约代码")))
            shown << line;
        return shown;
    }
};

struct LateCase {
    const char* name;
    // The first contract's check is refused rather than answered.
    bool refused;
    // The first contract's answer comes while the second is still being typed, so the
    // price field is empty when it arrives; otherwise it comes after the second's answer.
    bool beforeSecondLeavesTheBox;
};

TestPeer::Reaction LateReaction(bool refused) {
    TestPeer::Reaction late;
    late.delay = std::chrono::milliseconds(kAnswerDelayMs);
    if (refused) {
        late.returnCode = TestPeer::BusinessRefusal;
        late.errorNo = "-301";
        late.errorInfo = "合约代码不存在";
    }
    return late;
}

TEST_F(LateContractAnswerWithPeer,
       ALateAnswerForTheReplacedContractLeavesTheNewOnesPriceAndLimits) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    const auto number = [](const QLineEdit* field) { return field->text().trimmed().toDouble(); };

    for (const LateCase& c : {LateCase{"answered while the second is typed", false, true},
                              LateCase{"answered after the second's answer", false, false},
                              LateCase{"refused while the second is typed", true, true},
                              LateCase{"refused after the second's answer", true, false}}) {
        SCOPED_TRACE(c.name);
        // m2501 (limits 3300/2900) is answered or refused late, cu2501 (80000/72000) at once.
        peer->SetReaction(1002, LateReaction(c.refused));
        const std::size_t firstAsked = ContractChecks("m2501");
        EnterContractCode(panel, QStringLiteral("m2501"));
        ASSERT_TRUE(pumpEventsUntil([&] { return ContractChecks("m2501") > firstAsked; }));
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        peer->ClearReactions();

        TypeContractCode(panel, QStringLiteral("cu2501"));
        const auto firstDue = [&] { return sinceFirst.elapsed() >= kAnswerDelayMs + kArrivalMs; };
        if (c.beforeSecondLeavesTheBox) {
            ASSERT_TRUE(pumpEventsUntil(firstDue));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(pumpEventsUntil([&] { return number(panel.lbledtUpLimit) == 80000; }))
            << panel.lbledtUpLimit->text().toStdString();
        ASSERT_TRUE(pumpEventsUntil(firstDue));

        EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("cu2501"));
        EXPECT_EQ(number(panel.lbledtUpLimit), 80000) << panel.lbledtUpLimit->text().toStdString();
        EXPECT_EQ(number(panel.lbledtDownLimit), 72000)
            << panel.lbledtDownLimit->text().toStdString();
        const double price = number(panel.edtEntrustPrice);
        EXPECT_TRUE(price >= 72000 && price <= 80000)
            << panel.edtEntrustPrice->text().toStdString();
        EXPECT_FALSE(panel.cbbFutuAccount->currentText().isEmpty());
        EXPECT_EQ(RefusalsShown(window), QStringList());
    }
}

TEST_F(LateContractAnswerWithPeer, ALateRefusalOfTheContractShownClearsItsLimits) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    EnterContractCode(panel, QStringLiteral("cu2501"));
    ASSERT_TRUE(pumpEventsUntil([&] { return !panel.lbledtUpLimit->text().isEmpty(); }));

    // Asked again, as after a cancel, and refused late, as is any further check of it.
    peer->SetReaction(1002, LateReaction(true));
    window.Orders().QueryContractInfo(QStringLiteral("cu2501"));
    // Its message shares the return-message line with the refreshes' answers, which
    // may replace it at once; the panel's own fields keep what the refusal did.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return panel.lbledtUpLimit->text().isEmpty() &&
               panel.edtEntrustPrice->text() == QStringLiteral("0");
    })) << panel.lbledtUpLimit->text().toStdString();

    EXPECT_TRUE(panel.lbledtDownLimit->text().isEmpty());
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("cu2501"));
    EXPECT_TRUE(panel.cbbFutuAccount->currentText().isEmpty());
}

} // namespace
