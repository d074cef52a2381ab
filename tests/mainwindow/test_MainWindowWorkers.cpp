/*
 * Feeds order returns, fill returns and quotes into the main window's hand-over and checks what a
 * user would see: the hint line, the log, the grid row and the price boxes. The fixture builds a
 * real window over a temporary program folder, with a worker manager that records log lines and a
 * grid holding one order, entrust 12. Two builder functions make the records that the tests send.
 * The English fixture loads its language library before the same window is built, because the
 * texts depend on it.
 */
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "FixedText.h"
#include "OrderPanel.h"
#include "OrderReturnTexts.h"
#include "ProgramLanguage.h"
#include "StringGrid.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// Handed in as the time prefix of the return texts, so the expected strings do not depend on the
// clock.
const QString kTime = QStringLiteral("09:30:15 042 ->");

// Keeps a reference to the caller's vector, not a copy, so the vector must outlive the window that
// owns this recorder.
struct WorkersLogRecorder : IWorkerManager {
    explicit WorkersLogRecorder(std::vector<std::string>& l) : lines(l) {}
    void StartWorkers() override {}
    void StopWorkers() override {}
    void SetApplicationLogFile(const QString&) override {}
    void WriteLog(int kind, const QString& text) override {
        // Lines of another kind are dropped, which lets the tests compare the whole log exactly.
        if (kind == 1)
            lines.push_back(text.toStdString());
    }
    void SendServerLog(const QString&) override {}
    std::vector<std::string>& lines;
};

class MainWindowWorkers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The folder is set before the window is built, so its construction already works with the
        // temporary folder.
        AppPaths::setProgramFolder(folder.path());
        MainWindowParts parts;
        parts.workerManager = [this](TfrmMain&) {
            return std::make_unique<WorkersLogRecorder>(entrustLog);
        };
        window = std::make_unique<TfrmMain>(std::move(parts));
        grid = window->TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
        ASSERT_NE(grid, nullptr);
        // Two rows make row 1 available, the row that StatusCell reads. Its number 12 matches the
        // records made by EntrustBack(12, ...), while a return for 40 finds no row.
        grid->setRowCount(2);
        grid->setCell(grid->columnByName(QStringLiteral("EntrustNo")), 1, QStringLiteral("12"));
        window->TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    }
    QString StatusCell() const {
        return grid->cell(grid->columnByName(QStringLiteral("Status")), 1);
    }

    QTemporaryDir folder;
    // Members are destroyed in reverse order, so the window and its recorder go before this vector
    // and before the folder.
    std::vector<std::string> entrustLog;
    std::unique_ptr<TfrmMain> window;
    StringGrid* grid = nullptr;
};

// Builds a status return from a zeroed record, so fields not set here are 0. The blanks around L7
// are deliberate: the expected texts show it without them, which proves the trimming.
TEntrustBackData EntrustBack(int entrustNo, char status) {
    TEntrustBackData record{};
    record.entrustNo = entrustNo;
    FixedText::write(record.localNo, " L7 ");
    record.withdrawAmount = 3;
    record.status = status;
    FixedText::write(record.confirmSerial, "S-9");
    return record;
}

// A fill return of entrust 40, which has no row in the grid.
TTradeBackData FillBack() {
    TTradeBackData record{};
    record.entrustNo = 40;
    FixedText::write(record.contract, "cu2601");
    // The three words are stored in Chinese. The English test expects Buy, Open and Speculation
    // for them, so they must be translated on the way to the hint line.
    FixedText::write(record.directionText, "买入");
    FixedText::write(record.openCloseText, "开仓");
    record.price = 71230;
    record.lots = 2;
    record.fundAccount = 80001;
    FixedText::write(record.localNo, "L8");
    FixedText::write(record.hedgeText, "投机");
    FixedText::write(record.dealNo, "D1");
    record.status = '8';
    return record;
}

} // namespace

TEST_F(MainWindowWorkers, StatusReturnsShowTheirTextAndUpdateTheVisibleRow) {
    struct Case {
        char status;
        const char* text;
    };
    const Case cases[] = {
        {'2', "09:30:15 042 ->委托号：[12] 下单成功：[本地单号：L7]"},
        {'5', "09:30:15 042 ->委托号：[12] 撤单成功：[撤单数量：3][本地单号:L7]"},
        {'D', "09:30:15 042 ->委托号：[12] 撤单废单：[本地单号：L7]"},
        {'9', "09:30:15 042 ->委托号：[12] 下单废单：[本地单号：L7]"},
        {'7', ""}, // part filled: no text, the row still changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Without this, the exact comparison below would also see the lines of the earlier cases.
        entrustLog.clear();
        // The text function is checked alone first, then the whole path through the window, so a
        // failure shows which of the two is at fault.
        EXPECT_EQ(EntrustBackText(EntrustBack(12, c.status), kTime), QString::fromUtf8(c.text));
        window->Links().HandOver().ApplyEntrustBack(EntrustBack(12, c.status), kTime);
        // For the empty text only the log is checked, because the hint line is not cleared between
        // the cases.
        if (*c.text) {
            EXPECT_EQ(window->EntrustHintText(), QString::fromUtf8(c.text));
            EXPECT_EQ(entrustLog, std::vector<std::string>{c.text});
        } else {
            EXPECT_TRUE(entrustLog.empty());
        }
    }
    // SetUp leaves this cell unset, so any content must come from the returns.
    EXPECT_FALSE(StatusCell().isEmpty()) << "the row of entrust 12 took the statuses";
}

// The same returns on an English screen: each word is followed by its colon and a blank.
class MainWindowWorkersEnglish : public MainWindowWorkers {
protected:
    // The order matters: the language setting and the library must be in the folder before
    // loading, and loading must succeed before the base SetUp builds the window. The base sets the
    // same folder once more, which changes nothing.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        writeClientLanguage(folder.path(), 1033);
        ASSERT_TRUE(linkEnglishLibrary(folder.path()));
        AppPaths::setProgramFolder(folder.path());
        ASSERT_TRUE(LoadLanguageLibrary());
        MainWindowWorkers::SetUp();
    }
    void TearDown() override {
        // The window goes first, while the language library is still loaded. The program folder is
        // reset last, before the temporary folder is removed with the fixture.
        window.reset();
        FreeLanguageLibrary();
        AppPaths::setProgramFolder(QString());
    }
};

TEST_F(MainWindowWorkersEnglish, ReturnsReadAsEnglishInTheHintLine) {
    const struct {
        char status;
        const char* text;
    } cases[] = {
        {'2', "09:30:15 042 ->Order no.: [12] placed: [Local no.: L7]"},
        {'5', "09:30:15 042 ->Order no.: [12] cancelled: [Cancelled lots: 3][Local no.: L7]"},
        {'9', "09:30:15 042 ->Order no.: [12] order refused: [Local no.: L7]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        window->Links().HandOver().ApplyEntrustBack(EntrustBack(12, c.status), kTime);
        EXPECT_EQ(window->EntrustHintText().toStdString(), c.text);
    }
    // No contract list has been set here, so the price 71230 appears with three decimals.
    window->Links().HandOver().ApplyTradeBack(FillBack(), kTime);
    EXPECT_EQ(window->EntrustHintText().toStdString(),
              "09:30:15 042 ->Order no.: [40] Fill[ Account: 80001, cu2601, Buy, Open, "
              "Fill price: 71230.000, Lots: 2, Local no.: L8, Speculation, Fill no.: D1]");
}

TEST_F(MainWindowWorkers, APartlyFilledStatusReturnBringsItsFilledLots) {
    // An order of 3 lots shown as sent; one lot fills and the status return comes first.
    const auto cell = [this](const char* name) {
        return grid->cell(grid->columnByName(QString::fromLatin1(name)), 1);
    };
    // The row starts with 3 lots ordered and 0 filled, so the 1 expected in RealAmount can only
    // come from the return's businessAmount.
    grid->setCell(grid->columnByName(QStringLiteral("Status")), 1, QStringLiteral("已报"));
    grid->setCell(grid->columnByName(QStringLiteral("EntrustAmount")), 1, QStringLiteral("3"));
    grid->setCell(grid->columnByName(QStringLiteral("RealAmount")), 1, QStringLiteral("0"));
    TEntrustBackData record = EntrustBack(12, '7');
    record.entrustAmount = 3;
    record.businessAmount = 1;
    window->Links().HandOver().ApplyEntrustBack(record, kTime);
    EXPECT_EQ(StatusCell(), QStringLiteral("部成"));
    EXPECT_EQ(cell("RealAmount"), QStringLiteral("1"));
}

TEST_F(MainWindowWorkers, FillReturnTextAndARowThatIsNotShown) {
    const TTradeBackData record = FillBack();
    // The price text is an argument here, so it appears as given, without the three decimals that
    // the window path shows.
    EXPECT_EQ(TradeBackText(record, kTime, QStringLiteral("71230")),
              QStringLiteral("09:30:15 042 ->委托号：[40] 回报[ 资金帐号：80001,cu2601,买入,开仓,"
                             "成交价格：71230,数量：2,本地单号：L8,投机,成交编号：D1]"));
    // Entrust 12 is the only row, so a fill of entrust 40 must leave its status alone and still
    // write one log line.
    const QString before = StatusCell();
    window->Links().HandOver().ApplyTradeBack(record, kTime);
    EXPECT_EQ(StatusCell(), before) << "entrust 40 has no row";
    ASSERT_EQ(entrustLog.size(), 1u);
    // Only the time prefix is compared, as the price format inside the line differs from the text
    // checked above.
    EXPECT_EQ(QString::fromStdString(entrustLog[0]).left(kTime.size()), kTime);
}

TEST_F(MainWindowWorkers, AQuoteOfThePanelsContractShowsItsBestPrices) {
    THqData quote{};
    FixedText::write(quote.ContractCode, "cu2601");
    quote.BuyPrice1 = 71220;
    quote.SellPrice1 = 71230.5;
    // The panel first stands on a different contract, so the same quote must leave the price boxes
    // empty until the panel's code matches.
    window->EntrustPanel()->cbbEntrustCode->setEditText(QStringLiteral("ag2602"));
    window->Links().HandOver().ApplyQuote(quote);
    EXPECT_TRUE(window->EntrustPanel()->lbledtBuyPrice->text().isEmpty()) << "another contract";
    window->EntrustPanel()->cbbEntrustCode->setEditText(QStringLiteral("cu2601"));
    window->Links().HandOver().ApplyQuote(quote);
    EXPECT_EQ(window->EntrustPanel()->lbledtBuyPrice->text(), QStringLiteral("71220.000"))
        << "three decimals for a contract not in the list";
    EXPECT_EQ(window->EntrustPanel()->lbledtSellPrice->text(), QStringLiteral("71230.500"));
    // The contract list's field 9 gives the contract's decimals.
    window->TradePages()->SetContractList({QStringLiteral("F3,cu2601,铜,5,10,,,,,1")});
    // Counted from 0, the last field of the row above is field 9 and holds 1, so the unchanged
    // sell price of 71230.5 now shows one decimal instead of three.
    window->Links().HandOver().ApplyQuote(quote);
    EXPECT_EQ(window->EntrustPanel()->lbledtSellPrice->text(), QStringLiteral("71230.5"));
}
