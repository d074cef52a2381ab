#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include "AgentVerifySteps.h"
#include "EventPump.h"
#include "MiniWindows.h"
#include "PeerLoginFixture.h"
#include "StringGrid.h"
#include "TToolKit.h"

namespace {

// The demo agent's window, loaded by the program logged in as the agent, worked as its user
// works it; the clients' orders read back from the peer's book.
class AgentWindowTest : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so"),
                                inProgram(QStringLiteral("c_sorbane.so"))));
        boxes->setDefaultAnswer(MessageResult::Yes);
        for (const char* account : {"80001", "80002", "80003", "80008"})
            recorded[account] = peer->Orders().Entrusts(account).size();
    }

    // In the agent window, or in the mini window that holds its order panel.
    template <class T> T* Child(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr && mini != nullptr)
            found = mini->findChild<T*>(QString::fromLatin1(name));
        return found;
    }
    // The day's order log of the account, read back, as far as the log writer has got.
    QString OrderLog() const {
        QString text;
        QDirIterator files(folder.path(), {QStringLiteral("MyEntrust*.log")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : file.readAll().split('\n'))
                text += QString::fromStdString(TToolKit::DecodeText(line.trimmed().toStdString())) +
                        QLatin1Char('\n');
        }
        return text;
    }
    bool Logged(const QString& text, int times = 1) const {
        return OrderLog().count(text) >= times;
    }
    int PushRequests(int functionNo) const {
        const auto pushes = Requests(true);
        return static_cast<int>(std::count_if(pushes.begin(), pushes.end(), [&](const auto& r) {
            return r.functionNo == functionNo;
        }));
    }
    void ClickTab(QTabWidget* tabs, QWidget* page) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
        ASSERT_EQ(tabs->currentWidget(), page);
    }
    static QPoint CellAt(StringGrid& grid, int row, int column = 0) {
        return grid.visualRect(grid.model()->index(row - 1, column)).center();
    }
    static void ClickRow(StringGrid& grid, int row) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellAt(grid, row));
    }
    static QString Cell(const StringGrid& grid, const char* column, int row) {
        return grid.cell(grid.columnByName(QString::fromLatin1(column)), row).trimmed();
    }
    // Moves a box to its first item starting with the text, by the arrow keys.
    static void ChooseByKeys(QComboBox* box, const QString& start) {
        box->setFocus();
        for (int i = 0; i < box->count(); ++i)
            QTest::keyClick(box, Qt::Key_Up);
        for (int i = 0; i < box->count() && !box->currentText().startsWith(start); ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The account's orders booked since the start, after those of the day's records.
    std::vector<PeerOrderBook::Entrust> EntrustsOf(const char* account) const {
        const auto all = peer->Orders().Entrusts(account);
        const std::size_t skip = std::min(recorded.at(account), all.size());
        return {all.begin() + static_cast<std::ptrdiff_t>(skip), all.end()};
    }
    int Received(int functionNo) const {
        return static_cast<int>(TradeRequestsOf({functionNo}).size());
    }

    // The demo agent's window loaded by the program, every client verified, the entrust page
    // shown.
    void OpenVerifiedAgentWindow(TfrmMain& window) {
        ShowAgentLoggedIn(window);
        if (HasFatalFailure())
            return;
        OpenAgentWindow(window);
    }

    // The program logged in as the demo agent and shown at a size that holds its window.
    void ShowAgentLoggedIn(TfrmMain& window) {
        ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
            << Diagnosis();
        window.resize(1400, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }

    // The agent window opened from the menu, every client verified (80003 with the password
    // the agent types), the entrust page shown.
    void OpenAgentWindow(TfrmMain& window) {
        const int subscriptionsAtStart = PushRequests(620001);
        ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
        form = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(VerifyAgentMembers(*form));
        ASSERT_TRUE(pumpEventsUntil([&] { return PushRequests(620001) > subscriptionsAtStart; }))
            << Diagnosis();
    }

    // A group order typed into the entry and placed with the order button; its contract
    // checked first, as leaving the contract box does.
    void PlaceGroupOrder(const char* group, const QString& contract, const QString& price,
                         const QString& lots) {
        ChooseByKeys(Child<QComboBox>("cbbGroupList"), QString::fromUtf8(group));
        ASSERT_TRUE(Child<QComboBox>("cbbGroupList")->currentText().startsWith(group));
        TypeEntry(contract, price, lots);
        if (HasFatalFailure())
            return;
        QTest::mouseClick(Child<QPushButton>("btnEntrust"), Qt::LeftButton);
    }

    // An order typed into the entry for the target the box shows: the contract over what
    // the box holds, checked on Enter (whose answer presets the price), then the price and
    // the lots; the caller presses the button.
    void TypeEntry(const QString& contract, const QString& price, const QString& lots) {
        auto* code = Child<QComboBox>("cbbEntrustCode");
        code->setFocus();
        QTest::keyClick(code->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code, contract);
        QTest::keyClick(code, Qt::Key_Return);
        auto* priceBox = Child<QLineEdit>("edtEntrustPrice");
        ASSERT_TRUE(pumpEventsUntil([&] { return !priceBox->text().isEmpty(); })) << Diagnosis();
        Retype(priceBox, price);
        Retype(Child<QLineEdit>("edtEntrustAmount"), lots);
    }

    // Opens the window's popup menu over a grid row, as a right click does, and clicks an
    // item of it.
    void ClickPopupItem(StringGrid& grid, int row, const char* item) {
        const QPoint at = CellAt(grid, row);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &menuEvent);
        auto* menu = Child<QMenu>("pmLinkEntrust");
        ASSERT_TRUE(pumpEventsUntil([&] { return menu->isVisible(); }));
        auto* action = Child<QAction>(item);
        ASSERT_TRUE(action->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    // The system message window that the log-in's answers show takes the keyboard when it
    // first opens; the user comes back to the window from there.
    static void AwaitSystemMessages(QWidget& back) {
        ASSERT_TRUE(pumpEventsUntil([] {
            const auto windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
                return w->objectName() == QStringLiteral("frmSysMsg") && w->isVisible();
            });
        }));
        QApplication::setActiveWindow(&back);
    }

    // The verified agent window, the user back in it from the day's messages.
    void OpenVerifiedAgentWindowPastMessages(TfrmMain& window) {
        OpenVerifiedAgentWindow(window);
        if (HasFatalFailure())
            return;
        AwaitSystemMessages(window);
    }

    // The mini window the tool bar's button opens with the agent's order panel in it.
    void OpenMiniWindowByItsButton(TfrmMain& window) {
        QWidget* button = ToolBarButton(window, "btnMiniEntrust");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        mini = window.Minis().MiniAgentWindow();
        ASSERT_NE(mini, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mini));
    }

    QWidget* form = nullptr;
    QPointer<QWidget> mini;
    std::map<std::string, std::size_t> recorded;
};

// A test of the agent's windows in each interface language, its parameter.
template <class Base> class InLanguages : public Base, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Base::SetUp();
        if (!this->HasFatalFailure()) {
            ASSERT_TRUE(this->StartInLanguage(this->GetParam()));
        }
    }
    void TearDown() override {
        Base::TearDown();
        AppPaths::setProgramFolder(QString());
    }
};

} // namespace
