/*
 * Tests the batch order, profit, trade card and contract code managers with a fake shared library
 * installed under the file name each one looks for. Traffic is checked in both directions. What a
 * manager sends ends up in the library's journal, and CallHost fires the callback the library
 * received at binding, after which the effects are read from the recording host. The test opens
 * the installed file a second time to reach that state, so the file has to be installed before
 * Fake is called.
 */
#include <atomic>
#include <thread>
#include <tuple>

#include <QFile>
#include <gtest/gtest.h>

#include "FakeModuleLibrary.h"
#include "GbkText.h"
#include "OutsideHostSupport.h"
#include "PluginHostCodes.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TAutoCode.h"
#include "TBatchOrder.h"
#include "THqData.h"
#include "TRealPL.h"
#include "TradeCardManager.h"

// The managers of the module-protocol libraries against a library that records what
// reaches it and calls the host back on the test's word.
namespace {

// Packed record fields are compared by value: a reference to one may be misaligned.
template <class T> T ModuleValue(T value) {
    return value;
}

// Opens the same file as the manager, so the state found here is the one that the manager's calls
// write to. It also keeps the library loaded after the manager lets go of it.
class FakeModule : public LoadedLibrary<FakeModuleState> {
public:
    explicit FakeModule(const QString& path) : LoadedLibrary(path, "fakeModuleState") {}
    // Returns a copy made under the lock, since another thread may be adding calls, as in the
    // unbinding test.
    std::vector<FakeModuleCall> Journal() const {
        std::lock_guard lock((*this)->lock);
        return (*this)->journal;
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const FakeModuleCall& call : Journal())
            codes.push_back(call.code);
        return codes;
    }
    // Runs the stored callback directly on the calling thread, so its effects can be checked as
    // soon as it returns. A manager must have bound first, or there is no callback to call.
    void CallHost(const void* data, std::intptr_t length, int code, std::intptr_t flag = 0) const {
        (*this)->callback((*this)->context, const_cast<void*>(data), length, code, flag);
    }
    void CallHostText(const QString& text, int code, std::intptr_t flag = 0) const {
        // Text crosses the border as GBK, and the length counts bytes, not characters. The buffer
        // lives only until the call returns.
        const QByteArray gbk = GbkText::fromQString(text);
        CallHost(gbk.constData(), gbk.size(), code, flag);
    }
};

class ModuleLibraryTest : public ::testing::Test {
protected:
    // The second argument picks the library variant, and the first is the name under which the
    // manager will find it.
    void Install(const char* name, const char* built = "fake_module_library.so") {
        folder.Install(QString::fromLatin1(built), QString::fromLatin1(name), true);
    }
    std::unique_ptr<FakeModule> Fake(const char* name) {
        auto fake = std::make_unique<FakeModule>(folder.Path(QString::fromLatin1(name)));
        // An ASSERT cannot be used in a function that returns a value, so a failed load is only
        // noted here.
        EXPECT_TRUE(fake->loaded());
        return fake;
    }

    ScratchProgramFolder folder;
    RecordingOutsideHost host;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
};

TEST_F(ModuleLibraryTest, BatchBindsAndSendsItsFirstCommands) {
    Install(TBatchOrder::FileName);
    // Binding depends on this right; without it Bind returns false, as the next test shows.
    host.operatorRecord.BatchOrderRight = 1;
    host.operatorRecord.StayOnTop = 1;
    TBatchOrder batch(host, host, host, host, host);
    ASSERT_TRUE(batch.Bind());
    EXPECT_TRUE(batch.IsBound());
    EXPECT_EQ(batch.Window(), 4242u);
    auto fake = Fake(TBatchOrder::FileName);
    EXPECT_EQ((*fake)->moduleName, "BatchOrder");
    EXPECT_EQ((*fake)->parent->objectName(), QStringLiteral("pnlBatchOrder"));
    EXPECT_EQ((*fake)->userInfo, &host.userInfo);
    EXPECT_EQ((*fake)->initParam, &host.initParam);
    // Both list pointers stay null for this manager, which gets its lists as commands instead. The
    // profit manager below has them filled in.
    EXPECT_EQ(ModuleValue(host.initParam.TradingCodes), nullptr);
    EXPECT_EQ(ModuleValue(host.initParam.ContractList), nullptr);
    EXPECT_EQ(ModuleValue(host.initParam.Operator.StayOnTop), 1) << "the operator copy";
    EXPECT_TRUE(host.pageVisible[QStringLiteral("tsBatch")]);

    const auto journal = fake->Journal();
    // The order is part of the check. Codes -2025 and -2027 each come twice with different data:
    // the first -2025 carries the shortcuts with flag 0, the second the quick modes with flag 1.
    // The first -2027 carries the trading codes and the second the contracts.
    ASSERT_EQ(fake->Codes(), (std::vector<int>{-2032, -2016, -2025, -2025, -2026, -2027, -2027}));
    EXPECT_EQ(journal[0].text, "7");
    EXPECT_EQ(journal[2].data, &host.shortcuts);
    EXPECT_EQ(journal[2].flag, 0);
    EXPECT_EQ(journal[3].data, &host.quickModes);
    EXPECT_EQ(journal[3].flag, 1);
    EXPECT_EQ(journal[4].data, host.colours);
    EXPECT_EQ(journal[4].length, 17);
    EXPECT_EQ(journal[5].data, &host.tradingCodes);
    EXPECT_EQ(journal[6].data, &host.contracts);
    EXPECT_EQ(journal[6].flag, 1);
}

TEST_F(ModuleLibraryTest, BatchIsNotBoundWithoutRightFileOrExports) {
    // A null log or box means that none may appear. A missing right is silent, a missing file is
    // only logged, and a missing export is logged by its name and also shown in a box.
    const struct {
        const char* name;
        bool right;
        const char* installed;
        const char* log;
        const char* box;
    } cases[] = {
        {"no right", false, "fake_module_library.so", nullptr, nullptr},
        {"no file", true, nullptr, "加载批量下单组件失败,请检查安装程序是否完整!", nullptr},
        {"missing export", true, "fake_module_library_short.so", "DllModuleDeal",
         "插件格式读取失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, host and message boxes, so nothing recorded in one case
        // is counted in the next.
        ScratchProgramFolder own;
        RecordingOutsideHost quiet;
        ScopedService<MessageBoxService, ScriptedMessageBoxService> ownBoxes;
        quiet.operatorRecord.BatchOrderRight = c.right;
        if (c.installed)
            own.Install(QString::fromLatin1(c.installed),
                        QString::fromLatin1(TBatchOrder::FileName), true);
        TBatchOrder batch(quiet, quiet, quiet, quiet, quiet);
        EXPECT_FALSE(batch.Bind());
        EXPECT_FALSE(batch.IsBound());
        // A page that was never touched also reads as false, because the lookup inserts a default
        // value.
        EXPECT_FALSE(quiet.pageVisible[QStringLiteral("tsBatch")]);
        const auto logs = quiet.Logs();
        // Stops the test on a wrong count, so the element access below stays within range.
        ASSERT_EQ(logs.size(), c.log ? 1u : 0u);
        if (c.log) {
            EXPECT_TRUE(logs[0].second.contains(QString::fromUtf8(c.log)))
                << logs[0].second.toStdString();
        }
        const auto shown = ownBoxes->shown();
        ASSERT_EQ(shown.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(shown[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(shown[0].title, QStringLiteral("错误"));
        }
        batch.SendToPlugin(nullptr, 0, -2002, 0); // reaches nothing
    }
}

TEST_F(ModuleLibraryTest, ALibraryThatDoesNotLoadIsReportedInItsBox) {
    QFile broken(folder.Path(QString::fromLatin1(TRealPL::FileName)));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared object");
    // Closing writes the content out before Bind tries to load it. The file exists but is no
    // library, a different case from a missing file.
    broken.close();
    TRealPL realPL(host, host, host, host, host, host);
    EXPECT_FALSE(realPL.Bind());
    const auto shown = boxes->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("加载盈亏计算组件失败！"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);
}

// Starts each test with a bound manager and an empty journal, so the tests see only the calls made
// after binding.
class BoundBatchTest : public ModuleLibraryTest {
protected:
    void SetUp() override {
        Install(TBatchOrder::FileName);
        host.operatorRecord.BatchOrderRight = 1;
        // The contract query test expects these rows back in full, so their text must match its
        // answers.
        host.contracts = {QStringLiteral("F2,m2501,豆粕2501,10,1,1,1000,8%,1,0"),
                          QStringLiteral("F3,cu2501,铜2501,5,10,1,500,8%,1,0")};
        ASSERT_TRUE(batch.Bind());
        fake = Fake(TBatchOrder::FileName);
        std::lock_guard lock((*fake)->lock);
        (*fake)->journal.clear();
    }
    // Needs at least one recorded call, as back() on an empty journal is undefined. The entry is
    // returned by value because the journal copy ends with this statement.
    FakeModuleCall Last() const { return fake->Journal().back(); }
    void ClearJournal() {
        std::lock_guard lock((*fake)->lock);
        (*fake)->journal.clear();
    }

    // Built from the host in the base class, which is created before the manager and destroyed
    // after it.
    TBatchOrder batch{host, host, host, host, host};
    std::unique_ptr<FakeModule> fake;
};

TEST_F(BoundBatchTest, ContractQueryIsAnsweredWithTheMarginRow) {
    // M2501 finds the row of m2501, so case does not matter. An unknown contract such as zz9999
    // comes back as it was asked.
    const struct {
        const char* asked;
        const char* answer;
    } cases[] = {
        {"m25", "m25"}, // 4 characters or fewer: as it came
        {"M2501", "F2,m2501,豆粕2501,10,1,1,1000,8%,1,0"},
        {"cu2501", "F3,cu2501,铜2501,5,10,1,500,8%,1,0"},
        {"zz9999", "zz9999"},
    };
    for (const auto& c : cases) {
        // The answer is sent back under the same code before this call returns, so it is the last
        // journal entry.
        fake->CallHostText(QString::fromLatin1(c.asked), PluginService::QuoteOfContract);
        EXPECT_EQ(Last().code, PluginService::QuoteOfContract);
        EXPECT_EQ(GbkText::toUtf8(Last().text), c.answer) << c.asked;
    }
}

TEST_F(BoundBatchTest, QuotesFlowOnlyOnceTheLibraryAskedForThem) {
    THqData quote{};
    // Dropped, since the library has not asked for quotes yet.
    batch.ForwardQuote(quote);
    EXPECT_TRUE(fake->Journal().empty());
    // This word is a switch, not a contract: it turns the quote flow on and subscribes to nothing.
    // A real contract name, as below, goes to the host as a subscription.
    fake->CallHostText(QStringLiteral("canrecv"), PluginService::SubscribeQuotes);
    EXPECT_TRUE(host.subscribed.isEmpty());
    EXPECT_TRUE(batch.WantsQuotes());
    batch.ForwardQuote(quote);
    ASSERT_EQ(fake->Codes(), std::vector<int>{PluginCommand::Quote});
    EXPECT_EQ(Last().length, 312);
    fake->CallHostText(QStringLiteral("m2501"), PluginService::SubscribeQuotes);
    EXPECT_EQ(host.subscribed, QStringList{"m2501"});
}

TEST_F(BoundBatchTest, HostServicesAndRequests) {
    fake->CallHostText(QStringLiteral("m2501"), PluginService::ShowContract);
    // The flag travels with the text and reaches the host unchanged as -1. For the two message
    // line services the host gets 1 for success and 0 for an error instead.
    fake->CallHostText(QStringLiteral("注意"), PluginService::PluginMessage, -1);
    fake->CallHostText(QStringLiteral("成功"), PluginService::MessageLineSuccess);
    fake->CallHostText(QStringLiteral("失败"), PluginService::MessageLineError);
    fake->CallHost(nullptr, 0, PluginService::RefreshTradePage);
    EXPECT_EQ(host.selected, QStringList{"m2501"});
    ASSERT_EQ(host.pluginMessages.size(), 1u);
    EXPECT_EQ(host.pluginMessages[0], std::make_pair(-1, QStringLiteral("注意")));
    ASSERT_EQ(host.returnMessages.size(), 2u);
    EXPECT_EQ(host.returnMessages[0], std::make_pair(1, QStringLiteral("成功")));
    EXPECT_EQ(host.returnMessages[1], std::make_pair(0, QStringLiteral("失败")));
    EXPECT_EQ(host.tradePageRefreshes, 1);

    // A request goes out with the batch marker; a synchronous one's answer comes back.
    host.answerFor = [](int functionNo) -> std::optional<IOutsideLink::Answer> {
        IOutsideLink::Answer answer;
        answer.functionNo = functionNo;
        answer.returnCode = 2;
        answer.body = "answer body";
        return answer;
    };
    const std::string packet = "packed request";
    // Flag 1 sends without handing an answer back, and flag 0 is synchronous. The journal
    // therefore holds 1055 alone, with the answer's return code 2 arriving as the flag.
    fake->CallHost(packet.data(), static_cast<std::intptr_t>(packet.size()), 1004, 1);
    fake->CallHost(packet.data(), static_cast<std::intptr_t>(packet.size()), 1055, 0);
    fake->CallHost(nullptr, 0, 1004, 1); // no data: nothing
    ASSERT_EQ(host.forwarded.size(), 2u);
    EXPECT_EQ(host.forwarded[0].functionNo, 1004);
    EXPECT_EQ(host.forwarded[0].flag, 1);
    EXPECT_EQ(host.forwarded[0].marker, TBatchOrder::Marker);
    EXPECT_EQ(host.forwarded[0].packet, packet);
    // The exact list also shows that none of the service calls above sent anything back to the
    // library.
    ASSERT_EQ(fake->Codes(), std::vector<int>{1055});
    EXPECT_EQ(Last().text, "answer body");
    EXPECT_EQ(Last().flag, 2);

    // A failure on the host's side never reaches the library.
    host.throwOnForward = true;
    EXPECT_NO_THROW(
        fake->CallHost(packet.data(), static_cast<std::intptr_t>(packet.size()), 1004, 1));
}

TEST_F(BoundBatchTest, APanelResizeFitsTheWindow) {
    ASSERT_TRUE(host.ShowPanelPage("pnlBatchOrder"));
    // Showing the page may itself cause calls, and only those caused by the resize should count.
    ClearJournal();
    host.window.resize(500, 350);
    // Lets pending resize events reach the panel before the journal is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake->Codes(), std::vector<int>{PluginCommand::FitParent});
}

// One thread sends without pause while the test unbinds. Once Unbind has returned, no further call
// may reach the library, although the thread keeps trying until stop is set.
TEST_F(BoundBatchTest, ForwardingNeverRacesWithUnbinding) {
    std::atomic<bool> stop{false};
    std::thread kit([&] {
        THqData quote{};
        while (!stop)
            batch.SendToPlugin(&quote, sizeof quote, PluginCommand::Quote, 0);
    });
    // Waits for the first call to arrive, so that Unbind really happens in the middle of traffic.
    while (fake->Journal().empty())
        std::this_thread::yield();
    batch.Unbind();
    // Taken after Unbind but before the thread is stopped, so a late call would make the final
    // size larger. The fake's own handle keeps the journal readable.
    const std::size_t after = fake->Journal().size();
    stop = true;
    kit.join();
    EXPECT_FALSE(batch.IsBound());
    EXPECT_EQ(fake->Journal().size(), after);
}

TEST_F(ModuleLibraryTest, RealPLBindsWithTheListsAndServesItsCallbacks) {
    Install(TRealPL::FileName);
    TRealPL realPL(host, host, host, host, host, host);
    ASSERT_TRUE(realPL.Bind());
    auto fake = Fake(TRealPL::FileName);
    EXPECT_EQ((*fake)->moduleName, "RealPL");
    EXPECT_EQ((*fake)->parent->objectName(), QStringLiteral("pnlRealPL"));
    // The cast only changes the pointer type; the address compared is that of the host's own list.
    EXPECT_EQ(ModuleValue(host.initParam.TradingCodes),
              reinterpret_cast<const PluginTradingCodeList*>(&host.tradingCodes));
    EXPECT_EQ(ModuleValue(host.initParam.ContractList), &host.contracts);
    QWidget* outer = host.window.findChild<QWidget*>(QStringLiteral("pnlPL"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->height(), 46);
    // After the opening command come the contract list under 4 and the hedge box under 3. Binding
    // also makes the first fund query.
    ASSERT_EQ(fake->Codes(), (std::vector<int>{-2032, 4, 3}));
    EXPECT_EQ(fake->Journal()[1].data, &host.contracts);
    EXPECT_EQ(fake->Journal()[2].data, &host.hedgeBox);
    EXPECT_EQ(host.fundQueries, 1);

    RealPLProfitList profits(2);
    // The pointer leads to a list object rather than to raw bytes, so the length is 0 and the two
    // entries must be read through the list.
    fake->CallHost(&profits, 0, 1);
    ASSERT_EQ(host.holdProfits.size(), 1u);
    EXPECT_EQ(host.holdProfits[0].size(), 2u);
    // No callback comes in between, so the manager itself must cause this second hand-over.
    realPL.UpdateHoldProfit();
    EXPECT_EQ(host.holdProfits.size(), 2u);
    fake->CallHostText(QStringLiteral("1|2|3|4|5|6%|7%"), 3);
    EXPECT_EQ(host.fundLines, QStringList{"1|2|3|4|5|6%|7%"});
    // Code 2 carries no data and asks for a fresh fund query, which raises the count from 1 to 2.
    fake->CallHost(nullptr, 0, 2);
    EXPECT_EQ(host.fundQueries, 2);
    const std::string positions = "positions";
    // The library passes flag 0 by default, yet the request is forwarded with flag 1. The trade
    // card's position query with flag 0 is answered instead.
    fake->CallHost(positions.data(), static_cast<std::intptr_t>(positions.size()), 1503);
    ASSERT_EQ(host.forwarded.size(), 1u);
    EXPECT_EQ(host.forwarded[0].flag, 1);
    EXPECT_EQ(host.forwarded[0].marker, TRealPL::Marker);
    // Reading stops at the first empty name, so a and b are subscribed and c is not. With pushUp
    // off, the later request for d subscribes nothing, which leaves one list.
    fake->CallHostText(QStringLiteral("a,b,,c"), PluginService::SubscribeQuotes);
    host.pushUp = false;
    fake->CallHostText(QStringLiteral("d"), PluginService::SubscribeQuotes);
    ASSERT_EQ(host.subscribedLists.size(), 1u);
    EXPECT_EQ(host.subscribedLists[0], (QStringList{"a", "b"}));
}

TEST_F(ModuleLibraryTest, TradeCardBindsIntoItsQuotePageAndHandsOverCardActions) {
    Install(TradeCardManager::FileName);
    TradeCardManager card(host, host, host, host, host);
    ASSERT_TRUE(card.LoadPlugin());
    EXPECT_TRUE(host.pageVisible[QStringLiteral("tsTradeCard")]);
    auto fake = Fake(TradeCardManager::FileName);
    EXPECT_EQ((*fake)->moduleName, "TradeCard");
    EXPECT_EQ((*fake)->parent->objectName(), QStringLiteral("pnlTradeCard"));
    // The contracts go out under -2027 with flag 0 here, while the batch manager sends them with
    // flag 1.
    ASSERT_EQ(fake->Codes(), (std::vector<int>{-2032, -2027, 1}));
    EXPECT_EQ(fake->Journal()[1].data, &host.contracts);
    EXPECT_EQ(fake->Journal()[1].flag, 0);

    const QString text = QStringLiteral("m2501|F2|1|1|1|2|3050|3300|2900|0|0|0");
    // All card actions share code 0, and the flag tells them apart.
    for (int action : {0, 1, 2})
        fake->CallHostText(text, 0, action);
    ASSERT_EQ(host.cardActions.size(), 3u);
    EXPECT_EQ(host.cardActions[2], std::make_pair(2, text));
    // Counted from 0, field 6 (3050) appears twice in the result, followed by fields 7 and 8. The
    // F2 and the three closing zeros are left out.
    EXPECT_EQ(TradeCardManager::CardText(text), QStringLiteral("m2501;1;3050;3050;3300;2900;"));

    // A synchronous position query's answer comes back as 1503.
    host.answerFor = [](int functionNo) -> std::optional<IOutsideLink::Answer> {
        IOutsideLink::Answer answer;
        answer.functionNo = functionNo;
        answer.body = "rows";
        return answer;
    };
    const std::string query = "query";
    // Flag 0 makes the query synchronous, so the answer is in the journal when the call returns.
    fake->CallHost(query.data(), static_cast<std::intptr_t>(query.size()), 1503, 0);
    ASSERT_EQ(host.forwarded.size(), 1u);
    EXPECT_EQ(host.forwarded[0].marker, TradeCardManager::Marker);
    EXPECT_EQ(fake->Journal().back().code, 1503);
    EXPECT_EQ(fake->Journal().back().text, "rows");
}

TEST(TradeCardClose, OrdersFollowTheExchangeAndTheFreeLots) {
    using Order = std::tuple<QString, long long, int>;
    // Counted from 0, fields 9 and 10 of a card hold free lots and field 11 the lots held. With
    // F1, 2 and 3 free lots make one order of 5. With F3 they stay apart, 2 as "4" with mode 0 and
    // 3 as "2" with mode 1, and a part of 0 gives no order. Pending orders are to be cancelled
    // when fewer lots are free than held, as with 1 of 4. Nothing held gives an empty plan.
    const struct {
        const char* card;
        bool cancelPending;
        std::vector<Order> orders;
    } cases[] = {
        {"m2501|F2|1|1|2|0|3050|3300|2900|2|3|0", false, {}},
        {"m2501|F1|1|1|2|0|3050|3300|2900|2|3|5", false, {{"2", 5, 1}}},
        {"cu2501|F3|10|2|4|0|75000|79000|71000|2|0|2", false, {{"4", 2, 0}}},
        {"cu2501|F3|10|2|4|0|75000|79000|71000|2|3|5", false, {{"4", 2, 0}, {"2", 3, 1}}},
        {"m2501|F2|1|1|2|0|3050|3300|2900|1|0|4", true, {{"2", 1, 1}}},
        {"m2501|F2|1|1|2|0|3050|3300|2900|0|0|4", true, {}},
    };
    for (const auto& c : cases) {
        const TradeCardManager::ClosePlan plan =
            TradeCardManager::PlanClose(QString::fromUtf8(c.card));
        // Tuples can be compared as a whole, so the number of orders and their sequence are
        // checked too.
        std::vector<Order> orders;
        for (const auto& order : plan.orders)
            orders.emplace_back(order.kp, order.lots, order.mode);
        EXPECT_EQ(plan.cancelPending, c.cancelPending) << c.card;
        EXPECT_EQ(orders, c.orders) << c.card;
    }
}

TEST_F(ModuleLibraryTest, AutoCodeStaysSilentWithoutItsFileAndFillsTheContractBox) {
    {
        // Unlike the batch manager, this one writes no log line when its file is missing. The
        // block ends its life before the file is installed.
        TAutoCode missing(host, host, host, host);
        EXPECT_FALSE(missing.Bind());
        EXPECT_TRUE(host.Logs().empty());
        EXPECT_TRUE(boxes->shown().empty());
    }
    Install(TAutoCode::FileName);
    TAutoCode autoCode(host, host, host, host);
    ASSERT_TRUE(autoCode.Bind());
    auto fake = Fake(TAutoCode::FileName);
    EXPECT_EQ((*fake)->parent->objectName(), QStringLiteral("pnlautocode"));
    // The panel must stay hidden after binding.
    EXPECT_FALSE((*fake)->parent->isVisible());
    ASSERT_EQ(fake->Codes(), std::vector<int>{0});
    EXPECT_EQ(fake->Journal()[0].data, &host.contracts);

    // Under code 0 the flag carries a window number, which the manager keeps and gives back.
    fake->CallHost(nullptr, 0, 0, 777);
    EXPECT_EQ(autoCode.SecondWindow(), 777u);
    // Code 2 hands over the text as it is, with true. Code 3 takes the part before the first
    // comma, with false, so "m2501,豆粕2501" gives m2501. An empty first part hands over nothing,
    // which is why there are two entries and not three.
    fake->CallHostText(QStringLiteral("cu2501"), 2);
    fake->CallHostText(QStringLiteral("m2501,豆粕2501"), 3);
    fake->CallHostText(QStringLiteral(",nothing"), 3);
    ASSERT_EQ(host.entrustCodes.size(), 2u);
    EXPECT_EQ(host.entrustCodes[0], std::make_pair(QStringLiteral("cu2501"), true));
    EXPECT_EQ(host.entrustCodes[1], std::make_pair(QStringLiteral("m2501"), false));
    // Both counts are exact and cover the whole test, so a repeated hide or quick fill would fail
    // here.
    EXPECT_EQ(host.autoCodeHides, 1);
    EXPECT_EQ(host.quickFills, 1);
}

} // namespace
