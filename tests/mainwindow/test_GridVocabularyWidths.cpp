#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFontMetrics>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "LanguageFolder.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TradeGridSupport.h"

namespace {

// The order page at its first login in each interface language, with one order of each
// side and each open/close kind as the server sends them.
class GridVocabularyWidths : public LanguageFolder, public ::testing::WithParamInterface<int> {};

TEST_P(GridVocabularyWidths, TheFirstWidthsShowEverySideAndOpenCloseWordWhole) {
    prepare(GetParam(), GetParam() == 1033);
    QTemporaryDir account;
    ASSERT_TRUE(account.isValid());
    QDir(account.path()).mkpath(QStringLiteral("style"));
    FakeTradeGridHost host;
    TRCCommnGrid object{host};
    object.AccountFolder = account.path();
    StringGrid grid;
    ShapeTradeGrid(grid, ServerFunction::QueryEntrusts);
    object.LoadGridStyle(&grid, {false, true, true, true, false});

    AnswerBuilder answer = EntrustPageAnswer();
    int no = 1;
    for (const char* bs : {"1", "2"})
        for (const char* kp : {"1", "2", "4"}) {
            const std::string n = std::to_string(no++);
            answer.Row({n, "已报", "m2505", bs, kp, "3500", "1", "0", "0", n});
        }
    object.FillFromAnswer(&grid, *answer.Reader(), ServerFunction::QueryEntrusts);
    grid.resize(1200, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // What a drawn cell (the line between the cells already left out) leaves for its text:
    // its width less the style's margin either side.
    const int margins =
        2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (const char* name : {"EntrustBS", "EntrustKP"}) {
        const int column = grid.columnByName(QString::fromLatin1(name));
        ASSERT_GE(column, 0) << name;
        const QFontMetrics metrics(grid.column(column).font ? *grid.column(column).font
                                                            : grid.font());
        ASSERT_EQ(grid.rowCount(), 7);
        for (int row = 1; row < grid.rowCount(); ++row) {
            const QString text = grid.cell(column, row);
            ASSERT_FALSE(text.trimmed().isEmpty()) << name << " row " << row;
            const int room =
                grid.visualRect(grid.model()->index(row - 1, column)).width() - margins;
            EXPECT_LE(metrics.horizontalAdvance(text), room)
                << name << " \"" << text.toStdString() << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GridVocabularyWidths, ::testing::Values(0, 1033));

} // namespace
