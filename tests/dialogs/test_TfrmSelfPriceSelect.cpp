/*
 * Tests a dialog that moves contracts or combinations between an available and a chosen list and
 * saves the choice to files in the account folder. The kind set before showing decides the title
 * and which files are read and written. Each test first puts its files into a scratch folder, then
 * calls Open, works the dialog by mouse and keyboard, and reads the GBK files back byte for byte.
 * Requests for missing combination codes are collected by the host.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "FocusLook.h"
#include "FocusMarkStyle.h"
#include "GbkText.h"
#include "MessageBoxService.h"
#include "QueryDialogTest.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TfrmSelfPriceSelect.h"

namespace {

// Each row starts with exchange, code and name. F1 and F3 have one contract each and F2 has three;
// the tests count on these numbers. Exchange F1 is entry 0 of the exchange box, F2 entry 1.
const QStringList kSelfMargins = {
    QStringLiteral("F1,SR501,白糖501,10,1,1,1000,7%,1,0"),
    QStringLiteral("F2,m2501,豆粕2501,10,1,1,1000,5%,1,0"),
    QStringLiteral("F2,m2505,豆粕2505,10,1,1,1000,5%,1,0"),
    QStringLiteral("F2,y2501,豆油2501,10,2,1,1000,5%,1,0"),
    QStringLiteral("F3,cu2501,铜2501,5,10,1,500,5%,1,0"),
};

class ownListDialog : public QueryDialogTest {
protected:
    // Does not open the dialog: the tests have to write their files first, since the dialog picks
    // them up when Open runs.
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    // Kind, contracts and folder are all set before show(), so the dialog has them when it
    // appears. The folder is handed over with a trailing slash.
    void Open(int kind) {
        dialog = std::make_unique<TfrmSelfPriceSelect>(host);
        dialog->setKind(kind);
        dialog->setContractList(kSelfMargins);
        dialog->setAccountFolder(scratch.path() + QLatin1Char('/'));
        dialog->show();
    }

    QString Path(const char* name) const { return QDir(scratch.path()).filePath(name); }
    void Write(const char* name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const char* name) const {
        QFile file(Path(name));
        // The marker text keeps a file that was never written apart from one written empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QByteArray Gbk(const char* text) {
        return GbkText::fromQString(QString::fromUtf8(text));
    }

    static QStringList Entries(const QListWidget* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }

    void Click(const char* button) {
        auto* target = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // A real double click begins with a single click, which makes the row current, so both are
    // sent to the centre of the row.
    void DoubleClick(QListWidget* list, int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    void SelectChosen(int row) {
        QListWidget* list = dialog->chosen();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Steps through the box with arrow keys, so each change arrives as user input. The index must
    // be an existing entry: at either end a key press no longer moves the box, and the loop would
    // not finish.
    void ChooseExchange(int index) {
        QComboBox* box = dialog->exchangeBox();
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    // Declared before dialog, so the folder is removed only after the dialog is gone.
    QTemporaryDir scratch;
    std::unique_ptr<TfrmSelfPriceSelect> dialog;
};

TEST_F(ownListDialog, OwnListBuiltAcrossExchangesIsWrittenInItsOrder) {
    // A saved line holds code, name and exchange; the list shows only the first two.
    Write("SelectPriceCode.ini", Gbk("SR501|白糖501|F1\r\n"));
    Open(TfrmSelfPriceSelect::OwnContracts);
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Entries(dialog->chosen()), QStringList{QStringLiteral("SR501|白糖501")});
    EXPECT_TRUE(Entries(dialog->available()).isEmpty()) << "Zhengzhou's only contract is chosen";

    ChooseExchange(1);
    EXPECT_EQ(Entries(dialog->available()),
              (QStringList{"m2501|豆粕2501", "m2505|豆粕2505", "y2501|豆油2501"}));
    // Row 1 is m2505. Once it has gone, y2501 moves up into row 1 and becomes current.
    DoubleClick(dialog->available(), 1);
    EXPECT_EQ(Entries(dialog->available()), (QStringList{"m2501|豆粕2501", "y2501|豆油2501"}));
    EXPECT_EQ(dialog->available()->currentRow(), 1) << "the entry now at the same place";
    // Takes y2501, the last row, so the mark falls back to m2501 in row 0.
    Click("btnToRight");
    EXPECT_EQ(dialog->available()->currentRow(), 0) << "the one before, after the last";

    // The chosen list now reads SR501, m2505, y2501, so row 2 is the one just added.
    SelectChosen(2);
    Click("btnUPMove");
    EXPECT_EQ(Entries(dialog->chosen()),
              (QStringList{"SR501|白糖501", "y2501|豆油2501", "m2505|豆粕2505"}));
    EXPECT_EQ(dialog->chosen()->currentRow(), 1);
    // The mark travels with the entry: the first click brings it from row 1 to the top, and the
    // second has nowhere to go and raises the message.
    Click("btnUPMove");
    Click("btnUPMove");
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("该条记录已经是第一条记录！")});

    Click("btnOK");
    EXPECT_EQ(dialog->result(), 1);
    // Lines follow the order on screen, and each keeps its own exchange even though the list mixes
    // F1 and F2.
    EXPECT_EQ(Read("SelectPriceCode.ini"),
              Gbk("y2501|豆油2501|F2\r\nSR501|白糖501|F1\r\nm2505|豆粕2505|F2\r\n"));
}

// An empty list has no current row to mark: Tab onto it shows the list's frame instead.
TEST_F(ownListDialog, TabOntoAnEmptyListShowsItsFrame) {
    FocusMarkStyle::Install();
    // With an empty file nothing is chosen. With SR501 chosen, the available side is empty
    // instead, as it is the only contract of F1.
    const struct {
        const char* chosenFile; // the own list kept from before
        bool chosenList;        // which list stands empty
    } cases[] = {{"", true}, {"SR501|白糖501|F1\r\n", false}};
    for (const auto& c : cases) {
        Write("SelectPriceCode.ini", Gbk(c.chosenFile));
        Open(TfrmSelfPriceSelect::OwnContracts);
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        QListWidget* list = c.chosenList ? dialog->chosen() : dialog->available();
        ASSERT_EQ(list->count(), 0) << list->objectName().toStdString();
        dialog->exchangeBox()->setFocus();
        // Holds the list's look before Tab gives it the focus, or nothing if Tab never gets there.
        const std::optional<QImage> before = FocusLook::lookBeforeTabReaches(*list);
        ASSERT_TRUE(before) << list->objectName().toStdString() << " is not reached by Tab";
        EXPECT_TRUE(FocusLook::apart(FocusLook::look(*list), *before))
            << list->objectName().toStdString();
        // Closes this dialog before the next round rewrites the file and opens another, so two are
        // never alive together.
        dialog.reset();
    }
}

TEST_F(ownListDialog, MovingLeftOffersTheEntryAgainAndCancelWritesNothing) {
    Write("SelectPriceCode.ini", Gbk("m2501|豆粕2501|F2\r\ncu2501|铜2501|F3\r\n"));
    Open(TfrmSelfPriceSelect::OwnContracts);
    ChooseExchange(1);
    DoubleClick(dialog->chosen(), 0);
    EXPECT_EQ(Entries(dialog->chosen()), QStringList{QStringLiteral("cu2501|铜2501")});
    EXPECT_TRUE(Entries(dialog->available()).contains(QStringLiteral("m2501|豆粕2501")));
    // cu2501 is the only entry left and therefore also the last, so it cannot move down.
    Click("btnDownMove");
    EXPECT_EQ(Texts(), std::vector<QString>{QStringLiteral("该条记录已经是最后一条记录！")});
    Click("btnAllToLeft");
    // With the list emptied there is nothing to act on; moving left and moving up each have their
    // own message for that.
    Click("btnToLeft");
    Click("btnUPMove");
    EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("该条记录已经是最后一条记录！"),
                                             QStringLiteral("请选择合约！"),
                                             QStringLiteral("请先选择一条合约记录！")}));
    Click("btnCancel");
    // Cancel gives 2 and OK gives 1, so the result is not QDialog's usual 0 for a rejected dialog.
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(Read("SelectPriceCode.ini"), Gbk("m2501|豆粕2501|F2\r\ncu2501|铜2501|F3\r\n"));
}

TEST_F(ownListDialog, FirstExchangeListChoosesEveryContractAndWritesAllFourFiles) {
    Write("BailInfo.csv", Gbk("F2,m2501,豆粕2501\r\n"));
    Open(TfrmSelfPriceSelect::ExchangeDL);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自选交易所行情设置"));
    EXPECT_EQ(dialog->exchangeBox()->currentIndex(), 1);
    // The margin file names a single contract, yet all five are chosen: without saved lists the
    // choice starts from the contracts handed to the dialog.
    EXPECT_EQ(Entries(dialog->chosen()).size(), kSelfMargins.size());
    EXPECT_TRUE(Entries(dialog->available()).isEmpty());
    Click("btnOK");
    EXPECT_EQ(Read("SelectZZExchPriceCode.ini"), Gbk("SR501|白糖501|F1\r\n"));
    EXPECT_EQ(Read("SelectDLExchPriceCode.ini"),
              Gbk("m2501|豆粕2501|F2\r\nm2505|豆粕2505|F2\r\ny2501|豆油2501|F2\r\n"));
    EXPECT_EQ(Read("SelectSHExchPriceCode.ini"), Gbk("cu2501|铜2501|F3\r\n"));
    // F4-style gaps do not matter here: no contract belongs to this list, but its file is still
    // created, empty.
    EXPECT_EQ(Read("SelectZJExchPriceCode.ini"), QByteArray());
}

TEST_F(ownListDialog, ExchangeListDropsCodesGoneFromTheMarginFile) {
    Write("BailInfo.csv", Gbk("F2,m2505,豆粕2505\r\nF3,cu2501,铜2501\r\n"));
    // These lists exist but are empty, which differs from having no lists at all: nothing is
    // filled in, and cu2501 stays unchosen although the margin file has it.
    for (const char* file :
         {"SelectZZExchPriceCode.ini", "SelectSHExchPriceCode.ini", "SelectZJExchPriceCode.ini"})
        Write(file, QByteArray());
    Write("SelectDLExchPriceCode.ini", Gbk("m2501|豆粕2501|F2\r\nm2505|豆粕2505|F2\r\n"));
    Open(TfrmSelfPriceSelect::ExchangeDL);
    // m2501 was saved earlier but is no longer in the margin file, so only m2505 survives.
    EXPECT_EQ(Entries(dialog->chosen()), QStringList{QStringLiteral("m2505|豆粕2505")});
}

TEST_F(ownListDialog, CombinationsOfAnExchangeAreAskedForOnce) {
    Write("F1AC.dat", Gbk("SP SR501&SR505\r\n"));
    Open(TfrmSelfPriceSelect::OwnCombinations);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自选组合行情设置"));
    EXPECT_EQ(Entries(dialog->available()), QStringList{QStringLiteral("SP SR501&SR505")});
    ChooseExchange(1);
    EXPECT_TRUE(Entries(dialog->available()).isEmpty());
    // F1 had its file and needed no request; F2 had none, so the host is asked once, for exchange
    // 2.
    EXPECT_EQ(host.arbitQueries, std::vector<int>{2});
    EXPECT_TRUE(QFileInfo::exists(Path("F2AC.dat")));
    // Going away and back asks nothing more, because the file for F2 exists by now, even without
    // codes in it.
    ChooseExchange(0);
    ChooseExchange(1);
    EXPECT_EQ(host.arbitQueries, std::vector<int>{2});

    // The answer has written the file.
    Write("F2AC.dat", Gbk("SP m2501&m2505\r\nSPC m2501&y2501\r\n"));
    // Fills the available list from the new file while the box still stands on F2.
    dialog->ReloadArbitCodes();
    EXPECT_EQ(Entries(dialog->available()), (QStringList{"SP m2501&m2505", "SPC m2501&y2501"}));
    DoubleClick(dialog->available(), 0);
    Click("btnOK");
    // Combinations are saved as code and exchange, without a name between them.
    EXPECT_EQ(Read("SelectArbiPriceCode.ini"), Gbk("SP m2501&m2505|F2\r\n"));
}

} // namespace
