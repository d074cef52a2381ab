/*
 * Tests how answers, quotes and order returns get from a queue to the code that shows them.
 * Records go in either through a thread's Enqueue call, where the test must pump events before
 * anything arrives, or through the static HandOver functions, which run at once on a node built by
 * the test. The Recording fakes keep what reached them and in what order, and the checks read
 * those lists. The last tests cover stopping: items still queued must not be worked afterwards.
 */
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "AgentFakes.h"
#include "BizPacket.h"
#include "EventPump.h"
#include "FixedText.h"
#include "LanguageFolder.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"
#include "uWorkThread.h"

namespace {

// A format-1 answer with one row.
std::string WorkAnswer(const std::vector<std::string>& fields,
                       const std::vector<std::string>& row) {
    return AnswerPacket(fields, {row});
}

// The whole middleware message the host hands over for an answer to 1062.
std::string ReplaceAnswerMessage(int returnCode, int marker, const std::string& body) {
    // The return code goes under tag 7, the marker under tag 12 and the packed body under tag 8.
    // The 1062 path has to find these inside the message, since the node built in the test sets
    // only data, length and code.
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    message->PrepareRequest(Z4_PACKET_ANSWER, 1062);
    message->ItemByTag(7)->SetItemInt(returnCode, 0);
    message->ItemByTag(12)->SetItemInt(marker, 0);
    message->ItemByTag(8)->SetItemRaw(body.data(), static_cast<int>(body.size()));
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    // The bytes are copied with their explicit length before the local message goes out of scope;
    // the body is binary, so a zero byte must not end it.
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Ten items are pending at the peak, because the first is still in work when the other nine
// arrive. The ring is expected to end with 11 nodes, one more than the items.
TEST(AgentAnswerThread, ItemsQueuedDuringAHandOverGrowTheRingAndKeepTheirOrder) {
    RecordingAnswers answers;
    TTradeAnswerThreadProc thread(answers);
    const auto enqueue = [&](int n) {
        const std::string body = WorkAnswer({"entrust_no"}, {std::to_string(n)});
        ASSERT_TRUE(thread.EnqueueAnswer(body.data(), static_cast<int>(body.size()), 1004, 0));
    };
    // The nine later answers arrive while the first is still being handed over.
    answers.onAnswer = [&](int) {
        // Only the first answer queues more; without this check each later answer would add nine
        // again. It relies on the recorder having stored the answer before it calls onAnswer.
        if (answers.taken.size() == 1) {
            for (int n = 2; n <= 10; ++n)
                enqueue(n);
        }
    };
    enqueue(1);
    // The hand-over needs the event loop of this thread, so a plain wait would never see an
    // answer.
    ASSERT_TRUE(pumpEventsUntil([&] { return answers.taken.size() == 10; }));
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(answers.taken[static_cast<std::size_t>(n - 1)].firstValue, std::to_string(n));
    EXPECT_EQ(thread.NodeCount(), 11);
    // Waited for separately, since the tenth answer counts as taken while its item may not be
    // released yet.
    ASSERT_TRUE(pumpEventsUntil([&] { return thread.IsQueueEmpty(); }));
    EXPECT_EQ(thread.NodeCount(), 11); // the ring never shrinks
}

// The return code 2 given to EnqueueAnswer must arrive as it is, and not be replaced by the
// error_no of -52 in the body. The marker stays 0 for this ordinary answer.
TEST(AgentAnswerThread, TheFunctionAndReturnCodeReachTheHandler) {
    RecordingAnswers answers;
    TTradeAnswerThreadProc thread(answers);
    const std::string body = WorkAnswer({"error_no", "error_info"}, {"-52", "交易密码错误"});
    ASSERT_TRUE(thread.EnqueueAnswer(body.data(), static_cast<int>(body.size()), 1058, 2));
    ASSERT_TRUE(pumpEventsUntil([&] { return answers.taken.size() == 1; }));
    EXPECT_EQ(answers.taken[0].function, 1058);
    EXPECT_EQ(answers.taken[0].returnCode, 2);
    EXPECT_EQ(answers.taken[0].marker, 0);
}

TEST(AgentAnswerThread, TheReplacementAnswerIsReadFromTheWholeMessage) {
    RecordingAnswers answers;
    AgentQueueNode node;
    // Builds a queue node by hand and calls the static function, so the result can be checked
    // straight after the call without a thread or event loop. The code 1062 makes the data count
    // as a whole message instead of a bare packet.
    const auto hand = [&](const std::string& message) {
        node.data = std::make_unique<char[]>(message.size());
        std::memcpy(node.data.get(), message.data(), message.size());
        node.length = static_cast<int>(message.size());
        node.code = 1062;
        TTradeAnswerThreadProc::HandOverAnswer(answers, node);
    };
    // Return codes the host has already shown never reach the handler.
    hand(ReplaceAnswerMessage(1, 4711, WorkAnswer({"entrust_no"}, {"9"})));
    // Codes 1 and -1 are both swallowed even though the body is valid; 0 and 2 are handed on
    // further down.
    hand(ReplaceAnswerMessage(-1, 4711, WorkAnswer({"entrust_no"}, {"9"})));
    EXPECT_TRUE(answers.taken.empty());

    hand(ReplaceAnswerMessage(0, 4711, WorkAnswer({"entrust_no"}, {"1234"})));
    ASSERT_EQ(answers.taken.size(), 1u);
    EXPECT_EQ(answers.taken[0].function, 1062);
    EXPECT_EQ(answers.taken[0].marker, 4711);
    EXPECT_EQ(answers.taken[0].firstValue, "1234");

    // The body's own first byte decides its format, not the message's.
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    // The name is declared before its value is set, and the buffer is read only after EndPack.
    packer->BeginPack();
    packer->AddStrField("entrust_no", 8);
    packer->SetValue("entrust_no", BizValue("77"));
    packer->EndPack();
    const std::string body2(packer->GetBuffer(), packer->GetLength());
    // Guards the premise of this step: if the packer did not start with this byte, the body would
    // not exercise the second format at all.
    ASSERT_EQ(body2[0], '\x21');
    hand(ReplaceAnswerMessage(2, 99, body2));
    ASSERT_EQ(answers.taken.size(), 2u);
    EXPECT_EQ(answers.taken[1].returnCode, 2);
    EXPECT_EQ(answers.taken[1].firstValue, "77");
}

// Three items go in and one answer comes out. The first is no packet at all; the other two share
// the same valid body and differ only in their function number, 1525 and 1004.
TEST(AgentAnswerThread, ABadItemIsDroppedAndTheNextOneIsHandedOver) {
    RecordingAnswers answers;
    TTradeAnswerThreadProc thread(answers);
    const std::string junk = "not a packet";
    const std::string good = WorkAnswer({"entrust_no"}, {"5"});
    ASSERT_TRUE(thread.EnqueueAnswer(junk.data(), static_cast<int>(junk.size()), 1004, 0));
    ASSERT_TRUE(thread.EnqueueAnswer(good.data(), static_cast<int>(good.size()), 1525, 0));
    ASSERT_TRUE(thread.EnqueueAnswer(good.data(), static_cast<int>(good.size()), 1004, 0));
    // Both conditions are needed: the empty queue shows that the dropped items were worked through
    // as well, and the count shows that they never reached the handler.
    ASSERT_TRUE(
        pumpEventsUntil([&] { return answers.taken.size() == 1 && thread.IsQueueEmpty(); }));
    EXPECT_EQ(answers.taken[0].firstValue, "5");
}

// Covers a null pointer with a positive length and a valid pointer with a negative one. The queue
// must still be empty, so a refused item leaves no trace in the ring.
TEST(AgentAnswerThread, RefusesAnItemItCannotCopy) {
    RecordingAnswers answers;
    TTradeAnswerThreadProc thread(answers);
    EXPECT_FALSE(thread.EnqueueAnswer(nullptr, 4, 1004, 0));
    EXPECT_FALSE(thread.EnqueueAnswer("x", -1, 1004, 0));
    EXPECT_TRUE(thread.IsQueueEmpty());
}

TEST(AgentQuoteThread, AQuoteFollowsThePriceAndShowsInTheFrameOnlyWhenTicked) {
    RecordingQuotes quotes;
    AgentQueueNode node;
    // Builds a zeroed record that begins with the code. The code is copied without its terminator,
    // so the length has to exceed the text for the zero fill to end it; with 20 bytes and the six
    // characters of SP a&b there is room.
    const auto hand = [&](std::size_t length, const char* code) {
        node.data = std::make_unique<char[]>(length);
        std::memset(node.data.get(), 0, length);
        std::memcpy(node.data.get(), code, std::strlen(code));
        node.length = static_cast<int>(length);
        TRealTimePriceThreadProc::HandOverQuote(quotes, node);
    };
    // With levelShown at its default the quote is followed but not shown.
    hand(sizeof(THqData), "cu2501");
    EXPECT_EQ(quotes.followed.size(), 1u);
    EXPECT_TRUE(quotes.shownQuotes.empty());

    quotes.levelShown = true;
    hand(sizeof(THqData), "cu2501");
    hand(sizeof(TArbitHqData), "SP cu2501&cu2502");
    // A short payload is read as far as it goes, the rest of the record zero.
    hand(20, "SP a&b");
    // The followed list holds the payload lengths of the four calls, the first one included: 312
    // for a quote, 128 for a combination and 20 for the short one. Following thus does not depend
    // on levelShown.
    EXPECT_EQ(quotes.followed, (std::vector<std::size_t>{312, 312, 128, 20}));
    EXPECT_EQ(quotes.shownQuotes, std::vector<std::string>{"cu2501"});
    EXPECT_EQ(quotes.shownCombinations, (std::vector<std::string>{"SP cu2501&cu2502", "SP a&b"}));
}

// An order status whose other fields are zero, so batchNo is 0 and the text carries no batch
// prefix. The local number is padded, and the expected texts show it as L77 without the blanks.
TEntrustBackData StatusRecord(char status, std::int32_t withdrawn, std::int32_t filled = 0) {
    TEntrustBackData record{};
    record.entrustNo = 1001;
    record.fundAccount = 80001;
    record.businessAmount = filled;
    FixedText::write(record.localNo, " L77 ");
    record.withdrawAmount = withdrawn;
    record.status = status;
    return record;
}

// The lots of this fill, 2, and the total filled so far, 3, differ on purpose: the text must show
// the first and the grid row the second.
TTradeBackData FillRecord(char status) {
    TTradeBackData record{};
    record.entrustNo = 1002;
    FixedText::write(record.dealNo, "D9 ");
    FixedText::write(record.contract, "cu2501 ");
    FixedText::write(record.directionText, "买入");
    FixedText::write(record.openCloseText, "开仓");
    record.price = 73500;
    record.lots = 2;
    FixedText::write(record.hedgeText, "投机");
    record.fundAccount = 80002;
    FixedText::write(record.localNo, "L78");
    record.totalBusinessAmount = 3;
    record.status = status;
    return record;
}

// The node carries plain bytes, so kind is the only hint of what they are: 0 for a status record
// and 1 for a fill. The caller has to pass the kind that fits the record, and the record must be
// one that can be copied byte by byte.
template <typename Record>
void HandReturn(RecordingReturns& target, const Record& record, int kind) {
    AgentQueueNode node;
    node.data = std::make_unique<char[]>(sizeof record);
    std::memcpy(node.data.get(), &record, sizeof record);
    node.length = sizeof record;
    node.kind = kind;
    TRealBackProcessThread::HandOverReturn(target, node);
}

TEST(AgentReturnThread, StatusTextsByStatus) {
    struct Case {
        char status;
        const char* text;
    };
    // Each case is given three withdrawn lots, but only the cancelled statuses 5 and 3 mention
    // them; they share one text. Status 8 has no text, and the result is empty.
    const Case cases[] = {
        {'2', "委托号：[1001] 下单成功：[本地单号：L77]"},
        {'5', "委托号：[1001] 撤单成功：[撤单数量：3][本地单号:L77]"},
        {'3', "委托号：[1001] 撤单成功：[撤单数量：3][本地单号:L77]"},
        {'D', "委托号：[1001] 撤单废单：[本地单号：L77]"},
        {'9', "委托号：[1001] 下单废单：[本地单号：L77]"},
        {'8', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRealBackProcessThread::StatusText(StatusRecord(c.status, 3)), c.text)
            << c.status;
    // A member's order of a group order names its batch first.
    TEntrustBackData member = StatusRecord('2', 3);
    // A batch number other than 0 is enough to bring the prefix; the rest of the text stays as in
    // the first case.
    member.batchNo = 501;
    EXPECT_EQ(TRealBackProcessThread::StatusText(member),
              "委托批号：[501] 委托号：[1001] 下单成功：[本地单号：L77]");
}

// Statuses 7 and 8 give a text and C gives none. The price 73500 is shown with one decimal, and
// the quantity is the 2 lots of this fill, not the total of 3.
TEST(AgentReturnThread, AFillTextOnlyForPartOrWholeFills) {
    RecordingReturns target;
    EXPECT_EQ(TRealBackProcessThread::FillText(target, FillRecord('7')),
              "委托号：[1002] 回报[ 资金帐号：80002,cu2501,买入,开仓, 成交价格：73500.0, 数量：2, "
              "本地单号：L78,投机, 成交编号：D9]");
    EXPECT_FALSE(TRealBackProcessThread::FillText(target, FillRecord('8')).empty());
    EXPECT_EQ(TRealBackProcessThread::FillText(target, FillRecord('C')), "");
}

// On an English screen each word is followed by its colon and a blank, and the fill's
// pieces by a comma and a blank.
class AgentReturnTextsEnglish : public LanguageFolder {
protected:
    // The language, 1033 for English, has to be in place before a test asks for its first text.
    void SetUp() override { prepare(1033, true); }
};

TEST_F(AgentReturnTextsEnglish, ReturnTextsReadAsEnglish) {
    // Stops the test here if the translation did not load, rather than letting each text below
    // fail with a Chinese one.
    ASSERT_TRUE(TranslationEnabled());
    const struct {
        char status;
        const char* text;
    } cases[] = {
        {'2', "Order no.: [1001] placed: [Local no.: L77]"},
        {'5', "Order no.: [1001] cancelled: [Cancelled lots: 3][Local no.: L77]"},
        {'9', "Order no.: [1001] order refused: [Local no.: L77]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRealBackProcessThread::StatusText(StatusRecord(c.status, 3)), c.text)
            << c.status;
    RecordingReturns target;
    EXPECT_EQ(TRealBackProcessThread::FillText(target, FillRecord('7')),
              "Order no.: [1002] Fill[ Account: 80002, cu2501, Buy, Open, Price: 73500.0, "
              "Lots: 2, Local no.: L78, Speculation, Deal no.: D9]");
}

// The query page with its entrust sub-page is chosen because it triggers both a row update and a
// refresh, so the whole chain of calls can be checked in one go.
TEST(AgentReturnThread, AStatusGoesToFollowUpsHostGridAndSoundInThatOrder) {
    RecordingReturns target;
    target.page = IAgentReturnTarget::Page::Query;
    target.querySubPage = IAgentReturnTarget::QueryEntrustPage;
    // Withdrawn and filled lots are different, 3 and 1: the first has to appear in the log line
    // and the second in the row.
    HandReturn(target, StatusRecord('5', 3, 1), 0);
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"pending-status", "host-log", "row", "refresh", "sound"}));
    EXPECT_EQ(target.hostLines[0], "1:委托号：[1001] 撤单成功：[撤单数量：3][本地单号:L77]");
    ASSERT_EQ(target.rows.size(), 1u);
    EXPECT_EQ(target.rows[0].grid, IAgentReturnTarget::Grid::QueryEntrust);
    EXPECT_EQ(target.rows[0].entrustNo, 1001);
    EXPECT_EQ(target.rows[0].filled, "1") << "a status brings the lots filled so far";
    EXPECT_EQ(target.rows[0].account, 80001);
    EXPECT_EQ(target.sounds, std::vector<char>{'5'});
}

TEST(AgentReturnThread, WhichGridAndWhetherToRefreshFollowThePages) {
    using P = IAgentReturnTarget::Page;
    using G = IAgentReturnTarget::Grid;
    struct Case {
        P page;
        bool detail;
        int subPage;
        int kind;
        G grid; // None: no row update
        int refreshes;
    };
    // On the entrust page a status refreshes when the detail is shown or sub-page 1 is set, but
    // only the shown detail also gets a row update. A fill updates the detail row without a
    // refresh there. On the query page, sub-page 2 refreshes without a row and sub-page 3 does
    // nothing. The group page ignores the return even with the detail flag set.
    const Case cases[] = {
        {P::Entrust, false, 0, 0, G::None, 0},
        {P::Entrust, false, 1, 0, G::None, 1}, // the deal sub-page, even while hidden
        {P::Entrust, true, 0, 0, G::EntrustDetail, 1},
        {P::Entrust, true, 0, 1, G::EntrustDetail, 0}, // a fill alone does not refresh
        {P::Query, false, 2, 1, G::None, 1},
        {P::Query, false, 3, 0, G::None, 0},
        {P::Groups, true, 0, 0, G::None, 0},
    };
    for (const Case& c : cases) {
        // A new target for each case, so rows and refreshes are counted from zero.
        RecordingReturns target;
        target.page = c.page;
        target.detailShown = c.detail;
        target.querySubPage = c.subPage;
        if (c.kind == 0)
            HandReturn(target, StatusRecord('2', 0), 0);
        else
            HandReturn(target, FillRecord('7'), 1);
        if (c.grid == G::None) {
            EXPECT_TRUE(target.rows.empty()) << static_cast<int>(c.page) << c.subPage;
        } else {
            ASSERT_EQ(target.rows.size(), 1u);
            EXPECT_EQ(target.rows[0].grid, c.grid);
        }
        EXPECT_EQ(target.refreshes, c.refreshes) << static_cast<int>(c.page) << c.subPage;
    }
}

// The row takes totalBusinessAmount, 3, and not the 2 lots of the single fill; adding up fills in
// the grid is therefore not needed.
TEST(AgentReturnThread, AFillSetsTheRowsStatusAndTotalFilledLots) {
    RecordingReturns target;
    target.detailShown = true;
    HandReturn(target, FillRecord('7'), 1);
    EXPECT_EQ(target.calls.front(), "pending-fill");
    ASSERT_EQ(target.rows.size(), 1u);
    EXPECT_EQ(target.rows[0].filled, "3");
    EXPECT_EQ(target.rows[0].status, '7');
    EXPECT_EQ(target.rows[0].account, 80002);
}

TEST(AgentReturnThread, AShortRecordIsReadZeroFilled) {
    RecordingReturns target;
    AgentQueueNode node;
    // Four bytes cover only the start of the record, so the status behind them reads as 0. The
    // sound call is still made with that zero, which is why it can be checked here.
    node.data = std::make_unique<char[]>(4);
    const std::int32_t entrustNo = 42;
    std::memcpy(node.data.get(), &entrustNo, 4);
    node.length = 4;
    node.kind = 0;
    TRealBackProcessThread::HandOverReturn(target, node);
    ASSERT_EQ(target.sounds.size(), 1u);
    EXPECT_EQ(target.sounds[0], '\0');
    EXPECT_TRUE(target.hostLines.empty()); // no status, no text: no line of the order log
}

// Six statuses are queued in all, and the test expects one to be worked and five to be left.
TEST(AgentReturnThread, ItemsStillQueuedWhenStoppedAreNeverWorked) {
    RecordingReturns target;
    auto thread = std::make_unique<TRealBackProcessThread>(target);
    const TEntrustBackData record = StatusRecord('2', 0);
    std::thread stopper;
    // While the first status is handed over, five more are queued and the thread is told
    // to stop; the hand-over ends only once the stop has been asked.
    target.onStatus = [&] {
        // The callback must not start a second stopper: assigning to a std::thread that is still
        // joinable ends the program.
        if (stopper.joinable())
            return;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(thread->EnqueueReturn(&record, sizeof record, 0));
        // The stop is asked from another thread so that this callback stays free to watch for the
        // request.
        stopper = std::thread([&] { thread->stop(); });
        // Without this wait the callback could return before the stop is requested, and the thread
        // might go on to the second item.
        while (!thread->isStopRequested())
            std::this_thread::yield();
    };
    ASSERT_TRUE(thread->EnqueueReturn(&record, sizeof record, 0));
    // The joinable check comes first because a thread that has not begun yet is not running
    // either, and the wait could end too early.
    ASSERT_TRUE(pumpEventsUntil([&] { return stopper.joinable() && !thread->isRunning(); }));
    stopper.join();
    // Gives a hand-over that was already posted the chance to run, so the count below would reveal
    // it.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.sounds.size(), 1u);
    EXPECT_FALSE(thread->IsQueueEmpty());
    // Deleted explicitly while five items are still in the ring, and while the target and the
    // record they came from still exist.
    thread.reset(); // the ring and its buffers go with it
}

// The recorders are declared before the manager and so outlive it, which matters because its
// threads hand their items to them.
TEST(AgentThreadManager, StartsThreeThreadsAndStopsThemWithWorkQueued) {
    RecordingAnswers answers;
    RecordingQuotes quotes;
    RecordingReturns returns;
    TRCThreadManager manager(answers, quotes, returns);
    manager.StartWorkers();
    ASSERT_NE(manager.AnswerThread(), nullptr);
    ASSERT_NE(manager.QuoteThread(), nullptr);
    ASSERT_NE(manager.ReturnThread(), nullptr);
    const std::string body = WorkAnswer({"entrust_no"}, {"1"});
    // Nothing runs the UI thread's events here, so the items stay queued.
    ASSERT_TRUE(
        manager.AnswerThread()->EnqueueAnswer(body.data(), static_cast<int>(body.size()), 1004, 0));
    manager.StopWorkers();
    EXPECT_EQ(manager.AnswerThread(), nullptr);
    // Runs the events that were held back until now: a hand-over posted before the stop would
    // surface here, and the answer list must still be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.taken.empty());
}

} // namespace
