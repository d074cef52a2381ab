/*
 * Gives the host calls inert answers: flags are false, numbers 0, texts and lists empty, the grid
 * pointer null, and commands do nothing. No call keeps state or depends on another, so a derived
 * fake can override them in any combination.
 */
#pragma once

#include "IOrderPanelHost.h"

// The host's services with empty answers, so a test's fake overrides only what its unit calls.
class OrderPanelHostBase : public IOrderPanelHost {
public:
    bool IsTradeLinkUp() const override { return {}; }
    // A false value handed on in OrderPanelInput passes the validator's bill check, whatever the
    // right below says.
    bool BillUnconfirmed() const override { return {}; }
    bool OpenWithoutBillRight() const override { return {}; }
    bool ShfeMarketToLimitPrice() const override { return {}; }
    bool DonotClearLastEntrustData() const override { return {}; }
    bool AutoJumpToQuery() const override { return {}; }
    bool UsePriceLink() const override { return {}; }
    bool FollowAsLastPrice() const override { return {}; }
    // With this and the next option false, a position with 3 lots of today and 5 earlier, taken by
    // its total on an exchange that keeps them apart, is filled as a close of 5.
    bool OpenDropTodayAndHis() const override { return {}; }
    bool ShFirstCloseToday() const override { return {}; }
    int NormalDefaultKp() const override { return {}; }
    bool AutoToStable() const override { return {}; }
    bool UpDownTab() const override { return {}; }
    bool LeftRightTab() const override { return {}; }
    QString ShortcutContract(int) const override { return {}; }
    int DefaultFocusField() const override { return {}; }
    QStringList DefaultAmountLines() const override { return {}; }
    std::vector<TradingCodeEntry> TradingCodes() const override { return {}; }
    // Gives an empty text, not the unformatted price.
    QString FormatPriceByStep(const QString&, double, double) const override { return {}; }
    bool MiniMarketOrderBusy() const override { return {}; }
    void ShowReturnMessage(int, const QString&) override {}
    void QueryContractInfo(const QString&) override {}
    // False also leaves the caller's record as it was passed in.
    bool CheckContractText(const QString&, ContractQuoteRecord&) override { return {}; }
    void QueryEnableAmount(const QString&, const QString&, const QString&, const QString&,
                           const QString&) override {}
    void QueryTradeAccountInfo() override {}
    void SubscribeQuotes(const QString&) override {}
    void SaveFlashEntrustPrice(int) override {}
    // Drops the code instead of passing it through, so a test that needs the code afterwards has
    // to override this.
    QString NormalizeContractCode(const QString&) const override { return {}; }
    QString FindContractEntry(const QString&) const override { return {}; }
    void SelectQuoteRow(const QString&) override {}
    // Null stands for no grid, so a caller must test the pointer before reading rows.
    const StringGrid* QuickFillGrid() const override { return nullptr; }
    int TradePageIndex() const override { return {}; }
    bool OrderPageShowing() const override { return {}; }
    void ShowOrderPage() override {}
    bool GeneralEntrustLoaded() const override { return {}; }
    void SendQuoteTextToPlugin(const QString&) override {}
    bool GeneralEntrustMode() const override { return {}; }
    void ClearPluginEntry() override {}
};
