/*
 * Tests the order log viewer on log files written into a temporary account folder for the manual
 * clock's day. The viewer opens on the newest page of at most 100 lines; the tests click its link
 * labels and read the memo, the page labels and the message boxes. A log must be on disk before
 * the viewer is shown, or be picked up later by a refresh. The file lines are encoded with
 * TToolKit, and the memo shows them decoded.
 */
#include <algorithm>
#include <vector>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "ClockService.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "ProgramLanguage.h"
#include "QueryDialogTest.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TToolKit.h"
#include "TfrmLogView.h"
#include "uTranslation.h"

namespace {

const QDate kToday(2026, 1, 5); // the manual clock's day

class OrderLogViewer : public QueryDialogTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        // Opening a file for writing creates the file but not its folder, so WriteLog needs this
        // one to exist.
        ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("Log")));
        viewer = std::make_unique<TfrmLogView>();
        viewer->setAccountFolder(scratch.path());
    }

    // For kToday the path is Log/MyEntrust20260105.log under the account folder. WriteOnly
    // truncates, so a second call for the same day replaces the log instead of adding to it. The
    // file is closed, and its bytes flushed, when the function returns.
    void WriteLog(const QDate& day, const QByteArray& bytes) const {
        QFile file(QDir(scratch.path())
                       .filePath(QStringLiteral("Log/MyEntrust") +
                                 day.toString(QStringLiteral("yyyyMMdd")) +
                                 QStringLiteral(".log")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Lines are numbered from 1, so the first and last line shown tell which part of the log a
    // page holds.
    static QByteArray Entries(int count) {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += QByteArray::fromStdString(TToolKit::EncodeText("委托 " + std::to_string(i))) +
                     "\r\n";
        return bytes;
    }

    QStringList Shown() const {
        const QString text = viewer->memo()->toPlainText();
        // Splitting an empty text would give a list with one empty string, and an empty memo would
        // count as one line.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    void ClickLink(const char* name) {
        auto* link = viewer->findChild<QLabel*>(QString::fromLatin1(name));
        // A failed assertion leaves only this helper; the calling test runs on, with the failure
        // recorded.
        ASSERT_NE(link, nullptr) << name;
        QTest::mouseClick(link, Qt::LeftButton);
    }

    // Declared before the viewer, so the folder is removed only after the viewer has been
    // destroyed.
    QTemporaryDir scratch;
    std::unique_ptr<TfrmLogView> viewer;
};

TEST_F(OrderLogViewer, OpensOnTheNewestPageAndPagesByHundred) {
    // 250 lines make pages of 100, 100 and 50; the viewer opens on the third, which holds 201 to
    // 250.
    WriteLog(kToday, Entries(250));
    viewer->show();
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_EQ(viewer->totalLabel()->text(), QStringLiteral("共3页"));
    EXPECT_EQ(viewer->currentLabel()->text(), QStringLiteral("当前第3页"));
    QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 50);
    EXPECT_EQ(shown.first(), QStringLiteral("委托 201"));
    EXPECT_EQ(shown.last(), QStringLiteral("委托 250"));

    // On the last page both links only report; their two texts differ, and the order of the boxes
    // is the order of the clicks.
    ClickLink("lblPageDn");
    ClickLink("lblLastPage");
    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("没有下一页了"),
                                             QStringLiteral("当前已是尾页")}));
    EXPECT_EQ(boxes->shown()[0].icon, MessageIcon::Information);
    ClickLink("lblFirstPage");
    shown = Shown();
    ASSERT_EQ(shown.size(), 100);
    EXPECT_EQ(shown.first(), QStringLiteral("委托 1"));
    EXPECT_EQ(shown.last(), QStringLiteral("委托 100"));
    EXPECT_EQ(viewer->currentLabel()->text(), QStringLiteral("当前第1页"));
    ClickLink("lblPageDn");
    EXPECT_EQ(Shown().first(), QStringLiteral("委托 101"));
    ClickLink("lblPageUp");
    EXPECT_EQ(viewer->currentPage(), 1);
}

// Every line starts with its time; lines wider than the memo must not leave the page
// scrolled sideways, at the opening, after a refresh or on any page.
TEST_F(OrderLogViewer, LongLinesShowFromTheirTimeOnEveryPage) {
    QByteArray bytes;
    for (int i = 1; i <= 150; ++i) {
        // The seconds run from 10 to 59 and stay two digits wide: i = 49 gives 59, i = 50 gives
        // 10. The 120 letters make the line wider than the memo, and 150 lines fill two pages.
        const std::string line = "10:31:" + std::to_string(10 + i % 50) +
                                 " 123 ->委托单:m2501|编码:" + std::string(120, 'x') + "|" +
                                 std::to_string(i);
        bytes += QByteArray::fromStdString(TToolKit::EncodeText(line)) + "\r\n";
    }
    WriteLog(kToday, bytes);
    viewer->resize(500, 300);
    viewer->show();
    // The scroll ranges depend on the real layout, so the window has to be on screen before they
    // are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    QScrollBar* across = viewer->memo()->horizontalScrollBar();
    QScrollBar* down = viewer->memo()->verticalScrollBar();
    const auto atLeftAndBottom = [&](const char* when) {
        // Without a sideways range the value would be 0 in any case and the next check would prove
        // nothing.
        ASSERT_GT(across->maximum(), 0) << when << ": the lines are wider than the memo";
        EXPECT_EQ(across->value(), 0) << when;
        EXPECT_EQ(down->value(), down->maximum()) << when;
    };
    atLeftAndBottom("opened");
    QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("btnRefresh")),
                      Qt::LeftButton);
    atLeftAndBottom("refreshed");
    ClickLink("lblFirstPage");
    // The first page starts at its top, while the last page, at opening, after a refresh or
    // through its link, shows its bottom.
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(down->value(), 0);
    ClickLink("lblLastPage");
    atLeftAndBottom("last page");
}

TEST_F(OrderLogViewer, AFullSinglePageHasNoFurtherPage) {
    // Exactly 100 lines is the boundary: the page count must be 1, not 2 with an empty second
    // page, so all four links have nowhere to go and the full page stays.
    WriteLog(kToday, Entries(100));
    viewer->show();
    for (const char* link : {"lblPageDn", "lblPageUp", "lblFirstPage", "lblLastPage"})
        ClickLink(link);
    EXPECT_EQ(Texts(), (std::vector<QString>{
                           QStringLiteral("没有下一页了"), QStringLiteral("没有上一页了"),
                           QStringLiteral("当前已是首页"), QStringLiteral("当前已是尾页")}));
    EXPECT_EQ(Shown().size(), 100);
}

TEST_F(OrderLogViewer, ADayWithoutALogShowsNothingAndRefreshReadsNewEntries) {
    WriteLog(kToday, Entries(3));
    viewer->show();
    // Changing the date reads that day at once. With no file there are 0 pages, the current page
    // reads 0 too, and the next-page link is refused as on a last page.
    viewer->datePicker()->setDate(kToday.addDays(-1));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(viewer->totalLabel()->text(), QStringLiteral("共0页"));
    EXPECT_EQ(viewer->currentLabel()->text(), QStringLiteral("当前第0页"));
    ClickLink("lblPageDn");
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("没有下一页了")});

    // The date goes back before the file is rewritten, so the fourth line can come only from the
    // refresh button.
    viewer->datePicker()->setDate(kToday);
    WriteLog(kToday, Entries(4));
    QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("btnRefresh")),
                      Qt::LeftButton);
    EXPECT_EQ(Shown().size(), 4);
}

TEST_F(OrderLogViewer, ClosingShowsTodayAgainAtTheNextOpening) {
    viewer->show();
    // The date is already reset when close returns, not first at the next show.
    viewer->datePicker()->setDate(kToday.addDays(-3));
    viewer->close();
    EXPECT_EQ(viewer->datePicker()->date(), kToday);
}

TEST_F(OrderLogViewer, DamagedLinesReadAsOneUnreadableLineEach) {
    // Each damaged line must become one placeholder line, neither dropped nor merged, so that the
    // sound lines around it keep their places: six lines in, six lines out.
    const QByteArray good = QByteArray::fromStdString(TToolKit::EncodeText("委托指令已发出"));
    QByteArray bytes;
    bytes += good + "\r\n";
    bytes += good.left(good.size() - 1) + "\r\n"; // odd: cut inside a letter pair
    // The length is given because a QByteArray made from a plain C string would end at the first
    // zero.
    bytes += QByteArray("AB\0\0CD", 6) + "\r\n";  // zeros of a crashed write
    bytes += "ZZZZ\r\n";                          // pairs above 255
    bytes += good.left(good.size() - 2) + "\r\n"; // cut inside a two-byte character
    // A missing line end alone is no damage: the text is complete and is shown as usual.
    bytes += good;                                // half-written: no line end
    WriteLog(kToday, bytes);
    viewer->show();
    const QString unreadable = TfrmLogView::unreadableLine();
    EXPECT_EQ(Shown(), (QStringList{"委托指令已发出", unreadable, unreadable, unreadable,
                                    unreadable, "委托指令已发出"}));
}

// The pager reads as a phrase of the interface language, left to right: Chinese keeps its
// two counts as they stand, English reads "Page 1 of 3" with one blank between its words.
TEST_F(OrderLogViewer, ThePagerReadsInTheInterfaceLanguage) {
    const struct {
        int language;
        const char* pager;
    } cases[] = {{2052, "共3页 当前第1页"}, {1033, "Page 1 of 3"}};
    WriteLog(kToday, Entries(250));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QTemporaryDir program;
        ASSERT_TRUE(program.isValid());
        // Order matters: the program folder is set first, then the language setting and the
        // library are put there and loaded, and only then is the viewer built.
        AppPaths::setProgramFolder(program.path());
        writeClientLanguage(program.path(), c.language);
        ASSERT_TRUE(linkEnglishLibrary(program.path()));
        LoadLanguageLibrary();
        viewer = std::make_unique<TfrmLogView>();
        viewer->setAccountFolder(scratch.path());
        viewer->show();
        // With 250 lines the viewer opens on page 3, so this click brings it to the page 1 that
        // both expected texts name.
        ClickLink("lblFirstPage");
        // Which count stands on the left depends on the language, so the labels are put in screen
        // order before their texts are joined.
        std::vector<QLabel*> counts{viewer->totalLabel(), viewer->currentLabel()};
        std::sort(counts.begin(), counts.end(),
                  [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
        EXPECT_EQ(counts[0]->text() + QLatin1Char(' ') + counts[1]->text(),
                  QString::fromUtf8(c.pager));
        if (c.language == 1033) {
            const QFontMetrics metrics = counts[0]->fontMetrics();
            // Distance between the two label starts less the width of the left text: the blank a
            // reader sees, which may differ from one space by a pixel.
            const int gap =
                counts[1]->x() - counts[0]->x() - metrics.horizontalAdvance(counts[0]->text());
            EXPECT_NEAR(gap, metrics.horizontalAdvance(QLatin1Char(' ')), 1);
        }
        // The viewer goes before the library it was built with is freed, and the program folder is
        // cleared so the next language starts afresh.
        viewer.reset();
        FreeLanguageLibrary();
        AppPaths::setProgramFolder(QString());
    }
}

} // namespace
