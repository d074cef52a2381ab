#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "AgentVerifySteps.h"
#include "EntrustPlugins.h"
#include "EventPump.h"
#include "MainMenus.h"
#include "PeerLoginFixture.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// The width once the layouts that the last events asked for have run, as the event
// loop runs them before the next paint.
int SettledWindowWidth(TfrmMain& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    window.layout()->activate();
    return window.width();
}

template <class T> T* FormChild(QWidget* form, const char* name) {
    return form->findChild<T*>(QLatin1String(name));
}

// The controls of a page the user cannot see whole at the window's width.
std::vector<std::string> ControlsCutAtWidth(QWidget& page) {
    std::vector<std::string> cut;
    for (QWidget* control : page.findChildren<QWidget*>()) {
        // Unnamed ones are the parts of a composite control (the up-down arrows).
        if (!control->isVisible() || control->objectName().isEmpty() ||
            (qobject_cast<QAbstractButton*>(control) == nullptr &&
             qobject_cast<QComboBox*>(control) == nullptr &&
             qobject_cast<QLineEdit*>(control) == nullptr &&
             qobject_cast<QDateEdit*>(control) == nullptr))
            continue;
        // A control in a panel that scrolls is whole where the scrolling brings it.
        QWidget* room = &page;
        for (QWidget* up = control->parentWidget(); up != nullptr && up != &page;
             up = up->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll && scroll->widget()) {
                room = scroll->widget();
                break;
            }
        const QRect place(control->mapTo(room, QPoint(0, 0)), control->size());
        // A width set on purpose (the up-down buttons) is the control's own.
        const int least = control->minimumWidth() > 0 ? control->minimumWidth()
                                                      : control->minimumSizeHint().width();
        if (!room->rect().contains(place) || control->width() < least)
            cut.push_back(control->objectName().toStdString() + " " +
                          std::to_string(control->width()) + " of " + std::to_string(least));
    }
    return cut;
}

// The main window at the size it takes by default keeps that width as the user switches
// what the order-panel area holds: a re-layout never widens the window on its own.
class MainWindowWidthWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(BindEntrustPlugins());
    }
};

TEST_F(MainWindowWidthWithPeer, TheFirstOpeningOfTheGeneralEntrustKeepsTheDefaultWidth) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    const int width = SettledWindowWidth(window);

    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        auto* slot = window.findChild<QWidget*>(QStringLiteral("pnlCommEntrust"));
        return slot != nullptr && slot->isVisible() && !slot->children().isEmpty();
    }));
    EXPECT_EQ(SettledWindowWidth(window), width);

    // The widest trade page, the bill's, still shows its controls whole beside the window.
    TradeQueryPages* pages = window.TradePages();
    QTabBar* tabs = pages->tabBar();
    ASSERT_TRUE(tabs->isTabVisible(TradeQueryPages::PageQueryBill));
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(TradeQueryPages::PageQueryBill).center());
    ASSERT_EQ(pages->currentIndex(), TradeQueryPages::PageQueryBill);
    EXPECT_EQ(SettledWindowWidth(window), width);
    EXPECT_EQ(ControlsCutAtWidth(*pages->currentWidget()), std::vector<std::string>{});
}

// The demo agent places a group order in its window inside the main window, and the members'
// orders fill: their long fill returns stand on the hint line, which never widens the
// window and holds the whole return in its tip.
TEST_F(MainWindowWidthWithPeer, AGroupOrderOfTheAgentWindowKeepsTheDefaultWidth) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int width = SettledWindowWidth(window);
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
    QWidget* agent = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(SettledWindowWidth(window), width);

    // 80003's outdated password replaced, the three members verify.
    ASSERT_TRUE(VerifyAgentMembers(*agent));
    auto* log = FormChild<QPlainTextEdit>(agent, "mmoLog");
    // At the window's default size the entry fields keep their height: a low window
    // scrolls them.
    std::vector<std::string> squashed;
    for (const char* name :
         {"cbbGroupList", "cbbEntrustCode", "cbbEntrustBS", "cbbEntrustKP", "edtEntrustPrice",
          "edtEntrustAmount", "btnEntrust", "lbledtEnableMoney", "lbledtUpLimit"}) {
        auto* field = FormChild<QWidget>(agent, name);
        if (field == nullptr || field->height() < field->minimumSizeHint().height())
            squashed.emplace_back(name);
    }
    EXPECT_EQ(squashed, std::vector<std::string>{});

    // The copper group, 6 lots of cu2501 at the price the window offers.
    auto* groups = FormChild<QComboBox>(agent, "cbbGroupList");
    groups->setFocus();
    for (int i = 0; i < groups->count() && !groups->currentText().startsWith(u'2'); ++i)
        QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_TRUE(groups->currentText().startsWith(u'2'));
    auto* code = FormChild<QComboBox>(agent, "cbbEntrustCode");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("cu2501"));
    QTest::keyClick(code, Qt::Key_Return);
    auto* price = FormChild<QLineEdit>(agent, "edtEntrustPrice");
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); }));
    auto* lots = FormChild<QLineEdit>(agent, "edtEntrustAmount");
    lots->setFocus();
    lots->selectAll();
    QTest::keyClicks(lots, QStringLiteral("6"));
    QTest::mouseClick(FormChild<QPushButton>(agent, "btnEntrust"), Qt::LeftButton);
    const auto booked = [&] {
        for (const char* account : {"80001", "80002", "80003"})
            if (peer->Orders().Entrusts(account).empty())
                return false;
        return true;
    };
    ASSERT_TRUE(pumpEventsUntil(booked)) << log->toPlainText().toStdString();
    EXPECT_EQ(SettledWindowWidth(window), width);

    // The market comes down through the price: the members' orders fill.
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 74000));
    auto* hint = window.findChild<QLabel*>(QStringLiteral("pnlEntrustHint"));
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return hint->text().contains(QStringLiteral("成交编号")); }))
        << hint->text().toStdString();
    EXPECT_EQ(SettledWindowWidth(window), width);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->toolTip(), hint->text());
}

// In English the built-in panel is wider than the general entrust window: the way back to
// it from the general entrust window keeps the width, and the panel shows whole.
TEST_F(MainWindowWidthWithPeer, InEnglishTheWayBackFromTheGeneralEntrustKeepsTheDefaultWidth) {
    ASSERT_TRUE(StartInLanguage(LanguageId::English));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    const int width = SettledWindowWidth(window);
    auto* panel = window.findChild<QWidget*>(QStringLiteral("pnlEntrustOrder"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ControlsCutAtWidth(*panel), std::vector<std::string>{});

    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        auto* slot = window.findChild<QWidget*>(QStringLiteral("pnlCommEntrust"));
        return slot != nullptr && slot->isVisible() && !slot->children().isEmpty();
    }));
    EXPECT_EQ(SettledWindowWidth(window), width);
    ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
    ASSERT_TRUE(pumpEventsUntil([&] { return panel->isVisible(); }));
    EXPECT_EQ(SettledWindowWidth(window), width);
    EXPECT_EQ(ControlsCutAtWidth(*panel), std::vector<std::string>{});
}

// The main window of a fresh account at the default settings, in each language: it opens at
// the stored size, 800 x 600, grown where the screen has the room, and the user sees its
// bottom lines, the order panel's fields, buttons and information, and every trade page's
// caption whole.
class MainWindowDefaultSizeWithPeer : public PeerLoginTest,
                                      public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        // Every library of the program folder, as an installation ships them: their
        // panels take their places in the window too.
        const QDir program(QStringLiteral(VELONTRA_PROGRAM_DIR));
        for (const QFileInfo& library :
             program.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
            if (!QFileInfo::exists(inProgram(library.fileName()))) {
                ASSERT_TRUE(QFile::link(library.absoluteFilePath(), inProgram(library.fileName())));
            }
        }
        if (GetParam() == LanguageId::English) {
            ASSERT_TRUE(StartInLanguage(LanguageId::English));
        }
    }

    // Whether no parent of the part, up to its window, cuts any of it away.
    static bool ShownWhole(const QWidget& part) {
        if (!part.isVisible())
            return false;
        for (const QWidget* up = part.parentWidget(); up != nullptr; up = up->parentWidget()) {
            const QRect place(part.mapTo(up, QPoint(0, 0)), part.size());
            if (!up->rect().contains(place))
                return false;
            if (up->isWindow())
                break;
        }
        return true;
    }

    // The named controls that are not shown whole inside the window's visible rect.
    static std::vector<std::string> HiddenParts(TfrmMain& window,
                                                std::initializer_list<const char*> names) {
        std::vector<std::string> hidden;
        for (const char* name : names) {
            auto* part = window.findChild<QWidget*>(QLatin1String(name));
            if (part == nullptr || !ShownWhole(*part))
                hidden.emplace_back(name);
        }
        return hidden;
    }
};

TEST_P(MainWindowDefaultSizeWithPeer, OpensAtTheStoredWidthWithItsBottomAndWholeOrderPanelInSight) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    SettledWindowWidth(window);
    // The stored 800 x 600 grows as far as the screen lets it, so that the order panel's
    // information fields show whole.
    EXPECT_EQ(window.width(), 800);
    EXPECT_GE(window.height(), 600);
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
    EXPECT_EQ(HiddenParts(window, {"pnlBottom",          "pnlEntrustBackInfo",
                                   "pnlEntrustHint",     "imgNet",
                                   "imgInfoNet",         "cbbEntrustCode",
                                   "cbbFutuAccount",     "cbbEntrustBS",
                                   "cbbEntrustKP",       "edtEntrustPrice",
                                   "edtEntrustAmount",   "udEntrustPrice",
                                   "udEntrustAmount",    "btnEntrust",
                                   "lbledtBuyPrice",     "lbledtSellPrice",
                                   "lbledtEnableMoney",  "lbledtHoldInfo",
                                   "lbledtEnableAmount", "lbledtMaxEnableAmount",
                                   "lbledtDownLimit",    "lbledtUpLimit",
                                   "lblUpLimit"}),
              std::vector<std::string>{});
    auto* info = window.findChild<QAbstractScrollArea*>(QStringLiteral("sbxEntrustInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->verticalScrollBar()->isVisible());
    auto* panel = window.findChild<QWidget*>(QStringLiteral("pnlEntrustOrder"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ControlsCutAtWidth(*panel), std::vector<std::string>{});
    // The real-P/L line, where its library shows one, stands whole below the panel.
    auto* profits = window.findChild<QWidget*>(QStringLiteral("pnlPL"));
    if (profits != nullptr && profits->isVisible()) {
        EXPECT_EQ(HiddenParts(window, {"pnlPL"}), std::vector<std::string>{});
    }
}

TEST_P(MainWindowDefaultSizeWithPeer, TheTradePagesShowEachTabCaptionWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    SettledWindowWidth(window);
    QTabBar* tabs = window.TradePages()->tabBar();
    const int padding = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    std::vector<std::string> cut;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabVisible(tab) || tabs->tabRect(tab).isEmpty())
            continue;
        const int needed =
            tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(tab)).width() + padding;
        if (tabs->tabRect(tab).width() < needed)
            cut.push_back(tabs->tabText(tab).toStdString());
    }
    EXPECT_EQ(cut, std::vector<std::string>{});
    // The bar is narrower than its tabs: its arrows reach the last shown one.
    int last = tabs->count() - 1;
    while (last > 0 && (!tabs->isTabVisible(last) || tabs->tabRect(last).isEmpty()))
        --last;
    auto* right = tabs->findChild<QAbstractButton*>(QStringLiteral("ScrollRightButton"));
    ASSERT_NE(right, nullptr);
    for (int click = 0; click < 20 && right->isVisible() && right->isEnabled(); ++click)
        QTest::mouseClick(right, Qt::LeftButton);
    const QRect shownLast = tabs->tabRect(last);
    EXPECT_TRUE(tabs->rect().contains(shownLast.center()));
}

// The fast tool bar beside the transparency controls: it lies under neither of them and
// shows every command at the default size; narrowed by its user, a command that no longer
// fits stands in the menu of the bar's extension button.
TEST_P(MainWindowDefaultSizeWithPeer, TheFastBarLeavesTheTransparencyBoxClearAndKeepsItsCommands) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    SettledWindowWidth(window);
    auto* fast = window.findChild<QToolBar*>(QStringLiteral("tlbFast"));
    ASSERT_NE(fast, nullptr);
    ASSERT_TRUE(fast->isVisible());
    const auto place = [&](const QWidget* part) {
        return QRect(part->mapTo(&window, QPoint(0, 0)), part->size());
    };
    const auto checkClear = [&] {
        for (const char* name : {"chkAlphaBlend", "trbAlphaBlend"}) {
            auto* control = window.findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_FALSE(place(fast).intersects(place(control))) << name;
        }
    };
    const auto cutCommands = [&] {
        QStringList cut;
        for (QAction* action : fast->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QWidget* button = fast->widgetForAction(action);
            if (!button || !button->isVisible() || !fast->rect().contains(button->geometry()) ||
                !QRect(QPoint(0, 0), window.size()).contains(place(button)))
                cut << action->text();
        }
        return cut;
    };
    checkClear();
    EXPECT_EQ(cutCommands(), QStringList{});

    // The user narrows the window by the room of the bar's last command: that one no longer
    // fits.
    const QWidget* last =
        fast->widgetForAction(fast->findChild<QAction*>(QStringLiteral("btnCommEntrust")));
    ASSERT_NE(last, nullptr);
    window.resize(window.width() - last->width(), window.height());
    SettledWindowWidth(window);
    checkClear();
    const QStringList cut = cutCommands();
    ASSERT_FALSE(cut.isEmpty());
    auto* more = fast->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(more && more->isVisible()) << cut.join(u',').toStdString();
    QStringList behind;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                behind << action->text();
            menu->close();
        }
    });
    poll.start(20);
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return !behind.isEmpty(); }));
    poll.stop();
    for (const QString& command : cut)
        EXPECT_TRUE(behind.contains(command)) << command.toStdString();

    // A command behind the button works from its menu as from the bar: a click on the
    // general order there opens that form.
    const QAction* general = fast->findChild<QAction*>(QStringLiteral("btnCommEntrust"));
    ASSERT_NE(general, nullptr);
    if (!cut.contains(general->text()))
        return;
    ASSERT_FALSE(window.EntrustModules().GeneralMode());
    bool clicked = false;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || clicked)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == general->text()) {
                clicked = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
    });
    pick.start(20);
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return clicked; }));
    EXPECT_TRUE(pumpEventsUntil([&] { return window.EntrustModules().GeneralMode(); }));
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowDefaultSizeWithPeer,
                         ::testing::Values(0, LanguageId::English), LanguageName);

} // namespace
