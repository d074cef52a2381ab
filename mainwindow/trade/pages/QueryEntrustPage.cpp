/*
 * Builds the filter bar, the order grid and the row of totals, and turns clicks into queries. The
 * page fetches nothing itself: either box or the button asks the host for the first page of
 * orders. `StatusFilter` and `CodeFilter` then give the state of the controls at the moment they
 * are called.
 */
#include "QueryEntrustPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ITradePageGrids.h"
#include "StringGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradePageWidgets.h"

using namespace TradePageWidgets;

QueryEntrustPage::QueryEntrustPage(Host& host, ITradePageGrids& grids, QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* column = SetUpPage(this, "tsQueryEntrust");
    auto* bar = new QHBoxLayout;
    edtQueryEntrustCode_ = new QLineEdit;
    edtQueryEntrustCode_->setObjectName(QStringLiteral("edtQueryEntrustCode"));
    bar->addWidget(edtQueryEntrustCode_);
    CheckBoxHideWitdrw_ = AddCheckBox(bar, "CheckBoxHideWitdrw", "隐藏撤消");
    CheckBoxHideBusin_ = AddCheckBox(bar, "CheckBoxHideBusin", "隐藏已成");
    QPushButton* query = AddButton(bar, "btnQuery", "查询");
    bar->addStretch();
    column->addLayout(bar);
    column->addWidget(grids.AddGrid(this, *TradeGridLayoutFor(0)));
    auto* totals = new QHBoxLayout;
    // The labels start empty and are not kept as members; they can be reached by their object
    // names.
    for (const char* name : {"lblcount", "lblEntrustHand", "lblBusinessHand"}) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        totals->addWidget(label);
    }
    column->addLayout(totals);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(CheckBoxHideWitdrw_),
                                    static_cast<QAbstractButton*>(CheckBoxHideBusin_),
                                    static_cast<QAbstractButton*>(query)}) {
        // The host is captured by reference and not stored, so it must outlive the page's
        // controls.
        connect(button, &QAbstractButton::clicked, this, [&host] { host.QueryFirstEntrusts(); });
    }
    // `textEdited` reports typing only, so text the host sets in the edit does not call it again.
    connect(edtQueryEntrustCode_, &QLineEdit::textEdited, this,
            [this, &host] { host.ExpandShortcutKey(edtQueryEntrustCode_); });
    // Enter only moves the focus to the query button; it starts no query.
    connect(edtQueryEntrustCode_, &QLineEdit::returnPressed, query, [query] { query->setFocus(); });
}

// With both boxes ticked "2678" becomes "27"; "68" becomes an empty text.
QString QueryEntrustPage::StatusFilter(const QString& statuses) const {
    QString filter = statuses;
    if (CheckBoxHideWitdrw_->isChecked()) {
        filter.remove(QLatin1Char('6'));
    }
    if (CheckBoxHideBusin_->isChecked()) {
        filter.remove(QLatin1Char('8'));
    }
    return filter;
}

QString QueryEntrustPage::CodeFilter() const {
    return edtQueryEntrustCode_->text().trimmed();
}
