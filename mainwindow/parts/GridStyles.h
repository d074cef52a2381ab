#pragma once

class AccountSession;
class MainQuotePages;
class QWidget;
class StringGrid;
struct MainWidgets;

// The looks of the window's fourteen styled grids, the quote pages' and the trade pages':
// each grid's style file of the account, "外观自定义" and the quote grids' options, and
// the order-status colours of the order grids.
class GridStyles {
public:
    // `window` is the parent of the style dialog.
    GridStyles(QWidget& window, const MainWidgets& widgets, const AccountSession& session,
               MainQuotePages& quotes)
        : window_(window), widgets_(widgets), session_(session), quotes_(quotes) {}
    GridStyles(const GridStyles&) = delete;
    GridStyles& operator=(const GridStyles&) = delete;

    // Numbers 0-13, nullptr otherwise; the numbers name the grids in the layout saver.
    StringGrid* GridByIndex(int index) const;
    void ApplyGridStyles();
    void SaveGridStyles();
    // One grid's style, a quote grid's with the line under its header.
    void LoadGridStyle(StringGrid* grid);
    QWidget* TopLineOf(const StringGrid* grid) const;
    // "外观自定义" of the quote and trade pop-up menus for one of the styled grids; after OK
    // the grid takes its style file again.
    void OpenGridStyleDialog(StringGrid* grid);
    void SetQuoteGridOptions(bool useQuotationNet, bool useHqFlash);
    void LoadStatusColors();

private:
    QWidget& window_;
    const MainWidgets& widgets_;
    const AccountSession& session_;
    MainQuotePages& quotes_;
};
