#include <algorithm>
#include <optional>
#include <string>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>

#include "AccountSession.h"
#include "ClockService.h"
#include "CommEntrustRecord.h"
#include "ControlTag.h"
#include "EntrustPlugins.h"
#include "EventPump.h"
#include "FixedText.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "PeerLoginFixture.h"
#include "PluginHost.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TRealPL.h"
#include "TToolKit.h"
#include "TradeQueryPages.h"

namespace {

struct OrderCase {
    int type;
    const char* code;
    const char* second;
    const char* price;
    const char* trigger;
    const char* property; // futu_entrust_prop the peer receives
};

// The six layouts of the type box, each with an order the peer books.
const OrderCase kOrderCases[] = {
    {1, "m2501", "", "3000", "", "0"},      {2, "m2501", "", "", "", "1"},
    {3, "m2501", "", "0", "3000", "3"},     {4, "m2501", "", "0", "3000", "2"},
    {5, "m2501", "i2501", "2200", "", "0"}, {6, "m2501", "i2501", "2200", "", "0"},
};
const char* const kTypeNames[] = {"limit", "market", "take-profit", "stop-loss", "spread", "swap"};

// The demo account opens 通用委托 from the menu and places each of the six order types
// from the plug-in's window against the peer; the answers come back to the window.
// With VELONTRA_SCREENSHOTS set, the window is saved there after every order.
class GeneralEntrustWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_mervit.so"),
                                inProgram(QStringLiteral("c_mervit.so"))));
    }

    // Logged in and shown as the user sees it; the account's trading codes (answer
    // 1500) are what the plug-in's window offers. The bill is closed, or confirmed where
    // the main window's own road is to open positions.
    void ShowLoggedIn(TfrmMain& window, bool confirmBill = false) {
        ASSERT_TRUE(LogInAndStartUp(window));
        ASSERT_TRUE(
            pumpEventsUntil([&] { return !window.Orders().Checks().TradingCodes().empty(); }));
        window.resize(1280, 860);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (confirmBill)
            ASSERT_TRUE(ConfirmLoginBill(window));
        else
            ASSERT_TRUE(CloseLoginBill(*boxes));
        Activate(&window);
    }

    // The plug-in's controls carry the built-in panel's names: look inside its window.
    template <class T> static T* Control(QWidget* form, const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }
    static void Activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    // A list item chosen as a user does: the list dropped down, keys in it.
    static void Choose(QComboBox* box, int index) {
        box->showPopup();
        QTest::keyClick(box->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
    }
    // Into a field the user has just clicked into: the focus moves there first.
    static void Type(QWidget* field, const QString& text) {
        // The window may lose its activation on the way (offscreen, or a display
        // without a window manager): the focus is the application's to give.
        Activate(field->window());
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        field->setFocus(Qt::MouseFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->clear();
        if (auto* box = qobject_cast<QComboBox*>(field))
            box->setEditText(QString());
        QTest::keyClicks(field, text);
    }
    // The type chosen with keys, the contract (and for a combination the second) typed
    // and checked: the trading code came back, and for a combination both legs' lookup.
    void EnterContracts(TfrmMain& window, QWidget* form, const OrderCase& c) {
        auto* orderType = Control<QComboBox>(form, "cbbOrderType");
        Choose(orderType, c.type - 1);
        ASSERT_EQ(orderType->currentIndex(), c.type - 1);
        auto* code = Control<QComboBox>(form, "cbbEntrustCode");
        Type(code, QLatin1String(c.code));
        auto* tradingCode = Control<QComboBox>(form, "cbbFutuAccount");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(pumpEventsUntil([&] { return tradingCode->currentText() == u"DL80001"; }))
            << Diagnosis(window) << " code: " << code->currentText().toStdString()
            << " trading: " << tradingCode->currentText().toStdString();
        if (c.type < 5)
            return;
        auto* second = Control<QComboBox>(form, "cbbEntrustCode2");
        Type(second, QLatin1String(c.second));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(pumpEventsUntil([&] { return peer->WaitForRequests(1054, c.type - 4, 0ms); }))
            << Diagnosis(window) << " second: " << second->currentText().toStdString() << " focus: "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("none"));
    }
    static void EnterPriceAndLots(QWidget* form, const OrderCase& c) {
        if (QLatin1String(c.price).size() > 0 && c.type != 2)
            Type(Control<QLineEdit>(form, "edtEntrustPrice"), QLatin1String(c.price));
        if (QLatin1String(c.trigger).size() > 0)
            Type(Control<QLineEdit>(form, "edtSpringPrice"), QLatin1String(c.trigger));
        Type(Control<QLineEdit>(form, "edtEntrustAmount"), QStringLiteral("1"));
    }
    void Shoot(TfrmMain& window, const QString& name) {
        const QByteArray folder = qgetenv("VELONTRA_SCREENSHOTS");
        if (!folder.isEmpty())
            window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + ".png");
    }
    std::string Diagnosis(TfrmMain& window) const {
        std::string text =
            "return line: " +
            window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"))->text().toStdString() +
            "; hint: " + window.EntrustHintText().toStdString();
        for (const auto& box : boxes->shown())
            text += "; box: " + box.text.toStdString();
        text += "; windows:";
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                text += " " + top->objectName().toStdString() +
                        (top == QApplication::activeWindow() ? "(active)" : "");
        if (QWidget* focused = QApplication::focusWidget())
            text += "; focus: " + focused->objectName().toStdString();
        text += "; requests:";
        for (const TestPeer::Request& request : peer->Received()) {
            const auto code = request.fields.find("contract_code");
            if (!request.pushLink)
                text += " " + std::to_string(request.functionNo) + "/" +
                        (code == request.fields.end() ? std::string() : code->second);
        }
        return text;
    }
    // The entries of the day's order log (stored scrambled, one a line).
    QStringList EntrustLog(TfrmMain& window) const {
        const QString day = ClockService::current().now().toString(QStringLiteral("yyyyMMdd"));
        QFile file(window.Session().AccountFolder() + QStringLiteral("Log/MyEntrust") + day +
                   QStringLiteral(".log"));
        QStringList entries;
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                entries << QString::fromStdString(
                    TToolKit::DecodeText(line.trimmed().toStdString()));
        return entries;
    }
    // A spread of m2501 and i2501 as the window parks it.
    static CommEntrustRecord Spread(const char* bs, const char* kp, const char* price,
                                    const char* lots) {
        CommEntrustRecord parked{};
        FixedText::write(parked.code, "m2501");
        FixedText::write(parked.secondCode, "i2501");
        FixedText::write(parked.bs, bs);
        FixedText::write(parked.kp, kp);
        FixedText::write(parked.price, price);
        FixedText::write(parked.amount, lots);
        FixedText::write(parked.hedge, "0");
        FixedText::write(parked.entrustProp, "0");
        FixedText::write(parked.futuresAccount, "DL80001");
        return parked;
    }
    // Into the account's parked orders, and their page shown.
    static void ParkSpread(TfrmMain& window, const CommEntrustRecord& parked) {
        ASSERT_FALSE(TBusinessToolKit::AddCommPreEntrust(window.Session().AccountFolder() +
                                                             QStringLiteral("PreEntrust.xml"),
                                                         parked, "09:30:00")
                         .empty());
        window.TradePages()->PreEntrust().PreEntrustList();
        window.TradePages()->setCurrentIndex(TradeQueryPages::PagePreEntrust);
    }
    std::vector<TestPeer::Request> Orders() const {
        std::vector<TestPeer::Request> orders;
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == 1055)
                orders.push_back(request);
        return orders;
    }
};

TEST_F(GeneralEntrustWithPeer, EachOrderTypeReachesThePeerAndItsAnswerTheWindow) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));

    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    ASSERT_TRUE(window.EntrustModules().GeneralEntrustLoaded());
    EXPECT_TRUE(window.Menus()->item(QStringLiteral("mniNCommEntrust"))->isChecked());
    EXPECT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PageEntrust);
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    Shoot(window, QStringLiteral("0-opened"));

    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(kTypeNames[c.type - 1]);
        ASSERT_NO_FATAL_FAILURE(EnterContracts(window, form, c));
        if (c.type >= 5) {
            ASSERT_TRUE(CombinationChecked(*form));
        }
        EnterPriceAndLots(form, c);
        const std::size_t before = Orders().size();
        const qsizetype logged =
            EntrustLog(window).filter(QStringLiteral("通用委托下单成功！")).size();
        QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);
        ASSERT_TRUE(pumpEventsUntil([&] { return Orders().size() == before + 1; }))
            << Diagnosis(window);
        const TestPeer::Request order = Orders().back();
        EXPECT_EQ(order.fields.at("futu_entrust_prop"), c.property);
        EXPECT_EQ(order.fields.at("contract_code"), c.code);
        EXPECT_EQ(order.fields.at("second_code"), c.second);
        EXPECT_EQ(order.fields.at("futures_account"), "DL80001");
        EXPECT_EQ(order.fields.at("fund_account"), "80001");
        // The answer went through the plug-in's thread to the host's hint line, which
        // logs every text it shows.
        ASSERT_TRUE(pumpEventsUntil([&] {
            return EntrustLog(window).filter(QStringLiteral("通用委托下单成功！委托号:")).size() ==
                   logged + 1;
        })) << EntrustLog(window).join(QLatin1Char('\n')).toStdString();
        Shoot(window,
              QString::number(c.type) + QLatin1Char('-') + QLatin1String(kTypeNames[c.type - 1]));
    }

    // Back to the built-in panel: the plug-in is unloaded, the panel shows again.
    ASSERT_TRUE(ChooseMenuItem(window, "NNormalEntrust"));
    EXPECT_FALSE(window.EntrustModules().GeneralEntrustLoaded());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("frmCommTrade")), nullptr);
    EXPECT_FALSE(window.Menus()->item(QStringLiteral("mniNCommEntrust"))->isChecked());
}

// The trading codes come with the answer of the contract's check, which none gets while
// the trade link is down: the order button says in its warning box that the link is down,
// and nothing blames the code typed.
TEST_F(GeneralEntrustWithPeer, WithTheTradeLinkDownTheOrderSaysSoAndBlamesNoCode) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    ASSERT_NE(form, nullptr);
    peer->Stop();
    ASSERT_TRUE(pumpEventsUntil([&] { return ControlTag::tag(window.TradeLinkIcon()) == 1; }));
    Type(Control<QComboBox>(form, "cbbEntrustCode"), QStringLiteral("m2501"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EnterPriceAndLots(form, kOrderCases[0]);
    const std::size_t boxesBefore = boxes->shown().size();
    QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);
    const auto shown = boxes->shown();
    ASSERT_EQ(shown.size(), boxesBefore + 1) << Diagnosis(window);
    EXPECT_EQ(shown.back().text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
    EXPECT_EQ(shown.back().title, QStringLiteral("操作提示"));
    EXPECT_EQ(shown.back().icon, MessageIcon::Warning);
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"))
                     ->text()
                     .contains(QStringLiteral("获取交易编码失败")))
        << Diagnosis(window);
    EXPECT_EQ(QApplication::focusWidget(), Control<QComboBox>(form, "cbbEntrustCode"));
    EXPECT_TRUE(Control<QPushButton>(form, "btnEntrust")->isEnabled());
}

TEST_F(GeneralEntrustWithPeer, AParkedCombinationReopensTheWindowFilledIn) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    ASSERT_FALSE(window.EntrustModules().GeneralEntrustLoaded());

    ASSERT_NO_FATAL_FAILURE(ParkSpread(window, Spread("2", "2", "2210", "3")));
    auto* grid = window.findChild<StringGrid*>(QStringLiteral("AdvGridPreEntrust"));
    ASSERT_NE(grid, nullptr);
    const int codeColumn = grid->columnByName(QStringLiteral("ContractCode"));
    int row = -1;
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->cell(codeColumn, r) == u"m2501&i2501")
            row = r;
    ASSERT_GT(row, 0);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, codeColumn));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());

    ASSERT_TRUE(window.EntrustModules().GeneralEntrustLoaded());
    EXPECT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PagePreEntrust);
    QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Control<QComboBox>(form, "cbbOrderType")->currentIndex(), 4);
    EXPECT_EQ(Control<QComboBox>(form, "cbbEntrustCode")->currentText(), u"m2501");
    EXPECT_EQ(Control<QComboBox>(form, "cbbEntrustCode2")->currentText(), u"i2501");
    EXPECT_EQ(Control<QLineEdit>(form, "edtEntrustPrice")->text(), u"2210");
    EXPECT_EQ(Control<QLineEdit>(form, "edtEntrustAmount")->text(), u"3");
    // The quote text always says buy; the parked side follows it.
    EXPECT_EQ(Control<QComboBox>(form, "cbbEntrustBS")->currentIndex(), 1);
    EXPECT_EQ(Control<QComboBox>(form, "cbbEntrustKP")->currentIndex(), 1);
    Shoot(window, QStringLiteral("7-parked-combination"));
}

// The orders page as the user sees it, and what a user does to its rows.
class CombinationOrdersWithPeer : public GeneralEntrustWithPeer {
protected:
    void SetUp() override {
        GeneralEntrustWithPeer::SetUp();
        boxes->setDefaultAnswer(MessageResult::Yes);
        // The spread's best buy is 3101 - 799.5: a spread at 2200 rests.
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
        ASSERT_TRUE(peer->SetMarketPrice("i2501", 800));
    }
    static StringGrid* OrdersPage(TfrmMain& window) {
        return window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    }
    static QString Cell(TfrmMain& window, int row, const char* column) {
        const StringGrid* grid = OrdersPage(window);
        return grid->cell(grid->columnByName(QLatin1String(column)), row).trimmed();
    }
    static int RowOf(TfrmMain& window, const QString& number) {
        return RowIn(*OrdersPage(window), "EntrustNo", number);
    }
    static int RowIn(const StringGrid& grid, const char* column, const QString& text) {
        const int at = grid.columnByName(QLatin1String(column));
        for (int row = 1; row < grid.rowCount(); ++row)
            if (grid.cell(at, row).trimmed() == text)
                return row;
        return -1;
    }
    // The cells of the row that their shown columns cut, as "column \"text\" in width".
    static std::string CutCells(const StringGrid& grid, int row) {
        QStringList cut;
        for (int column = 0; column < grid.columnCount(); ++column) {
            const int width = grid.columnWidthOf(column);
            const QString text = grid.cell(column, row);
            if (grid.isColumnHidden(column) || width <= 0 || text.isEmpty())
                continue;
            const QFont font = grid.column(column).font ? *grid.column(column).font : grid.font();
            if (grid.cellWidthToShow(text, font) > width)
                cut << QStringLiteral("%1 \"%2\" in %3")
                           .arg(grid.column(column).name, text)
                           .arg(width);
        }
        return cut.join(QStringLiteral("; ")).toStdString();
    }
    // The order query page, chosen by its tab, lists the order with every cell whole and
    // its price as the first leg's are written.
    void ShownWholeOnTheQueryPage(TfrmMain& window, const QString& number) {
        QTabBar& tabs = *window.TradePages()->tabBar();
        QTest::mouseClick(&tabs, Qt::LeftButton, {},
                          tabs.tabRect(TradeQueryPages::PageQueryEntrust).center());
        ASSERT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PageQueryEntrust);
        const StringGrid& grid =
            *window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryEntrust"));
        ASSERT_TRUE(pumpEventsUntil([&] { return RowIn(grid, "EntrustNo", number) > 0; }))
            << Diagnosis(window);
        const int row = RowIn(grid, "EntrustNo", number);
        const auto cell = [&](const char* column) {
            return grid.cell(grid.columnByName(QLatin1String(column)), row).trimmed();
        };
        EXPECT_EQ(cell("ContractCode"), u"SP m2501&i2501");
        EXPECT_EQ(cell("EntrustPrice"), u"2200");
        EXPECT_EQ(CutCells(grid, row), "");
    }
    // The newest order the peer booked for the account, once it is there.
    QString NewOrder(std::size_t before) const {
        if (!pumpEventsUntil([&] { return peer->Orders().Entrusts("80001").size() > before; }))
            return {};
        return QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
    }
    char PeerStatus(const QString& number) const {
        for (const auto& entrust : peer->Orders().Entrusts("80001"))
            if (QString::number(entrust.entrustNo) == number)
                return entrust.status;
        return 0;
    }

    // The general entrust window opened by its menu item, a spread of m2501 and i2501 at
    // 2200 for 2 lots typed in and its check passed: ready to be sent.
    void TypeSpread(TfrmMain& window, QWidget*& form) {
        ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
        form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
        ASSERT_NE(form, nullptr);
        const OrderCase spread{5, "m2501", "i2501", "2200", "", "0"};
        ASSERT_NO_FATAL_FAILURE(EnterContracts(window, form, spread));
        ASSERT_TRUE(CombinationChecked(*form));
        EnterPriceAndLots(form, spread);
        Type(Control<QLineEdit>(form, "edtEntrustAmount"), QStringLiteral("2"));
    }

    // The orders page lists the combination with both its codes; a double click on its
    // row cancels it at the peer, and the row says so.
    void ListedThenCancelledByDoubleClick(TfrmMain& window, const QString& number) {
        // The smallest screen the program is made for.
        window.resize(800, 600);
        QTabBar& tabs = *window.TradePages()->tabBar();
        QTest::mouseClick(&tabs, Qt::LeftButton, {},
                          tabs.tabRect(TradeQueryPages::PageEntrust).center());
        ASSERT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PageEntrust);
        ASSERT_TRUE(pumpEventsUntil([&] { return RowOf(window, number) > 0; }))
            << Diagnosis(window);
        const int row = RowOf(window, number);
        EXPECT_EQ(Cell(window, row, "ContractCode"), u"SP m2501&i2501");
        EXPECT_EQ(Cell(window, row, "Status"), u"已报");
        EXPECT_EQ(Cell(window, row, "EntrustAmount"), u"2");
        // m2501 steps by whole yuan.
        EXPECT_EQ(Cell(window, row, "EntrustPrice"), u"2200");
        StringGrid* grid = OrdersPage(window);
        EXPECT_EQ(CutCells(*grid, row), "");
        const int column = grid->columnByName(QStringLiteral("EntrustNo"));
        grid->scrollTo(grid->model()->index(row - 1, column));
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(peer->WaitForRequests(1005, 1, 10s)) << Diagnosis(window);
        EXPECT_EQ(TradeRequestsOf({1005}).back().fields.at("entrust_no"), number.toStdString());
        ASSERT_TRUE(pumpEventsUntil([&] { return PeerStatus(number) == '6'; }));
        ASSERT_TRUE(pumpEventsUntil([&] {
            const int now = RowOf(window, number);
            return now > 0 && Cell(window, now, "Status") == u"已撤";
        })) << Diagnosis(window);
    }
};

// A spread typed into the general entrust window and sent with its Order button.
TEST_F(CombinationOrdersWithPeer, ASpreadFromTheGeneralEntrustWindowIsListedAndCancelled) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    QWidget* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(TypeSpread(window, form));
    const std::size_t before = peer->Orders().Entrusts("80001").size();
    QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);
    const QString number = NewOrder(before);
    ASSERT_FALSE(number.isEmpty()) << Diagnosis(window);
    // The window is told the number the peer booked.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return !EntrustLog(window)
                    .filter(QStringLiteral("通用委托下单成功！委托号:") + number)
                    .isEmpty();
    })) << EntrustLog(window).join(QLatin1Char('\n')).toStdString();
    ASSERT_NO_FATAL_FAILURE(ListedThenCancelledByDoubleClick(window, number));
    Shoot(window, QStringLiteral("spread-cancelled"));
    ASSERT_NO_FATAL_FAILURE(ShownWholeOnTheQueryPage(window, number));
    Shoot(window, QStringLiteral("spread-queried"));
}

// A spread whose answer is lost while the peer books it: its status push names the
// combination, and it ends the watch as a one-contract order's does.
TEST_F(CombinationOrdersWithPeer, TheStatusPushOfASpreadWhoseAnswerIsLostEndsItsWatch) {
    TfrmMain window;
    window.SetOrderAnswerTimeout(1500);
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    QWidget* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(TypeSpread(window, form));
    const std::size_t before = peer->Orders().Entrusts("80001").size();
    peer->SetFaults({.swallowAnswer = true});
    QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);

    const QString number = NewOrder(before);
    ASSERT_FALSE(number.isEmpty()) << Diagnosis(window);
    const QString unknown = QStringLiteral("委托状态未知");
    EXPECT_FALSE(pumpEventsUntil([&] { return window.EntrustHintText().contains(unknown); }, 2500))
        << window.EntrustHintText().toStdString();
    EXPECT_EQ(QString::fromStdString(Diagnosis(window)).count(unknown), 0) << Diagnosis(window);
    EXPECT_EQ(Orders().size(), 1u) << Diagnosis(window);
}

// The main window's own road for a combination: a parked spread sent from the parked
// orders' page.
TEST_F(CombinationOrdersWithPeer, AParkedSpreadSentFromTheParkedPageIsListedAndCancelled) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window, true));
    CommEntrustRecord parked = Spread("1", "1", "2200", "2");
    FixedText::write(parked.arbitCode, "SP m2501&i2501");
    FixedText::write(parked.weaveType, "1");
    ASSERT_NO_FATAL_FAILURE(ParkSpread(window, parked));
    auto* all = window.findChild<QCheckBox*>(QStringLiteral("chkSelectAll"));
    auto* send = window.findChild<QPushButton*>(QStringLiteral("btnSendPreEntrust"));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(all, Qt::LeftButton);
    ASSERT_TRUE(all->isChecked());
    const std::size_t before = peer->Orders().Entrusts("80001").size();
    QTest::mouseClick(send, Qt::LeftButton);
    const QString number = NewOrder(before);
    ASSERT_FALSE(number.isEmpty()) << Diagnosis(window);
    const TestPeer::Request sent = Orders().back();
    EXPECT_EQ(sent.fields.at("contract_code"), "m2501");
    EXPECT_EQ(sent.fields.at("second_code"), "i2501");
    EXPECT_EQ(sent.fields.at("arbitrage_code"), "SP m2501&i2501");
    ASSERT_NO_FATAL_FAILURE(ListedThenCancelledByDoubleClick(window, number));
}

// The general entrust window with a buy of 1 m2501 at 3000 typed, ready to send.
class GeneralEntrustFate : public GeneralEntrustWithPeer {
protected:
    QWidget* TypeOrder(TfrmMain& window) {
        const ::testing::AssertionResult chosen = ChooseMenuItem(window, "mniNCommEntrust");
        EXPECT_TRUE(chosen);
        QWidget* form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
        if (!chosen || !form)
            return nullptr;
        Type(Control<QComboBox>(form, "cbbEntrustCode"), QStringLiteral("m2501"));
        auto* tradingCode = Control<QComboBox>(form, "cbbFutuAccount");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!pumpEventsUntil([&] { return tradingCode->currentText() == u"DL80001"; }))
            return nullptr;
        Type(Control<QLineEdit>(form, "edtEntrustPrice"), QStringLiteral("3000"));
        Type(Control<QLineEdit>(form, "edtEntrustAmount"), QStringLiteral("1"));
        return form;
    }
};

// A plug-in's order that the server never answers is said to be of unknown state, as
// the panel's is; it is not sent again.
TEST_F(GeneralEntrustFate, AnOrderWithoutAnswerIsSaidToBeOfUnknownState) {
    TfrmMain window;
    window.SetOrderAnswerTimeout(1500);
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    QWidget* form = TypeOrder(window);
    ASSERT_NE(form, nullptr) << Diagnosis(window);
    peer->SetFaults({.swallowOrder = true});
    QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);

    const QString said = QStringLiteral("委托状态未知(交易服务器未应答)");
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().startsWith(said); }))
        << Diagnosis(window);
    EXPECT_TRUE(window.EntrustHintText().contains(QStringLiteral("m2501"))) << Diagnosis(window);
    QTest::qWait(2000);
    EXPECT_EQ(Orders().size(), 1u) << Diagnosis(window);
}

// The order's answer is lost while the peer books it and pushes its status: the push
// ends the watch, however soon it comes after the send, and nothing says later that
// the order's state is unknown. It went once.
TEST_F(GeneralEntrustFate, TheStatusPushOfAnOrderWhoseAnswerIsLostEndsItsWatch) {
    const std::size_t booked = peer->Orders().Entrusts("80001").size();
    TfrmMain window;
    window.SetOrderAnswerTimeout(1500);
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    QWidget* form = TypeOrder(window);
    ASSERT_NE(form, nullptr) << Diagnosis(window);
    peer->SetFaults({.swallowAnswer = true});
    QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);

    ASSERT_TRUE(pumpEventsUntil([&] {
        return peer->Orders().Entrusts("80001").size() == booked + 1;
    })) << Diagnosis(window);
    const QString unknown = QStringLiteral("委托状态未知");
    EXPECT_FALSE(pumpEventsUntil([&] { return window.EntrustHintText().contains(unknown); }, 2500))
        << window.EntrustHintText().toStdString();
    EXPECT_EQ(QString::fromStdString(Diagnosis(window)).count(unknown), 0) << Diagnosis(window);
    EXPECT_EQ(Orders().size(), 1u) << Diagnosis(window);
}

// The order's line in the order log and, when no answer comes, the line that says its
// state is unknown read in the interface language, with the words, colons and price of
// the order panel's lines.
class GeneralEntrustLines : public GeneralEntrustFate, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GeneralEntrustFate::SetUp();
        if (GetParam() == LanguageId::English) {
            ASSERT_TRUE(StartInLanguage(LanguageId::English));
        }
    }
};

TEST_P(GeneralEntrustLines, TheOrderAndItsUnknownStateReadInTheInterfaceLanguage) {
    const bool english = GetParam() == LanguageId::English;
    TfrmMain window;
    window.SetOrderAnswerTimeout(1500);
    ASSERT_NO_FATAL_FAILURE(ShowLoggedIn(window));
    QWidget* form = TypeOrder(window);
    ASSERT_NE(form, nullptr) << Diagnosis(window);
    peer->SetFaults({.swallowOrder = true});
    QTest::mouseClick(Control<QPushButton>(form, "btnEntrust"), Qt::LeftButton);

    const QString unknown =
        english ? QStringLiteral("Order state unknown (the trade server did not answer): "
                                 "Contract: m2501 Buy Open Price: 3000 Lots: 1. Check")
                : QStringLiteral("委托状态未知(交易服务器未应答)：合约:m2501 买入开仓 "
                                 "价格:3000 数量:1，请查询");
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().startsWith(unknown); }))
        << Diagnosis(window);
    const QString logged =
        english ? QStringLiteral("Order: Contract: m2501|Code: DL80001|Buy(Speculation)|Open|"
                                 "Price: 3000|Lots: 1|Condition: 0|General order(Limit order)")
                : QStringLiteral("委托单：合约：m2501|编码：DL80001|买入(投机)|开仓|价格：3000|"
                                 "数量：1|成交属性：0|通用委托(限价单)");
    // The log's writer works on its own thread; a line starts with the time.
    EXPECT_TRUE(pumpEventsUntil([&] {
        const QStringList lines = EntrustLog(window);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.endsWith(logged); });
    })) << EntrustLog(window).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, GeneralEntrustLines,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

// What the user sees at the main window's default size: nothing of the window lies over
// the control's middle and the control lies inside the window.
::testing::AssertionResult InSight(QWidget& window, QWidget* control) {
    if (control == nullptr || !control->isVisibleTo(&window))
        return ::testing::AssertionFailure() << "hidden";
    const QRect rect(control->mapTo(&window, QPoint(0, 0)), control->size());
    if (!window.rect().contains(rect))
        return ::testing::AssertionFailure()
               << "cut: " << rect.y() << "+" << rect.height() << " in " << window.height();
    QWidget* top = window.childAt(rect.center());
    if (top != control && !control->isAncestorOf(top))
        return ::testing::AssertionFailure()
               << "covered by " << (top ? top->objectName().toStdString() : "nothing");
    // A field area that scrolls shows the control only within its viewport.
    for (QWidget* up = control->parentWidget(); up && up != &window; up = up->parentWidget())
        if (!QRect(up->mapTo(&window, QPoint(0, 0)), up->size()).contains(rect.center()))
            return ::testing::AssertionFailure() << "outside " << up->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

// The hint box in sight with every line of its text whole.
::testing::AssertionResult HintReadsWhole(QWidget& window, QPlainTextEdit* hint) {
    if (const ::testing::AssertionResult seen = InSight(window, hint); !seen)
        return seen;
    const QRect shown = hint->viewport()->rect();
    for (QTextBlock line = hint->document()->begin(); line.isValid(); line = line.next()) {
        const QRect rect = hint->cursorRect(QTextCursor(line));
        if (!shown.contains(rect))
            return ::testing::AssertionFailure()
                   << "line \"" << line.text().toStdString() << "\" at " << rect.y() << "+"
                   << rect.height() << " in " << shown.height();
    }
    return ::testing::AssertionSuccess();
}

// The fields of the scrolled area that show, none under its scroll bar.
::testing::AssertionResult NoneUnderTheBar(QScrollArea* area) {
    QWidget* view = area->viewport();
    for (QWidget* field : area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!field->isVisibleTo(area))
            continue;
        const int right = field->mapTo(view, QPoint(field->width(), 0)).x();
        if (right > view->width())
            return ::testing::AssertionFailure() << field->objectName().toStdString() << " ends at "
                                                 << right << " in " << view->width();
    }
    return ::testing::AssertionSuccess();
}

// Each layout of the type box at the default 800 x 600, in both languages: the order
// button shows whole beside the P/L line, at one place for every type, and places the
// order; the condition list shows its conditions whole, Esc closes it and only it; the
// hint box reads its lines whole, and no field hides under the fields' scroll bar.
class GeneralEntrustAtDefaultSize : public GeneralEntrustWithPeer,
                                    public ::testing::WithParamInterface<int> {
protected:
    // Logged in, the main window at its stored default size (where the screen lets it, the
    // window grows for the order panel: this window must hold at 800 x 600 too), the window
    // opened from the menu.
    void OpenAtDefaultSize(TfrmMain& window, QWidget*& form) {
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis(window);
        ASSERT_TRUE(
            pumpEventsUntil([&] { return !window.Orders().Checks().TradingCodes().empty(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(CloseLoginBill(*boxes));
        window.resize(800, 600);
        ASSERT_TRUE(pumpEventsUntil([&] { return window.size() == QSize(800, 600); }));
        Activate(&window);
        ASSERT_TRUE(ChooseMenuItem(window, "mniNCommEntrust"));
        form = window.findChild<QWidget*>(QStringLiteral("frmCommTrade"));
        ASSERT_NE(form, nullptr);
    }
};

TEST_P(GeneralEntrustAtDefaultSize, EveryLayoutShowsItsOrderButtonWholeAndPlacesTheOrder) {
    const int language = GetParam();
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VELONTRA_PROGRAM_DIR "/") + QLatin1String(TRealPL::FileName),
                    inProgram(QLatin1String(TRealPL::FileName))));
    ASSERT_TRUE(StartInLanguage(language));
    TfrmMain window;
    QWidget* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAtDefaultSize(window, form));
    auto* line = window.findChild<QLabel*>(QStringLiteral("lblProfit"));
    auto* orderType = Control<QComboBox>(form, "cbbOrderType");
    ASSERT_EQ(orderType->count(), 6);
    auto* hint = Control<QPlainTextEdit>(form, "mmoHint");
    auto* fields = Control<QScrollArea>(form, "scrInput");
    std::optional<int> buttonTop;
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(kTypeNames[c.type - 1]);
        ASSERT_NO_FATAL_FAILURE(EnterContracts(window, form, c));
        // The checked contract's lines, or the combination's once it is found.
        ASSERT_TRUE(pumpEventsUntil([&] {
            return hint->toPlainText().split(u'\n', Qt::SkipEmptyParts).size() == 4;
        })) << hint->toPlainText().toStdString();
        EXPECT_TRUE(HintReadsWhole(window, hint)) << hint->toPlainText().toStdString();
        EXPECT_TRUE(NoneUnderTheBar(fields));
        auto* condition = Control<QComboBox>(form, "cbbEntrustCondition");
        const bool listEntered = condition->isVisibleTo(form);
        if (listEntered) {
            condition->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(InSight(window, condition));
            QTest::mouseClick(condition, Qt::LeftButton);
            ASSERT_TRUE(pumpEventsUntil([&] { return condition->view()->isVisible(); }));
            QAbstractItemView* list = condition->view();
            // The box entered shows its items in the hint, also while its list is open.
            EXPECT_EQ(hint->toPlainText().split(u'\n', Qt::SkipEmptyParts).size(),
                      condition->count());
            // Each row is as wide as the list shows it, and as its text needs.
            for (int row = 0; row < condition->count(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                const QRect shown = list->visualRect(index).intersected(list->viewport()->rect());
                EXPECT_GE(shown.width(), list->sizeHintForIndex(index).width())
                    << condition->itemText(row).toStdString() << " in " << shown.width();
                EXPECT_EQ(shown.height(), list->visualRect(index).height());
            }
            // A release right after the opening keeps the list open, as for a user.
            pumpEventsUntil([] { return false; }, QApplication::doubleClickInterval() + 50);
            // The choice stays as it was: its own row clicked closes the list.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->currentIndex()).center());
            ASSERT_TRUE(pumpEventsUntil([&] { return !list->isVisible(); }));
            // And after, while it keeps the focus.
            EXPECT_EQ(hint->toPlainText().split(u'\n', Qt::SkipEmptyParts).size(),
                      condition->count());
            EXPECT_TRUE(HintReadsWhole(window, hint)) << hint->toPlainText().toStdString();
            // Esc on the open list closes the list; the entry stays.
            QTest::mouseClick(condition, Qt::LeftButton);
            ASSERT_TRUE(pumpEventsUntil([&] { return list->isVisible(); }));
            QTest::keyClick(list, Qt::Key_Escape);
            ASSERT_TRUE(pumpEventsUntil([&] { return !list->isVisible(); }));
            EXPECT_EQ(Control<QComboBox>(form, "cbbEntrustCode")->currentText(),
                      QLatin1String(c.code));
        }
        EnterPriceAndLots(form, c);
        // The box left, its items leave the hint.
        if (listEntered) {
            EXPECT_TRUE(hint->toPlainText().isEmpty()) << hint->toPlainText().toStdString();
        }
        auto* button = Control<QPushButton>(form, "btnEntrust");
        EXPECT_TRUE(InSight(window, button));
        // The button stays where it is when the type changes.
        const int top = button->mapTo(&window, QPoint(0, 0)).y();
        EXPECT_EQ(top, buttonTop.value_or(top));
        buttonTop = top;
        // The profit line is bound in the Chinese program only (see the report).
        if (language == LanguageId::Chinese) {
            EXPECT_TRUE(InSight(window, line));
        }
        Shoot(window, QStringLiteral("default-%1-%2")
                          .arg(language)
                          .arg(QLatin1String(kTypeNames[c.type - 1])));
        const std::size_t booked = Orders().size();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(pumpEventsUntil([&] { return Orders().size() == booked + 1; }))
            << Diagnosis(window);
        EXPECT_EQ(Orders().back().fields.at("futu_entrust_prop"), c.property);
    }
}

// A Shanghai contract's conditions, each chosen as a user does, read whole in the closed box
// at the window's default size: the box reaches from its caption towards the fields' scroll
// bar as its text needs, and stays clear of both.
TEST_P(GeneralEntrustAtDefaultSize, TheClosedConditionBoxShowsEachConditionWhole) {
    ASSERT_TRUE(StartInLanguage(GetParam()));
    TfrmMain window;
    QWidget* form = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAtDefaultSize(window, form));
    Type(Control<QComboBox>(form, "cbbEntrustCode"), QStringLiteral("cu2501"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* condition = Control<QComboBox>(form, "cbbEntrustCondition");
    ASSERT_TRUE(pumpEventsUntil([&] { return condition->count() == 4; })) << Diagnosis(window);
    auto* caption = Control<QLabel>(form, "lblEntrustCondition");
    auto* fields = Control<QScrollArea>(form, "scrInput");
    // The closed box as the user reads it, its list closed and its size settled.
    const auto readsWhole = [&] {
        pumpEventsUntil([] { return false; }, 100);
        const QString text = condition->currentText();
        QStyleOptionComboBox option;
        option.initFrom(condition);
        option.currentText = text;
        const int field = condition->style()
                              ->subControlRect(QStyle::CC_ComboBox, &option,
                                               QStyle::SC_ComboBoxEditField, condition)
                              .width();
        EXPECT_GE(field, condition->fontMetrics().horizontalAdvance(text))
            << text.toStdString() << " in " << condition->width();
        EXPECT_GE(condition->x(),
                  caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()))
            << text.toStdString();
        EXPECT_TRUE(NoneUnderTheBar(fields)) << text.toStdString();
    };
    readsWhole();
    for (int item = 0; item < condition->count(); ++item) {
        // The box clicked (which brings it into the scrolled area's view), then keys.
        QTest::mouseClick(condition, Qt::LeftButton);
        ASSERT_TRUE(pumpEventsUntil([&] { return condition->view()->isVisible(); }));
        QTest::keyClick(condition->view(), Qt::Key_Home);
        for (int i = 0; i < item; ++i)
            QTest::keyClick(condition->view(), Qt::Key_Down);
        QTest::keyClick(condition->view(), Qt::Key_Return);
        ASSERT_TRUE(pumpEventsUntil([&] { return !condition->view()->isVisible(); }));
        ASSERT_EQ(condition->currentIndex(), item);
        readsWhole();
        EXPECT_TRUE(InSight(window, condition)) << condition->currentText().toStdString();
    }
    Shoot(window, QStringLiteral("default-%1-condition").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, GeneralEntrustAtDefaultSize,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
