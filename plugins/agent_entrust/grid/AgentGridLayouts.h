#pragma once

class QString;
class StringGrid;

// The designed columns of the agent window's grids (Name, header, width; the Tag is the
// design position). The fills choose each cell by the column's Tag, so the user may
// move columns; a column without a header is a hidden helper column.
class AgentGridLayouts {
public:
    // Names the grid and gives it its columns and one empty data row. False for a name
    // that is not one of the window's list grids.
    static bool Build(StringGrid& grid, const QString& componentName);
    // The fund grid: four columns, seven rows, no header row shown.
    static void BuildFundGrid(StringGrid& grid);
};
