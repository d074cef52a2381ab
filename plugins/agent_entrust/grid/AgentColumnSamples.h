#pragma once

#include <QStringList>

class StringGrid;

// The words of the interface language a column of the agent window's grids is made to
// show whole (sides, open/close, hedge, status, order modes, the verification result);
// data columns have none: their titles and designed widths set their first widths.
QStringList AgentColumnSamples(const StringGrid& grid, int column);
