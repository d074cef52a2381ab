/*
 * Runs the client and server condition libraries end to end against a recording host. Conditions
 * are typed into the library's own form, quotes, answers and pushes are fed in through the binding
 * object, and the outcome is read from the table cells, the state label and the requests the host
 * noted. Some input is handed over on a separate thread, so the tests run the event loop before
 * they read the form. Every test sets the operator's right and installs the library before
 * binding, and unbinds at its end while host and folder still exist.
 */
#include <cstring>
#include <thread>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "ConditionClient.h"
#include "ConditionServer.h"
#include "EventPump.h"
#include "GbkText.h"
#include "OutsideHostSupport.h"
#include "THqData.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

// The two stand-in condition libraries bound through their real exports, driven through
// their forms as a user would.
namespace {

THqData QuoteOf(const char* code, double last) {
    // Value-initialised, so every field not set below is zero.
    THqData quote{};
    std::strncpy(quote.ContractCode, code, sizeof quote.ContractCode);
    quote.CurrentPrice = last;
    return quote;
}

// A whole answer message of function 1004 as the kit delivers it.
std::string OrderAnswer(int returnCode, const std::string& body) {
    const auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
    message->PrepareRequest(0, 1004);
    message->TurnIntoAnswer();
    // Tag 7 carries the return code and tag 8 the row body; a refusal differs from a success only
    // in these two.
    message->ItemByTag(7)->SetItemInt(returnCode, 0);
    message->ItemByTag(8)->SetItemRaw(body.data(), static_cast<int>(body.size()));
    int length = 0;
    const void* bytes = message->PacketBytes(&length);
    // Copied with its explicit length, so zero bytes inside the packet survive and the result does
    // not depend on the message, which goes out of scope here.
    return std::string(static_cast<const char*>(bytes), length);
}

// Searches the whole tree below the window and gives null when no child has that name and type;
// the helpers below use the result unchecked.
template <class T> T* Child(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Fills the four edits by key clicks, picks the comparison by its index and presses submit. Index
// 0 is used below for a price rising to the trigger, index 1 for one falling to it.
void TypeCondition(QWidget& form, const char* code, const char* trigger, const char* price,
                   const char* amount, int comparison = 0) {
    for (auto [name, text] : {std::pair{"edtCode", code}, std::pair{"edtTriggerPrice", trigger},
                              std::pair{"edtPrice", price}, std::pair{"edtAmount", amount}}) {
        QLineEdit* edit = Child<QLineEdit>(form, name);
        // The form keeps its text between calls, so without this a second condition would be typed
        // onto the first.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    Child<QComboBox>(form, "cbbCondition")->setCurrentIndex(comparison);
    QTest::mouseClick(Child<QPushButton>(form, "btnSubmit"), Qt::LeftButton);
}

// A cell without an item reads as an empty string, so a missing row fails the comparison instead
// of crashing the test.
QString Cell(QWidget& form, int row, int column) {
    const QTableWidgetItem* item = Child<QTableWidget>(form, "grdConditions")->item(row, column);
    return item ? item->text() : QString();
}

constexpr int kStatusColumn = 8;

TEST(ConditionStandIns, ClientLibraryTriggersItsOrderOnAQuote) {
    ScratchProgramFolder folder;
    folder.Install(QString::fromLatin1(ConditionClient::FileName),
                   QString::fromLatin1(ConditionClient::FileName));
    RecordingOutsideHost host;
    host.operatorRecord.ClientConditionRight = 1;
    ConditionClient client(host, host, host, host, host, host);
    ASSERT_TRUE(client.LoadConditionPlugin());
    host.window.show();
    QWidget* form = Child<QWidget>(host.window, "frmClientCondition");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget()->objectName(), QStringLiteral("pnlCondition"));

    TypeCondition(*form, "cu2501", "75100", "75200", "1");
    EXPECT_EQ(host.subscribed, QStringList{"cu2501"});
    EXPECT_EQ(Cell(*form, 0, 0), QStringLiteral("C1"));
    EXPECT_EQ(Cell(*form, 0, kStatusColumn), QStringLiteral("等待触发"));

    // Quotes arrive from the kit's thread.
    const auto forward = [&](const THqData& quote) {
        std::thread kit(
            [&] { client.ForwardToConditionClient(&quote, sizeof quote, ConditionKind::Quote); });
        // Joined before the events are processed: the quote is borrowed by reference, and by then
        // whatever the call queued for this thread is waiting to be run.
        kit.join();
        QCoreApplication::processEvents();
    };
    // 75000 lies below the 75100 trigger, and the next quote lies above it but belongs to another
    // contract, so neither may send an order.
    forward(QuoteOf("cu2501", 75000));
    forward(QuoteOf("au2502", 80000));
    EXPECT_TRUE(host.requests.empty());
    forward(QuoteOf("cu2501", 75150));
    ASSERT_EQ(host.requests.size(), 1u);
    const auto& order = host.requests[0];
    EXPECT_EQ(order.functionNo, 1004);
    EXPECT_FALSE(order.synchronous);
    // The whole map is compared, so an extra field fails as well as a missing one. The price is
    // the 75200 typed into the form, not the trigger 75100 or the quoted 75150.
    const std::map<std::string, std::string> expected{
        {"fund_account", "80001"}, {"password", "111111"},     {"contract_code", "cu2501"},
        {"entrust_bs", "1"},       {"futures_direction", "1"}, {"futu_entrust_price", "75200"},
        {"entrust_amount", "1"},   {"hedge_type", "0"},        {"op_entrust_way", "7"}};
    EXPECT_EQ(order.fields, expected);
    EXPECT_EQ(Cell(*form, 0, kStatusColumn), QStringLiteral("已触发"));
    forward(QuoteOf("cu2501", 75300));
    EXPECT_EQ(host.requests.size(), 1u) << "a condition triggers once";

    const std::string answer = OrderAnswer(0, StandIn::PackRow({{"entrust_no", "1234"}}));
    client.ForwardToConditionClient(answer.data(), static_cast<int>(answer.size()),
                                    ConditionKind::Message);
    // The answer's effect on the row may come later, so the loop is pumped until the order number
    // shows; the exact text is checked afterwards.
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return Cell(*form, 0, kStatusColumn).contains(QStringLiteral("1234")); }));
    EXPECT_EQ(Cell(*form, 0, kStatusColumn), QStringLiteral("已委托，委托号：1234"));

    // A refused order says why in its row.
    TypeCondition(*form, "cu2501", "74000", "74000", "2", 1);
    // With comparison 1, 73990 is under the 74000 trigger and fires the second row. The first row
    // has already triggered and adds no request, hence two in total.
    forward(QuoteOf("cu2501", 73990));
    ASSERT_EQ(host.requests.size(), 2u);
    const std::string refusal =
        OrderAnswer(2, StandIn::PackRow({{"error_no", "-304"}, {"error_info", "可用资金不足"}}));
    client.ForwardToConditionClient(refusal.data(), static_cast<int>(refusal.size()),
                                    ConditionKind::Message);
    // Waits for the row to leave its triggered state instead of for the expected text, so a wrong
    // message shows up in the comparison below.
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return !Cell(*form, 1, kStatusColumn).startsWith(QStringLiteral("已触发")); }));
    EXPECT_EQ(Cell(*form, 1, kStatusColumn), QStringLiteral("委托失败：可用资金不足"));
    client.Unbind();
}

TEST(ConditionStandIns, ClientLibraryRefusesAConditionItCannotPlace) {
    ScratchProgramFolder folder;
    folder.Install(QString::fromLatin1(ConditionClient::FileName),
                   QString::fromLatin1(ConditionClient::FileName));
    RecordingOutsideHost host;
    host.operatorRecord.ClientConditionRight = 1;
    ConditionClient client(host, host, host, host, host, host);
    ASSERT_TRUE(client.LoadConditionPlugin());
    QWidget* form = Child<QWidget>(host.window, "frmClientCondition");
    // Each case spoils one field and keeps the others acceptable, so the label must name exactly
    // that field. A negative price and a fractional amount are refused like text that is no
    // number.
    const struct {
        const char* code;
        const char* trigger;
        const char* price;
        const char* amount;
        const char* message;
    } cases[] = {
        {"", "1", "1", "1", "请输入合约代码"},
        {"cu2501", "abc", "1", "1", "触发价格错误"},
        {"cu2501", "1", "-5", "1", "委托价格错误"},
        {"cu2501", "1", "1", "1.5", "委托数量错误"},
    };
    for (const auto& c : cases) {
        TypeCondition(*form, c.code, c.trigger, c.price, c.amount);
        EXPECT_EQ(Child<QLabel>(*form, "lblState")->text(), QString::fromUtf8(c.message));
    }
    // A refused condition leaves no trace: no row in the table and no quote subscription.
    EXPECT_EQ(Child<QTableWidget>(*form, "grdConditions")->rowCount(), 0);
    EXPECT_TRUE(host.subscribed.isEmpty());
    client.Unbind();
}

TEST(ConditionStandIns, ServerLibraryPlacesAConditionAndShowsItsPush) {
    ScratchProgramFolder folder;
    folder.Install(QString::fromLatin1(ConditionServer::FileName),
                   QString::fromLatin1(ConditionServer::FileName));
    RecordingOutsideHost host;
    host.operatorRecord.ServerConditionRight = 1;
    // Set before Start, because the 1092 query is already answered from here by the time the form
    // is first read. Any other function gets condition number 9, which the submit below shows in
    // its new row.
    host.answerFor = [](int functionNo) -> std::optional<IOutsideLink::Answer> {
        IOutsideLink::Answer answer;
        answer.functionNo = functionNo;
        if (functionNo == 1092)
            answer.body = StandIn::PackRow({{"condition_sys_no", "5"},
                                            {"contract_code", "m2501"},
                                            {"entrust_bs", "2"},
                                            {"futures_direction", "1"},
                                            {"condition_type", "2"},
                                            {"trigger_price", "3000"},
                                            {"futu_entrust_price", "2999"},
                                            {"entrust_amount", "3"},
                                            {"condition_status", "已提交"}});
        else
            answer.body = StandIn::PackRow({{"condition_sys_no", "9"}});
        return answer;
    };
    ConditionServer server(host, host, host, host, host);
    ASSERT_TRUE(server.Start(false));
    host.window.show();
    QWidget* form = Child<QWidget>(host.window, "frmServerCondition");
    ASSERT_NE(form, nullptr);
    ASSERT_NE(Child<QWidget>(host.window, "frmStopLoss"), nullptr);
    // Setup done listed the account's conditions.
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].functionNo, 1092);
    EXPECT_EQ(Cell(*form, 0, 0), QStringLiteral("5"));
    // The answer's entrust_bs of 2 is shown as the sell text, not as the raw digit.
    EXPECT_EQ(Cell(*form, 0, 2), QStringLiteral("卖出"));
    EXPECT_EQ(Cell(*form, 0, kStatusColumn), QStringLiteral("已提交"));

    TypeCondition(*form, "cu2501", "75100", "75200", "2");
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[1].functionNo, 1090);
    EXPECT_EQ(host.requests[1].fields["condition_type"], "1");
    EXPECT_EQ(host.requests[1].fields["trigger_price"], "75100");
    EXPECT_EQ(host.requests[1].fields["entrust_amount"], "2");
    EXPECT_EQ(host.requests[1].fields["fund_account"], "80001");
    EXPECT_EQ(Cell(*form, 1, 0), QStringLiteral("9"));
    EXPECT_EQ(Cell(*form, 1, 1), QStringLiteral("cu2501"));
    EXPECT_EQ(Child<QLabel>(*form, "lblState")->text(), QStringLiteral("条件单已提交，编号：9"));

    // The condition's push comes from the return worker's thread.
    std::string push(1036, '\0');
    // Three 32-bit integers fill the first 12 bytes; the 9 is the number of the condition
    // submitted above, so the push lands in row 1.
    const std::int32_t head[3] = {1, 1, 9};
    std::memcpy(push.data(), head, sizeof head);
    const std::string raw = GbkText::fromUtf8("状态=已触发;委托号=1005");
    // The text follows the header at byte 12 in GBK. Its terminator is not copied; the zero-filled
    // buffer already supplies it.
    std::memcpy(push.data() + 12, raw.data(), raw.size());
    std::thread worker([&] { server.ForwardConditionPush(push.data(), 1036); });
    worker.join();
    ASSERT_TRUE(
        pumpEventsUntil([&] { return Cell(*form, 1, kStatusColumn) != QStringLiteral("已提交"); }));
    EXPECT_EQ(Cell(*form, 1, kStatusColumn), QStringLiteral("已触发，委托号：1005"));
    ASSERT_FALSE(host.returnMessages.empty());
    EXPECT_EQ(host.returnMessages.back(),
              std::make_pair(1, QStringLiteral("条件单9：已触发，委托号：1005")));

    // A quote text fills the form; a dropped trade link stops submitting.
    server.Process(ConditionCode::QuoteText, "au2502;2;600.5;600.4;650;590;");
    // The text is split at semicolons: au2502 goes to the code, 2 selects entry 1 of the
    // zero-based buy/sell box, and 600.5 becomes the price.
    EXPECT_EQ(Child<QLineEdit>(*form, "edtCode")->text(), QStringLiteral("au2502"));
    EXPECT_EQ(Child<QComboBox>(*form, "cbbBS")->currentIndex(), 1);
    EXPECT_EQ(Child<QLineEdit>(*form, "edtPrice")->text(), QStringLiteral("600.5"));
    server.Process(ConditionCode::TradeLink, nullptr, 1);
    EXPECT_FALSE(Child<QPushButton>(*form, "btnSubmit")->isEnabled());
    server.Unbind();
}

} // namespace
