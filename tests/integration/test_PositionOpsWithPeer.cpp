#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "MessageBoxService.h"
#include "PeerLoginFixture.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TestPeer.h"
#include "TfrmHoldDone.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

class PositionOpsWithPeer : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    }
    // The position page shows the contract; a real click makes its row current.
    bool ChoosePosition(TfrmMain& window, const QString& code) {
        window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
        window.btnRefreshClick();
        StringGrid* grid = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
        int found = -1;
        if (!runUntil([&] {
                const int column = grid->columnByName(QStringLiteral("ContractCode"));
                for (int row = 1; row < grid->rowCount(); ++row)
                    if (grid->cell(column, row).trimmed() == code)
                        found = row;
                return found > 0;
            }))
            return false;
        const QModelIndex index = grid->model()->index(found - 1, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        return grid->currentRow() == found;
    }
    std::vector<TestPeer::Request> Orders() const {
        std::vector<TestPeer::Request> picked;
        for (const TestPeer::Request& request : Requests(false))
            if (request.functionNo == 1004)
                picked.push_back(request);
        return picked;
    }

    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
};

} // namespace

TEST_F(PositionOpsWithPeer, AQuickCloseSellsTheWholePositionAtTheBidAfterItsConfirmation) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    const auto tick = peer->Orders().Quote("m2501");
    ASSERT_TRUE(tick);
    QString shownKp;
    bool priceLocked = false;
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmHoldDone&>(shown);
        shownKp = dialog.edtEntrustKP->text();
        priceLocked = dialog.edtEntrustPrice->isReadOnly() && dialog.edtEntrustAmount->isReadOnly();
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    window.btnQuickDropClick();
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(shownKp, QStringLiteral("平仓"));
    EXPECT_TRUE(priceLocked);
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s)) << Diagnosis();
    const TestPeer::Request close = Orders().back();
    EXPECT_EQ(close.fields.at("contract_code"), "m2501");
    EXPECT_EQ(close.fields.at("entrust_bs"), "2");
    EXPECT_EQ(close.fields.at("futures_direction"), "2");
    EXPECT_EQ(close.fields.at("entrust_amount"), "10");
    EXPECT_DOUBLE_EQ(std::stod(close.fields.at("futu_entrust_price")), tick->bids[0].price);
    ASSERT_EQ(peer->Orders().Entrusts("80001").size(), 1u);
}

TEST_F(PositionOpsWithPeer, ARefusedConfirmationSendsNothing) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    ASSERT_TRUE(ChoosePosition(window, QStringLiteral("m2501")));
    DialogAnswerer answerer(QStringLiteral("frmHoldDone"), [](QWidget& shown) {
        QTest::mouseClick(static_cast<TfrmHoldDone&>(shown).btnCancel, Qt::LeftButton);
    });
    window.btnQuickDropClick();
    EXPECT_EQ(answerer.Answered(), 1);
    QTest::qWait(200);
    EXPECT_TRUE(Orders().empty());
}
