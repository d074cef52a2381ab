#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "EntrustPlugins.h"
#include "EventPump.h"
#include "IniFile.h"
#include "MainMenus.h"
#include "MessageBoxService.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
#include "PeerLoginFixture.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TestPeer.h"
#include "TfrmMain.h"
#include "TfrmMiniEntrust.h"
#include "TrayIconHandler.h"
#include "uTranslation.h"

namespace {

class MiniEntrustWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        boxes->setDefaultAnswer(MessageResult::Yes);
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    }
    std::vector<TestPeer::Request> Orders() const { return TradeRequestsOf({1004}); }
    // The mini window through the main window's own tool button.
    static TfrmMiniEntrust* OpenMini(TfrmMain& window) {
        QWidget* button = ToolBarButton(window, "btnMiniEntrust");
        if (button == nullptr || !button->isVisible())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        TfrmMiniEntrust* mini = window.Minis().MiniEntrust();
        // Focus moves, and so a left field is checked, only in the active window.
        if (mini == nullptr || !QTest::qWaitForWindowActive(mini))
            return nullptr;
        return mini;
    }
    // A contract typed and left: the peer's contract check answers into the window.
    static bool EnterContract(TfrmMiniEntrust& mini, const char* code) {
        OrderPanel& panel = mini.Panel();
        EnterContractCode(panel, QString::fromLatin1(code));
        return pumpEventsUntil([&] { return !panel.lbledtUpLimit->text().isEmpty(); });
    }

    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
};

} // namespace

TEST_F(MiniEntrustWithPeer, TheMiniWindowPlacesAnOrderAtThePeerAndShowsItsNumber) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(window.isVisible());
    // Its designed client area, every field whole within it.
    const auto squeezed = [&] {
        std::string names;
        for (QWidget* field : mini->findChildren<QWidget*>()) {
            // Named ones: the parts of a combo box or of an up-down pair are the widget's own.
            if (!field->isVisible() || field->isWindow() || field->objectName().isEmpty() ||
                !(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                  qobject_cast<QAbstractButton*>(field) || qobject_cast<QLabel*>(field)))
                continue;
            const QRect shown(field->mapTo(mini, QPoint()), field->size());
            if (!mini->rect().contains(shown) ||
                field->height() < field->minimumSizeHint().height())
                names += field->objectName().toStdString() + " ";
        }
        return names;
    };
    EXPECT_EQ(mini->size(), QSize(186, 417));
    EXPECT_EQ(squeezed(), "");
    ASSERT_TRUE(EnterContract(*mini, "M2501")) << Diagnosis();
    OrderPanel& panel = mini->Panel();
    // The peer's exchange for the contract writes it in lower case and names its codes.
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_FALSE(panel.cbbFutuAccount->currentText().isEmpty());
    EXPECT_EQ(panel.lbledtHoldInfo->text(), QStringLiteral("10/0"));

    // A sell that closes: the account's bill is not confirmed, so it may not open.
    TypeOrderFields(panel, Qt::Key_2, Qt::Key_2, QStringLiteral("3150"), QStringLiteral("2"));
    // Enter moves on to the order button, which takes it.
    QTest::keyClick(panel.edtEntrustAmount, Qt::Key_Return);

    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
    ASSERT_EQ(Orders().size(), 1u);
    const TestPeer::Request order = Orders().back();
    EXPECT_EQ(order.fields.at("contract_code"), "m2501");
    EXPECT_EQ(order.fields.at("entrust_bs"), "2");
    EXPECT_EQ(order.fields.at("futures_direction"), "2");
    EXPECT_EQ(std::stod(order.fields.at("futu_entrust_price")), 3150);
    EXPECT_EQ(order.fields.at("entrust_amount"), "2");
    EXPECT_EQ(order.fields.at("futures_account"),
              panel.cbbFutuAccount->currentText().section(QLatin1Char('|'), 0, 0).toStdString());
    ASSERT_FALSE(peer->Orders().Entrusts("80001").empty());
    const QString number = QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
    // The hint keeps to its two lines in the window's width: they show the answer from its
    // time to the number the peer booked.
    QLabel* hint = mini->HintLabel();
    ASSERT_TRUE(pumpEventsUntil([&] { return hint->toolTip().endsWith(number); }))
        << hint->toolTip().toStdString();
    EXPECT_TRUE(hint->toolTip().contains(QStringLiteral("委托指令已发出！委托号：") + number));
    const QStringList shown = hint->text().split(QLatin1Char('\n'));
    ASSERT_LE(shown.size(), 2) << hint->text().toStdString();
    for (const QString& line : shown)
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(line), hint->contentsRect().width())
            << line.toStdString();
    EXPECT_TRUE(hint->toolTip().startsWith(shown.front())) << hint->text().toStdString();
    EXPECT_TRUE(shown.back().endsWith(QStringLiteral("委托号：") + number))
        << hint->text().toStdString();
    EXPECT_EQ(mini->size(), QSize(186, 417));
    // The line grows to its text's height once the window has laid it out again.
    EXPECT_TRUE(pumpEventsUntil([&] { return squeezed().empty(); })) << squeezed();
    // The entry is cleared for the next order; the contract stays.
    EXPECT_TRUE(panel.edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());

    // Closing hands the entry back to the main window, which shows again.
    panel.edtEntrustAmount->setText(QStringLiteral("3"));
    mini->close();
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return window.isVisible() && window.Minis().MiniEntrust() == nullptr; }));
    EXPECT_EQ(window.EntrustPanel()->cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(window.EntrustPanel()->cbbEntrustBS->currentIndex(), 1);
    EXPECT_EQ(window.EntrustPanel()->edtEntrustAmount->text(), QStringLiteral("3"));
}

TEST_F(MiniEntrustWithPeer, EntryFaultsShowInTheHintLineAndSendNothing) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(EnterContract(*mini, "m2501")) << Diagnosis();
    OrderPanel& panel = mini->Panel();
    // The peer's account has its bill unconfirmed: an open is refused, a close passes on.
    panel.edtEntrustPrice->setText(QStringLiteral("3150"));
    panel.edtEntrustAmount->setText(QStringLiteral("1"));
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    EXPECT_EQ(mini->HintLabel()->text(), QStringLiteral("帐单尚未确认！"));
    panel.cbbEntrustKP->setFocus();
    QTest::keyClick(panel.cbbEntrustKP, Qt::Key_2);
    const struct {
        const char* price;
        const char* lots;
        const char* hint;
    } cases[] = {
        {"", "1", "请输入委托价格！"},
        {"3150", "", "请输入委托手数！"},
        {"3150", "0", "请正确输入委托手数！"},
        {"99999", "1", "委托价格超出涨跌停价！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        panel.edtEntrustPrice->setText(QString::fromLatin1(c.price));
        panel.edtEntrustAmount->setText(QString::fromLatin1(c.lots));
        QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
        EXPECT_EQ(mini->HintLabel()->text(), QString::fromUtf8(c.hint));
        EXPECT_EQ(mini->HintLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_TRUE(panel.btnEntrust->isEnabled());
    }
    QTest::qWait(50);
    EXPECT_TRUE(Orders().empty());
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// A price-link line for a contract without a row on the quote page in front: the quick
// fill has no price to give and leaves the price empty, in the main panel and in the mini
// window, so that no click sends the price 0, a market order on the contract's exchange.
TEST_F(MiniEntrustWithPeer, AQuickFillWithoutAQuoteRowLeavesThePriceToTheTrader) {
    ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
    QFile amounts(inProgram(QStringLiteral("80001/DefaultAmount.csv")));
    ASSERT_TRUE(amounts.open(QIODevice::WriteOnly | QIODevice::Text));
    amounts.write("m2501,2,3,0,0,0,\n");
    amounts.close();
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    // The page in front, the own list, has no row of the contract.
    ASSERT_NE(window.PanelSurroundings().QuickFillGrid(), nullptr);
    ASSERT_EQ(
        RowHolding(*window.PanelSurroundings().QuickFillGrid(), "Code", QStringLiteral("m2501")),
        -1);
    const auto chooseSide = [](OrderPanel& panel, Qt::Key side) {
        panel.cbbEntrustBS->setFocus();
        QTest::keyClick(panel.cbbEntrustBS, side);
    };

    OrderPanel& main = *window.EntrustPanel();
    EnterContractCode(main, QStringLiteral("m2501"));
    ASSERT_TRUE(pumpEventsUntil([&] { return !main.lbledtUpLimit->text().isEmpty(); }))
        << Diagnosis();
    // Selling runs the quick fill: the line's sell lots, and no price.
    chooseSide(main, Qt::Key_2);
    EXPECT_EQ(main.edtEntrustAmount->text(), QStringLiteral("3"));
    EXPECT_EQ(main.edtEntrustPrice->text(), QString());
    main.cbbEntrustKP->setFocus();
    QTest::keyClick(main.cbbEntrustKP, Qt::Key_2);
    QTest::mouseClick(main.btnEntrust, Qt::LeftButton);
    EXPECT_EQ(window.Status()->pnlReturnMsg()->text(), QStringLiteral("请输入委托价格！"));

    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    OrderPanel& panel = mini->Panel();
    // It opens selling, as the main panel left it; buying runs the quick fill.
    ASSERT_EQ(panel.cbbEntrustBS->currentIndex(), 1);
    chooseSide(panel, Qt::Key_1);
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("2"));
    EXPECT_EQ(panel.edtEntrustPrice->text(), QString());
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    EXPECT_EQ(mini->HintLabel()->text(), QStringLiteral("请输入委托价格！"));

    // Enter in the code box runs the quick fill again, whose contract check reaches the
    // peer after anything the clicks sent: they sent no order.
    const std::size_t checks = TradeRequestsOf({1002}).size();
    panel.cbbEntrustCode->setFocus();
    QTest::keyClick(panel.cbbEntrustCode, Qt::Key_Return);
    EXPECT_EQ(panel.edtEntrustPrice->text(), QString());
    ASSERT_TRUE(pumpEventsUntil([&] { return TradeRequestsOf({1002}).size() > checks; }));
    EXPECT_TRUE(Orders().empty());
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

TEST_F(MiniEntrustWithPeer, TheWindowReopensWhereItWasLeft) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    mini->move(40, 60);
    const QPoint left = mini->pos();
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] {
        return window.isVisible() && window.Minis().MiniEntrust() == nullptr;
    })) << window.isVisible()
        << (window.Minis().MiniEntrust() != nullptr) << mini->isVisible();
    mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->pos(), left);
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

TEST_F(MiniEntrustWithPeer, WithTheAgentWindowLoadedTheMiniAgentWindowTakesItsOrderPanel) {
    const QString library = QString::fromLatin1(EntrustPlugins::kAgentEntrustFile);
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VELONTRA_PROGRAM_DIR)).filePath(library),
                            inProgram(library)));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    window.show();
    window.mniNCombineTradeClick();
    ASSERT_TRUE(window.EntrustModules().IsPluginLoaded(library));
    QWidget* combine = window.findChild<QWidget*>(QStringLiteral("pnlCombine"));
    ASSERT_NE(combine, nullptr);
    QWidget* entry = combine->findChild<QWidget*>(QStringLiteral("pnlEntrust"));
    ASSERT_NE(entry, nullptr);
    QWidget* hint = window.Status()->pnlEntrustHint();

    QWidget* button = ToolBarButton(window, "btnMiniEntrust");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(window.Minis().MiniEntrust(), nullptr);
    QWidget* mini = window.Minis().MiniAgentWindow();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mini));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(entry->window(), mini);
    EXPECT_EQ(hint->window(), mini);
    EXPECT_EQ(window.Status()->pnlReturnMsg()->window(), mini);

    mini->close();
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return window.isVisible() && window.Minis().MiniAgentWindow() == nullptr; }));
    EXPECT_EQ(entry->window(), &window);
    EXPECT_TRUE(combine->isAncestorOf(entry));
    EXPECT_EQ(hint->parentWidget(), window.Status()->pnlEntrustBackInfo());
    EXPECT_EQ(window.Status()->pnlReturnMsg()->parentWidget(), window.Status()->pnlBottom());
}

// The screen lock comes by itself after the idle time while the mini window is in use:
// nothing of the account stays on screen, and the unlock brings back the mini window,
// not the main window; the tray menu's 显示窗口 does the same.
TEST_F(MiniEntrustWithPeer, TheScreenLockAndTheTrayBringBackTheMiniWindow) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(EnterContract(*mini, "m2501")) << Diagnosis();
    ASSERT_EQ(mini->Panel().lbledtHoldInfo->text(), QStringLiteral("10/0"));

    bool miniShownWhileLocked = true;
    bool mainShownWhileLocked = true;
    DialogAnswerer unlock(QStringLiteral("frmLock"), [&](QWidget& lock) {
        miniShownWhileLocked = mini->isVisible();
        mainShownWhileLocked = window.isVisible();
        TypeUnlock(lock, QStringLiteral("111111"));
    });
    // The shortest idle time the settings give is a minute; a second serves the test.
    TROperator& settings = window.Session().Operator().record();
    settings.UseAutoLock = 1;
    settings.AutoLockSeconds = 1;
    ASSERT_TRUE(
        pumpEventsUntil([&] { return unlock.Answered() == 1 && !window.IsScreenLocked(); }));
    settings.UseAutoLock = 0;
    EXPECT_FALSE(miniShownWhileLocked);
    EXPECT_FALSE(mainShownWhileLocked);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Minis().MiniEntrust(), mini);

    // Minimised to the tray and brought back by the tray menu's 显示窗口.
    mini->showMinimized();
    QMenu* menu = window.TrayHandler()->pmTrayPopMenu();
    auto* show = menu->findChild<QAction*>(QStringLiteral("mniShowWindow"));
    ASSERT_NE(show, nullptr);
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(show).center());
    ASSERT_TRUE(pumpEventsUntil([&] { return mini->isVisible() && !mini->isMinimized(); }));
    EXPECT_FALSE(window.isVisible());

    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// The lock's key locks the screen from the mini window as from the main window: the
// password then typed goes to the lock, never into the order's fields, and the unlock brings
// the mini window back with the keys where they were.
TEST_F(MiniEntrustWithPeer, TheLockKeyLocksTheScreenFromTheMiniWindow) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    OrderPanel& panel = mini->Panel();
    ASSERT_TRUE(pumpEventsUntil([&] { return panel.cbbEntrustCode->hasFocus(); }));
    const QString code = panel.cbbEntrustCode->currentText();

    bool miniShownWhileLocked = true;
    DialogAnswerer unlock(QStringLiteral("frmLock"), [&](QWidget& lock) {
        miniShownWhileLocked = mini->isVisible();
        TypeUnlock(lock, QStringLiteral("111111"));
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(pumpEventsUntil([&] { return unlock.Answered() == 1 && !window.IsScreenLocked(); }))
        << "answered " << unlock.Answered();
    EXPECT_FALSE(miniShownWhileLocked);
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), code);
    ASSERT_TRUE(pumpEventsUntil([&] { return mini->isVisible() && mini->isActiveWindow(); }));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(panel.cbbEntrustCode->hasFocus());

    // Back in the main window its own menu keys serve again, the lock's among them.
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible() && window.isActiveWindow(); }));
    QAction* lockItem = window.Menus()->item(QStringLiteral("NLockScreen"));
    ASSERT_NE(lockItem, nullptr);
    EXPECT_EQ(lockItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
}

namespace {

// The English interface, chosen before the program starts.
class MiniEntrustInEnglish : public MiniEntrustWithPeer {
protected:
    void SetUp() override {
        MiniEntrustWithPeer::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartInLanguage(LanguageId::English));
    }
};

// The boxes of the window whose text is cut where it shows.
std::vector<std::string> CutBoxes(OrderPanel& panel) {
    std::vector<std::string> cut;
    for (QComboBox* box :
         {panel.cbbEntrustCode, panel.cbbFutuAccount, panel.cbbEntrustBS, panel.cbbEntrustKP}) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        if (box->fontMetrics().horizontalAdvance(box->currentText()) > field.width())
            cut.push_back(box->objectName().toStdString() + " \"" +
                          box->currentText().toStdString() + "\"");
    }
    return cut;
}

} // namespace

// The mini window opens with the main panel's entry whole and readable, and the screen
// lock gives it back as it was.
TEST_F(MiniEntrustInEnglish, TheMiniWindowTakesTheWholeEntryAndKeepsItsSizeAcrossTheLock) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& main = *window.EntrustPanel();
    main.cbbEntrustCode->setFocus();
    QTest::keyClicks(main.cbbEntrustCode, QStringLiteral("m2501"));
    QTest::keyClick(main.cbbEntrustCode, Qt::Key_Tab);
    ASSERT_TRUE(pumpEventsUntil([&] { return !main.lbledtUpLimit->text().isEmpty(); }))
        << main.cbbEntrustCode->currentText().toStdString() << " " << Diagnosis();
    main.cbbEntrustKP->setFocus();
    QTest::keyClick(main.cbbEntrustKP, Qt::Key_2);
    ASSERT_EQ(main.cbbEntrustKP->currentIndex(), 1);

    TfrmMiniEntrust* mini = OpenMini(window);
    ASSERT_NE(mini, nullptr);
    OrderPanel& panel = mini->Panel();
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(panel.cbbFutuAccount->currentText(), main.cbbFutuAccount->currentText());
    EXPECT_EQ(panel.cbbEntrustKP->currentText(), main.cbbEntrustKP->currentText());
    EXPECT_EQ(panel.edtEntrustPrice->text(), main.edtEntrustPrice->text());
    EXPECT_EQ(CutBoxes(panel), std::vector<std::string>{});
    const QSize size = mini->size();

    DialogAnswerer unlock(QStringLiteral("frmLock"),
                          [&](QWidget& lock) { TypeUnlock(lock, QStringLiteral("111111")); });
    TROperator& settings = window.Session().Operator().record();
    settings.UseAutoLock = 1;
    settings.AutoLockSeconds = 1;
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return unlock.Answered() == 1 && !window.IsScreenLocked() && mini->isVisible(); }));
    settings.UseAutoLock = 0;
    EXPECT_EQ(mini->size(), size);
    EXPECT_EQ(CutBoxes(panel), std::vector<std::string>{});
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}
