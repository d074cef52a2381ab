#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

class ITradeGridHost;
class IniFile;
class QFont;
class QWidget;
class StringGrid;
class TBizUnpacker;
struct TradeColumnMap;
struct TradeGridLayout;

// Fills the trade grids from answers by function number, keeps the position
// subtotals, applies pushed order states and exports grids. Grids are the state;
// every operation runs on the UI thread.
class TRCCommnGrid {
public:
    explicit TRCCommnGrid(ITradeGridHost& host);

    QString AccountFolder;
    bool ShowHoldSubtotals = false;

    // Always gives an empty text; a failing fill keeps the rows written so far.
    QString FillFromAnswer(StringGrid* grid, TBizUnpacker& reader, int function);

    void AddHoldSubtotals(StringGrid* grid);
    void RemoveHoldSubtotals(StringGrid* grid);

    bool UpdateEntrustRow(StringGrid* grid, long long entrustNo, const QString& statusText,
                          const QString& filledAmount, const QString& confirmNo);
    // The largest cancelable entrust number, "-1" when none.
    QString CollectCancelable(StringGrid* grid, QStringList& entrustNos);

    // Flags 1..4 of CommFiled; index 0 unused.
    using CommFiledFlags = std::array<bool, 5>;
    void InitFundGrid(StringGrid* grid, const CommFiledFlags& flags);

    // The waiting entries (status 0) of the account's PreEntrust.xml, newest first;
    // false when the file is there but cannot be read (the grid then lists nothing).
    bool PreEntrustList(StringGrid* grid);
    QString PreEntrustFile() const;

    // -1 no export name, 0 cancelled or failed, 1 written.
    int ExportToCsv(StringGrid* grid);
    // The lines of the export: visible columns with a header, each cell followed by
    // ","; a cell holding a comma, a quote or a line break is quoted.
    static QStringList ExportLines(const StringGrid& grid);
    static QString ExportName(const QString& gridName);

    QString FormatPriceByStep(const QString& contractCode, double value, double priceStep) const;

    static QString EntrustPropName(const QString& code);
    static QString WeaveTypeName(const QString& code);
    static QString EntrustStatusName(const QString& statusName);
    static bool AcceptStatusChange(const QString& currentCode, const QString& newCode);

    void DealTotals();

    // Style files of the account's "style" folder (TRCCommnGridStyle.cpp).
    QString StyleFileName(const StringGrid* grid) const;
    // MyTrade.ini [PriceLink] UseQuotationNet: the quote grids draw their grid lines.
    bool UseQuotationNet = true;
    // `designedHeaders`: how many of the first columns take part (-1: all).
    void LoadGridStyle(StringGrid* grid, const CommFiledFlags& flags, QWidget* topLine = nullptr,
                       int designedHeaders = -1);
    void SaveGridStyle(StringGrid* grid);
    // The width a column starts with: its designed width, widened to show its header and
    // its usual values whole in the fonts; 0 for a column designed hidden.
    static int FirstWidth(const StringGrid& grid, int column, const QFont& cellFont);
    // After the appearance dialog: a column it hid that showed before stays hidden as the
    // user's choice; one it shows again is no longer hidden. `widthsBefore` by position.
    void NoteUserHiddenColumns(StringGrid* grid, const std::vector<int>& widthsBefore);
    void LoadEntrustColumns(StringGrid* grid);
    static int FontStyleToInt(const QFont& font);
    static void IntToFontStyle(int value, QFont& font);

private:
    void FillPaged(StringGrid* grid, TBizUnpacker& reader, int function);
    void FillMoneyFlow(StringGrid* grid, TBizUnpacker& reader);
    void FillBankTransfers(StringGrid* grid, TBizUnpacker& reader);
    void FillHisBankTransfers(StringGrid* grid, TBizUnpacker& reader);
    void FillFunds(StringGrid* grid, TBizUnpacker& reader);
    void FillLockHolds(StringGrid* grid, TBizUnpacker& reader);
    void EntrustTotals();

    void WriteRecord(StringGrid* grid, int row, const TradeGridLayout& layout,
                     TBizUnpacker& reader);
    // `keep` true leaves the cell as it is.
    QString CellText(const TradeColumnMap& map, TBizUnpacker& reader, bool& keep) const;
    QString Remark(TBizUnpacker& reader) const;
    static void StorePosition(StringGrid* grid, const TradeGridLayout& layout,
                              TBizUnpacker& reader);
    static void CutToRows(StringGrid* grid, int dataRows);
    static void RestoreCursor(StringGrid* grid, int row);

    QColor StyleColor(const IniFile& ini, const QString& key, const QColor& fallback);

    int FindEntrustRow(StringGrid* grid, int column, const QString& entrustNo);

    ITradeGridHost& host_;
    // Entrust number to row per grid; checked against the cell before use.
    std::unordered_map<const StringGrid*, QHash<QString, int>> entrustRows_;
};
