#include <QCheckBox>
#include <QLineEdit>
#include <vector>

#include <gtest/gtest.h>

#include "FixedText.h"
#include "ManualClock.h"
#include "QueryInput.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TradeQueryPages.h"

namespace {

struct Sent {
    int function;
    std::string position;
    std::string statusFilter;
    std::string contract;
    int actionIn;
};

class TradeQueryPagesTest : public ::testing::Test {
protected:
    TradeQueryPagesTest()
        : pages(TradeQueryPages::Services{
              [this] { return linkUp; },
              [](QueryInput& input) {
                  input = QueryInput{};
                  FixedText::write(input.fundAccount, "80001");
              },
              [this](int function, const QueryInput& input) {
                  sent.push_back({function, FixedText::readTrimmed(input.positionStr),
                                  FixedText::readTrimmed(input.statusFilter),
                                  FixedText::readTrimmed(input.contractCode), input.actionIn});
              },
              {},
              {}}) {
        clock->setTickCount(50000);
        sent.clear();
    }

    std::vector<int> Functions() const {
        std::vector<int> functions;
        for (const Sent& s : sent) {
            functions.push_back(s.function);
        }
        return functions;
    }

    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    bool linkUp = true;
    std::vector<Sent> sent;
    TradeQueryPages pages;
};

TEST_F(TradeQueryPagesTest, EachPageAsksItsQueriesWithTheStartPositions) {
    struct Case {
        int page;
        std::vector<int> functions;
        std::string position;
    };
    const Case cases[] = {{0, {1504}, "99999999"}, {1, {1504}, "99999999"}, {2, {1506}, "99999999"},
                          {3, {1508}, ""},         {4, {1503}, ""},         {5, {}, ""},
                          {6, {404}, "0"}};
    for (const Case& c : cases) {
        pages.setCurrentIndex(c.page);
        sent.clear();
        pages.RefreshCurrentPage();
        EXPECT_EQ(Functions(), c.functions) << c.page;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].position, c.position) << c.page;
        }
    }
    linkUp = false;
    sent.clear();
    pages.RefreshCurrentPage();
    EXPECT_TRUE(sent.empty());
}

TEST_F(TradeQueryPagesTest, StatusFiltersAndCodeFilterOfTheEntrustPages) {
    pages.setCurrentIndex(1);
    pages.findChild<QCheckBox*>("CheckBoxHideWitdrw")->setChecked(true);
    pages.findChild<QCheckBox*>("CheckBoxHideBusin")->setChecked(true);
    pages.findChild<QLineEdit*>("edtQueryEntrustCode")->setText(" c2405 ");
    sent.clear();
    pages.QueryEntrusts(QStringLiteral("99999999"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].statusFilter, "01234579CD");
    EXPECT_EQ(sent[0].contract, "c2405");

    pages.setCurrentIndex(0);
    pages.findChild<QCheckBox*>("chkShowCanWithdraw")->setChecked(true);
    sent.clear();
    pages.QueryEntrusts(QStringLiteral("99999999"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].statusFilter, "027CD");
    EXPECT_EQ(sent[0].contract, "");
}

TEST_F(TradeQueryPagesTest, TheF5GuardCountsFromTheLastRefresh) {
    pages.setCurrentIndex(2); // the page change refreshes and starts the count
    sent.clear();
    clock->advance(99);
    pages.mnuFlashClick(true);
    EXPECT_TRUE(sent.empty());
    clock->advance(1);
    pages.mnuFlashClick(true);
    EXPECT_EQ(sent.size(), 1u);
    clock->advance(50);
    pages.mnuFlashClick(true);
    EXPECT_EQ(sent.size(), 1u);
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作信息"));
    pages.mnuFlashClick(false);
    EXPECT_EQ(sent.size(), 2u);
}

} // namespace
