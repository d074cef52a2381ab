/*
 * Drives the lock, change-password, identity-text and system-message dialogs with simulated keys
 * and clicks, then checks the boxes shown, the dialog results and the requests that reach the
 * host. Widgets are found by object name, so renaming one in a dialog breaks these tests.
 * AccountHost stands in for the trade link and records what is sent, while the AccountDialogs
 * fixture puts a scripted service in place of the message boxes, so that no box waits for a user.
 * The SysMsg tests need neither; one of them catches the dialog's window message with a receiver
 * of its own.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CodecSettings.h"
#include "FocusLook.h"
#include "FocusMarkStyle.h"
#include "GbkTextFile.h"
#include "IAccountSecurityHost.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "SecretProbe.h"
#include "ShownBoxes.h"
#include "TPasswordEdit.h"
#include "TToolKit.h"
#include "TextsWhole.h"
#include "TfrmChangePass.h"
#include "TfrmLock.h"
#include "TfrmSetIdentityInfo.h"
#include "TfrmSysMsg.h"
#include "WindowMessageEvent.h"
#include "WindowMessageIds.h"
#include "md5.h"

namespace {

// Gives the printed MD5 text, the form in which the dialogs are handed the password to compare
// with.
QString Digest(const char* password) {
    return QString::fromStdString(MD5Print(MD5String(password)));
}

// A missing child fails the test by name, but the null pointer is still returned. A test that
// dereferences the result and wants to stop cleanly has to assert on it itself.
template <typename Widget> Widget* Child(QWidget& parent, const char* name) {
    auto* child = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Sends real key events, so the edit's own input rules apply. The keys add to what the edit
// already holds; clear it first where that matters.
void Type(QWidget& dialog, const char* edit, const QString& text) {
    QTest::keyClicks(Child<QLineEdit>(dialog, edit), text);
}

void Click(QWidget& dialog, const char* button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Link state and outcome are switches a test can flip between two clicks. Requests of both kinds
// land in one list, in order: "kind:old:new" for passwords and "identity:text" for the identity
// text.
class AccountHost : public IAccountSecurityHost {
public:
    bool IsLinkUp(int) const override { return linkUp; }
    bool SendChangePassword(int kind, const QString& oldPassword,
                            const QString& newPassword) override {
        // The attempt is recorded even when it is set to fail. Both passwords go into one arg()
        // call, which fills %2 and %3 in a single pass, so a password that itself contains "%3"
        // stays as it is.
        sent << QStringLiteral("%1:%2:%3").arg(kind).arg(oldPassword, newPassword);
        return changeSucceeds;
    }
    void setPendingIdentityText(const QString& text) override { pending = text; }
    void SendIdentityInfo(const QString& text) override { sent << "identity:" + text; }

    bool linkUp = true;
    bool changeSucceeds = true;
    QStringList sent;
    QString pending;
};

class AccountDialogs : public ::testing::Test {
protected:
    // Each test gets a new fixture and so starts with no boxes shown; within one test, the texts
    // add up.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
};

} // namespace

TEST_F(AccountDialogs, LockOpensOnTheThirdTryAfterTwoWrongPasswords) {
    TfrmLock lock;
    lock.setPasswordDigest(Digest("111111"));
    lock.show();
    // OK without a password brings its own box and does not count as a failure: with the two wrong
    // ones there are three refused tries, yet the lock stays open.
    Click(lock, "btnOK");
    for (const char* wrong : {"111112", "222222"}) {
        Child<TPasswordEdit>(lock, "edtPassword")->setValue(QString());
        Type(lock, "edtPassword", QString::fromLatin1(wrong));
        // Return and the OK button must lead to the same check, so the wrong tries use one and the
        // right try the other.
        QTest::keyClick(Child<QLineEdit>(lock, "edtPassword"), Qt::Key_Return);
    }
    EXPECT_TRUE(lock.isVisible());
    Child<TPasswordEdit>(lock, "edtPassword")->setValue(QString());
    Type(lock, "edtPassword", QStringLiteral("111111"));
    Click(lock, "btnOK");
    EXPECT_EQ(lock.result(), QDialog::Accepted);
    EXPECT_EQ(shownTexts(*boxes_), QStringList({"请输入密码！", "密码错误！", "密码错误！"}));
}

TEST_F(AccountDialogs, LockEndsTheProgramAfterThreeWrongPasswords) {
    TfrmLock lock;
    lock.setPasswordDigest(Digest("111111"));
    lock.show();
    for (int i = 0; i < TfrmLock::MaxFailures; ++i) {
        // The edit is not cleared between tries; "9" is wrong, and so would "99" be if the earlier
        // key were still there.
        Type(lock, "edtPassword", QStringLiteral("9"));
        Click(lock, "btnOK");
    }
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(lock.result(), QDialog::Rejected);
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("尝试次数超过3次,系统即将退出！"));
}

// The password typed into the lock is wiped once compared, after a wrong try (here the
// password with one more character) as after the right one.
TEST_F(AccountDialogs, TheLockLeavesNoCopyOfThePasswordTypedIntoIt) {
    if (!SecretProbe::searchMeansSomething())
        GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks as they were";
    // The test never holds the whole password in a string of its own: it passes on the digest and
    // types one character at a time. Otherwise the search could find the test's copy instead of
    // the lock's.
    const SecretProbe password(8);
    {
        TfrmLock lock;
        lock.setPasswordDigest(password.md5Hex());
        lock.show();
        auto* edit = Child<QLineEdit>(lock, "edtPassword");
        for (int i = 0; i < password.length(); ++i)
            QTest::keyClick(edit, password.at(i));
        // Makes a wrong try of nine characters that contains all eight of the right password, so a
        // copy left behind by a failed try is found as well.
        QTest::keyClick(edit, 'x');
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(lock.isVisible());
        // The edit has to be empty here for another reason too: the second try types the password
        // from its first character.
        EXPECT_EQ(edit->text(), QString());
        EXPECT_THAT(password.copiesInMemory(), ::testing::IsEmpty());
        for (int i = 0; i < password.length(); ++i)
            QTest::keyClick(edit, password.at(i));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(lock.result(), QDialog::Accepted);
        EXPECT_EQ(shownTexts(*boxes_), QStringList({"密码错误！"}));
    }
    // The dialog is destroyed by now; events still queued are delivered before the last search, so
    // that they cannot hold a copy.
    QApplication::processEvents();
    EXPECT_THAT(password.copiesInMemory(), ::testing::IsEmpty());
}

TEST_F(AccountDialogs, LeavingTheLockAsksFirst) {
    TfrmLock lock;
    lock.setPasswordDigest(Digest("111111"));
    lock.show();
    // The answer is queued before the key, because the box opens and is answered inside the key's
    // handling.
    boxes_->queueAnswer(MessageResult::No);
    QTest::keyClick(&lock, Qt::Key_Escape);
    EXPECT_TRUE(lock.isVisible());
    boxes_->queueAnswer(MessageResult::Yes);
    // The button asks the same question as Escape; this time the answer is Yes, and the lock
    // closes as rejected.
    Click(lock, "btnCancel");
    EXPECT_FALSE(lock.isVisible());
    EXPECT_EQ(lock.result(), QDialog::Rejected);
    EXPECT_EQ(shownTexts(*boxes_),
              QStringList({"即将退出本系统，是否继续？", "即将退出本系统，是否继续？"}));
}

TEST_F(AccountDialogs, ChangePasswordChecksInOrder) {
    // Each trading-password row passes the checks of the rows above it and fails at the next. With
    // 222222 and 222223 the old password is right, the new one is not the account and a
    // confirmation is given, so only the mismatch is left. The last row is in fund mode: its old
    // password does not match the digest, yet the refusal is about the account number.
    const struct {
        int kind;
        const char* oldPassword;
        const char* newPassword;
        const char* confirm;
        const char* refusal;
    } cases[] = {
        {0, "", "2", "2", "请输入原密码！"},
        {0, "999999", "2", "2", "原密码输入错误！"},
        {0, "111111", "", "2", "请输入新密码！"},
        {0, "111111", "80001", "80001", "新密码不能使用交易帐号！"},
        {0, "111111", "222222", "", "请输入确认密码！"},
        {0, "111111", "222222", "222223", "新密码两次输入不一致！"},
        {0, "111111", "111111", "111111", "新密码和旧密码相同！"},
        {1, "999999", "80001", "80001", "新密码不能使用交易帐号！"},
    };
    // Host and dialog are new for each row, but the recorded boxes are shared by all rows, so only
    // the latest text is compared.
    for (const auto& c : cases) {
        AccountHost host;
        TfrmChangePass dialog(host);
        dialog.setFundAccount(QStringLiteral("80001"));
        dialog.setPasswordDigest(Digest("111111"));
        dialog.show();
        // The kind is chosen before typing, since switching it clears the edits.
        if (c.kind == 1)
            QTest::mouseClick(Child<QRadioButton>(dialog, "rbFundPass"), Qt::LeftButton);
        Type(dialog, "edtOldPass", QString::fromLatin1(c.oldPassword));
        Type(dialog, "edtNewPass", QString::fromLatin1(c.newPassword));
        Type(dialog, "edtConfirmPass", QString::fromLatin1(c.confirm));
        Click(dialog, "btnOK");
        // With no box shown at all the index is -1, for which value() gives an empty string, so
        // the row fails instead of reading outside the list.
        EXPECT_EQ(shownTexts(*boxes_).value(shownTexts(*boxes_).size() - 1),
                  QString::fromUtf8(c.refusal))
            << c.refusal;
        EXPECT_TRUE(host.sent.isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }
}

// The fund password is not checked against the trading password's digest.
TEST_F(AccountDialogs, ChangePasswordSendsAndEndsOnlyOnSuccess) {
    AccountHost host;
    host.changeSucceeds = false;
    TfrmChangePass dialog(host);
    dialog.setFundAccount(QStringLiteral("80001"));
    dialog.setPasswordDigest(Digest("111111"));
    dialog.show();
    QTest::mouseClick(Child<QRadioButton>(dialog, "rbFundPass"), Qt::LeftButton);
    // This does not match the digest of 111111 and is sent all the same.
    Type(dialog, "edtOldPass", QStringLiteral("222222"));
    // The letter is refused while typing, which leaves 333333, equal to the confirmation below.
    Type(dialog, "edtNewPass", QStringLiteral("333a333"));
    Type(dialog, "edtConfirmPass", QStringLiteral("333333"));
    Click(dialog, "btnOK");
    EXPECT_EQ(host.sent, QStringList({"1:222222:333333"})); // fund mode keeps digits only
    EXPECT_TRUE(dialog.isVisible());
    host.changeSucceeds = true;
    host.linkUp = false;
    // The edits still hold their text after the failed send, so a click alone tries again, this
    // time with the link down.
    Click(dialog, "btnOK");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("交易服务器断开连接，请稍候重试！"));
    host.linkUp = true;
    Click(dialog, "btnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Three clicks made two requests: the failed one and the last one. The click without a link
    // sent nothing.
    EXPECT_EQ(host.sent.size(), 2);
}

TEST_F(AccountDialogs, SwitchingThePasswordKindClearsTheEdits) {
    AccountHost host;
    TfrmChangePass dialog(host);
    dialog.show();
    Type(dialog, "edtOldPass", QStringLiteral("abc"));
    Type(dialog, "edtNewPass", QStringLiteral("Abc123"));
    // The two calls differ only in the second argument: 3 gives a green, while 2 gives an invalid
    // QColor, that is, no colour.
    EXPECT_EQ(TfrmChangePass::strengthColor(2, 3), QColor(51, 204, 0));
    EXPECT_FALSE(TfrmChangePass::strengthColor(2, 2).isValid());
    QTest::mouseClick(Child<QRadioButton>(dialog, "rbFundPass"), Qt::LeftButton);
    EXPECT_TRUE(Child<TPasswordEdit>(dialog, "edtOldPass")->Value().isEmpty());
    EXPECT_TRUE(Child<TPasswordEdit>(dialog, "edtNewPass")->Value().isEmpty());
}

TEST_F(AccountDialogs, IdentityTextHoldsFiftyGbkBytes) {
    // A Chinese character takes two bytes in GBK: 25 of them fill the 50 bytes, 26 would leave -2
    // but the result stops at 0, and "ab中" uses 1 + 1 + 2 = 4 and leaves 46. A result of 0
    // therefore does not tell a full text from one that is too long.
    EXPECT_EQ(TfrmSetIdentityInfo::remainingBytes(QString(25, QChar(0x4E2D))), 0);
    EXPECT_EQ(TfrmSetIdentityInfo::remainingBytes(QString(26, QChar(0x4E2D))), 0);
    EXPECT_EQ(TfrmSetIdentityInfo::remainingBytes(QStringLiteral("ab中")), 46);

    AccountHost host;
    TfrmSetIdentityInfo dialog(host);
    dialog.show();
    auto* edit = Child<QLineEdit>(dialog, "edtNewInfo");
    // Text set by the program gets past the limit that stops typed keys, so the check behind OK
    // has to catch these 52 bytes.
    edit->setText(QString(26, QChar(0x4E2D)));
    Click(dialog, "btnOK");
    EXPECT_EQ(shownTexts(*boxes_), QStringList({"预留验证信息超长！"}));
    EXPECT_TRUE(host.sent.isEmpty());

    edit->setText(QString(25, QChar(0x4E2D)));
    EXPECT_EQ(dialog.remainingText(), QStringLiteral("0"));
    QTest::keyClicks(edit, QStringLiteral("x")); // full: refused
    EXPECT_EQ(edit->text(), QString(25, QChar(0x4E2D)));
    host.linkUp = false;
    Click(dialog, "btnOK");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("交易服务器断开连接，请稍候重试！"));
    // The text is noted as pending although the link is down. It was not sent: the list checked
    // below holds only the request of the next click.
    EXPECT_EQ(host.pending, QString(25, QChar(0x4E2D)));
    host.linkUp = true;
    Click(dialog, "btnOK");
    EXPECT_EQ(host.sent, QStringList({"identity:" + QString(25, QChar(0x4E2D))}));
    // A successful send also resets the dialog: the edit is emptied, all 50 bytes are free again
    // and the window closes.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(dialog.remainingText(), QStringLiteral("50"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SysMsg, LastLoginTimeText) {
    // The time is hours, minutes, seconds and milliseconds without separators, and the
    // milliseconds are not shown. A leading zero may be missing: 93000123 reads as 09:30:00. An
    // empty part, an hour of 25 or a letter among the digits makes the whole text unknown, never
    // half a time.
    const struct {
        const char* date;
        const char* time;
        const char* shown;
    } cases[] = {
        {"20240104", "153000123", "2024-01-04 15:30:00"},
        {"20240104", "93000123", "2024-01-04 09:30:00"},
        {"20240104", "", "未知"},
        {"", "153000123", "未知"},
        {"20240104", "256000000", "未知"},
        {"20240104", "15a000123", "未知"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            TfrmSysMsg::lastLoginText(QString::fromLatin1(c.date), QString::fromLatin1(c.time)),
            QString::fromUtf8(c.shown))
            << c.date << " " << c.time;
    // The first argument holds flag letters: with both s and t the second notice wins, with s
    // alone the first is taken, and without a letter there is none.
    EXPECT_EQ(
        TfrmSysMsg::riskNotice(QStringLiteral("st"), QStringLiteral("S"), QStringLiteral("T")),
        QStringLiteral("T"));
    EXPECT_EQ(TfrmSysMsg::riskNotice(QStringLiteral("s"), QStringLiteral("S"), QStringLiteral("T")),
              QStringLiteral("S"));
    EXPECT_TRUE(
        TfrmSysMsg::riskNotice(QString(), QStringLiteral("S"), QStringLiteral("T")).isEmpty());
}

TEST(SysMsg, PagesShowTheNoticeAndTheDaysMessagesAndClosingPostsTheNextStep) {
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("MyMsg20240105.log"));
    // The log holds one encoded message a line; the page must show them decoded and in file order.
    ASSERT_TRUE(
        GbkTextFile::writeLines(log, {QString::fromStdString(TToolKit::EncodeText("第一条消息")),
                                      QString::fromStdString(TToolKit::EncodeText("second"))}));
    QObject main;
    QList<QPair<qintptr, qintptr>> posted;
    WindowMessages::setReceiver(&main, [&](WindowMessageEvent& message) {
        // Other window messages are not counted, so they cannot upset the size check below.
        if (message.message() == MsgLoginStep)
            posted.append({message.wParam(), message.lParam()});
        return true;
    });
    TfrmSysMsg dialog;
    dialog.setMainWindow(WindowMessages::handleOf(&main));
    dialog.setMessageLogFile(log);
    // The empty second and fifth values are there to bring out the fallback texts checked below.
    // The caret must turn into a line break, and the capital S must select the notice just as the
    // small s does.
    dialog.setSystemPage({QStringLiteral("维护^请平仓"), QString(), QStringLiteral("20240104"),
                          QStringLiteral("153000123"), QString(), QStringLiteral("S"),
                          QStringLiteral("风险S"), QStringLiteral("风险T")});
    dialog.show();
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "mmoNotice")->toPlainText(),
              QStringLiteral("维护\n请平仓"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtIdentity")->text(),
              QStringLiteral("您尚未设置预留验证信息！可到特色服务菜单进行设置。"));
    EXPECT_EQ(Child<QLabel>(dialog, "lblLastLoginAddress")->text(), QStringLiteral("未知"));
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "mmoRiskNotice")->toPlainText(),
              QStringLiteral("风险S"));
    dialog.showPage(1);
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "mmoPersonMsg")->toPlainText(),
              QStringLiteral("第一条消息\nsecond"));
    Click(dialog, "btnOK");
    // The step is posted, not sent, so it arrives only when events are processed.
    QApplication::processEvents();
    // Stops the test when nothing came, since the next line reads the first entry.
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].first, CodecSettings::messageTag());
}

// The notices are read-only boxes without a caret that Tab reaches, so that their keys scroll
// them: the box with the keys shows a frame it has not without them.
TEST(SysMsg, TabToANoticeBoxShowsItsFrame) {
    // Installed before the dialog is built and shown, so that the focus frames are drawn by this
    // style.
    FocusMarkStyle::Install();
    TfrmSysMsg dialog;
    dialog.setSystemPage({QStringLiteral("维护^请平仓"), QString(), QStringLiteral("20240104"),
                          QStringLiteral("153000123"), QString(), QStringLiteral("S"),
                          QStringLiteral("风险S"), QStringLiteral("风险T")});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Keyboard focus, and with it the frame, depends on the window being active, so Tab is tried
    // only after that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const struct {
        int page;
        const char* box;
    } cases[] = {{0, "mmoNotice"}, {0, "mmoRiskNotice"}, {1, "mmoPersonMsg"}};
    for (const auto& c : cases) {
        dialog.showPage(c.page);
        auto* box = Child<QPlainTextEdit>(dialog, c.box);
        ASSERT_NE(box, nullptr);
        // Holds the box's picture from before the focus came, or nothing when Tab never gets
        // there. On return the box has the focus, so a second picture shows the difference.
        const std::optional<QImage> before = FocusLook::lookBeforeTabReaches(*box);
        ASSERT_TRUE(before) << c.box << " is not reached by Tab";
        EXPECT_TRUE(FocusLook::apart(FocusLook::look(*box), *before)) << c.box;
    }
}

// The window opened again over a main window at the screen's right edge, with a longer
// identity text than the first time (the user set one meanwhile): it widens to the text and
// still lies whole on the screen.
TEST(SysMsg, ReopenedWiderItStaysOnTheScreen) {
    QWidget main;
    const QRect screen = main.screen()->availableGeometry();
    // Puts the main window's right edge next to the screen's: with right() at 1919 it starts at
    // 1119 and ends at 1918. A dialog that grows to the right from there has little room.
    main.setGeometry(screen.right() - 800, screen.top() + 40, 800, 600);
    main.show();
    TfrmSysMsg dialog(&main);
    TfrmSysMsg::SystemPage page{QStringLiteral("维护"),
                                QStringLiteral("短"),
                                QStringLiteral("20240104"),
                                QStringLiteral("153000123"),
                                QString(),
                                QString(),
                                QString(),
                                QString()};
    dialog.setSystemPage(page);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
    // Hidden, not destroyed: the second opening starts from the size and place of the first, which
    // were right for the short text only.
    dialog.hide();
    // 60 characters are more than the 25 Chinese ones the identity dialog accepts, so the field
    // really has to widen.
    page.identityText = QString(60, QChar(u'验'));
    dialog.setSystemPage(page);
    dialog.showPage(0);
    dialog.show();
    // Delivers the pending layout requests of all objects first, so that the size measured below
    // already follows the new text.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    // Both checks are needed: a dialog that stayed narrow would pass the screen check, and one
    // that widened without moving would pass this one.
    EXPECT_TRUE(TextsWhole::fieldWhole(*Child<QLineEdit>(dialog, "edtIdentity")));
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "+" << dialog.frameGeometry().width() << " of "
        << screen.right();
}
