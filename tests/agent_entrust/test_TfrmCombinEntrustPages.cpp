/*
 * Runs the agent window directly, without the plug-in exports, and checks its settings, page keys,
 * colours and column widths. Each test works in a temporary program folder: it writes ini files
 * there, opens the window, acts through HostCommand or real key and mouse events, and reads back
 * the widgets or the files. Settings have to be written before Open or be followed by a
 * ReloadSettings command. FreePlugin comes before the window is destroyed, and tests about stored
 * widths read the style files only after that.
 */
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AgentLibrary.h"
#include "AppPaths.h"
#include "IniFile.h"
#include "LanguageLibraryScope.h"
#include "PluginHostCodes.h"
#include "PluginUserInfo.h"
#include "ProgramLanguage.h"
#include "StringGrid.h"
#include "TDLLInitParam.h"
#include "TfrmCombinEntrust.h"
#include "uTranslation.h"

namespace {

// A key pressed wherever the focus is, as the user presses it.
void Press(QWidget* window, Qt::Key key) {
    // A key sent to the window itself would miss handling that depends on the focused widget; the
    // window is only the fallback when nothing has the focus.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key);
}

// The right edge of a column's title dragged to the right, as the user widens it.
void DragTitleEdge(StringGrid& grid, int column, int by) {
    QHeaderView* header = grid.horizontalHeader();
    // The last pixel that belongs to the column, in viewport coordinates: a column at 100 that is
    // 60 wide gives 100 + 60 - 1 = 159. The header starts a resize only when pressed close to an
    // edge.
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const QPoint from(edge, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    // The pointer travels in two steps, half way and then to the end, with the button held. The
    // width changes by the distance from the press, so pressing one pixel inside the edge still
    // adds exactly the amount asked for.
    QTest::mouseMove(header->viewport(), from + QPoint(by / 2, 0));
    QTest::mouseMove(header->viewport(), from + QPoint(by, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(by, 0));
}

// A file that cannot be opened reads as empty, so two equal results say something only if the file
// is known to exist.
QByteArray CombinRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TfrmCombinEntrustPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        // Copies the five digits without a terminator, which works because user is
        // zero-initialised and the rest of the field stays zero.
        std::memcpy(user.fundAccount, "80008", 5);
        // settings has no initialiser of its own, so it is cleared here. The list has to be set
        // afterwards, or the clearing would wipe the pointer again.
        std::memset(&settings, 0, sizeof settings);
        settings.ContractList = &contracts;
        // Made in advance because some tests write MyTrade.ini before the window is opened.
        QDir(folder.path()).mkpath(QStringLiteral("80008"));
        // Only the code of each call is kept, which is enough to see what was asked for or
        // reported. The lambda refers to the fixture, so the library must not call it after the
        // test.
        library.RegisterSendCall(
            [this](const void*, std::intptr_t, int code, int) { sent.push_back(code); });
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // The records go in before InitPlugin, which depends on them: the account names the folder
    // from which the settings are read.
    std::unique_ptr<TfrmCombinEntrust> Open() {
        auto window = std::make_unique<TfrmCombinEntrust>(library);
        window->SetHostRecords(&user, &settings);
        window->InitPlugin();
        return window;
    }

    // What the client verification does once every client is checked.
    static void Verified(TfrmCombinEntrust& window) {
        QTabWidget* pages = window.pgczx;
        // tsPreEntrust is left alone, since its tab depends on the UsePreEntrust setting and not
        // on the verification.
        for (QWidget* page : {window.tsEntrust, window.tsQuery, window.tsConfig})
            pages->setTabVisible(pages->indexOf(page), true);
        pages->setTabVisible(pages->indexOf(window.tsCheckID), false);
    }

    QString MyTrade() const { return folder.filePath(QStringLiteral("80008/MyTrade.ini")); }

    QTemporaryDir folder;
    PluginUserInfo user{};
    TDLLInitParam settings;
    QStringList contracts;
    std::vector<int> sent;
    AgentLibrary library; // outlives the windows of a test
};

TEST_F(TfrmCombinEntrustPagesTest, FirstOpeningCreatesTheSettingsFromTheDefaults) {
    // The first opening finds no MyTrade.ini and builds it from this file. The relative Windows
    // path res\\sound\\ok.wav is stored as the program folder plus res/sound/ok.wav.
    IniFile defaults(folder.filePath(QStringLiteral("Default.ini")));
    defaults.writeString(QStringLiteral("Param"), QStringLiteral("EntrustOKSound"),
                         QStringLiteral("res\\sound\\ok.wav"));
    defaults.writeInteger(QStringLiteral("Param"), QStringLiteral("UsePreEntrust"), 1);
    auto window = Open();
    const IniFile created(MyTrade());
    const QString prefix = folder.path() + QLatin1Char('/');
    EXPECT_EQ(created.readString(QStringLiteral("Param"), QStringLiteral("EntrustOKSound")),
              prefix + QStringLiteral("res/sound/ok.wav"));
    // WithDrawSound is missing from the defaults file, so the value comes from the program's own
    // default and gets the same folder in front.
    EXPECT_EQ(created.readString(QStringLiteral("Param"), QStringLiteral("WithDrawSound")),
              prefix + QStringLiteral("res/sound/撤单成功.WAV"));
    EXPECT_TRUE(window->TradeSettings().UsePreEntrust);
    EXPECT_TRUE(window->pgczx->isTabVisible(window->pgczx->indexOf(window->tsPreEntrust)));
    EXPECT_TRUE(window->TradeSettings().UPDOWNTAB) << "a missing key takes its default";

    // The paths in the file are complete by now. If a reload put the folder in front again, they
    // would grow each time and the bytes would differ.
    const QByteArray first = CombinRaw(MyTrade());
    window->HostCommand(nullptr, 0, PluginCommand::ReloadSettings, 0);
    EXPECT_EQ(CombinRaw(MyTrade()), first) << "a second load changes nothing in the file";
    window->FreePlugin();
}

// With neither a defaults file nor a settings file nothing is created and options read as off.
// This differs from a file that merely lacks a key: there UPDOWNTAB is on, as the test above
// shows.
TEST_F(TfrmCombinEntrustPagesTest, WithoutAnyFileEveryOptionStaysOff) {
    auto window = Open();
    EXPECT_FALSE(QFile::exists(MyTrade()));
    EXPECT_FALSE(window->TradeSettings().UPDOWNTAB);
    EXPECT_FALSE(window->TradeSettings().DlClickWithDrawShowMessageBox);
    window->FreePlugin();
}

TEST_F(TfrmCombinEntrustPagesTest, SettingsConflictsAndTheCloseTodayItem) {
    IniFile ini(MyTrade());
    // This option and UseQuickMode exclude each other. When both are set, quick mode gives way,
    // and the 0 is written back to the file so that the conflict is gone at the next start.
    ini.writeInteger(QStringLiteral("Param"), QStringLiteral("UseHexlune"), 1);
    ini.writeInteger(QStringLiteral("Param"), QStringLiteral("UseQuickMode"), 1);
    ini.writeInteger(QStringLiteral("Param"), QStringLiteral("OpenDropTodayAndHis"), 1);
    ini.writeInteger(QStringLiteral("Param"), QStringLiteral("ProxyAsk"), 1);
    auto window = Open();
    EXPECT_FALSE(window->TradeSettings().UseQuickMode);
    // The fallback 9 tells a stored 0 from a missing key.
    EXPECT_EQ(
        IniFile(MyTrade()).readInteger(QStringLiteral("Param"), QStringLiteral("UseQuickMode"), 9),
        0);
    EXPECT_TRUE(window->chkShowDetail->isChecked());

    QComboBox* kp = window->cbbEntrustKP;
    EXPECT_EQ(kp->count(), 2) << "the item joins only a Shanghai list";
    // This entry is what makes the list a Shanghai one. It brings the count from 2 to 3, and the
    // reload then appends the combined item as the fourth, at index 3.
    kp->addItem(QStringLiteral("4 平今仓"));
    window->HostCommand(nullptr, 0, PluginCommand::ReloadSettings, 0);
    ASSERT_EQ(kp->count(), 4);
    EXPECT_EQ(kp->itemText(3), QStringLiteral("6 平今+平仓"));
    window->HostCommand(nullptr, 0, PluginCommand::ReloadSettings, 0);
    EXPECT_EQ(kp->count(), 4) << "never twice";

    // Selects the very item that the next reload removes, to see where the selection goes.
    kp->setCurrentIndex(3);
    IniFile(MyTrade()).writeInteger(QStringLiteral("Param"), QStringLiteral("OpenDropTodayAndHis"),
                                    0);
    window->HostCommand(nullptr, 0, PluginCommand::ReloadSettings, 0);
    EXPECT_EQ(kp->count(), 3);
    // The selected index 3 no longer exists after the removal, so the selection falls back to
    // index 1 instead of being left empty.
    EXPECT_EQ(kp->currentIndex(), 1);
    window->FreePlugin();
}

TEST_F(TfrmCombinEntrustPagesTest, StatusColours) {
    // The lowest byte of the number is red, the next one green. 65535 is 0x00FFFF, so red and
    // green are 255 and blue is 0, which is yellow; read the other way round it would be cyan.
    IniFile(MyTrade()).writeInteger(QStringLiteral("EntrustStatusColor"),
                                    QStringLiteral("ColorAllOver"), 65535);
    auto window = Open();
    // The file holds no key for this status or for the third one below, so both show the colours
    // used without a setting.
    EXPECT_EQ(window->StatusColour(QStringLiteral("已撤")), QColor(255, 0, 0));
    EXPECT_EQ(window->StatusColour(QStringLiteral("已成")), QColor(255, 255, 0));
    EXPECT_EQ(window->StatusColour(QStringLiteral("撤单")), QColor(0, 0, 0));
    window->FreePlugin();
}

TEST_F(TfrmCombinEntrustPagesTest, PageKeysWorkOnlyOnceVerifiedAndWithThePanelAtHome) {
    auto window = Open();
    window->resize(945, 448);
    window->show();
    window->activateWindow();
    // Key presses go to the focused widget, and there is one only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->pgczx->setFocus();

    Press(window.get(), Qt::Key_F3);
    EXPECT_EQ(window->pgczx->currentWidget(), window->tsCheckID) << "identity page still shown";

    Verified(*window);
    window->pgczx->setCurrentWidget(window->tsConfig);
    // Forgets the requests made while opening, so a 1511 found below must come from the key press.
    sent.clear();
    Press(window.get(), Qt::Key_F3);
    EXPECT_EQ(window->pgczx->currentWidget(), window->tsEntrust) << "a hidden menu item's key";
    EXPECT_TRUE(window->pnlCombine->isVisible());
    EXPECT_NE(std::find(sent.begin(), sent.end(), 1511), sent.end()) << "the batches are asked for";
    // The keys are in the batch grid, whose menu items act on its batches.
    EXPECT_EQ(QApplication::focusWidget(), window->AdvGridEntrust);
    EXPECT_TRUE(window->mniNCancelModi->isVisible());

    Press(window.get(), Qt::Key_F4);
    EXPECT_EQ(window->pgczx->currentWidget(), window->tsQuery);
    EXPECT_FALSE(window->pnlCombine->isVisible());

    QWidget mini;
    // HostCommand expects the address of the host's window variable, hence the extra pointer.
    QWidget* miniAddress = &mini;
    window->HostCommand(&miniAddress, 0, PluginCommand::MoveOrderPanel, 0);
    // Keeps the key press inside this window, so that the panel being away is the one reason why
    // F3 does nothing.
    window->pgczx->setFocus();
    Press(window.get(), Qt::Key_F3);
    EXPECT_EQ(window->pgczx->currentWidget(), window->tsQuery)
        << "the panel sits in the host's window";
    // mini is destroyed before the window and would take the panel with it, so the panel has to be
    // moved back first.
    window->HostCommand(&miniAddress, 0, PluginCommand::MoveOrderPanel, 1);
    EXPECT_TRUE(window->EntryPanelInOwnPlace());
    window->FreePlugin();
}

TEST_F(TfrmCombinEntrustPagesTest, ColumnWidthsOutliveTheWindow) {
    // Declared outside the block, because the values measured in the first window are compared
    // with the second one after the first is gone.
    int headerPixels = 0;
    int cellPixels = 0;
    int dragged = 0;
    {
        auto window = Open();
        window->resize(945, 448);
        window->show();
        // The drag needs a header that is laid out and shown, otherwise its positions would not be
        // those the mouse events hit.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Verified(*window);
        window->pgczx->setCurrentWidget(window->tsQuery);
        StringGrid* grid = window->AdvGridQryEntrust;
        const int column = grid->columnByName(QStringLiteral("ContractCode"));
        QHeaderView* header = grid->horizontalHeader();
        // The expected width is taken before the drag, and the check after it makes sure the drag
        // worked, so a later mismatch points to saving or loading.
        dragged = grid->columnWidthOf(column) + 40;
        DragTitleEdge(*grid, column, 40);
        ASSERT_EQ(grid->columnWidthOf(column), dragged);
        headerPixels = QFontInfo(header->font()).pixelSize();
        cellPixels = QFontInfo(grid->font()).pixelSize();
        window->FreePlugin();
    }
    const IniFile style(folder.filePath(QStringLiteral("80008/style/link/QryEntrust.ini")));
    // The fallback 0 matches none of the expected values, so a key that was not written fails the
    // check.
    EXPECT_EQ(style.readInteger(QStringLiteral("ContractCode"), QStringLiteral("Width"), 0),
              dragged);
    // The window's fonts are sized in pixels; the file keeps points.
    EXPECT_EQ(style.readInteger(QStringLiteral("Common"), QStringLiteral("HeaderFontSize"), 0), 9);
    // Points are pixels times 72 divided by the resolution; for example, 12 pixels at 96 dots per
    // inch make 9 points.
    EXPECT_EQ(style.readInteger(QStringLiteral("Common"), QStringLiteral("FontSize"), 0), 9);
    EXPECT_TRUE(
        QFile::exists(folder.filePath(QStringLiteral("80008/style/link/EntrustDetailWidth.ini"))));

    // The next start shows the grid as it was left, in the same fonts.
    auto again = Open();
    StringGrid* grid = again->AdvGridQryEntrust;
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName(QStringLiteral("ContractCode"))), dragged);
    // A column nobody touched keeps its first width, so loading the file must not spread the
    // dragged width to others.
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName(QStringLiteral("EntrustNo"))), 50);
    // Pixels are compared with pixels here: a size saved in points but loaded as pixels would make
    // the text smaller with every start.
    EXPECT_EQ(QFontInfo(grid->horizontalHeader()->font()).pixelSize(), headerPixels);
    const int contract = grid->columnByName(QStringLiteral("ContractCode"));
    // After loading, the column carries a font of its own, which must have the same pixel size as
    // the grid's font before.
    ASSERT_TRUE(grid->column(contract).font.has_value());
    EXPECT_EQ(QFontInfo(*grid->column(contract).font).pixelSize(), cellPixels);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 19);
    again->FreePlugin();
}

// The style files hold the widths the program chose for the Chinese titles when the user
// switches to English: the grids choose again for the English titles, and a width the user
// dragged stays.
TEST_F(TfrmCombinEntrustPagesTest, FirstWidthsFollowTheLanguageAndDraggedOnesStay) {
    // The assertion inside returns from this lambda only, so the test itself goes on after a
    // failure.
    const auto show = [](TfrmCombinEntrust& window) {
        window.resize(945, 448);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Verified(window);
        window.pgczx->setCurrentWidget(window.tsQuery);
    };
    const QString draggedName = QStringLiteral("ContractCode");
    int dragged = 0;
    {
        auto window = Open();
        show(*window);
        StringGrid* grid = window->AdvGridQryEntrust;
        const int column = grid->columnByName(draggedName);
        dragged = grid->columnWidthOf(column) + 40;
        DragTitleEdge(*grid, column, 40);
        ASSERT_EQ(grid->columnWidthOf(column), dragged);
        window->FreePlugin();
    }

    // The language changes only after the first window is closed, so the style files still hold
    // the widths chosen for the Chinese titles.
    writeClientLanguage(folder.path(), 1033);
    ASSERT_TRUE(linkEnglishLibrary(folder.path()));
    const LanguageLibraryScope language;
    ASSERT_EQ(LType(), 1033);
    auto window = Open();
    show(*window);
    int columnsSeen = 0;
    for (StringGrid* grid :
         {window->AdvGridEntrust, window->AdvGridEntrustDetail, window->AdvGridQryEntrust,
          window->AdvGridQueryBusin, window->AdvGridQueryHold}) {
        const QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics metrics(header->font());
        // The space the style keeps free on each side of a title, asked from the header itself
        // because it varies with the style.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QString title = grid->headerText(column);
            const int width = grid->columnWidthOf(column);
            // Columns without a title or with no width show nothing that could be cut off.
            if (title.isEmpty() || width <= 0)
                continue;
            ++columnsSeen;
            // The dragged column is checked for its exact width only; whether the English title
            // fits does not matter there, since the user's choice wins.
            if (grid == window->AdvGridQryEntrust && grid->column(column).name == draggedName) {
                EXPECT_EQ(width, dragged) << "the user's width stays";
                continue;
            }
            // A title 60 pixels wide with a margin of 4 needs 60 + 2 * 4 = 68 pixels.
            EXPECT_LE(metrics.horizontalAdvance(title) + 2 * margin, width)
                << grid->objectName().toStdString() << "."
                << grid->column(column).name.toStdString() << " \"" << title.toStdString() << "\"";
        }
    }
    // Keeps the test from passing without having checked anything, for example if the columns were
    // hidden or had no titles.
    EXPECT_GT(columnsSeen, 30);
    window->FreePlugin();
}

// The test above looks at titles, this one at cell contents: typical texts have to fit into the
// widths chosen at the first opening, when no style file exists yet.
TEST_F(TfrmCombinEntrustPagesTest, FirstWidthsHoldTheContractsAndSidesTheyShow) {
    auto window = Open();
    const struct {
        StringGrid* grid;
        const char* column;
        const char* text;
    } cases[] = {
        {window->AdvGridEntrust, "EntrustCode", "IF2501"},
        {window->AdvGridEntrust, "EntrustBS", "买入"},
        {window->AdvGridEntrust, "EntrustKP", "平今"},
        {window->AdvGridEntrust, "BatchNo", "501"},
        {window->AdvGridQryEntrust, "ContractCode", "IF2501"},
        {window->AdvGridQryEntrust, "EntrustBS", "卖出"},
        {window->AdvGridQueryBusin, "ContractCode", "cu2501"},
        {window->AdvGridQueryHold, "ContractCode", "m2501"},
    };
    for (const auto& c : cases) {
        StringGrid& grid = *c.grid;
        // What a cell leaves for its text: the grid line and the style's margins either side.
        const int margins =
            1 + 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        // With a focus frame margin of 2 the sum above is 1 + 2 * (2 + 1) = 7, so a column 50
        // pixels wide leaves 43 for its text.
        const int width = grid.columnWidthOf(grid.columnByName(QString::fromLatin1(c.column)));
        // The comparison is strict, so at least one pixel has to remain beside the text.
        EXPECT_GT(width - margins,
                  QFontMetrics(grid.font()).horizontalAdvance(QString::fromUtf8(c.text)))
            << grid.objectName().toStdString() << " " << c.column << " " << c.text;
    }
    window->FreePlugin();
}

} // namespace

namespace {

TEST_F(TfrmCombinEntrustPagesTest, ASettingsCopyThatFailsOnReloadIsReportedNotThrown) {
    // Opened while no Default.ini exists, so no MyTrade.ini is created and the reload has to try
    // the copy again.
    auto window = Open();
    // A defaults "file" that cannot be copied.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Default.ini")));
    // Drops the calls made while opening, because the check below expects the error line to be the
    // only call.
    sent.clear();
    EXPECT_NO_THROW(window->HostCommand(nullptr, 0, PluginCommand::ReloadSettings, 0));
    EXPECT_EQ(sent, std::vector<int>{PluginService::MessageLineError});
    // The failed copy must not leave a settings file behind, as the next start would take it for
    // the user's own.
    EXPECT_FALSE(QFileInfo(MyTrade()).isFile());
    window->FreePlugin();
}

} // namespace
