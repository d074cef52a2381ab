#include <algorithm>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "AppPaths.h"
#include "EventPump.h"
#include "IniFile.h"
#include "PeerLoginFixture.h"
#include "ShownTabs.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// The trade pages' tab bar as the user meets it in the main window at its default size,
// in either language and after the program has started again in the other one: every
// tab the program shows is reached with the mouse, by the bar's arrows where the tabs do
// not fit.
class TradeTabsWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(BindEntrustPlugins());
        // The outside libraries an installation ships: in Chinese the server condition
        // library shows the last pages.
        for (const char* name : {"c_quavel.so", "c_quavelServer.so", "c_pelvant.so", "c_brintal.so",
                                 "c_fostrel.so", "c_dorisk.so", "c_wendlor.so"})
            ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/") + QLatin1String(name),
                                    inProgram(QLatin1String(name))))
                << name;
        SetLanguageSwitchServices({[this] { ++restarts_; }});
        ASSERT_TRUE(StartInLanguage(LanguageId::Chinese));
    }
    void TearDown() override {
        SetLanguageSwitchServices({});
        PeerLoginTest::TearDown();
        AppPaths::setProgramFolder(QString());
    }

    static QToolButton* Arrow(QTabBar& bar, Qt::ArrowType direction) {
        for (QToolButton* button : bar.findChildren<QToolButton*>())
            if (button->arrowType() == direction)
                return button;
        return nullptr;
    }

    // The part of the bar that shows tabs: left of its arrows when they show.
    static int ShownRight(QTabBar& bar) {
        int right = bar.width();
        for (Qt::ArrowType direction : {Qt::LeftArrow, Qt::RightArrow})
            if (QToolButton* arrow = Arrow(bar, direction); arrow && arrow->isVisible())
                right = std::min(right, arrow->x());
        return right;
    }

    // Brings the page's tab into sight with the bar's arrows, then clicks it. Empty when
    // that worked, else what stood in the way.
    static std::string ClickTab(QTabWidget& pages, int page) {
        QTabBar& bar = *pages.tabBar();
        const std::string name = pages.widget(page)->objectName().toStdString();
        for (int step = 0; step <= pages.count(); ++step) {
            const QRect tab = bar.tabRect(page);
            if (tab.left() >= 0 && tab.right() < ShownRight(bar)) {
                QTest::mouseClick(&bar, Qt::LeftButton, {}, tab.center());
                QCoreApplication::processEvents();
                return pages.currentIndex() == page ? std::string()
                                                    : name + ": the click chose another page";
            }
            QToolButton* arrow = Arrow(bar, tab.left() < 0 ? Qt::LeftArrow : Qt::RightArrow);
            if (arrow == nullptr || !arrow->isVisible())
                return name + ": out of sight, and no arrow shows";
            if (!arrow->isEnabled())
                return name + ": out of sight, and its arrow is grey";
            QTest::mouseClick(arrow, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        return name + ": the arrows never bring it into sight";
    }

    // Every shown tab from the first to the last, then the first again.
    static std::vector<std::string> UnreachedTabs(TfrmMain& window) {
        return UnreachedTabs(*window.TradePages());
    }
    static std::vector<std::string> UnreachedTabs(QTabWidget& pages) {
        std::vector<int> shown;
        for (int page = 0; page < pages.count(); ++page)
            if (TabShown(pages, page))
                shown.push_back(page);
        if (!shown.empty())
            shown.push_back(shown.front());
        std::vector<std::string> unreached;
        for (int page : shown)
            if (std::string why = ClickTab(pages, page); !why.empty())
                unreached.push_back(why);
        return unreached;
    }

    // The language chosen in the window's menu by the user, who agrees to the restart.
    void SwitchLanguage(TfrmMain& window, const char* item) {
        const int before = restarts_;
        boxes->queueAnswer(MessageResult::Yes); // "是否要切换为 ... ？"
        ASSERT_TRUE(ChooseMenuItem(window, item));
        ASSERT_TRUE(pumpEventsUntil([&] { return restarts_ > before; }));
        ASSERT_FALSE(window.isVisible());
    }

    int restarts_ = 0;
};

TEST_F(TradeTabsWithPeer, EveryTradeTabIsReachedByMouseInBothLanguagesAcrossLanguageSwitches) {
    // The first start in Chinese, the user's switch to English and back again.
    const struct {
        int language;
        const char* switchTo;
    } kRuns[] = {{LanguageId::Chinese, "mniEnglish"},
                 {LanguageId::English, "mniChinese"},
                 {LanguageId::Chinese, nullptr}};
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.language);
        ASSERT_EQ(LType(), run.language);
        {
            TfrmMain window;
            ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_TRUE(CloseLoginBill(*boxes));
            EXPECT_EQ(UnreachedTabs(window), std::vector<std::string>{});
            // The funds page chosen, the pages after it stay within reach.
            const std::string funds =
                ClickTab(*window.TradePages(), TradeQueryPages::PageQueryFund);
            EXPECT_EQ(funds, std::string());
            if (funds.empty()) {
                EXPECT_EQ(UnreachedTabs(window), std::vector<std::string>{});
            }
            if (run.switchTo == nullptr)
                return;
            SwitchLanguage(window, run.switchTo);
            if (HasFatalFailure())
                return;
        }
        ReadLanguageAtStart();
    }
}

// The quote pages' bar in English, where the trade-card library stays unbound, for an
// account without the general entrust right, whose combination page, the bar's last, is
// hidden: where the tabs do not fit, every quote tab shown is still reached by the arrows
// and a click.
TEST_F(TradeTabsWithPeer, EveryQuoteTabIsReachedByMouseWhenTheEnglishTabsScroll) {
    ASSERT_TRUE(StartInLanguage(LanguageId::English));
    ASSERT_EQ(LType(), LanguageId::English);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80003"), QStringLiteral("555555")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTabWidget& quotes = *window.PricePages();
    const int last = quotes.count() - 1;
    ASSERT_EQ(quotes.widget(last)->objectName(), QStringLiteral("tsArbiPrice"));
    ASSERT_FALSE(TabShown(quotes, last));
    // The window keeps the quote pages wider than their tabs at these fonts; the tabs get
    // half the room they need beside the corner's box, as a narrow window with wider fonts
    // leaves them.
    const QWidget* corner = quotes.cornerWidget(Qt::TopRightCorner);
    quotes.setFixedWidth((corner ? corner->sizeHint().width() : 0) +
                         quotes.tabBar()->sizeHint().width() / 2);
    ASSERT_TRUE(pumpEventsUntil([&] {
        QToolButton* right = Arrow(*quotes.tabBar(), Qt::RightArrow);
        return right && right->isVisible();
    })) << "the quote tabs fit in "
        << quotes.width();
    EXPECT_EQ(UnreachedTabs(quotes), std::vector<std::string>{});
}

} // namespace
