#pragma once

#include <functional>

#include <QStringList>

class QFont;
class QWidget;
class StringGrid;

// A designed column narrower than its title (a translated title, mostly) is widened until
// the title shows whole in the header's font, and with samples given, until each text its
// cells commonly hold (the words of the interface language, codes, prices) shows whole in
// the cell font. Hidden columns (width 0) and untitled ones stay as they are, and no
// column is made narrower.
namespace GridHeaderFit {

// The texts a column of a grid is made to show whole; none for free text.
using Samples = std::function<QStringList(const StringGrid& grid, int column)>;

// The width a column with this designed width first takes: 0 for a hidden or untitled one.
int firstWidth(const StringGrid& grid, int column, int designed, const QStringList& samples,
               const QFont& cellFont);

void widenToTitles(StringGrid& grid, const Samples& samples = {});
// The samples are the texts the column's rows hold now: for a grid read row by row once
// it is filled, which shows each of its texts whole and scrolls sideways where the columns
// are wider than its view.
void widenToCells(StringGrid& grid);
// Every grid of the window.
void widenToTitlesIn(QWidget& window);
// The window widened, within its screen, until the grid shows all its shown columns.
void widenWindowToColumns(QWidget& window, const StringGrid& grid);

} // namespace GridHeaderFit
