#pragma once

#include <QString>

#include "RealPLProfit.h"

class StringGrid;

// What the real-time profit-and-loss library's figures do to the position and fund grids.
namespace RealPLGrids {

// "99999999.99%" and "0.00%" swap; otherwise x (the number before "%" over 100) gives
// 100 / x as "0.00" and "%", and "99999999.99%" for x at most 0.0001.
QString InvertRiskRatio(const QString& ratio);

// The profits of each record into the rows of its contract and side (and hedge, by the
// record's selector) from the grid's top row on: "HoldProfit" the two profits added,
// "HoldProfit_F" the floating one, "ProfitPoint" the points where it shows any. One
// change of the grid.
void UpdateHoldProfit(StringGrid& grid, const RealPLProfitList& profits);

// The library's '|'-separated fund line into the fund grid's cells.
void UpdateFundGrid(StringGrid& grid, const QString& line, bool invertRiskRatio);

} // namespace RealPLGrids
