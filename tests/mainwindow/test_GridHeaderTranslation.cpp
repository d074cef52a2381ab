#include <QWidget>
#include <gtest/gtest.h>

#include "LanguageFolder.h"
#include "StringGrid.h"
#include "TradeGridSupport.h"
#include "uTranslation.h"

namespace {

class EnglishGrids : public LanguageFolder {
protected:
    void SetUp() override { prepare(1033, true); }
};

} // namespace

// Three lots opened today: the English headers stand over their own values on screen and
// in the exported file, also after the style moved a column and with the hedge column
// hidden.
TEST_F(EnglishGrids, PositionHeadersStayOverTheirValuesWhereverTheColumnsStand) {
    ASSERT_TRUE(TranslationEnabled());
    QWidget form;
    form.setObjectName(QStringLiteral("frmMain"));
    auto* grid = new StringGrid(&form);
    ShapeTradeGrid(*grid, 1503);
    const auto set = [&](const char* name, const char* text) {
        grid->setCell(grid->columnByName(QString::fromLatin1(name)), 1, QString::fromUtf8(text));
    };
    set("ContractCode", "m2501");
    set("EntrustBS", "买入");
    set("TodayOpen", "3");
    set("HisOpen", "0");
    set("TotalEnable", "3");
    set("TotalHold", "3");
    // As a stored style does: the total moves to the front.
    grid->moveColumn(grid->columnByName(QStringLiteral("TotalHold")), 0);
    TransForm(&form, QStringLiteral("Velontra"));

    const struct {
        const char* column;
        const char* header;
    } expected[] = {{"ContractCode", "Contract"},       {"EntrustBS", "B/S"},
                    {"TodayOpen", "Today available"},   {"HisOpen", "Earlier available"},
                    {"TotalEnable", "Total available"}, {"TotalHold", "Total position"}};
    for (const auto& e : expected)
        EXPECT_EQ(grid->headerText(grid->columnByName(QString::fromLatin1(e.column))).toStdString(),
                  e.header)
            << e.column;
    const QStringList lines = grid->csvLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(
        "Total position,Contract,B/S,Today available,Earlier available,Total available,")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("3,m2501,买入,3,0,3,")))
        << lines[1].toStdString();
}
