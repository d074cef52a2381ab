// The user's working day by the keyboard alone, in each interface language, on the
// laptop screen the widget tests run on: the login typed into the login dialog, the bill
// confirmed, every menu opened from the bar, limit, market and stop orders typed and sent
// from the order panel and the general entrust window, one cancelled, one repriced, a bank
// transfer, a shortcut assigned in the shortcut editor and used, the screen locked and opened
// again. Each step is a key as
// X delivers it to the control that has the keys; after it the keys must be where the user expects
// them, on a control the user sees whole and that shows it has them. At the end the peer's book
// holds what was typed.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "MainMenus.h"
#include "MnemonicText.h"
#include "PeerLoginFixture.h"
#include "StringGrid.h"
#include "TradeQueryPages.h"
#include "WholeInSight.h"

namespace {

using namespace std::chrono_literals;

// Keys pressed closer than this come from a held key, which refreshes a page only once.
constexpr std::uint32_t kWalkHeldKeyMs = 100;

// One thing the user does: a key pressed, then a text typed, each into the control that has
// the keys at the time; and where the keys are once the program has done what it does.
struct KeyStep {
    const char* what;
    Qt::Key key = Qt::Key_unknown; // none
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* typed = "";
    // The control with the keys after it, or in an open menu its highlighted item; "" when
    // the step looks only at what the program did.
    const char* lands = "";
    // What the program has done once the step is over; the keys are looked at after it.
    std::function<bool()> until = {};
    // What holds before the user presses the key (a page key waits the user's pace).
    std::function<bool()> ready = {};
    // A list forgets what was typed into it a moment ago; this step's key comes later.
    bool afresh = false;
    // The program may bring back what the key closed: the key again while `ready` holds.
    bool again = false;
};

std::string NameOf(const QObject* object) {
    return object ? object->objectName().toStdString() : std::string("nothing");
}

// A window that takes the keys: where X sends them, a window manager hands them on to the
// window left in front when one closes; offscreen there is none, so the walk does.
QWidget* KeysWindow(QWidget& main) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible())
        return active;
    QWidget* next = QApplication::activeModalWidget();
    if (next == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &main && top->isVisible() && top->isWindow() &&
                top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                next = top;
    }
    if (next == nullptr)
        next = &main;
    if (!next->isVisible())
        return nullptr;
    QApplication::setActiveWindow(next);
    QCoreApplication::processEvents();
    return next;
}

// Where the next key goes: the open menu, else the focused control of the window in front.
QWidget* KeyTarget(QWidget& main) {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    QWidget* window = KeysWindow(main);
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused : window;
}

// What the user looks at for the keys: the highlighted item of an open menu, else the
// focused control.
std::string KeysAt() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return NameOf(menu->activeAction());
    return NameOf(QApplication::focusWidget());
}

QImage Look(QWidget& widget) {
    return widget.grab().toImage();
}

// Runs the steps one after the other from timers, so that a step that opens a window which
// runs modally goes on inside that window's loop, as the user's next key does.
class KeyWalk {
public:
    KeyWalk(QWidget& main, std::vector<KeyStep> steps) : main_(main), steps_(std::move(steps)) {}

    // `begin` starts what the first step looks at; true once every step was done, each
    // failure reported with its step.
    bool Run(const std::function<void()>& begin) {
        Schedule();
        begin();
        // Each step has its own limit; this one only keeps a broken walk from hanging.
        const bool ended =
            pumpEventsUntil([&] { return ended_ && QApplication::activeModalWidget() == nullptr; },
                            static_cast<int>(steps_.size() + 1) * 2 * kPumpLimitMs);
        EXPECT_TRUE(ended) << "the walk hangs at " << Current();
        return ended && !broken_;
    }

private:
    std::string Current() const {
        return next_ > 0 ? std::string(steps_[next_ - 1].what) : std::string("its start");
    }
    void Schedule() {
        QTimer::singleShot(5, &main_, [this] { Tick(); });
    }

    void Tick() {
        if (ended_) {
            CloseWhatIsLeft();
            return;
        }
        if (pending_ && !Arrived())
            return;
        pending_ = false;
        if (next_ == steps_.size()) {
            ended_ = true;
            Schedule();
            return;
        }
        const KeyStep& step = steps_[next_];
        const auto sinceKey = std::chrono::steady_clock::now() - pressedAt_;
        if ((step.ready && !step.ready()) ||
            (step.afresh &&
             sinceKey <= std::chrono::milliseconds(QApplication::keyboardInputInterval()))) {
            Schedule();
            return;
        }
        ++next_;
        pending_ = true;
        Press(step);
    }

    // Whether the step pressed last is over, checked once it is; a step whose keys landed
    // elsewhere is reported and the walk goes on, one the program did not do ends it.
    bool Arrived() {
        const KeyStep& step = steps_[next_ - 1];
        const auto waited = std::chrono::steady_clock::now() - pressedAt_;
        if (QApplication::activePopupWidget() == nullptr)
            KeysWindow(main_);
        const bool done = !step.until || step.until();
        const bool landed = *step.lands == 0 || KeysAt() == step.lands;
        if (done && (landed || waited > kSettle)) {
            EXPECT_TRUE(landed) << "step \"" << step.what << "\": the keys are at " << KeysAt()
                                << ", not " << step.lands;
            Check(step);
            return true;
        }
        if (!done && step.again && step.ready && step.ready() && waited > kAgainAfter) {
            Press(step);
            return false;
        }
        if (!done && waited > std::chrono::milliseconds(kPumpLimitMs)) {
            QWidget* active = QApplication::activeWindow();
            ADD_FAILURE() << "step \"" << step.what << "\": the program did not do it; keys at "
                          << KeysAt() << " in the active window "
                          << (active ? active->objectName().toStdString() : std::string("none"));
            broken_ = true;
            ended_ = true;
        }
        Schedule();
        return false;
    }

    // The keys are where the user sees them: a menu's item inside its open menu on the screen,
    // or a control whole in sight that looks otherwise than before it had the keys.
    void Check(const KeyStep& step) {
        SCOPED_TRACE(step.what);
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            EXPECT_TRUE(WholeInSight(*menu));
            if (QAction* item = menu->activeAction()) {
                EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(item))) << NameOf(item);
            }
            return;
        }
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            ADD_FAILURE() << "no control has the keys";
            return;
        }
        EXPECT_TRUE(WholeInSight(*focused));
        // A button's focus frame depends on how the window last took the keys, which the
        // walk does not model; fields and lists show the cursor whatever brought it.
        if (before_ && before_ == focused && qobject_cast<QAbstractButton*>(focused) == nullptr) {
            QCoreApplication::processEvents();
            EXPECT_NE(Look(*focused), beforeLook_) << NameOf(focused) << " shows no cursor";
        }
    }

    void Press(const KeyStep& step) {
        // How the control the keys go to looks before it has them.
        before_ = nullptr;
        if (*step.lands != 0 && QApplication::activePopupWidget() == nullptr) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                QWidget* named = top->objectName() == QLatin1String(step.lands)
                                     ? top
                                     : top->findChild<QWidget*>(QLatin1String(step.lands));
                if (named && named->isVisible() && !named->hasFocus()) {
                    before_ = named;
                    beforeLook_ = Look(*named);
                }
            }
        }
        pressedAt_ = std::chrono::steady_clock::now();
        Schedule();
        if (step.key != Qt::Key_unknown) {
            if (QWidget* target = KeyTarget(main_)) {
                QTest::keyClick(target, step.key, step.modifiers);
            }
        }
        if (*step.typed != 0) {
            if (QWidget* target = KeyTarget(main_))
                QTest::keyClicks(target, QString::fromUtf8(step.typed));
        }
    }

    // A broken walk leaves no menu or modal window open behind it.
    void CloseWhatIsLeft() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
            Schedule();
    }

    static constexpr auto kSettle = 5s;
    static constexpr auto kAgainAfter = 300ms;
    QWidget& main_;
    std::vector<KeyStep> steps_;
    std::size_t next_ = 0;
    bool pending_ = false;
    bool ended_ = false;
    bool broken_ = false;
    std::chrono::steady_clock::time_point pressedAt_ = std::chrono::steady_clock::now();
    QPointer<QWidget> before_;
    QImage beforeLook_;
};

class UserWalkKeys : public PeerLanguageTest {
protected:
    void SetUp() override {
        PeerLanguageTest::SetUp();
        // The certificate's password is typed by the walk.
        certificate.Stop();
        // The site has the fund password checked before a transfer.
        site.setField(6, "0001");
        boxes->setDefaultAnswer(MessageResult::Yes);
    }

    bool Shown(const char* name) const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                return true;
        return false;
    }
    // Whether the shown window of that name holds the keys.
    bool HasKeys(const char* name) const {
        QWidget* focused = QApplication::focusWidget();
        return Shown(name) && focused != nullptr &&
               focused->window()->objectName() == QLatin1String(name);
    }
    // A field of the shortcut editor, as it shows.
    static QString EditorText(const char* field) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmSetMenuHotKey") && top->isVisible())
                if (auto* edit = top->findChild<QLineEdit*>(QLatin1String(field)))
                    return edit->text();
        return {};
    }
    // The agent plug-in where the program loads it from.
    bool AgentLibraryInPlace() const {
        const QString agentLibrary = inProgram(QStringLiteral("c_sorbane.so"));
        return QFile::exists(agentLibrary) ||
               QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so"), agentLibrary);
    }
    // A control of the agent window; none before it opens.
    static QWidget* AgentControl(QWidget& main, const char* name) {
        auto* form = main.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
        return form != nullptr ? form->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    }
    static bool AgentEnabled(QWidget& main, const char* name) {
        QWidget* control = AgentControl(main, name);
        return control != nullptr && control->isVisible() && control->isEnabled();
    }
    // The agent's login, its messages read and its window opened from the menu, up to the
    // password of the client it asks for.
    std::vector<KeyStep> AgentWindowOpened(TfrmMain& window) {
        return {
            {.what = "the login dialog", .lands = "edtFundAccount"},
            {.what = "the agent's account", .typed = "80008", .lands = "edtFundAccount"},
            {.what = "on to the password", .key = Qt::Key_Return, .lands = "edtClientKey"},
            {.what = "the password", .typed = "888888", .lands = "edtClientKey"},
            {.what = "log in",
             .key = Qt::Key_Return,
             .until =
                 [this, &window] {
                     // Each answer of the start-up shows the messages afresh: the last one in.
                     return window.isVisible() && window.StartupSteps().isEmpty() &&
                            peer->WaitForRequests(1016, 1, 0ms) &&
                            peer->WaitForRequests(620001, 5, 0ms);
                 }},
            // The day's system messages come up with the keys; Enter is their OK.
            {.what = "the messages read",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = [this] { return !Shown("frmSysMsg"); },
             // Pressed again only into the window itself: once it has closed, Enter would
             // move on from the contract box.
             .ready = [this] { return HasKeys("frmSysMsg"); },
             .again = true},
            {.what = "F10", .key = Qt::Key_F10, .lands = "NNormalEntrust"},
            {.what = "down to the mini window", .key = Qt::Key_Down, .lands = "mniMiniEntrust"},
            {.what = "down to the agent window", .key = Qt::Key_Down, .lands = "mniNCombineTrade"},
            // The agent's window takes the keys as it shows; its first answer asks for a
            // client's password, where they go on.
            {.what = "the agent window, its client's password asked",
             .key = Qt::Key_Return,
             .lands = "edtCheckPass",
             .until = [&window] { return AgentEnabled(window, "edtCheckPass"); }},
        };
    }
    // The agent's window opened, the client it asks for skipped, and Tab on through the
    // entry to its side box.
    std::vector<KeyStep> AgentClientSkipped(TfrmMain& window) {
        std::vector<KeyStep> steps = AgentWindowOpened(window);
        const std::vector<KeyStep> skipped = {
            {.what = "to the check button", .key = Qt::Key_Tab, .lands = "btnCheck"},
            {.what = "to the skip button", .key = Qt::Key_Tab, .lands = "btnSkipCheck"},
            {.what = "the client skipped",
             .key = Qt::Key_Space,
             .lands = "cbbGroupList",
             .until = [&window] { return AgentEnabled(window, "cbbGroupList"); }},
            {.what = "to the contract", .key = Qt::Key_Tab, .lands = "cbbEntrustCode"},
            {.what = "to the side", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"},
        };
        steps.insert(steps.end(), skipped.begin(), skipped.end());
        return steps;
    }
    // The order settings opened from the bar by the arrows, their first page's tab with
    // the keys.
    std::vector<KeyStep> OrderSettingsOpened() const {
        return {
            {.what = "the bar", .key = Qt::Key_F10, .lands = "NNormalEntrust"},
            {.what = "to the queries", .key = Qt::Key_Right, .lands = "NShowCodeBailInfo"},
            {.what = "to the settings", .key = Qt::Key_Right, .lands = "NLockScreen"},
            {.what = "round to the last setting", .key = Qt::Key_Up, .lands = "NPriceLink"},
            {.what = "up to the order settings", .key = Qt::Key_Up, .lands = "NEntrustConfig"},
            {.what = "the order settings",
             .key = Qt::Key_Return,
             .lands = "qt_tabwidget_tabbar",
             .until = [this] { return Shown("frmEntrustConfig"); }},
        };
    }
    double BankBalance(const char* bankNo) const {
        for (const PeerBank::Bank& bank : peer->bank().banks)
            if (bank.fundAccount == "80001" && bank.bankNo == bankNo)
                return bank.balance;
        return -1;
    }
    std::size_t Booked(const char* account) const {
        return peer->Orders().Entrusts(account).size();
    }
};

TEST_P(UserWalkKeys, TheDayByKeysAlone) {
    const std::size_t bookedBefore = Booked("80001");
    const double bankBefore = BankBalance("0102");
    {
        TfrmMain window;
        // A user's page keys come further apart than the guard against a held key.
        const auto pace = [&] {
            return ClockService::current().tickCount() -
                       window.TradePages()->Guard().LastTradeQueryTick() >=
                   kWalkHeldKeyMs;
        };
        // The order the cursor of the order page stands on is the walk's order `k`.
        const auto cursorOn = [&](std::size_t k) {
            return [&, k] {
                const StringGrid* grid =
                    window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
                const auto booked = peer->Orders().Entrusts("80001");
                return booked.size() > bookedBefore + k &&
                       grid->cell(grid->columnByName(QStringLiteral("EntrustNo")),
                                  grid->currentRow())
                               .trimmed() == QString::number(booked[bookedBefore + k].entrustNo);
            };
        };
        const auto bookedCount = [&](std::size_t count) {
            return [&, count] { return Booked("80001") == bookedBefore + count; };
        };
        QAction* infoBarItem = window.Menus()->item(QStringLiteral("NShowInfoHint"));
        const auto generalOpen = [&] {
            auto* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
            return form != nullptr && form->isVisible();
        };
        std::vector<KeyStep> steps = {
            // The login: the account, the password, the certificate's password.
            {.what = "the login dialog", .lands = "edtFundAccount"},
            {.what = "the account", .typed = "80001", .lands = "edtFundAccount"},
            {.what = "on to the password", .key = Qt::Key_Return, .lands = "edtClientKey"},
            {.what = "the password", .typed = "111111", .lands = "edtClientKey"},
            {.what = "log in", .key = Qt::Key_Return, .lands = "edtPass"},
            {.what = "the certificate's password", .typed = "123456", .lands = "edtPass"},
            {.what = "the certificate opened",
             .key = Qt::Key_Return,
             .lands = "mmoBillReport",
             .until = [&] { return Shown("frmQueryBill"); }},
            // The day's bill, read and confirmed with Enter.
            {.what = "the bill confirmed",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = [&] { return !Shown("frmQueryBill") && window.StartupSteps().isEmpty(); }},
            // Every menu of the bar, from F10 on.
            {.what = "F10", .key = Qt::Key_F10, .lands = "NNormalEntrust"},
            {.what = "the queries", .key = Qt::Key_Right, .lands = "NShowCodeBailInfo"},
            {.what = "the settings", .key = Qt::Key_Right, .lands = "NLockScreen"},
            {.what = "the view", .key = Qt::Key_Right, .lands = "NShowPrice"},
            {.what = "the services", .key = Qt::Key_Right, .lands = "mniNSetIdentityInfo"},
            {.what = "the help", .key = Qt::Key_Right, .lands = "NUpdate"},
            {.what = "the help closed", .key = Qt::Key_Escape, .lands = "tbtnHelpMenu"},
            {.what = "the bar left", .key = Qt::Key_Escape, .lands = "cbbEntrustCode"},
            // A limit order from the panel, resting below the market.
            {.what = "the contract", .typed = "m2501", .lands = "cbbEntrustCode"},
            {.what = "its trading code",
             .key = Qt::Key_Tab,
             .lands = "cbbFutuAccount",
             .until =
                 [&] {
                     return window.EntrustPanel()->cbbFutuAccount->currentText() == u"DL80001";
                 }},
            {.what = "to the side", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"},
            {.what = "buy", .typed = "1", .lands = "cbbEntrustBS"},
            {.what = "to the hedge box beside it", .key = Qt::Key_Tab, .lands = "chkHedge"},
            {.what = "to open/close", .key = Qt::Key_Tab, .lands = "cbbEntrustKP"},
            {.what = "open", .typed = "1", .lands = "cbbEntrustKP"},
            {.what = "to the price mode left of it",
             .key = Qt::Key_Tab,
             .lands = "lblEntrustPrice"},
            {.what = "to the price", .key = Qt::Key_Tab, .lands = "edtEntrustPrice"},
            {.what = "the price",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "2950",
             .lands = "edtEntrustPrice"},
            {.what = "to the lots", .key = Qt::Key_Tab, .lands = "edtEntrustAmount"},
            {.what = "the lots",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "2",
             .lands = "edtEntrustAmount"},
            {.what = "to the order button", .key = Qt::Key_Return, .lands = "btnEntrust"},
            {.what = "the limit order sent",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = bookedCount(1)},
            // The screen locked and opened with the trading password.
            {.what = "lock",
             .key = Qt::Key_L,
             .modifiers = Qt::ControlModifier,
             .lands = "edtPassword"},
            {.what = "the trading password", .typed = "111111", .lands = "edtPassword"},
            {.what = "unlocked",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = [&] { return !Shown("frmLock"); }},
        };
        // The market-order button turned on in the order settings, on their last page.
        const std::vector<KeyStep> settings = OrderSettingsOpened();
        steps.insert(steps.end(), settings.begin(), settings.end());
        const std::vector<KeyStep> rest = {
            {.what = "back to their last page",
             .key = Qt::Key_Backtab,
             .modifiers = Qt::ControlModifier | Qt::ShiftModifier,
             .lands = "qt_tabwidget_tabbar"},
            {.what = "into the page", .key = Qt::Key_Tab, .lands = "chkSHFirstCloseToday"},
            {.what = "to the next setting", .key = Qt::Key_Tab, .lands = "chkAutoFillClosing"},
            {.what = "to the market order button", .key = Qt::Key_Tab, .lands = "chkMarketOrder"},
            {.what = "ticked", .key = Qt::Key_Space, .lands = "chkMarketOrder"},
            {.what = "the settings kept",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = [&] { return window.EntrustPanel()->btnMarketOrder->isVisible(); }},
            // A market order from the panel.
            {.what = "the contract typed over",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "m2501",
             .lands = "cbbEntrustCode"},
            {.what = "to the trading code", .key = Qt::Key_Tab, .lands = "cbbFutuAccount"},
            {.what = "to the side", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"},
            {.what = "buy again", .typed = "1", .lands = "cbbEntrustBS"},
            {.what = "past the hedge box", .key = Qt::Key_Tab, .lands = "chkHedge"},
            {.what = "to open/close again", .key = Qt::Key_Tab, .lands = "cbbEntrustKP"},
            {.what = "open again", .typed = "1", .lands = "cbbEntrustKP"},
            {.what = "past the price mode", .key = Qt::Key_Tab, .lands = "lblEntrustPrice"},
            {.what = "past the price", .key = Qt::Key_Tab, .lands = "edtEntrustPrice"},
            {.what = "to the lots again", .key = Qt::Key_Tab, .lands = "edtEntrustAmount"},
            {.what = "one lot",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "1",
             .lands = "edtEntrustAmount"},
            // The market button stands left of the order button: Tab comes to it first.
            {.what = "to the market button", .key = Qt::Key_Tab, .lands = "btnMarketOrder"},
            {.what = "the market order sent",
             .key = Qt::Key_Space,
             .lands = "cbbEntrustCode",
             .until = bookedCount(2)},
            // A limit, a market and a stop order from the general entrust window: the
            // order type is chosen in its list above the code.
            {.what = "the general entrust window",
             .key = Qt::Key_G,
             .modifiers = Qt::ControlModifier,
             .lands = "cbbEntrustCode",
             .until = generalOpen},
            {.what = "up to the order type", .key = Qt::Key_Up, .lands = "cbbOrderType"},
            {.what = "limit", .typed = "1", .lands = "cbbOrderType"},
            {.what = "down to the code", .key = Qt::Key_Down, .lands = "cbbEntrustCode"},
            {.what = "its contract", .typed = "m2501", .lands = "cbbEntrustCode"},
            {.what = "its trading code", .key = Qt::Key_Tab, .lands = "cbbFutuAccount"},
            {.what = "its side", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"},
            {.what = "its buy", .typed = "1", .lands = "cbbEntrustBS"},
            {.what = "its open/close", .key = Qt::Key_Return, .lands = "cbbEntrustKP"},
            {.what = "its open", .typed = "1", .lands = "cbbEntrustKP"},
            {.what = "its price", .key = Qt::Key_Return, .lands = "edtEntrustPrice"},
            {.what = "its price typed",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "2940",
             .lands = "edtEntrustPrice"},
            {.what = "its lots", .key = Qt::Key_Return, .lands = "edtEntrustAmount"},
            {.what = "its lot typed",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "1",
             .lands = "edtEntrustAmount"},
            {.what = "its condition", .key = Qt::Key_Return, .lands = "cbbEntrustCondition"},
            {.what = "its order button", .key = Qt::Key_Return, .lands = "btnEntrust"},
            {.what = "its limit order sent",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = bookedCount(3)},
            {.what = "up to the type again", .key = Qt::Key_Up, .lands = "cbbOrderType"},
            {.what = "market", .typed = "2", .lands = "cbbOrderType", .afresh = true},
            {.what = "down to the code again", .key = Qt::Key_Down, .lands = "cbbEntrustCode"},
            {.what = "its contract again",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "m2501",
             .lands = "cbbEntrustCode"},
            {.what = "its trading code again", .key = Qt::Key_Tab, .lands = "cbbFutuAccount"},
            {.what = "its side again", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"},
            {.what = "its buy again", .typed = "1", .lands = "cbbEntrustBS"},
            {.what = "its open/close again", .key = Qt::Key_Return, .lands = "cbbEntrustKP"},
            {.what = "its open again", .typed = "1", .lands = "cbbEntrustKP"},
            // At the market there is no price to type.
            {.what = "its lots again", .key = Qt::Key_Return, .lands = "edtEntrustAmount"},
            {.what = "its lot again",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "1",
             .lands = "edtEntrustAmount"},
            {.what = "its condition again", .key = Qt::Key_Return, .lands = "cbbEntrustCondition"},
            {.what = "its order button again", .key = Qt::Key_Return, .lands = "btnEntrust"},
            {.what = "its market order sent",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = bookedCount(4)},
            {.what = "up to the type once more", .key = Qt::Key_Up, .lands = "cbbOrderType"},
            {.what = "stop-loss", .typed = "4", .lands = "cbbOrderType", .afresh = true},
            {.what = "down to the code once more", .key = Qt::Key_Down, .lands = "cbbEntrustCode"},
            {.what = "the stop's contract",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "m2501",
             .lands = "cbbEntrustCode"},
            {.what = "the stop's trading code", .key = Qt::Key_Tab, .lands = "cbbFutuAccount"},
            {.what = "the stop's side", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"},
            {.what = "the stop's buy", .typed = "1", .lands = "cbbEntrustBS"},
            {.what = "the stop's open/close", .key = Qt::Key_Return, .lands = "cbbEntrustKP"},
            {.what = "the stop's open", .typed = "1", .lands = "cbbEntrustKP"},
            {.what = "the stop's price", .key = Qt::Key_Return, .lands = "edtEntrustPrice"},
            {.what = "at the market",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "0",
             .lands = "edtEntrustPrice"},
            {.what = "the trigger", .key = Qt::Key_Return, .lands = "edtSpringPrice"},
            {.what = "the trigger typed",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "3250",
             .lands = "edtSpringPrice"},
            {.what = "the stop's lots", .key = Qt::Key_Return, .lands = "edtEntrustAmount"},
            {.what = "the stop's lot",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "1",
             .lands = "edtEntrustAmount"},
            {.what = "the stop's condition", .key = Qt::Key_Return, .lands = "cbbEntrustCondition"},
            {.what = "the stop's order button", .key = Qt::Key_Return, .lands = "btnEntrust"},
            {.what = "the stop order sent",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustCode",
             .until = bookedCount(5)},
            // On the order page, newest first: the general window's limit order cancelled,
            // the panel's first repriced.
            {.what = "the order page",
             .key = Qt::Key_F3,
             .lands = "AdvGridEntrust",
             .until = cursorOn(4),
             .ready = pace},
            {.what = "down to the market order",
             .key = Qt::Key_Down,
             .lands = "AdvGridEntrust",
             .until = cursorOn(3)},
            {.what = "down to the limit order",
             .key = Qt::Key_Down,
             .lands = "AdvGridEntrust",
             .until = cursorOn(2)},
            {.what = "cancelled",
             .key = Qt::Key_Delete,
             .lands = "AdvGridEntrust",
             .until =
                 [&] { return peer->Orders().Entrusts("80001")[bookedBefore + 2].withdrawn == 1; }},
            {.what = "down to the panel's market order",
             .key = Qt::Key_Down,
             .lands = "AdvGridEntrust",
             .until = cursorOn(1)},
            {.what = "down to the panel's limit order",
             .key = Qt::Key_Down,
             .lands = "AdvGridEntrust",
             .until = cursorOn(0)},
            {.what = "its new price asked",
             .key = Qt::Key_Equal,
             .lands = "edtEntrustPrice",
             .until = [&] { return Shown("frmModiPrice"); }},
            {.what = "the new price", .typed = "2960", .lands = "edtEntrustPrice"},
            {.what = "repriced",
             .key = Qt::Key_Return,
             .lands = "AdvGridEntrust",
             .until = bookedCount(6)},
            // A transfer from the bank, once the fund password is checked.
            {.what = "the bank page",
             .key = Qt::Key_F9,
             .lands = "edtCheckFundPass",
             .ready = pace},
            {.what = "the fund password", .typed = "222222", .lands = "edtCheckFundPass"},
            {.what = "checked", .key = Qt::Key_Return, .lands = "cbbBankID"},
            {.what = "the kind of transfer", .key = Qt::Key_Tab, .lands = "cbbBankBusiFlag"},
            {.what = "the fund password field", .key = Qt::Key_Tab, .lands = "edtFundPass"},
            {.what = "its keyboard", .key = Qt::Key_Tab, .lands = "btnKBFund"},
            {.what = "the bank password field", .key = Qt::Key_Tab, .lands = "edtBankPass"},
            {.what = "the bank password", .typed = "888888", .lands = "edtBankPass"},
            {.what = "its keyboard too", .key = Qt::Key_Tab, .lands = "btnKBBank"},
            {.what = "the amount field", .key = Qt::Key_Tab, .lands = "edtZzBalance"},
            {.what = "the amount", .typed = "1000", .lands = "edtZzBalance"},
            {.what = "its confirmation", .key = Qt::Key_Tab, .lands = "edtZzConfirmBalance"},
            {.what = "the amount again", .typed = "1000", .lands = "edtZzConfirmBalance"},
            // The emptied page takes the next request from its top.
            {.what = "transferred",
             .key = Qt::Key_Return,
             .lands = "cbbBankID",
             .until = [&] { return BankBalance("0102") == bankBefore - 1000; }},
            // Locked and opened again with the bank page in front: the keys come back to
            // where they were.
            {.what = "lock over the bank page",
             .key = Qt::Key_L,
             .modifiers = Qt::ControlModifier,
             .lands = "edtPassword"},
            {.what = "its password", .typed = "111111", .lands = "edtPassword"},
            {.what = "unlocked on the bank page",
             .key = Qt::Key_Return,
             .lands = "cbbBankID",
             .until = [&] { return !Shown("frmLock"); }},
            {.what = "on to the kind of transfer", .key = Qt::Key_Tab, .lands = "cbbBankBusiFlag"},
            // A shortcut of its own for the information bar, from the shortcut editor at the
            // foot of the settings.
            {.what = "the bar for the shortcuts", .key = Qt::Key_F10, .lands = "NNormalEntrust"},
            {.what = "on to the queries", .key = Qt::Key_Right, .lands = "NShowCodeBailInfo"},
            {.what = "on to the settings", .key = Qt::Key_Right, .lands = "NLockScreen"},
            {.what = "round to the foot", .key = Qt::Key_Up, .lands = "NPriceLink"},
            {.what = "past the order settings", .key = Qt::Key_Up, .lands = "NEntrustConfig"},
            {.what = "past the agent clients", .key = Qt::Key_Up, .lands = "mniSetProxy"},
            {.what = "up to the shortcut editor", .key = Qt::Key_Up, .lands = "mniNMenuHotKey"},
            {.what = "the shortcut editor",
             .key = Qt::Key_Return,
             .lands = "lstMenuList",
             .until = [&] { return Shown("frmSetMenuHotKey"); }},
            {.what = "down to the queries' menu", .key = Qt::Key_Down, .lands = "lstMenuList"},
            {.what = "down to the settings' menu", .key = Qt::Key_Down, .lands = "lstMenuList"},
            {.what = "down to the view's menu",
             .key = Qt::Key_Down,
             .lands = "lstMenuList",
             .until = [&] { return EditorText("edtMenuName").isEmpty(); }},
            {.what = "into its commands",
             .key = Qt::Key_Tab,
             .lands = "AdvGridShortCut",
             .until = [&] { return !EditorText("edtMenuName").isEmpty(); }},
            {.what = "down to the information bar",
             .key = Qt::Key_Down,
             .lands = "AdvGridShortCut",
             .until =
                 [&] {
                     return EditorText("edtMenuName") == MnemonicText::plain(infoBarItem->text());
                 }},
            {.what = "to its shortcut", .key = Qt::Key_Tab, .lands = "edtShortCut"},
            {.what = "the new shortcut",
             .key = Qt::Key_H,
             .modifiers = Qt::ShiftModifier | Qt::ControlModifier,
             .lands = "edtShortCut",
             .until = [&] { return EditorText("edtShortCut") == u"Shift+Ctrl+H"; }},
            {.what = "to the update", .key = Qt::Key_Tab, .lands = "btnModify"},
            {.what = "updated",
             .key = Qt::Key_Return,
             .lands = "btnModify",
             .until = [&] { return infoBarItem->shortcut() == QKeySequence("Shift+Ctrl+H"); }},
            {.what = "the editor closed",
             .key = Qt::Key_Escape,
             .until = [&] { return !Shown("frmSetMenuHotKey"); }},
            {.what = "the information bar hidden by its new shortcut",
             .key = Qt::Key_H,
             .modifiers = Qt::ShiftModifier | Qt::ControlModifier,
             .until = [&] { return !infoBarItem->isChecked(); }},
        };
        steps.insert(steps.end(), rest.begin(), rest.end());
        KeyWalk walk(window, steps);
        EXPECT_TRUE(walk.Run([&] { window.Start(); })) << Diagnosis();
    }

    // What the peer booked, in the order the walk sent it.
    const struct {
        const char* property;
        double price;
        long long lots;
        long long filled;
        long long withdrawn;
        double trigger;
    } kBooked[] = {
        {"0", 2950, 2, 0, 2, 0}, // the panel's limit, replaced
        {"1", 0, 1, 1, 0, 0},    // the panel's market order
        {"0", 2940, 1, 0, 1, 0}, // the general window's limit, cancelled
        {"1", 0, 1, 1, 0, 0},    // its market order
        {"2", 0, 1, 0, 0, 3250}, // its stop-loss, waiting
        {"0", 2960, 2, 0, 0, 0}, // the new price of the panel's limit
    };
    const auto booked = peer->Orders().Entrusts("80001");
    ASSERT_EQ(booked.size(), bookedBefore + std::size(kBooked));
    for (std::size_t k = 0; k < std::size(kBooked); ++k) {
        SCOPED_TRACE(k);
        const auto& order = booked[bookedBefore + k];
        EXPECT_EQ(order.code, "m2501");
        EXPECT_EQ(order.bs, "1");
        EXPECT_EQ(order.kp, "1");
        EXPECT_EQ(std::string(1, order.property), kBooked[k].property);
        if (kBooked[k].price > 0) {
            EXPECT_DOUBLE_EQ(order.price, kBooked[k].price);
        }
        EXPECT_EQ(order.lots, kBooked[k].lots);
        EXPECT_EQ(order.filled, kBooked[k].filled);
        EXPECT_EQ(order.withdrawn, kBooked[k].withdrawn);
        EXPECT_DOUBLE_EQ(order.trigger, kBooked[k].trigger);
    }
    EXPECT_DOUBLE_EQ(BankBalance("0102"), bankBefore - 1000);
}

// The agent's day by keys: the login, the agent window from its menu, the clients verified,
// one group order typed and sent; the peer books each member's share.
TEST_P(UserWalkKeys, TheAgentsGroupOrderByKeysAlone) {
    ASSERT_TRUE(AgentLibraryInPlace());
    const std::size_t before[] = {Booked("80001"), Booked("80002"), Booked("80003")};
    {
        TfrmMain window;
        const auto enabled = [&](const char* name) { return AgentEnabled(window, name); };
        const auto text = [&](const char* name) {
            QWidget* control = AgentControl(window, name);
            if (auto* box = qobject_cast<QComboBox*>(control))
                return box->currentText();
            auto* field = qobject_cast<QLineEdit*>(control);
            return field != nullptr ? field->text() : QString();
        };
        std::vector<KeyStep> steps = AgentWindowOpened(window);
        const std::vector<KeyStep> order = {
            {.what = "its client's password", .typed = "555555", .lands = "edtCheckPass"},
            {.what = "to the check button", .key = Qt::Key_Tab, .lands = "btnCheck"},
            {.what = "the client checked",
             .key = Qt::Key_Space,
             .lands = "cbbGroupList",
             .until = [&] { return enabled("cbbGroupList"); }},
            // The copper group (its members order 1, 2 and 3 lots of 6) at a price typed.
            {.what = "down to the copper group",
             .key = Qt::Key_Down,
             .lands = "cbbGroupList",
             .until = [&] { return text("cbbGroupList").startsWith(u"2 "); }},
            {.what = "on to its contract", .key = Qt::Key_Return, .lands = "cbbEntrustCode"},
            {.what = "its copper", .typed = "cu2501", .lands = "cbbEntrustCode"},
            {.what = "on from the contract",
             .key = Qt::Key_Return,
             .lands = "cbbEntrustBS",
             .until = [&] { return !text("edtEntrustPrice").isEmpty(); }},
            {.what = "past the side", .key = Qt::Key_Return, .lands = "cbbEntrustKP"},
            {.what = "past open/close", .key = Qt::Key_Return, .lands = "edtEntrustPrice"},
            {.what = "the group's price",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "74970",
             .lands = "edtEntrustPrice"},
            {.what = "on to the lots", .key = Qt::Key_Return, .lands = "edtEntrustAmount"},
            {.what = "the group's lots",
             .key = Qt::Key_A,
             .modifiers = Qt::ControlModifier,
             .typed = "6",
             .lands = "edtEntrustAmount"},
            {.what = "on to the order button", .key = Qt::Key_Return, .lands = "btnEntrust"},
            {.what = "the group order sent",
             .key = Qt::Key_Space,
             .lands = "cbbEntrustCode",
             .until =
                 [&] {
                     return Booked("80001") > before[0] && Booked("80002") > before[1] &&
                            Booked("80003") > before[2];
                 }},
        };
        steps.insert(steps.end(), order.begin(), order.end());
        KeyWalk walk(window, steps);
        EXPECT_TRUE(walk.Run([&] { window.Start(); })) << Diagnosis();
    }

    // Each member's share of the group's 6 lots, at the price typed.
    const struct {
        const char* account;
        long long lots;
    } kShares[] = {{"80001", 1}, {"80002", 2}, {"80003", 3}};
    for (std::size_t k = 0; k < std::size(kShares); ++k) {
        SCOPED_TRACE(kShares[k].account);
        const auto booked = peer->Orders().Entrusts(kShares[k].account);
        ASSERT_EQ(booked.size(), before[k] + 1);
        EXPECT_EQ(booked.back().code, "cu2501");
        EXPECT_EQ(booked.back().bs, "1");
        EXPECT_EQ(booked.back().kp, "1");
        EXPECT_DOUBLE_EQ(booked.back().price, 74970);
        EXPECT_EQ(booked.back().lots, kShares[k].lots);
    }
}

// The agent who skips the client it asks for: the keys go on to the order entry, whose
// fields Tab walks as they are seen, top to bottom, each showing it has the keys.
TEST_P(UserWalkKeys, TheAgentsEntryByTabAfterASkippedClient) {
    ASSERT_TRUE(AgentLibraryInPlace());
    TfrmMain window;
    std::vector<KeyStep> steps = AgentClientSkipped(window);
    const std::vector<KeyStep> entry = {
        {.what = "to the hedge box beside it", .key = Qt::Key_Tab, .lands = "chkHedge"},
        {.what = "to open/close", .key = Qt::Key_Tab, .lands = "cbbEntrustKP"},
        {.what = "to the price", .key = Qt::Key_Tab, .lands = "edtEntrustPrice"},
        {.what = "to the lots", .key = Qt::Key_Tab, .lands = "edtEntrustAmount"},
        {.what = "to the order button", .key = Qt::Key_Tab, .lands = "btnEntrust"},
        {.what = "to the details box", .key = Qt::Key_Tab, .lands = "chkShowDetail"},
        {.what = "back to the order button",
         .key = Qt::Key_Backtab,
         .modifiers = Qt::ShiftModifier,
         .lands = "btnEntrust"},
        {.what = "back to the lots",
         .key = Qt::Key_Backtab,
         .modifiers = Qt::ShiftModifier,
         .lands = "edtEntrustAmount"},
    };
    steps.insert(steps.end(), entry.begin(), entry.end());
    KeyWalk walk(window, steps);
    EXPECT_TRUE(walk.Run([&] { window.Start(); })) << Diagnosis();
}

// The agent's order settings, opened from the bar while the keys are in the agent's entry,
// and closed each way a user closes them: taken back, the keys are where they were; kept,
// they start again in the first field of the user's order, as in the main window's panel,
// and not in that panel, which lies under the agent's window.
TEST_P(UserWalkKeys, TheAgentsOrderSettingsLeaveTheKeysInItsEntry) {
    ASSERT_TRUE(AgentLibraryInPlace());
    TfrmMain window;
    std::vector<KeyStep> steps = AgentClientSkipped(window);
    const auto closed = [&] { return !Shown("frmEntrustConfig"); };
    const std::vector<KeyStep> ways[] = {
        {{.what = "taken back by Escape",
          .key = Qt::Key_Escape,
          .lands = "cbbEntrustBS",
          .until = closed}},
        {{.what = "back to Cancel",
          .key = Qt::Key_Backtab,
          .modifiers = Qt::ShiftModifier,
          .lands = "btnCancel"},
         {.what = "cancelled", .key = Qt::Key_Space, .lands = "cbbEntrustBS", .until = closed}},
        {{.what = "kept by Enter",
          .key = Qt::Key_Return,
          .lands = "cbbEntrustCode",
          .until = closed},
         {.what = "on to the side", .key = Qt::Key_Tab, .lands = "cbbEntrustBS"}},
    };
    for (const std::vector<KeyStep>& closing : ways) {
        const std::vector<KeyStep> opened = OrderSettingsOpened();
        steps.insert(steps.end(), opened.begin(), opened.end());
        steps.insert(steps.end(), closing.begin(), closing.end());
    }
    KeyWalk walk(window, steps);
    EXPECT_TRUE(walk.Run([&] { window.Start(); })) << Diagnosis();
}

INSTANTIATE_TEST_SUITE_P(Languages, UserWalkKeys,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
