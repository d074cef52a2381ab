/*
 * Drives the entrust plug-in as its host does: the library is loaded, its four exports are
 * resolved by name, and the window is operated with real clicks and keys. Requests leave through
 * the registered SendCall and are recorded; answers and commands go in through the deal export.
 * Answers are queued and take effect only when the UI thread runs its events, so tests pump events
 * before they look at the controls. The cases cover loading and unloading, orders, late answers
 * and the interface language.
 */
#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AnswerPacket.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "DefaultAmountTable.h"
#include "DynamicLibrary.h"
#include "EventPump.h"
#include "FixedText.h"
#include "IniFile.h"
#include "LanguageLibraryScope.h"
#include "LanguageSwitch.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "PluginUserInfo.h"
#include "PriceLinkQuote.h"
#include "ProgramLanguage.h"
#include "RecordingHost.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TDLLInitParam.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

// The rights field stays empty, because the braces zero whatever is not written.
TradingCodeEntry Code(const char* exchange, const char* code) {
    TradingCodeEntry entry{};
    FixedText::write(entry.exchange, exchange);
    FixedText::write(entry.futuresAccount, code);
    return entry;
}

// c_mervit.so loaded from the program folder through its four exports, as the host
// loads it, with a host that records what the plug-in asks.
class PluginExports : public ::testing::Test {
protected:
    // The folder, the settings and the records are complete before any window is loaded. The
    // window itself is left to Open, so a test can first add files or change the language.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("80001"));
        IniFile trade(QDir(folder.path()).filePath(QStringLiteral("80001/MyTrade.ini")));
        trade.writeBool(QStringLiteral("Param"), QStringLiteral("UseHexlune"), true);
        trade.writeBool(QStringLiteral("Param"), QStringLiteral("ConfirmEntrust"), false);
        ASSERT_TRUE(library.load(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_mervit.so")))
            << library.errorText().toStdString();
        // The exports are found by name at run time; a missing one would be null, which the
        // assertion below catches before the first call.
        load = library.function<LoadDLLModuleFunc>(kLoadDLLModuleExport);
        unload = library.function<UnLoadDLLModuleFunc>(kUnLoadDLLModuleExport);
        reg = library.function<RegSendCallFunc>(kRegSendCallExport);
        deal = library.function<DllModuleDealFunc>(kDllModuleDealExport);
        ASSERT_TRUE(load && unload && reg && deal);
        FixedText::write(user.fundAccount, "80001");
        FixedText::write(user.password, "111111");
        FixedText::write(user.opStation, "PEER01;0A0B0C0D0E0F");
        FixedText::write(init.check_field, "CHK");
        codes = {Code("F2", "DL80001")};
        contracts = {QStringLiteral("F2,m2501,豆粕2501,10,1,1,1000,8%,1,0")};
        // Only the addresses go into the record; the lists are members so that they last as long
        // as the plug-in may read them.
        init.TradingCodes = &codes;
        init.ContractList = &contracts;
        panel.resize(210, 560);
        // Synchronous contract checks are answered inside the call, as the host does,
        // unless the test holds them back; the price link's quote has a bid of 3080 and
        // an ask of 3088.
        host.answer = [this](void* data, std::intptr_t length, std::int32_t code,
                             std::intptr_t flag) {
            // The size is checked first, since the data is about to be written as a whole quote
            // record.
            if (code == PluginService::QuoteOfContract &&
                length >= static_cast<std::intptr_t>(sizeof(PriceLinkQuote))) {
                auto* quote = static_cast<PriceLinkQuote*>(data);
                FixedText::write(quote->CurrentPrice, "3085");
                FixedText::write(quote->BuyPrice1, "3080");
                FixedText::write(quote->SellPrice1, "3088");
                FixedText::write(quote->DownLimitPrice, "2800");
                FixedText::write(quote->UpLimitPrice, "3200");
            }
            // The answer re-enters the plug-in through deal while its own request is still
            // running. The recording host has stored the call and released its lock by then, so
            // further calls made from inside are recorded too.
            if (code == 1002 && flag == 0) {
                std::string answer = AnswerBytes({{"contract_code", "m2501"},
                                                  {"futu_exch_type", checkExchange},
                                                  {"futu_price_step", "1"},
                                                  {"uplimited_price", "3200"},
                                                  {"downlimited_price", "2800"},
                                                  {"futu_last_price", "3000"},
                                                  {"enable_balance", "973093"},
                                                  {"buy_amount", "2"},
                                                  {"sale_amount", "0"}});
                // Held answers are kept as whole packets, and the test hands them over later at a
                // moment of its choice.
                if (holdChecks)
                    heldChecks.push_back(answer);
                else
                    deal(answer.data(), static_cast<std::intptr_t>(answer.size()), 1002, 0);
            }
        };
        ASSERT_TRUE(reg(&RecordingHost::SendCall, &host));
        // A writable array, because deal takes its data as a non-const pointer. The length is 0,
        // so the text is marked only by its terminating zero.
        char channel[] = "7";
        deal(channel, 0, PluginCommand::OrderChannel, 0);
    }
    void TearDown() override {
        // Unloads while the host can still answer, and only then drops the callback that captures
        // this fixture. A test may have unloaded already, since a repeated unload does nothing.
        unload();
        host.answer = nullptr;
    }

    // Returns the window's number, or 0 if none was made. The panel is shown and made active
    // because the simulated keys and the focus changes depend on it.
    std::uint64_t Open() {
        const std::uint64_t window = load(&panel, kModuleCommEntrust, &user, &init);
        if (window != 0) {
            panel.show();
            QApplication::setActiveWindow(&panel);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
        }
        return window;
    }
    void Command(std::int32_t code, const char* text = nullptr, std::intptr_t flag = 0) {
        QByteArray bytes(text ? text : "");
        // Without a text a null pointer is passed, so a command with no data differs from one with
        // an empty text.
        deal(text ? bytes.data() : nullptr, bytes.size(), code, flag);
    }
    template <class T> T* Control(const char* name) {
        // Searches the panel by object name, so the result is null while no plug-in window exists.
        // Pointers from before an unload must not be used afterwards.
        return panel.findChild<T*>(QLatin1String(name));
    }
    // Answers queued after everything the plug-in has queued so far are handled once an
    // order answer queued now has shown its message.
    void DrainAnswers(const char* entrustNo) {
        // The count is compared, not just tested for zero, as earlier orders may have left
        // messages behind.
        const std::size_t before = host.CallsOf(PluginService::PluginMessage).size();
        std::string answer = AnswerBytes({{"entrust_no", entrustNo}});
        deal(answer.data(), static_cast<std::intptr_t>(answer.size()), 1055, 0);
        ASSERT_TRUE(pumpEventsUntil(
            [&] { return host.CallsOf(PluginService::PluginMessage).size() > before; }));
    }
    // A user's typing: a click into the edit, its text selected and replaced by keys.
    void TypeInto(const char* name, const QString& text) {
        auto* edit = Control<QLineEdit>(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        // End first, so that Shift with Home selects the whole text and the first key typed
        // replaces it.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(edit, text);
    }
    // The code typed into its box and left by Tab, which asks for its check.
    void TypeCode(const QString& code) {
        auto* box = Control<QComboBox>("cbbEntrustCode");
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    DynamicLibrary library;
    LoadDLLModuleFunc load = nullptr;
    UnLoadDLLModuleFunc unload = nullptr;
    RegSendCallFunc reg = nullptr;
    DllModuleDealFunc deal = nullptr;
    RecordingHost host;
    PluginUserInfo user{};
    TDLLInitParam init{};
    PluginTradingCodeList codes;
    QStringList contracts;
    // Declared after the library and so destroyed before it: widgets made by the plug-in must not
    // outlive the code they run.
    QWidget panel;
    // Read at each contract check, so a test can switch it on in the middle of its course.
    bool holdChecks = false;
    std::vector<std::string> heldChecks;
    // The exchange the contract check answers with.
    std::string checkExchange = "F2";
};

TEST_F(PluginExports, TheWindowIsMadeOnceAndOnlyForItsOwnModuleName) {
    // A different spelling and the name of another module both give 0, and neither blocks the
    // proper load that follows.
    EXPECT_EQ(load(&panel, "commentrust", &user, &init), 0u);
    EXPECT_EQ(load(&panel, kModuleCombineEntrust, &user, &init), 0u);
    const std::uint64_t window = Open();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(WindowMessages::exists(window));
    EXPECT_EQ(load(&panel, kModuleCommEntrust, &user, &init), 0u) << "one window only";
    auto* form = panel.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->geometry(), QRect(0, 0, 210, 560)) << "docked at 0,0 in the panel's size";
    panel.resize(230, 600);
    // The command makes the window take the panel's current size, here after the panel was resized
    // to 230 by 600.
    Command(PluginCommand::FitParent);
    EXPECT_EQ(form->size(), QSize(230, 600));
    EXPECT_EQ(unload(), 0);
    EXPECT_FALSE(WindowMessages::exists(window));
    EXPECT_EQ(unload(), 0) << "a second unload does nothing";
}

TEST_F(PluginExports, AQuoteFillsTheEntryAndAnswersComeBackThroughTheThread) {
    ASSERT_NE(Open(), 0u);
    // The third field is the price that ends up in the price box: 3001 is expected there, although
    // the check's answer names 3000 as the last price.
    Command(PluginCommand::FillQuote, "m2501;1;3001;3000;3200;2800;");
    auto checks = host.CallsOf(1002);
    ASSERT_FALSE(checks.empty());
    // The literal is split because a hex escape takes all hex digits that follow it: written in
    // one piece, the 7 would become part of the escape instead of the channel. The byte 1 on each
    // side makes sure that a whole field equal to 7 is found.
    EXPECT_NE(checks.back().bytes.indexOf("\x01"
                                          "7\x01"),
              -1)
        << "the order channel is sent";
    // The check's answer is handled once the UI thread runs its queue.
    ASSERT_TRUE(
        pumpEventsUntil([&] { return !host.CallsOf(PluginService::MessageLineSuccess).empty(); }));
    EXPECT_EQ(Control<QComboBox>("cbbFutuAccount")->currentText(), QStringLiteral("DL80001"));
    EXPECT_EQ(Control<QLineEdit>("edtEntrustPrice")->text(), QStringLiteral("3001"));

    char channel[] = "5";
    deal(channel, 0, PluginCommand::OrderChannel, 0);
    Command(PluginCommand::FillQuote, "m2501;2;2999;3000;3200;2800;");
    checks = host.CallsOf(1002);
    EXPECT_NE(checks.back().bytes.indexOf("\x01"
                                          "5\x01"),
              -1)
        << "a new channel for later requests";

    // An answer from the host's link thread is only queued there.
    const std::string accepted = AnswerBytes({{"entrust_no", "1009"}});
    std::thread link([&] {
        std::string copy = accepted;
        deal(copy.data(), static_cast<std::intptr_t>(copy.size()), 1055, 0);
    });
    // The thread's local buffer is gone by now, so the message below can only come from data the
    // plug-in kept for itself.
    link.join();
    ASSERT_TRUE(
        pumpEventsUntil([&] { return !host.CallsOf(PluginService::PluginMessage).empty(); }));
    // The first 15 characters stand before the message proper and are left out of the comparison.
    EXPECT_EQ(host.CallsOf(PluginService::PluginMessage).back().Text().mid(15),
              QStringLiteral("通用委托下单成功！委托号:1009"));
    EXPECT_EQ(host.CallsOf(PluginService::RefreshTradePage).size(), 1u);
}

TEST_F(PluginExports, ATradeLinkDownRefusesTheOrderUntilItIsBack) {
    ASSERT_NE(Open(), 0u);
    Command(PluginCommand::FillQuote, "m2501;1;3001;3000;3200;2800;");
    ASSERT_TRUE(
        pumpEventsUntil([&] { return !host.CallsOf(PluginService::MessageLineSuccess).empty(); }));
    auto* lots = Control<QLineEdit>("edtEntrustAmount");
    lots->setText(QStringLiteral("1"));
    // The state travels in the flag, 0 for down and 1 for up, with no data.
    deal(nullptr, 0, PluginCommand::TradeLinkState, 0);
    QTest::mouseClick(Control<QPushButton>("btnEntrust"), Qt::LeftButton);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
    EXPECT_TRUE(host.CallsOf(1055).empty());
    deal(nullptr, 0, PluginCommand::TradeLinkState, 1);
    // The same click works without new input, so the refused order must have left the entries in
    // place.
    QTest::mouseClick(Control<QPushButton>("btnEntrust"), Qt::LeftButton);
    EXPECT_EQ(host.CallsOf(1055).size(), 1u);
}

TEST_F(PluginExports, TheShortcutListsArriveByMessage) {
    const std::uint64_t window = Open();
    ASSERT_NE(window, 0u);
    // Entry 3 is the only one filled, and it is the one the key 3 must bring up in the code box.
    QStringList shortcuts(36);
    shortcuts[3] = QStringLiteral("m2501");
    const QStringList quick(36);
    // The message carries just the addresses of the two lists. Both are locals, so the message has
    // to be handled by processEvents before the test returns.
    WindowMessages::post(window, MsgPluginShortcutLists, reinterpret_cast<qintptr>(&shortcuts),
                         reinterpret_cast<qintptr>(&quick));
    QCoreApplication::processEvents();
    auto* code = Control<QComboBox>("cbbEntrustCode");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("3"));
    EXPECT_EQ(code->currentText(), QStringLiteral("m2501"));
}

TEST_F(PluginExports, NothingIsQueuedWithoutDataOrWindow) {
    // Before any window: an answer is dropped, a command does nothing.
    const std::string answer = AnswerBytes({{"entrust_no", "1"}});
    std::string copy = answer;
    // True is returned even though the answer is dropped for want of a window, so the result does
    // not say that anything was queued.
    EXPECT_TRUE(deal(copy.data(), static_cast<std::intptr_t>(copy.size()), 1055, 0));
    Command(PluginCommand::ClearOrRefresh);
    ASSERT_NE(Open(), 0u);
    // A length without data must not be queued, as there would be nothing to read at that address.
    EXPECT_TRUE(deal(nullptr, 40, 1055, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.CallsOf(PluginService::PluginMessage).empty());
}

TEST_F(PluginExports, UnloadingWhileAnswersArriveIsSafe) {
    ASSERT_NE(Open(), 0u);
    std::atomic<bool> running{true};
    std::atomic<int> sent{0};
    // Keeps sending without a pause, so that the unload below falls between or into calls from
    // another thread.
    std::thread link([&] {
        std::string answer = AnswerBytes({{"entrust_no", "1"}});
        while (running.load()) {
            deal(answer.data(), static_cast<std::intptr_t>(answer.size()), 1055, 0);
            ++sent;
        }
    });
    ASSERT_TRUE(pumpEventsUntil([&] { return sent.load() > 200; }));
    EXPECT_EQ(unload(), 0);
    // Counted again after the unload, so that the next 200 answers are known to arrive with no
    // window left.
    const int before = sent.load();
    ASSERT_TRUE(pumpEventsUntil([&] { return sent.load() > before + 200; }));
    running.store(false);
    link.join();
    // Runs whatever was queued before the unload, now that its window is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("frmCommTrade")), nullptr);
}

// The first order of a fresh window goes out at the price and lots the user typed,
// whether or not the contract has a price-link row, and nothing refills the price box
// once it is sent.
class FirstOrder : public PluginExports, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstOrder, LeavesAsTypedAndLeavesThePriceBoxEmpty) {
    if (GetParam()) {
        // The table is saved before the window opens. With this row the contract has a price link,
        // whose quotes the host fills with 3080 and 3088.
        ASSERT_TRUE(DefaultAmountTable::Save(
            QDir(folder.path()).filePath(QStringLiteral("80001/DefaultAmount.csv")),
            {DefaultAmountTable::BuildRow(QStringLiteral("m2501"), QStringLiteral("4"),
                                          QStringLiteral("4"), QStringLiteral("0"),
                                          QStringLiteral("0"), QStringLiteral("1"))}));
    }
    ASSERT_NE(Open(), 0u);
    TypeCode(QStringLiteral("m2501"));
    ASSERT_TRUE(
        pumpEventsUntil([&] { return !host.CallsOf(PluginService::MessageLineSuccess).empty(); }));
    // 3010 equals none of the prices the host supplies, so an order with a replaced price could
    // not pass for the typed one.
    TypeInto("edtEntrustPrice", QStringLiteral("3010"));
    TypeInto("edtEntrustAmount", QStringLiteral("1"));
    // Taken right before the click, so that only checks caused by sending the order would raise
    // the count.
    const std::size_t checksBefore = host.CallsOf(1002).size();
    QTest::mouseClick(Control<QPushButton>("btnEntrust"), Qt::LeftButton);

    const auto orders = host.CallsOf(1055);
    ASSERT_EQ(orders.size(), 1u);
    // The packet is unpacked into names and values, and at throws if a field was not sent. The
    // typed 3010 goes out with three decimals as 3010.000.
    const auto fields = PacketFields(orders[0].bytes);
    EXPECT_EQ(fields.at("contract_code"), "m2501");
    EXPECT_EQ(fields.at("entrust_bs"), "1");
    EXPECT_EQ(fields.at("futures_direction"), "1");
    EXPECT_EQ(fields.at("futu_entrust_price"), "3010.000");
    EXPECT_EQ(fields.at("entrust_amount"), "1");
    EXPECT_EQ(host.CallsOf(1002).size(), checksBefore) << "no check asked while sending";
    // Boxes are looked at only after the queue has been worked off, or a late refill would go
    // unnoticed.
    DrainAnswers("1001");
    EXPECT_TRUE(Control<QLineEdit>("edtEntrustPrice")->text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>("edtEntrustAmount")->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PriceLinkRow, FirstOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs by what the flag means, so a failure shows
                             // whether the price-link row was there.
                             return std::string(info.param ? "WithRow" : "WithoutRow");
                         });

TEST_F(PluginExports, ACheckAnsweredAfterTheOrderLeftPutsNoPriceInTheBox) {
    ASSERT_NE(Open(), 0u);
    TypeCode(QStringLiteral("m2501"));
    ASSERT_TRUE(
        pumpEventsUntil([&] { return !host.CallsOf(PluginService::MessageLineSuccess).empty(); }));
    // The code box is entered and left once more; its check is answered only after the
    // order has gone out.
    holdChecks = true;
    // Clicking into the code box and then into the price box leaves the code box, which asks for a
    // second check. That one is held back, as the count of 1 below confirms.
    QTest::mouseClick(Control<QComboBox>("cbbEntrustCode")->lineEdit(), Qt::LeftButton);
    TypeInto("edtEntrustPrice", QStringLiteral("3010"));
    TypeInto("edtEntrustAmount", QStringLiteral("1"));
    ASSERT_EQ(heldChecks.size(), 1u);
    QTest::mouseClick(Control<QPushButton>("btnEntrust"), Qt::LeftButton);
    ASSERT_EQ(host.CallsOf(1055).size(), 1u);
    // The answer now arrives for an order already sent. DrainAnswers queues its own answer behind
    // it, so this one has been handled before the price box is read.
    for (std::string& answer : heldChecks)
        deal(answer.data(), static_cast<std::intptr_t>(answer.size()), 1002, 0);
    DrainAnswers("1001");
    EXPECT_TRUE(Control<QLineEdit>("edtEntrustPrice")->text().isEmpty());
    // The next lots and click send nothing the user has not seen.
    TypeInto("edtEntrustAmount", QStringLiteral("1"));
    // Lots are filled in but the price box is empty, so the click must end with the request for a
    // price and the order count stays at 1.
    QTest::mouseClick(Control<QPushButton>("btnEntrust"), Qt::LeftButton);
    EXPECT_EQ(host.CallsOf(1055).size(), 1u);
    EXPECT_EQ(host.CallsOf(PluginService::MessageLineError).back().Text(),
              QStringLiteral("请输入委托价格！"));
}

// The program switched its language and started again in this process: the plug-in's
// library stayed mapped with the first window's language, and its next window must speak
// the language the program now runs in.
TEST_F(PluginExports, TheWindowLoadedAfterALanguageSwitchSpeaksTheNewLanguage) {
    writeClientLanguage(folder.path(), 2052);
    ASSERT_TRUE(linkEnglishLibrary(folder.path()));
    const LanguageLibraryScope language;
    // Looks the label up on each call, since the first window's label is deleted with that window.
    // A missing or hidden label gives an empty text, which matches neither caption.
    const auto codeCaption = [this] {
        auto* label = Control<QLabel>("lblEntrustCode");
        return label && label->isVisible() ? label->text() : QString();
    };
    ASSERT_NE(Open(), 0u);
    EXPECT_EQ(codeCaption(), QStringLiteral("合约代码"));

    // The program's road: asked, its window closed (which unloads the plug-in), the
    // language stored, the program started again and its language read before any window.
    ASSERT_EQ(switchToEnglishAndRestart([this] { unload(); }), 1);
    // Shows only that the program's side has switched; the caption of the next window shows it for
    // the plug-in.
    ASSERT_TRUE(TranslationEnabled());

    ASSERT_NE(Open(), 0u);
    EXPECT_EQ(codeCaption(), QStringLiteral("Contract"));
}

// The condition box is filled only once the typed contract's exchange is known; in English
// each item keeps its code and the exchange's abbreviation and reads its term in English.
struct ConditionCase {
    // Serves both as the exchange that the check answers with and as the name of the test run.
    const char* exchange;
    std::vector<const char*> items;
};

class ConditionTerms : public PluginExports, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTerms, ReadInEnglishOnceTheContractIsTyped) {
    writeClientLanguage(folder.path(), 1033);
    ASSERT_TRUE(linkEnglishLibrary(folder.path()));
    // The setting and the library file have to be in place before this is created, because
    // translation is expected to be on right after it.
    const LanguageLibraryScope language;
    ASSERT_TRUE(TranslationEnabled());
    // Set before the code is typed, as the host reads it when it answers. The contract stays
    // m2501, listed under F2, so in the F1 run the items follow the exchange of the answer and not
    // that of the list.
    checkExchange = GetParam().exchange;
    ASSERT_NE(Open(), 0u);
    auto* box = Control<QComboBox>("cbbEntrustCondition");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 0) << "nothing to choose before a contract";
    TypeCode(QStringLiteral("m2501"));
    ASSERT_TRUE(
        pumpEventsUntil([&] { return !host.CallsOf(PluginService::MessageLineSuccess).empty(); }));
    ASSERT_TRUE(box->isVisible());
    // The user opens the box by its arrow and reads the list that drops down.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    ASSERT_TRUE(pumpEventsUntil([&] { return box->view()->isVisible(); }));
    QStringList shown;
    // Read from the view that dropped down, so the test sees the rows as they are offered to the
    // user.
    const QAbstractItemModel* model = box->view()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, box->modelColumn()).data().toString();
    // Closes the list before the comparison, so that no open popup takes the input of whatever
    // follows.
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QStringList expected;
    for (const char* item : GetParam().items)
        expected << QString::fromUtf8(item);
    // Joined into one text, the comparison covers number, order and wording at once, and a failure
    // prints the full list.
    EXPECT_EQ(shown.join(u'|').toStdString(), expected.join(u'|').toStdString());
}

// The hint box under the entry, after a typed contract's check, reads as lines of the
// interface language: a label, its colon as the language writes it, and the value.
class QuoteHintLanguages : public PluginExports, public ::testing::WithParamInterface<int> {};

TEST_P(QuoteHintLanguages, TheCheckedContractsLinesRead) {
    writeClientLanguage(folder.path(), GetParam());
    // The English library is present in the Chinese run as well, so there the language number
    // alone must keep the lines in Chinese.
    ASSERT_TRUE(linkEnglishLibrary(folder.path()));
    const LanguageLibraryScope language;
    ASSERT_NE(Open(), 0u);
    TypeCode(QStringLiteral("m2501"));
    auto* hint = Control<QPlainTextEdit>("mmoHint");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(pumpEventsUntil([&] { return !hint->toPlainText().isEmpty(); }));
    EXPECT_TRUE(hint->isVisible());
    // The values come from the host's answer: enable_balance 973093 is shown as 973,093.00,
    // buy_amount 2 and sale_amount 0 as 2/0, and the limits as 3200 and 2800. English puts a blank
    // after the colon and Chinese does not. Carriage returns are removed, so only the line feeds
    // count as line ends.
    EXPECT_EQ(hint->toPlainText().remove(QLatin1Char('\r')).toStdString(),
              GetParam() == 1033 ? "Available: 973,093.00\nLong/Short: 2/0\n"
                                   "Up limit: 3200\nDown limit: 2800"
                                 : "可用金:973,093.00\n买持/卖持:2/0\n涨停价:3200\n跌停价:2800");
}

INSTANTIATE_TEST_SUITE_P(Languages, QuoteHintLanguages, ::testing::Values(2052, 1033));

INSTANTIATE_TEST_SUITE_P(
    Exchanges, ConditionTerms,
    ::testing::Values(ConditionCase{"F2", {"0 None", "1 FOK Fill or kill", "2 FAK Fill and kill"}},
                      ConditionCase{"F1",
                                    {"2 IOC Fill and kill", "3 GFD Good for day",
                                     "4 GTC Good till cancelled", "5 GTD Good till date"}}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) {
        // The exchange code is used as the run's name, so each exchange may appear only once in
        // the list above.
        return std::string(info.param.exchange);
    });

} // namespace
