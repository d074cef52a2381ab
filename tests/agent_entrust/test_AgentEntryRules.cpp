/*
 * Checks the rules behind typed order entries: reading numbers, fitting prices to a step, testing
 * price limits, counting and sharing lots, and looking up configuration lines. The functions are
 * called directly with literal values; only the account group test fills a model first. Numbers,
 * shares and the account group report a refusal as an empty optional, which cannot be mistaken for
 * a real zero or an empty text.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "AgentEntryRules.h"
#include "AgentModel.h"
#include "FixedText.h"

using namespace AgentEntryRules;

// Blanks around a number are dropped, but one inside it refuses the text. Forms that strtod would
// take, such as 1e3, nan and 0x10, are refused too.
TEST(AgentEntryRules, NumbersAreReadStrictly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"100.5", 100.5},
                 {" 75000 ", 75000},
                 {".5", 0.5},
                 {"3.", 3},
                 {"-2", -2},
                 {"", std::nullopt},
                 {"1e3", std::nullopt},
                 {"abc", std::nullopt},
                 {"1.2.3", std::nullopt},
                 {"nan", std::nullopt},
                 {"inf", std::nullopt},
                 {"0x10", std::nullopt},
                 {"12 3", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(ReadWhole(QStringLiteral("12")), 12);
    EXPECT_EQ(ReadWhole(QStringLiteral("-3")), -3);
    // A decimal point is refused even in 1.0, and the long row of nines exceeds 64 bits, so
    // overflow gives no value rather than a wrapped one.
    for (const char* bad : {"", "1.0", "1e2", "x", "99999999999999999999"})
        EXPECT_EQ(ReadWhole(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(AgentEntryRules, PricesGoOnTheStepGrid) {
    EXPECT_EQ(StepThousandths(0.5), 500);
    EXPECT_EQ(StepThousandths(0.02), 20);
    EXPECT_EQ(StepThousandths(10), 10000);
    EXPECT_DOUBLE_EQ(OnStepGrid(100.3, 500), 100.5); // 200.6 steps: 201
    EXPECT_DOUBLE_EQ(OnStepGrid(100.2, 500), 100.0);
    // A step of 10 makes this 7500.3 steps, rounded to 7500. The zero step below has no grid and
    // returns the price as it came.
    EXPECT_DOUBLE_EQ(OnStepGrid(75003, 10000), 75000);
    EXPECT_DOUBLE_EQ(OnStepGrid(1.234, 0), 1.234);
}

// A limit of 0 means unknown and is skipped on its own side only, so 90000 passes without an upper
// limit. A price equal to the upper limit is still inside.
TEST(AgentEntryRules, AnUnknownLimitNeverCapsAPrice) {
    const struct {
        double price, down, up;
        bool outside;
    } cases[] = {
        {80000, 72000, 80000, false}, {80000.00001 + 0.001, 72000, 80000, true},
        {71999, 72000, 80000, true},  {0, 72000, 80000, false}, // a market price
        {90000, 72000, 0, false},     {10, 0, 80000, false},
        {90000, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideLimits(c.price, c.down, c.up), c.outside)
            << c.price << " " << c.down << " " << c.up;
}

TEST(AgentEntryRules, LotUnitsComeFromTheContractLineAndZeroCountsAsOne) {
    const QStringList contracts{QStringLiteral("F3,cu2501,铜2501,5,10,2,500,8%,3,0"),
                                QStringLiteral("F1,SR2501,白糖2501,10,1,0,1000,7%,0,0")};
    // The match ignores case. Selector 1 reads the sixth field, 2, and selector 2 the ninth, 3; a
    // 0 there, as for SR2501, or an unlisted contract gives 1.
    EXPECT_EQ(LotUnit(contracts, QStringLiteral("CU2501"), QStringLiteral("1")), 2);
    EXPECT_EQ(LotUnit(contracts, QStringLiteral("cu2501"), QStringLiteral("2")), 3);
    EXPECT_EQ(LotUnit(contracts, QStringLiteral("SR2501"), QStringLiteral("1")), 1);
    EXPECT_EQ(LotUnit(contracts, QStringLiteral("IF2501"), QStringLiteral("1")), 1);
    // Rounds down to whole units: 7 / 2 is 3 units, so 6 lots.
    EXPECT_EQ(AvailableLots(7, 2), 6);
    EXPECT_EQ(AvailableLots(7, 0), 7);
}

TEST(AgentEntryRules, SharesFollowTheGroupsOrderType) {
    // By total: values 1, 2 and 3 share 18 lots as 3, 6 and 9.
    EXPECT_EQ(MemberShare(2, 18, 1, 6), 3);
    EXPECT_EQ(MemberShare(2, 18, 2, 6), 6);
    EXPECT_EQ(MemberShare(2, 18, 3, 6), 9);
    // By base: each value times the lots.
    EXPECT_EQ(MemberShare(1, 2, 3, 4), 6);
    // A total of 0 cannot be divided by, and 7 is no known order type; both give no share instead
    // of 0 lots.
    EXPECT_EQ(MemberShare(2, 5, 1, 0), std::nullopt);
    EXPECT_EQ(MemberShare(7, 5, 1, 1), std::nullopt);
}

namespace {

AgentRecord Client(const std::string& account, bool verified) {
    AgentRecord record{};
    record.kind = AgentRecordKind::Client;
    FixedText::write(record.account, account);
    record.verified = verified ? 1 : 0;
    return record;
}

} // namespace

TEST(AgentEntryRules, TheAccountGroupListsUnverifiedClientsAndIsNeverCut) {
    AgentModel model;
    model.AgentList() = {Client("80001", false), Client("80002", true), Client("80003", false)};
    EXPECT_EQ(AccountGroup(model, 255), "80001|80003|");
    // Two five-character accounts, each with its bar, make 12 and just fit. At 11 there is no
    // value at all, since a cut list could end in a partial account.
    EXPECT_EQ(AccountGroup(model, 12), "80001|80003|");
    EXPECT_EQ(AccountGroup(model, 11), std::nullopt);
    model.AgentList() = {Client("80002", true)};
    EXPECT_EQ(AccountGroup(model, 255), "");
}

TEST(AgentEntryRules, AContractsOwnPriceLinkLineWinsOverItsVariety) {
    const QStringList lines{QStringLiteral("cu,3,5,10"), QStringLiteral("cu2501,1,2,20"),
                            QStringLiteral("SR,4,4,1")};
    EXPECT_EQ(FindPriceLink(lines, QStringLiteral("cu2501")), 1);
    EXPECT_EQ(FindPriceLink(lines, QStringLiteral("cu2502")), 0);
    EXPECT_EQ(FindPriceLink(lines, QStringLiteral("au2502")), -1);
    EXPECT_DOUBLE_EQ(PriceLinkField(lines[1], 3), 20);
    EXPECT_DOUBLE_EQ(PriceLinkField(QStringLiteral("x,a,b,c"), 3), 0);
}
