#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "EventPump.h"
#include "MainMenus.h"
#include "PeerLoginFixture.h"
#include "ProgramLanguage.h"
#include "ToolkitTexts.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// The main window at the size it takes by default keeps that width as the user switches
// what the order-panel area holds: a re-layout never widens the window on its own.
class MainWindowWidthWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(BindEntrustPlugins());
    }

    // The width once the layouts that the last events asked for have run, as the event
    // loop runs them before the next paint.
    static int SettledWidth(TfrmMain& window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        window.layout()->activate();
        return window.width();
    }

    template <class T> static T* Child(QWidget* form, const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }

    // The controls of a page the user cannot see whole at the window's width.
    static std::vector<std::string> CutControls(QWidget& page) {
        std::vector<std::string> cut;
        for (QWidget* control : page.findChildren<QWidget*>()) {
            // Unnamed ones are the parts of a composite control (the up-down arrows).
            if (!control->isVisible() || control->objectName().isEmpty() ||
                (qobject_cast<QAbstractButton*>(control) == nullptr &&
                 qobject_cast<QComboBox*>(control) == nullptr &&
                 qobject_cast<QLineEdit*>(control) == nullptr &&
                 qobject_cast<QDateEdit*>(control) == nullptr))
                continue;
            const QRect place(control->mapTo(&page, QPoint(0, 0)), control->size());
            // A width set on purpose (the up-down buttons) is the control's own.
            const int least = control->minimumWidth() > 0 ? control->minimumWidth()
                                                          : control->minimumSizeHint().width();
            if (!page.rect().contains(place) || control->width() < least)
                cut.push_back(control->objectName().toStdString() + " " +
                              std::to_string(control->width()) + " of " + std::to_string(least));
        }
        return cut;
    }
};

TEST_F(MainWindowWidthWithPeer, TheFirstOpeningOfTheGeneralEntrustKeepsTheDefaultWidth) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    const int width = SettledWidth(window);

    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        auto* slot = window.findChild<QWidget*>(QStringLiteral("pnlCommEntrust"));
        return slot != nullptr && slot->isVisible() && !slot->children().isEmpty();
    }));
    EXPECT_EQ(SettledWidth(window), width);

    // The widest trade page, the bill's, still shows its controls whole beside the window.
    TradeQueryPages* pages = window.TradePages();
    QTabBar* tabs = pages->tabBar();
    ASSERT_TRUE(tabs->isTabVisible(TradeQueryPages::PageQueryBill));
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(TradeQueryPages::PageQueryBill).center());
    ASSERT_EQ(pages->currentIndex(), TradeQueryPages::PageQueryBill);
    EXPECT_EQ(SettledWidth(window), width);
    EXPECT_EQ(CutControls(*pages->currentWidget()), std::vector<std::string>{});
}

// The demo agent places a group order in its window inside the main window, and the members'
// orders fill: their long fill returns stand on the hint line, which never widens the
// window and holds the whole return in its tip.
TEST_F(MainWindowWidthWithPeer, AGroupOrderOfTheAgentWindowKeepsTheDefaultWidth) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int width = SettledWidth(window);
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
    QWidget* agent = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(SettledWidth(window), width);

    // 80003's outdated password replaced, the three members verify.
    auto* password = Child<QLineEdit>(agent, "edtCheckPass");
    auto* log = Child<QPlainTextEdit>(agent, "mmoLog");
    ASSERT_TRUE(password && log);
    ASSERT_TRUE(pumpEventsUntil([&] { return password->isEnabled(); }))
        << log->toPlainText().toStdString();
    password->setFocus();
    password->selectAll();
    QTest::keyClicks(password, QStringLiteral("555555"));
    QTest::mouseClick(Child<QPushButton>(agent, "btnCheck"), Qt::LeftButton);
    auto* pages = Child<QTabWidget>(agent, "pgczx");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return pages->currentWidget() == Child<QWidget>(agent, "tsEntrust");
    })) << log->toPlainText().toStdString();

    // The copper group, 6 lots of cu2501 at the price the window offers.
    auto* groups = Child<QComboBox>(agent, "cbbGroupList");
    groups->setFocus();
    for (int i = 0; i < groups->count() && !groups->currentText().startsWith(u'2'); ++i)
        QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_TRUE(groups->currentText().startsWith(u'2'));
    auto* code = Child<QComboBox>(agent, "cbbEntrustCode");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("cu2501"));
    QTest::keyClick(code, Qt::Key_Return);
    auto* price = Child<QLineEdit>(agent, "edtEntrustPrice");
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); }));
    auto* lots = Child<QLineEdit>(agent, "edtEntrustAmount");
    lots->setFocus();
    lots->selectAll();
    QTest::keyClicks(lots, QStringLiteral("6"));
    QTest::mouseClick(Child<QPushButton>(agent, "btnEntrust"), Qt::LeftButton);
    const auto booked = [&] {
        for (const char* account : {"80001", "80002", "80003"})
            if (peer->Orders().Entrusts(account).empty())
                return false;
        return true;
    };
    ASSERT_TRUE(pumpEventsUntil(booked)) << log->toPlainText().toStdString();
    EXPECT_EQ(SettledWidth(window), width);

    // The market comes down through the price: the members' orders fill.
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 74000));
    auto* hint = window.findChild<QLabel*>(QStringLiteral("pnlEntrustHint"));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return hint->text().contains(QStringLiteral("成交编号")); }))
        << hint->text().toStdString();
    EXPECT_EQ(SettledWidth(window), width);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->toolTip(), hint->text());
}

// In English the built-in panel is wider than the general entrust window: the way back to
// it from the general entrust window keeps the width, and the panel shows whole.
TEST_F(MainWindowWidthWithPeer, InEnglishTheWayBackFromTheGeneralEntrustKeepsTheDefaultWidth) {
    constexpr int english = 1033;
    ASSERT_TRUE(linkEnglishLibrary(folder.path()));
    writeClientLanguage(folder.path(), english);
    // As the program reads the setting at its start, before any window exists.
    LoadLanguageLibrary();
    ToolkitTexts::Install(TranslationEnabled() ? LType() : ToolkitTexts::kChineseLanguageId);
    const auto restoreLanguage = qScopeGuard([] {
        FreeLanguageLibrary();
        ToolkitTexts::Install(english);
    });
    ASSERT_TRUE(TranslationEnabled());
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    const int width = SettledWidth(window);
    auto* panel = window.findChild<QWidget*>(QStringLiteral("pnlEntrustOrder"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(CutControls(*panel), std::vector<std::string>{});

    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        auto* slot = window.findChild<QWidget*>(QStringLiteral("pnlCommEntrust"));
        return slot != nullptr && slot->isVisible() && !slot->children().isEmpty();
    }));
    EXPECT_EQ(SettledWidth(window), width);
    ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] { return panel->isVisible(); }));
    EXPECT_EQ(SettledWidth(window), width);
    EXPECT_EQ(CutControls(*panel), std::vector<std::string>{});
}

} // namespace
