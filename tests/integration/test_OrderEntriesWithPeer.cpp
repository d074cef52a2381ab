#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "AgentPositionSteps.h"
#include "AgentVerifySteps.h"
#include "EntrustPlugins.h"
#include "FollowUpOrders.h"
#include "GridCheckBoxClick.h"
#include "IniFile.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MiniWindows.h"
#include "OrderFateWatch.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TBatchOrder.h"
#include "TfrmHoldDone.h"
#include "TfrmLockHold.h"
#include "TfrmMain.h"
#include "TfrmMiniEntrust.h"
#include "TfrmModiPrice.h"
#include "TfrmQueryBill.h"
#include "TradeCardManager.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "WholeInSight.h"

// Every road by which an order leaves the main window, driven through its real widgets
// the way a user goes it, then checked at the peer: what arrived there and what it
// booked is what the user typed or confirmed (or what the road's own rule makes of it),
// each order exactly once, and nothing else. The roads on which the program sends an
// order on its own go again with the peer failing on that order: the user is told its
// fate and what it was for, and it is never sent again. The rows of one account share
// one logged-in window; each row leaves no order open behind it.
namespace {

using namespace std::chrono_literals;

// Requests that place, replace or cancel orders.
const std::set<int> kOrderFunctions = {1004, 1005, 1026, 1027, 1055, 1059, 1062};

// One request a road must have sent, in the order sent. A price is compared as a
// number; an empty text is not compared.
struct Sent {
    // Whether the account's book holds the order once the peer took it.
    enum Booking { Booked, MayBook, NotBooked };

    int function = 1004;
    std::string code;
    std::string bs;
    std::string kp;
    std::string price;
    std::string lots;
    std::string entrustNo; // a cancel's
    std::map<std::string, std::string> more;
    Booking booking = Booked;
};

Sent Placed(std::string code, std::string bs, std::string kp, std::string price, std::string lots) {
    return {
        1004, std::move(code), std::move(bs), std::move(kp), std::move(price), std::move(lots), {},
        {}};
}

Sent Cancel(int entrustNo) {
    Sent cancel;
    cancel.function = 1005;
    cancel.entrustNo = std::to_string(entrustNo);
    cancel.booking = Sent::NotBooked;
    return cancel;
}

std::string RequestField(const TestPeer::Request& request, const char* name) {
    const auto found = request.fields.find(name);
    return found == request.fields.end() ? std::string("<none>") : found->second;
}

bool SamePrice(const std::string& sent, const std::string& expected) {
    try {
        return std::stod(sent) == std::stod(expected);
    } catch (const std::exception&) {
        return false;
    }
}

std::string Describe(const TestPeer::Request& request) {
    std::string text = std::to_string(request.functionNo);
    for (const char* name : {"contract_code", "entrust_bs", "futures_direction",
                             "futu_entrust_price", "entrust_amount", "entrust_no"})
        if (request.fields.count(name))
            text += std::string(" ") + name + "=" + request.fields.at(name);
    return text;
}

// A click that gives a field the focus, as the user's click does, and its text
// selected, so that typing replaces it.
void ClickInto(QWidget* field) {
    QApplication::setActiveWindow(field->window());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

void TypeInto(QWidget* field, const QString& text) {
    ClickInto(field);
    QWidget* target = field;
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        target = box->lineEdit();
    QTest::keyClicks(target, text);
}

// An item of a drop-down list picked with the mouse: the list opened, the item clicked.
void ChooseByMouse(QComboBox* box, int index) {
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    pumpEventsUntil([&] { return view->isVisible(); });
    const QRect item = view->visualRect(view->model()->index(index, box->modelColumn()));
    // A release too soon after the list opened keeps it open, as on a desktop: the user
    // clicks again.
    pumpEventsUntil([&] {
        if (view->isVisible())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        return !view->isVisible();
    });
}

void ClickTab(QTabWidget* tabs, QWidget* page) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
}

QPoint CellCentre(StringGrid& grid, int row, int column) {
    const QModelIndex index = grid.model()->index(row - 1, column);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}

void ClickCell(StringGrid& grid, int row, int column = 0) {
    QApplication::setActiveWindow(grid.window());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, column));
}

// A pop-up menu's item clicked after a right click on the grid's cell.
bool MenuItemOnCell(StringGrid& grid, int row, int column, QMenu* menu, const char* item) {
    const QPoint at = CellCentre(grid, row, column);
    QApplication::setActiveWindow(grid.window());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
    if (!menu || !pumpEventsUntil([&] { return menu->isVisible(); }))
        return false;
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
    if (!action || !action->isVisible())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return true;
}

QString CellText(const StringGrid& grid, const char* column, int row) {
    return grid.cell(grid.columnByName(QString::fromLatin1(column)), row).trimmed();
}

// The demo account's window, logged in once for every row that runs in this process:
// the entrust plug-ins, the trade card and the batch library in the program folder, the
// day's bill confirmed so that opening orders pass.
class SharedWindow : public PeerLogin {
public:
    bool Start(const QString& account, const QString& password) {
        if (!StartPeer())
            return false;
        for (const char* name :
             {"c_mervit.so", "c_sorbane.so", TradeCardManager::FileName, TBatchOrder::FileName})
            if (!QFile::copy(
                    QDir(QStringLiteral(VELONTRA_PROGRAM_DIR)).filePath(QString::fromLatin1(name)),
                    inProgram(QString::fromLatin1(name))))
                return false;
        boxes->setDefaultAnswer(MessageResult::Yes);
        window = std::make_unique<TfrmMain>();
        if (!LogInAndStartUp(*window, account, password))
            return false;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        return account != QLatin1String("80001") || ConfirmBill();
    }
    void Stop() {
        // The window says goodbye to the peer while the peer still listens.
        window.reset();
        StopPeer();
    }

    bool ConfirmBill() { return ConfirmLoginBill(*window); }

    std::unique_ptr<TfrmMain> window;
};

class OrderEntriesWithPeer;

struct Road {
    const char* name;
    // Drives the widgets and gives what must have reached the peer.
    std::vector<Sent> (OrderEntriesWithPeer::*drive)();
    // The account whose window the road runs in: the demo account, or the demo agent.
    const char* account = "80001";
    // The requests may reach the peer in any order (the members of an agent's group).
    bool anyOrder = false;
    // A road on which the program sends an order on its own: what the user is told it is
    // for, its function and how many such orders it sends.
    const char* purpose = nullptr;
    int followUp = 1004;
    int followUps = 1;
    // How the peer fails on that order, in the table of faults.
    enum Fault { NoFault, DropOnOrder, SwallowOrder } fault = NoFault;
};

std::ostream& operator<<(std::ostream& out, const Road& road) {
    return out << road.name;
}

class OrderEntriesWithPeer : public ::testing::TestWithParam<Road> {
public:
    static void TearDownTestSuite() { StopShared(); }

protected:
    static void StopShared() {
        if (shared)
            shared->Stop();
        delete shared;
        shared = nullptr;
    }
    // The account's window, started at its first row in this process.
    static bool Share(const QString& account) {
        if (shared && sharedAccount == account)
            return true;
        StopShared();
        shared = new SharedWindow;
        sharedAccount = account;
        const QString password =
            account == QLatin1String("80008") ? QStringLiteral("888888") : QStringLiteral("111111");
        if (shared->Start(account, password))
            return true;
        ADD_FAILURE() << "the window of " << account.toStdString()
                      << " did not start: " << shared->Diagnosis();
        StopShared();
        return false;
    }

    void SetUp() override {
        ASSERT_TRUE(Share(QString::fromLatin1(GetParam().account)));
        // Whatever an earlier row left open is gone, so that its lots are free again.
        for (const char* account : {"80001", "80002", "80003"})
            peer().Orders().Answer(1059, account, {});
        peer().Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer().SetMarketPrice("m2501", 3100));
        ASSERT_TRUE(peer().SetMarketPrice("i2501", 820.5));
        if (sharedAccount == QLatin1String("80001"))
            BackToTheBuiltInPanel();
        mark_ = peer().Received().size();
        for (const auto& entrust : peer().Orders().Entrusts("80001"))
            booked_.insert(entrust.entrustNo);
    }
    void TearDown() override {
        if (!shared)
            return;
        if (GetParam().fault != Road::NoFault) {
            peer().SetFaults({});
            window().SetOrderAnswerTimeout(OrderFateWatch::kAnswerTimeoutMs);
            EXPECT_TRUE(pumpEventsUntil([] { return window().Links().IsLinkUp(0); }));
        }
        for (const auto& [key, value] : restore_)
            WriteParam(key.c_str(), value);
        if (!restore_.empty())
            window().LoadTradeSettings();
        window().FollowUps().Clear();
    }

    static TestPeer& peer() { return *shared->peer; }
    static TfrmMain& window() { return *shared->window; }
    static OrderPanel& panel() { return *window().EntrustPanel(); }

    // A [Param] setting of the account for this row, as the entrust settings dialog
    // leaves it; the row's end puts the old value back.
    void SetTradeParam(const char* key, int value) {
        const QString ini = window().Session().AccountFolder() + QStringLiteral("MyTrade.ini");
        IniFile file(ini);
        if (!restore_.count(key))
            restore_[key] =
                file.readInteger(QStringLiteral("Param"), QString::fromLatin1(key), -999);
        file.writeInteger(QStringLiteral("Param"), QString::fromLatin1(key), value);
        window().LoadTradeSettings();
    }
    void WriteParam(const char* key, int value) {
        IniFile file(window().Session().AccountFolder() + QStringLiteral("MyTrade.ini"));
        if (value == -999)
            file.deleteKey(QStringLiteral("Param"), QString::fromLatin1(key));
        else
            file.writeInteger(QStringLiteral("Param"), QString::fromLatin1(key), value);
    }

    void BackToTheBuiltInPanel() {
        if (window().EntrustModules().GeneralEntrustLoaded()) {
            ASSERT_TRUE(ChooseMenuItem(window(), "NNormalEntrust"));
        }
        ASSERT_FALSE(window().EntrustModules().GeneralEntrustLoaded());
        ASSERT_TRUE(panel().isVisible());
        QTest::mouseClick(panel().btnCancel, Qt::LeftButton);
    }

    std::vector<TestPeer::Request> OrderRequests() const {
        std::vector<TestPeer::Request> picked;
        const std::vector<TestPeer::Request> received = peer().Received();
        for (std::size_t i = mark_; i < received.size(); ++i)
            if (!received[i].pushLink && kOrderFunctions.count(received[i].functionNo))
                picked.push_back(received[i]);
        return picked;
    }
    std::vector<PeerOrderBook::Entrust> NewEntrusts() const {
        std::vector<PeerOrderBook::Entrust> fresh;
        for (const auto& entrust : peer().Orders().Entrusts("80001"))
            if (!booked_.count(entrust.entrustNo))
                fresh.push_back(entrust);
        return fresh;
    }
    int LastEntrustNo() const {
        const auto book = peer().Orders().Entrusts("80001");
        return book.empty() ? 0 : book.back().entrustNo;
    }

    // Until the road is through: the orders are in, no follow-up waits, and a refresh of
    // the order page shows the newest order, so that whatever the answers and returns
    // before it would still send has been sent.
    void Settle(std::size_t orders) {
        pumpEventsUntil(
            [&] { return OrderRequests().size() >= orders && window().FollowUps().Empty(); });
        ShowTradePage(TradeQueryPages::PageEntrust);
        QTest::mouseClick(window().findChild<QAbstractButton*>(QStringLiteral("btnRefresh")),
                          Qt::LeftButton);
        const QString newest = QString::number(LastEntrustNo());
        StringGrid* grid = window().TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
        pumpEventsUntil([&] { return RowHolding(*grid, "EntrustNo", newest) > 0; });
    }

    void Check(std::vector<Sent> expected) {
        const bool ownWindow = sharedAccount == QLatin1String("80001");
        if (ownWindow)
            Settle(expected.size());
        else
            pumpEventsUntil([&] { return OrderRequests().size() >= expected.size(); });
        std::vector<TestPeer::Request> sent = OrderRequests();
        if (GetParam().anyOrder) {
            std::sort(sent.begin(), sent.end(),
                      [](const auto& a, const auto& b) { return KeyOf(a) < KeyOf(b); });
            std::sort(expected.begin(), expected.end(),
                      [](const Sent& a, const Sent& b) { return KeyOf(a) < KeyOf(b); });
        }
        std::string listing;
        for (const TestPeer::Request& request : sent)
            listing += "\n  " + Describe(request);
        RecordProperty("requests", listing);
        ASSERT_EQ(sent.size(), expected.size()) << "sent:" << listing << "\n"
                                                << shared->Diagnosis();
        std::vector<Sent> orders;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            SCOPED_TRACE("request " + std::to_string(i) + ":" + listing);
            const Sent& want = expected[i];
            const TestPeer::Request& got = sent[i];
            ASSERT_EQ(got.functionNo, want.function);
            if (want.function == 1005) {
                EXPECT_EQ(RequestField(got, "entrust_no"), want.entrustNo);
                continue;
            }
            EXPECT_EQ(RequestField(got, "contract_code"), want.code);
            EXPECT_EQ(RequestField(got, "entrust_bs"), want.bs);
            EXPECT_EQ(RequestField(got, "futures_direction"), want.kp);
            if (!want.price.empty()) {
                EXPECT_TRUE(SamePrice(RequestField(got, "futu_entrust_price"), want.price))
                    << RequestField(got, "futu_entrust_price") << " for " << want.price;
            }
            EXPECT_EQ(RequestField(got, "entrust_amount"), want.lots);
            for (const auto& [name, value] : want.more)
                EXPECT_EQ(RequestField(got, name.c_str()), value) << name;
            if (want.booking != Sent::NotBooked)
                orders.push_back(want);
        }
        if (!ownWindow)
            return; // the members' books are the road's own to check
        // The book holds the orders as they were sent (a market order takes its price
        // from the market), and nothing else.
        const auto book = NewEntrusts();
        std::vector<bool> matched(book.size(), false);
        for (const Sent& order : orders) {
            bool found = false;
            for (std::size_t i = 0; i < book.size() && !found; ++i) {
                found = !matched[i] && book[i].code == order.code && book[i].bs == order.bs &&
                        book[i].kp == order.kp && std::to_string(book[i].lots) == order.lots &&
                        (order.price.empty() || SamePrice(order.price, "0") ||
                         SamePrice(std::to_string(book[i].price), order.price));
                if (found)
                    matched[i] = true;
            }
            if (order.booking == Sent::Booked) {
                EXPECT_TRUE(found) << "not booked: " << order.code << " " << order.bs << "/"
                                   << order.kp << " " << order.price << " x " << order.lots;
            }
        }
        for (std::size_t i = 0; i < book.size(); ++i)
            EXPECT_TRUE(matched[i])
                << "booked unasked: " << book[i].entrustNo << " " << book[i].code << " "
                << book[i].bs << "/" << book[i].kp << " " << book[i].price << " x " << book[i].lots;
    }
    static std::string KeyOf(const TestPeer::Request& request) {
        return std::to_string(request.functionNo) + "|" + RequestField(request, "entrust_no") +
               "|" + RequestField(request, "entrust_amount");
    }
    static std::string KeyOf(const Sent& sent) {
        return std::to_string(sent.function) + "|" +
               (sent.function == 1005 ? sent.entrustNo : std::string("<none>")) + "|" +
               (sent.function == 1005 ? std::string("<none>") : sent.lots);
    }

    // The user's moves.

    void ShowTradePage(int index) {
        TradeQueryPages* pages = window().TradePages();
        if (pages->currentIndex() != index)
            ClickTab(pages, pages->widget(index));
        ASSERT_EQ(pages->currentIndex(), index);
    }

    // The contract typed into the panel and left with a click on the price, so that its
    // contract check fills the exchange, the trading codes and the limits.
    void EnterContract(OrderPanel& entry, const char* code) {
        TypeInto(entry.cbbEntrustCode, QString::fromLatin1(code));
        ClickInto(entry.edtEntrustPrice);
        ASSERT_TRUE(pumpEventsUntil([&] {
            return !entry.lbledtUpLimit->text().isEmpty() &&
                   !entry.cbbFutuAccount->currentText().isEmpty();
        })) << shared->Diagnosis();
    }

    // The position page's row of the contract after a refresh, clicked; -1 when it does
    // not show the lots to wait for.
    int ChoosePosition(const QString& code, const QString& totalEnable) {
        ShowTradePage(TradeQueryPages::PageQueryHold);
        QTest::mouseClick(window().findChild<QAbstractButton*>(QStringLiteral("btnRefresh")),
                          Qt::LeftButton);
        StringGrid& grid = *window().TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
        int row = -1;
        if (!pumpEventsUntil([&] {
                row = RowHolding(grid, "ContractCode", code);
                return row > 0 && CellText(grid, "TotalEnable", row) == totalEnable;
            }))
            return -1;
        ClickCell(grid, row);
        return grid.currentRow() == row ? row : -1;
    }
    void ClickHoldTool(const char* name) {
        auto* button = window().TradePages()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The program is about to send an order on its own, after `passOrders` orders of the
    // user's: in the table of faults, the peer fails on it from here.
    void FollowUpGoes(int passOrders = 0) {
        if (GetParam().fault == Road::NoFault)
            return;
        faultMark_ = peer().Received().size();
        // The user's orders that go through are booked.
        bookedAtFault_ = Booked() + static_cast<std::size_t>(passOrders);
        toldAtFault_ = Told();
        TestPeer::Faults faults;
        faults.dropOnOrder = GetParam().fault == Road::DropOnOrder;
        faults.swallowOrder = GetParam().fault == Road::SwallowOrder;
        faults.passOrders = passOrders;
        peer().SetFaults(faults);
    }
    std::size_t FollowUpsSent() const {
        const std::vector<TestPeer::Request> received = peer().Received();
        std::size_t sent = 0;
        for (std::size_t i = faultMark_; i < received.size(); ++i)
            sent += !received[i].pushLink && received[i].functionNo == GetParam().followUp;
        return sent;
    }
    // The lines of the application log that tell of an order with the road's purpose.
    int Told() const {
        return static_cast<int>(QString::fromStdString(shared->Diagnosis())
                                    .count(QString::fromUtf8(GetParam().purpose)));
    }
    std::size_t Booked() const {
        std::size_t booked = 0;
        for (const char* account : {"80001", "80002", "80003"})
            booked += peer().Orders().Entrusts(account).size();
        return booked;
    }

    // A close resting above the market, sent from the panel as a user would; its number.
    int RestingClose(const char* price, const char* lots) {
        OrderPanel& entry = panel();
        EnterContract(entry, "m2501");
        ChooseByMouse(entry.cbbEntrustBS, 1);
        ChooseByMouse(entry.cbbEntrustKP, 1);
        TypeInto(entry.edtEntrustPrice, QString::fromLatin1(price));
        TypeInto(entry.edtEntrustAmount, QString::fromLatin1(lots));
        const int before = LastEntrustNo();
        QTest::mouseClick(entry.btnEntrust, Qt::LeftButton);
        if (!pumpEventsUntil([&] { return LastEntrustNo() > before; }))
            return 0;
        const int number = LastEntrustNo();
        Settle(0);
        mark_ = peer().Received().size();
        booked_.insert(number);
        return number;
    }
    StringGrid& EntrustGrid() {
        return *window().TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    }

public:
    // The roads, each driving the widgets as its user does and giving what must reach the
    // peer (public: the table names them).

    std::vector<Sent> PanelByMouse() {
        OrderPanel& entry = panel();
        EnterContract(entry, "m2501");
        ChooseByMouse(entry.cbbEntrustBS, 0);
        ChooseByMouse(entry.cbbEntrustKP, 0);
        TypeInto(entry.edtEntrustPrice, QStringLiteral("3050"));
        TypeInto(entry.edtEntrustAmount, QStringLiteral("2"));
        QTest::mouseClick(entry.btnEntrust, Qt::LeftButton);
        return {Placed("m2501", "1", "1", "3050", "2")};
    }

    std::vector<Sent> PanelByKeyboard() {
        OrderPanel& entry = panel();
        // Esc clears the entry and puts the cursor into its first field.
        QApplication::setActiveWindow(&window());
        QTest::keyClick(&window(), Qt::Key_Escape);
        EXPECT_TRUE(entry.cbbEntrustCode->hasFocus());
        QWidget* at = QApplication::focusWidget();
        QTest::keyClicks(at, QStringLiteral("m2501"));
        QTest::keyClick(at, Qt::Key_Return);
        pumpEventsUntil([&] { return !entry.lbledtUpLimit->text().isEmpty(); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2); // sell
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2); // close
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), entry.edtEntrustPrice);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3150"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), entry.edtEntrustAmount);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), entry.btnEntrust);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        return {Placed("m2501", "2", "2", "3150", "3")};
    }

    std::vector<Sent> MarketOrderButton() {
        OrderPanel& entry = panel();
        EnterContract(entry, "m2501");
        ChooseByMouse(entry.cbbEntrustBS, 1);
        ChooseByMouse(entry.cbbEntrustKP, 1);
        TypeInto(entry.edtEntrustAmount, QStringLiteral("1"));
        QTest::mouseClick(entry.btnMarketOrder, Qt::LeftButton);
        return {Placed("m2501", "2", "2", "0", "1")};
    }

    std::vector<Sent> MiniWindow() {
        QWidget* button = ToolBarButton(window(), "btnMiniEntrust");
        EXPECT_TRUE(button && button->isVisible());
        if (!button)
            return {};
        QTest::mouseClick(button, Qt::LeftButton);
        TfrmMiniEntrust* mini = window().Minis().MiniEntrust();
        EXPECT_TRUE(mini && QTest::qWaitForWindowExposed(mini));
        if (!mini)
            return {};
        OrderPanel& entry = mini->Panel();
        EnterContract(entry, "m2501");
        ChooseByMouse(entry.cbbEntrustBS, 1);
        ChooseByMouse(entry.cbbEntrustKP, 1);
        TypeInto(entry.edtEntrustPrice, QStringLiteral("3160"));
        TypeInto(entry.edtEntrustAmount, QStringLiteral("2"));
        QTest::mouseClick(entry.btnEntrust, Qt::LeftButton);
        pumpEventsUntil([&] { return !OrderRequests().empty(); });
        mini->close();
        pumpEventsUntil(
            [&] { return window().isVisible() && window().Minis().MiniEntrust() == nullptr; });
        return {Placed("m2501", "2", "2", "3160", "2")};
    }

    std::vector<Sent> RepriceFromTradeGrid() {
        const int number = RestingClose("3150", "2");
        EXPECT_GT(number, 0);
        StringGrid& grid = EntrustGrid();
        const int row = RowHolding(grid, "EntrustNo", QString::number(number));
        EXPECT_GT(row, 0);
        if (row < 0)
            return {};
        DialogAnswerer modify(QStringLiteral("frmModiPrice"), [this](QWidget& dialog) {
            auto& form = static_cast<TfrmModiPrice&>(dialog);
            TypeInto(form.edtEntrustPrice, QStringLiteral("3145"));
            TypeInto(form.edtEntrustAmount, QStringLiteral("1"));
            FollowUpGoes();
            QTest::mouseClick(form.btnOK, Qt::LeftButton);
        });
        EXPECT_TRUE(MenuItemOnCell(
            grid, row, 0, window().TradePages()->findChild<QMenu*>(QStringLiteral("pmTrade")),
            "NModiEntrustPrice"));
        EXPECT_EQ(modify.Answered(), 1);
        return {Cancel(number), Placed("m2501", "2", "2", "3145", "1")};
    }

    std::vector<Sent> RefillAfterCancel() {
        SetTradeParam("FillEntrust", 1);
        const int number = RestingClose("3150", "3");
        EXPECT_GT(number, 0);
        StringGrid& grid = EntrustGrid();
        const int row = RowHolding(grid, "EntrustNo", QString::number(number));
        EXPECT_GT(row, 0);
        if (row < 0)
            return {};
        // A double-click cancels (the confirmation answered Yes); the confirmed cancel
        // brings the order's open lots back into the panel, and the user prices it anew.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 0));
        OrderPanel& entry = panel();
        EXPECT_TRUE(pumpEventsUntil([&] { return entry.edtEntrustAmount->text() == u"3"; }))
            << entry.edtEntrustAmount->text().toStdString();
        EXPECT_TRUE(pumpEventsUntil([&] { return !entry.lbledtUpLimit->text().isEmpty(); }));
        EXPECT_EQ(entry.cbbEntrustBS->currentIndex(), 1);
        EXPECT_EQ(entry.cbbEntrustKP->currentIndex(), 1);
        TypeInto(entry.edtEntrustPrice, QStringLiteral("3135"));
        QTest::mouseClick(entry.btnEntrust, Qt::LeftButton);
        return {Cancel(number), Placed("m2501", "2", "2", "3135", "3")};
    }

    std::vector<Sent> QuickClose() {
        EXPECT_GT(ChoosePosition(QStringLiteral("m2501"), QStringLiteral("10")), 0);
        QString shownPrice;
        DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
            auto& form = static_cast<TfrmHoldDone&>(dialog);
            shownPrice = form.edtEntrustPrice->text();
            EXPECT_EQ(form.edtEntrustAmount->text(), QStringLiteral("10"));
            QTest::mouseClick(form.btnOK, Qt::LeftButton);
        });
        ClickHoldTool("btnQuickDrop");
        EXPECT_EQ(confirm.Answered(), 1);
        return {Placed("m2501", "2", "2", shownPrice.toStdString(), "10")};
    }

    std::vector<Sent> ReverseOpen() {
        EXPECT_GT(ChoosePosition(QStringLiteral("m2501"), QStringLiteral("10")), 0);
        FollowUpGoes(1);
        DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
            auto& form = static_cast<TfrmHoldDone&>(dialog);
            pumpEventsUntil([&] { return !form.edtEntrustPrice->text().isEmpty(); });
            TypeInto(form.edtEntrustPrice, QStringLiteral("3095"));
            TypeInto(form.edtEntrustAmount, QStringLiteral("4"));
            QTest::mouseClick(form.btnOK, Qt::LeftButton);
        });
        ClickHoldTool("btnDropOpen");
        EXPECT_EQ(confirm.Answered(), 1);
        // The open waits for the close to be filled: below the bid it fills at once, or
        // when the market next trades through it.
        EXPECT_TRUE(pumpEventsUntil([&] { return OrderRequests().size() >= 1; }));
        EXPECT_TRUE(peer().SetMarketPrice("m2501", 3096));
        return {Placed("m2501", "2", "2", "3095", "4"), Placed("m2501", "2", "1", "3095", "4")};
    }

    // The open goes with the close, not after its fill.
    std::vector<Sent> ReverseOpenAtOnce() {
        SetTradeParam("DropOpenType", 1);
        return ReverseOpen();
    }

    std::vector<Sent> MarketReverse() {
        EXPECT_GT(ChoosePosition(QStringLiteral("m2501"), QStringLiteral("10")), 0);
        FollowUpGoes(1);
        QString shownPrice;
        DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
            auto& form = static_cast<TfrmHoldDone&>(dialog);
            shownPrice = form.edtEntrustPrice->text();
            EXPECT_TRUE(form.edtEntrustPrice->isReadOnly());
            QTest::mouseClick(form.btnOK, Qt::LeftButton);
        });
        ClickHoldTool("btnQuickDropOpen");
        EXPECT_EQ(confirm.Answered(), 1);
        EXPECT_EQ(shownPrice, QStringLiteral("0"));
        // Whether the peer fills a market order at once or when the market next trades,
        // the close fills: the open must follow it.
        EXPECT_TRUE(pumpEventsUntil([&] { return OrderRequests().size() >= 1; }));
        EXPECT_TRUE(peer().SetMarketPrice("m2501", 3090));
        EXPECT_TRUE(peer().SetMarketPrice("m2501", 3100));
        return {Placed("m2501", "2", "2", "0", "10"), Placed("m2501", "2", "1", "0", "10")};
    }

    std::vector<Sent> Lock() {
        EXPECT_GT(ChoosePosition(QStringLiteral("m2501"), QStringLiteral("10")), 0);
        QString shownLots;
        DialogAnswerer lock(QStringLiteral("frmLockHold"), [&](QWidget& dialog) {
            auto& form = static_cast<TfrmLockHold&>(dialog);
            StringGrid& grid = *form.AdvGrid_LockHold;
            const int longLots = grid.columnByName(QStringLiteral("BHoldAmount"));
            if (!pumpEventsUntil([&] { return grid.cell(longLots, 1).trimmed() == u"10"; }))
                return;
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, longLots));
            // The lots are the position's difference; the price is the user's to change.
            pumpEventsUntil([&] { return !form.edtEntrustPrice->text().isEmpty(); });
            TypeInto(form.edtEntrustPrice, QStringLiteral("3098"));
            shownLots = form.edtEntrustAmount->text();
            QTest::mouseClick(form.btnOK, Qt::LeftButton);
        });
        ClickHoldTool("btnLockHold");
        EXPECT_EQ(lock.Answered(), 1);
        EXPECT_EQ(shownLots, QStringLiteral("10"));
        return {Placed("m2501", "2", "1", "3098", shownLots.toStdString())};
    }

    // The trade card page with a card of m2501, added from the position row's pop-up.
    QWidget* CardOfM2501() { return CardOfM2501Holding(QStringLiteral("10")); }

    std::vector<Sent> TradeCardSend() {
        QWidget* form = CardOfM2501();
        if (!form)
            return {};
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbBS")), 1);
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbKP")), 1);
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtAmount")), QStringLiteral("3"));
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtPrice")), QStringLiteral("3155"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSend")), Qt::LeftButton);
        return {Placed("m2501", "2", "2", "3155", "3")};
    }

    // Long 4 with one lot in a resting close: the card's close takes the free three at
    // once and the tied lot once its cancel is confirmed, both at the card's price.
    std::vector<Sent> TradeCardClose() {
        peer().Orders().SetPosition("80001", "m2501", {4, 0, 0, 0, 3000, 0});
        const int resting = RestingClose("3190", "1");
        EXPECT_GT(resting, 0);
        QWidget* form = CardOfM2501Holding(QStringLiteral("3"));
        if (!form)
            return {};
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbBS")), 1);
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtPrice")), QStringLiteral("3102"));
        FollowUpGoes(1);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnClose")),
                          Qt::LeftButton);
        return {Cancel(resting), Placed("m2501", "2", "2", "3102", "3"),
                Placed("m2501", "2", "2", "3102", "1")};
    }
    QWidget* CardOfM2501Holding(const QString& free) {
        const int row = ChoosePosition(QStringLiteral("m2501"), free);
        EXPECT_GT(row, 0);
        return row > 0 ? CardOfM2501Here(row) : nullptr;
    }
    QWidget* CardOfM2501Here(int row) {
        StringGrid& grid = *window().TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
        QWidget* form = window().findChild<QWidget*>(QStringLiteral("frmTradeCard"));
        EXPECT_NE(form, nullptr);
        if (!form)
            return nullptr;
        auto* cards = form->findChild<QTableWidget*>(QStringLiteral("grdCards"));
        if (cards->rowCount() == 0) {
            EXPECT_TRUE(
                MenuItemOnCell(grid, row, grid.columnByName(QStringLiteral("ContractCode")),
                               window().TradePages()->findChild<QMenu*>(QStringLiteral("pmTrade")),
                               "mniAddToCard_H"));
        }
        ClickTab(window().PricePages(),
                 window().PricePages()->findChild<QWidget*>(QStringLiteral("tsTradeCard")));
        EXPECT_TRUE(pumpEventsUntil([&] { return cards->rowCount() == 1 && cards->item(0, 0); }));
        if (cards->rowCount() != 1)
            return nullptr;
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                          cards->visualItemRect(cards->item(0, 0)).center());
        return form;
    }

    std::vector<Sent> BatchPage() {
        TradeQueryPages* pages = window().TradePages();
        ClickTab(pages, pages->findChild<QWidget*>(QStringLiteral("tsBatch")));
        QWidget* form = window().findChild<QWidget*>(QStringLiteral("frmBatchOrder"));
        EXPECT_NE(form, nullptr);
        if (!form)
            return {};
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtCode")), QStringLiteral("m2501"));
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbBS")), 1);
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbKP")), 1);
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtPrice")), QStringLiteral("3170"));
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtAmount")), QStringLiteral("2"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnAdd")), Qt::LeftButton);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSendAll")),
                          Qt::LeftButton);
        Sent order = Placed("m2501", "2", "2", "3170", "2");
        return {order};
    }

    std::vector<Sent> ParkedOrderSend() {
        OrderPanel& entry = panel();
        EnterContract(entry, "m2501");
        ChooseByMouse(entry.cbbEntrustBS, 1);
        ChooseByMouse(entry.cbbEntrustKP, 1);
        TypeInto(entry.edtEntrustPrice, QStringLiteral("3175"));
        TypeInto(entry.edtEntrustAmount, QStringLiteral("2"));
        QTest::mouseClick(window().findChild<QPushButton*>(QStringLiteral("btnPreEntrust")),
                          Qt::LeftButton);
        TradeQueryPages* pages = window().TradePages();
        EXPECT_EQ(pages->currentIndex(), TradeQueryPages::PagePreEntrust);
        StringGrid& grid = *pages->TradeGrid(QStringLiteral("AdvGridPreEntrust"));
        EXPECT_TRUE(pumpEventsUntil([&] { return grid.rowCount() > 1; }));
        EXPECT_TRUE(OrderRequests().empty()) << "parked, not sent";
        // The newest parked order is the last row: ticked, then sent.
        const int row = grid.rowCount() - 1;
        const int selected = grid.columnByName(QStringLiteral("Selected"));
        ClickCheckBox(grid, row, selected);
        EXPECT_TRUE(grid.isChecked(selected, row));
        FollowUpGoes();
        QTest::mouseClick(pages->findChild<QPushButton*>(QStringLiteral("btnSendPreEntrust")),
                          Qt::LeftButton);
        return {Placed("m2501", "2", "2", "3175", "2")};
    }

    std::vector<Sent> PositionDoubleClick() {
        const int row = ChoosePosition(QStringLiteral("m2501"), QStringLiteral("10"));
        StringGrid& grid = *window().TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                           CellCentre(grid, row, grid.columnByName(QStringLiteral("TotalEnable"))));
        OrderPanel& entry = panel();
        // The best bid comes into the cleared price with the contract's answer.
        EXPECT_TRUE(pumpEventsUntil([&] { return !entry.edtEntrustPrice->text().isEmpty(); }));
        const QString shown = entry.edtEntrustPrice->text();
        TypeInto(entry.edtEntrustAmount, QStringLiteral("4"));
        QTest::mouseClick(entry.btnEntrust, Qt::LeftButton);
        return {Placed("m2501", "2", "2", shown.toStdString(), "4")};
    }

    std::vector<Sent> FastClose() {
        SetTradeParam("DbFastClose", 1);
        const int resting = RestingClose("3190", "4");
        EXPECT_GT(resting, 0);
        const int row = ChoosePosition(QStringLiteral("m2501"), QStringLiteral("6"));
        EXPECT_GT(row, 0);
        if (row < 0)
            return {};
        const auto tick = peer().Orders().Quote("m2501");
        StringGrid& grid = *window().TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
        FollowUpGoes(1);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 0));
        const std::string ask = std::to_string(tick->asks[0].price);
        return {Cancel(resting), Placed("m2501", "2", "2", ask, "6"),
                Placed("m2501", "2", "2", ask, "4")};
    }

    // The general entrust window's order types.

    QWidget* GeneralEntrustWindow() {
        if (!window().EntrustModules().GeneralEntrustLoaded()) {
            EXPECT_TRUE(ChooseMenuItem(window(), "mniNCommEntrust"));
        }
        EXPECT_TRUE(window().EntrustModules().GeneralEntrustLoaded());
        QWidget* form = window().findChild<QWidget*>(QStringLiteral("frmCommTrade"));
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }

    std::vector<Sent> GeneralEntrust(int type, const char* code, const char* second,
                                     const char* price, const char* trigger, const char* prop) {
        QWidget* form = GeneralEntrustWindow();
        if (!form)
            return {};
        auto* orderType = form->findChild<QComboBox*>(QStringLiteral("cbbOrderType"));
        ChooseByMouse(orderType, type - 1);
        EXPECT_EQ(orderType->currentIndex(), type - 1);
        auto* tradingCode = form->findChild<QComboBox*>(QStringLiteral("cbbFutuAccount"));
        TypeInto(form->findChild<QComboBox*>(QStringLiteral("cbbEntrustCode")),
                 QString::fromLatin1(code));
        ClickInto(form->findChild<QLineEdit*>(QStringLiteral("edtEntrustAmount")));
        EXPECT_TRUE(pumpEventsUntil([&] { return tradingCode->currentText() == u"DL80001"; }));
        if (QLatin1String(second).size() > 0) {
            TypeInto(form->findChild<QComboBox*>(QStringLiteral("cbbEntrustCode2")),
                     QString::fromLatin1(second));
            ClickInto(form->findChild<QLineEdit*>(QStringLiteral("edtEntrustAmount")));
            EXPECT_TRUE(CombinationChecked(*form));
        }
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbEntrustBS")), 1);
        ChooseByMouse(form->findChild<QComboBox*>(QStringLiteral("cbbEntrustKP")), 1);
        if (QLatin1String(price).size() > 0)
            TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtEntrustPrice")),
                     QString::fromLatin1(price));
        if (QLatin1String(trigger).size() > 0)
            TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtSpringPrice")),
                     QString::fromLatin1(trigger));
        TypeInto(form->findChild<QLineEdit*>(QStringLiteral("edtEntrustAmount")),
                 QStringLiteral("1"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnEntrust")),
                          Qt::LeftButton);
        Sent order{1055,  code, "2", "2",
                   price, "1",  {},  {{"futu_entrust_prop", prop}, {"second_code", second}}};
        // A stop order waits for its trigger at the exchange; a combination is the
        // exchange's own.
        order.booking = type == 3 || type == 4 ? Sent::MayBook
                        : type >= 5            ? Sent::NotBooked
                                               : Sent::Booked;
        if (QLatin1String(trigger).size() > 0)
            order.more["spring_price"] = trigger;
        return {order};
    }
    std::vector<Sent> GeneralLimit() { return GeneralEntrust(1, "m2501", "", "3150", "", "0"); }
    std::vector<Sent> GeneralMarket() { return GeneralEntrust(2, "m2501", "", "", "", "1"); }
    // With a price the stop orders carry their priced properties.
    std::vector<Sent> GeneralTakeProfit() {
        return GeneralEntrust(3, "m2501", "", "3140", "3150.00", "5");
    }
    std::vector<Sent> GeneralStopLoss() {
        return GeneralEntrust(4, "m2501", "", "3040", "3050.00", "4");
    }
    std::vector<Sent> GeneralSpread() {
        return GeneralEntrust(5, "m2501", "i2501", "2200", "", "0");
    }
    std::vector<Sent> GeneralSwap() { return GeneralEntrust(6, "m2501", "i2501", "2200", "", "0"); }

    // The agent window's group order and its replacement.

    template <class T> T* AgentChild(const char* name) {
        QWidget* form = window().findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
        return form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // The agent window from the menu, its clients verified (80003's outdated password in
    // the agent's list typed anew) and its order page showing.
    bool AgentWindow() {
        auto* entrustPage = AgentChild<QWidget>("tsEntrust");
        auto* pages = AgentChild<QTabWidget>("pgczx");
        if (pages && pages->currentWidget() == entrustPage)
            return true;
        // Verified, on another page: back to the order page by its tab.
        if (pages && !pages->isTabVisible(pages->indexOf(AgentChild<QWidget>("tsCheckID")))) {
            ClickTab(pages, entrustPage);
            return pages->currentWidget() == entrustPage;
        }
        if (!AgentChild<QWidget>("pgczx")) {
            EXPECT_TRUE(ChooseMenuItem(window(), "mniNCombineTrade"));
        }
        QWidget* form = window().findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
        if (!form)
            return false;
        const ::testing::AssertionResult verified = VerifyAgentMembers(*form);
        EXPECT_TRUE(verified);
        return verified;
    }
    // The copper group chosen in the agent window and 12 lots of cu2501 at the price typed
    // into its entry.
    bool TypeCopperGroupOrder(const char* price) {
        EXPECT_TRUE(AgentWindow()) << shared->Diagnosis();
        auto* groups = AgentChild<QComboBox>("cbbGroupList");
        if (!groups)
            return false;
        ChooseByMouse(groups, groups->findText(QStringLiteral("2 铜组")));
        EXPECT_EQ(groups->currentText(), QStringLiteral("2 铜组"));
        auto* code = AgentChild<QComboBox>("cbbEntrustCode");
        auto* priceBox = AgentChild<QLineEdit>("edtEntrustPrice");
        priceBox->clear();
        TypeInto(code, QStringLiteral("cu2501"));
        QTest::keyClick(code->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(pumpEventsUntil([&] { return !priceBox->text().isEmpty(); }));
        TypeInto(priceBox, QString::fromLatin1(price));
        TypeInto(AgentChild<QLineEdit>("edtEntrustAmount"), QStringLiteral("12"));
        return true;
    }
    // The copper group (members' values 1, 2 and 3 of a total): 12 lots of cu2501 at a
    // price below the market, so that the members' orders rest; the members' orders.
    std::vector<int> CopperGroupOrder(const char* price) {
        if (!TypeCopperGroupOrder(price))
            return {};
        DialogAnswerer preview(QStringLiteral("frmEntrustDetail"), [](QWidget& dialog) {
            auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("AdvGridDetail"));
            pumpEventsUntil([&] { return grid->rowCount() == 4 && !grid->cell(3, 3).isEmpty(); });
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")),
                              Qt::LeftButton);
        });
        std::vector<std::size_t> before;
        for (const char* account : {"80001", "80002", "80003"})
            before.push_back(peer().Orders().Entrusts(account).size());
        QTest::mouseClick(AgentChild<QPushButton>("btnEntrust"), Qt::LeftButton);
        std::vector<int> placed;
        const std::pair<const char*, long long> shares[] = {
            {"80001", 2}, {"80002", 4}, {"80003", 6}};
        for (std::size_t i = 0; i < std::size(shares); ++i) {
            const auto [account, lots] = shares[i];
            const char* const member = account;
            EXPECT_TRUE(pumpEventsUntil([&] {
                return peer().Orders().Entrusts(member).size() == before[i] + 1;
            })) << account;
            const auto book = peer().Orders().Entrusts(account);
            if (book.size() != before[i] + 1)
                return {};
            EXPECT_EQ(book.back().code, "cu2501") << account;
            EXPECT_EQ(book.back().lots, lots) << account;
            EXPECT_TRUE(SamePrice(std::to_string(book.back().price), price)) << account;
            placed.push_back(book.back().entrustNo);
        }
        return placed;
    }

    std::vector<Sent> AgentGroupOrder() {
        CopperGroupOrder("75000");
        return {{1026, "cu2501", "1", "1", "75000", "12", {}, {}, Sent::NotBooked}};
    }

    // A copper group order parked in the agent window, which reads the setting as it
    // opens, then ticked on the parked page and sent.
    std::vector<Sent> AgentParkedSend() {
        SetTradeParam("UsePreEntrust", 1);
        if (AgentChild<QWidget>("pgczx")) {
            EXPECT_TRUE(ChooseMenuItem(window(), "NNormalEntrust"));
            EXPECT_TRUE(pumpEventsUntil([&] { return AgentChild<QWidget>("pgczx") == nullptr; }));
        }
        if (!TypeCopperGroupOrder("75000"))
            return {};
        QTest::mouseClick(AgentChild<QPushButton>("btnPreEntrust"), Qt::LeftButton);
        auto* pages = AgentChild<QTabWidget>("pgczx");
        EXPECT_EQ(pages->currentWidget(), AgentChild<QWidget>("tsPreEntrust"));
        EXPECT_TRUE(OrderRequests().empty()) << "parked, not sent";
        // The newest parked order is the first row: ticked, then sent.
        auto* grid = AgentChild<StringGrid>("AdvGridPreEntrust");
        const int selected = grid->columnByName(QStringLiteral("Selected"));
        EXPECT_TRUE(pumpEventsUntil([&] { return grid->rowCount() > 1; }));
        ClickCheckBox(*grid, 1, selected);
        EXPECT_TRUE(grid->isChecked(selected, 1));
        FollowUpGoes();
        QTest::mouseClick(AgentChild<QPushButton>("btnSendPreEntrust"), Qt::LeftButton);
        return {{1026, "cu2501", "1", "1", "75000", "12", {}, {}, Sent::NotBooked}};
    }

    // A copper group order placed, its batch picked and its orders shown in the detail grid
    // as the trader sees them before replacing; the row of the batch, or -1.
    int ChosenCopperBatch(std::vector<int>& placed) {
        placed = CopperGroupOrder("75000");
        EXPECT_EQ(placed.size(), 3u);
        if (placed.size() != 3)
            return -1;
        // The batch the peer booked the orders in. The peer books them before it answers,
        // and the list shows an earlier road's batch until the answer refreshes it: the
        // trader waits for this batch's row, as the earlier one has nothing to cancel.
        int batchNo = 0;
        EXPECT_TRUE(pumpEventsUntil([&] {
            for (const PeerAgentBook::Batch& batch : peer().AgentBatches())
                for (const auto& entrust : batch.entrusts)
                    if (entrust.second == placed.front())
                        batchNo = batch.batchNo;
            return batchNo != 0;
        }));
        auto* batches = AgentChild<StringGrid>("AdvGridEntrust");
        int row = -1;
        EXPECT_TRUE(pumpEventsUntil([&] {
            row = RowHolding(*batches, "BatchNo", QString::number(batchNo));
            return row > 0;
        })) << "batch "
            << batchNo;
        if (row <= 0)
            return -1;
        QApplication::setActiveWindow(batches->window());
        QTest::mouseClick(batches->viewport(), Qt::LeftButton, {}, CellCentre(*batches, row, 0));
        auto* details = AgentChild<StringGrid>("AdvGridEntrustDetail");
        EXPECT_TRUE(pumpEventsUntil([&] {
            if (details->rowCount() != 4)
                return false;
            for (const int number : placed)
                if (RowHolding(*details, "EntrustNo", QString::number(number)) < 0)
                    return false;
            return true;
        }));
        mark_ = peer().Received().size();
        return row;
    }

    std::vector<Sent> AgentCancelAndReprice() {
        std::vector<int> placed;
        const int row = ChosenCopperBatch(placed);
        if (row <= 0)
            return {};
        DialogAnswerer replace(QStringLiteral("frmModiPrice"), [this](QWidget& dialog) {
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnModiPriceOk"));
            pumpEventsUntil([&] { return ok->isEnabled(); });
            TypeInto(dialog.findChild<QLineEdit*>(QStringLiteral("edtPrice")),
                     QStringLiteral("75010"));
            FollowUpGoes();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_TRUE(MenuItemOnCell(*AgentChild<StringGrid>("AdvGridEntrust"), row, 0,
                                   AgentChild<QMenu>("pmLinkEntrust"), "mniNCancelModi"));
        EXPECT_EQ(replace.Answered(), 1);
        std::vector<Sent> expected;
        for (const int number : placed)
            expected.push_back(Cancel(number));
        for (const char* lots : {"2", "4", "6"})
            expected.push_back({1062, "cu2501", "1", "1", "75010", lots, {}, {}, Sent::NotBooked});
        return expected;
    }

    // One member's order of the batch (80002's four lots) replaced from the detail grid.
    std::vector<Sent> AgentSingleReprice() {
        std::vector<int> placed;
        if (ChosenCopperBatch(placed) <= 0)
            return {};
        auto* details = AgentChild<StringGrid>("AdvGridEntrustDetail");
        const int row = RowHolding(*details, "EntrustNo", QString::number(placed[1]));
        DialogAnswerer replace(QStringLiteral("frmNormalModiPrice"), [this](QWidget& dialog) {
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK"));
            pumpEventsUntil([&] { return ok->isEnabled(); });
            TypeInto(dialog.findChild<QLineEdit*>(QStringLiteral("edtPrice")),
                     QStringLiteral("75010"));
            FollowUpGoes();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_TRUE(
            MenuItemOnCell(*details, row, 0, AgentChild<QMenu>("pmLinkEntrust"), "mniNCancelModi"));
        EXPECT_EQ(replace.Answered(), 1);
        return {Cancel(placed[1]),
                {1062, "cu2501", "1", "1", "75010", "4", {}, {}, Sent::NotBooked}};
    }

    // A reverse of 80001's long soybean-meal position from the agent's query page by the
    // button named: the close goes at once, the opening order of the other side once the
    // peer has filled the close.
    std::vector<Sent> AgentReverse(const char* button, const char* price) {
        EXPECT_TRUE(AgentWindow()) << shared->Diagnosis();
        QWidget* form = window().findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
        if (!form)
            return {};
        EXPECT_TRUE(ChooseAgentPosition(*form, "80001", "m2501", QStringLiteral("买入")));
        mark_ = peer().Received().size();
        FollowUpGoes(1);
        DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [](QWidget& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(AgentChild<QPushButton>(button), Qt::LeftButton);
        EXPECT_EQ(confirm.Answered(), 1);
        return {Placed("m2501", "2", "2", price, "10"), Placed("m2501", "2", "1", price, "10")};
    }
    std::vector<Sent> AgentReverseOpen() { return AgentReverse("btnDropOpen", ""); }
    std::vector<Sent> AgentMarketReverse() { return AgentReverse("btnQuickDropOpen", "0"); }

protected:
    static SharedWindow* shared;
    static QString sharedAccount;
    std::size_t mark_ = 0;
    std::set<int> booked_;
    std::map<std::string, int> restore_;
    // Where the peer began to fail, and the orders of the three accounts booked from then
    // on but for the follow-ups.
    std::size_t faultMark_ = 0;
    std::size_t bookedAtFault_ = 0;
    int toldAtFault_ = 0;
};

SharedWindow* OrderEntriesWithPeer::shared = nullptr;
QString OrderEntriesWithPeer::sharedAccount;

TEST_P(OrderEntriesWithPeer, TheOrderLeavesAsTypedOrConfirmed) {
    const std::vector<Sent> expected = (this->*GetParam().drive)();
    if (HasFatalFailure())
        return;
    Check(expected);
}

const Road kRoads[] = {
    {"PanelByMouse", &OrderEntriesWithPeer::PanelByMouse},
    {"PanelByKeyboard", &OrderEntriesWithPeer::PanelByKeyboard},
    {"MarketOrderButton", &OrderEntriesWithPeer::MarketOrderButton},
    {"MiniWindow", &OrderEntriesWithPeer::MiniWindow},
    {"GeneralLimit", &OrderEntriesWithPeer::GeneralLimit},
    {"GeneralMarket", &OrderEntriesWithPeer::GeneralMarket},
    {"GeneralTakeProfit", &OrderEntriesWithPeer::GeneralTakeProfit},
    {"GeneralStopLoss", &OrderEntriesWithPeer::GeneralStopLoss},
    {"GeneralSpread", &OrderEntriesWithPeer::GeneralSpread},
    {"GeneralSwap", &OrderEntriesWithPeer::GeneralSwap},
    {"RepriceFromTradeGrid", &OrderEntriesWithPeer::RepriceFromTradeGrid},
    {"RefillAfterCancel", &OrderEntriesWithPeer::RefillAfterCancel},
    {"QuickClose", &OrderEntriesWithPeer::QuickClose},
    {"ReverseOpen", &OrderEntriesWithPeer::ReverseOpen},
    {"ReverseOpenAtOnce", &OrderEntriesWithPeer::ReverseOpenAtOnce},
    {"MarketReverse", &OrderEntriesWithPeer::MarketReverse},
    {"Lock", &OrderEntriesWithPeer::Lock},
    {"TradeCardSend", &OrderEntriesWithPeer::TradeCardSend},
    {"TradeCardClose", &OrderEntriesWithPeer::TradeCardClose},
    {"BatchPage", &OrderEntriesWithPeer::BatchPage},
    {"ParkedOrderSend", &OrderEntriesWithPeer::ParkedOrderSend},
    {"PositionDoubleClick", &OrderEntriesWithPeer::PositionDoubleClick},
    {"FastClose", &OrderEntriesWithPeer::FastClose},
    {"AgentGroupOrder", &OrderEntriesWithPeer::AgentGroupOrder, "80008"},
    {"AgentCancelAndReprice", &OrderEntriesWithPeer::AgentCancelAndReprice, "80008", true},
    {"AgentSingleReprice", &OrderEntriesWithPeer::AgentSingleReprice, "80008"},
};

INSTANTIATE_TEST_SUITE_P(Roads, OrderEntriesWithPeer, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

// The roads on which the program sends an order on its own, the peer dropping the trade
// link as that order arrives or keeping silent on it. The user is told, on the hint line
// and in the application log, that its state is unknown and what it was for; the line
// stays while the user does nothing; the order went once, the peer booked nothing from
// it, and nothing sends it again once the peer answers again.
class FollowUpsUnderFaults : public OrderEntriesWithPeer {};

TEST_P(FollowUpsUnderFaults, TheOrdersFateIsToldAndItIsNeverSentAgain) {
    const Road& road = GetParam();
    window().SetOrderAnswerTimeout(1500);
    (this->*road.drive)();
    if (HasFatalFailure())
        return;
    const QString said =
        QStringLiteral("委托状态未知(%1)：%2")
            .arg(road.fault == Road::DropOnOrder ? QStringLiteral("交易服务器连接中断")
                                                 : QStringLiteral("交易服务器未应答"),
                 QString::fromUtf8(road.purpose));
    ASSERT_TRUE(pumpEventsUntil([&] { return window().EntrustHintText().contains(said); }))
        << window().EntrustHintText().toStdString() << "\n"
        << shared->Diagnosis();
    // Each one is told, in the application log too: of unknown state, or not sent when the
    // link it met was still down.
    EXPECT_TRUE(pumpEventsUntil([&] { return Told() >= toldAtFault_ + road.followUps; }))
        << shared->Diagnosis();
    const std::size_t sent = FollowUpsSent();
    EXPECT_GE(sent, 1u);
    EXPECT_EQ(Booked(), bookedAtFault_) << "the peer booked nothing from the fault on";

    // The peer answers again and time passes: nothing is sent again, and the line has
    // not moved.
    peer().SetFaults({});
    ASSERT_TRUE(pumpEventsUntil([] { return window().Links().IsLinkUp(0); }));
    QTest::qWait(2000);
    EXPECT_EQ(FollowUpsSent(), sent) << shared->Diagnosis();
    EXPECT_EQ(Booked(), bookedAtFault_);
    EXPECT_TRUE(window().EntrustHintText().contains(said))
        << window().EntrustHintText().toStdString();
}

const Road kFollowUpRoads[] = {
    {"RepriceFromTradeGrid", &OrderEntriesWithPeer::RepriceFromTradeGrid, "80001", false,
     "撤单改价的新委托"},
    {"ReverseOpen", &OrderEntriesWithPeer::ReverseOpen, "80001", false, "反向开仓的开仓委托"},
    {"ReverseOpenAtOnce", &OrderEntriesWithPeer::ReverseOpenAtOnce, "80001", false,
     "反向开仓的开仓委托"},
    {"MarketReverse", &OrderEntriesWithPeer::MarketReverse, "80001", false, "市价反手的开仓委托"},
    {"FastClose", &OrderEntriesWithPeer::FastClose, "80001", false, "快捷平仓重发的平仓委托"},
    {"TradeCardClose", &OrderEntriesWithPeer::TradeCardClose, "80001", false,
     "交易卡平仓重发的平仓委托"},
    {"ParkedOrderSend", &OrderEntriesWithPeer::ParkedOrderSend, "80001", false, "预埋单"},
    {"AgentCancelAndReprice", &OrderEntriesWithPeer::AgentCancelAndReprice, "80008", true,
     "撤单改价的新委托[资金帐号:", 1062, 3},
    {"AgentSingleReprice", &OrderEntriesWithPeer::AgentSingleReprice, "80008", false,
     "撤单改价的新委托[资金帐号:80002 委托批号:", 1062},
    {"AgentReverseOpen", &OrderEntriesWithPeer::AgentReverseOpen, "80008", false,
     "反向开仓的开仓委托[资金帐号:80001]"},
    {"AgentMarketReverse", &OrderEntriesWithPeer::AgentMarketReverse, "80008", false,
     "市价反手的开仓委托[资金帐号:80001]"},
    {"AgentParkedSend", &OrderEntriesWithPeer::AgentParkedSend, "80008", false,
     "预埋单 代理委托[小组:2 铜组 共12手]", 1026},
};

std::vector<Road> UnderEachFault(const Road* first, const Road* last) {
    std::vector<Road> rows;
    for (const Road::Fault fault : {Road::DropOnOrder, Road::SwallowOrder})
        for (const Road* road = first; road != last; ++road) {
            Road row = *road;
            row.fault = fault;
            rows.push_back(row);
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Faults, FollowUpsUnderFaults,
                         ::testing::ValuesIn(UnderEachFault(std::begin(kFollowUpRoads),
                                                            std::end(kFollowUpRoads))),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name) +
                                    (info.param.fault == Road::DropOnOrder ? "_DropOnOrder"
                                                                           : "_SwallowOrder");
                         });

} // namespace
