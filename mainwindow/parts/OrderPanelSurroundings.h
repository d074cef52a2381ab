#pragma once

#include <QString>
#include <QStringList>

#include "IOrderPanelWindow.h"

class AccountSession;
class EntrustPlugins;
class IMessageLines;
class MainQuotePages;
class MiniWindows;
class QLineEdit;
class ShortcutLists;
class StringGrid;
struct MainWidgets;

// What lies around the main window's order panel, the window's half of its host: the
// typing keys and defaults of the account (the focus field after an order, the default
// lots of DefaultAmount.csv), the contract list and the quotes it looks contracts up in,
// the message line, the trade pages, the mini order window and the entrust plug-ins.
class OrderPanelSurroundings final : public IOrderPanelWindow {
public:
    OrderPanelSurroundings(const MainWidgets& widgets, IMessageLines& lines,
                           AccountSession& session, EntrustPlugins& plugins)
        : widgets_(widgets), lines_(lines), session_(session), plugins_(plugins) {}
    OrderPanelSurroundings(const OrderPanelSurroundings&) = delete;
    OrderPanelSurroundings& operator=(const OrderPanelSurroundings&) = delete;

    // The parts built after this one, which look contracts up in it.
    struct Parts {
        ShortcutLists& shortcuts;
        MainQuotePages& quotes;
        MiniWindows& minis;
    };
    void AttachParts(const Parts& parts);

    // [EntrustOrder] Order's first field focused after an order.
    void SetFieldOrder(const QString& fieldOrder);
    // [PriceLink] UsePriceLink into the operator record and the lines of DefaultAmount.csv;
    // the lines read before stay when the file cannot be read.
    void LoadPriceLinkDefaults();
    // The first of "合约|买卖|开平|价格|数量|" in the user's order, 1 to 5; 1 for an empty
    // or unknown order.
    static int DefaultFocusFieldOf(const QString& fieldOrder);
    // The fields of the code's line of DefaultAmount.csv, else of its product's.
    QStringList DefaultAmountFields(const QString& code) const;
    // A code edit holding one key takes that key's shortcut entry, as the order panel's.
    void ExpandShortcutKey(QLineEdit* edit) const;
    // The parked-order page and button, and the panel's cancel button, by their options.
    void ApplyEntrustOptions();
    // The order panel's market-order, parked-order and clear buttons by their options.
    void ArrangeEntrustButtons();

    // IPanelEntryKeys
    bool UpDownTab() const override;
    bool LeftRightTab() const override;
    QString ShortcutContract(int index) const override;
    int DefaultFocusField() const override { return defaultFocusField_; }
    QStringList DefaultAmountLines() const override { return defaultAmountLines_; }
    void SaveFlashEntrustPrice(int tag) override;

    // IPanelContracts
    QString FormatPriceByStep(const QString& code, double price, double step) const override;
    void SubscribeQuotes(const QString& code) override;
    QString NormalizeContractCode(const QString& code) const override;
    QString FindContractEntry(const QString& code) const override;
    void SelectQuoteRow(const QString& code) override;
    const StringGrid* QuickFillGrid() const override;

    // IPanelSurroundings
    void ShowReturnMessage(int kind, const QString& text) override;
    bool MiniMarketOrderBusy() const override;
    int TradePageIndex() const override;
    bool OrderPageShowing() const override;
    void ShowOrderPage() override;
    bool GeneralEntrustLoaded() const override;
    void SendQuoteTextToPlugin(const QString& text) override;
    bool GeneralEntrustMode() const override;
    void ClearPluginEntry() override;

private:
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    AccountSession& session_;
    EntrustPlugins& plugins_;
    ShortcutLists* shortcuts_ = nullptr;
    MainQuotePages* quotes_ = nullptr;
    MiniWindows* minis_ = nullptr;
    QStringList defaultAmountLines_;
    int defaultFocusField_ = 1;
};
