#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "GridColumn.h"
#include "IniFile.h"
#include "StringGrid.h"
#include "TfrmGridStyleConfig.h"

namespace {

class GridStyleDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A grid of the main window's name with named columns (header, width).
    std::unique_ptr<StringGrid>
    Grid(const char* name,
         std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
        auto grid = std::make_unique<StringGrid>();
        grid->setObjectName(QString::fromLatin1(name));
        for (const auto& [columnName, header, width] : columns) {
            GridColumn column;
            column.name = QString::fromLatin1(columnName);
            column.width = width;
            grid->addColumn(column, QString::fromUtf8(header));
            grid->sizeColumn(grid->columnCount() - 1, width);
        }
        return grid;
    }
    std::unique_ptr<TfrmGridStyleConfig> Open(StringGrid* grid, const QFont& header,
                                              const QFont& body) {
        auto dialog =
            std::make_unique<TfrmGridStyleConfig>([](const QColor& color) { return color.name(); });
        dialog->LoadFromGrid(grid, false);
        dialog->SetDemoStyle(header, Qt::black, Qt::gray, body, Qt::blue, Qt::white);
        dialog->SetAccountFolder(folder.path());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    void ToggleItem(TfrmGridStyleConfig& dialog, int row) {
        QListWidget* list = dialog.chklstFiledSelect;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QTest::keyClick(list, Qt::Key_Space);
    }
    QString Style(const char* file, const char* section, const char* key) const {
        return IniFile(QDir(folder.path())
                           .filePath(QStringLiteral("style/") + QString::fromLatin1(file)))
            .readString(QString::fromLatin1(section), QString::fromLatin1(key),
                        QStringLiteral("<absent>"));
    }
    QString Trade(const char* section, const char* key) const {
        return IniFile(QDir(folder.path()).filePath(QStringLiteral("MyTrade.ini")))
            .readString(QString::fromLatin1(section), QString::fromLatin1(key),
                        QStringLiteral("<absent>"));
    }

    QTemporaryDir folder;
};

TEST_F(GridStyleDialog, TheStyleFileTakesTheSamplesAndTheTickedWidths) {
    auto grid = Grid("AdvGridQueryBusin", {{"RealNo", "成交编号", 80},
                                           {"FareFee", "手续费", 0},
                                           {"RealPrice", "成交价", 70},
                                           {"Hidden", "", 0}});
    QFont header(QStringLiteral("Tahoma"), 9);
    header.setBold(true);
    header.setItalic(true);
    QFont body(QStringLiteral("Tahoma"), 12);
    body.setUnderline(true);
    auto dialog = Open(grid.get(), header, body);
    ASSERT_EQ(dialog->chklstFiledSelect->count(), 3) << "columns without a header are not offered";
    ToggleItem(*dialog, 2); // the fee column, ticked but 0 wide, is shown again at 64
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), 1);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"Common", "HeaderFontStyle", "3"}, {"Common", "FontStyle", "0"},
        {"Common", "FontSize", "12"},       {"Common", "RowHight", "22"},
        {"Common", "FontColor", "#0000ff"}, {"Common", "HeaderBackGround", "10789024"},
        {"RealNo", "Width", "80"},          {"FareFee", "Width", "64"},
        {"RealPrice", "Width", "0"},        {"Hidden", "Width", "<absent>"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Style("QueryBusin.ini", e.section, e.key), QString::fromLatin1(e.value))
            << e.section << "." << e.key;
    EXPECT_EQ(Trade("EntrustStatusColor", "ColorAllOver"), QStringLiteral("<absent>"));
    EXPECT_EQ(Trade("PriceLink", "UseQuotationNet"), QStringLiteral("<absent>"));
}

TEST_F(GridStyleDialog, TheEntrustGridsStatusColoursShowOnTheStatusFieldAndAreStored) {
    auto grid = Grid("AdvGridQueryEntrust", {{"EntrustNo", "委托号", 60}, {"Status", "状态", 60}});
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("style")));
    IniFile(QDir(folder.path()).filePath(QStringLiteral("style/QueryEntrust.ini")))
        .writeInteger(QStringLiteral("EntrustNo"), QStringLiteral("Width"), 60);
    const QFont font(QStringLiteral("Tahoma"), 9);
    auto dialog = Open(grid.get(), font, font);
    TfrmGridStyleConfig::StatusColors colors;
    colors.fill(Qt::black);
    colors[9] = QColor(0, 128, 0);
    dialog->SetStatusColors(colors);
    // The status column had no width in the file: it starts unticked.
    EXPECT_EQ(dialog->chklstFiledSelect->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog->CbbEntrustStatusColor->count(), TfrmGridStyleConfig::kStatusCount);
    EXPECT_FALSE(dialog->CbbEntrustStatusColor->isVisible());
    QListWidget* list = dialog->chklstFiledSelect;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(dialog->CbbEntrustStatusColor->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(dialog->CbbEntrustStatusColor->isVisible());
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(Trade("EntrustStatusColor", "ColorAllOver"), QStringLiteral("32768"));
    EXPECT_EQ(Trade("EntrustStatusColor", "ColorWithDrawAbolish"), QStringLiteral("0"));
}

TEST_F(GridStyleDialog, QuoteGridsStoreTheirTwoOptions) {
    auto grid = Grid("AdvGridPrice_SH", {{"Code", "合约", 60}});
    const QFont font(QStringLiteral("Tahoma"), 9);
    auto dialog =
        std::make_unique<TfrmGridStyleConfig>([](const QColor& color) { return color.name(); });
    dialog->LoadFromGrid(grid.get(), false);
    dialog->SetDemoStyle(font, Qt::black, Qt::gray, font, Qt::black, Qt::white);
    dialog->SetAccountFolder(folder.path());
    dialog->SetQuoteOptions(true, false);
    dialog->show();
    ASSERT_TRUE(dialog->chkUseHQGrid->isVisible());
    EXPECT_TRUE(dialog->chkUseHQGrid->isChecked());
    QTest::mouseClick(dialog->chkUseHQGrid, Qt::LeftButton);
    QTest::mouseClick(dialog->chkUseHQFlash, Qt::LeftButton);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(Trade("PriceLink", "UseQuotationNet"), QStringLiteral("0"));
    EXPECT_EQ(Trade("PriceLink", "UseHQFlash"), QStringLiteral("1"));
    EXPECT_EQ(Trade("EntrustStatusColor", "ColorAllOver"), QStringLiteral("<absent>"));
}

} // namespace
