/*
 * Checks the price link settings window and its row editor against real files in a temporary
 * account folder. The fixture writes a margin file, from which the spelling and price step of a
 * contract are taken, and the tests read DefaultAmount.csv back to see what was saved. In place of
 * a modal editor, the dialog calls an editor runner that a test sets before pressing New or
 * Modify; the runner fills the editor and returns its result. Other tests use the editor alone for
 * its checks and its step buttons.
 */
#include <functional>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "DefaultAmountTable.h"
#include "GbkText.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmPriceLink.h"
#include "TfrmSetPriceLinkConfig.h"
#include "UpDownButtons.h"

namespace {

class PriceLinkDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The margin file must exist before the folder is handed to the dialog. It is written in
        // GBK, with the code in the second field and the price step in the fifth: 1 for m2501 and
        // 0.2 for IF2501.
        QFile bail(Path(QStringLiteral("BailInfo.csv")));
        ASSERT_TRUE(bail.open(QIODevice::WriteOnly));
        bail.write(GbkText::fromQString(QStringLiteral(
            "F2,m2501,豆粕2501,10,1,1,1000,8%,1,0\r\nF4,IF2501,沪深300,300,0.2,1,20,12%,1,1\r\n")));
        bail.close();
        dialog.SetAccountFolder(folder.path());
    }
    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Rows are read from disk rather than from the grid, so the tests prove that a change was
    // saved.
    QStringList FileRows() const {
        QStringList rows;
        DefaultAmountTable::Load(Path(QStringLiteral("DefaultAmount.csv")), rows);
        return rows;
    }
    // The editor as a user fills it: typed keys, then its OK button.
    TfrmPriceLink::EditorRunner Typing(const QString& code, const QString& buy,
                                       const QString& points, bool variety = false) {
        // Captured by value, because the runner is called later, when New opens the editor, and
        // the arguments are gone by then.
        return [=](TfrmSetPriceLinkConfig& editor) {
            editor.show();
            QApplication::setActiveWindow(&editor);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
            if (!code.isEmpty()) {
                editor.edtCodeName->setFocus();
                QTest::keyClicks(editor.edtCodeName, code);
            }
            editor.edtBuyAmount->setFocus(); // leaving the code box looks up its step
            QTest::keyClicks(editor.edtBuyAmount, buy);
            if (variety)
                QTest::mouseClick(editor.chkApplyType, Qt::LeftButton);
            editor.edtPricePoint->setFocus();
            QTest::keyClicks(editor.edtPricePoint, points);
            editor.edtSellAmount->setFocus();
            QTest::mouseClick(editor.btnOK, Qt::LeftButton);
            // The runner's return value stands for the editor's result: 1 is OK.
            return editor.result();
        };
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    TfrmPriceLink dialog;
};

TEST_F(PriceLinkDialog, AddedRowsTakeTheMarginFilesSpellingAndStep) {
    dialog.FormShow();
    // "if2501" takes the margin file's spelling, IF2501, and its step of 0.2, so 3 points give an
    // offset of 0.6. In the second entry the variety box turns m2501 into "m" with step 1, and
    // without points the offset stays empty.
    dialog.SetEditorRunner(
        Typing(QStringLiteral("if2501"), QStringLiteral("2"), QStringLiteral("3")));
    dialog.btnNewClick();
    dialog.SetEditorRunner(Typing(QStringLiteral("m2501"), QStringLiteral("5"), QString(), true));
    dialog.btnNewClick();
    EXPECT_EQ(FileRows(),
              QStringList({QStringLiteral("IF2501,2,,0.6,3,0.2,"), QStringLiteral("m,5,,,,1,")}));
    EXPECT_EQ(dialog.AdvGrid_DefaultAmount->cell(0, 2), QStringLiteral("m"));
    EXPECT_EQ(dialog.AdvGrid_DefaultAmount->column(5).width, 0) << "the step column is hidden";
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(PriceLinkDialog, DuplicatesAreFoundWhateverTheLetterCase) {
    // The file is filled before FormShow, which loads the rows that new entries are compared with.
    ASSERT_TRUE(
        DefaultAmountTable::Save(Path(QStringLiteral("DefaultAmount.csv")),
                                 {QStringLiteral("cu0905,1,1,,,,"), QStringLiteral("m,1,1,,,,")}));
    dialog.FormShow();
    dialog.SetEditorRunner(Typing(QStringLiteral("CU0905"), QStringLiteral("2"), QString()));
    dialog.btnNewClick();
    // m2505 is in neither file. As a variety it shortens to "m", and that row exists already.
    dialog.SetEditorRunner(Typing(QStringLiteral("m2505"), QStringLiteral("2"), QString(), true));
    dialog.btnNewClick();
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("该合约代码设置已存在！"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("该合约品种设置已存在！"));
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("错误信息"));
    EXPECT_EQ(FileRows().size(), 2);
}

TEST_F(PriceLinkDialog, TheOffsetMustBeAWholeNumberOfSteps) {
    struct Case {
        const char* offset;
        const char* message; // nullptr: accepted
    };
    // With a step of 0.2, an offset of 0.4 is two steps and passes, 0.1 is below one step, and 0.3
    // is one and a half. Zero and empty are accepted as no offset.
    const Case cases[] = {
        {"0.4", nullptr},
        {"0.1", "超买超卖价不能小于该合约最小价差！\n合约IF2501最小价差:0.2"},
        {"0.3", "超买超卖价应为为该合约最小价差的整倍数！"},
        {"0", nullptr},
        {"", nullptr},
        {"abc", "价格输入非法！"},
    };
    for (const Case& c : cases) {
        TfrmSetPriceLinkConfig editor;
        editor.edtCodeName->setText(QStringLiteral("IF2501"));
        // The step is put in by hand because no focus change looks it up here.
        editor.lblPriceStep->setText(QStringLiteral("0.2"));
        editor.edtPricePoint->setText(QStringLiteral("2"));
        editor.edtPrice->setText(QLatin1String(c.offset));
        const std::size_t before = boxes->shown().size();
        EXPECT_EQ(editor.ValidateInput(), c.message == nullptr) << c.offset;
        if (c.message) {
            ASSERT_EQ(boxes->shown().size(), before + 1) << c.offset;
            EXPECT_EQ(boxes->shown().back().text, QString::fromUtf8(c.message));
        } else if (QByteArray(c.offset) != "0.4") {
            // Without an offset the points mean nothing, so the 2 entered above is cleared.
            EXPECT_TRUE(editor.edtPricePoint->text().isEmpty()) << c.offset;
        }
    }
    // A step of 0 can divide nothing.
    TfrmSetPriceLinkConfig editor;
    editor.edtCodeName->setText(QStringLiteral("IF2501"));
    editor.lblPriceStep->setText(QStringLiteral("0"));
    editor.edtPrice->setText(QStringLiteral("0.4"));
    // The offset itself is a good number, so the refusal comes from the step alone.
    EXPECT_FALSE(editor.ValidateInput());
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("价格输入非法！"));
}

TEST_F(PriceLinkDialog, PointsStepAndComputeTheOffset) {
    TfrmSetPriceLinkConfig editor;
    editor.show();
    editor.lblPriceStep->setText(QStringLiteral("0.2"));
    editor.edtPricePoint->setText(QStringLiteral("0"));
    editor.edtPrice->setText(QStringLiteral("9"));
    // Down at 0 stays at 0 but still recomputes, which removes the 9 typed as offset. Two presses
    // of Up then give 2 × 0.2 = 0.4.
    QTest::mouseClick(editor.udPricePoint->downButton(), Qt::LeftButton);
    EXPECT_EQ(editor.edtPricePoint->text(), QStringLiteral("0"));
    EXPECT_TRUE(editor.edtPrice->text().isEmpty());
    QTest::mouseClick(editor.udPricePoint->upButton(), Qt::LeftButton);
    QTest::mouseClick(editor.udPricePoint->upButton(), Qt::LeftButton);
    EXPECT_EQ(editor.edtPrice->text(), QStringLiteral("0.4"));
    // No box takes a comma, the lot boxes only digits.
    editor.edtCodeName->setFocus();
    QTest::keyClicks(editor.edtCodeName, QStringLiteral("c,u0905"));
    EXPECT_EQ(editor.edtCodeName->text(), QStringLiteral("cu0905"));
    editor.edtSellAmount->setFocus();
    QTest::keyClicks(editor.edtSellAmount, QStringLiteral("1a,2"));
    EXPECT_EQ(editor.edtSellAmount->text(), QStringLiteral("12"));
}

TEST_F(PriceLinkDialog, ModifyKeepsTheKeyAndDeletingTheLastRowEmptiesTheFile) {
    ASSERT_TRUE(DefaultAmountTable::Save(Path(QStringLiteral("DefaultAmount.csv")),
                                         {QStringLiteral("m,1,1,,,1,")}));
    dialog.FormShow();
    dialog.AdvGrid_DefaultAmount->setCurrentCell(0, 1);
    bool lockedVariety = false;
    dialog.SetEditorRunner([&](TfrmSetPriceLinkConfig& editor) {
        // The row's key must not change on Modify: for the variety "m" the box is ticked, and both
        // it and the code are locked.
        lockedVariety = editor.chkApplyType->isChecked() && !editor.chkApplyType->isEnabled() &&
                        !editor.edtCodeName->isEnabled();
        editor.edtSellAmount->setText(QStringLiteral("4"));
        // The editor is never shown; its check is called directly, and 1 or 2 is returned for
        // accepted or refused.
        return editor.ValidateInput() ? 1 : 2;
    });
    dialog.btnModifyClick();
    EXPECT_TRUE(lockedVariety);
    // Only the sell amount, the third field, has changed.
    EXPECT_EQ(FileRows(), QStringList({QStringLiteral("m,1,4,,,1,")}));

    // The answer must be queued before the click, since deleting asks first.
    boxes->queueAnswer(MessageResult::Yes);
    dialog.btnDeleteClick();
    EXPECT_EQ(boxes->shown().back().text, QStringLiteral("确实要删除本条记录吗？"));
    EXPECT_TRUE(FileRows().isEmpty());
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("DefaultAmount.csv"))).size(), 0);
    EXPECT_TRUE(dialog.AdvGrid_DefaultAmount->cell(0, 1).isEmpty());
}

TEST_F(PriceLinkDialog, OkWritesTheSwitchAndTheButtonsFollowIt) {
    dialog.FormShow();
    EXPECT_TRUE(dialog.chkUsePriceLinkEntrust->isChecked()) << "on by default";
    dialog.show();
    // A check box reacts only on its mark and text, so the click is aimed near the left edge
    // instead of the centre of the widget.
    QTest::mouseClick(dialog.chkUsePriceLinkEntrust, Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, dialog.chkUsePriceLinkEntrust->height() / 2));
    EXPECT_FALSE(dialog.btnNew->isEnabled());
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    // The default passed to readBool below is true, so a result of false can only come from the
    // file.
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_FALSE(IniFile(Path(QStringLiteral("MyTrade.ini")))
                     .readBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), true));
}

} // namespace
