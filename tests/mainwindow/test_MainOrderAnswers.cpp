/*
 * Types contract codes into a real order panel, feeds back accepted and refused check answers, and
 * compares the limits, price, account and messages that result. AnswersWindow stands in for the
 * main window: a check is noted in `asked` and announced to MainOrderAnswers through
 * ContractAsked. Answers come the other way, built by AnswerBuilder and dispatched through
 * TProcessRecvData and AnswersLink to that same object. A refusal's row names no contract, so the
 * cases differ in the order of asking, typing and answering.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "FakeCommHost.h"
#include "IOrderAnswerDialogs.h"
#include "IOrderAnswerWindow.h"
#include "IOrderRoad.h"
#include "MainOrderAnswers.h"
#include "OrderPanel.h"
#include "OrderPanelHostBase.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TProcessRecvData.h"

namespace {

// The main window around the order panel; its contract checks go out as the order road
// sends them, noted with the answers' target.
class AnswersWindow : public OrderPanelHostBase,
                      public IOrderRoad,
                      public IOrderAnswerWindow,
                      public IOrderAnswerDialogs {
public:
    AnswersWindow() {
        for (const auto& [exchange, code] : {std::pair{"F2", "DL80001"}, {"F3", "SH80001"}}) {
            // The two copies below bring no terminator, so the fields rely on this `{}` for what
            // follows the text.
            TradingCodeEntry entry{};
            std::memcpy(entry.exchange, exchange, 2);
            std::memcpy(entry.futuresAccount, code, std::strlen(code));
            codes.push_back(entry);
        }
    }

    bool IsTradeLinkUp() const override { return true; }
    std::vector<TradingCodeEntry> TradingCodes() const override { return codes; }
    QString NormalizeContractCode(const QString& code) const override { return code; }
    // Six significant digits, the default of QString::number, are enough here: 80000 gives
    // "80000", whereas 1000000 would give "1e+06".
    QString FormatPriceByStep(const QString&, double price, double) const override {
        return QString::number(price);
    }
    // Announcing the check is what lets a later refusal be matched to it. `answers` stays null
    // until the fixture's constructor body runs, hence the test for it.
    void QueryContractInfo(const QString& code) override {
        asked.push_back(code.toStdString());
        if (answers)
            answers->ContractAsked(code);
    }
    QString FindContractEntry(const QString&) const override { return {}; }

    bool SendEntrust(const OrderInput&, int, const std::string&) override { return false; }
    bool SendArbitEntrust(const ArbitOrderInput&, const std::string&) override { return false; }

    void ShowEntrustHint(int, const QString&) override {}
    void PlayEventSound(char) override {}
    bool FillEntrustSet() const override { return false; }
    TradeQueryPages* TradePages() const override { return nullptr; }

    TfrmMiniEntrust* ShowingMiniEntrust() const override { return nullptr; }
    bool ModifyPriceShowing() const override { return false; }
    void ModifyPriceLimits(long long, long long, long long) override {}
    bool HoldDialogWaiting() const override { return false; }
    void HoldDialogContract(TBizUnpacker&) override {}
    bool LockDialogWaiting() const override { return false; }
    void LockDialogContract(TBizUnpacker&) override {}

    std::vector<TradingCodeEntry> codes;
    std::vector<std::string> asked;
    MainOrderAnswers* answers = nullptr;
};

// The link's side: answers reach the handlers as the answer worker hands them on.
class AnswersLink : public FakeCommHost {
public:
    IContractAnswerTarget* ContractAnswerTarget() override { return target; }
    IContractAnswerTarget* target = nullptr;
};

struct Contract {
    const char* exchange;
    const char* code;
    const char* upLimit;
    const char* downLimit;
    const char* last;
};

// The exchange picks the account expected on the panel: F2 goes with DL80001 and F3 with SH80001,
// as AnswersWindow lists them.
const Contract kSoybean{"F2", "m2501", "3300", "2900", "3100"};
const Contract kCopper{"F3", "cu2501", "80000", "72000", "76000"};

class MainOrderAnswersTest : public ::testing::Test {
protected:
    // The window and the handlers need each other, so the pointers back to `answers` can be set
    // only here, once all members exist.
    MainOrderAnswersTest() {
        window.answers = &answers;
        link.target = &answers;
        panel.show();
        panel.activateWindow();
        // Focus moves, and so a left code is checked, only in the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
    }

    // Ctrl+A selects the old text so that typing replaces it; without it "cu2501" would be added
    // to the "m2501" already there.
    void TypeCode(const QString& code) {
        QLineEdit* edit = panel.cbbEntrustCode->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, code);
    }
    // Tab takes the focus away, and that is what sends the typed code to be checked.
    void LeaveCodeBox() { QTest::keyClick(panel.cbbEntrustCode->lineEdit(), Qt::Key_Tab); }

    void Answer(const Contract& c) {
        // Both best prices and the last price get the same value, so the price expected on the
        // panel doesn't depend on which of them fills it.
        const auto reader =
            AnswerBuilder({"futu_exch_type", "contract_code", "futu_price_step", "uplimited_price",
                           "downlimited_price", "sale_low_price", "buy_high_price",
                           "futu_last_price"})
                .Row({c.exchange, c.code, "1", c.upLimit, c.downLimit, c.last, c.last, c.last})
                .Reader();
        TProcessRecvData::DispatchAnswer(AnswerSide::Of(link), 1002, 0, "09:30:15 250 ->", *reader);
    }
    void Refuse() {
        const auto reader =
            AnswerBuilder({"error_no", "error_info"}).Row({"-301", "合约代码不存在"}).Reader();
        TProcessRecvData::DispatchAnswer(AnswerSide::Of(link), 1002, 2, "09:30:15 250 ->", *reader);
    }

    // Packs the panel into one string, "up/down price account". Copper gives "80000/72000 76000
    // SH80001"; a cleared panel gives "/ 0 ", with empty limits, price 0 and no account after the
    // last space.
    QString Shown() const {
        return panel.lbledtUpLimit->text() + "/" + panel.lbledtDownLimit->text() + " " +
               panel.edtEntrustPrice->text() + " " + panel.cbbFutuAccount->currentText();
    }

    // The order of these members matters: the message box service is in place before the panel
    // exists, and `answers` is built from the window and panel above it.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    AnswersWindow window;
    OrderPanel panel{OrderPanelRoles(window), window};
    MainOrderAnswers answers{window, window, panel};
    AnswersLink link;
};

TEST_F(MainOrderAnswersTest, ARefusalForTheReplacedContractLeavesTheNewOnesLimitsShown) {
    struct Case {
        const char* name;
        // The refusal of the first code comes before the second code's answer.
        bool refusedFirst;
    };
    for (const Case& c :
         {Case{"after the new contract's answer", false}, Case{"in the order asked", true}}) {
        SCOPED_TRACE(c.name);
        // Panel, window and link live through both passes, so messages are cleared here. `asked`
        // keeps growing, which is why its size is checked with "at least" and only its last entry
        // by value.
        link.returnMessages.clear();
        TypeCode(QStringLiteral("m2501"));
        LeaveCodeBox();
        TypeCode(QStringLiteral("cu2501"));
        LeaveCodeBox();
        ASSERT_GE(window.asked.size(), 2u);
        ASSERT_EQ(window.asked.back(), "cu2501");
        // Two checks are open at this point, m2501 and then cu2501. Whether the refusal comes
        // before or after copper's answer, it has to be counted against m2501, so both passes end
        // with the same panel and no message.
        if (c.refusedFirst)
            Refuse();
        Answer(kCopper);
        if (!c.refusedFirst)
            Refuse();

        EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("cu2501"));
        EXPECT_EQ(Shown(), QStringLiteral("80000/72000 76000 SH80001"));
        EXPECT_TRUE(link.returnMessages.empty())
            << link.returnMessages.front().second.toStdString();
    }
}

TEST_F(MainOrderAnswersTest, ARefusalWhileTheNewCodeIsTypedLeavesThePanelAlone) {
    TypeCode(QStringLiteral("m2501"));
    LeaveCodeBox();
    TypeCode(QStringLiteral("cu25"));
    Refuse();
    // Nothing has been accepted yet, so an untouched price is empty; the clearing after a refusal
    // of the shown code would leave "0" instead.
    EXPECT_EQ(panel.edtEntrustPrice->text(), QString());
    EXPECT_TRUE(link.returnMessages.empty());

    // Completes "cu25" to "cu2501", showing that the refusal disturbed neither the typing nor the
    // check that follows.
    QTest::keyClicks(panel.cbbEntrustCode->lineEdit(), QStringLiteral("01"));
    LeaveCodeBox();
    Answer(kCopper);
    EXPECT_EQ(Shown(), QStringLiteral("80000/72000 76000 SH80001"));
}

TEST_F(MainOrderAnswersTest, ARefusalForTheCodeShownClearsItsLimitsAndSaysSo) {
    TypeCode(QStringLiteral("m2501"));
    LeaveCodeBox();
    Answer(kSoybean);
    ASSERT_EQ(Shown(), QStringLiteral("3300/2900 3100 DL80001"));
    // The same code asked again, as after a cancel, and refused this time.
    window.QueryContractInfo(QStringLiteral("m2501"));
    Refuse();

    EXPECT_EQ(Shown(), QStringLiteral("/ 0 "));
    ASSERT_EQ(link.returnMessages.size(), 1u);
    // Only the start is compared; the wording after the colon is left open.
    EXPECT_TRUE(link.returnMessages[0].second.startsWith(QStringLiteral("『检查合约代码』失败：")))
        << link.returnMessages[0].second.toStdString();
}

TEST_F(MainOrderAnswersTest, ARefusalNoCheckWaitsForLeavesThePanelAlone) {
    // As when the check it answers was overtaken by a newer one's answer.
    TypeCode(QStringLiteral("m2501"));
    LeaveCodeBox();
    Answer(kSoybean);
    // Soybean's answer has already settled the only check asked, so this refusal has none left to
    // belong to.
    Refuse();
    EXPECT_EQ(Shown(), QStringLiteral("3300/2900 3100 DL80001"));
    EXPECT_TRUE(link.returnMessages.empty());
}

TEST_F(MainOrderAnswersTest, ASynchronousRefusalIsTheCodeShownsOwn) {
    // The parked-order road puts the code in the box and waits for its check's answer.
    panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
    // Dispatched directly because its fourth argument differs from the one Refuse() passes; the
    // row and the result 2 are the same.
    const auto reader =
        AnswerBuilder({"error_no", "error_info"}).Row({"-301", "合约代码不存在"}).Reader();
    TProcessRecvData::DispatchAnswer(AnswerSide::Of(link), 1002, 2, std::string(), *reader);
    EXPECT_EQ(panel.edtEntrustPrice->text(), QStringLiteral("0"));
    EXPECT_EQ(link.returnMessages.size(), 1u);
}

} // namespace
