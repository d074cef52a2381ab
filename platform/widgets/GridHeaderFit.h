#pragma once

class QWidget;
class StringGrid;

// A designed column narrower than its title (a translated title, mostly) is widened until
// the title shows whole in the header's font. Hidden columns (width 0) and untitled ones
// stay as they are, and no column is made narrower.
namespace GridHeaderFit {

void widenToTitles(StringGrid& grid);
// Every grid of the window.
void widenToTitlesIn(QWidget& window);

} // namespace GridHeaderFit
