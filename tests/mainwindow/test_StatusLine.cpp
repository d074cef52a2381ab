/*
 * Drives a StatusLine by hand and reads back its labels, colours, tips, boxes and log entries. The
 * fixture is itself the host the line calls, so the link state and the wish for error boxes are
 * plain flags, and log and window requests end up in vectors. A manual clock and a scripted
 * message box service replace the real ones, and ticks are called directly, so no test waits for
 * real time to age a message. Tests that type, click through QTest or measure the layout show the
 * window first.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "ControlTag.h"
#include "EventPump.h"
#include "LanguageFolder.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StatusLine.h"
#include "TMoveLabel.h"
#include "TQnFuMsgHint.h"
#include "uTranslation.h"

namespace {

// Passes itself to StatusLine as its host. The answers to BothLinksUp() and ShowErrorMsg() come
// from members a test can flip between calls, and what the status line logs or opens is kept in
// call order.
class StatusLineTest : public ::testing::Test, public IStatusLineHost {
protected:
    bool BothLinksUp() const override { return linksUp; }
    bool ShowErrorMsg() const override { return showErrorMsg; }
    void WriteLog(int kind, const QString& text) override {
        logged.push_back(QString::number(kind) + ":" + text);
    }
    void OpenEntrustLog() override { opened.push_back("log"); }
    void OpenSystemMessages(int kind) override { opened.push_back("msg" + QString::number(kind)); }
    void ChangeSite() override { opened.push_back("site"); }

    QColor colorOf(const QLabel* line) const { return line->palette().color(QPalette::WindowText); }
    void setClock(QTime time) { clock->setNow(QDateTime(QDate(2026, 12, 14), time)); }

    // Members are built in this order and destroyed in reverse: both services are in place before
    // StatusLine's constructor runs and remain until it is gone, and the window it is given
    // outlives it.
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    bool linksUp = true;
    bool showErrorMsg = false;
    std::vector<QString> logged;
    std::vector<QString> opened;
    QWidget window;
    StatusLine status{&window, *this};
};

TEST_F(StatusLineTest, ClockShowsLocalTimeUntilAnOffsetCame) {
    setClock(QTime(10, 0, 0));
    status.ExchangeClockTick();
    EXPECT_EQ(status.pnlExchTime()->text(), "10:00:00");
    clock->advance(200);
    status.ExchangeClockTick();
    EXPECT_EQ(status.pnlExchTime()->text(), "10:00:00");
}

TEST_F(StatusLineTest, ExchangeClocksTakeTurnsEverySecondWithTheirOffsets) {
    setClock(QTime(10, 0, 0));
    // This tick, before any offset came, puts up the plain local time; the loop finds it unchanged
    // through tick 4.
    status.ExchangeClockTick();
    // Offsets are milliseconds added to the local time: 1500 gives 10:00:01 with the half second
    // cut off, -60000 gives 09:59:00, and minus eleven hours wraps to 23:00:00. The clock stands
    // still meanwhile, so changes of text come from the turns alone.
    status.Clocks().SetOffset(1, 1500);
    status.Clocks().SetOffset(2, -60000);
    status.Clocks().SetOffset(3, 3600000);
    status.Clocks().SetOffset(4, -11 * 3600000); // before midnight of the exchange's day
    status.Clocks().SetOffset(5, 1);             // no such exchange
    std::vector<QString> shown;
    for (int tick = 1; tick <= 25; ++tick) {
        status.ExchangeClockTick();
        // Repeats are dropped, leaving the order of the turns. After the fourth exchange the first
        // comes round again, which shows that offset 5 got no turn.
        if (shown.empty() || shown.back() != status.pnlExchTime()->text())
            shown.push_back(status.pnlExchTime()->text());
        if (tick < 5) {
            EXPECT_EQ(status.pnlExchTime()->text(), "10:00:00") << tick;
        }
    }
    EXPECT_EQ(shown, (std::vector<QString>{"10:00:00", "郑州时间：10:00:01", "大连时间：09:59:00",
                                           "上海时间：11:00:00", "中金时间：23:00:00",
                                           "郑州时间：10:00:01"}));
}

TEST_F(StatusLineTest, HintIsClearedAtTheFiftiethTickAndANewHintRestartsTheCount) {
    status.ShowEntrustHint(0, QStringLiteral("委托指令已发出！"));
    EXPECT_EQ(status.pnlEntrustHint()->text(), QStringLiteral("委托指令已发出！"));
    EXPECT_EQ(colorOf(status.pnlEntrustHint()), QColor(0, 128, 0));
    EXPECT_EQ(ControlTag::hint(status.pnlEntrustHint()), QStringLiteral("委托指令已发出！"));
    // 29 ticks age the first hint. The second then gets 49 ticks of its own and must still show;
    // had the count run on, it would have reached 50 at the 21st of them and cleared the line.
    for (int tick = 1; tick < 30; ++tick)
        status.EntrustHintTick();
    status.ShowEntrustHint(-1, QStringLiteral("价格超出涨跌停"));
    EXPECT_EQ(colorOf(status.pnlEntrustHint()), QColor(255, 0, 0));
    for (int tick = 1; tick < StatusLine::HintLifeTicks; ++tick)
        status.EntrustHintTick();
    EXPECT_EQ(status.pnlEntrustHint()->text(), QStringLiteral("价格超出涨跌停"));
    status.EntrustHintTick();
    EXPECT_TRUE(status.pnlEntrustHint()->text().isEmpty());
    // Both hints are logged as kind 1, whatever kind they were shown with, and clearing the line
    // adds no entry.
    EXPECT_EQ(logged, (std::vector<QString>{QStringLiteral("1:委托指令已发出！"),
                                            QStringLiteral("1:价格超出涨跌停")}));
}

TEST_F(StatusLineTest, HintErrorsGoToABoxWithShowErrorMsgAndEmptyHintsDoNothing) {
    showErrorMsg = true;
    // A text of blanks leaves no box and no log entry: the counts below come from the second call
    // alone. That one is logged although its box takes the place of the line.
    status.ShowEntrustHint(0, QStringLiteral("   "));
    status.ShowEntrustHint(-1, QStringLiteral("资金不足"));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("错误提示:"));
    EXPECT_EQ(boxes->shown()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(status.pnlEntrustHint()->text().isEmpty());
    EXPECT_EQ(logged, std::vector<QString>{QStringLiteral("1:资金不足")});
}

TEST_F(StatusLineTest, ReturnMessageColoursOrBoxes) {
    struct Case {
        bool linksUp;
        bool showErrorMsg;
        int kind;
        const char* text;
        bool box;
        QColor color;
    };
    // A box needs kind 0, a text that isn't blank, both links up and the wish for boxes; otherwise
    // the text goes to the line. Row order matters: the clock stands still, so the red text of the
    // third row would hold back the success in the last one if the blank fourth row had not
    // cleared it.
    const Case cases[] = {
        {true, true, 0, "委托失败", true, {}},
        {false, true, 0, "链路断开", false, QColor(255, 0, 0)},
        {true, false, 0, "委托失败", false, QColor(255, 0, 0)},
        {true, true, 0, "  ", false, QColor(255, 0, 0)},
        {true, true, 1, "查询成功", false, QColor(Qt::black)},
    };
    for (const Case& c : cases) {
        linksUp = c.linksUp;
        showErrorMsg = c.showErrorMsg;
        // A marker that shows whether a boxed message left the line alone.
        status.pnlReturnMsg()->setText(QStringLiteral("before"));
        const std::size_t boxesBefore = boxes->shown().size();
        status.ShowReturnMessage(c.kind, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes->shown().size() - boxesBefore, c.box ? 1u : 0u) << c.text;
        if (c.box) {
            EXPECT_EQ(boxes->shown().back().title, QStringLiteral("错误信息"));
            EXPECT_EQ(status.pnlReturnMsg()->text(), "before");
            continue;
        }
        EXPECT_EQ(status.pnlReturnMsg()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(ControlTag::hint(status.pnlReturnMsg()), QString::fromUtf8(c.text));
        EXPECT_EQ(colorOf(status.pnlReturnMsg()), c.color) << c.text;
    }
}

// The answers of the program's own queries come within a second of a refusal: their
// successes leave it standing for ten seconds, until the user presses a key or a mouse
// button (asking for a query takes one); an error or a cleared line replaces it at once.
TEST_F(StatusLineTest, ARefusalStandsAgainstSuccessesUntilTheUserActsOrTenSecondsPass) {
    auto* edit = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString refusal = QStringLiteral("委托价格必须大于或等于触发价格！");
    const QString success = QStringLiteral("『查资金』返回成功！");
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        const char* then; // shown after the success
    };
    // The limit itself counts as over: after 9,900 ms the refusal still stands, after exactly
    // 10,000 ms the success shows.
    const Case cases[] = {
        {"nothing for 9.9 s", [&] { clock->advance(StatusLine::ErrorStandsMs - 100); }, "refusal"},
        {"10 s", [&] { clock->advance(StatusLine::ErrorStandsMs); }, "success"},
        {"a key", [&] { QTest::keyClick(edit, Qt::Key_A); }, "success"},
        {"a click", [&] { QTest::mouseClick(edit, Qt::LeftButton); }, "success"},
        {"a key the program sends itself",
         [&] {
             // An event passed to sendEvent is not marked spontaneous, unlike QTest's simulated
             // input, so this press doesn't count as the user's and the refusal stays.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QApplication::sendEvent(edit, &press);
         },
         "refusal"},
        {"the pointer passing", [&] { QTest::mouseMove(edit); }, "refusal"},
    };
    for (const Case& c : cases) {
        status.ShowReturnMessage(0, refusal);
        c.meanwhile();
        status.ShowReturnMessage(1, success);
        const QString expected = QString::fromUtf8(c.then) == u"refusal" ? refusal : success;
        EXPECT_EQ(status.pnlReturnMsg()->text(), expected) << c.what;
        EXPECT_EQ(ControlTag::hint(status.pnlReturnMsg()), expected) << c.what;
        EXPECT_EQ(colorOf(status.pnlReturnMsg()),
                  expected == refusal ? QColor(255, 0, 0) : QColor(Qt::black))
            << c.what;
        // Clearing ends the refusal's hold, so nothing of this row carries over to the next.
        status.ShowReturnMessage(0, QString());
    }

    // The clock isn't moved here: a second error takes the line at once, and after clearing, a
    // success shows without waiting.
    status.ShowReturnMessage(0, refusal);
    status.ShowReturnMessage(0, QStringLiteral("委托价格超出涨跌停价！"));
    EXPECT_EQ(status.pnlReturnMsg()->text(), QStringLiteral("委托价格超出涨跌停价！"));
    status.ShowReturnMessage(0, QString());
    status.ShowReturnMessage(1, success);
    EXPECT_EQ(status.pnlReturnMsg()->text(), success);
}

// An order of unknown fate or a follow-up given up stands on the hint line past a hint's
// life, beside the others of its kind, until the user presses a key or a mouse button;
// the latest other text shows after them. Then the line ages and gives way as any hint.
TEST_F(StatusLineTest, AStandingHintStaysUntilTheUserActs) {
    auto* edit = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString unknown = QStringLiteral("委托状态未知(交易服务器连接中断)：撤单改价的新委托");
    const QString givenUp = QStringLiteral("[市价反手|方式1]等待平仓委托状态超时，发送新委托取消");
    const QString refusal = QStringLiteral("委托失败");
    const QString notice = QStringLiteral("委托号：[1002] 撤单成功");
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool stands;
    };
    const Case cases[] = {
        {"a key the program sends itself",
         [&] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QApplication::sendEvent(edit, &press);
         },
         true},
        {"the pointer passing", [&] { QTest::mouseMove(edit); }, true},
        {"a key", [&] { QTest::keyClick(edit, Qt::Key_A); }, false},
        {"a click", [&] { QTest::mouseClick(edit, Qt::LeftButton); }, false},
    };
    // Standing texts come first in the order they arrived, then the latest other one. The notice
    // shown between them is gone, as the refusal took its place.
    const QString standing =
        unknown + QStringLiteral("  ") + givenUp + QStringLiteral("  ") + refusal;
    // Expected while the line is still unread: a new notice replaces the refusal at the end and
    // leaves both standing texts.
    const QString later = unknown + QStringLiteral("  ") + givenUp + QStringLiteral("  ") + notice;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        status.ShowStandingHint(unknown);
        status.ShowEntrustHint(0, notice);
        status.ShowStandingHint(givenUp);
        status.ShowEntrustHint(-1, refusal);
        // Twice a hint's life passes, yet nothing may age away, not even the ordinary refusal at
        // the end.
        for (int tick = 0; tick < 2 * StatusLine::HintLifeTicks; ++tick)
            status.EntrustHintTick();
        EXPECT_EQ(status.pnlEntrustHint()->text(), standing);
        EXPECT_EQ(colorOf(status.pnlEntrustHint()), QColor(255, 0, 0));
        EXPECT_EQ(status.pnlEntrustHint()->toolTip(),
                  QStringList({unknown, givenUp, refusal}).join(QLatin1Char('\n')));
        // Texts are logged once on arrival; neither the joined line nor the ticks add entries.
        EXPECT_EQ(logged, (std::vector<QString>{"1:" + unknown, "1:" + notice, "1:" + givenUp,
                                                "1:" + refusal}));
        c.meanwhile();
        status.ShowEntrustHint(0, notice);
        // After the key or click the new notice drops all three texts. Without one it takes just
        // the refusal's place.
        EXPECT_EQ(status.pnlEntrustHint()->text(), c.stands ? later : notice);
        // One life is enough to empty a line that was read; an unread one keeps even its plain
        // notice.
        for (int tick = 0; tick < StatusLine::HintLifeTicks; ++tick)
            status.EntrustHintTick();
        EXPECT_EQ(status.pnlEntrustHint()->text(), c.stands ? later : QString());
        // Read at last: the next case starts from an empty line.
        QTest::keyClick(edit, Qt::Key_A);
        for (int tick = 0; tick < StatusLine::HintLifeTicks; ++tick)
            status.EntrustHintTick();
        EXPECT_TRUE(status.pnlEntrustHint()->text().isEmpty());
    }
}

// With error boxes asked for, each such text comes in its box, which stays until closed.
TEST_F(StatusLineTest, AStandingHintComesInABoxWhenTheAccountAsksForThem) {
    showErrorMsg = true;
    status.ShowStandingHint(QStringLiteral("委托状态未知(交易服务器未应答)"));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("委托状态未知(交易服务器未应答)"));
    EXPECT_EQ(boxes->shown()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(status.pnlEntrustHint()->text().isEmpty());
    // Had the boxed text also been kept standing on the line, it would come before this notice,
    // joined by two spaces.
    status.ShowEntrustHint(0, QStringLiteral("委托号：[1002] 撤单成功"));
    EXPECT_EQ(status.pnlEntrustHint()->text(), QStringLiteral("委托号：[1002] 撤单成功"));
}

// What is said of the links stands as a refusal does against the successes of the
// queries the program sends by itself; the news that a link is back replaces what was
// said of a link's fault, but not a refusal that came since.
TEST_F(StatusLineTest, NewsOfALinkBackReplacesItsFaultAndStandsAgainstSuccesses) {
    linksUp = false;
    struct Step {
        bool link; // said of the links
        int kind;
        const char* text;
    };
    const Step tradeDown{true, 0, "与交易服务器通信中断，正在尝试重连..."};
    const Step pushDown{true, 0, "与主推服务器通信中断，正在尝试重连..."};
    const Step switchFailed{true, 0, "切换服务器失败!"};
    const Step tradeBack{true, 1, "与交易服务器重新建立连接成功！"};
    const Step pushBack{true, 1, "与主推服务器重新建立连接成功！"};
    const Step querySuccess{false, 1, "『查委托』返回成功！"};
    const Step refusal{false, 0, "帐单尚未确认！"};
    // The clock doesn't move during these rows, so the outcome rests on order alone. One link's
    // return replaces the other link's fault too: after both drops, the trade link's return is
    // what shows. It then holds against a query's success, though its own kind is 1 as well.
    const struct {
        const char* what;
        std::vector<Step> steps;
        const Step& shown;
    } cases[] = {
        {"the drop, then the link back", {tradeDown, tradeBack}, tradeBack},
        {"the drop, then the program's own query", {tradeDown, querySuccess}, tradeDown},
        {"the link back, then the refresh's answer",
         {tradeDown, tradeBack, querySuccess},
         tradeBack},
        {"both drops, one link back", {tradeDown, pushDown, tradeBack}, tradeBack},
        {"a failed switch, then the links back", {switchFailed, tradeBack, pushBack}, pushBack},
        {"a refusal since the drop, then the link back", {tradeDown, refusal, tradeBack}, refusal},
        {"the link back, then a refusal", {tradeBack, refusal}, refusal},
    };
    for (const auto& c : cases) {
        // Ends what the previous row left standing. The last row, for one, opens with a link's
        // return, which the refusal left by the row before would keep off the line.
        status.ShowReturnMessage(0, QString());
        for (const Step& step : c.steps) {
            if (step.link)
                status.ShowLinkMessage(step.kind, QString::fromUtf8(step.text));
            else
                status.ShowReturnMessage(step.kind, QString::fromUtf8(step.text));
        }
        EXPECT_EQ(status.pnlReturnMsg()->text(), QString::fromUtf8(c.shown.text)) << c.what;
        EXPECT_EQ(colorOf(status.pnlReturnMsg()),
                  c.shown.kind == 0 ? QColor(255, 0, 0) : QColor(Qt::black))
            << c.what;
    }
    // Read, or ten seconds on: the successes show again.
    clock->advance(StatusLine::ErrorStandsMs);
    status.ShowReturnMessage(1, QString::fromUtf8(querySuccess.text));
    EXPECT_EQ(status.pnlReturnMsg()->text(), QString::fromUtf8(querySuccess.text));
}

// Laid out across the window's width beside the site, clock and moving hint, the bar keeps
// to its one line for a long refusal too: the line ends in an ellipsis before the site and
// holds the whole text in its tip.
TEST_F(StatusLineTest, ALongMessageKeepsToTheBarsOneLineWholeInItsTip) {
    // The stretch takes the spare height, so the bar gets the height it asks for and growth for a
    // second line would show.
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(status.pnlBottom());
    status.SetSiteName(QStringLiteral("peer"));
    status.pnlExchTime()->setText(QStringLiteral("大连时间：10:00:00"));
    window.resize(1024, 300);
    window.show();
    ElidedLabel* line = status.pnlReturnMsg();
    QWidget* bar = status.pnlBottom();
    status.ShowReturnMessage(0, QStringLiteral("『查资金』返回成功！"));
    // Layout settles through events. Waiting until the short text shows whole at the bar's normal
    // height gives a settled start, so what follows is due to the long refusal.
    EXPECT_TRUE(pumpEventsUntil([&] {
        return line->shownText() == line->text() && bar->height() == StatusLine::BarHeight;
    })) << bar->height();
    const QString refusal =
        QStringLiteral("代理委托下单成功！委托批号：501 代理委托下单失败：80002："
                       "客户在该交易所没有交易编码，80003：客户可用资金不足，不能开仓");
    // If the refusal fitted, the ellipsis check below would prove nothing; its width depends on
    // the font, so it is measured first.
    ASSERT_GT(line->fontMetrics().horizontalAdvance(refusal), line->width()) << "one line is short";
    status.ShowReturnMessage(0, refusal);
    // A changed size hint asks for a new layout through a posted LayoutRequest. Delivering it now
    // lets a bar that wants to grow do so before its height is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), StatusLine::BarHeight);
    EXPECT_LE(line->height(), StatusLine::BarHeight);
    // U+2026 is the single ellipsis character. shownText() gives the text as cut to the width,
    // while the tip keeps the full one.
    EXPECT_TRUE(line->shownText().endsWith(QChar(0x2026))) << line->shownText().toStdString();
    EXPECT_EQ(line->toolTip(), refusal);
    EXPECT_LE(line->geometry().right(), status.pnlChangeSite()->geometry().left());
}

// On the main window's default 800 px the message line takes what the site, the clock and
// the moving hint's own width leave: a batch's message with the start of its refusal reads.
TEST_F(StatusLineTest, TheMessageLineTakesTheRoomTheOtherPanelsLeave) {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(status.pnlBottom());
    status.SetSiteName(QStringLiteral("peer"));
    status.pnlExchTime()->setText(QStringLiteral("CFFEX time: 05:15:03"));
    window.resize(800, 300);
    window.show();
    ElidedLabel* line = status.pnlReturnMsg();
    const QString placed = QStringLiteral("Agent order placed! Batch number: 501 Agent order");
    status.ShowReturnMessage(0, placed);
    // A resize may take effect later, so the widths are judged once the window really has its 800
    // px.
    EXPECT_TRUE(pumpEventsUntil([&] { return line->width() > 0 && window.width() == 800; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QWidget* moving = status.pnlMoveHint();
    // The moving hint is held to its minimum, which leaves the spare width to the message line;
    // the text then fits without an ellipsis.
    EXPECT_EQ(moving->width(), moving->minimumWidth());
    EXPECT_GT(line->width(), moving->width());
    EXPECT_EQ(line->shownText(), placed) << line->width();
}

TEST_F(StatusLineTest, MoreThanFiftyOneSystemMessagesTakeSeveralTicks) {
    // The first tick takes messages 0 to 50, which makes 51, the second the remaining 9, and the
    // third finds nothing left.
    for (int i = 0; i < 60; ++i)
        status.QueueSystemMessage(QStringLiteral("1消息") + QString::number(i));
    status.MessagePopupTick();
    EXPECT_EQ(status.MessagePopup().FlashImg(), status.imgSysMsg());
    ASSERT_EQ(logged.size(), 51u);
    // The leading 1 is cut off for the log, which gets kind 2, but the popup's Text keeps it.
    EXPECT_EQ(logged.front(), QStringLiteral("2:消息0"));
    EXPECT_EQ(logged.back(), QStringLiteral("2:消息50"));
    status.MessagePopupTick();
    ASSERT_EQ(logged.size(), 60u);
    EXPECT_EQ(logged.back(), QStringLiteral("2:消息59"));
    EXPECT_EQ(status.MessagePopup().Text, QStringLiteral("1消息59"));
    status.MessagePopupTick();
    EXPECT_EQ(logged.size(), 60u);
}

TEST_F(StatusLineTest, DoubleClicksOpenTheirWindows) {
    for (QWidget* target :
         {static_cast<QWidget*>(status.pnlEntrustHint()), static_cast<QWidget*>(status.imgSysMsg()),
          static_cast<QWidget*>(status.pnlChangeSite())}) {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent runs the handlers before it returns, so the list of opened windows is complete
        // after the loop without pumping events.
        QApplication::sendEvent(target, &click);
    }
    EXPECT_EQ(opened, (std::vector<QString>{"log", "msg1", "site"}));
}

TEST_F(StatusLineTest, MovingHintRunsOnlyWithText) {
    // A child widget counts as visible just when its ancestors are shown as well, so the window
    // must come first for the isVisible() check.
    window.show();
    status.StartMoveHint(QStringLiteral("  "));
    // Blank text doesn't even create the label, so code that asks for MoveLabel() must expect
    // null.
    EXPECT_EQ(status.MoveLabel(), nullptr);
    status.StartMoveHint(QStringLiteral("欢迎使用"));
    ASSERT_NE(status.MoveLabel(), nullptr);
    EXPECT_EQ(status.MoveLabel()->parentWidget(), status.pnlMoveHint());
    EXPECT_EQ(status.MoveLabel()->Caption(), QStringLiteral("欢迎使用"));
    EXPECT_TRUE(status.MoveLabel()->isRunning());
    EXPECT_TRUE(status.MoveLabel()->isVisible()) << "the notice is on screen";
    status.SetSiteName(QStringLiteral("电信站点"));
    EXPECT_EQ(status.pnlChangeSite()->text(), QStringLiteral("电信站点"));
}

// In English every text the status line sets itself reads in English, as do the
// window's lines and hints that it shows; a Chinese character left is a missing row.
class EnglishStatusLine : public LanguageFolder, public IStatusLineHost {
protected:
    // With links up and boxes asked for, the error hint below comes in a box whose title can be
    // read. The other host calls do nothing, as their effects aren't looked at here.
    bool BothLinksUp() const override { return true; }
    bool ShowErrorMsg() const override { return true; }
    void WriteLog(int, const QString&) override {}
    void OpenEntrustLog() override {}
    void OpenSystemMessages(int) override {}
    void ChangeSite() override {}
};

TEST_F(EnglishStatusLine, ItsOwnTextsAndTheWindowsLinesReadInEnglish) {
    // The language is set before the status line exists, because its hints, tip and popup title
    // are already in place when the constructor returns and are read right after.
    prepare(1033, true);
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    QWidget window;
    StatusLine status(&window, *this);
    EXPECT_EQ(ControlTag::hint(status.pnlChangeSite()),
              QStringLiteral("Double-click to change site"));
    EXPECT_EQ(status.pnlChangeSite()->toolTip(), QStringLiteral("Double-click to change site"));
    EXPECT_EQ(ControlTag::hint(status.imgSysMsg()), QStringLiteral("Personal messages"));
    EXPECT_EQ(status.MessagePopup().Title, QStringLiteral("Futures trading notice:"));

    status.ShowEntrustHint(-1, QStringLiteral("Insufficient funds"));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Error: "));

    clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    for (int exchange = 1; exchange <= 4; ++exchange)
        status.Clocks().SetOffset(exchange, 0);
    std::vector<QString> titles;
    for (int tick = 1; tick <= 20; ++tick) {
        status.ExchangeClockTick();
        const QString shown = status.pnlExchTime()->text();
        // All offsets came before the first tick, so no plain local time is expected ahead of the
        // titles. A panel still empty is skipped, and repeats collapse to one entry.
        if (!shown.isEmpty() && (titles.empty() || titles.back() != shown))
            titles.push_back(shown);
    }
    EXPECT_EQ(titles, (std::vector<QString>{"Zhengzhou time: 10:00:00", "Dalian time: 10:00:00",
                                            "Shanghai time: 10:00:00", "CFFEX time: 10:00:00"}));

    // The login site's greeting on the moving hint line; a notice of the broker's own words
    // stays as it came.
    window.show();
    status.StartMoveHint(QStringLiteral("欢迎使用"));
    ASSERT_NE(status.MoveLabel(), nullptr);
    EXPECT_EQ(status.MoveLabel()->Caption(), QStringLiteral("Welcome"));
    status.StartMoveHint(QStringLiteral("明日休市"));
    EXPECT_EQ(status.MoveLabel()->Caption(), QStringLiteral("明日休市"));

    // The window's link-drop lines on the status line and its hints at showing.
    for (const char* text :
         {"与交易服务器通信中断，正在尝试重连...", "与主推服务器通信中断，正在尝试重连...",
          "主推网络通讯", "交易网络通讯", "普通委托", "迷你委托", "代理委托", "通用委托"}) {
        const QString english = TransText(QString::fromUtf8(text), '0');
        // Units from U+3000 up take in Chinese characters, their punctuation such as 。 and
        // full-width forms such as ， (U+FF0C), so a half-translated text fails too. The ellipsis
        // U+2026 lies below and passes.
        EXPECT_FALSE(std::any_of(english.begin(), english.end(), [](QChar c) {
            return c.unicode() >= 0x3000;
        })) << text;
    }
}

} // namespace
