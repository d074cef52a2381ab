/*
 * Tests the margin query window: how a line is matched against the chosen exchange and condition,
 * what the grid shows, and how often a refresh may be sent. The filter rule is tested first as a
 * plain function on split lines, then through the window by typed keys and Enter. The refresh
 * tests move a manual clock and count the requests noted by the host against the boxes shown.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "QueryDialogTest.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmQueryBail.h"

namespace {

// The uppercase CU2502 and its 5.5% are there for the filters: a search for "cu" must find it, a
// rate of "5" must not.
const QStringList kMargins = {
    QStringLiteral("F1,SR501,白糖501,10,1,1,1000,7%,1,0"),
    QStringLiteral("F2,m2501,豆粕2501,10,1,1,1000,5%,1,0"),
    QStringLiteral("F3,cu2501,铜2501,5,10,1,500,5%,1,0"),
    QStringLiteral("F3,CU2502,铜2502,5,10,1,500,5.5%,1,0"),
    QStringLiteral("F4,IF2501,沪深2501,300,0.2,1,20,12%,1,1"),
};

class MarginWindow : public QueryDialogTest {
protected:
    void SetUp() override {
        // The host needs its lines before the window is created and shown, as the tests expect a
        // filled grid without any refresh.
        host.marginLines = kMargins;
        window = std::make_unique<TfrmQueryBail>(host);
        window->show();
    }

    QStringList Codes() const {
        QStringList codes;
        const StringGrid* grid = window->grid();
        // Row 0 is the header. A grid without matches keeps one blank row, which gives a single
        // empty code.
        for (int row = 1; row < grid->rowCount(); ++row)
            codes << grid->cell(TfrmQueryBail::ColCode, row);
        return codes;
    }

    void Filter(int exchange, int condition, const QString& typed) {
        window->exchangeBox()->setCurrentIndex(exchange);
        window->conditionBox()->setCurrentIndex(condition);
        QLineEdit* value = window->valueEdit();
        value->clear();
        // Typed as keys, so characters the box refuses are dropped as they would be for a user;
        // the filter runs on Return.
        QTest::keyClicks(value, typed);
        QTest::keyClick(value, Qt::Key_Return);
    }

    void ClickRefresh() { QTest::mouseClick(window->refreshButton(), Qt::LeftButton); }

    std::unique_ptr<TfrmQueryBail> window;
};

TEST(MarginFilter, ConditionsByColumn) {
    struct Case {
        int exchange;
        int condition;
        const char* typed;
        const char* line;
        bool passes;
    };
    // Code and name match on a part, with letter case ignored for the code. The rate matches
    // whole, with or without its percent sign: "5" finds 5% but not 5.5%. Lots of "50" do not find
    // 500. Exchange 0 takes every line, 3 only those of F3, and "*" or an empty value passes any
    // contract of the chosen exchange.
    const Case cases[] = {
        {0, 0, "cu", "F3,cu2501,铜2501,5,10,1,500,5%", true},
        {0, 0, "cu", "F3,CU2502,铜2502,5,10,1,500,5%", true},
        {0, 0, "cu", "F2,m2501,豆粕,10,1,1,1000,5%", false},
        {0, 1, "铜", "F3,cu2501,铜2501,5,10,1,500,5%", true},
        {0, 6, "5%", "F3,cu2501,铜2501,5,10,1,500,5%", true},
        {0, 6, "5", "F3,cu2501,铜2501,5,10,1,500,5%", true},
        {0, 6, "5", "F3,CU2502,铜2502,5,10,1,500,5.5%", false},
        // Tonnes, step and lots compare whole.
        {0, 2, "5", "F3,cu2501,铜2501,5,10,1,500,5%", true},
        {0, 2, "5", "F4,IF2501,沪深,300,0.2,1,20,12%", false},
        {0, 5, "50", "F3,cu2501,铜2501,5,10,1,500,5%", false},
        {3, 0, "*", "F3,cu2501,铜2501,5,10,1,500,5%", true},
        {2, 0, "*", "F3,cu2501,铜2501,5,10,1,500,5%", false},
        {2, 0, "", "F2,m2501,豆粕,10,1,1,1000,5%", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmQueryBail::linePasses(QString::fromUtf8(c.line).split(QLatin1Char(',')),
                                            c.exchange, c.condition, QString::fromUtf8(c.typed)),
                  c.passes)
            << c.typed << " on " << c.line;
}

TEST_F(MarginWindow, ShowsEveryContractWithItsExchangeName) {
    EXPECT_EQ(Codes(), (QStringList{"SR501", "m2501", "cu2501", "CU2502", "IF2501"}));
    const StringGrid* grid = window->grid();
    // Column 0 is the exchange's name in place of the file's F4; the other columns follow the
    // order of the line.
    const QStringList row{grid->cell(0, 5), grid->cell(1, 5), grid->cell(2, 5), grid->cell(3, 5),
                          grid->cell(4, 5), grid->cell(5, 5), grid->cell(6, 5), grid->cell(7, 5)};
    EXPECT_EQ(row, (QStringList{"中金", "IF2501", "沪深2501", "300", "0.2", "1", "20", "12%"}));
}

TEST_F(MarginWindow, TypedValueAndEnterFilter) {
    Filter(0, 0, QStringLiteral("c u"));
    EXPECT_EQ(window->valueEdit()->text(), QStringLiteral("cu")) << "the blank key is refused";
    EXPECT_EQ(Codes(), (QStringList{"cu2501", "CU2502"}));
    Filter(0, 6, QStringLiteral("5"));
    EXPECT_EQ(Codes(), (QStringList{"m2501", "cu2501"}));
    Filter(3, 0, QStringLiteral("*"));
    EXPECT_EQ(Codes(), (QStringList{"cu2501", "CU2502"}));
    Filter(0, 0, QStringLiteral("zz"));
    EXPECT_EQ(Codes(), QStringList{QString()}) << "one empty data row stays";
}

TEST_F(MarginWindow, RefreshAtMostOnceInTenSecondsAndAgainAfterReopening) {
    // A filter is set first, so that the refresh can be seen to reset the exchange and the value.
    Filter(2, 0, QStringLiteral("m"));
    ClickRefresh();
    ASSERT_EQ(host.marginRequests, std::vector<std::string>{""});
    EXPECT_EQ(window->exchangeBox()->currentIndex(), 0);
    EXPECT_TRUE(window->valueEdit()->text().isEmpty());
    // Nine seconds after the request is too early. The refused click does not restart the wait, so
    // one more second makes ten and the next click passes.
    clock->advance(9000);
    ClickRefresh();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text,
              QStringLiteral("请不要在短时间内频繁执行此刷新操作，请稍候重试！"));
    clock->advance(1000);
    ClickRefresh();
    // Showing the window again lifts the wait: the third request goes out without the clock
    // moving.
    window->hide();
    window->show();
    ClickRefresh();
    EXPECT_EQ(host.marginRequests.size(), 3u);
}

TEST_F(MarginWindow, RefreshGuardHoldsAcrossMidnight) {
    // From 23:59:55, 11 seconds lead to 00:00:06 of the next day. The click there passes although
    // its time of day is smaller, and it starts a new wait, so the one 3 seconds later is refused.
    clock->setNow(QDateTime(QDate(2024, 1, 4), QTime(23, 59, 55)));
    ClickRefresh();
    clock->advance(11000); // 00:00:06 the next day
    ClickRefresh();
    clock->advance(3000);
    ClickRefresh();
    EXPECT_EQ(host.marginRequests.size(), 2u);
    EXPECT_EQ(boxes->shown().size(), 1u);
}

TEST_F(MarginWindow, RefreshWithTheLinkDownIsRefused) {
    // No request has been made yet, so the wait cannot be the reason for the refusal.
    host.tradeLinkUp = false;
    ClickRefresh();
    EXPECT_TRUE(host.marginRequests.empty());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
}

} // namespace
