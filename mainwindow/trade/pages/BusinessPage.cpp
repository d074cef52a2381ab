/*
 * Lays out a filter box, four mode buttons and a query button above a grid, with a row of total
 * labels below. The page fetches and stores no fills itself: a click only asks the host for the
 * first page of them, and CodeFilter and QueryMode report what the controls hold at that moment.
 * The click handlers keep a reference to the host, so it must outlive the page.
 */
#include "BusinessPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ITradePageGrids.h"
#include "ScrollingPanel.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TradeGridColumnMaps.h"
#include "TradePageWidgets.h"

using namespace TradePageWidgets;

BusinessPage::BusinessPage(Host& host, ITradePageGrids& grids, QWidget* parent) : QWidget(parent) {
    QVBoxLayout* column = SetUpPage(this, "tsQueryBusiness");
    auto* bar = new QHBoxLayout;
    edtQueryBusiCode_ = new QLineEdit;
    edtQueryBusiCode_->setObjectName(QStringLiteral("edtQueryBusiCode"));
    bar->addWidget(edtQueryBusiCode_);
    // The order of the rows is the mode number QueryMode returns, so a new or moved row changes
    // what the callers receive.
    const struct {
        const char* name;
        const char* caption;
    } kModes[] = {{"rbBusinDetail", "分笔成交明细"},
                  {"rbBusinEntrust", "按委托汇总"},
                  {"rbBusinPrice", "按成交价位汇总"},
                  {"rbBusinCode", "按合约汇总"}};
    for (const auto& mode : kModes) {
        auto* button = new QRadioButton(QString::fromUtf8(mode.caption));
        button->setObjectName(QString::fromLatin1(mode.name));
        bar->addWidget(button);
        businessModes_.push_back(button);
        // The clicked signal comes from the user and not from setChecked, so ticking the first
        // mode below sends no query while the page is being built.
        connect(button, &QRadioButton::clicked, this, [&host] {
            if (host.TradeLinkUp()) {
                host.QueryFirstTrades();
            }
        });
    }
    businessModes_.front()->setChecked(true);
    QPushButton* query = AddButton(bar, "btnQueryBusi", "查询");
    bar->addStretch();
    column->addWidget(ScrollingPanel::AroundRow(bar, this));
    column->addWidget(grids.AddGrid(this, *TradeGridLayoutFor(ServerFunction::QueryTrades)));
    auto* totals = new QHBoxLayout;
    // The labels start empty and no member keeps them; their object names are the handle for
    // finding them later.
    for (const char* name :
         {"lblTotalBusin", "lblZZBusin", "lblDLBusin", "lblSHBusin", "lblZJBusin"}) {
        auto* label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        totals->addWidget(label);
    }
    column->addWidget(ScrollingPanel::AroundRow(totals, this));
    connect(query, &QPushButton::clicked, this, [&host] { host.QueryFirstTrades(); });
    // Return only moves the focus to the query button; it starts no query by itself.
    connect(edtQueryBusiCode_, &QLineEdit::returnPressed, query, [query] { query->setFocus(); });
}

QString BusinessPage::CodeFilter() const {
    return edtQueryBusiCode_->text().trimmed();
}

int BusinessPage::QueryMode() const {
    // With "rbBusinPrice" ticked the loop stops at index 2; if no button is ticked the result is
    // 0, the single fills.
    for (std::size_t mode = 0; mode < businessModes_.size(); ++mode) {
        if (businessModes_[mode]->isChecked()) {
            return static_cast<int>(mode);
        }
    }
    return 0;
}
