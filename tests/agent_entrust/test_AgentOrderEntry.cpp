/*
 * Drives the order entry panel of the agent window through its own widgets and reads back what
 * leaves it. Keys, clicks and set texts go in, and requests are looked up by function number in
 * the recorded calls: 1002 checks a contract, 1003 asks for lots, 1026 sends an order. Replies
 * come only when a test plays them in with Answer, so a test decides their order and can leave a
 * question open. Most tests follow one path: choose a target, enter a contract and have it
 * answered so that price step and limits are known, then order. The last suite checks the text of
 * the order's log line in two interface languages.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "AgentLibrary.h"
#include "AgentOrderEntry.h"
#include "AgentQueryPage.h"
#include "AgentWindowFixture.h"
#include "EventPump.h"
#include "GridCellStyle.h"
#include "IniFile.h"
#include "LanguageFolder.h"
#include "StringGrid.h"
#include "THqData.h"
#include "TfrmEntrustDetail.h"

namespace {

// Group 2 by total with 80001 (1), 80002 (2) and the skipped 80003 (3); group 1 by base
// with 80001 (1) and 80002 (3); group 5 without members.
const std::vector<std::vector<std::string>> kGroups = {
    {"3", "8", "", "", "", "1", "白糖组", "1", "", ""},
    {"3", "8", "", "", "", "2", "铜组", "2", "", ""},
    {"3", "8", "", "", "", "5", "空组", "1", "", ""},
    {"4", "8", "80001", "", "", "1", "", "", "1", "1"},
    {"4", "8", "80002", "", "", "1", "", "", "3", "2"},
    {"4", "8", "80001", "", "", "2", "", "", "1", "1"},
    {"4", "8", "80002", "", "", "2", "", "", "2", "2"},
    {"4", "8", "80003", "", "", "2", "", "", "3", "3"}};

// These are the same twelve keys that CopperBuy fills, so that Fields over this list and CopperBuy
// can be compared as whole maps. A name added on one side only makes the comparisons fail. The
// array behind a namespace-scope initializer_list lives as long as the list itself, so it can be
// used in any test.
const std::initializer_list<const char*> kOrderFields = {
    "fund_account",       "password",       "group_no",          "futu_base_type",
    "contract_code",      "entrust_bs",     "futures_direction", "hedge_type",
    "futu_entrust_price", "entrust_amount", "fund_account_main", "account_group"};

// The 1026 fields of a buy of cu2501 at 75000 (order type 2) that leaves out 80003.
std::map<std::string, std::string> CopperBuy(const char* account, const char* password,
                                             const char* groupNo, const char* lots) {
    // Only account, password, group number and lots vary between the tests. The price is expected
    // with three decimals although the box holds 75000, the main account stays 80008 for client
    // and group orders alike, and the left-out account ends with a bar.
    return {{"fund_account", account},
            {"password", password},
            {"group_no", groupNo},
            {"futu_base_type", "2"},
            {"contract_code", "cu2501"},
            {"entrust_bs", "1"},
            {"futures_direction", "1"},
            {"hedge_type", "0"},
            {"futu_entrust_price", "75000.000"},
            {"entrust_amount", lots},
            {"fund_account_main", "80008"},
            {"account_group", "80003|"}};
}

// One row with the numbers the tests count on: step 10, last price 75000, limits 80000 and 72000,
// best sale 75010, best bid 74990, holdings 2 and 1. Code and exchange are free, since the panel
// judges by the code whether an answer is stale and by the exchange how to write the contract.
std::string CheckAnswer(const std::string& code, const std::string& exchange) {
    return AnswerPacket(
        {"contract_code", "futu_exch_type", "futu_price_step", "futu_last_price", "uplimited_price",
         "downlimited_price", "sale_low_price", "buy_high_price", "enable_balance", "buy_amount",
         "sale_amount"},
        {{code, exchange, "10", "75000", "80000", "72000", "75010", "74990", "1000000", "2", "1"}});
}

// A field of a request's first row, as the server reads it.
std::string Field(const std::string& request, const char* name) {
    // Each call opens a reader of its own on the bytes, so reads don't depend on one another's
    // position. The result is a separate string and stays good after the request is gone.
    const auto reader = CreateBizUnpacker(request.data(), request.size());
    reader->Open(request.data(), request.size());
    return reader->GetField(std::string_view(name))->AsString();
}

// The map sorts by name, so the order of the names asked doesn't matter, and one comparison of two
// maps shows every differing field at once.
std::map<std::string, std::string> Fields(const std::string& request,
                                          std::initializer_list<const char*> names) {
    std::map<std::string, std::string> values;
    for (const char* name : names)
        values[name] = Field(request, name);
    return values;
}

// Works the next modal window with that object name once it shows.
void WhenShown(const QString& name, std::function<void(QWidget*)> script) {
    // Has to be called before the click that opens the window: a modal window runs its own event
    // loop inside that click, and only a timer gets control there. The script must also close the
    // window, or the click doesn't return.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, script] {
        QWidget* shown = QApplication::activeModalWidget();
        // Nothing modal yet, or another window in front: the timer keeps running and looks again
        // 20 ms later.
        if (!shown || shown->objectName() != name)
            return;
        // Stopped before the script runs, because scripts pump events themselves; a timer still
        // running would start the same script again inside the first.
        timer->stop();
        timer->deleteLater();
        script(shown);
    });
    timer->start(20);
}

// Gives each test the window with the demo agent, the groups of kGroups and the entrust page in
// front, plus short ways to the panel's widgets. The helpers work by keys and focus where the
// panel reacts to typing or leaving a field.
class AgentEntry : public AgentWindowTest {
protected:
    void SetUp() override {
        AgentWindowTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this test the
        // lines below would go on with a window that may not be there.
        if (HasFatalFailure())
            return;
        LoadDemoAgent(kGroups);
        // Qt gives keyboard focus only within the active window, and many tests depend on a field
        // being entered and left, so the activation is awaited rather than assumed.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->pgczx->setCurrentWidget(window->tsEntrust);
        // Drops what loading the agent and showing the page may have recorded, so that a test's
        // counts start at zero.
        calls.clear();
    }
    AgentOrderEntry& E() { return *window->Entry(); }
    // The contract's text is read from this inner edit, while keys go to the box itself, which
    // passes them on to the edit.
    QLineEdit* Code() { return window->cbbEntrustCode->lineEdit(); }
    QComboBox* CodeBox() { return window->cbbEntrustCode; }

    // Matches the start of an item, so a group is given with the blank after its number: "1 "
    // finds group 1 but not a group 10. The assertion leaves only this helper; the test goes on
    // with the old target.
    void ChooseTarget(const QString& prefix) {
        const int at = E().cbbGroupList->findText(prefix, Qt::MatchStartsWith);
        ASSERT_GE(at, 0) << prefix.toStdString();
        E().cbbGroupList->setCurrentIndex(at);
    }
    // The contract typed and left with Enter; the check answered for it.
    void EnterContract(const QString& code, const std::string& exchange = "F3") {
        // Selecting the old text first makes the keys replace it instead of adding to it. Enter
        // then leaves the field, which sends the 1002. The answer carries the code as typed, so
        // CU2501 comes back in capitals although the request asked for cu2501.
        CodeBox()->setFocus();
        Code()->selectAll();
        QTest::keyClicks(CodeBox(), code);
        QTest::keyClick(CodeBox(), Qt::Key_Return);
        Answer(1002, 0, CheckAnswer(code.toStdString(), exchange));
    }
    // Uses real keys because setText emits no textEdited and passes by the validators. The
    // Backspace empties the box first, so an empty text leaves it empty and a repeated text still
    // counts as an edit.
    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Gives an empty string when no message was put out, so that a missing fault shows up as a
    // differing text instead of reading the back of an empty vector.
    std::string LastFault() const {
        const auto texts = MessageLine(0);
        return texts.empty() ? std::string() : texts.back();
    }
};

TEST_F(AgentEntry, LeavingTheContractChecksItOnceAndTheAnswerFillsThePanel) {
    ChooseTarget(QStringLiteral("2 "));
    EnterContract(QStringLiteral("CU2501"));
    const auto checks = Of(1002);
    // Stops the test here if no check went out, as the next lines read the first element.
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks[0].flag, 0); // synchronous
    // Group mode: the agent's own account and password.
    EXPECT_EQ(Fields(checks[0].bytes, {"fund_account", "password", "contract_code"}),
              (std::map<std::string, std::string>{
                  {"fund_account", "80008"}, {"password", "888888"}, {"contract_code", "cu2501"}}));
    EXPECT_EQ(Code()->text(), QStringLiteral("cu2501")); // small letters in Shanghai
    // The last price of the answer goes into the price box, so later tests can order without
    // typing a price.
    EXPECT_EQ(E().edtEntrustPrice->text(), QStringLiteral("75000"));
    EXPECT_EQ(E().lbledtUpLimit->text(), QStringLiteral("80000"));
    EXPECT_EQ(E().lbledtDownLimit->text(), QStringLiteral("72000"));
    // A dash, because a group has no single account whose money could be shown; a client's figure
    // is covered by the test on decimals and holdings.
    EXPECT_EQ(E().lbledtEnableMoney->text(), QStringLiteral("-"));
    // The step is kept as a whole number of thousandths: 10 becomes 10 * 1000 = 10000, and a step
    // of 0.5 would be 500.
    EXPECT_EQ(E().PriceStepThousandths(), 10000);
    EXPECT_FALSE(E().CodeChanged());
    // Exchange F3 brings a third item for closing today's position, at index 2. The end of this
    // test takes it away again.
    EXPECT_EQ(window->cbbEntrustKP->findText(QStringLiteral("4 平今仓")), 2);
    EXPECT_EQ(MessageLine(1).back(), "检查合约代码成功！");

    // No change: leaving again asks nothing; a stale answer changes nothing.
    calls.clear();
    CodeBox()->setFocus();
    // Down leaves the contract box as Enter does. The text is the one already checked, so no 1002
    // may go out.
    QTest::keyClick(CodeBox(), Qt::Key_Down);
    EXPECT_TRUE(Of(1002).empty());
    // An answer for a contract that is not in the box must be dropped whole: neither the code nor
    // the message line may change.
    Answer(1002, 0, CheckAnswer("SR2501", "F1"));
    EXPECT_EQ(Code()->text(), QStringLiteral("cu2501"));
    EXPECT_TRUE(MessageLine(1).empty());

    // Another exchange drops the Shanghai close-today item.
    window->cbbEntrustKP->setCurrentIndex(2);
    // Index 2 was chosen just before and vanishes with the change to F1. The choice must fall back
    // to the first item, not to none, and the code turns to capitals.
    EnterContract(QStringLiteral("sr2501"), "F1");
    EXPECT_EQ(Code()->text(), QStringLiteral("SR2501"));
    EXPECT_EQ(window->cbbEntrustKP->count(), 2);
    EXPECT_EQ(window->cbbEntrustKP->currentIndex(), 0);
}

TEST_F(AgentEntry, ARefusalOfTheReplacedContractLeavesTheNewOnesLimits) {
    ChooseTarget(QStringLiteral("2 "));
    // Does what EnterContract does up to the Enter but plays no answer, so that two checks can be
    // open at the same time.
    const auto leaveWith = [&](const QString& code) {
        CodeBox()->setFocus();
        Code()->selectAll();
        QTest::keyClicks(CodeBox(), code);
        QTest::keyClick(CodeBox(), Qt::Key_Return);
    };
    const std::string refusal = Refused("合约代码不存在");
    // The texts put on the message line (an empty one clears it) that tell of a refusal.
    const auto refusalsShown = [&] {
        // Gathers only the lines with the text for a failed check, so that other messages and the
        // clearing of the line don't count.
        std::vector<std::string> shown;
        for (const std::string& text : MessageLine(0))
            if (text.find("检查合约代码失败") != std::string::npos)
                shown.push_back(text);
        return shown;
    };
    // Both orders of arrival are played: the refusal of m2501 may come while cu2501 is still
    // waiting, or after cu2501 has already filled the panel. The outcome has to be the same.
    for (const bool refusedFirst : {false, true}) {
        SCOPED_TRACE(refusedFirst ? "refused before the new contract's answer"
                                  : "refused after the new contract's answer");
        calls.clear();
        leaveWith(QStringLiteral("m2501"));
        leaveWith(QStringLiteral("cu2501"));
        // Both contracts must really have been asked; otherwise the refusal would have no replaced
        // question to belong to.
        ASSERT_EQ(Of(1002).size(), 2u);
        if (refusedFirst)
            Answer(1002, 2, refusal);
        Answer(1002, 0, CheckAnswer("cu2501", "F3"));
        if (!refusedFirst)
            Answer(1002, 2, refusal);

        EXPECT_EQ(Code()->text(), QStringLiteral("cu2501"));
        EXPECT_EQ(E().lbledtUpLimit->text(), QStringLiteral("80000"));
        EXPECT_EQ(E().lbledtDownLimit->text(), QStringLiteral("72000"));
        EXPECT_EQ(refusalsShown(), std::vector<std::string>{});
    }

    // The contract shown refused: its limits go and the message line says why.
    calls.clear();
    leaveWith(QStringLiteral("m2501"));
    Answer(1002, 0, CheckAnswer("m2501", "F2"));
    // Makes sure that the limits are filled before the refusal, so that the empty boxes below
    // prove they were cleared and not just never set.
    ASSERT_EQ(E().lbledtUpLimit->text(), QStringLiteral("80000"));
    leaveWith(QStringLiteral("sr2501"));
    Answer(1002, 2, refusal);
    EXPECT_TRUE(E().lbledtUpLimit->text().isEmpty()) << E().lbledtUpLimit->text().toStdString();
    EXPECT_TRUE(E().lbledtDownLimit->text().isEmpty());
    const std::vector<std::string> shown = refusalsShown();
    // Exactly one line is expected; the text of the refusal is then looked for inside it, since
    // the panel puts words of its own in front.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("合约代码不存在"), std::string::npos) << shown[0];
}

// Walks the checks of an order in their sequence. 100000000 is also above the up limit and -5
// below the down limit, yet each gets the earlier fault's text, so the order of the checks is part
// of what is tested.
TEST_F(AgentEntry, TheValidationRefusesTheFirstFaultWithItsText) {
    // Each row has one thing wrong, or has the fault that must win. The price rows use 6 lots,
    // which suit group 2 with its multiples 1 + 2 + 3 = 6. 80010 and 71990 lie one step of 10
    // outside the limits, 1e3 is refused although it could be read as a number, and 10 lots leave
    // 10 % 6 = 4 over.
    const struct {
        const char* target;
        const char* price;
        const char* lots;
        const char* fault;
    } cases[] = {
        {"5 ", "75000", "1", "当前小组尚未添加组员！"},
        {"2 ", "", "6", "请输入委托价格！"},
        {"2 ", "-5", "6", "请输入正确的委托价格!"},
        {"2 ", "1e3", "6", "请输入正确的委托价格!"},
        {"2 ", "100000000", "6", "委托价格超出系统限制！"},
        {"2 ", "80010", "6", "委托价格超出涨跌停价！"},
        {"2 ", "71990", "6", "委托价格超出涨跌停价！"},
        {"2 ", "0", "6", "该市场暂不支持市价委托！"},
        {"2 ", "75000", "", "请输入委托手数！"},
        {"2 ", "75000", "0", "请正确输入委托手数！"},
        {"2 ", "75000", "-6", "请正确输入委托手数！"},
        {"2 ", "75000", "1.5", "请正确输入委托手数！"},
        {"2 ", "75000", "10", "委托手数必须为该小组最小委托手数[6]的整倍数！"},
    };
    // Entered once ahead of the loop: the limits 80000 and 72000 from this answer serve all rows,
    // also after the target changes.
    EnterContract(QStringLiteral("cu2501"));
    for (const auto& c : cases) {
        ChooseTarget(QString::fromUtf8(c.target));
        // Pasted texts pass the boxes' key filters.
        E().edtEntrustPrice->setText(QString::fromUtf8(c.price));
        E().edtEntrustAmount->setText(QString::fromUtf8(c.lots));
        // Cleared in each round, so that the fault read below comes from this click and not from
        // the row before.
        calls.clear();
        QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
        EXPECT_EQ(LastFault(), c.fault) << c.price << " " << c.lots;
        EXPECT_TRUE(Of(1026).empty());
    }
    // The up limit itself passes, and 12 lots are a whole multiple of 6.
    E().edtEntrustPrice->setText(QStringLiteral("80000"));
    E().edtEntrustAmount->setText(QStringLiteral("12"));
    // Group 2 is still chosen from the last row, and no preview stands in between, so the click
    // sends the order directly.
    QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
    EXPECT_EQ(Of(1026).size(), 1u);
}

TEST_F(AgentEntry, AShanghaiMarketOrderTakesAKnownLimitOnlyWhenAllowed) {
    IniFile(window->TradeSettingsFile())
        .writeInteger(QStringLiteral("Param"), QStringLiteral("ShfeMOrderToHLPrice"), 1);
    // The setting was written to the file behind the window's back and takes effect only once the
    // window reads it again.
    window->ReloadSettings();
    ChooseTarget(QStringLiteral("1 "));
    EnterContract(QStringLiteral("cu2501"));
    E().edtEntrustPrice->setText(QStringLiteral("0"));
    E().edtEntrustAmount->setText(QStringLiteral("1"));
    CombineOrder order{};
    // Validates without the button, so that the price can be read from the filled record and no
    // request leaves. A buy typed at 0 comes out as 80000, the up limit from the contract's
    // answer.
    ASSERT_TRUE(E().ValidateOrder(order));
    EXPECT_EQ(FixedText::read(order.price), "80000");
    // An unknown up limit would send a buy at 0.
    E().lbledtUpLimit->setText(QStringLiteral("0"));
    // The 0 is entered once more so that both validations start from the same price text. Now the
    // limit box reads 0, there is nothing to put in place of the price, and the order is refused
    // as on a market without such orders.
    E().edtEntrustPrice->setText(QStringLiteral("0"));
    EXPECT_FALSE(E().ValidateOrder(order));
    EXPECT_EQ(LastFault(), "该市场暂不支持市价委托！");
}

// A refill of the target box keeps what the agent chose in each mode: a group by its number,
// also after it was renamed, and a typed account as its client's item.
TEST_F(AgentEntry, TheTargetChosenInEachModeOutlivesARefill) {
    ChooseTarget(QStringLiteral("2 "));
    // Renames the group in the model only; GroupsChanged is what refills the box. A search for the
    // old text would fail now, so the choice has to be found again by its number.
    FixedText::write(window->Model().FindGroup(2)->groupName, "电解铜组");
    window->GroupsChanged();
    EXPECT_EQ(E().cbbGroupList->currentText(), QStringLiteral("2 电解铜组"));
    QTest::mouseClick(E().rbPersonal, Qt::LeftButton);
    E().cbbGroupList->setEditText(QStringLiteral("80003"));
    // The typed 80003 matches no item's whole text, yet the refill must find the client whose item
    // begins with that account.
    window->GroupsChanged();
    EXPECT_TRUE(E().cbbGroupList->currentText().startsWith(QStringLiteral("80003 ")))
        << E().cbbGroupList->currentText().toStdString();
    // Removed while the panel is in client mode, so the group remembered for the other mode no
    // longer exists when that mode returns. The choice then falls to the first group.
    window->Model().RemoveGroup(2);
    QTest::mouseClick(E().rbGroup, Qt::LeftButton);
    EXPECT_EQ(E().cbbGroupList->currentText(), QStringLiteral("1 白糖组")) << "a removed group";
}

TEST_F(AgentEntry, AClientOrderGoesUnderTheClientsAccountAndVerifiedOnly) {
    QTest::mouseClick(E().rbPersonal, Qt::LeftButton);
    ASSERT_TRUE(E().cbbGroupList->isEditable());
    E().cbbGroupList->setEditText(QStringLiteral("80003"));
    EnterContract(QStringLiteral("cu2501"));
    // The price box already holds 75000 from the check's answer, so the unverified account is the
    // only fault this click can meet.
    E().edtEntrustAmount->setText(QStringLiteral("3"));
    QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
    EXPECT_EQ(LastFault(), "帐号【80003】尚未验证通过！");
    EXPECT_TRUE(Of(1026).empty());

    ChooseTarget(QStringLiteral("80001"));
    E().edtEntrustPrice->setText(QStringLiteral("75000"));
    calls.clear();
    QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
    const auto orders = Of(1026);
    ASSERT_EQ(orders.size(), 1u);
    // The order goes out with flag 1, unlike the contract check, whose 0 stands for a synchronous
    // call.
    EXPECT_EQ(orders[0].flag, 1);
    // Account, stored password, group 0, order type 2; 80003 is left out.
    EXPECT_EQ(Fields(orders[0].bytes, kOrderFields), CopperBuy("80001", "111111", "0", "3"));
    const auto log = Of(PluginService::PluginMessage);
    ASSERT_EQ(log.size(), 1u);
    // Flag 0 marks the line of an order being sent; the answers are logged with 1 for success and
    // -1 for a refusal.
    EXPECT_EQ(log[0].flag, 0);
    // The first 15 bytes of the line are left out of the comparison.
    EXPECT_EQ(log[0].bytes.substr(15), "委托单：合约：cu2501|买入(投机)|开仓|价格：75000|数量："
                                       "3|代理委托:个人模式[80001]");
    // Price and lots are emptied; the contract stays.
    EXPECT_TRUE(E().edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(E().edtEntrustAmount->text().isEmpty());
    EXPECT_EQ(Code()->text(), QStringLiteral("cu2501"));
}

TEST_F(AgentEntry, ThePreviewAsksEachVerifiedMemberAndTheOrderGoesOnce) {
    window->chkShowDetail->setChecked(true);
    ChooseTarget(QStringLiteral("2 "));
    EnterContract(QStringLiteral("cu2501"));
    // Group 2 works by total: 18 lots over 1 + 2 + 3 = 6 makes 3 per unit, which gives the members
    // 3, 6 and 9.
    E().edtEntrustAmount->setText(QStringLiteral("18"));
    calls.clear();
    std::vector<QStringList> rows;
    // The script runs while the click further below is still inside the preview's event loop; it
    // fills rows, which are compared after the window has closed.
    WhenShown(QStringLiteral("frmEntrustDetail"), [&](QWidget* shown) {
        // The cast rests on the object name that WhenShown has compared.
        auto* preview = static_cast<TfrmEntrustDetail*>(shown);
        EXPECT_EQ(preview->lblHint->text(), QStringLiteral("代理小组：2 铜组(按总数下单)"));
        // One 1003 at a time: each answer brings the next member's request.
        ASSERT_TRUE(pumpEventsUntil([&] { return Of(1003).size() == 1; }));
        EXPECT_EQ(Field(Of(1003)[0].bytes, "fund_account"), "80001");
        EXPECT_EQ(Field(Of(1003)[0].bytes, "password"), "111111");
        // 5 lots are available where 3 are planned, so this member's row stays plain.
        Answer(1003, 0, AnswerPacket({"enable_amount", "max_entrust_amount"}, {{"5", "500"}}));
        ASSERT_TRUE(pumpEventsUntil([&] { return Of(1003).size() == 2; }));
        EXPECT_EQ(Field(Of(1003)[1].bytes, "fund_account"), "80002");
        EXPECT_EQ(Field(Of(1003)[1].bytes, "password"), "222222");
        // A refused member must not stop the preview: its row shows 0 and 0, and the next member
        // follows.
        Answer(1003, 7, Refused("资金不足"));
        // 80003 was skipped: its row comes without a request.
        ASSERT_TRUE(pumpEventsUntil([&] { return preview->AdvGridDetail->rowCount() == 4; }));
        // Starts at 1, since row 0 holds the headings; together with the three members that makes
        // the four rows awaited above.
        for (int r = 1; r < 4; ++r) {
            QStringList row;
            for (int c = 0; c < 4; ++c)
                row << preview->AdvGridDetail->cell(c, r);
            rows.push_back(row);
        }
        // Members short of lots stand out in red, 2 points larger; the others stay plain.
        const GridCellStyle plain = preview->AdvGridDetail->cellStyle(2, 1);
        EXPECT_NE(plain.foreground, QColor(Qt::red));
        // Row 2 was refused and row 3 never asked. Both have 0 lots available against 6 and 9
        // planned, so both count as short.
        for (int r : {2, 3}) {
            const GridCellStyle shortRow = preview->AdvGridDetail->cellStyle(2, r);
            EXPECT_EQ(shortRow.foreground, QColor(Qt::red)) << r;
            EXPECT_EQ(shortRow.font.pointSizeF(), plain.font.pointSizeF() + 2) << r;
        }
        QTest::mouseClick(preview->btn1, Qt::LeftButton);
    });
    // Returns only when the preview is closed, so the rows and calls read from here on are
    // complete.
    QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"80001", "3", "5", "500"}));
    EXPECT_EQ(rows[1], (QStringList{"80002", "6", "0", "0"}));
    EXPECT_EQ(rows[2], (QStringList{"80003", "9", "0", "0"}));
    // Still two after the window closed: the skipped member was never asked.
    EXPECT_EQ(Of(1003).size(), 2u);
    const auto orders = Of(1026);
    ASSERT_EQ(orders.size(), 1u);
    // One order for the group: its number, order type and the lots typed.
    EXPECT_EQ(Fields(orders[0].bytes, kOrderFields), CopperBuy("80008", "888888", "2", "18"));
    // The panel must no longer hold on to the preview once it is gone.
    EXPECT_EQ(E().Preview(), nullptr);
}

TEST_F(AgentEntry, ACancelledPreviewSendsNothingAndADownLinkKeepsItOpen) {
    window->chkShowDetail->setChecked(true);
    ChooseTarget(QStringLiteral("1 "));
    EnterContract(QStringLiteral("cu2501"));
    E().edtEntrustAmount->setText(QStringLiteral("2"));
    window->SetTradeLinkDown(true);
    // The link went down after the validation's own test: the preview's OK refuses.
    bool stayed = false;
    QStringList planned;
    // Answers both members, tries OK with the link down, and then leaves by the other button. That
    // last click is needed to end the modal loop and let the order button's click return.
    WhenShown(QStringLiteral("frmEntrustDetail"), [&](QWidget* shown) {
        auto* preview = static_cast<TfrmEntrustDetail*>(shown);
        for (std::size_t asked = 1; asked <= 2; ++asked) {
            ASSERT_TRUE(pumpEventsUntil([&] { return Of(1003).size() == asked; }));
            Answer(1003, 0, AnswerPacket({"enable_amount", "max_entrust_amount"}, {{"9", "9"}}));
        }
        // With no member left waiting, the link is the only thing that can hold back the OK.
        ASSERT_EQ(preview->Waiting(), 0u);
        planned << preview->AdvGridDetail->cell(1, 1) << preview->AdvGridDetail->cell(1, 2);
        QTest::mouseClick(preview->btn1, Qt::LeftButton);
        stayed = preview->isVisible();
        QTest::mouseClick(preview->btn2, Qt::LeftButton);
    });
    window->SetTradeLinkDown(false);
    // Fires on the first turn of an event loop, which is the preview's own. Set down before the
    // click, the link would already fail the validation and no preview would open.
    QTimer::singleShot(0, [&] { window->SetTradeLinkDown(true); });
    QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(LastBox(), "交易服务器断开连接，请稍候重试！");
    // By base: 2 lots times 1 and times 3.
    EXPECT_EQ(planned, (QStringList{"2", "6"}));
    EXPECT_TRUE(Of(1026).empty());
    // The order button must come back after a cancelled preview, or no further order could be
    // entered.
    EXPECT_TRUE(E().btnEntrust->isEnabled());
}

TEST_F(AgentEntry, TheGroupOrderAnswerIsLoggedAndMarksTheContractForAnotherCheck) {
    ChooseTarget(QStringLiteral("2 "));
    EnterContract(QStringLiteral("cu2501"));
    ASSERT_FALSE(E().CodeChanged());
    // The answer is played without an order before it, as the panel acts on the answer alone.
    Answer(1026, 0, AnswerPacket({"batch_no"}, {{"501"}}));
    // The text in the box is unchanged, but the order has made the account's figures old. The mark
    // lets the next leaving of the field ask again.
    EXPECT_TRUE(E().CodeChanged());
    auto log = Of(PluginService::PluginMessage);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].flag, 1);
    EXPECT_EQ(log[0].bytes.substr(15), "代理委托下单成功！委托批号：501");
    EXPECT_FALSE(Of(1511).empty()); // the entrust page reloads
    calls.clear();
    Answer(1026, 9, Refused("资金不足"));
    log = Of(PluginService::PluginMessage);
    ASSERT_EQ(log.size(), 1u);
    // The flag tells the host the outcome: 1 above for the accepted order, -1 here for the refused
    // one.
    EXPECT_EQ(log[0].flag, -1);
    EXPECT_EQ(log[0].bytes.substr(15), "代理委托下单失败：资金不足");
    ASSERT_EQ(Of(PluginService::EventSound).size(), 1u);
    EXPECT_EQ(Of(PluginService::EventSound)[0].bytes, "9"); // the rejected-order sound
}

TEST_F(AgentEntry, AnOrderWhoseLeftOutAccountsDoNotFitIsRefused) {
    // Makes 26 unverified clients with nine-digit accounts, 123456710 to 123456735. With its bar
    // each takes 10 bytes, 260 in all before 80003 is added. They belong to no group, which shows
    // that the left-out list covers all clients and not just the target's members.
    for (int i = 0; i < 26; ++i) {
        AgentRecord client{};
        client.kind = AgentRecordKind::Client;
        FixedText::write(client.account, "1234567" + std::to_string(10 + i));
        window->Model().AgentList().push_back(client);
    }
    ChooseTarget(QStringLiteral("1 "));
    EnterContract(QStringLiteral("cu2501"));
    E().edtEntrustAmount->setText(QStringLiteral("1"));
    QTest::mouseClick(E().btnEntrust, Qt::LeftButton);
    // The order is refused as a whole. A list cut to fit would leave out accounts that the server
    // has to be told of.
    EXPECT_EQ(LastFault(), "未验证客户过多，无法下单！");
    EXPECT_TRUE(Of(1026).empty());
    EXPECT_TRUE(E().btnEntrust->isEnabled());
}

TEST_F(AgentEntry, LimitsShowTheDecimalsOfThePriceStepAndClientsTheirHoldings) {
    QTest::mouseClick(E().rbPersonal, Qt::LeftButton);
    ChooseTarget(QStringLiteral("80001"));
    CodeBox()->setFocus();
    QTest::keyClicks(CodeBox(), QStringLiteral("i2501"));
    QTest::keyClick(CodeBox(), Qt::Key_Return);
    // The last price has no decimals; the step of 0.5 has one.
    Answer(1002, 0,
           AnswerPacket({"contract_code", "futu_exch_type", "futu_price_step", "futu_last_price",
                         "uplimited_price", "downlimited_price", "enable_balance", "buy_amount",
                         "sale_amount"},
                        {{"i2501", "F2", "0.5", "800", "880.5", "760", "12345.6", "2", "1"}}));
    // The decimals follow the step and not the price's own text: with 0.5 there is one, so the
    // limit answered as 760 reads 760.0 below.
    EXPECT_EQ(E().lbledtUpLimit->text(), QStringLiteral("880.5"));
    EXPECT_EQ(E().lbledtDownLimit->text(), QStringLiteral("760.0"));
    EXPECT_EQ(E().lbledtHoldInfo->text(), QStringLiteral("2/1"));
    EXPECT_FALSE(E().lbledtEnableMoney->text().isEmpty());
    // Leaving the price puts it on the grid and asks the client's lots.
    calls.clear();
    Type(E().edtEntrustPrice, QStringLiteral("800.3"));
    QTest::keyClick(E().edtEntrustPrice, Qt::Key_Return);
    // 800.3 lies between the grid points 800.0 and 800.5; 800.5 is nearer by 0.1, so the price
    // goes up.
    EXPECT_EQ(E().edtEntrustPrice->text(), QStringLiteral("800.5"));
    const auto checks = Of(1003);
    // One question for the one client, under the client's own account and password and with the
    // price already put on the grid, written with three decimals.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(Fields(checks[0].bytes, {"fund_account", "password", "futu_entrust_price"}),
              (std::map<std::string, std::string>{{"fund_account", "80001"},
                                                  {"password", "111111"},
                                                  {"futu_entrust_price", "800.500"}}));
    Answer(1003, 0, AnswerPacket({"enable_amount", "max_entrust_amount"}, {{"7", "50"}}));
    EXPECT_EQ(E().lbledtEnableAmount->text(), QStringLiteral("7"));
    EXPECT_EQ(E().lbledtMaxEnableAmount->text(), QStringLiteral("50"));
}

TEST_F(AgentEntry, OneAccountsOrderAnswerGoesToTheOrderLog) {
    // The two answers are played one after the other, an accepted order and a refused one. Each
    // must give one line of its own, in the order of arrival.
    Answer(1004, 0, AnswerPacket({"entrust_no"}, {{"77"}}));
    Answer(1004, 5, Refused("资金不足"));
    const auto log = Of(PluginService::PluginMessage);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].flag, 1);
    EXPECT_EQ(log[0].bytes.substr(15), "委托指令已发出！委托号：77");
    EXPECT_EQ(log[1].flag, -1);
    EXPECT_EQ(log[1].bytes.substr(15), "委托指令发送失败:资金不足");
}

TEST_F(AgentEntry, APositionRowPreparesTheOrderThatClosesIt) {
    StringGrid grid;
    grid.addColumns({{"ContractCode", "合约", 60},
                     {"EntrustBS", "买卖", 40},
                     {"TodayOpen", "今开可用", 40},
                     {"HisOpen", "历史开可用", 40},
                     {"TotalEnable", "总可用", 40},
                     {"HedgeType", "投保", 40},
                     {"ExchType", "交易所", 40}});
    // The row has 3 lots from earlier days and 5 in total. On F3 the settings decide: today first
    // closes 2, today with history closes 2 + 3 = 5, and neither closes only the 3 of earlier
    // days. F2 knows no separate close for today, so the same setting gives a plain close of all
    // 5.
    const struct {
        const char* exchange;
        const char* today;
        const char* column;
        bool firstToday, todayAndHistory;
        const char* kp;
        const char* lots;
    } cases[] = {
        {"F3", "2", "TotalEnable", true, false, "4 平今仓", "2"},
        {"F3", "2", "TotalEnable", false, true, "6 平今+平仓", "5"},
        {"F3", "2", "TotalEnable", false, false, "2 平仓", "3"},
        {"F2", "2", "TotalEnable", true, false, "2 平仓", "5"},
        {"F2", "0", "TodayOpen", true, false, "2 平仓", "5"}, // a 0 cell takes the total
    };
    for (const auto& c : cases) {
        IniFile ini(window->TradeSettingsFile());
        ini.writeInteger(QStringLiteral("Param"), QStringLiteral("SHFirstCloseToday"),
                         c.firstToday ? 1 : 0);
        ini.writeInteger(QStringLiteral("Param"), QStringLiteral("OpenDropTodayAndHis"),
                         c.todayAndHistory ? 1 : 0);
        window->ReloadSettings();
        grid.setRowCount(2);
        // The values stand in the sequence of the columns added above; a change there has to be
        // made here too.
        const QStringList row{"cu2501", "买入", c.today, "3", "5", "投机", c.exchange};
        for (int column = 0; column < row.size(); ++column)
            grid.setCell(column, 1, row[column]);
        calls.clear();
        // The column clicked is passed along with row 1, because it takes part in choosing the
        // lots, as the last case shows.
        E().FillFromPosition(grid, grid.columnByName(QString::fromLatin1(c.column)), 1,
                             QStringLiteral("80002"));
        EXPECT_EQ(E().cbbGroupList->currentText(), QStringLiteral("80002"));
        // The position was bought, so the order that closes it sells.
        EXPECT_EQ(E().cbbEntrustBS->currentText(), QStringLiteral("2 卖出"));
        EXPECT_EQ(window->cbbEntrustKP->currentText(), QString::fromUtf8(c.kp)) << c.exchange;
        EXPECT_EQ(E().edtEntrustAmount->text(), QString::fromUtf8(c.lots)) << c.exchange;
        // The first row asks; the same contract for the same client is not asked
        // again while that question waits for its answer.
        const bool first = &c == &cases[0];
        ASSERT_EQ(Of(1002).size(), first ? 1u : 0u) << c.exchange;
        if (first) {
            EXPECT_EQ(Field(Of(1002)[0].bytes, "fund_account"), "80002");
        }
    }
    // The check's answer puts the best bid into the price box for the sale.
    Answer(1002, 0, CheckAnswer("cu2501", "F2"));
    // The best bid 74990 is taken and not the last price 75000, which an order entered by hand
    // would get.
    EXPECT_EQ(E().edtEntrustPrice->text(), QStringLiteral("74990"));
}

TEST_F(AgentEntry, TheFollowPriceTakesTheOppositeBestWithTheLinkOffset) {
    QFile csv(QDir(window->AccountFolder()).filePath(QStringLiteral("DefaultAmount.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("cu2501,3,5,10\r\n");
    // Closed before the reload, so that the buffered line is on disk when the window reads the
    // file.
    csv.close();
    window->ReloadSettings();
    EnterContract(QStringLiteral("cu2501"));
    // The double click turns the price label to follow mode; quotes passed in afterwards then
    // write the price box.
    QTest::mouseDClick(E().lblEntrustPrice, Qt::LeftButton);
    EXPECT_EQ(E().lblEntrustPrice->text(), QStringLiteral("跟随价"));
    const struct {
        double up;
        const char* price;
    } cases[] = {{600, "510"}, {505, "500"}, {0, "510"}}; // an unknown limit never caps
    // A buy takes the best sale of 500 plus 10, which is 510 and below 600. With the limit at 505
    // that would be too high, and the box gets 500, the multiple of the step 10 just below. The
    // limit 0 means not known, so 510 stays.
    for (const auto& c : cases) {
        THqData quote{};
        FixedText::write(quote.ContractCode, "cu2501");
        quote.CurrentPrice = 498;
        quote.SellPrice1 = 500;
        quote.BuyPrice1 = 495;
        quote.UpLimitPrice = c.up;
        // The quote is handed over as raw bytes with its size and has to be for the contract in
        // the box.
        window->FollowQuotePrice(&quote, sizeof quote);
        EXPECT_EQ(E().edtEntrustPrice->text(), QString::fromLatin1(c.price)) << c.up;
    }
}

TEST_F(AgentEntry, ThePriceAndLotButtonsStepOnTheGrid) {
    EnterContract(QStringLiteral("cu2501"));
    // A price off the grid goes to the next multiple of 10 in the button's direction, so 75003
    // becomes 75010 and not 75013. An empty box counts as 0, and the way down ends at 0.
    const struct {
        const char* price;
        bool up;
        const char* after;
    } cases[] = {{"75003", true, "75010"},
                 {"75000", false, "74990"},
                 {"", true, "10"},
                 {"10", false, "0"},
                 {"0", false, "0"}};
    for (const auto& c : cases) {
        E().edtEntrustPrice->setText(QString::fromUtf8(c.price));
        QTest::mouseClick(c.up ? E().udEntrustPriceUp : E().udEntrustPriceDown, Qt::LeftButton);
        EXPECT_EQ(E().edtEntrustPrice->text(), QString::fromUtf8(c.after)) << c.price;
    }
    E().edtEntrustAmount->clear();
    // Lots never go below 1: from an empty box the down button gives 1, and a second click leaves
    // it there.
    QTest::mouseClick(E().udEntrustAmountDown, Qt::LeftButton);
    EXPECT_EQ(E().edtEntrustAmount->text(), QStringLiteral("1"));
    QTest::mouseClick(E().udEntrustAmountDown, Qt::LeftButton);
    EXPECT_EQ(E().edtEntrustAmount->text(), QStringLiteral("1"));
    QTest::mouseClick(E().udEntrustAmountUp, Qt::LeftButton);
    EXPECT_EQ(E().edtEntrustAmount->text(), QStringLiteral("2"));
}

TEST_F(AgentEntry, AQuoteFillSetsTheEntryFromTheHostsText) {
    // The fields are parted by semicolons. The side 2 selects the second item, index 1, while the
    // price 500 and the 4 lots go into their boxes as they are.
    const std::string text = "cu2501;2;-;500;600;400;2;4";
    window->HostCommand(text.c_str(), static_cast<std::intptr_t>(text.size()),
                        PluginCommand::FillQuote, 0);
    EXPECT_EQ(Code()->text(), QStringLiteral("cu2501"));
    EXPECT_EQ(E().cbbEntrustBS->currentIndex(), 1);
    EXPECT_EQ(window->cbbEntrustKP->currentIndex(), 1);
    EXPECT_EQ(E().edtEntrustPrice->text(), QStringLiteral("500"));
    EXPECT_EQ(E().edtEntrustAmount->text(), QStringLiteral("4"));
    // Filling the contract from the host asks for its check by itself, without the field being
    // left.
    EXPECT_FALSE(Of(1002).empty());
    // Here the side is no known number and falls back to the first item, and 0 lots leave the box
    // empty instead of showing a 0.
    const std::string zero = "cu2501;x;75000;-;0;0;1;0";
    window->HostCommand(zero.c_str(), static_cast<std::intptr_t>(zero.size()),
                        PluginCommand::FillQuote, 0);
    EXPECT_EQ(E().cbbEntrustBS->currentIndex(), 0);
    EXPECT_TRUE(E().edtEntrustAmount->text().isEmpty());
}

TEST_F(AgentEntry, TheFieldsStandAndTakeTheFocusInTheUsersOrder) {
    // An empty setting is filled with the default sequence. One with an unknown name is shown in
    // the default sequence but stays as it is in the file. With a name given twice the second is
    // passed over and the missing field goes to the end, so the contract comes last in bkplc.
    const struct {
        const char* stored;
        const char* written; // the key afterwards
        const char* order;   // c contract, b buy/sell, k open/close, p price, l lots
    } cases[] = {
        {"", "合约|买卖|开平|价格|数量|", "cbkpl"},
        {"价格|数量|合约|买卖|开平|", "价格|数量|合约|买卖|开平|", "plcbk"},
        {"价格|数量|合约|买卖|手数|", "价格|数量|合约|买卖|手数|", "cbkpl"}, // an unknown name
        {"买卖|买卖|开平|价格|数量|", "买卖|买卖|开平|价格|数量|", "bkplc"}, // none is lost
    };
    const std::map<char, QWidget*> fields = {{'c', CodeBox()},
                                             {'b', E().cbbEntrustBS},
                                             {'k', window->cbbEntrustKP},
                                             {'p', E().edtEntrustPrice},
                                             {'l', E().edtEntrustAmount}};
    for (const auto& c : cases) {
        IniFile(window->TradeSettingsFile())
            .writeString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"),
                         QString::fromUtf8(c.stored));
        // Goes through the host's command, the way a settings change reaches a running window.
        window->HostCommand(nullptr, 0, PluginCommand::ReloadSettings, 0);
        EXPECT_EQ(IniFile(window->TradeSettingsFile())
                      .readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order")),
                  QString::fromUtf8(c.written));
        // Lets the changed layout take effect first; the positions read below would otherwise
        // still be the old ones.
        QApplication::processEvents();
        // Top-down in that order, and Enter walks them from the first one to the button.
        E().FocusFirstField();
        // Starts at -1 so that a first field at the very top, y = 0, still counts as below it.
        int top = -1;
        for (const char* name = c.order; *name; ++name) {
            QWidget* field = fields.at(*name);
            EXPECT_EQ(QApplication::focusWidget(), field) << c.stored << " at " << *name;
            const int y = field->mapTo(window.get(), QPoint(0, 0)).y();
            EXPECT_GT(y, top) << c.stored << " at " << *name;
            top = y;
            // Sent to whatever holds the focus, so each Enter has to bring the next field of the
            // loop and the last one the button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(QApplication::focusWidget(), E().btnEntrust) << c.stored;
        // Tab follows the same order, the hedge box beside the side right after it.
        E().FocusFirstField();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab stops at the hedge box where Enter passes it by: with the side in first place the
        // second stop is the hedge box, otherwise the second field of the sequence.
        QWidget* second =
            c.order[0] == 'b' ? static_cast<QWidget*>(E().chkHedge) : fields.at(c.order[1]);
        EXPECT_EQ(QApplication::focusWidget(), second) << c.stored;
    }
}

TEST_F(AgentEntry, AShortcutKeyBecomesTheContractAndTheListOffersTheHostsContracts) {
    QStringList shortcuts(36);
    // The key a stands for slot 10. cu2501 is put in slot 2 as well, so that the list below has a
    // duplicate to drop.
    shortcuts[10] = QStringLiteral("cu2501");
    shortcuts[1] = QStringLiteral("SR2501");
    shortcuts[2] = QStringLiteral("cu2501");
    QStringList quick(36);
    quick[10] = QStringLiteral("rb2505");
    // Both lists are handed over by address, so they must stay alive while the window uses the
    // keys.
    library.SetShortcutLists(reinterpret_cast<qintptr>(&shortcuts),
                             reinterpret_cast<qintptr>(&quick));
    // The mode chosen decides which list is asked, and with both off the key stays a letter. # has
    // no slot, b falls on the empty slot 11, and #a is longer than one key, so these three are
    // left as typed.
    const struct {
        int hexlune, quickMode;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, 0, "a", "cu2501"}, {1, 0, "#", "#"}, {1, 0, "b", "b"},
        {0, 1, "a", "rb2505"}, {0, 0, "a", "a"}, {1, 0, "#a", "#a"},
    };
    QLineEdit* query = window->QueryPage()->edtQueryEntrustCode;
    for (const auto& c : cases) {
        IniFile ini(window->TradeSettingsFile());
        ini.writeInteger(QStringLiteral("Param"), QStringLiteral("UseHexlune"), c.hexlune);
        ini.writeInteger(QStringLiteral("Param"), QStringLiteral("UseQuickMode"), c.quickMode);
        window->ReloadSettings();
        window->pgczx->setCurrentWidget(window->tsEntrust);
        Type(Code(), QString::fromUtf8(c.typed));
        EXPECT_EQ(Code()->text(), QString::fromUtf8(c.shown)) << c.typed << c.hexlune;
        // Only an expanded key has to leave its text selected; one that stays as typed must not be
        // overwritten by the next key.
        if (qstrcmp(c.typed, c.shown) != 0) {
            EXPECT_EQ(Code()->selectedText(), Code()->text()) << "selected, so typing replaces it";
        }
        // The query page's contract box expands the same way.
        window->pgczx->setCurrentWidget(window->tsQuery);
        Type(query, QString::fromUtf8(c.typed));
        EXPECT_EQ(query->text(), QString::fromUtf8(c.shown)) << c.typed << c.hexlune;
    }

    // Opening the list: the active mode's contracts in key order, each once; the text stays.
    window->pgczx->setCurrentWidget(window->tsEntrust);
    IniFile(window->TradeSettingsFile())
        .writeInteger(QStringLiteral("Param"), QStringLiteral("UseHexlune"), 1);
    window->ReloadSettings();
    Type(Code(), QStringLiteral("ni2501"));
    CodeBox()->setFocus();
    QTest::keyClick(CodeBox(), Qt::Key_Down, Qt::AltModifier); // F4 is the window's own key
    QStringList items;
    for (int i = 0; i < CodeBox()->count(); ++i)
        items << CodeBox()->itemText(i);
    // Slots 1, 2 and 10 hold SR2501, cu2501 and cu2501 again, which gives two items. The typed
    // ni2501 is not among them and must not be replaced by the filling.
    EXPECT_EQ(items, (QStringList{"SR2501", "cu2501"}));
    EXPECT_EQ(Code()->text(), QStringLiteral("ni2501"));
    CodeBox()->hidePopup();
    IniFile(window->TradeSettingsFile())
        .writeInteger(QStringLiteral("Param"), QStringLiteral("UseHexlune"), 0);
    // The loop above ended with the quick mode off, so now neither mode is active and the list has
    // to come up empty.
    window->ReloadSettings();
    QTest::keyClick(CodeBox(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(CodeBox()->count(), 0);
    CodeBox()->hidePopup();
}

TEST_F(AgentEntry, TheTargetListDropsDownWideEnoughForItsLongestName) {
    QTest::mouseClick(E().rbPersonal, Qt::LeftButton);
    E().cbbGroupList->addItem(QStringLiteral("80009 一个名字很长很长很长很长很长的代理客户"));
    // At 60 pixels the box is far narrower than the name added above, so only a list widened on
    // its own can show it whole.
    E().cbbGroupList->setFixedWidth(60);
    E().cbbGroupList->setFocus();
    QTest::keyClick(E().cbbGroupList, Qt::Key_Down, Qt::AltModifier);
    const QFontMetrics metrics(E().cbbGroupList->font());
    // Measured with the box's font on the last item, which is the long one just added.
    EXPECT_GE(E().cbbGroupList->view()->minimumWidth(),
              metrics.horizontalAdvance(E().cbbGroupList->itemText(E().cbbGroupList->count() - 1)));
    E().cbbGroupList->hidePopup();
}

TEST_F(AgentEntry, TheLevelFrameStandsBesideTheWholeOrderPanelOnlyWithItsBoxTicked) {
    // Activates the layout first, so that the sizes are up to date even when no event loop has run
    // since the change. The child's geometry is taken in the panel's coordinates and must lie in
    // it completely.
    const auto inside = [&](QWidget* child) {
        window->pnlCombine->layout()->activate();
        return QRect(QPoint(0, 0), window->pnlCombine->size()).contains(child->geometry());
    };
    ASSERT_TRUE(window->pnlCombine->isVisible());
    EXPECT_FALSE(window->pnlLevelPrice->isVisible());
    EXPECT_TRUE(inside(window->pnlEntrust));
    // The designed width, or what the order fields and their scroll bar's room need beyond it.
    const int unticked = window->pnlCombine->width();
    EXPECT_GE(unticked, TfrmCombinEntrust::CombinePanelWidth);
    // Two clicks, one to tick and one to untick. The second must bring the panel back to exactly
    // the width it had at the start.
    for (bool ticked : {true, false}) {
        // On the box itself: the rest of the row is no part of the button.
        QTest::mouseClick(window->chkShowLevelPrice, Qt::LeftButton, {},
                          QPoint(8, window->chkShowLevelPrice->height() / 2));
        EXPECT_EQ(window->pnlLevelPrice->isVisible(), ticked);
        EXPECT_EQ(window->pnlCombine->width(),
                  ticked ? unticked + TfrmCombinEntrust::CombinePanelWideWidth -
                               TfrmCombinEntrust::CombinePanelWidth
                         : unticked);
        EXPECT_TRUE(inside(window->pnlEntrust)) << ticked;
        if (ticked) {
            EXPECT_TRUE(inside(window->pnlLevelPrice));
        }
    }
}

TEST_F(AgentEntry, TheWindowHidesTheHostsControlsBehindIt) {
    QWidget host;
    host.resize(1200, 500);
    // Created before the window is put into the same host, so it lies beneath. It is bright red
    // over the whole area, and any spot the window fails to paint shows that colour.
    auto* behind = new QWidget(&host);
    behind->setGeometry(host.rect());
    behind->setAutoFillBackground(true);
    QPalette red = behind->palette();
    red.setColor(QPalette::Window, Qt::red);
    behind->setPalette(red);
    window->SetParentPanel(&host);
    window->show();
    host.show();
    // The empty end of the tab row, where no tab or child covers the window.
    const QPoint spot = window->pgczx->mapTo(&host, QPoint(window->pgczx->width() - 5, 5));
    const QColor seen = host.grab().toImage().pixelColor(spot);
    window->setParent(nullptr); // the fixture frees the window itself
    EXPECT_NE(seen, QColor(Qt::red));
}

TEST_F(AgentEntry, TheLabelBesideThePreviewBoxTicksItAndTheSettingFollows) {
    ASSERT_FALSE(window->chkShowDetail->isChecked());
    for (int expected : {1, 0}) {
        QTest::mouseClick(E().lblShowDetailText, Qt::LeftButton);
        EXPECT_EQ(window->chkShowDetail->isChecked(), expected == 1);
        // The default of 9 is neither of the two expected values, so a key missing from the file
        // can't pass for an unticked box.
        EXPECT_EQ(IniFile(window->TradeSettingsFile())
                      .readInteger(QStringLiteral("Param"), QStringLiteral("ProxyAsk"), 9),
                  expected);
    }
}

} // namespace

namespace {

// The order's line in the host's log and message line: Chinese keeps the system's colons,
// English writes a blank after each.
class AgentOrderLogLine : public LanguageFolder, public ::testing::WithParamInterface<int> {
protected:
    // Runs once for each language given at the end, before the text is built.
    void SetUp() override { prepare(GetParam(), true); }
};

TEST_P(AgentOrderLogLine, ReadsInTheInterfaceLanguage) {
    CombineOrder order{};
    // A group number above 0 gives the group wording with that number. An order with group 0 names
    // the client's account instead, as the client order's log line shows.
    order.groupNo = 1;
    FixedText::write(order.contractCode, "cu2501");
    FixedText::write(order.entrustBs, "1");
    FixedText::write(order.futuresDirection, "1");
    FixedText::write(order.price, "75000");
    FixedText::write(order.amount, "2");
    FixedText::write(order.hedgeType, "0");
    // Built from the record alone, without a window or a request, so the fields set above are all
    // that the line can show.
    EXPECT_EQ(
        AgentOrderEntry::OrderLogLine(order),
        GetParam() == 1033
            ? "Order: Contract: cu2501|Buy(Speculation)|Open|Price: 75000|Lots: 2|"
              "Agent order: Group mode[1]"
            : "委托单：合约：cu2501|买入(投机)|开仓|价格：75000|数量：2|代理委托:小组模式[1]");
}

// 2052 and 1033 are the Windows language identifiers for simplified Chinese and US English.
INSTANTIATE_TEST_SUITE_P(Languages, AgentOrderLogLine, ::testing::Values(2052, 1033));

} // namespace
