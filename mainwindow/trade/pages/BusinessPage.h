#pragma once

#include <vector>

#include <QString>
#include <QWidget>

class ITradePageGrids;
class QLineEdit;
class QRadioButton;

// The trade page "F6成交查询": the day's fills, one by one or summed by order, price or
// contract, filtered by contract, with the totals per exchange below.
class BusinessPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool TradeLinkUp() const = 0;
        // The fills from the first page, in the page's mode and filter.
        virtual void QueryFirstTrades() = 0;
    };

    BusinessPage(Host& host, ITradePageGrids& grids, QWidget* parent = nullptr);

    // The contract typed into the filter, trimmed; empty for all.
    QString CodeFilter() const;
    // The chosen mode: 0 each fill, 1 by order, 2 by price, 3 by contract.
    int QueryMode() const;

private:
    QLineEdit* edtQueryBusiCode_ = nullptr;
    std::vector<QRadioButton*> businessModes_;
};
