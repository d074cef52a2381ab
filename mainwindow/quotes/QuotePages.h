#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "IQuotePagesSettings.h"
#include "IQuotePagesWindow.h"
#include "IQuotePushLink.h"
#include "QuoteRowCoalescer.h"
#include "QuoteSubscriptions.h"
#include "StringGrid.h"
#include "TArbitHqData.h"
#include "THqData.h"

class ILevelPriceFrame;
class QMenu;
class QPoint;
class QTabWidget;
class QTimer;
class THqCache;
class TRCPriceGrid;

// A double click on a quote row of pages 0-4 (the price link): the clicked side
// and price and the row's cells as shown.
struct QuotePriceLink {
    enum class Column { Bid, Ask, Other };
    Column column = Column::Other;
    QString code;
    QString side; // "1" buy, "2" sell
    QString price;
    QString bidPrice;
    QString askPrice;
    QString currentPrice;
    QString upLimit;
    QString downLimit;

    // code ";" side ";" price ";" current ";" up limit ";" down limit ";"
    QString Text() const;
};

// A double click on a combination row (page 5).
struct ArbitPriceLink {
    QString firstCode;
    QString secondCode;
    QString side;
    QString price;
    QString lastPrice;
    QString upLimit;
    QString downLimit;

    // first "&" second ";" side ";" price ";" last ";" up limit ";" down limit ";"
    QString Text() const;
};

// The contract's row of the price-link amounts (DefaultAmount.csv).
struct PriceLinkAmounts {
    QString buyLots;
    QString sellLots;
    double offset = 0;
};

// What the price link writes into the built-in order panel.
struct OrderPanelFill {
    std::optional<QString> side; // "1" buy, "2" sell, with open; none: unchanged
    QString price;
    std::optional<QString> lots; // empty text: cleared; none: unchanged
};

// Which items of the quote grids' pop-up menu pmPriceConfig show on a page.
struct QuotePopupItems {
    bool quoteSettings = true;   // "行情设置"
    bool addToOwnList = false;   // "加入自选"
    bool addToTradeCard = false; // "添加到交易卡"
};

// The content of the quote page control pgcPrice: the own list (page 0), the four
// exchanges F1-F4 (pages 1-4) and the combinations (page 5), their files, the
// quotes written into their rows and the subscriptions of the rows on screen.
// UI thread, except QuoteArrived.
class QuotePages : public QObject {
    Q_OBJECT
public:
    static constexpr int OwnPage = 0;
    static constexpr int ArbitPage = 5;
    static constexpr int PageCount = 6;
    // The rows are written, and so repainted, at most once a frame (20 a second)
    // however fast the quotes come: repainting a full page is the dearest step of a quote.
    static constexpr int DrainFrameMs = 50;
    // A page whose repaint takes longer is written less often, so that repainting takes
    // at most a quarter of the UI thread and keys and clicks are still answered at once;
    // even a page that changes in every row is written at least once a second.
    static constexpr int PaintShare = 4;
    static constexpr int SlowestDrainMs = 1000;
    enum ListKind { OwnSingle = 0, OwnArbit = 1 };
    enum AskKind { AskSingle = 1, AskArbit = 2 };

    // Adds the six pages to `pgcPrice` (which must be empty).
    QuotePages(QTabWidget& pgcPrice, TRCPriceGrid& prices, THqCache& cache, IQuotePushLink& push,
               IQuotePagesSettings& settings, IQuotePagesWindow& window, QObject* parent = nullptr);
    ~QuotePages() override;

    StringGrid& Grid(int page) const { return *grids_[std::size_t(page)]; }
    // The thin line under the page's header row, placed by the grid's style.
    QWidget* TopLine(int page) const { return topLines_[std::size_t(page)]; }
    int ActivePage() const;

    // The own lists: kind 0 page 0 from SelectPriceCode.ini, kind 1 page 5 from
    // SelectArbiPriceCode.ini.
    void LoadOwnQuoteList(int kind);
    // Pages 1-4 from the account's BailInfo.csv (and the exchange files with EnableExchCode).
    void LoadExchangePages();
    // "加入自选": the current row of an exchange page joins SelectPriceCode.ini.
    bool AddToOwnList();

    void SubscribeVisibleQuotes();
    // For other components; kind 1 contracts, 2 combinations.
    void SubscribeQuotes(const QString& code, int kind);
    void SubscribeQuoteList(const QStringList& codes, int kind);
    // After the push link came up again: every visible code is subscribed anew.
    void ResubscribeAll();

    // Any thread: the newest quote of each contract reaches its row at the next drain,
    // within a frame.
    void QuoteArrived(const THqData& quote);
    // UI thread; the drain QuoteArrived schedules. Returns the contracts written.
    std::size_t DrainQuotes();
    // Gives the quote as its legs' implied prices improve it, which is what the page,
    // the level frame and the entrust plug-in all show.
    TArbitHqData ArbitQuoteArrived(const TArbitHqData& quote);

    // The flash settings; the repaint tick of tmrRefreshHQ.
    void ApplyFlashSettings(bool useHQFlash, int flashShowTime, bool useQuotationNet);
    void RefreshTick();

    void SelectQuoteRow(const QString& code);
    // Grid events, public so the main window's menus can run them.
    void OnTopLeftChanged();
    void OnPageChanged(int page);
    void OnClickCell(int page, int column, int row);
    void OnDoubleClickCell(int page, int column, int row);

    // The built-in order panel's fields for a price link, with the contract's row
    // of price-link amounts when it has one.
    static OrderPanelFill PanelFill(const QuotePriceLink& link,
                                    const std::optional<PriceLinkAmounts>& amounts);
    static QuotePopupItems PopupItems(int page, bool enableExchCode, bool tradeCardBound);
    // The quote grids' pop-up menu; its items show by the active page when it opens.
    QMenu* PopupMenu() const { return pmPriceConfig_; }
    // The own-list dialog's kind for "行情设置" on a page: 0, 11-14 or 1.
    static int OwnListKindOfPage(int page);

    // Own-list files: GBK lines, empty lines skipped; writing replaces the file whole.
    static QStringList ReadListFile(const QString& path);
    static bool WriteListFile(const QString& path, const QStringList& lines);
    static QString FileOfKind(int kind);

private:
    void BuildPage(int page, const char* tabName, const char* gridName, const char* caption);
    void BuildPopupMenu();
    void PopupMenuAt(StringGrid& grid, const QPoint& at);
    QString AccountFile(const QString& name) const;
    QStringList VisibleCells(int page, const QString& column) const;
    void SendRequests(const QuoteSubscriptions::Requests& requests, QuoteSubscriptions::Kind kind);
    void WriteArbitLegs(const THqData& quote);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget& pgcPrice_;
    TRCPriceGrid& prices_;
    THqCache& cache_;
    IQuotePushLink& push_;
    IQuotePagesSettings& settings_;
    IQuotePagesWindow& window_;
    std::array<QPointer<StringGrid>, PageCount> grids_{};
    std::array<QPointer<QWidget>, PageCount> topLines_{};
    QMenu* pmPriceConfig_ = nullptr;
    QuoteSubscriptions subscriptions_;
    QTimer* drainTimer_;
    QuoteRowCoalescer coalescer_;
    int loading_ = 0;
};
