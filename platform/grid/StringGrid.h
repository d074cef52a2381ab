#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include <QColor>
#include <QStringList>
#include <QTableView>

#include "GridCellStyle.h"
#include "GridColumn.h"

class QTimer;
class StringGridModel;

// The one grid class of the program: a grid of texts whose row 0 is the header row and
// whose data rows start at 1. Columns carry a name and a Tag; the handlers give cell
// colours and custom drawing. A cell change repaints that cell only, and nothing is
// resized to its contents: widths come from the columns (or the style files).
// Every multi-row change belongs between beginUpdate() and endUpdate(): the rows it
// changed are repainted at the end, whole, and a repaint dearer than a few
// milliseconds goes in bands of rows, one per turn of the event loop, so that a page
// rewritten many times a second leaves room for keys and timers between its bands.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    StringGridModel* gridModel() const { return model_; }

    // Columns, by display position.
    int addColumn(const GridColumn& column, const QString& header = {});
    // A designed column list: tags count from 0 in list order, the rest of each
    // column comes from `look`; a header text is UTF-8.
    struct ColumnDef {
        const char* name;
        const char* header;
        int width;
    };
    void addColumns(std::initializer_list<ColumnDef> columns, const GridColumn& look = {});
    int columnCount() const;
    const GridColumn& column(int index) const;
    int columnByName(const QString& name) const; // -1 when none
    int columnByTag(int tag) const;              // the first with that Tag, -1 when none
    // Width 0 hides the column; a width above 0 shows it.
    void sizeColumn(int column, int width);
    int columnWidthOf(int column) const;
    void setColumnReadOnly(int column, bool readOnly);
    void setColumnColors(int column, const QColor& background, const QColor& fontColor);
    void setColumnFont(int column, const QFont& font);
    QString headerText(int column) const { return cell(column, 0); }
    void setHeaderText(int column, const QString& text) { setCell(column, 0, text); }
    void moveColumn(int from, int to);
    // The narrowest column width at which a cell shows the text whole in the font, and
    // at which the header shows the text whole in the header's font.
    int cellWidthToShow(const QString& text, const QFont& font) const;
    int headerWidthToShow(const QString& text) const;
    // A header whose click sorts the rows shows a sort mark beside a title: every title's
    // width then holds the mark as well.
    void setSortsByHeader(bool sorts) { sortsByHeader_ = sorts; }
    bool sortsByHeader() const { return sortsByHeader_; }

    // Cells; row 0 is the header.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    void setCellColors(int column, int row, const QColor& background, const QColor& foreground);
    void addCheckBox(int column, int row, bool checked);
    void removeCheckBox(int column, int row);
    bool hasCheckBox(int column, int row) const;
    bool isChecked(int column, int row) const;
    void setChecked(int column, int row, bool checked);

    // Rows, counting the header row.
    int rowCount() const;
    void setRowCount(int count);
    void addRow();
    void insertRows(int at, int count);
    // Removing from the position equal to the row count removes the last rows.
    void removeRows(int at, int count);
    // Clears texts and check boxes of the rows; the rows stay.
    void clearRows(int from, int count);

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return updateDepth_ > 0; }

    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int column, int row);
    int topRow() const;
    int visibleRowCount() const;

    // Orders the data rows by the column's text (numbers as numbers), stable.
    void sortRows(int column, bool ascending);

    bool activeRowShow() const { return activeRowShow_; }
    void setActiveRowShow(bool show);
    QColor activeRowColor() const { return activeRowColor_; }
    void setActiveRowColor(const QColor& color);
    // The colour of the lines between cells; an invalid colour gives the style's own.
    QColor gridLineColor() const { return gridLineColor_; }
    void setGridLineColor(const QColor& color);
    // The lines around the header cells; an invalid colour leaves the style's own look.
    QColor headerLineColor() const { return headerLineColor_; }
    void setHeaderLineColor(const QColor& color);
    void setDefaultRowHeight(int height);
    void repaintRow(int row);

    using CellColorHandler = std::function<void(int column, int row, GridCellStyle& style)>;
    void setCellColorHandler(CellColorHandler handler);
    // True when the handler drew the cell itself; row 0 is drawn after the header's look.
    using DrawCellHandler =
        std::function<bool(QPainter& painter, const QRect& rect, int column, int row)>;
    void setDrawCellHandler(DrawCellHandler handler);
    // Draws over each data cell painted (frames, marks); puts back what it changes in the painter.
    using DrawOverCellHandler =
        std::function<void(QPainter& painter, const QRect& rect, int column, int row)>;
    void setDrawOverCellHandler(DrawOverCellHandler handler);
    // Runs before the grid moves its cursor; true takes the key away from the grid.
    using KeyDownHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    void setKeyDownHandler(KeyDownHandler handler);

    // The style of one data cell as it will be drawn (colour handler applied).
    GridCellStyle cellStyle(int column, int row) const;
    // How long the latest repaint of the cells took, in milliseconds, all its bands
    // together, so that a caller that rewrites many rows can pace itself by it.
    double lastPaintMs() const { return lastPaintMs_; }
    const DrawCellHandler& drawCellHandler() const { return drawCellHandler_; }
    const DrawOverCellHandler& drawOverCellHandler() const { return drawOverCellHandler_; }

    // The export form: one line per row from the header down; for each column in display
    // order that is shown and has a header text, the cell followed by ","; no quoting.
    QStringList csvLines() const;
    // csvLines() in GBK, each line ended by "\r\n". False when the file cannot be written.
    bool saveToCsv(const QString& path) const;
    // Comma-separated GBK lines (double quotes allowed) into the rows from `firstRow` on;
    // the grid gets exactly the rows the file needs (at least one data row).
    bool loadFromCsv(const QString& path, int firstRow = 1);

signals:
    void clickCell(int column, int row);
    void rightClickCell(int column, int row);
    void doubleClickCell(int column, int row);
    void rowChanging(int oldRow, int newRow);
    void columnMoved(int from, int to);
    void topLeftChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumnWidth(int column);
    void onSectionMoved(int logical, int oldVisual, int newVisual);
    // Rows (of the model) changed but not yet painted since.
    void markRowsToPaint(int first, int last);
    void forgetRowsToPaint();
    void notePaintedRows(const QRegion& painted);
    void paintNextBand();
    QRect wholeRow(int modelRow) const; // in the viewport, every column
    void paintKeysMark();
    // Scrolls the nearest shown column cut by that edge of the view wholly into it.
    void bringColumnIntoSight(bool toRight);

    StringGridModel* model_;
    int updateDepth_ = 0;
    double lastPaintMs_ = 0;
    double repaintMs_ = 0;  // painting since the latest repaint began
    double msPerPixel_ = 0; // what painting costs, as the latest large paints measured it
    std::vector<bool> rowsToPaint_;
    int rowsToPaintCount_ = 0;
    bool batchChangedCells_ = false;
    QTimer* bandTimer_;
    bool activeRowShow_ = true;
    QColor activeRowColor_;
    QColor gridLineColor_;
    QColor headerLineColor_;
    QStyle* gridLineStyle_ = nullptr;
    bool applyingWidths_ = false;
    bool sortsByHeader_ = false;
    CellColorHandler cellColorHandler_;
    DrawCellHandler drawCellHandler_;
    DrawOverCellHandler drawOverCellHandler_;
    KeyDownHandler keyDownHandler_;
};
