/*
 * Drives a bill dialog with mouse clicks and checks what it shows, saves and posts. The fixture
 * plays the main window: login-step messages sent to its QObject are collected in a list, and the
 * host counts confirmations. Message boxes and file dialogs are scripted, so an answer has to be
 * queued before the click that raises the question. The last test builds its own dialog on a
 * prepared language folder instead of using that fixture.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "CodecSettings.h"
#include "GbkTextFile.h"
#include "HostServicesBase.h"
#include "LanguageFolder.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageBoxService.h"
#include "TfrmQueryBill.h"
#include "WindowMessageEvent.h"
#include "WindowMessageIds.h"

namespace {

class BillHost : public HostServicesBase {
public:
    void ConfirmBill() override { ++confirms; }
    int confirms = 0;
};

class QueryBillTest : public ::testing::Test {
protected:
    QueryBillTest() {
        // Keeps only login-step messages, as pairs of wParam and lParam, so other traffic to the
        // window cannot upset the counts in the tests.
        WindowMessages::setReceiver(&main_, [this](WindowMessageEvent& message) {
            if (message.message() == MsgLoginStep)
                steps_.append({message.wParam(), message.lParam()});
            return true;
        });
        dialog_.setMainWindow(WindowMessages::handleOf(&main_));
        dialog_.show();
    }
    void Click(const char* name) {
        QTest::mouseClick(dialog_.findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
        // Lets posted events run, so that a step message queued by the click is in steps_ before
        // the test reads it.
        QApplication::processEvents();
    }

    // Members are built from top to bottom and destroyed in reverse: the scripted services and the
    // host exist before dialog_ and outlive it.
    QObject main_;
    QList<QPair<qintptr, qintptr>> steps_;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
    ScopedService<FileDialogService, ScriptedFileDialogService> files_;
    BillHost host_;
    TfrmQueryBill dialog_{host_};
};

} // namespace

TEST_F(QueryBillTest, CancelAskedNoKeepsTheDialogAndPostsNothing) {
    boxes_->queueAnswer(MessageResult::No);
    Click("btnCancel");
    EXPECT_TRUE(dialog_.isVisible());
    EXPECT_TRUE(steps_.isEmpty());
    ASSERT_EQ(boxes_->shown().size(), 1u);
    EXPECT_EQ(boxes_->shown()[0].text,
              QStringLiteral("帐单还没确认，如果退出则不能下开仓单！\n是否真的退出？"));
    boxes_->queueAnswer(MessageResult::Yes);
    Click("btnCancel");
    EXPECT_FALSE(dialog_.isVisible());
    // Leaving without confirming still posts one step, but ConfirmBill is not called.
    EXPECT_EQ(steps_.size(), 1);
    EXPECT_EQ(host_.confirms, 0);
}

TEST_F(QueryBillTest, ConfirmClosesAndLetsStartUpGoOn) {
    Click("btnConfirm");
    EXPECT_EQ(host_.confirms, 1);
    EXPECT_FALSE(dialog_.isVisible());
    ASSERT_EQ(steps_.size(), 1);
    EXPECT_EQ(steps_[0].first, CodecSettings::messageTag());
    EXPECT_EQ(steps_[0].second, 0);
}

TEST_F(QueryBillTest, SavingAnEmptyBillOpensNoFileDialog) {
    Click("btnSaveAs");
    EXPECT_TRUE(files_->asked().empty());
    ASSERT_EQ(boxes_->shown().size(), 1u);
    EXPECT_EQ(boxes_->shown()[0].text, QStringLiteral("当前无帐单内容！"));
}

TEST_F(QueryBillTest, LoadsAndSavesTheBillAsGbkLines) {
    QTemporaryDir folder;
    const QString bill = folder.filePath(QStringLiteral("bill.prn"));
    // A file that does not exist leaves the text empty, and the dialog can still load another one
    // afterwards.
    dialog_.LoadBillFile(folder.filePath(QStringLiteral("missing.prn")));
    EXPECT_TRUE(dialog_.billText().isEmpty());
    ASSERT_TRUE(
        GbkTextFile::writeLines(bill, {QStringLiteral("交易结算单"), QStringLiteral("a b")}));
    dialog_.LoadBillFile(bill);
    // Lines are joined by a single line feed, with none after the last line.
    EXPECT_EQ(dialog_.billText(), QStringLiteral("交易结算单\na b"));
    const QString saved = folder.filePath(QStringLiteral("saved.txt"));
    files_->queueAnswer(saved);
    Click("btnSaveAs");
    EXPECT_EQ(files_->asked().at(0).proposed, QStringLiteral("帐单.txt"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Five Chinese characters become ten GBK bytes, and each line ends in CR LF, the last one too,
    // although the text in the dialog has no final line end.
    EXPECT_EQ(file.readAll(), QByteArray("\xBD\xBB\xD2\xD7\xBD\xE1\xCB\xE3\xB5\xA5\r\na b\r\n"));
}

class EnglishBill : public LanguageFolder {};

TEST_F(EnglishBill, CaptionButtonsAndTheNoticeComeFromTheLanguageLibrary) {
    // Runs before the dialog exists, so its captions are looked up with the language folder
    // already in place.
    prepare(1033, true);
    BillHost host;
    TfrmQueryBill dialog(host);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recent bill"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->text(),
              QStringLiteral("Confirm"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblNotice"))->text(),
              QStringLiteral("★Please check the figures carefully and confirm them; with any "
                             "question, contact your futures broker at once."));
}
