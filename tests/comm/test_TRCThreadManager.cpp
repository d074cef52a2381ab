#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "BizPacket.h"
#include "ClockService.h"
#include "EventPump.h"
#include "IWorkerWindow.h"
#include "ManualClock.h"
#include "TRCThreadManager.h"
#include "TToolKit.h"

namespace {

// Records the window work and on which thread it ran.
class RecordingWindow : public IWorkerWindow {
public:
    void ApplyQuote(const THqData& r) override {
        Note("quote " + std::string(r.ContractCode));
        applied.push_back(std::string(r.ContractCode) + " " + std::to_string(int(r.CurrentPrice)));
    }
    void ApplyArbitQuote(const TArbitHqData& r) override {
        Note("arbit " + std::string(r.ArbitCode));
        applied.push_back(std::string(r.ArbitCode) + " " + std::to_string(int(r.BuyPrice)));
    }
    void ApplyEntrustBack(const TEntrustBackData& r, const QString& time) override {
        Note("entrust " + std::to_string(r.entrustNo) + " " + time.toStdString());
    }
    void ApplyTradeBack(const TTradeBackData& r, const QString&) override {
        Note("fill " + std::to_string(r.entrustNo));
    }
    void ApplyConditionPush(const TConditionPushData& r) override {
        Note("condition " + std::to_string(r.conditionSysNo));
    }
    void DispatchAnswer(int functionNo, int returnCode, const QString&,
                        TBizUnpacker& reader) override {
        TBizField* field = reader.GetField(std::string_view("error_no"));
        Note("answer " + std::to_string(functionNo) + " " + std::to_string(returnCode) + " " +
             (field ? field->AsString() : std::string("-")));
    }

    // Runs the UI thread until `count` notes came.
    std::vector<std::string> Wait(std::size_t count) {
        pumpEventsUntil([&] {
            std::lock_guard guard(notesLock_);
            return notes_.size() >= count;
        });
        std::lock_guard guard(notesLock_);
        return notes_;
    }
    bool offUiThread = false;
    // "code price" of every quote and combination quote applied; UI thread only.
    std::vector<std::string> applied;

private:
    void Note(const std::string& text) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offUiThread = true;
        std::lock_guard guard(notesLock_);
        notes_.push_back(text);
    }
    std::mutex notesLock_; // guards notes_
    std::vector<std::string> notes_;
};

class TRCThreadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<ManualClock>();
        clock->setNow(QDateTime(QDate(2026, 1, 13), QTime(9, 1, 2, 3)));
        previous_ = ClockService::replace(std::move(clock));
    }
    void TearDown() override { ClockService::replace(std::move(previous_)); }
    std::unique_ptr<ClockService> previous_;
};

TEST_F(TRCThreadManagerTest, LogEntryForms) {
    EXPECT_EQ(TRCThreadManager::ApplicationEntry(QStringLiteral("程序启动")),
              QByteArray("09:01:02 003->") + QByteArray("\xb3\xcc\xd0\xf2\xc6\xf4\xb6\xaf"));
    const QByteArray entrust = TRCThreadManager::EntrustEntry(QStringLiteral("下单成功"));
    EXPECT_EQ(entrust.size(), 16);
    for (char letter : entrust)
        EXPECT_TRUE(letter >= 'A' && letter <= 'Z');
    EXPECT_EQ(TToolKit::DecodeText(entrust.toStdString()), "下单成功");
    const QByteArray message = TRCThreadManager::MessageEntry(QStringLiteral("公告"));
    EXPECT_EQ(TToolKit::DecodeText(message.toStdString()),
              "消息接收时间：09:01:02 003\r\n公告\r\n");
}

TEST_F(TRCThreadManagerTest, WritesTheThreeLogsAndDropsOtherKinds) {
    QTemporaryDir dir;
    TRCThreadManager manager;
    manager.StartWorkers();
    manager.WriteLog(1, QStringLiteral("before the file is set"));
    while (!manager.LogWriter(1)->IsQueueEmpty())
        QThread::yieldCurrentThread();
    manager.SetApplicationLogFile(dir.filePath("App.log"));
    manager.SetAccountLogFiles(dir.filePath("MyEntrust.log"), dir.filePath("MyMsg.log"));
    manager.WriteLog(0, QStringLiteral("a"));
    manager.WriteLog(1, QStringLiteral("b"));
    manager.WriteLog(2, QStringLiteral("c"));
    manager.WriteLog(3, QStringLiteral("d"));
    manager.StopWorkers();
    auto read = [&](const char* name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(read("App.log"), "09:01:02 003->a");
    EXPECT_EQ(TToolKit::DecodeText(read("MyEntrust.log").toStdString()), "b");
    EXPECT_EQ(TToolKit::DecodeText(read("MyMsg.log").toStdString()),
              "消息接收时间：09:01:02 003\r\nc\r\n");
    EXPECT_EQ(manager.LogWriter(0), nullptr);
}

TEST_F(TRCThreadManagerTest, WorkersHandTheirRecordsToTheUiThreadInOrder) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();

    THqData quote{};
    std::strcpy(quote.ContractCode, "ag2606");
    manager.QuoteWorker()->Enqueue(&quote, sizeof quote, QueueKind::Quote);
    manager.QuoteWorker()->Enqueue(&quote, sizeof quote - 1, QueueKind::Quote); // short: dropped
    TArbitHqData arbit{};
    std::strcpy(arbit.ArbitCode, "a&b");
    manager.QuoteWorker()->Enqueue(&arbit, sizeof arbit, QueueKind::ArbitQuote);
    std::vector<std::string> notes = window.Wait(2);

    TEntrustBackData status{};
    status.entrustNo = 17;
    manager.BackWorker()->EnqueueBack(&status, sizeof status, QueueKind::EntrustBack);
    TTradeBackData fill{};
    fill.entrustNo = 18;
    manager.BackWorker()->EnqueueBack(&fill, sizeof fill, QueueKind::TradeBack);
    TConditionPushData condition{};
    condition.conditionSysNo = 99;
    manager.BackWorker()->EnqueueBack(&condition, sizeof condition, QueueKind::ConditionPush);
    notes = window.Wait(5);

    const auto packer = CreateBizPacker(TBizFormat::Format1);
    packer->BeginPack();
    packer->AddStrField("error_no", 10);
    packer->SetValue("error_no", BizValue(std::string("6")));
    packer->EndPack();
    manager.AnswerWorker()->EnqueueAnswer(packer->GetBuffer(),
                                          static_cast<int>(packer->GetLength()), 1004, -1);
    notes = window.Wait(6);
    manager.StopWorkers();

    const std::vector<std::string> expected{
        "quote ag2606", "arbit a&b",    "entrust 17 09:01:02 003 ->",
        "fill 18",      "condition 99", "answer 1004 -1 6"};
    EXPECT_EQ(notes, expected);
    EXPECT_FALSE(window.offUiThread);
}

// The UI thread is busy while the quotes pile up: they go over in hand-overs of many,
// each one applied once, in order, a short one among them dropped.
TEST_F(TRCThreadManagerTest, AFloodOfQuotesReachesTheUiThreadWholeAndInOrder) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();
    const int count = 2 * TMarketPriceProessThread::MostPerHandover + 7;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        THqData quote{};
        std::snprintf(quote.ContractCode, sizeof quote.ContractCode, "q%d", i);
        manager.QuoteWorker()->Enqueue(&quote, sizeof quote, QueueKind::Quote);
        expected.push_back("quote q" + std::to_string(i));
        if (i == TMarketPriceProessThread::MostPerHandover - 1)
            manager.QuoteWorker()->Enqueue(&quote, sizeof quote - 1, QueueKind::Quote);
    }
    const std::vector<std::string> notes = window.Wait(expected.size());
    manager.StopWorkers();
    EXPECT_EQ(notes, expected);
    EXPECT_FALSE(window.offUiThread);
}

// Quotes pile up while the UI thread is busy: each contract goes over with its newest
// quote, once a hand-over, the combinations after the contracts their legs read.
TEST_F(TRCThreadManagerTest, QuotesPilingUpGoOverAsTheNewestOfEachContract) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();
    constexpr int Rounds = 5000;
    for (int price = 1; price <= Rounds; ++price) {
        TArbitHqData arbit{};
        std::strcpy(arbit.ArbitCode, "ag2606&ag2607");
        arbit.BuyPrice = price;
        manager.QuoteWorker()->Enqueue(&arbit, sizeof arbit, QueueKind::ArbitQuote);
        for (const char* code : {"ag2606", "ag2607"}) {
            THqData quote{};
            std::strcpy(quote.ContractCode, code);
            quote.CurrentPrice = price;
            manager.QuoteWorker()->Enqueue(&quote, sizeof quote, QueueKind::Quote);
        }
    }
    const std::string newest = " " + std::to_string(Rounds);
    const auto last = [&](const std::string& code) {
        std::string found;
        for (const std::string& entry : window.applied)
            if (entry.rfind(code + " ", 0) == 0)
                found = entry;
        return found;
    };
    for (int round = 0; round < 1000 && (last("ag2606") != "ag2606" + newest ||
                                         last("ag2607") != "ag2607" + newest ||
                                         last("ag2606&ag2607") != "ag2606&ag2607" + newest);
         ++round)
        window.Wait(window.applied.size() + 1);
    manager.StopWorkers();

    EXPECT_EQ(last("ag2606"), "ag2606" + newest);
    EXPECT_EQ(last("ag2607"), "ag2607" + newest);
    EXPECT_EQ(last("ag2606&ag2607"), "ag2606&ag2607" + newest);
    // The worker hands over what it took up to the moment it caught up, then, once the UI
    // thread runs, the rest: two hand-overs of at most three records each, the last one
    // ending with the combination.
    EXPECT_LE(window.applied.size(), 6u);
    EXPECT_EQ(window.applied.back(), "ag2606&ag2607" + newest);
    EXPECT_FALSE(window.offUiThread);
}

// A steady stream of quotes goes over at the screen's pace, not a hand-over a quote:
// the UI thread applies a contract at most once a frame, and the newest quote last.
TEST_F(TRCThreadManagerTest, AStreamOfQuotesGoesOverOnceAFrame) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();
    constexpr int Quotes = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int price = 1; price <= Quotes; ++price) {
        THqData quote{};
        std::strcpy(quote.ContractCode, "ag2606");
        quote.CurrentPrice = price;
        manager.QuoteWorker()->Enqueue(&quote, sizeof quote, QueueKind::Quote);
        // The UI thread is free between quotes, as with a market's pace.
        QCoreApplication::processEvents();
        QThread::usleep(500);
    }
    const std::string newest = "ag2606 " + std::to_string(Quotes);
    pumpEventsUntil([&] { return !window.applied.empty() && window.applied.back() == newest; });
    const double frames =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        16.0;
    manager.StopWorkers();
    ASSERT_FALSE(window.applied.empty());
    EXPECT_EQ(window.applied.back(), newest);
    EXPECT_LE(double(window.applied.size()), frames + 1);
    EXPECT_LT(window.applied.size(), std::size_t(Quotes));
}

// Quotes come from the kit's thread in bursts with quiet spells between, long enough for
// the UI thread to stop taking them and start again: each burst goes over without a next
// quote to push it, each contract's prices arrive in their order, and its newest last.
TEST_F(TRCThreadManagerTest, QuotesAfterAQuietSpellStillGoOver) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();
    constexpr int Rounds = 120;
    constexpr int Burst = 10;
    const char* const codes[] = {"ag2606", "cu2607", "IF2606"};
    std::atomic<int> sent{0};
    std::atomic<int> seen{0};
    std::thread kit([&] {
        for (int price = 1; price <= Rounds; ++price) {
            for (const char* code : codes) {
                THqData quote{};
                std::strcpy(quote.ContractCode, code);
                quote.CurrentPrice = price;
                manager.QuoteWorker()->Enqueue(&quote, sizeof quote, QueueKind::Quote);
            }
            sent.store(price);
            if (price % Burst != 0) {
                QThread::usleep((price % 3) * 700); // about a market's pace
                continue;
            }
            // Quiet until the burst is on screen, and a few frames more.
            for (int i = 0; i < 1000 && seen.load() < price; ++i)
                QThread::msleep(5);
            QThread::msleep(50);
        }
    });
    const auto newest = [&](const std::string& code) {
        int found = 0;
        for (const std::string& entry : window.applied)
            if (entry.rfind(code + " ", 0) == 0)
                found = std::stoi(entry.substr(code.size() + 1));
        return found;
    };
    int missed = 0;
    for (int burst = Burst; burst <= Rounds; burst += Burst) {
        pumpEventsUntil([&] { return sent.load() >= burst; });
        if (!pumpEventsUntil([&] {
                return std::all_of(std::begin(codes), std::end(codes),
                                   [&](const char* code) { return newest(code) >= burst; });
            }))
            ++missed;
        seen.store(burst);
    }
    kit.join();
    manager.StopWorkers();
    EXPECT_EQ(missed, 0);
    for (const char* code : codes) {
        std::vector<int> prices;
        for (const std::string& entry : window.applied)
            if (entry.rfind(std::string(code) + " ", 0) == 0)
                prices.push_back(std::stoi(entry.substr(std::strlen(code) + 1)));
        // Coalesced, never reordered or repeated.
        EXPECT_TRUE(std::adjacent_find(prices.begin(), prices.end(), std::greater_equal<>()) ==
                    prices.end())
            << code;
        ASSERT_FALSE(prices.empty()) << code;
        EXPECT_EQ(prices.back(), Rounds) << code;
    }
    EXPECT_FALSE(window.offUiThread);
}

// The quote worker takes whole quote and combination quote records only.
TEST_F(TRCThreadManagerTest, QuoteWorkerTakesWholeQuoteRecordsOnly) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();
    THqData quote{};
    std::strcpy(quote.ContractCode, "ag2606");
    TArbitHqData arbit{};
    std::strcpy(arbit.ArbitCode, "a&b");
    TEntrustBackData status{};
    const struct {
        const void* data;
        int length;
        QueueKind kind;
        bool taken;
    } cases[] = {
        {&quote, int(sizeof quote), QueueKind::Quote, true},
        {&quote, int(sizeof quote) - 1, QueueKind::Quote, false},
        {nullptr, int(sizeof quote), QueueKind::Quote, false},
        {&arbit, int(sizeof arbit), QueueKind::ArbitQuote, true},
        {&arbit, int(sizeof arbit) - 1, QueueKind::ArbitQuote, false},
        {&status, int(sizeof status), QueueKind::EntrustBack, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.QuoteWorker()->Enqueue(c.data, c.length, c.kind), c.taken)
            << "kind " << int(c.kind) << ", length " << c.length;
    const std::vector<std::string> notes = window.Wait(2);
    manager.StopWorkers();
    EXPECT_EQ(notes, (std::vector<std::string>{"quote ag2606", "arbit a&b"}));
}

// Quotes handed over while the UI thread was busy are not applied once the workers have
// stopped: the window may be going away.
TEST_F(TRCThreadManagerTest, AHandOverStillWaitingWhenTheWorkersStopIsDropped) {
    RecordingWindow window;
    TRCThreadManager manager(&window);
    manager.StartWorkers();
    THqData quote{};
    std::strcpy(quote.ContractCode, "ag2606");
    manager.QuoteWorker()->Enqueue(&quote, sizeof quote, QueueKind::Quote);
    // The worker hands the quote over meanwhile; the UI thread does not run yet.
    QThread::msleep(50);
    manager.StopWorkers();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(window.applied.empty());
}

TEST_F(TRCThreadManagerTest, StopWithoutAnyEntryEndsEveryWorker) {
    TRCThreadManager manager;
    manager.StartWorkers();
    manager.StopWorkers();
    EXPECT_EQ(manager.QuoteWorker(), nullptr);
    EXPECT_EQ(manager.PushReconnector(), nullptr);
}

} // namespace
