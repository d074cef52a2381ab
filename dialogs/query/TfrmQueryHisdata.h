#pragma once

#include <array>

#include <QDate>
#include <QDialog>

#include "QueryRateGuard.h"

class IHistoryQueryHost;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class StringGrid;
struct GridCellStyle;

// "历史查询": past orders, deals and bank transfers over at most seven days before the
// trading date. The window sends through the main window; while it shows, the main
// window's grid filler writes the answers into its three grids by their names.
class TfrmQueryHisdata : public QDialog {
    Q_OBJECT
public:
    enum Tab { TabEntrust, TabBusin, TabBank };

    explicit TfrmQueryHisdata(IHistoryQueryHost& host, QWidget* parent = nullptr);

    // YYYYMMDD; 0 or a text that is no date leaves the pickers at today.
    void setTradingDate(int tradingDate) { tradingDate_ = tradingDate; }
    int tradingDate() const { return tradingDate_; }

    // "查询" of a tab: link, frequency guard, date tests, then the first page.
    void btnQueryClick(int tab);
    // Down or Page Down on a grid's last row: the next page of the entrust or deal tab.
    // True when it was asked for.
    bool requestNextPage(int tab);
    // "数据导出" of the grid.
    void mniExportClick(StringGrid* grid);

    // The first failing date test, empty when the range passes. Entrusts and deals test
    // the order first, transfers the end date first.
    static QString entrustDateFault(const QDate& start, const QDate& end, int tradingDate);
    static QString transferDateFault(const QDate& start, const QDate& end, int tradingDate);

    StringGrid* gridOf(int tab) const { return grids_[static_cast<std::size_t>(tab)]; }
    StringGrid* gridByName(const QString& name) const;
    QDateEdit* startPicker(int tab) const { return starts_[static_cast<std::size_t>(tab)]; }
    QDateEdit* endPicker(int tab) const { return ends_[static_cast<std::size_t>(tab)]; }
    QTabWidget* pages() const { return pgcHisData_; }
    QLabel* pageHint() const { return lblHint_; }

protected:
    void showEvent(QShowEvent* event) override;
    void setVisible(bool visible) override;
    // Enter in a tab's date field runs its "查询".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTab(int tab, const char* gridName, int layout);
    void paintCell(int tab, int column, int row, GridCellStyle& style) const;
    void sortByHeader(int tab, int column);
    void resetSort(int tab);
    bool datesPass(int tab);
    void sendPage(int tab, const QString& position);
    void tabChanged(int tab);

    IHistoryQueryHost& host_;
    int tradingDate_ = 0;
    QueryRateGuard queryGuard_{1000};
    QTabWidget* pgcHisData_ = nullptr;
    QLabel* lblHint_ = nullptr;
    QMenu* pmExport_ = nullptr;
    StringGrid* exportGrid_ = nullptr;
    std::array<StringGrid*, 3> grids_{};
    std::array<QDateEdit*, 3> starts_{};
    std::array<QDateEdit*, 3> ends_{};
    std::array<int, 3> sortColumn_{-1, -1, -1};
    std::array<bool, 3> sortAscending_{};
};
