// The order panel shows the price and limits of the contract in its code box, whichever
// contract's answer comes back last.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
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
};

struct LateCase {
    const char* name;
    // The first contract's answer comes while the second is still being typed, so the
    // price field is empty when it arrives; otherwise it comes after the second's answer.
    bool beforeSecondLeavesTheBox;
};

TEST_F(LateContractAnswerWithPeer,
       ALateAnswerForTheReplacedContractLeavesTheNewOnesPriceAndLimits) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    const auto number = [](const QLineEdit* field) { return field->text().trimmed().toDouble(); };

    for (const LateCase& c : {LateCase{"while the second is typed", true},
                              LateCase{"after the second's answer", false}}) {
        SCOPED_TRACE(c.name);
        // m2501 (limits 3300/2900) is answered late, cu2501 (80000/72000) at once.
        TestPeer::Reaction late;
        late.delay = std::chrono::milliseconds(kAnswerDelayMs);
        peer->SetReaction(1002, late);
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
    }
}

} // namespace
