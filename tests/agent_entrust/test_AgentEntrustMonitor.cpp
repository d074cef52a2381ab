/*
 * Drives the agent's trading window the way its user and its server do, and compares what comes
 * out with literal values. Canned answers go in through Answer or DispatchAnswer and real mouse
 * and key events go to the grids, menus and dialogs; the packets, log lines and message boxes they
 * cause are then read back. AgentEntrustPage prepares the order page, AgentPositionPage builds on
 * it for the holdings page, and both share the recorded calls, the queued box answers and the
 * settings of their base fixture. Dialogs run through replaceable hooks, so a lambda plays the
 * user inside the dialog and returns its result. Recorded calls pile up during a test, so they are
 * cleared before a step whose sends are counted, and a box answer is queued before the action that
 * asks.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>

#include "AgentEntrustMonitor.h"
#include "AgentLibrary.h"
#include "AgentOrderEntry.h"
#include "AgentPositionOps.h"
#include "AgentQueryPage.h"
#include "AgentWindowFixture.h"
#include "ControlTag.h"
#include "IniFile.h"
#include "MenuClicks.h"
#include "PluginReplaceRequest.h"
#include "StringGrid.h"
#include "TFrmMessageBox.h"
#include "TfrmGridStyleConfig.h"
#include "TfrmHoldDone.h"
#include "TfrmLockHold.h"
#include "TfrmModiPrice.h"
#include "TfrmNormalModiPrice.h"
#include "uTranslation.h"

namespace {

// Values are matched to these names by position, so a row for answer 1511 needs twelve values in
// this order. A field added or moved here has to be followed in LoadBatches and in the one row
// that is written out by hand further down.
const std::vector<std::string> kBatchFields = {
    "batch_no",   "group_no",          "futu_base_type",     "contract_code",
    "entrust_bs", "futures_direction", "futu_entrust_price", "entrust_amount",
    "hedge_type", "business_amount",   "cancel_amount",      "position_str"};
// Order of the ten values in a row of answer 1524. LoadDetails and AnswerLimitsAndDetails both
// write their rows against it by position.
const std::vector<std::string> kDetailFields = {
    "entrust_no",     "fund_account",       "entrust_amount",  "business_amount", "status_name",
    "entrust_status", "futu_entrust_price", "futures_account", "batch_no",        "cancel_amount"};

// The window's pop-up opened by a right click over the row, and the item clicked in it.
void ChooseOver(StringGrid& grid, int row, QAction* item) {
    // Grid rows are counted with the header as row 0, while the model counts data rows from 0:
    // grid row 1 is model row 0.
    const QModelIndex cell = grid.model()->index(row - 1, 0);
    // visualRect is relative to the viewport, so the row is scrolled into view before its centre
    // is taken as the place to click.
    grid.scrollTo(cell);
    ASSERT_TRUE(grid.isVisible());
    // A failed assertion here leaves just this helper and not the test that called it. The item's
    // name is streamed so that the failure still tells which menu entry could not be chosen.
    ASSERT_TRUE(MenuClicks::ChooseFromPopup(*grid.viewport(), grid.visualRect(cell).center(), item))
        << item->objectName().toStdString();
}

// Fixture with the demo agent loaded, the order page in front, the detail grid switched off and
// the question before a cancel switched on. Tests that need another state change it themselves
// after SetUp.
class AgentEntrustPage : public AgentWindowTest {
protected:
    // The base SetUp has to run first, since the lines after it use the window. The recorded calls
    // are cleared last, so that what loading, switching pages and reloading settings sent does not
    // count in a test.
    void SetUp() override {
        AgentWindowTest::SetUp();
        LoadDemoAgent({});
        window->pgczx->setCurrentWidget(window->tsEntrust);
        window->chkShowEntrustDetail->setChecked(false);
        AskBeforeCancel(true);
        calls.clear();
    }
    AgentEntrustMonitor& Monitor() { return *window->Monitor(); }
    StringGrid& Batches() { return *window->AdvGridEntrust; }
    StringGrid& Details() { return *window->AdvGridEntrustDetail; }
    // Batch rows: number, lots, filled, cancelled.
    void LoadBatches(const std::vector<std::array<const char*, 4>>& batches) {
        // The four values of a batch land in batch_no, entrust_amount, business_amount and
        // cancel_amount. The rest is fixed: a cu2501 batch with side 1 and direction 1 at 70000.
        std::vector<std::vector<std::string>> rows;
        for (const auto& b : batches)
            rows.push_back(
                {b[0], "0", "0", "cu2501", "1", "1", "70000", b[1], "0", b[2], b[3], ""});
        // An empty list still sends a packet with the field names but without rows, which is how a
        // test empties the grid.
        Answer(1511, 0, AnswerPacket(kBatchFields, rows));
    }
    // The four values are entrust number, account, status text and status code. The lots are fixed
    // at 5 with none filled, and the batch is fixed at 12, so the details belong to a batch loaded
    // under that number.
    void LoadDetails(const std::vector<std::array<const char*, 4>>& entrusts) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& e : entrusts)
            rows.push_back({e[0], e[1], "5", "0", e[2], e[3], "70000", "T01", "12", "0"});
        Answer(1524, 0, AnswerPacket(kDetailFields, rows));
    }
    // The contract's limits and the batch's details, of which 501 and 503 can be cancelled.
    void AnswerLimitsAndDetails() {
        // Gives an upper limit of 80000, a lower limit of 60000 and a price step of 10, the
        // numbers that the price checks of the replace dialog are tested against.
        Answer(1002, 0,
               AnswerPacket(
                   {"futu_exch_type", "uplimited_price", "downlimited_price", "futu_price_step"},
                   {{"F1", "80000", "60000", "10"}}));
        // Entrust 501 has all 5 lots open, 502 has status 9 and drops out, and 503 has 1 of its 5
        // lots filled, so a cancel of it can free 4.
        Answer(1524, 0,
               AnswerPacket(kDetailFields,
                            {{"501", "80001", "5", "0", "已报", "2", "70000", "T01", "12", "0"},
                             {"502", "80002", "5", "0", "废单", "9", "70000", "T02", "12", "0"},
                             {"503", "80002", "5", "1", "部成", "7", "70000", "T02", "12", "0"}}));
    }
    // Gives a point in viewport coordinates without scrolling, so the row has to be in view
    // already, unlike in ChooseOver.
    QPoint CellCentre(StringGrid& grid, int row) {
        return grid.visualRect(grid.model()->index(row - 1, 0)).center();
    }
    // Without keys this is a plain click that starts a new selection; with Ctrl it adds the row or
    // takes it out again.
    void Click(StringGrid& grid, int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, CellCentre(grid, row));
    }
    void DoubleClick(StringGrid& grid, int row) {
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row));
    }
    // A field of a packet the window sent.
    static std::string FieldOf(const std::string& bytes, const char* name) {
        // The packet is opened from the recorded bytes, so a test checks what really went out and
        // not what the window meant to send.
        const auto reader = CreateBizUnpacker(bytes.data(), bytes.size());
        reader->Open(bytes.data(), bytes.size());
        TBizField* field = reader->GetField(std::string_view(name));
        // A missing field gives a marker text, which keeps it apart from a field that is present
        // but empty.
        return field ? field->AsString() : std::string("<none>");
    }
    // Gives one value for each recorded call of the function. A call without the field still takes
    // its place in the list, so comparing the list checks the number of calls as well as their
    // values.
    std::vector<std::string> Sent(int function, const char* field) const {
        std::vector<std::string> values;
        for (const Call& call : Of(function))
            values.push_back(FieldOf(call.bytes, field));
        return values;
    }
    std::vector<std::string> OrderLog() const {
        std::vector<std::string> lines;
        // The text up to and including the first arrow is cut off, so that expected log lines hold
        // just the message itself.
        for (const Call& call : Of(PluginService::PluginMessage))
            lines.push_back(call.bytes.substr(call.bytes.find("->") + 2));
        return lines;
    }
    void AskBeforeCancel(bool ask) {
        // The choice is kept in the trade settings file, so after writing it the window is told to
        // read its settings again; the write alone is not what the later clicks rely on.
        IniFile ini(window->TradeSettingsFile());
        ini.writeInteger(QStringLiteral("Param"), QStringLiteral("DlClickWithDrawShowMessageBox"),
                         ask ? 1 : 0);
        window->ReloadSettings();
    }
};

TEST_F(AgentEntrustPage, ClicksBuildTheSelectionAndEmptyRowsAddNothing) {
    LoadBatches({{"11", "5", "0", "0"}, {"12", "5", "0", "0"}, {"13", "5", "0", "0"}});
    // The selection goes from 11 to 11 and 13 with the first Ctrl click, to 13 alone when Ctrl
    // hits row 1 again, and to 12 alone with the plain click.
    Click(Batches(), 1);
    Click(Batches(), 3, Qt::ControlModifier);
    EXPECT_EQ(Monitor().SelectedBatches(), (QStringList{"11", "13"}));
    Click(Batches(), 1, Qt::ControlModifier);
    EXPECT_EQ(Monitor().SelectedBatches(), (QStringList{"13"}));
    Click(Batches(), 2);
    EXPECT_EQ(Monitor().SelectedBatches(), (QStringList{"12"}));

    LoadBatches({});
    // What remains chosen after the list is emptied is left open here. The snapshot pins down just
    // that the Ctrl click on an empty row does not change it.
    const QStringList before = Monitor().SelectedBatches();
    Click(Batches(), 1, Qt::ControlModifier);
    EXPECT_EQ(Monitor().SelectedBatches(), before) << "an empty row changes nothing";
    // No details were loaded in this test, so row 1 of the detail grid is empty too.
    Click(Details(), 1, Qt::ControlModifier);
    EXPECT_TRUE(Monitor().SelectedDetails().isEmpty()) << "nor does an empty detail row";
}

TEST_F(AgentEntrustPage, MenuCancelSendsForLiveBatchesStillShown) {
    // 12 is fully filled; 13 has half its lots cancelled and the rest still live.
    LoadBatches({{"11", "5", "0", "0"},
                 {"12", "5", "5", "0"},
                 {"13", "10", "0", "5"},
                 {"14", "5", "0", "0"}});
    // All four batches are chosen while 14 is still listed, so that the refresh which follows
    // takes a chosen batch away.
    Click(Batches(), 1);
    for (int row : {2, 3, 4})
        Click(Batches(), row, Qt::ControlModifier);
    // A refresh drops batch 14.
    LoadBatches({{"11", "5", "0", "0"}, {"12", "5", "5", "0"}, {"13", "10", "0", "5"}});
    // The answer has to be waiting before the menu item is clicked, because the question is asked
    // while the click is being handled.
    boxes->queueAnswer(MessageResult::Yes);
    // The right click lands on row 1, which is already chosen, and the rest of the selection has
    // to survive it, or 13 would not be cancelled below.
    ChooseOver(Batches(), 1, window->mniNWithDraw);

    EXPECT_EQ(LastBox(), "真的要撤消所选委托吗？");
    // Live lots are ordered less filled less cancelled: 5 for batch 11, 5-5=0 for 12 and 10-0-5=5
    // for 13. Batch 12 is skipped without a message and 14 is no longer listed.
    EXPECT_EQ(Sent(1027, "combine_no"), (std::vector<std::string>{"11", "13"}));
    for (const Call& call : Of(1027))
        EXPECT_EQ(call.flag, 0);
    EXPECT_EQ(OrderLog(),
              (std::vector<std::string>{"代理委托撤单|撤单批号：11", "代理委托撤单|撤单批号：13"}));
    // Batch 14 left the selection with its row. Batch 12 stays chosen although there was nothing
    // in it to cancel.
    EXPECT_EQ(Monitor().SelectedBatches(), (QStringList{"11", "12", "13"}));

    // Without clearing, the two cancels of the first round would still be found by the check after
    // the No.
    calls.clear();
    boxes->queueAnswer(MessageResult::No);
    ChooseOver(Batches(), 1, window->mniNWithDraw);
    EXPECT_TRUE(Of(1027).empty()) << "No sends nothing";
}

TEST_F(AgentEntrustPage, DoubleClickCancelChecksTheStatusAndAsksAsSet) {
    LoadBatches({{"12", "5", "0", "0"}});
    // One entrust for each path: status 6 is refused, while D and 2 may be cancelled.
    LoadDetails({{"501", "80001", "已撤", "6"},
                 {"502", "80001", "撤废", "D"},
                 {"503", "80002", "已报", "2"}});
    // The status is checked before the question is asked, so this entrust ends at the refusal and
    // no answer needs to be queued for it.
    DoubleClick(Details(), 1);
    EXPECT_EQ(LastBox(), "该笔委托状态为[已撤],不可撤单！");
    EXPECT_TRUE(Of(1005).empty());

    boxes->queueAnswer(MessageResult::No);
    DoubleClick(Details(), 2);
    EXPECT_EQ(LastBox(), "确实要撤消该笔委托吗？");
    EXPECT_TRUE(Of(1005).empty());

    AskBeforeCancel(false);
    // LastBox would go on giving the earlier question, so the count of boxes is what shows that
    // nothing new was asked.
    const std::size_t shown = boxes->shown().size();
    DoubleClick(Details(), 2);
    DoubleClick(Details(), 3);
    EXPECT_EQ(boxes->shown().size(), shown) << "no question asked";
    // Row 2, answered with No before, now goes out at once, and row 3 after it, in the order of
    // the double clicks.
    EXPECT_EQ(Sent(1005, "entrust_no"), (std::vector<std::string>{"502", "503"}));
    EXPECT_EQ(Sent(1005, "fund_account"), (std::vector<std::string>{"80001", "80002"}));
    // The two entrusts belong to different accounts, so this shows that a cancel carries the
    // password of its entrust's own account.
    EXPECT_EQ(Sent(1005, "password"), (std::vector<std::string>{"111111", "222222"}));
    // Cancelling a single entrust goes out with flag 1, while the batch cancels of function 1027
    // are expected with flag 0.
    EXPECT_EQ(Of(1005)[0].flag, 1);
    EXPECT_EQ(OrderLog().back(), "委托撤单，委托号：503");
}

TEST_F(AgentEntrustPage, LinkDownRefusesEveryCancelAndTheRefreshSendsNothing) {
    LoadBatches({{"12", "5", "0", "0"}});
    window->SetTradeLinkDown(true);
    // A double click by the user is refused with a message, whereas the refresh below is expected
    // to send nothing.
    DoubleClick(Batches(), 1);
    EXPECT_EQ(LastBox(), "交易服务器断开连接，请稍候重试！");
    Monitor().RefreshActivePage();
    EXPECT_TRUE(Of(1027).empty());
    EXPECT_TRUE(Of(1511).empty());
}

TEST_F(AgentEntrustPage, CancelAnswersReportAndRefresh) {
    // An answer with code -1 and this body is still logged as a cancel sent out, but it brings
    // neither a new batch list nor a sound.
    Answer(1005, -1, AnswerPacket({"error_no", "error_info", "rowcount"}, {{"-1", "x", "1"}}));
    EXPECT_NE(OrderLog().back().find("委托撤单指令已发出！"), std::string::npos);
    EXPECT_TRUE(Of(1511).empty()) << "no refresh";
    EXPECT_TRUE(Of(PluginService::EventSound).empty());

    // An accepted cancel asks for the batch list once and has the host play one sound, named by
    // its number as text.
    Answer(1005, 0, Accepted());
    EXPECT_EQ(Of(1511).size(), 1u);
    ASSERT_EQ(Of(PluginService::EventSound).size(), 1u);
    EXPECT_EQ(Of(PluginService::EventSound)[0].bytes, "3");

    // The refused batch cancel is logged as a failure, and the log message itself carries flag -1.
    Answer(1027, -84, Refused("批号不存在"));
    EXPECT_NE(OrderLog().back().find("代理委托撤单失败："), std::string::npos);
    ASSERT_EQ(Of(PluginService::PluginMessage).back().flag, -1);
}

TEST_F(AgentEntrustPage, CancelSeenByPushSendsTheReplacementThroughTheHostOnce) {
    // The waiting record is put together by hand, so the test starts at the point where the cancel
    // has gone out and its result is still to come.
    PendingReplaceOrder record = AgentPendingOrders::MakeRecord(1, 0, 501);
    record.batchNo = 12;
    FixedText::write(record.fundAccount, "80001");
    FixedText::write(record.password, "111111");
    FixedText::write(record.contractCode, "cu2501");
    FixedText::write(record.entrustBs, "1");
    FixedText::write(record.futuresDirection, "1");
    FixedText::write(record.price, "70100");
    // An amount of -1 means that no new lots were fixed: the replacement takes the lots that the
    // cancel reports as withdrawn, 5 in this test.
    FixedText::write(record.amount, "-1");
    FixedText::write(record.hedgeType, "0");
    Monitor().Pending().AddPendingOrder(record, 0);

    std::vector<std::pair<std::string, int>> replaces;
    library.RegisterSendCall([&](const void* data, std::intptr_t length, int code, int flag) {
        // Other calls to the host pass through the same callback, and only the replacement is
        // looked at.
        if (code != 1062)
            return;
        ASSERT_EQ(length, static_cast<std::intptr_t>(sizeof(PluginReplaceRequest)));
        EXPECT_EQ(flag, 1);
        PluginReplaceRequest request;
        std::memcpy(&request, data, sizeof request);
        // The packet is copied into a string of its own, so that its fields can be read after the
        // callback has returned.
        replaces.emplace_back(
            std::string(static_cast<const char*>(request.Packet), request.PacketLength),
            request.ReplacedEntrustNo);
    });
    TEntrustBackData push;
    // Zeroed as a whole, so that the fields not set below hold zero and not whatever was on the
    // stack.
    std::memset(&push, 0, sizeof push);
    push.entrustNo = 501;
    push.fundAccount = 80001;
    push.status = '6';
    push.withdrawAmount = 5;
    push.batchNo = 12;
    // The same push comes twice. The first finds the waiting record, sends the replacement and
    // removes the record, so the second has nothing left to act on.
    window->OnPendingStatusPush(push);
    window->OnPendingStatusPush(push);
    ASSERT_EQ(replaces.size(), 1u);
    EXPECT_EQ(replaces[0].second, 501);
    // The new order itself is a 1004 packet, wrapped in the request that goes to the host under
    // 1062 together with the number of the entrust it replaces.
    EXPECT_EQ(FieldOf(replaces[0].first, "function_id"), "1004");
    EXPECT_EQ(FieldOf(replaces[0].first, "batch_no"), "12");
    EXPECT_EQ(FieldOf(replaces[0].first, "entrust_amount"), "5");
    EXPECT_EQ(FieldOf(replaces[0].first, "password"), "111111");
    EXPECT_TRUE(Monitor().Pending().Empty());
}

TEST_F(AgentEntrustPage, PopupShowsTheEntriesOfTheGridItOpensOver) {
    LoadBatches({{"12", "5", "0", "0"}});
    const QPoint at = CellCentre(Batches(), 1);
    // The press makes row 1 the chosen one. The popup needs a context menu event of its own, sent
    // next, because a simulated click does not bring one along.
    QTest::mouseClick(Batches().viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, Batches().viewport()->mapToGlobal(at));
    QApplication::sendEvent(Batches().viewport(), &menu);
    EXPECT_EQ(Monitor().SelectedBatches(), (QStringList{"12"}));
    EXPECT_FALSE(Monitor().DetailGridActive());
    EXPECT_TRUE(window->mniNWithDraw->isVisible());
    EXPECT_TRUE(window->mniNCancelModi->isVisible());
    // The same popup serves more than one grid, so an entry that has no use over the batch grid
    // has to be hidden and not just disabled.
    EXPECT_FALSE(window->mniQuickDrop->isVisible());
    // The popup would otherwise stay open beyond the test's own use of it.
    window->pmLinkEntrust->close();
}

// Opens the popup menu over a grid row as a right click does.
void OpenMenuOver(StringGrid& grid, int row) {
    // The popup stays open when this returns, so callers close it before they go on. Tests use it
    // to get the row chosen first; where sends are counted they clear the calls afterwards.
    const QPoint at = grid.visualRect(grid.model()->index(row - 1, 0)).center();
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &menu);
}

// Delivers an answer together with a marker. The batch replacement test passes the number of the
// replaced entrust, which is how two answers to the same function are told apart.
void AnswerWithMarker(TfrmCombinEntrust& window, int function, int returnCode,
                      const std::string& body, int marker) {
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    reader->Open(body.data(), body.size());
    TProcessRecvData::DispatchAnswer(window, function, returnCode, *reader, marker, "");
}

std::vector<QString> FloatingTexts(QWidget& window) {
    std::vector<QString> texts;
    // Boxes shown earlier are still children of the window and are found again, so tests compare
    // the size of the list and read the newest text after the older ones.
    for (TFrmMessageBox* box : window.findChildren<TFrmMessageBox*>())
        texts.push_back(box->mmoMsg->toPlainText());
    return texts;
}

// Enter in the price confirms the batch's new price, as the key comes to the focused price:
// asked to wait while the details are still out, and taken once they are in.
TEST_F(AgentEntrustPage, EnterInTheBatchPriceConfirmsItOnceTheDetailsAreIn) {
    LoadBatches({{"12", "5", "0", "0"}});
    OpenMenuOver(Batches(), 1);
    window->pmLinkEntrust->close();
    calls.clear();
    // Starts as true so that the test also fails when the dialog hook is never called.
    bool closedEarly = true;
    Monitor().ExecDialog = [&](QDialog& base) {
        auto& dialog = static_cast<TfrmModiPrice&>(base);
        dialog.show();
        // focusWidget gives the field with the focus in the active window, so the dialog has to be
        // made active before keys can be sent to it.
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog.edtPrice);
        // The details are not in yet, so Enter may bring the request to wait but must not close
        // the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(LastBox(), "正在查询委托明细,请稍候...");
        closedEarly = !dialog.isVisible();
        AnswerLimitsAndDetails();
        dialog.edtPrice->setFocus();
        // Selecting the whole text first makes the typed price replace the one in the field and
        // not extend it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "70120");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return dialog.result();
    };
    ChooseOver(Batches(), 1, window->mniNCancelModi);
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(Sent(1005, "entrust_no"), (std::vector<std::string>{"501", "503"}));
    // One record waits for each of the two entrusts that can be cancelled, and the typed price is
    // the one kept in it.
    const auto records = Monitor().Pending().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FixedText::readTrimmed(records[0].price), "70120");
}

// The group's title and its frame's top line stay clear of the first row of fields.
TEST_F(AgentEntrustPage, TheReplaceDialogsFieldsSitBelowTheirGroupsTitleAndLine) {
    LoadBatches({{"12", "5", "0", "0"}});
    OpenMenuOver(Batches(), 1);
    window->pmLinkEntrust->close();
    // Counted so that the loop over the fields cannot pass by finding none; the exact number is
    // checked after the dialog has closed.
    int fields = 0;
    Monitor().ExecDialog = [&](QDialog& base) {
        base.show();
        // The fields get their final places once the dialog is shown and laid out, so their
        // geometry is read after it is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&base));
        auto* group = base.findChild<QGroupBox*>(QStringLiteral("grp1"));
        EXPECT_NE(group, nullptr);
        // The hook returns a value, and the ASSERT macros work only in functions returning void,
        // so a missing group is reported by the expectation and then left by hand.
        if (group == nullptr)
            return 0;
        // The style option is filled by hand because the group box's own method for it is
        // protected. Title, alignment and line width have to match the real box, or the style
        // would work out other rectangles.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxFrame, group);
        EXPECT_FALSE(group->title().isEmpty());
        // Just the direct children are measured: their geometry is in the group's coordinates,
        // like the two rectangles, while a deeper child would be relative to another parent.
        for (QWidget* field : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            ++fields;
            // Styles differ in whether the title sits on the frame's line or above it, so the
            // lower of the two edges is the one to stay clear of.
            EXPECT_GT(field->geometry().top(), std::max(title.bottom(), frame.top()))
                << field->objectName().toStdString();
            EXPECT_LT(field->geometry().bottom(), frame.bottom())
                << field->objectName().toStdString();
        }
        return 0;
    };
    ChooseOver(Batches(), 1, window->mniNCancelModi);
    EXPECT_EQ(fields, 10);
}

TEST_F(AgentEntrustPage, BatchReplaceCancelsEachLiveEntrustAndSendsTheNewOrdersOnceCancelled) {
    LoadBatches({{"12", "5", "0", "0"}});
    OpenMenuOver(Batches(), 1);
    window->pmLinkEntrust->close();
    // Choosing the row and opening the popup may have sent requests, and index 0 of the log is
    // read further down.
    calls.clear();
    int shown = 0;
    Monitor().ExecDialog = [&](QDialog& base) {
        auto& dialog = static_cast<TfrmModiPrice&>(base);
        ++shown;
        dialog.show();
        EXPECT_FALSE(dialog.btnModiPriceOk->isEnabled()) << "until the details are in";
        AnswerLimitsAndDetails();
        // Three rows are the header, 501 and 503. Entrust 502 is left out and 503 moves up to row
        // 2, as the account in the next check shows.
        EXPECT_EQ(dialog.advGridDetials->rowCount(), 3) << "the refused entrust leaves no gap";
        EXPECT_EQ(dialog.advGridDetials->cell(1, 2).toStdString(), "80002");
        EXPECT_EQ(dialog.lblUpPrice->text().toStdString(), "<=80000");
        // Cells are addressed by column and then row, so this types 2 lots for entrust 503. It
        // comes back as the amount of the second record, while the first keeps its -1.
        dialog.advGridDetials->setCell(6, 2, QStringLiteral("2"));
        dialog.edtPrice->clear();
        // With a step of 10, 70105 falls between 70100 and 70110. It is refused and the dialog
        // stays open for another try, and 70110 is then taken.
        QTest::keyClicks(dialog.edtPrice, "70105");
        QTest::mouseClick(dialog.btnModiPriceOk, Qt::LeftButton);
        EXPECT_EQ(LastBox(), "价格必须是最小价差[10]的整数倍,请重新输入!");
        EXPECT_TRUE(dialog.isVisible());
        dialog.edtPrice->clear();
        QTest::keyClicks(dialog.edtPrice, "70110");
        QTest::mouseClick(dialog.btnModiPriceOk, Qt::LeftButton);
        return dialog.result();
    };
    ChooseOver(Batches(), 1, window->mniNCancelModi);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(Sent(1524, "en_entrust_status"), (std::vector<std::string>{"027-"}));
    EXPECT_EQ(Sent(1005, "entrust_no"), (std::vector<std::string>{"501", "503"}));
    EXPECT_EQ(Sent(1005, "password"), (std::vector<std::string>{"111111", "222222"}));
    // The new orders are not sent yet at this point: what exists is two cancels and two records
    // waiting for their results.
    const auto records = Monitor().Pending().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FixedText::readTrimmed(records[0].price), "70110");
    EXPECT_EQ(FixedText::readTrimmed(records[0].amount), "-1");
    EXPECT_EQ(FixedText::readTrimmed(records[1].amount), "2");
    EXPECT_EQ(OrderLog()[0], "[代理委托|撤单改价][批号:12,价格:70110]委托明细中共有2笔可撤委托:"
                             "[80001:501][80002:503]");

    // Another replacement waits until this one is done.
    ChooseOver(Batches(), 1, window->mniNCancelModi);
    // The dialog hook did not run again, so the second attempt ended before the dialog and left
    // just a floating message.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(FloatingTexts(*window).size(), 1u);
    EXPECT_EQ(FloatingTexts(*window)[0].toStdString(), "上一次撤单改价未完成,请稍候再试!");

    calls.clear();
    // One push structure serves both entrusts: status and batch stay as set, and account, number
    // and lots are changed in between.
    TEntrustBackData push;
    std::memset(&push, 0, sizeof push);
    push.fundAccount = 80001;
    push.entrustNo = 501;
    push.status = '6';
    push.withdrawAmount = 5;
    push.batchNo = 12;
    window->OnPendingStatusPush(push);
    push.fundAccount = 80002;
    push.entrustNo = 503;
    // Entrust 503 had 1 of 5 lots filled, so the cancel gives back 4.
    push.withdrawAmount = 4;
    window->OnPendingStatusPush(push);
    // Both new orders have gone to the host and no record waits for a cancel any more. The batch
    // is still not finished, since the results of those orders are to come.
    ASSERT_EQ(Of(1062).size(), 2u);
    EXPECT_TRUE(Monitor().Pending().Empty());

    // The marker 501 ties this answer to the first replaced entrust. As 503 is still open, the
    // summary has to hold back.
    AnswerWithMarker(*window, 1062, 0, AnswerPacket({"batch_no", "entrust_no"}, {{"13", "601"}}),
                     501);
    EXPECT_EQ(FloatingTexts(*window).size(), 1u) << "no summary while one result waits";
    AnswerWithMarker(*window, 1062, -1,
                     AnswerPacket({"error_no", "error_info"}, {{"-61", "可用资金不足，相关参数x"}}),
                     503);
    const auto texts = FloatingTexts(*window);
    // The first text is the message about the unfinished replacement, so the summary is the second
    // one. It lists the account whose new order failed.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].indexOf(QStringLiteral("代理委托[12]撤单改价完成,有如下账户委托失败:")), -1);
    EXPECT_NE(texts[1].indexOf(QStringLiteral("80002[李四] : ")), -1);
    // The pushes and both answers together bring one sound, so the batch is reported as a whole
    // and not per order.
    ASSERT_EQ(Of(PluginService::EventSound).size(), 1u);
    EXPECT_EQ(Of(PluginService::EventSound)[0].bytes, "9");
}

TEST_F(AgentEntrustPage, SingleReplaceTakesTypedLotsAndRefusesAFinishedEntrust) {
    LoadBatches({{"12", "5", "0", "0"}});
    // The first entrust can be replaced and the second is finished with status 8, which the end of
    // the test relies on.
    LoadDetails({{"501", "80001", "已报", "2"}, {"502", "80001", "已成", "8"}});
    OpenMenuOver(Details(), 1);
    window->pmLinkEntrust->close();
    Monitor().ExecDialog = [&](QDialog& base) {
        auto& dialog = static_cast<TfrmNormalModiPrice&>(base);
        dialog.show();
        EXPECT_EQ(dialog.edtClient->text().toStdString(), "80001(张三)");
        dialog.edtNewAmount->clear();
        // The letter is not taken by the field: the record further down holds 3 lots.
        QTest::keyClicks(dialog.edtNewAmount, "3x");
        dialog.edtPrice->clear();
        QTest::keyClicks(dialog.edtPrice, "70020");
        QTest::keyClick(dialog.edtPrice, Qt::Key_Return);
        return dialog.result();
    };
    ChooseOver(Details(), 1, window->mniNCancelModi);
    const auto records = Monitor().Pending().Records();
    ASSERT_EQ(records.size(), 1u);
    // Replacing a single entrust is kept under its own kind, 2, with the typed lots and price in
    // the record.
    EXPECT_EQ(records[0].kind, 2);
    EXPECT_EQ(FixedText::readTrimmed(records[0].amount), "3");
    EXPECT_EQ(FixedText::readTrimmed(records[0].price), "70020");
    EXPECT_EQ(Sent(1005, "entrust_no"), (std::vector<std::string>{"501"}));
    EXPECT_EQ(OrderLog().back(), "[撤单改价]委托撤单,委托号:501,代理用户:80001,价格:70020");

    // The current time is passed in, so the time-out is reached without waiting: 6001 past the
    // start of the record is late enough to give up on the cancel's report and tell the user.
    Monitor().Pending().CheckPendingOrders(records[0].start + 6001);
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_EQ(LastBox(), "代理用户80001[张三],撤单改价失败\n等待原委托撤单回报超时!");

    // The popup is opened over row 2 to make the finished entrust the chosen one. Its status is
    // refused when the entry is clicked.
    OpenMenuOver(Details(), 2);
    window->pmLinkEntrust->close();
    ChooseOver(Details(), 2, window->mniNCancelModi);
    EXPECT_EQ(LastBox(), "该笔委托当前状态不可撤单！");
}

TEST(ReplacePrice, FaultsInOrder) {
    // An upper limit of 4, a lower limit of 3 and a step of 0.2. Prices are built so that one case
    // breaks one rule: 4.2 and 2.8 are whole steps and fail by the limits alone.
    ReplaceLimits limits{QStringLiteral("F2"), 4.0, 3.0, 0.2};
    struct Case {
        const char* price;
        const char* exchange;
        bool marketToLimit;
        const char* fault;
    };
    // For the step, 3.3 is 16.5 steps and is refused, while 3.4 is 17 steps and passes. As 0.2 has
    // no exact binary form, a plain remainder test could refuse 3.4 too. A price of 0 stands for a
    // market order, so with the flag set it passes although it is below the lower limit.
    for (const Case c :
         {Case{"", "F2", false, "请输入价格!"},
          Case{"3.x", "F2", false, "价格输入非法,请重新输入!"},
          Case{"0", "F3", false, "该市场暂不支持市价委托！"}, Case{"0", "F3", true, ""},
          Case{"4.2", "F2", false, "价格输入大于涨停价,请重新输入!"},
          Case{"2.8", "F2", false, "价格输入小于跌停价,请重新输入!"},
          Case{"3.3", "F2", false, "价格必须是最小价差[0.2]的整数倍,请重新输入!"},
          Case{"3.4", "F2", false, ""}}) {
        limits.exchange = QString::fromLatin1(c.exchange);
        EXPECT_EQ(
            ReplacePriceFault(QString::fromLatin1(c.price), limits, c.marketToLimit).toStdString(),
            c.fault)
            << c.price << " " << c.exchange;
    }
    limits.exchange = QStringLiteral("F3");
    // A market price turned into a limit price takes the far end of the day's range: the upper
    // limit 4 for side 1 and the lower limit 3 for side 2. Without the flag the 0 stays as it is.
    EXPECT_EQ(ReplaceOrderPrice("0", "1", limits, true).toStdString(), "4");
    EXPECT_EQ(ReplaceOrderPrice("0", "2", limits, true).toStdString(), "3");
    EXPECT_EQ(ReplaceOrderPrice("0", "1", limits, false).toStdString(), "0");
}

} // namespace

namespace {

TEST_F(AgentEntrustPage, ACancelledBatchRefillsTheEntryWithItsOwnLotsWhateverThePriceLinkSays) {
    settings.Operator.FillEntrust = 1;
    QFile table(QDir(window->AccountFolder()).filePath(QStringLiteral("DefaultAmount.csv")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // The table offers lots other than 5 for this contract, so a 5 in the entry can be traced to
    // the cancelled batch.
    table.write("cu2501,7,9,10\n");
    // Closing writes the buffered line to disk before the window can come to read the file.
    table.close();
    AskBeforeCancel(false);
    ASSERT_TRUE(window->Entry()->PriceLinkOn());
    // Written out in full because LoadBatches fixes the side at 1, and this test needs a batch
    // with side 2 to see the side carried over.
    Answer(1511, 0,
           AnswerPacket(kBatchFields,
                        {{"12", "0", "0", "cu2501", "2", "1", "70000", "5", "0", "0", "0", ""}}));
    DoubleClick(Batches(), 1);
    ASSERT_EQ(Of(1027).size(), 1u);
    auto* lots = window->findChild<QLineEdit*>(QStringLiteral("edtEntrustAmount"));
    ASSERT_NE(lots, nullptr);
    EXPECT_EQ(lots->text().toStdString(), "5");
    // Index 1 is the second choice of the box and belongs to side 2 of the batch.
    EXPECT_EQ(window->Entry()->cbbEntrustBS->currentIndex(), 1);
    // The link was on before the cancel, as asserted above, and filling the entry must not leave
    // it switched off.
    EXPECT_TRUE(window->Entry()->PriceLinkOn());
}

TEST_F(AgentEntrustPage, LockClosesTodaysLotsFirstOnF3) {
    // The client's account travels in the hint of the combo box, which is where the later requests
    // take it from.
    ControlTag::setHint(window->QueryPage()->grpCombineGroupForQry, QStringLiteral("80001"));
    StringGrid& holds = *window->AdvGridQueryHold;
    // The holding is written straight into the grid, so no answer from the server is needed to
    // have a row to act on.
    holds.setRowCount(2);
    holds.setCell(holds.columnByName(QStringLiteral("ContractCode")), 1, QStringLiteral("cu2501"));
    holds.setCell(holds.columnByName(QStringLiteral("TotalEnable")), 1, QStringLiteral("5"));
    holds.setCell(holds.columnByName(QStringLiteral("ExchType")), 1, QStringLiteral("F3"));
    holds.setCell(holds.columnByName(QStringLiteral("FutuAccount")), 1, QStringLiteral("T01"));
    // The command works on the current row, so the row just written is made current; the column
    // comes first here too.
    holds.setCurrentCell(0, 1);
    window->PositionOps()->ExecDialog = [&](QDialog& base) {
        auto& dialog = static_cast<TfrmLockHold&>(base);
        dialog.show();
        EXPECT_EQ(Sent(1503, "fund_account"), (std::vector<std::string>{"80001"}));
        // The client holds 5 lots on side 1, of which 1 was opened today, and 2 lots on side 2.
        Answer(1503, 0,
               AnswerPacket({"contract_code", "entrust_bs", "enable_amount", "today_open_amount"},
                            {{"cu2501", "1", "5", "1"}, {"cu2501", "2", "2", "0"}}));
        StringGrid& grid = *dialog.AdvGrid_LockHold;
        // A double click on the row with side 1 fills in the difference between the two sides,
        // 5-2=3 lots.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                           grid.visualRect(grid.model()->index(0, 2)).center());
        EXPECT_EQ(dialog.edtEntrustAmount->text().toStdString(), "3");
        QTest::keyClicks(dialog.edtEntrustPrice, "70000");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    };
    window->mniLockHold->trigger();
    // The 3 lots are split on F3: the 1 lot opened today goes first with direction 4, and the
    // other 2 follow as an order of their own with direction 2. Both are on side 2, opposite to
    // the larger holding.
    EXPECT_EQ(Sent(1004, "futures_direction"), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(Sent(1004, "entrust_amount"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Sent(1004, "entrust_bs"), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(Sent(1004, "password"), (std::vector<std::string>{"111111", "111111"}));
    const auto log = OrderLog();
    // One line announces the operation and one follows for each order sent.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "即将进行锁仓操作");
    // Searching backwards from position 0 can match just at the start, so this checks how the line
    // begins.
    EXPECT_EQ(log[1].rfind("委托单[资金帐号:80001]:合约:cu2501|编码:T01|", 0), 0u);
}

} // namespace

namespace {

// A client's position row on the query page, and the host's quote of its contract.
class AgentPositionPage : public AgentEntrustPage {
protected:
    void SetUp() override {
        AgentEntrustPage::SetUp();
        // The prices are all different, so the price in an order shows which field of the quote it
        // was taken from.
        FixedText::write(quote.buy_high_price, "69990.000");
        FixedText::write(quote.sale_low_price, "70010.000");
        FixedText::write(quote.uplimited_price, "73500.000");
        FixedText::write(quote.downlimited_price, "66500.000");
        FixedText::write(quote.futu_last_price, "70000.000");
        FixedText::write(quote.futu_exch_type, "F3");
        settings.Operator.ReversePositionEnabled = 1;
        // The switch for the reverse commands also decides which buttons show, so the window has
        // to take the changed settings in before the page is used.
        window->ReloadSettings();
        window->pgcQuery->setCurrentIndex(AgentQueryPage::FundPage);
        window->pgczx->setCurrentWidget(window->tsQuery);
        ControlTag::setHint(window->QueryPage()->grpCombineGroupForQry, QStringLiteral("80001"));
        calls.clear();
    }
    // side "买入" or "卖出"; lots: all, today, older.
    void Position(const char* side, const char* exchange, int total, int today, int older,
                  const char* hedge = "投机") {
        StringGrid& holds = *window->AdvGridQueryHold;
        holds.setRowCount(2);
        // Cells are set by column name, so the tests do not depend on the order of the columns in
        // the grid.
        const auto set = [&](const char* column, const QString& text) {
            holds.setCell(holds.columnByName(QString::fromLatin1(column)), 1, text);
        };
        set("ContractCode", QStringLiteral("cu2501"));
        set("EntrustBS", QString::fromUtf8(side));
        set("TotalEnable", QString::number(total));
        set("TodayOpen", QString::number(today));
        set("HisOpen", QString::number(older));
        set("ExchType", QString::fromLatin1(exchange));
        set("HedgeType", QString::fromUtf8(hedge));
        set("FutuAccount", QStringLiteral("T01"));
        // The close, lock and reverse commands take the current row as their position.
        holds.setCurrentCell(0, 1);
    }
    std::vector<std::string> Orders(const char* field) const { return Sent(1004, field); }
};

TEST_F(AgentPositionPage, QuickCloseSplitsTodaysLotsOnF3AndFallsBackFromAnEmptyBestPrice) {
    struct Case {
        const char* exchange;
        const char* bid;
        const char* last;
        std::vector<std::string> openClose;
        std::vector<std::string> lots;
        const char* price;
    };
    // On F3 the 5 lots go out as 3 from today with direction 4 and 2 older with direction 2; on F2
    // they go as one order. The price is the bid, then the last price when the bid is zero, then
    // the quote's upper limit when both are.
    const Case cases[] = {
        {"F3", "69990.000", "70000.000", {"4", "2"}, {"3", "2"}, "69990.000"},
        {"F2", "69990.000", "70000.000", {"2"}, {"5"}, "69990.000"},
        {"F2", "0.000", "70000.000", {"2"}, {"5"}, "70000.000"},
        {"F3", "0.000", "0.000", {"4", "2"}, {"3", "2"}, "73500.000"},
    };
    for (const Case& c : cases) {
        calls.clear();
        Position("买入", c.exchange, 5, 3, 2);
        FixedText::write(quote.buy_high_price, c.bid);
        FixedText::write(quote.futu_last_price, c.last);
        QTest::mouseClick(window->btnQuickDrop, Qt::LeftButton);
        EXPECT_EQ(Orders("futures_direction"), c.openClose) << c.exchange << c.bid;
        EXPECT_EQ(Orders("entrust_amount"), c.lots) << c.exchange << c.bid;
        // These loops would pass on an empty list; it is the two list comparisons above that make
        // sure orders went out.
        for (const std::string& price : Orders("futu_entrust_price"))
            EXPECT_EQ(price, c.price) << c.exchange << c.bid;
        for (const std::string& side : Orders("entrust_bs"))
            EXPECT_EQ(side, "2");
        // The quote is asked for once per click, even when the close is split into two orders.
        ASSERT_EQ(Of(PluginService::CheckContract).size(), 1u);
        EXPECT_EQ(Of(PluginService::CheckContract)[0].bytes, "cu2501");
    }
}

TEST_F(AgentPositionPage, QuickCloseAsksWhenSetAndAHedgeCloseIsSpeculationOnlyOnF1) {
    settings.Operator.QuickDropNeedConfirm = 1;
    Position("卖出", "F1", 4, 0, 4, "套保");
    int asked = 0;
    // The hook runs once per click on the button: the first time the user cancels and nothing may
    // go out, the second time the close is confirmed.
    window->PositionOps()->ExecDialog = [&](QDialog& base) {
        auto& dialog = static_cast<TfrmHoldDone&>(base);
        ++asked;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "快捷平仓");
        // In a quick close the user can accept or refuse, but not change the price or the lots.
        EXPECT_TRUE(dialog.edtEntrustPrice->isReadOnly());
        EXPECT_TRUE(dialog.edtEntrustAmount->isReadOnly());
        EXPECT_EQ(dialog.edtEntrustBS->text().toStdString(), "买入");
        QTest::mouseClick(asked == 1 ? dialog.btnCancel : dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(window->btnQuickDrop, Qt::LeftButton);
    EXPECT_TRUE(Of(1004).empty());
    QTest::mouseClick(window->btnQuickDrop, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    // A holding on the sell side is closed by buying, side 1, at the lowest sale price of the
    // quote, 70010. None of the 4 lots is from today and one order is sent.
    EXPECT_EQ(Orders("entrust_bs"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Orders("futu_entrust_price"), (std::vector<std::string>{"70010.000"}));
    // The row is marked 套保, yet on F1 its close goes out with hedge_type 0.
    EXPECT_EQ(Orders("hedge_type"), (std::vector<std::string>{"0"}));
}

TEST_F(AgentPositionPage, WayOneReverseOpenClosesFirstWaitsAndRefusesASecondOfTheSameKind) {
    // With this setting the closes go first and the opening orders wait for them, so just the two
    // closes are expected to be sent here.
    settings.Operator.DropOpenType = 0;
    Position("买入", "F3", 5, 3, 2);
    QTest::mouseClick(window->btnDropOpen, Qt::LeftButton);
    EXPECT_EQ(Orders("futures_direction"), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(Orders("entrust_amount"), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(Orders("futu_entrust_price"), (std::vector<std::string>{"69990.000", "69990.000"}));
    EXPECT_EQ(Orders("password"), (std::vector<std::string>{"111111", "111111"}));
    const auto waiting = Monitor().Pending().Records();
    // The close was split in two, and each part has a record of its own.
    ASSERT_EQ(waiting.size(), 2u);
    for (const PendingReplaceOrder& record : waiting) {
        // Packed fields: compared by value.
        EXPECT_EQ(int(record.kind), 3);
        // No answer to the closes has come yet, so the records have no entrust number and hold -1
        // in its place.
        EXPECT_EQ(std::int32_t(record.entrustNo), -1);
        EXPECT_EQ(FixedText::readTrimmed(record.fundAccount), "80001");
        EXPECT_EQ(FixedText::readTrimmed(record.entrustBs), "2");
    }
    const auto log = OrderLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "代理委托[资金帐号:80001]反向开仓[方式1]，即将进行平仓操作");

    calls.clear();
    // The closes of the first click are still waiting, so the same command on the same holding is
    // refused before anything is sent.
    QTest::mouseClick(window->btnDropOpen, Qt::LeftButton);
    EXPECT_TRUE(Of(1004).empty());
    EXPECT_EQ(LastBox(), "该笔持仓正在进行[反向开仓]操作,请稍候再试!");
    // The other kind is not held up by it.
    QTest::mouseClick(window->btnQuickDropOpen, Qt::LeftButton);
    EXPECT_EQ(Orders("futures_direction"), (std::vector<std::string>{"4", "2"}));
}

// The closes of a split are answered one by one: the refused one ends its own wait there
// and then, in the server's words, and the other still waits for its fill.
TEST_F(AgentPositionPage, ARefusedCloseEndsOnlyItsOwnWait) {
    settings.Operator.DropOpenType = 0;
    Position("买入", "F3", 5, 3, 2);
    QTest::mouseClick(window->btnDropOpen, Qt::LeftButton);
    ASSERT_EQ(Orders("futures_direction"), (std::vector<std::string>{"4", "2"}));
    ASSERT_EQ(Monitor().Pending().Records().size(), 2u);
    // The answers are matched to the closes in the order they were sent: the first belongs to the
    // 3 lots with direction 4, the refusal to the 2 lots with direction 2.
    Answer(1004, 0, AnswerPacket({"entrust_no"}, {{"7"}}));
    Answer(1004, -1, Refused("可平仓位不足"));
    const auto waiting = Monitor().Pending().Records();
    ASSERT_EQ(waiting.size(), 1u);
    // Direction 4 and 3 lots identify the survivor as the accepted close, so the refusal removed
    // the right record and not just any.
    EXPECT_EQ(FixedText::readTrimmed(waiting[0].futuresDirection), "4");
    EXPECT_EQ(FixedText::readTrimmed(waiting[0].amount), "3");
    const auto log = OrderLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("代理委托[资金帐号:80001][反向开仓|方式1]平仓委托失败，发送新委托"
                              "取消：可平仓位不足"),
              std::string::npos)
        << log.back();
}

// The client's entrust list names no account in its rows: it is the list asked for that
// client, where the waiting reverse open finds its close filled and follows it.
TEST_F(AgentPositionPage, AWayOneReverseOpensOnceTheClientsOwnListShowsItsCloseFilled) {
    settings.Operator.DropOpenType = 0;
    Position("买入", "F2", 5, 0, 5);
    QTest::mouseClick(window->btnDropOpen, Qt::LeftButton);
    ASSERT_EQ(Orders("futures_direction"), (std::vector<std::string>{"2"}));
    // This gives the waiting close its entrust number, 7, and makes the window ask for the
    // client's list to see how the order stands.
    Answer(1004, 0, AnswerPacket({"entrust_no"}, {{"7"}}));
    ASSERT_EQ(Of(1504).size(), 1u) << "the client's list asked for";
    const std::vector<std::string> fields = {
        "entrust_no",        "contract_code",      "futures_account", "entrust_bs",
        "futures_direction", "futu_entrust_price", "entrust_amount",  "hedge_type",
        "futu_exch_type",    "entrust_status",     "position_str"};
    // The row is recognised by its number 7, and its status 8 counts as filled. The fields hold no
    // fund_account, so the account has to come from the request.
    Answer(1504, 0,
           AnswerPacket(fields,
                        {{"7", "cu2501", "T01", "2", "2", "69990.000", "5", "0", "F2", "8", "1"}}));
    // The opening order with direction 1 now follows the close. Both are on side 2, because
    // closing a buy holding and opening a sell one are both sales.
    EXPECT_EQ(Orders("futures_direction"), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(Orders("entrust_bs"), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(Orders("entrust_amount"), (std::vector<std::string>{"5", "5"}));
    EXPECT_TRUE(Monitor().Pending().Empty());
}

TEST_F(AgentPositionPage, WayTwoOpensAllLotsAtOnceAndMarketReversePricesByExchange) {
    settings.Operator.DropOpenType = 1;
    struct Case {
        const char* side;
        const char* exchange;
        const char* price;
        const char* openSide;
    };
    // On F2 the market order goes out with price 0. On F3 it becomes a limit price: the lower
    // limit for a sale, the upper limit for a purchase. None of the lots is from today, so the
    // close is not split on F3 either.
    const Case cases[] = {
        {"买入", "F2", "0.000", "2"},
        {"买入", "F3", "66500.000", "2"},
        {"卖出", "F3", "73500.000", "1"},
    };
    for (const Case& c : cases) {
        calls.clear();
        Position(c.side, c.exchange, 5, 0, 5);
        QTest::mouseClick(window->btnQuickDropOpen, Qt::LeftButton);
        EXPECT_EQ(Orders("futures_direction"), (std::vector<std::string>{"2", "1"})) << c.exchange;
        EXPECT_EQ(Orders("entrust_amount"), (std::vector<std::string>{"5", "5"}));
        EXPECT_EQ(Orders("futu_entrust_price"), (std::vector<std::string>{c.price, c.price}))
            << c.side << c.exchange;
        EXPECT_EQ(Orders("entrust_bs"), (std::vector<std::string>{c.openSide, c.openSide}));
    }
    // With this setting the opening order goes out together with the close, so no record is left
    // waiting for a fill.
    EXPECT_TRUE(Monitor().Pending().Empty());
}

TEST_F(AgentPositionPage, MarketReverseConfirmationCapsTheLotsAtThePosition) {
    settings.Operator.QuickDropOpenNeedConfirm = 1;
    settings.Operator.DropOpenType = 1;
    Position("买入", "F2", 5, 0, 5);
    window->PositionOps()->ExecDialog = [&](QDialog& base) {
        auto& dialog = static_cast<TfrmHoldDone&>(base);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(dialog.edtEntrustPrice->isReadOnly());
        dialog.edtEntrustAmount->clear();
        // The dialog was made the active window above so that the field can really take the focus
        // before it is typed into.
        dialog.edtEntrustAmount->setFocus();
        // The holding has 5 lots, so a typed 8 is pulled down to 5 while it is being typed, before
        // OK is clicked.
        QTest::keyClicks(dialog.edtEntrustAmount, "8");
        EXPECT_EQ(dialog.edtEntrustAmount->text().toStdString(), "5");
        dialog.edtEntrustAmount->clear();
        QTest::keyClicks(dialog.edtEntrustAmount, "3");
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    };
    QTest::mouseClick(window->btnQuickDropOpen, Qt::LeftButton);
    // The 3 lots confirmed hold for both orders, the close and the opening.
    EXPECT_EQ(Orders("entrust_amount"), (std::vector<std::string>{"3", "3"}));
}

TEST_F(AgentPositionPage, ReverseCommandsNeedTheirSwitchALinkAndTheBill) {
    Position("买入", "F2", 5, 0, 5);
    // With the switch off, both commands end without a message and without an order; the empty
    // LastBox shows that no box has come up.
    settings.Operator.ReversePositionEnabled = 0;
    window->mniDropOpen->trigger();
    window->mniQuickDropOpen->trigger();
    EXPECT_TRUE(Of(1004).empty());
    EXPECT_EQ(LastBox(), "");

    settings.Operator.ReversePositionEnabled = 1;
    // The settings keep just a pointer to this local string, so it has to live as long as they use
    // it and the pointer is cleared at the end of the test.
    const QString unconfirmed = QStringLiteral("1");
    settings.Operator.tabconfirm_flag = &unconfirmed;
    window->mniDropOpen->trigger();
    EXPECT_EQ(LastBox(), "帐单尚未确认！");
    // This right lifts the check of the bill, so that the next attempt gets as far as the check of
    // the link.
    settings.Operator.OpenWithoutBillRight = 1;
    window->SetTradeLinkDown(true);
    window->mniDropOpen->trigger();
    EXPECT_EQ(LastBox(), "交易服务器断开连接，请稍候重试！");
    window->SetTradeLinkDown(false);
    // A quote without an exchange counts as no quote at all, and the command stops there.
    FixedText::write(quote.futu_exch_type, "");
    window->mniDropOpen->trigger();
    EXPECT_EQ(LastBox(), "获取合约当前价格失败!");
    // The calls were not cleared since SetUp, so this covers all the attempts above at once.
    EXPECT_TRUE(Of(1004).empty());
    settings.Operator.tabconfirm_flag = nullptr;
}

TEST_F(AgentPositionPage, AReverseOpenShowsWhatWasHandedOverBeforeItsDialog) {
    settings.Operator.DopOpenNeedConfirm = 1;
    Position("买入", "F2", 5, 0, 5);
    // An answer handed to the UI thread while the host checked the contract.
    const auto handedOver = std::make_shared<bool>(false);
    // The flag is shared by pointer, so the queued function keeps it alive even if it runs after
    // the test has left its scope.
    library.RegisterSendCall([this, handedOver](const void*, std::intptr_t length, int code, int) {
        if (code != PluginService::CheckContract)
            return;
        // For this code the length argument carries the address that the quote is to be written
        // to, and the caller reads it when the call returns.
        std::memcpy(reinterpret_cast<void*>(length), &quote, sizeof quote);
        // A queued call runs when the event loop next handles events, not here. It can be done by
        // the time the dialog opens only if the window lets events through in between.
        QMetaObject::invokeMethod(
            qApp, [handedOver] { *handedOver = true; }, Qt::QueuedConnection);
    });
    std::vector<bool> seenAtDialog;
    window->PositionOps()->ExecDialog = [&](QDialog&) {
        seenAtDialog.push_back(*handedOver);
        // A result of 0 is a refused dialog, so the test ends without orders.
        return 0;
    };
    QTest::mouseClick(window->btnDropOpen, Qt::LeftButton);
    EXPECT_EQ(seenAtDialog, std::vector<bool>{true});
}

TEST_F(AgentPositionPage, WithoutTheReverseButtonsTheLockButtonTakesTheirPlace) {
    QLayout* strip = window->btnLockHold->parentWidget()->layout();
    // Laying out is normally put off until events are handled. Activating the layout at once makes
    // the positions read next the real ones.
    strip->activate();
    ASSERT_TRUE(window->btnDropOpen->isVisible());
    const int reverseAt = window->btnDropOpen->x();
    EXPECT_GT(window->btnLockHold->x(), reverseAt);

    settings.Operator.ReversePositionEnabled = 0;
    window->ReloadSettings();
    strip->activate();
    EXPECT_FALSE(window->btnDropOpen->isVisible());
    EXPECT_FALSE(window->btnQuickDropOpen->isVisible());
    ASSERT_TRUE(window->btnLockHold->isVisible());
    // The hidden buttons must give up their room as well, so that the lock button moves to where
    // the first of them stood.
    EXPECT_EQ(window->btnLockHold->x(), reverseAt);
    Position("买入", "F2", 5, 0, 5);
    int opened = 0;
    window->PositionOps()->ExecDialog = [&](QDialog&) {
        ++opened;
        return 0;
    };
    // The click shows that the button still works from its new place: it opens the dialog once.
    QTest::mouseClick(window->btnLockHold, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(AgentPositionPage, WhileTheLockDialogShowsTheQueryPageLeavesTheHoldingsToIt) {
    Position("买入", "F2", 5, 0, 5);
    window->PositionOps()->ExecDialog = [&](QDialog& base) {
        base.show();
        // Showing the dialog asks for the holdings itself, so those requests are cleared and just
        // what the query page sends is left to count.
        calls.clear();
        window->pgcQuery->setCurrentIndex(AgentQueryPage::FundPage);
        window->QueryPage()->pgcQueryChange();
        EXPECT_TRUE(Of(1503).empty());
        return 0;
    };
    // Once the dialog is closed the same page change has to ask for the holdings again, which
    // shows that the hold was temporary.
    window->mniLockHold->trigger();
    calls.clear();
    window->QueryPage()->pgcQueryChange();
    EXPECT_EQ(Sent(1503, "fund_account"), (std::vector<std::string>{"80001"}));
}

// The same page with the English language library loaded before the window is built.
class AgentPositionPageInEnglish : public InEnglish<AgentPositionPage> {};

TEST_F(AgentPositionPageInEnglish, TheLockButtonIsLeftOutAndTheReverseLogLineReadsInEnglish) {
    // isHidden reads the button's own state, whether or not the page it sits on is in front;
    // isVisible would be false for both buttons on a page behind.
    EXPECT_TRUE(window->btnLockHold->isHidden());
    EXPECT_FALSE(window->btnDropOpen->isHidden());
    settings.Operator.DropOpenType = 0;
    StringGrid& holds = *window->AdvGridQueryHold;
    Position("买入", "F2", 5, 0, 5);
    // Position writes the side in Chinese, so the cell is replaced by its translation. The order's
    // side below shows that the translated text is understood too.
    holds.setCell(holds.columnByName(QStringLiteral("EntrustBS")), 1,
                  TransText(QStringLiteral("买入"), '2'));
    QTest::mouseClick(window->btnDropOpen, Qt::LeftButton);
    const auto log = OrderLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "Agent order[Account:80001]Reverse open[way1]: the close goes out now");
    EXPECT_EQ(Orders("entrust_bs"), (std::vector<std::string>{"2"}));
}

} // namespace

namespace {

TEST_F(AgentEntrustPage, TheGridStyleDialogWritesTheLinkStyleFileAndTheStatusColours) {
    window->styleDialogRunner_ = [](QDialog& base) {
        auto& dialog = static_cast<TfrmGridStyleConfig&>(base);
        dialog.show();
        // The first entry of the list is the EntrustNo column. Space switches its tick off, and OK
        // then saves the dialog's choices.
        dialog.chklstFiledSelect->setCurrentRow(0);
        QTest::keyClick(dialog.chklstFiledSelect->viewport(), Qt::Key_Space);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    };
    window->OpenGridStyle(QStringLiteral("AdvGridEntrustDetail"));
    const IniFile style(window->StyleFolder() + QStringLiteral("EntrustDetail.ini"));
    // A column switched off is saved with width 0. The default of -1 keeps a missing entry from
    // looking like a hidden column, and FundAccount shows that the other columns keep their width.
    EXPECT_EQ(style.readInteger(QStringLiteral("EntrustNo"), QStringLiteral("Width"), -1), 0);
    EXPECT_GT(style.readInteger(QStringLiteral("FundAccount"), QStringLiteral("Width"), -1), 0);
    const IniFile trade(window->TradeSettingsFile());
    EXPECT_NE(trade.readString(QStringLiteral("EntrustStatusColor"), QStringLiteral("ColorAllOver"),
                               QString()),
              QString());
    EXPECT_EQ(Details().columnWidthOf(Details().columnByName(QStringLiteral("EntrustNo"))), 0)
        << "the grid reads its file again";
}

} // namespace

namespace {

// The labels under the detail grid as the user reads them, left to right.
QString DetailLine(QWidget& panel) {
    std::vector<QLabel*> labels;
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->isVisible())
            labels.push_back(label);
    // findChildren gives the labels in no useful order for reading, so they are sorted by their
    // place on the panel.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QString line;
    for (QLabel* label : labels)
        line += label->text();
    return line;
}

TEST_F(AgentEntrustPage, TheDetailCountAndBatchShowBesideTheirCaptions) {
    window->resize(945, 448);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // SetUp switched the details off, so they are switched on through the box itself, as the user
    // would.
    QTest::mouseClick(window->chkShowEntrustDetail, Qt::LeftButton);
    ASSERT_TRUE(window->chkShowEntrustDetail->isChecked());
    LoadBatches({{"12", "5", "0", "0"}, {"13", "5", "0", "0"}});
    // Batch 13 is chosen first and 12 last, so the caption has to follow the change of batch.
    // LoadDetails also puts its entrusts in batch 12.
    Click(Batches(), 2);
    Click(Batches(), 1);
    LoadDetails({{"1240", "80001", "已报", "2"}, {"1241", "80002", "已报", "2"}});
    // Makes sure that both details are in the grid before the caption is compared with their count
    // of 2.
    ASSERT_EQ(Details().cell(0, 2), QStringLiteral("1241"));
    EXPECT_EQ(DetailLine(*window->pnlEntrustDetail), QStringLiteral("合计：2批号：12"));
}

} // namespace

namespace {

// The agent's next order comes in as a new batch on top while the user has a batch chosen:
// the one batch marked in the grid is the batch whose details show below it.
TEST_F(AgentEntrustPage, TheBatchMarkedIsTheBatchWhoseDetailsShowWhenANewBatchComesOnTop) {
    window->resize(945, 448);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->chkShowEntrustDetail, Qt::LeftButton);
    ASSERT_TRUE(window->chkShowEntrustDetail->isChecked());
    LoadBatches({{"501", "5", "0", "0"}});
    Click(Batches(), 1);
    ASSERT_EQ(Monitor().SelectedBatches(), QStringList{"501"});
    // The click on 501 may have asked for details itself; just the requests caused by the refresh
    // are to be read below.
    calls.clear();

    LoadBatches({{"502", "5", "0", "0"}, {"501", "5", "0", "0"}});
    // The last batch that details were asked for is taken as the reference, and both the caption
    // and the selection have to agree with it.
    const auto asked = Sent(1524, "batch_no");
    ASSERT_FALSE(asked.empty());
    const QString shown = QString::fromStdString(asked.back());
    EXPECT_TRUE(DetailLine(*window->pnlEntrustDetail).endsWith(shown));
    EXPECT_EQ(Monitor().SelectedBatches(), QStringList{shown});

    // Batches chosen one by one with Ctrl stay chosen as they were.
    Click(Batches(), 2, Qt::ControlModifier);
    // Row 2 is batch 501, and a Ctrl click on a chosen row would take it out. Two entries here
    // mean that 502, the new batch on top, was the one marked before.
    ASSERT_EQ(Monitor().SelectedBatches(), (QStringList{shown, "501"}));
    // With more than one batch chosen, a new batch on top does not take over the selection,
    // although it moves both chosen rows down by one.
    LoadBatches({{"503", "5", "0", "0"}, {"502", "5", "0", "0"}, {"501", "5", "0", "0"}});
    EXPECT_EQ(Monitor().SelectedBatches(), (QStringList{shown, "501"}));
}

} // namespace
