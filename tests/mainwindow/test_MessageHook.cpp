/*
 * Sends mouse and key events through the application and checks what MessageHook makes of them:
 * messages posted to the main window, and an idle count that leads to a screen lock. The fixture
 * is itself the hook's host, so it supplies the window handle and the tag and counts the locks.
 * Events are sent synchronously, but posted messages reach the recording receiver only after
 * deliverPosted.
 */
#include <functional>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "MessageHook.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"

namespace {

// Expected in wParam of each posted message, which shows that the hook passes on its host's tag.
constexpr qintptr kTag = 0x5A5A;

struct Posted {
    unsigned message;
    qintptr wParam;
    qintptr lParam;
    bool operator==(const Posted&) const = default;
};

class MessageHookTest : public ::testing::Test, public IMessageHookHost {
protected:
    void SetUp() override {
        WindowMessages::setReceiver(&window, [this](WindowMessageEvent& message) {
            posted.push_back({message.message(), message.wParam(), message.lParam()});
            return true;
        });
    }

    WindowHandle MainWindowHandle() const override {
        // The method is const, so the member is const here too, while the call needs a plain
        // pointer.
        return WindowMessages::handleOf(const_cast<QWidget*>(&window));
    }
    std::intptr_t MessageTag() const override { return kTag; }
    void AutoLockScreen() override { ++locks; }

    void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPointF at,
               quint64 timestamp) {
        // A release event lists the buttons still held, so the released button is left out of that
        // argument.
        QMouseEvent event(type, at, target->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        // Set by hand so that a test can send one event twice with the same time, or two events
        // that differ.
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    }
    void key(QEvent::Type type, int code, const QString& text = QString()) {
        QKeyEvent event(type, code, Qt::NoModifier, text);
        QApplication::sendEvent(child, &event);
    }
    void deliverPosted() { QCoreApplication::sendPostedEvents(&window); }

    QWidget window;
    QWidget* child = new QWidget(&window);
    std::vector<Posted> posted;
    int locks = 0;
    // Declared last, so the window and the counters exist before the hook starts and are still
    // there when it is destroyed.
    MessageHook hook{*this};
};

TEST_F(MessageHookTest, MovesAndLeftReleasesPostTheirMessagesOnce) {
    mouse(child, QEvent::MouseMove, Qt::NoButton, {3, 4}, 100);
    // The same event handed on to the parent is one message of the system.
    mouse(&window, QEvent::MouseMove, Qt::NoButton, child->mapToParent(QPoint(3, 4)), 100);
    mouse(child, QEvent::MouseButtonPress, Qt::LeftButton, {3, 4}, 110);
    mouse(child, QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, 120);
    mouse(child, QEvent::MouseButtonRelease, Qt::RightButton, {3, 4}, 130);
    mouse(child, QEvent::MouseMove, Qt::NoButton, {5, 4}, 140);
    // Six events leave three messages: the move at 100 without its repeat on the parent, the left
    // release at 120 and the move at 140. The press and the right release post nothing.
    deliverPosted();
    EXPECT_EQ(posted,
              (std::vector<Posted>{
                  {MsgMouseMove, kTag, 0}, {MsgLeftButtonUp, kTag, 0}, {MsgMouseMove, kTag, 0}}));
}

TEST_F(MessageHookTest, OnlyKeyAndButtonActivityRestartsTheIdleCount) {
    struct Case {
        const char* name;
        std::function<void()> input;
        bool restarts;
    };
    const Case cases[] = {
        {"mouse move",
         [&] {
             mouse(child, QEvent::MouseMove, Qt::NoButton, {1, 1}, 1);
         },
         false},
        {"plain key-down", [&] { key(QEvent::KeyPress, Qt::Key_Left); }, false},
        {"key-up", [&] { key(QEvent::KeyRelease, Qt::Key_Left); }, true},
        {"typed character", [&] { key(QEvent::KeyPress, Qt::Key_A, "a"); }, true},
        {"right button down",
         [&] {
             mouse(child, QEvent::MouseButtonPress, Qt::RightButton, {1, 1}, 2);
         },
         true},
        {"double-click",
         [&] {
             mouse(child, QEvent::MouseButtonDblClick, Qt::LeftButton, {1, 1}, 3);
         },
         true},
    };
    for (const Case& c : cases) {
        // Two ticks make the count greater than 0, so a restart can be told from no change. They
        // stay far below the lock time of 60 seconds.
        hook.IdleTick(60);
        hook.IdleTick(60);
        ASSERT_GT(hook.IdleCount(), 0);
        const int before = hook.IdleCount();
        c.input();
        EXPECT_EQ(hook.IdleCount(), c.restarts ? 0 : before) << c.name;
    }
}

TEST_F(MessageHookTest, LocksAfterTheLockTimeOfTicksWithoutInput) {
    key(QEvent::KeyRelease, Qt::Key_Left);
    // Starts at 1 and so gives one tick fewer than the limit. The single tick after the loop must
    // then lock exactly once and set the count back to 0.
    for (int tick = 1; tick < 300 * MessageHook::TicksPerSecond; ++tick)
        hook.IdleTick(300);
    EXPECT_EQ(locks, 0);
    hook.IdleTick(300);
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(hook.IdleCount(), 0);
}

} // namespace
