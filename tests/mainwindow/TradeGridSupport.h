#pragma once

#include <map>
#include <memory>

#include <QLabel>
#include <QString>
#include <QStringList>

#include "AnswerBuilder.h"
#include "ITradeGridHost.h"
#include "StringGrid.h"
#include "TradeGridColumnMaps.h"

// What the grid filler asks of the main window, recorded; grids and labels are found
// among those a test hands it.
class FakeTradeGridHost : public ITradeGridHost {
public:
    QStringList ContractList() const override { return contracts; }
    bool InvertedRiskRatio() const override { return inverted; }
    StringGrid* TradeGrid(const QString& name) const override {
        const auto it = grids.find(name);
        return it == grids.end() ? nullptr : it->second;
    }
    QLabel* TradeLabel(const QString& name) const override {
        const auto it = labels.find(name);
        return it == labels.end() ? nullptr : it->second.get();
    }
    void SortGrid(StringGrid*, const QString& stateOf) override { sorted << stateOf; }
    void QueryBankTransfers() override { ++bankPagesAsked; }
    void AppLog(const QString& line) override { log << line; }

    QLabel* AddLabel(const QString& name) {
        auto& label = labels[name];
        label = std::make_unique<QLabel>();
        return label.get();
    }

    QStringList contracts;
    bool inverted = false;
    std::map<QString, StringGrid*> grids;
    std::map<QString, std::unique_ptr<QLabel>> labels;
    QStringList sorted;
    int bankPagesAsked = 0;
    QStringList log;
};

// The grid of a query's page as the main window builds it: its name and its columns.
inline void ShapeTradeGrid(StringGrid& grid, int layoutNo) {
    const TradeGridLayout* layout = TradeGridLayoutFor(layoutNo);
    grid.setObjectName(QString::fromUtf8(layout->gridName));
    AddTradeGridColumns(grid, *layout);
}

inline std::unique_ptr<StringGrid> MakeTradeGrid(int layoutNo) {
    auto grid = std::make_unique<StringGrid>();
    ShapeTradeGrid(*grid, layoutNo);
    return grid;
}

// An order query's answer with the fields the order page shows, rows to be added.
inline AnswerBuilder EntrustPageAnswer() {
    return AnswerBuilder{"entrust_no",     "status_name",       "contract_code",
                         "entrust_bs",     "futures_direction", "futu_entrust_price",
                         "entrust_amount", "business_amount",   "hedge_type",
                         "position_str"};
}
