#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "IParkedOrderRoad.h"

class ITradePageGrids;
class QCheckBox;
class QLabel;
class QPushButton;
class StringGrid;
class TRCCommnGrid;
struct OrderInput;

// One row of the parked-order grid, its cells trimmed.
struct ParkedOrderRow {
    QString code;
    QString side;
    QString openClose;
    QString price;
    QString lots;
    QString futuAccount;
    QString hedge;
};

// The trade page "预埋挂单": the orders parked in the account's PreEntrust.xml, listed,
// selected, deleted, sent, modified and taken back into an order entry.
class PreEntrustPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of the main window: where its orders go, and these.
    class Host : public IParkedOrderRoad {
    public:
        virtual bool TradeLinkUp() const = 0;
        // The bill is unconfirmed and the client lacks the right "-".
        virtual bool BillUnconfirmed() const = 0;
        // The return-message line in the error colour.
        virtual void ShowErrorLine(const QString& text) = 0;
        // This page made the current one, without the refresh a user's choice makes.
        virtual void ShowPreEntrustPage() = 0;
        // A line of the application log.
        virtual void WriteLog(const QString& text) = 0;
    };

    PreEntrustPage(Host& host, TRCCommnGrid& commGrid, ITradePageGrids& grids,
                   QWidget* parent = nullptr);

    // The list from the file; a file that cannot be read is said so above the empty
    // list, and logged once.
    void PreEntrustList();
    // Parks a validated order with the current time and shows the page; false when the
    // file could not be written (a damaged file: the page shows, saying so).
    bool ParkOrder(const OrderInput& order);
    void chkSelectAllClick();
    void btnDeletePreEntrustClick();
    void btnSendPreEntrustClick();
    void AdvGridPreEntrustDblClickCell(int row);
    // "修改": the dialog, then the row's values into the file.
    void mniPreModyClick();
    // The current row's side, open/close, price and lots into its file entry; false
    // when the file or the entry is missing or cannot be written (it then stays as it was).
    bool SaveModifiedParkedOrder();

private:
    QList<int> CheckedPreEntrustRows() const;
    bool PreEntrustHasEntries() const;

    Host& host_;
    TRCCommnGrid& commGrid_;
    StringGrid* AdvGridPreEntrust_ = nullptr;
    QCheckBox* chkSelectAll_ = nullptr;
    QPushButton* btnSendPreEntrust_ = nullptr;
    QLabel* lblPreEntrustUnreadable_ = nullptr;
    bool fileUnreadable_ = false;
};
