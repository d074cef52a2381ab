// The order panel's boxes as a keyboard user meets them in the logged-in main window at its
// default size: the box the cursor stands in looks different from the boxes it does not,
// whichever key brought it there.
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "TfrmMain.h"

namespace {

struct FocusKey {
    const char* name;
    Qt::Key key;
};

std::ostream& operator<<(std::ostream& out, const FocusKey& c) {
    return out << c.name;
}

class OrderPanelFocusWithPeer : public PeerLoginTest,
                                public ::testing::WithParamInterface<FocusKey> {
protected:
    static QImage Look(QWidget& widget) {
        QCoreApplication::processEvents();
        return widget.grab().toImage();
    }
};

TEST_P(OrderPanelFocusWithPeer, TheSideAndOpenCloseBoxesShowTheCursorWhenKeysBringIt) {
    const Qt::Key key = GetParam().key;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(panel.cbbEntrustBS->isVisible() && panel.cbbEntrustKP->isVisible());

    // The user clicks into the contract field: neither box holds the cursor.
    QTest::mouseClick(panel.cbbEntrustCode->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(panel.cbbEntrustCode->hasFocus());
    const QImage sidePlain = Look(*panel.cbbEntrustBS);
    const QImage openClosePlain = Look(*panel.cbbEntrustKP);

    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(panel.cbbEntrustBS->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    EXPECT_NE(Look(*panel.cbbEntrustBS), sidePlain) << "the side box shows no cursor";
    EXPECT_EQ(Look(*panel.cbbEntrustKP), openClosePlain);

    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(panel.cbbEntrustKP->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    EXPECT_NE(Look(*panel.cbbEntrustKP), openClosePlain) << "the open/close box shows no cursor";
    // The mark leaves with the cursor.
    EXPECT_EQ(Look(*panel.cbbEntrustBS), sidePlain);

    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(panel.edtEntrustPrice->hasFocus());
    EXPECT_EQ(Look(*panel.cbbEntrustKP), openClosePlain);
}

INSTANTIATE_TEST_SUITE_P(Keys, OrderPanelFocusWithPeer,
                         ::testing::Values(FocusKey{"Enter", Qt::Key_Return},
                                           FocusKey{"Tab", Qt::Key_Tab}),
                         [](const ::testing::TestParamInfo<FocusKey>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
