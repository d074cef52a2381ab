#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "AgentPositionSteps.h"
#include "AgentWindowTest.h"
#include "EventPump.h"
#include "ServerFunctions.h"
#include "ShownBoxes.h"

namespace {

// A reverse operation of the agent's query page on a client's position: the close goes,
// and once the peer has filled it the opening order of the other side follows. Run from a
// long position to a short one and back, by the button named.
struct ReverseCase {
    const char* button;
    const char* name;
    // The orders go at the market (price 0) rather than at the best opposite price.
    bool market;
    // When the close fills. Late, it meets an empty book and fills once the client's
    // entrust list has been answered showing it waiting: the list taken in before the fill
    // return, or after it (the answer held back by the server), as on a busy link.
    enum class Fill { AtOnce, AfterList, BeforeList } fill = Fill::AtOnce;
};

void PrintTo(const ReverseCase& run, std::ostream* out) {
    *out << run.name;
}

class AgentReverseWithPeer : public AgentWindowTest,
                             public ::testing::WithParamInterface<ReverseCase> {
protected:
    bool ChoosePosition(const char* account, const char* contract, const QString& side) {
        const ::testing::AssertionResult chosen =
            ChooseAgentPosition(*form, account, contract, side);
        EXPECT_TRUE(chosen);
        return chosen;
    }

    // The button clicked on the chosen position, its confirmation answered with OK. When
    // the close is to fill late, the book side it meets is emptied while the form shows,
    // and the market comes back once the peer has answered the client's entrust list.
    void Reverse(const char* closingBs) {
        using Fill = ReverseCase::Fill;
        const Fill fill = GetParam().fill;
        const bool late = fill != Fill::AtOnce;
        const auto tick = peer->Orders().Quote("m2501");
        ASSERT_TRUE(tick);
        const std::size_t lists = ListsAsked();
        int confirmations = 0;
        DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
            ++confirmations;
            if (late) {
                EXPECT_TRUE(peer->SetMarketPrice(
                    "m2501", std::string(closingBs) == "2" ? tick->lower : tick->upper));
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        if (fill == Fill::BeforeList) {
            TestPeer::Reaction held;
            held.delay = std::chrono::milliseconds(800);
            peer->SetReaction(ServerFunction::QueryEntrusts, held);
        }
        QTest::mouseClick(Child<QPushButton>(GetParam().button), Qt::LeftButton);
        EXPECT_EQ(confirmations, 1);
        if (!late)
            return;
        ASSERT_TRUE(pumpEventsUntil([&] { return ListsAsked() > lists; }, 5000))
            << "the client's entrust list was not asked after the close";
        ASSERT_NE(EntrustsOf("80001").back().status, '8');
        if (fill == Fill::AfterList)
            pumpEventsUntil([] { return false; }, 300);
        ASSERT_TRUE(peer->SetMarketPrice("m2501", tick->last));
        peer->SetReaction(ServerFunction::QueryEntrusts, {});
    }

    std::size_t ListsAsked() const {
        std::size_t count = 0;
        for (const TestPeer::Request& request : peer->Received())
            count += request.functionNo == ServerFunction::QueryEntrusts ? 1 : 0;
        return count;
    }
};

TEST_P(AgentReverseWithPeer, TheClosedPositionIsOpenedOnTheOtherSideBothWays) {
    const ReverseCase& run = GetParam();
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;

    // 80001 holds two long soybean-meal lots (F2): sold to close, then sold to open.
    const QString bought = QStringLiteral("买入");
    const QString sold = QStringLiteral("卖出");
    const struct {
        const QString& side;
        const char* closingBs;
    } legs[] = {{bought, "2"}, {sold, "1"}};
    std::size_t booked = 0;
    for (const auto& leg : legs) {
        SCOPED_TRACE(leg.closingBs);
        ASSERT_TRUE(ChoosePosition("80001", "m2501", leg.side));
        Reverse(leg.closingBs);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            pumpEventsUntil([&] { return EntrustsOf("80001").size() >= booked + 2; }, 15000))
            << "no opening order after the close\n"
            << OrderLog().toStdString();
        const auto book = EntrustsOf("80001");
        ASSERT_EQ(book.size(), booked + 2);
        const auto& close = book[booked];
        const auto& open = book[booked + 1];
        EXPECT_EQ(close.code, "m2501");
        EXPECT_EQ(close.bs, leg.closingBs);
        EXPECT_EQ(close.kp, "2");
        EXPECT_EQ(close.lots, 2);
        EXPECT_EQ(close.status, '8');
        EXPECT_EQ(open.code, "m2501");
        EXPECT_EQ(open.bs, leg.closingBs);
        EXPECT_EQ(open.kp, "1");
        EXPECT_EQ(open.lots, 2);
        if (run.market) {
            EXPECT_DOUBLE_EQ(open.price, 0);
        } else {
            EXPECT_DOUBLE_EQ(open.price, close.price);
        }
        // The opening order fills as its close did, and the position turns.
        ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80001").back().status == '8'; }))
            << EntrustsOf("80001").back().status;
        booked += 2;
    }
    EXPECT_FALSE(Logged(QStringLiteral("等待平仓委托状态超时"))) << OrderLog().toStdString();
    ASSERT_TRUE(ChoosePosition("80001", "m2501", bought));
}

// The reverse forms show their price as the order panel shows prices, with the decimals
// of the contract's step (gold: 0.02): the bid of a reverse open, and the limit a market
// reverse goes at on an exchange that takes no market order.
class AgentReverseFormWithPeer : public AgentReverseWithPeer {};

TEST_P(AgentReverseFormWithPeer, TheFormShowsItsPriceWithTheDecimalsOfTheStep) {
    peer->Orders().SetPosition("80001", "au2502", {2, 0, 0, 0, 615.52, 0});
    ASSERT_TRUE(peer->SetMarketPrice("au2502", 615.52));
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(ChoosePosition("80001", "au2502", QStringLiteral("买入")));
    const auto tick = peer->Orders().Quote("au2502");
    ASSERT_TRUE(tick);
    QString shown;
    DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
        shown = dialog.findChild<QLineEdit*>(QStringLiteral("edtEntrustPrice"))->text();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(GetParam().button), Qt::LeftButton);
    ASSERT_EQ(confirm.Answered(), 1);
    EXPECT_EQ(shown,
              QString::number(GetParam().market ? tick->lower : tick->bids[0].price, 'f', 2));
    EXPECT_TRUE(EntrustsOf("80001").empty());
}

// The rows of the position sheet belong to the client chosen on the query page; the
// operations act on that client, and "全部客户" names no account they could act on.
class AgentPositionOwnerWithPeer : public AgentWindowTest {
protected:
    void SetUp() override {
        AgentWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<TfrmMain>();
        ShowAgentLoggedIn(*window);
        if (HasFatalFailure())
            return;
        OpenAgentWindow(*window);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ChooseAgentPosition(*form, "80001", "m2501", QStringLiteral("买入")));
        sheets = Child<QTabWidget>("pgcQuery");
        clients = Child<StringGrid>("AdvGridClientForQry");
        holds = Child<StringGrid>("AdvGridQueryHold");
    }

    // The account field of every single-account order that reached the peer.
    std::vector<std::string> OrderAccounts() const {
        std::vector<std::string> accounts;
        for (const TestPeer::Request& order : TradeRequestsOf({ServerFunction::PlaceEntrust}))
            accounts.push_back(order.fields.count("fund_account") ? order.fields.at("fund_account")
                                                                  : std::string());
        return accounts;
    }

    void TearDown() override {
        // The window says goodbye to the peer while the peer still listens.
        window.reset();
        AgentWindowTest::TearDown();
    }

    std::unique_ptr<TfrmMain> window;
    QTabWidget* sheets = nullptr;
    StringGrid* clients = nullptr;
    StringGrid* holds = nullptr;
};

enum class AllClientsChosen { OnTheEntrustSheet, WhileTheLastAnswerIsOnItsWay };

class AgentAllClientsWithPeer : public AgentPositionOwnerWithPeer,
                                public ::testing::WithParamInterface<AllClientsChosen> {};

TEST_P(AgentAllClientsWithPeer, LeavesNoRowOfTheLastClientToReverse) {
    ASSERT_EQ(clients->cell(0, 1), QStringLiteral("全部客户"));
    if (GetParam() == AllClientsChosen::OnTheEntrustSheet) {
        ClickTab(sheets, sheets->widget(0));
        ClickRow(*clients, 1);
        ClickTab(sheets, sheets->widget(2));
    } else {
        // 80001 asked again, and "全部客户" chosen before the peer has answered.
        TestPeer::Reaction late;
        late.delay = std::chrono::milliseconds(600);
        peer->SetReaction(ServerFunction::QueryHolds, late);
        const int asked = Received(ServerFunction::QueryHolds);
        int at = 2;
        while (at < clients->rowCount() && clients->cell(0, at) != QLatin1String("80001"))
            ++at;
        ClickRow(*clients, at);
        ASSERT_TRUE(
            pumpEventsUntil([&] { return Received(ServerFunction::QueryHolds) > asked; }, 3000));
        ClickRow(*clients, 1);
    }
    pumpEventsUntil([] { return false; }, 1200);
    peer->SetReaction(ServerFunction::QueryHolds, {});
    EXPECT_EQ(Cell(*holds, "ContractCode", 1).toStdString(), "")
        << holds->csvLines().join(QLatin1Char('|')).toStdString();

    DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [](QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>("btnDropOpen"), Qt::LeftButton);
    pumpEventsUntil([] { return false; }, 500);
    EXPECT_EQ(confirm.Answered(), 0);
    EXPECT_EQ(OrderAccounts(), std::vector<std::string>{});
    EXPECT_FALSE(Logged(QStringLiteral("委托指令发送失败"))) << OrderLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Choices, AgentAllClientsWithPeer,
                         ::testing::Values(AllClientsChosen::OnTheEntrustSheet,
                                           AllClientsChosen::WhileTheLastAnswerIsOnItsWay),
                         [](const ::testing::TestParamInfo<AllClientsChosen>& info) {
                             return std::string(info.param == AllClientsChosen::OnTheEntrustSheet
                                                    ? "OnTheEntrustSheet"
                                                    : "WhileTheLastAnswerIsOnItsWay");
                         });

// The broker's refusal of the close ends the reverse open there and then: the position
// can be reversed again at once, and no time-out follows the refusal.
TEST_F(AgentPositionOwnerWithPeer, ARefusedCloseEndsTheReverseAtOnce) {
    TestPeer::Reaction refused;
    refused.returnCode = TestPeer::BusinessRefusal;
    refused.errorNo = "-305";
    refused.errorInfo = "可平仓位不足";
    peer->SetReaction(ServerFunction::PlaceEntrust, refused);
    DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [](QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>("btnDropOpen"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return Logged(QStringLiteral("可平仓位不足")); }, 5000))
        << OrderLog().toStdString();
    QElapsedTimer sinceRefusal;
    sinceRefusal.start();
    EXPECT_TRUE(Logged(QStringLiteral("代理委托[资金帐号:80001][反向开仓|方式1]平仓委托失败")))
        << OrderLog().toStdString();
    EXPECT_TRUE(EntrustsOf("80001").empty());

    peer->SetReaction(ServerFunction::PlaceEntrust, {});
    QTest::mouseClick(Child<QPushButton>("btnDropOpen"), Qt::LeftButton);
    EXPECT_EQ(confirm.Answered(), 2);
    for (const QString& text : shownTexts(*boxes))
        EXPECT_FALSE(text.contains(QStringLiteral("正在进行"))) << text.toStdString();
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80001").size() >= 2; }, 15000))
        << OrderLog().toStdString();
    const auto book = EntrustsOf("80001");
    EXPECT_EQ(book[0].kp, "2");
    EXPECT_EQ(book[1].kp, "1");
    EXPECT_EQ(OrderAccounts(), (std::vector<std::string>{"80001", "80001", "80001"}));
    // Past the wait the refused close would have had.
    pumpEventsUntil([&] { return sinceRefusal.elapsed() > 6800; }, 8000);
    EXPECT_FALSE(Logged(QStringLiteral("等待平仓委托状态超时"))) << OrderLog().toStdString();
}

const ReverseCase kOperations[] = {{"btnDropOpen", "ReverseOpen", false},
                                   {"btnQuickDropOpen", "MarketReverse", true}};

// A market order meets no empty book in the peer (it is cancelled), so only the reverse
// open's close can wait at the peer while its list is answered.
const ReverseCase kRuns[] = {
    kOperations[0],
    kOperations[1],
    {"btnDropOpen", "ReverseOpenFilledAfterList", false, ReverseCase::Fill::AfterList},
    {"btnDropOpen", "ReverseOpenFilledBeforeList", false, ReverseCase::Fill::BeforeList},
};

std::string NameOf(const ::testing::TestParamInfo<ReverseCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Operations, AgentReverseWithPeer, ::testing::ValuesIn(kRuns), NameOf);
INSTANTIATE_TEST_SUITE_P(Operations, AgentReverseFormWithPeer, ::testing::ValuesIn(kOperations),
                         NameOf);

} // namespace
