/*
 * Tests the dialog that edits one parked order in a grid row. The constructor reads the row and
 * asks the host for the contract's exchange, which decides the open/close items on offer; OK
 * checks price and lots and writes the changes back into the same row. Host and row must therefore
 * be set before a dialog is built, and the tests that run through several cases build a new dialog
 * for each. Input goes through keys, so the field filters take part.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ContractQuoteRecord.h"
#include "FixedText.h"
#include "HostServicesBase.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmPreMody.h"

namespace {

// Finds every contract valid and reports the exchange a test has set, while noting which codes
// were asked for.
class ExchangeHost : public HostServicesBase {
public:
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override {
        checked << code;
        FixedText::write(record.futu_exch_type, exchange);
        return true;
    }
    bool OpenDropTodayAndHis() const override { return closeTodayAndClose; }

    std::string exchange = "F3";
    bool closeTodayAndClose = true;
    QStringList checked;
};

// The main window's parked-order grid, its one row as the grid object lists it.
class MainPreModyDialog : public ::testing::Test {
protected:
    MainPreModyDialog() {
        // Fill goes by position, so its texts must come in the order of these names.
        for (const char* name :
             {"Selected", "PreEntrustNo", "ContractCode", "EntrustBS", "EntrustKP", "EntrustPrice",
              "EntrustAmount", "FutuAccount", "Hedge"}) {
            GridColumn column;
            column.name = QString::fromLatin1(name);
            grid.addColumn(column);
        }
        // Two rows, as the order sits in row 1 and row 0 is left alone.
        grid.setRowCount(2);
        // The blanks before side and open/close belong to the cell texts; the dialog has to
        // recognise them with the blank and, as a later test row has them, without it.
        Fill({"", "3", "cu2501", " 卖出", " 平今仓", "75010", "2", "SH80001", "投机"});
    }
    void Fill(std::initializer_list<const char*> cells) {
        int column = 0;
        for (const char* cell : cells)
            grid.setCell(column++, 1, QString::fromUtf8(cell));
    }
    QString Cell(const char* name) const {
        return grid.cell(grid.columnByName(QString::fromLatin1(name)), 1);
    }
    void Type(QLineEdit* field, const QString& text) {
        // The old text is removed by a key press, so an empty new text really leaves the field
        // empty; keyClicks with no characters would change nothing.
        field->selectAll();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Picks the item of a drop-down box by keys, as a user does without the mouse.
    void Pick(QComboBox* box, int index) {
        // The index must exist in the box: at the last item the Down key no longer moves the
        // choice, and the loop would not end. At most one of the two loops runs.
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    // The dialogs are locals of the tests, so these boxes, the host and the grid outlive them all.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    ExchangeHost host;
    StringGrid grid;
    const TfrmPreMody::Captions captions{QStringLiteral("合约"), QStringLiteral("编码"),
                                         QStringLiteral("套保")};
};

} // namespace

TEST_F(MainPreModyDialog, TheRowIsShownWithTheExchangesOpenCloseItems) {
    // F3 offers four items, or three when the host's flag is off, with the combined one in fourth
    // place. F2 offers two; " 平今仓" is not among them, so the choice falls back to the first item,
    // index 0, while " 平仓" is found at index 1.
    const struct {
        std::string exchange;
        bool todayAndClose;
        const char* kp;
        int items;
        int chosen;
    } cases[] = {
        {"F3", true, " 平今仓", 4, 2},   {"F3", false, " 平今仓", 3, 2},
        {"F3", true, "平今+平仓", 4, 3}, {"F2", true, " 平今仓", 2, 0},
        {"F2", true, " 平仓", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange + c.kp);
        host.exchange = c.exchange;
        host.closeTodayAndClose = c.todayAndClose;
        Fill({"", "3", "cu2501", " 卖出", c.kp, "75010", "2", "SH80001", "投机"});
        TfrmPreMody dialog(host, grid, 1, captions);
        EXPECT_EQ(host.checked.back(), QStringLiteral("cu2501"));
        EXPECT_EQ(dialog.edtEntrustCode->text(), QStringLiteral("cu2501"));
        EXPECT_TRUE(dialog.edtEntrustCode->isReadOnly());
        EXPECT_EQ(dialog.edtFutuAccount->text(), QStringLiteral("SH80001"));
        EXPECT_FALSE(dialog.chkHedge->isChecked());
        EXPECT_FALSE(dialog.chkHedge->isEnabled());
        // Sell is the second item of the side box; the buy row further down gives 0.
        EXPECT_EQ(dialog.cbbEntrustBS->currentIndex(), 1);
        EXPECT_EQ(dialog.cbbEntrustKP->count(), c.items);
        EXPECT_EQ(dialog.cbbEntrustKP->currentIndex(), c.chosen);
        EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("75010"));
        EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("2"));
    }
    // Side and open/close come without the leading blank here, and the hedge text equal to the
    // caption ticks the box.
    Fill({"", "3", "cu2501", "买入", "开仓", "75010", "2", "SH80001", "套保"});
    TfrmPreMody hedged(host, grid, 1, captions);
    EXPECT_TRUE(hedged.chkHedge->isChecked());
    EXPECT_EQ(hedged.cbbEntrustBS->currentIndex(), 0);
}

TEST_F(MainPreModyDialog, OkWritesSideOpenCloseNumberAndLotsIntoTheRow) {
    TfrmPreMody dialog(host, grid, 1, captions);
    dialog.show();
    // Keys change side and open/close first; the grid is looked at only after OK.
    Pick(dialog.cbbEntrustBS, 0);
    Pick(dialog.cbbEntrustKP, 1);
    // Numbers are written back in plain form: "075020.50" becomes 75020.5 and "007" becomes 7.
    Type(dialog.edtEntrustPrice, QStringLiteral("075020.50"));
    Type(dialog.edtEntrustAmount, QStringLiteral("007"));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Cell("EntrustBS"), QStringLiteral("买入"));
    // The open/close text goes back with its leading blank, while the side is written without one.
    EXPECT_EQ(Cell("EntrustKP"), QStringLiteral(" 平仓"));
    EXPECT_EQ(Cell("EntrustPrice"), QStringLiteral("75020.5"));
    EXPECT_EQ(Cell("EntrustAmount"), QStringLiteral("7"));
    // Contract, trading code and hedge stay as they were.
    EXPECT_EQ(Cell("ContractCode"), QStringLiteral("cu2501"));
    EXPECT_EQ(Cell("Hedge"), QStringLiteral("投机"));
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(MainPreModyDialog, AWrongPriceOrLotsIsRefusedAndTheRowStays) {
    // Price is tried in two bad forms, then lots as zero and as empty. "75.0.1" is typed key by
    // key, so a second point passes the filter and is left for the check on OK.
    const struct {
        const char* price;
        const char* lots;
        const char* message;
    } cases[] = {
        {"", "2", "请输入合法的价格"},
        {"75.0.1", "2", "请输入合法的价格"},
        {"75010", "0", "请输入合法的手数"},
        {"75010", "", "请输入合法的手数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The boxes outlive the dialogs and add up over the cases, so the count is taken anew for
        // each one.
        const std::size_t before = boxes->shown().size();
        TfrmPreMody dialog(host, grid, 1, captions);
        dialog.show();
        // The side is changed to buy before the refusal, so a dialog that wrote the row piece by
        // piece would be caught by the side cell below.
        Pick(dialog.cbbEntrustBS, 0);
        Type(dialog.edtEntrustPrice, QString::fromUtf8(c.price));
        Type(dialog.edtEntrustAmount, QString::fromUtf8(c.lots));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        ASSERT_EQ(boxes->shown().size(), before + 1);
        EXPECT_EQ(boxes->shown().back().text.toStdString(), c.message);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Cell("EntrustBS"), QStringLiteral(" 卖出"));
        EXPECT_EQ(Cell("EntrustPrice"), QStringLiteral("75010"));
    }
}

TEST_F(MainPreModyDialog, KeysFilterTheNumbersAndEnterMovesOn) {
    TfrmPreMody dialog(host, grid, 1, captions);
    dialog.show();
    // QApplication::focusWidget gives null unless one of the program's windows is active, so the
    // focus checks below need this wait.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cbbEntrustBS->setFocus();
    QTest::keyClick(dialog.cbbEntrustBS, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.cbbEntrustKP);
    QTest::keyClick(dialog.cbbEntrustKP, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtEntrustPrice);
    // The letter and the minus are dropped while the point stays: "7a5-01.5" gives 7501.5.
    Type(dialog.edtEntrustPrice, QStringLiteral("7a5-01.5"));
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("7501.5"));
    QTest::keyClick(dialog.edtEntrustPrice, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtEntrustAmount);
    // Point and letter go, leaving the twelve digits 123456789012, of which the field keeps the
    // first nine.
    Type(dialog.edtEntrustAmount, QStringLiteral("1.2x3456789012"));
    // No more than the order record's lots field holds, never a cut value read later.
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("123456789"));
    // Enter in a QDialog can press a default button; here three of them have only moved the focus
    // on.
    EXPECT_TRUE(dialog.isVisible());
}
