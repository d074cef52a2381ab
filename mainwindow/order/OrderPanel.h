#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "ILevelPriceFrameHost.h"
#include "OrderPanelRoles.h"
#include "OrderPanelValidator.h"

class ILevelPriceFrame;
class IOrderRoad;
struct ContractCheckAnswer;
struct THqData;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class ScrollingPanel;
class UpDownButtons;

// The main window's built-in order panel: contract, trading code, side,
// open/close, price, lots, hedge, the information fields and the buttons. A checked
// order goes to the order road. Its logic runs in methods a test calls without
// showing it.
class OrderPanel : public QWidget, public ILevelPriceFrameHost {
    Q_OBJECT
public:
    OrderPanel(const OrderPanelRoles& host, IOrderRoad& road, QWidget* parent = nullptr);
    ~OrderPanel() override;

    // The open/close list's close-today line in the interface language.
    static QString CloseTodayItem();

    // The panel's texts and states as the order button reads them.
    OrderPanelInput ReadPanel() const;
    // The order button: validate, link check, send, reset. True when an order went out.
    bool btnEntrustClick();
    void btnMarketOrderClick();
    void btnCancelClick();
    // The eight information fields; all empty clears them.
    void ShowContractInfo(const QString& upLimit, const QString& downLimit, const QString& bid,
                          const QString& ask, const QString& money, const QString& holds);
    void ClearContractInfo();
    // An information field's width in the interface language; in the panel, where the fields
    // stand one under the other, it keeps to their right edge.
    void SetInfoFieldWidth(QLineEdit* field, int width);
    // How much taller the panel must be to show its information fields whole without
    // scrolling; 0 in the horizontal strip.
    int InfoShortfall() const;

    // The frame whose contract follows the contract answers; may be none.
    void SetLevelPriceFrame(ILevelPriceFrame* frame) { levelFrame_ = frame; }
    // The main panel's part of a successful contract answer; stepTag = step x 1000.
    void ApplyContractCheck(const ContractCheckAnswer& answer, int stepTag);
    // A failed contract check while no order dialog waits for it.
    void ClearAfterFailedCheck();
    // The trading codes of an exchange into the box; an empty preferred code selects the
    // first. False when the account has no codes of that exchange.
    bool GetTradingCode(const QString& exchange, const QString& preferred);

    // Quote hooks, for every pushed quote: the follow price, then the bid and ask labels.
    void ApplyQuoteToOrderPanel(const THqData& quote);
    void ShowQuoteBestPrices(const THqData& quote);

    // The five-level frame's click (asks buy, bids sell).
    void LevelPriceCellClicked(TFrameLevelPrice& frame, int row) override;

    // A trade card's fields (code|exchange|step|side|open-close|lots|price|...) into the
    // panel: code and exchange, the exchange's open/close items, hedge and trading code,
    // side, open/close, price and lots (empty for "0"); then the contract's data and the
    // maximum lots are asked for (OrderPanelCard.cpp).
    void FillFromCard(const QStringList& card);

    // A position row double-clicked: the order that closes it.
    struct PositionFill {
        enum class Column { TodayOpen, HisOpen, TotalEnable };
        QString code;
        QString exchange; // F1..F4
        QString tradingCode;
        bool longSide = false;
        bool hedged = false;                 // the row's hedge word is the hedge one
        Column column = Column::TotalEnable; // the clicked lots column
        long long todayOpen = 0;
        long long hisOpen = 0;
        long long totalEnable = 0;
    };
    // Code, trading code, closing side and hedge into the panel, then the close item and
    // lots by the clicked column (on the third exchange close-today first, as set); the
    // next contract answer fills the price and the price field takes the focus. False,
    // with lots and open/close untouched, when the chosen lots are 0.
    bool FillFromPosition(const PositionFill& position);

    // The Shanghai open/close "6": a close-today order for today's lots, a close order for
    // the rest, after a synchronous look at the positions. True when the split was sent.
    // `purpose` as IOrderRoad takes it.
    bool SendCloseTodayAndClose(OrderInput record, const std::string& purpose = {});

    // Code typed: entry and information cleared, the code marked for a contract check.
    void cbbEntrustCodeChange();
    // Leaving an edited code: normalised, contract check, quote row, trading codes.
    void cbbEntrustCodeExit();
    // The trading codes' list drops down as wide as its longest item.
    void cbbFutuAccountDropDown();
    // An empty trading-code list is asked for again.
    void lblFutuAccountDblClick();
    void edtEntrustPriceExit();
    // The code's list: the shortcut contracts, each once.
    void cbbEntrustCodeDropDown();
    // A one-character code "0"-"9" or "A"-"Z" (any letter case) becomes its shortcut contract.
    void ExpandShortcutKey();
    // Keys of the entry fields: navigation, or stepping of price and lots. The key is 0
    // afterwards when it was used up.
    void cbbEntrustCodeKeyDown(QWidget* sender, int& key, Qt::KeyboardModifiers modifiers);
    // The price and lots up-down buttons (and arrow keys): up true, down false.
    void udEntrustPriceClick(bool up);
    void udEntrustAmountClick(bool up);
    // A best price double-clicked: the bid sells at it, the ask buys at it.
    void lbledtBuyPriceDblClick();
    void lbledtSellPriceDblClick();
    // A fill of an opening order (AutoFillClosing): the closing order for it, adding the
    // lots of a closing order of the same contract and hedge the panel already holds.
    void FillClosingFromTrade(const QString& code, const QString& hedgeText,
                              const QString& directionText, const QString& tradingCode,
                              const QString& exchangeName, double lots);
    // A fill or a confirmed cancel of the panel's contract changes its usable money,
    // positions and lots: the contract check and the price check are asked for again,
    // as when the code is left.
    void RefreshAfterReturn(const QString& contract);
    // The price link: lots and price from the contract's quote row and default amounts.
    void QuickFillFromQuoteRow();
    // Runs `fill` with the price link held off, so that the side or code it sets does not
    // pull the link's price and lots in; the link is as before afterwards.
    void WithPriceLinkHeld(const std::function<void()>& fill);
    // The fields of the contract's default-amount line, else of its product's (exact
    // comparison); empty when none.
    QStringList DefaultAmountFields(const QString& code) const;
    void cbbEntrustBSChange();
    void cbbEntrustKPChange();
    // The price mode restored at start ([Param] FlashEntrustPrice): 0 fixed, 1 follow.
    void SetPriceMode(int tag);
    void lblEntrustPriceDblClick();
    void lblHedgeClick();
    // The open/close default after an order (NormalDefaultKp).
    void ApplyDefaultKp();
    void FocusDefaultEntryField();
    // The entry fields' tab order by the order digits (1 code and trading code, 2 side,
    // 3 open/close, 4 price, 5 lots), then the order button, so that Enter after the last
    // field reaches the button. The hedge box stands in it where it is seen; Enter and the
    // arrows pass it by.
    void ArrangeTabOrder(const QString& orderDigits);
    // The entry rows from top to bottom in the order of the digits, the hedge box beside
    // the side, and the tab order to match.
    void ArrangeFields(const QString& orderDigits);
    // The horizontal strip ([EntrustOrder] Style 0): fields side by side with their labels
    // above, the buttons after them and the information fields in one row below; the
    // fields are laid out again by the next ArrangeFields.
    void SetHorizontal(bool horizontal);
    bool Horizontal() const { return horizontal_; }
    // The host's parked-order button, placed among the panel's own buttons.
    void SetParkButton(QPushButton* button);
    // Which of the market-order, parked-order and clear buttons show (MarketOrder,
    // UsePreEntrust, UseCancel), and where: in the strip one row after the order button
    // (parked, market, clear); in the panel the order button at the right with the
    // others stacked at its left, the clear button under it when the left holds two.
    void ArrangeButtons(bool marketOrder, bool parkOrder, bool clearButton);
    // HideBuySalePrice: the bid and ask rows out of sight, the others move up.
    void ArrangeInfoFields(bool hideBestPrices);
    // The entry (code, trading codes, side, hedge, open/close items and choice, price,
    // lots), the eight information fields and the price step into another panel: the
    // hand-over between the main panel and the mini order window.
    void CopyEntryTo(OrderPanel& other) const;
    // The mini order window's panel: no clear button, rows closed up to fit the small
    // window, and a contract answer leaves an empty price empty.
    void SetMiniMode(bool mini);
    // Selects buy (index 0) or sell (1) with the side's hint and colour.
    void SelectSide(int index);
    // The next contract answer fills the price from the opposite best quote.
    void SetPendingPriceFill() { pendingPriceFill_ = true; }
    // The contract's price step x 1000 from the last contract answer (0: none known).
    int PriceStepTag() const;

    QLabel* lblEntrustCode = nullptr;
    QLabel* lblFutuAccount = nullptr;
    QLabel* lblEntrustBS = nullptr;
    QLabel* lblEntrustKP = nullptr;
    QLabel* lblEntrustAmount = nullptr;
    QComboBox* cbbEntrustCode = nullptr;
    QComboBox* cbbFutuAccount = nullptr;
    QComboBox* cbbEntrustBS = nullptr;
    QComboBox* cbbEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QLabel* lblEntrustPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    UpDownButtons* udEntrustPrice = nullptr;
    UpDownButtons* udEntrustAmount = nullptr;
    QCheckBox* chkHedge = nullptr;
    QLabel* lblHedge = nullptr;
    QPushButton* btnEntrust = nullptr;
    QPushButton* btnMarketOrder = nullptr;
    QPushButton* btnCancel = nullptr;
    QLineEdit* lbledtBuyPrice = nullptr;
    QLineEdit* lbledtSellPrice = nullptr;
    QLineEdit* lbledtEnableMoney = nullptr;
    QLineEdit* lbledtHoldInfo = nullptr;
    QLineEdit* lbledtEnableAmount = nullptr;
    QLineEdit* lbledtMaxEnableAmount = nullptr;
    QLineEdit* lbledtUpLimit = nullptr;
    QLineEdit* lbledtDownLimit = nullptr;

private:
    // Watchers of fields leaving focus; gone before the panel is, since a field losing
    // focus while the panel's widgets are torn down must not call into the panel.
    std::vector<QObject*> exitWatchers_;
    void Focus(OrderPanelField field);
    void SelectDefaultCloseKp();
    // AutoToStable: a follow price the user changes becomes a fixed price.
    void StabilizePrice();
    void SetKp(int index);
    void SetKpItems(const QString& exchange);
    void SendPriceCheck();
    void TakeBestPrice(const QLineEdit* field, int side);
    // The price snapped to the step (Tag / 1000) when one is known.
    double SnapToStep(double price) const;
    // The fields of the first default-amount line whose code is `code` itself, or none.
    QStringList DefaultAmountLine(const QString& code) const;

    // The information fields as they are seen, top down or left to right.
    std::array<QLineEdit*, 8> InfoFields() const;
    void PlaceInfoFields();

    OrderPanelRoles host_;
    IOrderRoad& road_;
    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* topRow_ = nullptr;
    QGridLayout* buttons_ = nullptr;
    QPushButton* parkButton_ = nullptr;
    bool marketOrder_ = false;
    QString tabDigits_;
    bool parkOrder_ = false;
    bool clearButton_ = false;
    void PlaceButtons();
    bool horizontal_ = false;
    QGridLayout* entryGrid_ = nullptr;
    QGridLayout* infoGrid_ = nullptr;
    ScrollingPanel* infoScroll_ = nullptr;
    std::array<QLabel*, 8> infoLabels_{};
    bool mini_ = false;
    ILevelPriceFrame* levelFrame_ = nullptr;
    bool pendingPriceFill_ = false;
    bool priceLinkHeld_ = false;
    // The user has typed a price since the contract came in: no answer replaces it.
    bool priceTyped_ = false;
};
