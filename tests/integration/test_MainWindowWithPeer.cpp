#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AppPaths.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "ControlTag.h"
#include "GbkText.h"
#include "ILevelPriceFrame.h"
#include "IniFile.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MessageBoxService.h"
#include "OrderPanel.h"
#include "PeerData.h"
#include "PushIssueType.h"
#include "QuotePages.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TPasswordEdit.h"
#include "TestPeer.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

using namespace std::chrono_literals;

// An upper bound for loopback answers and the start-up to run through, not a measurement.
constexpr int kPatienceMs = 30000;

bool runUntil(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
    QEventLoop loop;
    QTimer poll;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return condition();
}

QString readGbk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? GbkText::toQString(file.readAll().toStdString())
                                          : QString();
}

// The contract codes of a quote subscription's body, row by row.
QStringList SubscribedCodes(const std::string& body) {
    QStringList codes;
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    try {
        reader->Open(body.data(), body.size());
    } catch (const EBizPacketError&) {
        return codes;
    }
    if (reader->GetDatasetCount() <= 0 || !reader->FieldExists("contract_code"))
        return codes;
    for (reader->First(); !reader->Eof(); reader->Next())
        codes << QString::fromStdString(reader->GetField("contract_code")->AsString());
    return codes;
}

QString CellOf(const StringGrid& grid, const char* column, int row) {
    return grid.cell(grid.columnByName(QString::fromLatin1(column)), row);
}

int RowOf(const StringGrid& grid, const QString& code) {
    for (int row = 1; row < grid.rowCount(); ++row)
        if (CellOf(grid, "Code", row).trimmed() == code)
            return row;
    return -1;
}

// The cells of a grid's rows, by column name, for the row whose `key` column holds `value`;
// empty when no row does.
std::map<QString, QString> gridRow(const StringGrid* grid, const QString& key,
                                   const QString& value) {
    std::map<QString, QString> cells;
    const int keyColumn = grid ? grid->columnByName(key) : -1;
    for (int row = 1; keyColumn >= 0 && row < grid->rowCount(); ++row) {
        if (grid->cell(keyColumn, row).trimmed() != value)
            continue;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells[grid->column(column).name] = grid->cell(column, row).trimmed();
        break;
    }
    return cells;
}

QString cellOf(const std::map<QString, QString>& row, const char* column) {
    const auto found = row.find(QString::fromLatin1(column));
    return found == row.end() ? QString() : found->second;
}

std::string gridText(const StringGrid* grid) {
    std::string text;
    for (int column = 0; grid && column < grid->columnCount(); ++column)
        text += grid->column(column).name.toStdString() + "|";
    text += "\n";
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            text += grid->cell(column, row).toStdString() + "|";
        text += "\n";
    }
    return text;
}

class MainWindowWithPeer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        StoredSecret::setKeyFile(QDir(folder.path()).filePath(QStringLiteral("secret.key")));
        const auto data = PeerData::Load(PeerData::DefaultFile());
        ASSERT_TRUE(data);
        peer = std::make_unique<TestPeer>(*data);
        // The safe level the login site names for both servers.
        peer->SetSafeLevel(false, {"none", ""});
        peer->SetSafeLevel(true, {"none", ""});
        ASSERT_TRUE(peer->Start());
        ASSERT_TRUE(site.start());
        site.setServers(peer->TradePort(), peer->PushPort());
        site.setField(10, "0"); // no verification code
        IniFile clientIni(clientIniPath());
        LoginSiteList::saveSites(clientIni, {QStringLiteral("本地;127.0.0.1;%1").arg(site.port())});
        clientIni.writeBool(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), false);
        clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 1);
    }
    void TearDown() override {
        if (peer)
            peer->Stop();
        StoredSecret::setKeyFile({});
    }

    QString clientIniPath() const {
        return QDir(folder.path()).filePath(QStringLiteral("Client.ini"));
    }
    QString inProgram(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // The login dialog's own logic, without its modal loop: the site's answer, then the
    // main window's connect and login, ending in the accepted dialog.
    bool LogIn(TfrmMain& window, const QString& account, const QString& password,
               const std::function<bool(const TfrmLogin&)>& done = {}) {
        LoginDialogAdapter login(window, &window);
        TfrmLogin& dialog = login.Dialog();
        login.SetSiteNames({});
        login.SetClientIni(clientIniPath());
        dialog.FormShow();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount"))->setText(account);
        dialog.findChild<TPasswordEdit*>(QStringLiteral("edtClientKey"))->setValue(password);
        dialog.btnLoginClick();
        if (done)
            return runUntil([&] { return done(dialog); });
        return runUntil([&] { return dialog.result() == QDialog::Accepted; });
    }

    // Login and the whole start-up, up to the account's push subscriptions.
    bool LogInAndStartUp(TfrmMain& window) {
        if (!LogIn(window, QStringLiteral("80001"), QStringLiteral("111111")))
            return false;
        window.FormShow();
        return runUntil([&] {
            return window.StartupSteps().isEmpty() && peer->WaitForRequests(1016, 1, 0ms) &&
                   peer->WaitForRequests(620001, 5, 0ms);
        });
    }

    // A sell closing m2501 in the panel, after the code's contract check has filled
    // exchange, trading code and limits. A close: the account's bill is unconfirmed,
    // which refuses opening orders.
    static bool EnterClose(OrderPanel& panel, const QString& price, const QString& lots) {
        panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
        panel.cbbEntrustCodeChange();
        panel.cbbEntrustCodeExit();
        if (!runUntil([&] {
                return ControlTag::hint(panel.cbbEntrustCode) == QStringLiteral("F2") &&
                       panel.cbbFutuAccount->currentText().contains(QStringLiteral("DL80001"));
            }))
            return false;
        panel.SelectSide(1);
        panel.cbbEntrustBSChange();
        panel.cbbEntrustKP->setCurrentIndex(1);
        panel.cbbEntrustKPChange();
        panel.edtEntrustPrice->setText(price);
        panel.edtEntrustAmount->setText(lots);
        return true;
    }

    std::string Diagnosis() const {
        std::string text =
            "site requests " + std::to_string(site.requests().size()) + ", peer requests:";
        for (const TestPeer::Request& request : peer->Received())
            text += " " + std::to_string(request.functionNo);
        QDir logs(inProgram(QStringLiteral("Log")));
        for (const QString& name : logs.entryList(QDir::Files))
            text += "\n" + readGbk(logs.filePath(name)).toStdString();
        for (const auto& box : boxes->shown())
            text += "\nbox: " + box.text.toStdString();
        return text;
    }

    // The single-contract subscriptions (620001, type 16) of the push link from request
    // `from` of the peer's record on.
    std::vector<QStringList> QuoteSubscriptions(std::size_t from) const {
        std::vector<QStringList> found;
        const std::vector<TestPeer::Request> received = peer->Received();
        for (std::size_t i = from; i < received.size(); ++i)
            if (received[i].pushLink && received[i].functionNo == 620001 &&
                received[i].pushType == PushIssueType::Quotes)
                found.push_back(SubscribedCodes(received[i].body));
        return found;
    }

    // The start-up through, with the exchange pages filled from the margins.
    bool StartUp(TfrmMain& window) {
        return LogInAndStartUp(window) && runUntil([&] {
                   return window.Quotes() &&
                          RowOf(window.Quotes()->Grid(1), QStringLiteral("SR2501")) > 0;
               });
    }

    std::vector<TestPeer::Request> Requests(bool pushLink) const {
        std::vector<TestPeer::Request> picked;
        for (const TestPeer::Request& request : peer->Received())
            if (request.pushLink == pushLink)
                picked.push_back(request);
        return picked;
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::unique_ptr<TestPeer> peer;
    LoginSite site;
};

} // namespace

TEST_F(MainWindowWithPeer, LoginAndStartUpSendTheirRequestsInOrder) {
    const QString today = ClockService::current().now().toString(QStringLiteral("yyyyMMdd"));
    {
        TfrmMain window;
        ASSERT_TRUE(window.IsInitialized());
        ASSERT_TRUE(LogIn(window, QStringLiteral(" 80001 "), QStringLiteral("111111")))
            << Diagnosis();
        EXPECT_TRUE(window.IsLoggedIn());
        EXPECT_TRUE(window.IsLinkUp(0));
        EXPECT_EQ(window.TradeLinkState(), TfrmMain::LinkUsable);

        window.FormShow(); // logged in: straight to the first start-up step
        ASSERT_TRUE(runUntil([&] {
            return window.StartupSteps().isEmpty() && peer->WaitForRequests(1016, 1, 0ms) &&
                   peer->WaitForRequests(620001, 5, 0ms);
        })) << window.StartupSteps().join(',').toStdString();

        // The trade link: the login, then each start-up request once in the step order.
        // Later margin pages and the trade pages' refresh queries come in between.
        const std::vector<int> startup = {200, 1510, 1528, 1532, 1500, 1060, 1535, 1016};
        std::vector<int> seen;
        for (const TestPeer::Request& request : Requests(false)) {
            const bool isStartup =
                std::find(startup.begin(), startup.end(), request.functionNo) != startup.end();
            const bool repeated =
                std::find(seen.begin(), seen.end(), request.functionNo) != seen.end();
            if (isStartup && !(repeated && request.functionNo == 1510))
                seen.push_back(request.functionNo);
        }
        EXPECT_EQ(seen, startup);
        const auto trade = Requests(false);
        ASSERT_FALSE(trade.empty());
        EXPECT_EQ(trade.front().fields.at("account_content"), "80001");
        // The station: the site's station text, ';' and the adapter address.
        EXPECT_EQ(trade.front().fields.at("op_station").rfind("PEER01;", 0), 0u);

        // The push link: the account's five subscriptions, nothing else before them.
        const auto push = Requests(true);
        ASSERT_EQ(push.size(), 5u);
        for (const TestPeer::Request& request : push) {
            EXPECT_EQ(request.functionNo, 620001);
            EXPECT_EQ(request.loginName.rfind("80001_H_", 0), 0u) << request.loginName;
        }
        EXPECT_TRUE(window.IsLinkUp(1));

        // The account folder is the trimmed account inside the program folder.
        EXPECT_EQ(window.AccountFolder(), inProgram(QStringLiteral("80001")) + QLatin1Char('/'));
        EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("80001/Log"))).isDir());
        EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("80001/style"))).isDir());
        EXPECT_TRUE(window.ExitConfirmation());
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("『交易帐号：80001")))
            << window.windowTitle().toStdString();
        EXPECT_FALSE(window.isHidden());
    }
    // The program end sends the logout record while the trade link still exists.
    EXPECT_TRUE(peer->WaitForRequests(1060, 2, 10s));
    // The link events went to the login site the login used.
    ASSERT_TRUE(site.waitForReports(2, kPatienceMs));
    std::vector<std::string> events;
    for (const LoginSite::Request& report : site.reports())
        if (report.fields.size() > 4)
            events.push_back(report.fields[4]);
    EXPECT_NE(std::find(events.begin(), events.end(), "连接交易服务器成功"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "连接主推服务器成功"), events.end());

    const QString appLog = readGbk(inProgram(QStringLiteral("Log/App%1.log").arg(today)));
    const QStringList wanted = {
        QStringLiteral("->程序启动"), QStringLiteral("->连接交易服务器成功"),
        QStringLiteral("->连接主推服务器成功"), QStringLiteral("->程序退出")};
    qsizetype at = 0;
    for (const QString& line : wanted) {
        const qsizetype found = appLog.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << " in order in\n" << appLog.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(appLog.contains(QStringLiteral("未知启动错误"))) << appLog.toStdString();
    EXPECT_FALSE(appLog.contains(QStringLiteral("111111"))) << "no password in the log";
}

TEST_F(MainWindowWithPeer, ARefusedLoginFreesTheTradeLinkAndStartsNothing) {
    TfrmMain window;
    ASSERT_TRUE(LogIn(window, QStringLiteral("80001"), QStringLiteral("000000"),
                      [&](const TfrmLogin&) { return !boxes->shown().empty(); }))
        << Diagnosis();
    EXPECT_FALSE(window.IsLoggedIn());
    EXPECT_EQ(window.TradeComm(), nullptr) << "the next login creates a new link";
    EXPECT_EQ(window.TradeLinkState(), TfrmMain::LinkDown);
    // The peer's refusal text, through the main window's last error text.
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("交易密码错误")))
        << boxes->shown()[0].text.toStdString();
    EXPECT_TRUE(peer->WaitForRequests(200, 1, 0ms));
    EXPECT_EQ(window.StartupSteps().size(), 11);
    EXPECT_TRUE(Requests(true).empty()) << "no push link before the start-up";
}

TEST_F(MainWindowWithPeer, QuotePagesSubscribeShowQuotesAndLinkToTheOrderPanel) {
    TfrmMain window;
    window.resize(1000, 700);
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    QuotePages& pages = *window.Quotes();
    const QString sugar = QStringLiteral("SR2501");

    // Showing the Zhengzhou page subscribes exactly its rows on screen.
    std::size_t mark = peer->Received().size();
    window.PricePages()->setCurrentIndex(1);
    StringGrid& zz = pages.Grid(1);
    QStringList visible;
    for (int row = zz.topRow(); row < zz.topRow() + zz.visibleRowCount(); ++row)
        visible << CellOf(zz, "Code", row).trimmed();
    ASSERT_TRUE(visible.contains(sugar)) << visible.join(',').toStdString();
    ASSERT_TRUE(runUntil([&] { return !QuoteSubscriptions(mark).empty(); })) << Diagnosis();
    const std::vector<QStringList> subscribed = QuoteSubscriptions(mark);
    ASSERT_EQ(subscribed.size(), 1u);
    EXPECT_EQ(subscribed[0], visible);

    // A quote the peer's market pushes reaches the contract's row.
    const int row = RowOf(zz, sugar);
    ASSERT_GT(row, 0);
    ASSERT_TRUE(peer->SetMarketPrice("SR2501", 5912));
    EXPECT_TRUE(runUntil([&] { return CellOf(zz, "CurrentPrice", row) == u"5912"; }))
        << CellOf(zz, "CurrentPrice", row).toStdString();

    // A click shows the row's contract in the five-level frame; with the price link a
    // double click on the ask fills the order panel: buy at the ask, contract checked.
    pages.OnClickCell(1, zz.columnByName(QStringLiteral("CodeName")), row);
    ASSERT_NE(window.LevelPriceFrame(), nullptr);
    EXPECT_EQ(window.LevelPriceFrame()->CurrentCode(), sugar);
    window.Operator().record().UsePriceLink = 1;
    const QString ask = CellOf(zz, "SellPrice1", row);
    ASSERT_NE(ask, u"-");
    const std::size_t checksBefore = peer->Received().size();
    pages.OnDoubleClickCell(1, zz.columnByName(QStringLiteral("SellPrice1")), row);
    OrderPanel& panel = *window.EntrustPanel();
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), sugar);
    EXPECT_EQ(panel.edtEntrustPrice->text(), ask);
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 0);
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 0);
    EXPECT_TRUE(runUntil([&] {
        const auto received = peer->Received();
        return std::any_of(received.begin() + std::ptrdiff_t(checksBefore), received.end(),
                           [](const TestPeer::Request& request) {
                               return request.functionNo == 1002 &&
                                      request.fields.count("contract_code") &&
                                      request.fields.at("contract_code") == "SR2501";
                           });
    })) << Diagnosis();

    // The push link drops: once it is back, the rows on screen are subscribed again (the
    // order panel's contract, which it asked for itself, may come in a request of its own).
    mark = peer->Received().size();
    peer->DropLinks(true);
    EXPECT_TRUE(runUntil([&] {
        QStringList again;
        for (const QStringList& codes : QuoteSubscriptions(mark))
            again << codes;
        return std::all_of(visible.begin(), visible.end(),
                           [&](const QString& code) { return again.contains(code); });
    })) << Diagnosis();

    // At the program's end every quote push is cancelled before the push link closes.
    ASSERT_TRUE(window.IsLinkUp(1));
    mark = peer->Received().size();
    window.FormClose();
    EXPECT_TRUE(runUntil([&] {
        std::vector<int> cancelled;
        const std::vector<TestPeer::Request> received = peer->Received();
        for (std::size_t i = mark; i < received.size(); ++i)
            if (received[i].pushLink && received[i].functionNo == 620002 &&
                SubscribedCodes(received[i].body) == QStringList{QStringLiteral("*")})
                cancelled.push_back(received[i].pushType);
        return cancelled == std::vector<int>{PushIssueType::Quotes, PushIssueType::ArbitQuotes};
    })) << Diagnosis();
}

TEST_F(MainWindowWithPeer, TheOwnListLoadsAtLoginAndItsRowsAreSubscribed) {
    ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
    ASSERT_TRUE(QuotePages::WriteListFile(
        inProgram(QStringLiteral("80001/SelectPriceCode.ini")),
        {QStringLiteral("SR2501|白糖2501|F1"), QStringLiteral("m2501|豆粕2501|F2")}));
    TfrmMain window;
    window.resize(1000, 700);
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    const StringGrid& own = window.Quotes()->Grid(QuotePages::OwnPage);
    // The quote panel keeps its saved height (180 by default): the window grows instead.
    EXPECT_GE(window.PricePages()->height(), 180);
    ASSERT_EQ(own.rowCount(), 3);
    EXPECT_EQ(CellOf(own, "Code", 1), u"SR2501");
    EXPECT_EQ(CellOf(own, "CodeName", 2), u"豆粕2501");
    const QStringList both = {QStringLiteral("SR2501"), QStringLiteral("m2501")};
    EXPECT_TRUE(runUntil([&] {
        const std::vector<QStringList> subscribed = QuoteSubscriptions(0);
        return std::find(subscribed.begin(), subscribed.end(), both) != subscribed.end();
    })) << Diagnosis();
    // Their quotes reach the rows.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3105));
    EXPECT_TRUE(runUntil([&] { return CellOf(own, "CurrentPrice", 2) == u"3105"; }))
        << CellOf(own, "CurrentPrice", 2).toStdString() << Diagnosis();
}

TEST_F(MainWindowWithPeer, AnOrderFromThePanelIsFilledAndShownOnTheTradePages) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();

    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("2"))) << Diagnosis();
    ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();

    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s));
    TestPeer::Request order;
    for (const TestPeer::Request& request : Requests(false))
        if (request.functionNo == 1004)
            order = request;
    EXPECT_EQ(order.fields.at("fund_account"), "80001");
    EXPECT_EQ(order.fields.at("futures_account"), "DL80001");
    EXPECT_EQ(order.fields.at("contract_code"), "m2501");
    EXPECT_EQ(order.fields.at("entrust_bs"), "2");
    EXPECT_EQ(order.fields.at("futures_direction"), "2");
    EXPECT_EQ(order.fields.at("futu_entrust_price"), "3120.000");
    EXPECT_EQ(order.fields.at("entrust_amount"), "2");
    EXPECT_EQ(order.fields.at("hedge_type"), "0");

    // The answer's refresh lists the order; the market crossing it fills it, and the
    // status and fill returns reach its row.
    ASSERT_EQ(peer->Orders().Entrusts("80001").size(), 1u);
    const QString entrustNo = QString::number(peer->Orders().Entrusts("80001").at(0).entrustNo);
    const StringGrid* entrusts = window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    ASSERT_TRUE(runUntil([&] {
        return !gridRow(entrusts, QStringLiteral("EntrustNo"), entrustNo).empty();
    })) << gridText(entrusts)
        << Diagnosis() << window.findChild<QLabel*>("pnlReturnMsg")->text().toStdString()
        << " page " << window.TradePages()->currentIndex();
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3130));
    ASSERT_TRUE(runUntil([&] {
        const auto row = gridRow(entrusts, QStringLiteral("EntrustNo"), entrustNo);
        return !row.empty() && cellOf(row, "RealAmount") == QStringLiteral("2") &&
               cellOf(row, "Status") == QStringLiteral("已成");
    })) << gridText(entrusts)
        << Diagnosis();
    EXPECT_TRUE(window.EntrustHintText().contains(entrustNo))
        << window.EntrustHintText().toStdString();

    // The refreshed position page shows the closed lots gone, the fund page the account.
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
    window.btnRefreshClick();
    const StringGrid* holds = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
    ASSERT_TRUE(runUntil([&] {
        const auto row = gridRow(holds, QStringLiteral("ContractCode"), QStringLiteral("m2501"));
        return !row.empty() && cellOf(row, "TotalHold") == QStringLiteral("8");
    })) << gridText(holds);
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryFund);
    window.btnRefreshClick();
    const StringGrid* fund = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryFund"));
    // The fill closed 2 lots bought at 3000 for 3120, 10 units a lot.
    ASSERT_TRUE(runUntil([&] {
        return fund->rowCount() > 1 && fund->cell(3, 0) == QStringLiteral("2,400.00/2,400.00");
    })) << gridText(fund);
    EXPECT_EQ(fund->cell(2, 0), QStringLiteral("平仓盈亏(盯/浮)"));
}

// An order sent from the panel gets no answer: the peer drops the link on it, or
// keeps silent. The user is told its state is unknown; it is not sent again.
class OrderOfUnknownFate : public MainWindowWithPeer {
protected:
    void SendWithoutAnswer(const TestPeer::Reaction& reaction, const char* reason) {
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        TfrmMain window;
        window.SetOrderAnswerTimeout(1500);
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
        peer->SetReaction(1004, reaction);
        OrderPanel& panel = *window.EntrustPanel();
        ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("1"))) << Diagnosis();
        ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();

        const QString said = QStringLiteral("委托状态未知(%1)").arg(QString::fromUtf8(reason));
        ASSERT_TRUE(runUntil([&] { return window.EntrustHintText().startsWith(said); }))
            << window.EntrustHintText().toStdString() << Diagnosis();
        EXPECT_TRUE(window.EntrustHintText().contains(QStringLiteral("m2501")));
        EXPECT_TRUE(window.EntrustHintText().contains(QStringLiteral("请查询委托列表核实")));
        // The application log's writer works on its own thread.
        EXPECT_TRUE(runUntil([&] {
            return Diagnosis().find(said.toStdString()) != std::string::npos;
        })) << "the application log says it too";

        // Whatever comes after, the order went once: the link is back, time passes.
        peer->ClearReactions();
        ASSERT_TRUE(runUntil([&] { return window.IsLinkUp(0); })) << Diagnosis();
        QTest::qWait(2000);
        std::size_t sent = 0;
        for (const TestPeer::Request& request : Requests(false))
            sent += request.functionNo == 1004 ? 1 : 0;
        EXPECT_EQ(sent, 1u) << Diagnosis();
        EXPECT_TRUE(peer->Orders().Entrusts("80001").empty()) << "the peer booked nothing";
    }
};

TEST_F(OrderOfUnknownFate, ThePeerDropsTheLinkOnTheOrder) {
    SendWithoutAnswer({0, "", "", {}, true, false}, "交易服务器连接中断");
}

TEST_F(OrderOfUnknownFate, ThePeerNeverAnswers) {
    SendWithoutAnswer({0, "", "", {}, false, true}, "交易服务器未应答");
}

TEST_F(MainWindowWithPeer, AParkedOrderWaitsOnItsPageAndComesBackIntoThePanel) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3150"), QStringLiteral("3"))) << Diagnosis();
    ASSERT_TRUE(window.btnPreEntrustClick());
    EXPECT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PagePreEntrust);
    const StringGrid* parked = window.TradePages()->TradeGrid(QStringLiteral("AdvGridPreEntrust"));
    const auto row = gridRow(parked, QStringLiteral("ContractCode"), QStringLiteral("m2501"));
    ASSERT_FALSE(row.empty()) << gridText(parked);
    EXPECT_EQ(cellOf(row, "EntrustPrice").toDouble(), 3150);
    EXPECT_EQ(cellOf(row, "EntrustAmount"), QStringLiteral("3"));
    EXPECT_FALSE(peer->WaitForRequests(1004, 1, 0ms)) << "parked, not sent";

    // Double-clicked, it goes back into a cleared panel with its contract checked again.
    panel.btnCancelClick();
    panel.SelectSide(0);
    const auto priceChecks = [&] {
        const auto trade = Requests(false);
        return static_cast<std::size_t>(std::count_if(
            trade.begin(), trade.end(), [](const auto& r) { return r.functionNo == 1003; }));
    };
    const std::size_t checksBefore = priceChecks();
    window.TradePages()->AdvGridPreEntrustDblClickCell(1);
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS), QStringLiteral("2"));
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 1);
    EXPECT_EQ(panel.edtEntrustPrice->text(), cellOf(row, "EntrustPrice"));
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("3"));
    EXPECT_TRUE(panel.cbbFutuAccount->currentText().contains(QStringLiteral("DL80001")));
    EXPECT_TRUE(peer->WaitForRequests(1003, checksBefore + 1, 10s))
        << "the lots check of the recalled order";
}

TEST_F(MainWindowWithPeer, ADroppedPushLinkIsReconnectedAndSubscribedAgain) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(window.IsLinkUp(1));
    peer->DropLinks(true);
    ASSERT_TRUE(runUntil([&] {
        return window.IsLinkUp(1) && peer->WaitForRequests(620001, 10, 0ms);
    })) << Diagnosis();
    std::vector<TestPeer::Request> subscriptions;
    for (const TestPeer::Request& request : Requests(true))
        if (request.functionNo == 620001)
            subscriptions.push_back(request);
    ASSERT_EQ(subscriptions.size(), 10u);
    for (std::size_t i = 5; i < subscriptions.size(); ++i) {
        EXPECT_EQ(subscriptions[i].body, subscriptions[i - 5].body) << "the same ones again";
        EXPECT_NE(subscriptions[i].link, subscriptions[i - 5].link) << "on the new link";
    }
    // The next tick finds both links up and lets the reconnect timer rest.
    EXPECT_TRUE(runUntil([&] { return !window.Timers().tmrReconn().isActive(); }));
}

namespace {

// Quotes and trade answers keep arriving on the kit's thread while the window goes:
// nothing may reach the workers once the shutdown has taken them away.
TEST_F(MainWindowWithPeer, TheWindowGoesWhileQuotesAndAnswersStillArrive) {
    for (int round = 0; round < 3; ++round) {
        auto window = std::make_unique<TfrmMain>();
        window->resize(1000, 700);
        ASSERT_TRUE(StartUp(*window)) << Diagnosis();
        window->PricePages()->setCurrentIndex(1);
        peer->SetQuoteRate(500);
        ASSERT_TRUE(runUntil([&] {
            return CellOf(window->Quotes()->Grid(1), "CurrentPrice", 1) != u"-";
        })) << Diagnosis();
        // The trade link is still up during the clean-up: its logout answer arrives then.
        window->FormDestroy();
        window.reset();
        peer->SetQuoteRate(0);
    }
    // Each round ended with its logout record.
    std::size_t logouts = 0;
    for (const TestPeer::Request& request : peer->Received())
        logouts += request.functionNo == 1060 && !request.pushLink;
    EXPECT_GE(logouts, 6u); // a login and a logout record each round
}

} // namespace
