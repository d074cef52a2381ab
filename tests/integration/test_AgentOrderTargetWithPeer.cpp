#include <QComboBox>
#include <QRadioButton>

#include "AgentWindowTest.h"
#include "EventPump.h"

namespace {

// The agent switches the order mode back and forth before ordering: each mode keeps the
// group or the client chosen in it, and the order reaches the accounts the agent chose.
class AgentOrderTargetWithPeer : public AgentWindowTest {};

TEST_F(AgentOrderTargetWithPeer, TheGroupAndTheClientChosenSurviveASwitchOfTheOrderMode) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    auto* targets = Child<QComboBox>("cbbGroupList");
    auto* byGroup = Child<QRadioButton>("rbGroup");
    auto* personal = Child<QRadioButton>("rbPersonal");
    ASSERT_TRUE(targets && byGroup && personal);

    // The copper group, then a client, then the groups again.
    ChooseByKeys(targets, QStringLiteral("2 "));
    ASSERT_EQ(targets->currentText(), QStringLiteral("2 铜组"));
    QTest::mouseClick(personal, Qt::LeftButton);
    ASSERT_TRUE(personal->isChecked());
    ChooseByKeys(targets, QStringLiteral("80001"));
    const QString client = targets->currentText();
    ASSERT_TRUE(client.startsWith(QStringLiteral("80001 "))) << client.toStdString();
    QTest::mouseClick(byGroup, Qt::LeftButton);
    ASSERT_TRUE(byGroup->isChecked());
    EXPECT_EQ(targets->currentText(), QStringLiteral("2 铜组"))
        << targets->currentText().toStdString();

    // 6 lots for the copper group (by total; members' values 1, 2 and 3).
    TypeEntry(QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    QTest::mouseClick(Child<QPushButton>("btnEntrust"), Qt::LeftButton);
    const std::pair<const char*, long long> shares[] = {{"80001", 1}, {"80002", 2}, {"80003", 3}};
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80003").size() == 1; }))
        << "the copper group's third member was not ordered for\n"
        << Diagnosis();
    for (const auto& [account, lots] : shares) {
        const auto book = EntrustsOf(account);
        ASSERT_EQ(book.size(), 1u) << account;
        EXPECT_EQ(book[0].code, "cu2501") << account;
        EXPECT_EQ(book[0].lots, lots) << account;
    }

    // Back to the client chosen before: the next order is its alone.
    QTest::mouseClick(personal, Qt::LeftButton);
    EXPECT_EQ(targets->currentText(), client) << targets->currentText().toStdString();
    TypeEntry(QStringLiteral("m2501"), QStringLiteral("3000"), QStringLiteral("4"));
    if (HasFatalFailure())
        return;
    QTest::mouseClick(Child<QPushButton>("btnEntrust"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80001").size() == 2; }))
        << Diagnosis() << "\n"
        << OrderLog().toStdString();
    EXPECT_EQ(EntrustsOf("80001").back().code, "m2501");
    EXPECT_EQ(EntrustsOf("80001").back().lots, 4);
    EXPECT_EQ(EntrustsOf("80002").size(), 1u);
    EXPECT_EQ(EntrustsOf("80003").size(), 1u);
}

} // namespace
