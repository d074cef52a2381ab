/*
 * Checks message popups that stack next to the taskbar, slide in, wait and slide out. A simulated
 * desktop gives the free area and the taskbar rectangle, and the component derives from them the
 * edge, the side and the place of each popup. The tests call the tick methods themselves instead
 * of waiting for timers, so every position can be computed. The component keeps a list and a count
 * of open popups, which decide where the next one goes and when there is no room left.
 */
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "TQnFuMsgHint.h"
#include "TfrmQnMsgHint.h"

namespace {

// A 1024 x 768 screen with a 30-pixel taskbar on the given edge.
PopupDesktop desktopWithTaskbar(int edge) {
    switch (edge) {
    case TQnFuMsgHint::EdgeLeft:
        return {QRect(30, 0, 994, 768), QRect(0, 0, 30, 768)};
    case TQnFuMsgHint::EdgeTop:
        return {QRect(0, 30, 1024, 738), QRect(0, 0, 1024, 30)};
    case TQnFuMsgHint::EdgeRight:
        return {QRect(0, 0, 994, 768), QRect(994, 0, 30, 768)};
    default:
        // The free area stays 768 high with the bar below it, so the lowest popup has its top at
        // 645, the same as with a taskbar at the side.
        return {QRect(0, 0, 1024, 768), QRect(0, 768, 1024, 30)};
    }
}

// A full slide takes 14 ticks on a bottom taskbar; the limit of 100 makes a popup that stays in
// this phase fail its test instead of hanging it.
void runUntilShown(TfrmQnMsgHint* popup) {
    for (int i = 0; i < 100 && popup->phase() == TfrmQnMsgHint::Phase::SlidingIn; ++i)
        popup->scrollTick();
}

// Closed popups wait for a deferred delete, which no event loop carries out here.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MessagePopup : public ::testing::Test {
protected:
    // The edge is captured by value, as the source is called after this method has returned.
    // Calling it again in mid-test acts as a moved taskbar.
    void useEdge(int edge) {
        hint->setDesktopSource([edge] { return desktopWithTaskbar(edge); });
    }
    // Gives null when the component refuses a popup; otherwise the newest one, which is last in
    // the list.
    TfrmQnMsgHint* popupText(const QString& text) {
        hint->Text = text;
        if (!hint->Popup())
            return nullptr;
        return hint->popups().back();
    }
    // The component goes first, so that deletes it leaves behind are carried out before the next
    // test.
    void TearDown() override {
        hint.reset();
        flushDeletes();
    }
    std::unique_ptr<TQnFuMsgHint> hint = std::make_unique<TQnFuMsgHint>();
};

TEST(MessagePopupEdge, TaskbarRectangleGivesItsEdge) {
    struct Row {
        std::optional<QRect> bar;
        int edge;
    };
    // A bar of zero height at the bottom still counts as the bottom edge; only a missing rectangle
    // gives the unknown one.
    const Row rows[] = {
        {QRect(0, 0, 30, 768), TQnFuMsgHint::EdgeLeft},
        {QRect(0, 0, 1024, 30), TQnFuMsgHint::EdgeTop},
        {QRect(994, 0, 30, 768), TQnFuMsgHint::EdgeRight},
        {QRect(0, 738, 1024, 30), TQnFuMsgHint::EdgeBottom},
        {QRect(0, 768, 1024, 0), TQnFuMsgHint::EdgeBottom},
        {std::nullopt, TQnFuMsgHint::EdgeUnknown},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TQnFuMsgHint::taskbarEdgeOf(row.bar), row.edge);
}

TEST_F(MessagePopup, StacksUpwardFromABottomTaskbarUntilTheScreenIsFull) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    // The lowest top is 768 - 121 - 2 = 645, and each further popup sits 121 + 2 = 123 higher. The
    // sixth reaches 30; a seventh would start at -93 and is refused.
    const int expectedTops[] = {645, 522, 399, 276, 153, 30};
    for (int top : expectedTops) {
        TfrmQnMsgHint* popup = popupText("0消息");
        ASSERT_NE(popup, nullptr);
        runUntilShown(popup);
        EXPECT_EQ(popup->placedRect(), QRect(1024 - 205 - 16, top, 205, 121));
    }
    EXPECT_EQ(hint->openCount(), 6);
    EXPECT_FALSE(hint->Popup());
    EXPECT_EQ(hint->openCount(), 6);
    EXPECT_EQ(hint->popups().size(), 6u);
}

TEST_F(MessagePopup, StacksDownwardFromATopTaskbar) {
    useEdge(TQnFuMsgHint::EdgeTop);
    // The first top is the bar's 30 pixels plus a gap of 2; the next ones follow 123 apart.
    for (int top : {32, 155, 278}) {
        TfrmQnMsgHint* popup = popupText("0x");
        ASSERT_NE(popup, nullptr);
        runUntilShown(popup);
        EXPECT_EQ(popup->placedRect(), QRect(1024 - 205 - 16, top, 205, 121));
    }
}

TEST_F(MessagePopup, LeftTaskbarPutsPopupsAtTheLeft) {
    useEdge(TQnFuMsgHint::EdgeLeft);
    TfrmQnMsgHint* popup = popupText("0x");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->placedRect(), QRect(30 + 16, 645, 1, 121));
    runUntilShown(popup);
    EXPECT_EQ(popup->placedRect(), QRect(30 + 16, 645, 205, 121));
}

TEST_F(MessagePopup, RightTaskbarSlidesInLeftward) {
    useEdge(TQnFuMsgHint::EdgeRight);
    TfrmQnMsgHint* popup = popupText("0x");
    ASSERT_NE(popup, nullptr);
    // The right edge stays fixed while the popup widens, so the left edge moves back by the same
    // amount: width 1, then 10 after one tick, and 205 at the end.
    const int right = 994 - 16;
    EXPECT_EQ(popup->placedRect(), QRect(right - 1, 645, 1, 121));
    popup->scrollTick();
    EXPECT_EQ(popup->placedRect(), QRect(right - 10, 645, 10, 121));
    runUntilShown(popup);
    EXPECT_EQ(popup->placedRect(), QRect(right - 205, 645, 205, 121));
}

TEST_F(MessagePopup, ClosingAllStartsAgainAtTheBottom) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(popupText("0x"), nullptr);
    for (TfrmQnMsgHint* popup : hint->popups())
        popup->closePopup();
    // The count falls on closing and does not wait for the objects to be deleted.
    EXPECT_EQ(hint->openCount(), 0);
    flushDeletes();
    TfrmQnMsgHint* popup = popupText("0x");
    ASSERT_NE(popup, nullptr);
    runUntilShown(popup);
    EXPECT_EQ(popup->placedRect().top(), 645);
}

TEST_F(MessagePopup, MovedTaskbarRestartsTheCount) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    ASSERT_NE(popupText("0x"), nullptr);
    ASSERT_NE(popupText("0x"), nullptr);
    useEdge(TQnFuMsgHint::EdgeTop);
    TfrmQnMsgHint* popup = popupText("0x");
    ASSERT_NE(popup, nullptr);
    // The two popups at the bottom were not closed, yet they no longer count: a new edge starts a
    // new stack.
    EXPECT_EQ(hint->openCount(), 1);
    runUntilShown(popup);
    EXPECT_EQ(popup->placedRect().top(), 32);
}

TEST_F(MessagePopup, LifeOfOnePopupOnABottomTaskbar) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    TfrmQnMsgHint* popup = popupText("0x");
    ASSERT_NE(popup, nullptr);
    // Only the lowest row is there at first; the bottom edge stays put while the popup grows
    // upward.
    EXPECT_EQ(popup->placedRect(), QRect(803, 645 + 120, 205, 1));
    int slideTicks = 0;
    while (popup->phase() == TfrmQnMsgHint::Phase::SlidingIn) {
        popup->scrollTick();
        ++slideTicks;
    }
    // Each tick adds 9 pixels: 13 of them give 1 + 13 * 9 = 118, and the 14th stops at the full
    // 121.
    EXPECT_EQ(slideTicks, 14);
    EXPECT_EQ(popup->exitInterval(), 7000);
    popup->exitTick();
    EXPECT_EQ(popup->phase(), TfrmQnMsgHint::Phase::SlidingOut);
    // Going out also takes 9 pixels a tick, leaving 121 - 13 * 9 = 4; the next tick closes the
    // popup and removes it from the list.
    for (int i = 0; i < 13; ++i)
        popup->scrollDownTick();
    EXPECT_EQ(popup->placedRect(), QRect(803, 645 + 117, 205, 4));
    EXPECT_EQ(hint->openCount(), 1);
    popup->scrollDownTick();
    EXPECT_EQ(hint->openCount(), 0);
    EXPECT_TRUE(hint->popups().empty());
}

TEST_F(MessagePopup, ClickClosesAtOnce) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    TfrmQnMsgHint* popup = popupText("0x");
    ASSERT_NE(popup, nullptr);
    const QPointF at(3, 3);
    QMouseEvent up(QEvent::MouseButtonRelease, at, popup->mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    // The release alone closes it, even though it is still sliding in.
    QApplication::sendEvent(popup, &up);
    EXPECT_EQ(hint->openCount(), 0);
}

TEST_F(MessagePopup, ColourCodeAndMessageLine) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    hint->Title = "期货网上交易提示：";
    TfrmQnMsgHint* popup = popupText("2停牌");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shownMessage(), "新消息:停牌...");
    EXPECT_EQ(popup->shownTitle(), "期货网上交易提示：");
    const QImage& image = popup->gradient();
    ASSERT_EQ(image.height(), 121);
    EXPECT_EQ(QColor(image.pixel(10, 0)), QColor(255, 0, 0));
    // The colour runs from the start colour towards white by row / 121: in row 60 green and blue
    // are 255 * 60 / 121 = 126. The last row, 120, gives 252 and so stops just short of white.
    EXPECT_EQ(QColor(image.pixel(10, 60)), QColor(255, 0 + 255 * 60 / 121, 255 * 60 / 121));
    EXPECT_EQ(QColor(image.pixel(10, 120)), QColor(255, 252, 252));
}

// Only 1 and 2 have colours of their own; any other first character tested, and empty text, gives
// the default.
TEST(MessagePopupText, StartColourByFirstCharacter) {
    EXPECT_EQ(TQnFuMsgHint::startColourOf("1x"), QColor(255, 204, 51));
    EXPECT_EQ(TQnFuMsgHint::startColourOf("2x"), QColor(255, 0, 0));
    EXPECT_EQ(TQnFuMsgHint::startColourOf("0x"), QColor(153, 204, 255));
    EXPECT_EQ(TQnFuMsgHint::startColourOf("7x"), QColor(153, 204, 255));
    EXPECT_EQ(TQnFuMsgHint::startColourOf("Ax"), QColor(153, 204, 255));
    EXPECT_EQ(TQnFuMsgHint::startColourOf(""), QColor(153, 204, 255));
}

// The first character is the colour code and is dropped, at most ten of the rest are kept, and
// blanks at both ends go. The dots are added even when nothing remains.
TEST(MessagePopupText, MessageLineKeepsTenCharactersTrimmed) {
    EXPECT_EQ(TfrmQnMsgHint::messageLine("012345678901234"), "新消息:1234567890...");
    EXPECT_EQ(TfrmQnMsgHint::messageLine("1  今日休市  "), "新消息:今日休市...");
    EXPECT_EQ(TfrmQnMsgHint::messageLine("1"), "新消息:...");
}

TEST_F(MessagePopup, FlashBlinksUntilStopped) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    QWidget owner;
    auto* picture = new QLabel(&owner);
    hint->SetFlashImg(picture);
    EXPECT_FALSE(hint->isFlashing());
    ASSERT_NE(popupText("0x"), nullptr);
    EXPECT_TRUE(hint->isFlashing());
    hint->flashTick();
    // The owner is not shown, so isVisible would be false throughout; isHidden follows the
    // picture's own state.
    EXPECT_TRUE(picture->isHidden());
    hint->flashTick();
    EXPECT_FALSE(picture->isHidden());
    // This third tick hides the picture again, so that StopFlash has to bring it back.
    hint->flashTick();
    hint->StopFlash();
    EXPECT_FALSE(hint->isFlashing());
    EXPECT_FALSE(picture->isHidden());
}

TEST_F(MessagePopup, ComponentTakesItsOpenPopupsAlong) {
    useEdge(TQnFuMsgHint::EdgeBottom);
    QPointer<TfrmQnMsgHint> popup = popupText("0x");
    ASSERT_FALSE(popup.isNull());
    hint.reset();
    // The pointer clears itself when the popup is destroyed. No deferred deletes are run in
    // between, so the component must destroy its popups at once.
    EXPECT_TRUE(popup.isNull());
}

} // namespace
