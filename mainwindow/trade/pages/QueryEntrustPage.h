#pragma once

#include <QString>
#include <QWidget>

class ITradePageGrids;
class QCheckBox;
class QLineEdit;

// The trade page "F4委托查询": the day's orders, filtered by contract and by hiding the
// cancelled or the filled ones, with their counts below.
class QueryEntrustPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of the main window.
    class Host {
    public:
        virtual ~Host() = default;
        // The orders from the first page, with the page's filters.
        virtual void QueryFirstEntrusts() = 0;
        // The single-key shortcut expansion of a code edit (the order panel's).
        virtual void ExpandShortcutKey(QLineEdit* edit) = 0;
    };

    QueryEntrustPage(Host& host, ITradePageGrids& grids, QWidget* parent = nullptr);

    // `statuses` without the ones the ticked boxes hide.
    QString StatusFilter(const QString& statuses) const;
    // The contract typed into the filter, trimmed; empty for all.
    QString CodeFilter() const;

private:
    QLineEdit* edtQueryEntrustCode_ = nullptr;
    QCheckBox* CheckBoxHideWitdrw_ = nullptr;
    QCheckBox* CheckBoxHideBusin_ = nullptr;
};
