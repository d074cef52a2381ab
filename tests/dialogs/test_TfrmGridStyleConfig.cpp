/*
 * Runs TfrmGridStyleConfig on small grids built in the test and checks which keys it changes in
 * the grid's style file and in MyTrade.ini. The fixture builds a grid, writes a style file into a
 * temporary account folder and opens the dialog in a fixed order: grid, sample look, folder, then
 * show. Font and colour choices open modal dialogs, which a timer started beforehand answers.
 * After OK or Cancel the files are read again, by key or as raw bytes, because untouched entries
 * must stay as they were.
 */
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
        // The object name leads to the style file: the grid AdvGridQueryBusin goes with
        // style/QueryBusin.ini, without the AdvGrid in front.
        grid->setObjectName(QString::fromLatin1(name));
        for (const auto& [columnName, header, width] : columns) {
            GridColumn column;
            column.name = QString::fromLatin1(columnName);
            column.width = width;
            grid->addColumn(column, QString::fromUtf8(header));
            // Widths are set on the column just added, which is the last one, so its index is the
            // count less one.
            grid->sizeColumn(grid->columnCount() - 1, width);
        }
        return grid;
    }
    std::unique_ptr<TfrmGridStyleConfig> Open(StringGrid* grid, const QFont& header,
                                              const QFont& body) {
        // The dialog turns colours into text through this function. With it, a blue font is stored
        // as #0000ff, which tells a newly written colour from a name such as clBlack already in
        // the file.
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
    // The click in the middle of the row only makes it current; Space then changes its tick. Tests
    // that want to select a row without ticking it use the click alone.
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
    // Takes the bytes as they are and makes the style folder first, since the temporary folder
    // starts empty.
    void WriteStyle(const char* file, const char* bytes) const {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("style")));
        QFile out(StylePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QString StylePath(const char* file) const {
        return QDir(folder.path()).filePath(QStringLiteral("style/") + QString::fromLatin1(file));
    }
    // For checks that the whole file is unchanged, down to line ends and key order; a file that
    // can't be opened gives an empty array.
    QByteArray StyleBytes(const char* file) const {
        QFile in(StylePath(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Answers the next font or colour dialog that a click opens: `choose` sets its
    // value, then its OK button is clicked.
    void AnswerNextModal(std::function<void(QDialog&)> choose) {
        // Must be started before the click that opens the modal dialog. That click doesn't return
        // until the dialog closes, and the timer fires in the dialog's own event loop. The timer
        // has no parent and deletes itself once it has found a visible dialog.
        auto* poll = new QTimer;
        poll->setInterval(5);
        // Both captures are copies, because this runs after the helper has returned and its
        // arguments are gone.
        QObject::connect(poll, &QTimer::timeout, [poll, choose] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal == nullptr || !modal->isVisible())
                return;
            // Stopped before the dialog is touched, so that events handled during the answer can't
            // fire it again.
            poll->stop();
            poll->deleteLater();
            choose(*modal);
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        poll->start();
    }
    QString Trade(const char* section, const char* key) const {
        return IniFile(QDir(folder.path()).filePath(QStringLiteral("MyTrade.ini")))
            .readString(QString::fromLatin1(section), QString::fromLatin1(key),
                        QStringLiteral("<absent>"));
    }

    QTemporaryDir folder;
};

// The style file as the opener writes it just before the dialog opens: the grid's look
// and every headed column's width.
constexpr char kBusinStyle[] = "[Common]\r\n"
                               "HeaderFont=Tahoma\r\n"
                               "HeaderFontSize=9\r\n"
                               "HeaderFontColor=clBlack\r\n"
                               "Font=Tahoma\r\n"
                               "FontSize=9\r\n"
                               "FontColor=clBlack\r\n"
                               "BgColor=clWhite\r\n"
                               "RowHight=19\r\n"
                               "[RealNo]\r\n"
                               "Width=80\r\n"
                               "Index=0\r\n"
                               "[FareFee]\r\n"
                               "Width=0\r\n"
                               "[RealPrice]\r\n"
                               "Width=70\r\n"
                               "Index=2\r\n";

TEST_F(GridStyleDialog, TheStyleFileTakesWhatTheUserChoseAndTheChangedTicks) {
    auto grid = Grid("AdvGridQueryBusin", {{"RealNo", "成交编号", 80},
                                           {"FareFee", "手续费", 0},
                                           {"RealPrice", "成交价", 70},
                                           {"Hidden", "", 0}});
    // The file sets the ticks: RealNo and RealPrice have a width and start ticked, FareFee has 0
    // and starts unticked.
    WriteStyle("QueryBusin.ini", kBusinStyle);
    const QFont nine(QStringLiteral("Tahoma"), 9);
    auto dialog = Open(grid.get(), nine, nine);
    ASSERT_EQ(dialog->chklstFiledSelect->count(), 3) << "columns without a header are not offered";
    EXPECT_EQ(dialog->chklstFiledSelect->item(1)->checkState(), Qt::Unchecked)
        << "the fee column is 0 wide in the file";

    // A family that has a bold italic face, so that the dialog can offer it.
    AnswerNextModal([](QDialog& fonts) {
        // Bold counts 1 and italic 2, so the header's style is stored as 3.
        QFont chosen(QStringLiteral("DejaVu Serif"), 10);
        chosen.setBold(true);
        chosen.setItalic(true);
        static_cast<QFontDialog&>(fonts).setCurrentFont(chosen);
    });
    QTest::mouseClick(dialog->btnHeaderFont, Qt::LeftButton);
    AnswerNextModal([](QDialog& fonts) {
        QFont chosen(QStringLiteral("WenQuanYi Zen Hei"), 12);
        // The underline is not stored: the body font's style is expected to be 0.
        chosen.setUnderline(true);
        static_cast<QFontDialog&>(fonts).setCurrentFont(chosen);
    });
    QTest::mouseClick(dialog->btnFont, Qt::LeftButton);
    AnswerNextModal([](QDialog& colours) {
        // Stored in BGR order, with blue in the highest byte: 0xA4A0A0 is 10789024.
        static_cast<QColorDialog&>(colours).setCurrentColor(QColor(0xA0, 0xA0, 0xA4));
    });
    QTest::mouseClick(dialog->btn1, Qt::LeftButton);
    ToggleItem(*dialog, 1); // the fee column, 0 wide, shown again at 64
    ToggleItem(*dialog, 2); // the price column hidden
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), 1);
    // Covers chosen and untouched entries together. Choosing the body font also stores its sample
    // colour, so FontColor changes from clBlack to #0000ff, while BgColor keeps its name. RowHight
    // grows from 19 to 22 with the larger font. The column without a header gets no section at
    // all.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"Common", "HeaderFontSize", "10"},
        {"Common", "HeaderFontStyle", "3"},
        {"Common", "FontStyle", "0"},
        {"Common", "FontSize", "12"},
        {"Common", "RowHight", "22"},
        {"Common", "FontColor", "#0000ff"},
        {"Common", "HeaderBackGround", "10789024"},
        {"Common", "BgColor", "clWhite"}, // not chosen: as the grid had it
        {"RealNo", "Width", "80"},
        {"FareFee", "Width", "64"},
        {"RealPrice", "Width", "0"},
        {"Hidden", "Width", "<absent>"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Style("QueryBusin.ini", e.section, e.key), QString::fromLatin1(e.value))
            << e.section << "." << e.key;
    // This grid shows neither status colours nor quote options, so OK must not add their keys to
    // MyTrade.ini.
    EXPECT_EQ(Trade("EntrustStatusColor", "ColorAllOver"), QStringLiteral("<absent>"));
    EXPECT_EQ(Trade("PriceLink", "UseQuotationNet"), QStringLiteral("<absent>"));
}

// The grid's look may not come back through the samples exactly (a font in pixels, a
// header colour the file does not hold): what the user did not touch stays as it is.
TEST_F(GridStyleDialog, TickingOneFieldChangesThatFieldsWidthAndNothingElse) {
    auto grid =
        Grid("AdvGridEntrust",
             {{"EntrustNo", "委托号", 61}, {"EntrustPrice", "委托价格", 53}, {"Hedge", "套保", 0}});
    constexpr char kBefore[] = "[Common]\r\n"
                               "HeaderFont=Tahoma\r\n"
                               "HeaderFontSize=-1\r\n"
                               "HeaderFontColor=clBlack\r\n"
                               "Font=Tahoma\r\n"
                               "FontSize=-1\r\n"
                               "FontColor=clBlack\r\n"
                               "BgColor=clWhite\r\n"
                               "RowHight=19\r\n"
                               "[EntrustNo]\r\n"
                               "Width=61\r\n"
                               "Index=0\r\n"
                               "[EntrustPrice]\r\n"
                               "Width=53\r\n"
                               "Index=1\r\n"
                               "[Hedge]\r\n"
                               "Width=0\r\n";
    WriteStyle("Entrust.ini", kBefore);
    QFont pixels(QStringLiteral("Tahoma"));
    // A font sized in pixels reports a point size of -1, the value the file holds. Neither the
    // fonts nor the row height may be rewritten from such a sample.
    pixels.setPixelSize(12);
    auto dialog = Open(grid.get(), pixels, pixels);
    ToggleItem(*dialog, 2);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    QByteArray after = kBefore;
    // The expected file is the old one with a single value replaced: Hedge goes from 0 to 64 and
    // gains no Index key. Comparing bytes also catches entries that were added or moved.
    after.replace("[Hedge]\r\nWidth=0", "[Hedge]\r\nWidth=64");
    EXPECT_EQ(StyleBytes("Entrust.ini"), after);
}

// Cancel leaves the file as the opener wrote it.
TEST_F(GridStyleDialog, CancelWritesNothing) {
    auto grid =
        Grid("AdvGridQueryBusin",
             {{"RealNo", "成交编号", 80}, {"FareFee", "手续费", 0}, {"RealPrice", "成交价", 70}});
    WriteStyle("QueryBusin.ini", kBusinStyle);
    const QFont nine(QStringLiteral("Tahoma"), 9);
    auto dialog = Open(grid.get(), nine, nine);
    // Makes a change that OK would store, so that Cancel has something to throw away.
    ToggleItem(*dialog, 0);
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(StyleBytes("QueryBusin.ini"), QByteArray(kBusinStyle));
}

TEST_F(GridStyleDialog, TheEntrustGridsStatusColoursShowOnTheStatusFieldAndAreStored) {
    auto grid = Grid("AdvGridQueryEntrust", {{"EntrustNo", "委托号", 60}, {"Status", "状态", 60}});
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("style")));
    // Gives a width to EntrustNo and none to Status. The grid itself has Status 60 wide, so the
    // tick checked below follows the file and not the grid.
    IniFile(QDir(folder.path()).filePath(QStringLiteral("style/QueryEntrust.ini")))
        .writeInteger(QStringLiteral("EntrustNo"), QStringLiteral("Width"), 60);
    const QFont font(QStringLiteral("Tahoma"), 9);
    auto dialog = Open(grid.get(), font, font);
    TfrmGridStyleConfig::StatusColors colors;
    // Entry 9 is the one stored as ColorAllOver: green 128 gives 128 * 256 = 32768. The rest are
    // black and are stored as 0.
    colors.fill(Qt::black);
    colors[9] = QColor(0, 128, 0);
    dialog->SetStatusColors(colors);
    // The status column had no width in the file: it starts unticked.
    EXPECT_EQ(dialog->chklstFiledSelect->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog->CbbEntrustStatusColor->count(), TfrmGridStyleConfig::kStatusCount);
    EXPECT_FALSE(dialog->CbbEntrustStatusColor->isVisible());
    QListWidget* list = dialog->chklstFiledSelect;
    // The colour list appears while the status field is the current row and goes away when another
    // row is chosen. No tick is needed for that.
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
    // Built by hand instead of with Open, because the quote options have to be set before the
    // dialog is shown.
    auto dialog =
        std::make_unique<TfrmGridStyleConfig>([](const QColor& color) { return color.name(); });
    dialog->LoadFromGrid(grid.get(), false);
    dialog->SetDemoStyle(font, Qt::black, Qt::gray, font, Qt::black, Qt::white);
    dialog->SetAccountFolder(folder.path());
    dialog->SetQuoteOptions(true, false);
    dialog->show();
    ASSERT_TRUE(dialog->chkUseHQGrid->isVisible());
    EXPECT_TRUE(dialog->chkUseHQGrid->isChecked());
    // The options start as on and off, and one click on each swaps them, so 0 and 1 are expected.
    // Starting with different values also shows that the two are not mixed up.
    QTest::mouseClick(dialog->chkUseHQGrid, Qt::LeftButton);
    QTest::mouseClick(dialog->chkUseHQFlash, Qt::LeftButton);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(Trade("PriceLink", "UseQuotationNet"), QStringLiteral("0"));
    EXPECT_EQ(Trade("PriceLink", "UseHQFlash"), QStringLiteral("1"));
    EXPECT_EQ(Trade("EntrustStatusColor", "ColorAllOver"), QStringLiteral("<absent>"));
}

} // namespace
