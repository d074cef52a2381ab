#pragma once

#include <string>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class AgentHostRecords;
class AgentModel;
class QLabel;
class QPainter;
class QRect;
class StringGrid;
class TBizUnpacker;
struct GridCellStyle;

// The agent window's grid object (the program's trade grids have a class of the same
// name of their own): it fills the window's grids from the answers, page by page, keeps
// their style files in "style/link" of the account folder and exports the query grids.
// It holds no data: what a grid shows lives in the grid, its paging position in the
// grid's Hint and the money-flow grid's append flag in its Tag. UI thread only.
class TRCCommnGrid {
public:
    // The labels that the deal and entrust fills keep up to date; any may be null.
    struct Labels {
        QLabel* lblTotalBusin = nullptr;
        QLabel* lblZZBusin = nullptr;
        QLabel* lblDLBusin = nullptr;
        QLabel* lblSHBusin = nullptr;
        QLabel* lblZJBusin = nullptr;
        QLabel* lblcount = nullptr;
        QLabel* lblEntrustHand = nullptr;
        QLabel* lblBusinessHand = nullptr;
        QLabel* lblDetailcount = nullptr;
    };

    TRCCommnGrid(const AgentHostRecords& records, const AgentModel& model);

    void SetLabels(const Labels& labels) { labels_ = labels; }
    // The agent-entrust grid whose current row names the batch of the detail answers.
    void SetAgentEntrustGrid(const StringGrid* grid) { agentEntrustGrid_ = grid; }
    // MyTrade.ini [HoldProfitLose], decimal BGR.
    void SetProfitLoseColors(int profitBgr, int loseBgr);

    // The list fills: each answer's records into its grid, as a first or a further page.
    void FillDeals(StringGrid& grid, TBizUnpacker& data);
    void FillPositions(StringGrid& grid, TBizUnpacker& data);
    void FillEntrusts(StringGrid& grid, TBizUnpacker& data);
    void FillAgentEntrusts(StringGrid& grid, TBizUnpacker& data);
    void FillEntrustDetails(StringGrid& grid, TBizUnpacker& data);
    void FillMoneyFlow(StringGrid& grid, TBizUnpacker& data);
    void FillFunds(StringGrid& grid, TBizUnpacker& data);

    // The fund grid has no header row: its rows 0 to 6 are the grid's rows 1 to 7.
    void InitFundGrid(StringGrid& grid);
    void ClearFundGrid(StringGrid& grid);
    static QString FundCell(const StringGrid& grid, int column, int row);
    static void SetFundCell(StringGrid& grid, int column, int row, const QString& text);

    static void ClearGrid(StringGrid& grid);
    static void AddTextRow(StringGrid& grid, const QString& text);
    static void SetTextRow(StringGrid& grid, int row, const QString& text);
    static void DeleteGridRow(StringGrid& grid, int row);
    static void SetHeaderCell(StringGrid& grid, int column, const QString& text);

    // A pushed order status: the row of that entrust number and account.
    void UpdateEntrustRow(StringGrid& grid, int entrustNo, const QString& filledLots, char status,
                          qint64 fundAccount);
    void HideFinishedEntrusts(StringGrid& grid, bool hideCancelled, bool hideFilled);
    void UpdateDealTotals(const StringGrid& grid);

    // The price with the decimals of the step, or with the contract list's decimals of
    // the contract when the step is 0 (3 when the contract is not listed).
    std::string FormatPriceByStep(const std::string& contractCode, double step, double value) const;
    static std::string FormatPriceByStep(const QStringList& contracts,
                                         const std::string& contractCode, double step,
                                         double value);
    static QString OrderModeName(int groupNo, int baseType);
    QString GroupNameText(int groupNo) const;

    // Cell colours and the drawing of the fund grid's profit and loss cells.
    void GetFundCellColor(const StringGrid& grid, int column, int row, GridCellStyle& style) const;
    void GetHoldCellColor(const StringGrid& grid, int column, int row, GridCellStyle& style) const;
    bool DrawFundCell(StringGrid& grid, QPainter& painter, const QRect& rect, int column,
                      int row) const;
    // Attaches the two colour events and the fund grid's drawing.
    void AttachColorEvents(StringGrid& fundGrid, StringGrid& holdGrid);

    // Style files: "<folder><name without AdvGrid>.ini"; the folder ends with a separator.
    static QString StyleFileName(const QString& componentName);
    void LoadGridStyle(StringGrid& grid, bool feeColumnShown, const QString& folder) const;
    static void SaveGridStyle(const StringGrid& grid, const QString& folder);
    static int ReadGridWidth(const StringGrid& grid, const QString& folder);
    // The width the program gives a column: its designed width, wider where its title
    // needs more in the header's font; 0 for a column without title or width.
    static int FirstWidth(const StringGrid& grid, int column);
    static void SaveGridWidth(const StringGrid& grid, int width, const QString& folder);
    // The font with its size in points, as the style files keep it.
    static QFont InPoints(const QFont& font);
    static int EncodeFontStyle(const QFont& font);
    static void DecodeFontStyle(int code, QFont& font);
    // Grid styles as the file keeps them, beside the widget's own state.
    static QColor GridColor(const StringGrid& grid);
    static QColor HeaderFontColor(const StringGrid& grid);
    static QColor FixedColor(const StringGrid& grid);

    // "委托查询.csv" and the others of the exportable grids; empty for any other grid.
    static QString ExportFileName(const StringGrid& grid);
    // -1 a grid without an export name (no dialog), 0 cancelled or not written, 1 written.
    static int ExportToCsv(StringGrid& grid);

    static constexpr int DefaultDetailWidth = 397;

private:
    enum class ListKind { Deals, Positions, Entrusts, AgentEntrusts, EntrustDetails };
    void FillList(StringGrid& grid, TBizUnpacker& data, ListKind kind);
    void UpdateEntrustTotals(const StringGrid& grid);

    const AgentHostRecords& records_;
    const AgentModel& model_;
    Labels labels_;
    const StringGrid* agentEntrustGrid_ = nullptr;
    QColor profitColor_;
    QColor loseColor_;
};
