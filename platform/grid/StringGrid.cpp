#include "StringGrid.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>

#include "GbkText.h"
#include "GridCsv.h"
#include "StringGridModel.h"

namespace {

// The texts a grid draws, laid out once per font and kept: a quote page draws the same
// few hundred prices frame after frame, and laying a text out costs several times more
// than drawing it. A text is kept laid out from its second drawing on, so a number seen
// once (a growing volume) costs what it did. The cache is bounded: full, it starts afresh.
class CellTextCache {
public:
    struct Text {
        int advance = 0; // summed from the characters' advances, as a fit is judged
        bool drawnBefore = false;
        QStaticText laidOut;
    };
    struct FontTexts {
        QFont font;
        QFontMetrics metrics;
        qreal ascent; // what a laid-out text puts above its baseline
        QHash<QString, Text> texts;
    };

    FontTexts& forFont(const QFont& font) {
        for (FontTexts& fonts : fonts_)
            if (fonts.font == font)
                return fonts;
        if (fonts_.size() >= MostFonts)
            fonts_.pop_front();
        return fonts_.emplace_back(
            FontTexts{font, QFontMetrics(font), QFontMetricsF(font).ascent(), {}});
    }

    static Text& find(FontTexts& fonts, const QString& text) {
        if (auto found = fonts.texts.find(text); found != fonts.texts.end())
            return *found;
        if (fonts.texts.size() >= MostTexts)
            fonts.texts.clear();
        Text& added = fonts.texts[text];
        // Summed character by character the width is taken from the font's cache instead
        // of laying the text out; only a text that may not fit is measured whole.
        for (const QChar c : text)
            added.advance += fonts.metrics.horizontalAdvance(c);
        return added;
    }

private:
    static constexpr std::size_t MostFonts = 8;
    static constexpr qsizetype MostTexts = 4096;
    std::deque<FontTexts> fonts_;
};

class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paintCell(painter, option, index);
        if (const auto& over = grid_->drawOverCellHandler())
            over(*painter, option.rect, index.column(), index.row() + 1);
    }

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const {
        const auto& draw = grid_->drawCellHandler();
        if (draw) {
            painter->save();
            const bool drawn = draw(*painter, option.rect, index.column(), index.row() + 1);
            painter->restore();
            if (drawn)
                return;
        }
        // A text cell is drawn straight: its ground, then its text elided at the right
        // within the style's margins, as the style would draw it. Going through the
        // style costs several times more, and a quote page redraws thousands of cells a
        // frame. Cells with a check box take the style's way.
        const int column = index.column();
        const int row = index.row() + 1;
        const StringGridModel::Cell* cell = grid_->gridModel()->cellAt(column, row);
        if (cell == nullptr || cell->checked) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const GridCellStyle style = grid_->cellStyle(column, row);
        painter->fillRect(option.rect, style.background);
        if (cell->text.isEmpty())
            return;
        const QWidget* widget = option.widget;
        const int margin = (widget ? widget->style() : QApplication::style())
                               ->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) +
                           1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        CellTextCache::FontTexts& fonts = texts_.forFont(style.font);
        const QFontMetrics& metrics = fonts.metrics;
        CellTextCache::Text& text = CellTextCache::find(fonts, cell->text);
        const int baseline =
            textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
        // Pen and font are put back by hand: saving the whole painter for every cell
        // costs more than drawing the cell's text. The font is mostly the painter's own.
        const QPen pen = painter->pen();
        std::optional<QFont> font;
        if (painter->font() != style.font) {
            font = painter->font();
            painter->setFont(style.font);
        }
        painter->setPen(style.foreground);
        if (text.advance >= textRect.width()) {
            painter->drawText(QPoint(textRect.left(), baseline),
                              metrics.elidedText(cell->text, Qt::ElideRight, textRect.width()));
        } else if (!text.drawnBefore) {
            text.drawnBefore = true;
            painter->drawText(QPoint(textRect.left(), baseline), cell->text);
        } else {
            if (text.laidOut.text().isEmpty()) {
                text.laidOut.setTextFormat(Qt::PlainText);
                text.laidOut.setText(cell->text);
                text.laidOut.prepare(painter->transform(), style.font);
            }
            painter->drawStaticText(QPointF(textRect.left(), baseline - fonts.ascent),
                                    text.laidOut);
        }
        painter->setPen(pen);
        if (font)
            painter->setFont(*font);
    }

    mutable CellTextCache texts_;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The grid draws its own current row; Qt's selection look would hide the colours.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        const GridCellStyle style = grid_->cellStyle(index.column(), index.row() + 1);
        option->backgroundBrush = style.background;
        option->palette.setColor(QPalette::Text, style.foreground);
        option->font = style.font;
        option->fontMetrics = QFontMetrics(style.font);
    }

private:
    StringGrid* grid_;
};

// The view asks its style for the line colour; this one answers with the grid's own.
class GridLineStyle : public QProxyStyle {
public:
    explicit GridLineStyle(const StringGrid& grid) : grid_(grid) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Table_GridLineColor && widget == &grid_ && grid_.gridLineColor().isValid())
            return static_cast<int>(grid_.gridLineColor().rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    const StringGrid& grid_;
};

class StringGridHeader : public QHeaderView {
public:
    explicit StringGridHeader(StringGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The base leaves the painter in a state that drops what is drawn after it.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        const QColor lines = grid_->headerLineColor();
        if (lines.isValid()) {
            painter->save();
            painter->setPen(lines);
            painter->drawLine(rect.topRight(), rect.bottomRight());
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            painter->restore();
        }
        const auto& draw = grid_->drawCellHandler();
        if (draw) {
            painter->save();
            draw(*painter, rect, logicalIndex, 0);
            painter->restore();
        }
    }

private:
    StringGrid* grid_;
};

QStringList splitCsvLine(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), model_(new StringGridModel(this)), bandTimer_(new QTimer(this)),
      activeRowColor_(0xC0, 0xD8, 0xF0) {
    bandTimer_->setSingleShot(true);
    bandTimer_->setInterval(0);
    connect(bandTimer_, &QTimer::timeout, this, &StringGrid::paintNextBand);
    setHorizontalHeader(new StringGridHeader(this));
    setModel(model_);
    setItemDelegate(new StringGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Tab goes on to the form's next control; the arrows walk the cells.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(true);
    // A header of our own is not clickable by default, unlike the view's own one.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    model_->setGridRowCount(2);
    // The view repaints the whole page when rows come or go; row numbers waiting for
    // their paint would name other rows by then.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &StringGrid::forgetRowsToPaint);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &StringGrid::forgetRowsToPaint);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &StringGrid::forgetRowsToPaint);
    connect(model_, &QAbstractItemModel::modelReset, this, &StringGrid::forgetRowsToPaint);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { emit clickCell(logical, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &StringGrid::onSectionMoved);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                if (!applyingWidths_ && size > 0 && logical < columnCount())
                    model_->column(logical).width = size;
            });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                const int oldRow = previous.isValid() ? previous.row() + 1 : 0;
                const int newRow = current.isValid() ? current.row() + 1 : 0;
                if (activeRowShow_) {
                    repaintRow(oldRow);
                    repaintRow(newRow);
                }
                emit rowChanging(oldRow, newRow);
            });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit topLeftChanged(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit topLeftChanged(); });
}

StringGrid::~StringGrid() = default;

void StringGrid::addColumns(std::initializer_list<ColumnDef> columns, const GridColumn& look) {
    int tag = 0;
    for (const ColumnDef& def : columns) {
        GridColumn column = look;
        column.name = QString::fromLatin1(def.name);
        column.tag = tag++;
        column.width = def.width;
        addColumn(column, QString::fromUtf8(def.header));
    }
}

int StringGrid::addColumn(const GridColumn& column, const QString& header) {
    model_->addColumn(column, header);
    const int index = columnCount() - 1;
    applyColumnWidth(index);
    return index;
}

int StringGrid::columnCount() const {
    return static_cast<int>(model_->columns().size());
}

const GridColumn& StringGrid::column(int index) const {
    return model_->columns().at(index);
}

int StringGrid::columnByName(const QString& name) const {
    const auto& columns = model_->columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].name == name)
            return i;
    return -1;
}

int StringGrid::columnByTag(int tag) const {
    const auto& columns = model_->columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i].tag == tag)
            return i;
    return -1;
}

void StringGrid::sizeColumn(int column, int width) {
    if (column < 0 || column >= columnCount())
        return;
    model_->column(column).width = std::max(width, 0);
    applyColumnWidth(column);
}

int StringGrid::columnWidthOf(int column) const {
    return column < 0 || column >= columnCount() ? 0 : model_->columns()[column].width;
}

void StringGrid::applyColumnWidth(int column) {
    applyingWidths_ = true;
    const int width = model_->columns()[column].width;
    setColumnHidden(column, width == 0);
    if (width > 0)
        setColumnWidth(column, width);
    applyingWidths_ = false;
}

void StringGrid::setColumnReadOnly(int column, bool readOnly) {
    if (column >= 0 && column < columnCount())
        model_->column(column).readOnly = readOnly;
}

void StringGrid::setColumnColors(int column, const QColor& background, const QColor& fontColor) {
    if (column < 0 || column >= columnCount())
        return;
    model_->column(column).color = background;
    model_->column(column).fontColor = fontColor;
    viewport()->update();
}

void StringGrid::setColumnFont(int column, const QFont& font) {
    if (column < 0 || column >= columnCount())
        return;
    model_->column(column).font = font;
    viewport()->update();
}

void StringGrid::moveColumn(int from, int to) {
    model_->moveColumn(from, to);
    for (int i = 0; i < columnCount(); ++i)
        applyColumnWidth(i);
}

int StringGrid::cellWidthToShow(const QString& text, const QFont& font) const {
    // As a cell is drawn: the line between the cells, the style's margin either side,
    // and a text narrower than what is left (the characters' advances summed).
    // The characters' advances summed, or the text's own where rounding makes it wider.
    const QFontMetrics metrics(font);
    int advance = 0;
    for (const QChar c : text)
        advance += metrics.horizontalAdvance(c);
    advance = std::max(advance, metrics.horizontalAdvance(text));
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return advance + 2 * margin + 2;
}

int StringGrid::headerWidthToShow(const QString& text) const {
    const QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.state |= QStyle::State_Horizontal;
    option.orientation = Qt::Horizontal;
    option.text = text;
    option.textAlignment = header->defaultAlignment();
    option.fontMetrics = QFontMetrics(header->font());
    if (sortsByHeader_)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const QStyle* style = header->style();
    int width = style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    if (!sortsByHeader_)
        return width;
    // The style puts the mark at the section's end and centres the title in what is left
    // of the label: widened until the title stands clear of the mark.
    const int height = header->maximumHeight() < QWIDGETSIZE_MAX ? header->maximumHeight()
                                                                 : header->sizeHint().height();
    const QSize title(option.fontMetrics.horizontalAdvance(text), option.fontMetrics.height());
    for (const int widest = width + 4 * height; width < widest; ++width) {
        option.rect = QRect(0, 0, width, height);
        const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const QRect mark = style->subElementRect(QStyle::SE_HeaderArrow, &option, header);
        const QRect shown =
            QStyle::alignedRect(option.direction, option.textAlignment, title, label);
        if (label.contains(shown) && shown.right() < mark.left())
            break;
    }
    return width;
}

void StringGrid::onSectionMoved(int, int oldVisual, int newVisual) {
    // Display position and column index stay the same thing: the cells move instead.
    {
        const QSignalBlocker blocker(horizontalHeader());
        horizontalHeader()->moveSection(newVisual, oldVisual);
    }
    moveColumn(oldVisual, newVisual);
    emit columnMoved(oldVisual, newVisual);
}

QString StringGrid::cell(int column, int row) const {
    return model_->text(column, row);
}

void StringGrid::setCell(int column, int row, const QString& text) {
    model_->setText(column, row, text);
}

void StringGrid::setCellColors(int column, int row, const QColor& background,
                               const QColor& foreground) {
    model_->setCellColors(column, row, background, foreground);
}

void StringGrid::addCheckBox(int column, int row, bool checked) {
    model_->setChecked(column, row, checked);
}

void StringGrid::removeCheckBox(int column, int row) {
    model_->setChecked(column, row, std::nullopt);
}

bool StringGrid::hasCheckBox(int column, int row) const {
    const auto* found = model_->cellAt(column, row);
    return found != nullptr && found->checked.has_value();
}

bool StringGrid::isChecked(int column, int row) const {
    const auto* found = model_->cellAt(column, row);
    return found != nullptr && found->checked.value_or(false);
}

void StringGrid::setChecked(int column, int row, bool checked) {
    if (hasCheckBox(column, row))
        model_->setChecked(column, row, checked);
}

int StringGrid::rowCount() const {
    return model_->gridRowCount();
}

void StringGrid::setRowCount(int count) {
    model_->setGridRowCount(count);
}

void StringGrid::addRow() {
    model_->insertGridRows(rowCount(), 1);
}

void StringGrid::insertRows(int at, int count) {
    model_->insertGridRows(at, count);
}

void StringGrid::removeRows(int at, int count) {
    model_->removeGridRows(at, count);
}

void StringGrid::clearRows(int from, int count) {
    model_->clearGridRows(from, count);
}

void StringGrid::paintEvent(QPaintEvent* event) {
    QElapsedTimer painting;
    painting.start();
    QTableView::paintEvent(event);
    paintKeysMark();
    const double ms = double(painting.nsecsElapsed()) / 1e6;
    // Small paints are mostly the paint's fixed cost: only a row's worth or more tells
    // what painting more rows would cost.
    qint64 area = 0;
    for (const QRect& rect : event->region())
        area += qint64(rect.width()) * rect.height();
    if (area >= qint64(viewport()->width()) * verticalHeader()->defaultSectionSize()) {
        const double perPixel = ms / double(area);
        msPerPixel_ = msPerPixel_ > 0 ? (msPerPixel_ + perPixel) / 2 : perPixel;
    }
    repaintMs_ += ms;
    notePaintedRows(event->region());
    if (rowsToPaintCount_ == 0) {
        lastPaintMs_ = repaintMs_;
        repaintMs_ = 0;
    } else if (!isUpdating()) {
        bandTimer_->start();
    }
}

void StringGrid::paintKeysMark() {
    // The current row is coloured whether the grid has the keys or not, and an empty grid
    // has none: Tab came to the grid and the user saw no sign of it. The frame follows the
    // style's rule for focus frames: drawn once the keyboard is at work in the window.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(viewport());
    // The highlight shows on the quote pages' black ground as on the white of the others.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void StringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The keys' frame runs along the viewport's edges: moved with the cells, its copies
    // stayed behind across the grid as stray lines.
    if (dx != 0 && hasFocus())
        viewport()->update();
}

void StringGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles) {
    // Within a batch a changed cell only marks its row; an open editor still hears of it.
    if (!isUpdating() || state() == QAbstractItemView::EditingState || !topLeft.isValid() ||
        !bottomRight.isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    batchChangedCells_ = true;
    markRowsToPaint(topLeft.row(), bottomRight.row());
}

void StringGrid::beginUpdate() {
    if (updateDepth_++ == 0)
        batchChangedCells_ = false;
}

void StringGrid::endUpdate() {
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ > 0)
        return;
    // A batch that changed no cell may have changed what the colour handlers read.
    if (!batchChangedCells_)
        viewport()->update();
    paintNextBand();
}

void StringGrid::markRowsToPaint(int first, int last) {
    if (first < 0 || last < first)
        return;
    if (rowsToPaint_.size() <= std::size_t(last))
        rowsToPaint_.resize(std::size_t(last) + 1, false);
    for (int row = first; row <= last; ++row) {
        if (!rowsToPaint_[std::size_t(row)]) {
            rowsToPaint_[std::size_t(row)] = true;
            ++rowsToPaintCount_;
        }
    }
}

void StringGrid::forgetRowsToPaint() {
    if (rowsToPaintCount_ == 0)
        return;
    std::fill(rowsToPaint_.begin(), rowsToPaint_.end(), false);
    rowsToPaintCount_ = 0;
    viewport()->update();
}

void StringGrid::notePaintedRows(const QRegion& painted) {
    if (rowsToPaintCount_ == 0)
        return;
    const QRect bounds = painted.boundingRect();
    const int first = std::max(rowAt(bounds.top()), 0);
    int last = rowAt(bounds.bottom());
    if (last < 0)
        last = int(rowsToPaint_.size()) - 1;
    last = std::min(last, int(rowsToPaint_.size()) - 1);
    for (int row = first; row <= last; ++row) {
        if (!rowsToPaint_[std::size_t(row)])
            continue;
        if (QRegion(wholeRow(row)).subtracted(painted).isEmpty()) {
            rowsToPaint_[std::size_t(row)] = false;
            --rowsToPaintCount_;
        }
    }
}

QRect StringGrid::wholeRow(int modelRow) const {
    return QRect(0, rowViewportPosition(modelRow), viewport()->width(), rowHeight(modelRow));
}

void StringGrid::paintNextBand() {
    if (rowsToPaintCount_ == 0 || isUpdating())
        return;
    // Rows out of sight are painted as they scroll in, from the model as it is then.
    const int height = viewport()->height();
    const int first = isVisible() ? std::max(rowAt(0), 0) : int(rowsToPaint_.size());
    int last = rowAt(height - 1);
    if (last < 0)
        last = int(rowsToPaint_.size()) - 1;
    for (int row = 0; row < int(rowsToPaint_.size()); ++row) {
        if (rowsToPaint_[std::size_t(row)] && (row < first || row > last)) {
            rowsToPaint_[std::size_t(row)] = false;
            --rowsToPaintCount_;
        }
    }
    if (rowsToPaintCount_ == 0) {
        repaintMs_ = 0;
        return;
    }
    // A band is what the latest paints say fits the budget; before any paint, all of it.
    constexpr double BandBudgetMs = 4;
    const qint64 budget =
        msPerPixel_ > 0 ? qint64(BandBudgetMs / msPerPixel_) : std::numeric_limits<qint64>::max();
    QRegion band;
    qint64 area = 0;
    for (int row = first; row <= last && row < int(rowsToPaint_.size()); ++row) {
        if (!rowsToPaint_[std::size_t(row)])
            continue;
        const QRect whole = wholeRow(row);
        const qint64 rowArea = qint64(whole.width()) * whole.height();
        if (!band.isEmpty() && area + rowArea > budget)
            break;
        band += whole;
        area += rowArea;
    }
    viewport()->update(band);
}

int StringGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

int StringGrid::currentColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void StringGrid::setCurrentCell(int column, int row) {
    const QModelIndex target = model_->index(row - 1, column);
    if (!target.isValid())
        return;
    setCurrentIndex(target);
    scrollTo(target);
}

int StringGrid::topRow() const {
    const int first = rowAt(0);
    return first < 0 ? 1 : first + 1;
}

int StringGrid::visibleRowCount() const {
    const int first = rowAt(0);
    if (first < 0)
        return 0;
    const int height = viewport()->height();
    int count = 0;
    for (int row = first; row < model_->rowCount(); ++row) {
        if (rowViewportPosition(row) + rowHeight(row) > height)
            break;
        ++count;
    }
    return count;
}

void StringGrid::sortRows(int column, bool ascending) {
    model_->sortRows(column, ascending);
}

void StringGrid::setActiveRowShow(bool show) {
    if (show == activeRowShow_)
        return;
    activeRowShow_ = show;
    repaintRow(currentRow());
}

void StringGrid::setGridLineColor(const QColor& color) {
    if (color == gridLineColor_)
        return;
    gridLineColor_ = color;
    if (!gridLineStyle_ && color.isValid()) {
        gridLineStyle_ = new GridLineStyle(*this);
        gridLineStyle_->setParent(this);
        setStyle(gridLineStyle_);
    }
    viewport()->update();
}

void StringGrid::setHeaderLineColor(const QColor& color) {
    if (color == headerLineColor_)
        return;
    headerLineColor_ = color;
    horizontalHeader()->viewport()->update();
}

void StringGrid::setActiveRowColor(const QColor& color) {
    activeRowColor_ = color;
    repaintRow(currentRow());
}

void StringGrid::setDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
}

void StringGrid::repaintRow(int row) {
    if (row < 1 || row >= rowCount() || columnCount() == 0)
        return;
    if (isUpdating()) {
        batchChangedCells_ = true;
        markRowsToPaint(row - 1, row - 1);
        return;
    }
    const QRect first = visualRect(model_->index(row - 1, 0));
    viewport()->update(QRect(0, first.top(), viewport()->width(), first.height()));
}

void StringGrid::setCellColorHandler(CellColorHandler handler) {
    cellColorHandler_ = std::move(handler);
    viewport()->update();
}

void StringGrid::setDrawCellHandler(DrawCellHandler handler) {
    drawCellHandler_ = std::move(handler);
    viewport()->update();
}

void StringGrid::setDrawOverCellHandler(DrawOverCellHandler handler) {
    drawOverCellHandler_ = std::move(handler);
    viewport()->update();
}

void StringGrid::setKeyDownHandler(KeyDownHandler handler) {
    keyDownHandler_ = std::move(handler);
}

GridCellStyle StringGrid::cellStyle(int column, int row) const {
    GridCellStyle style{palette().color(QPalette::Base), palette().color(QPalette::Text), font()};
    if (column >= 0 && column < columnCount()) {
        const GridColumn& columnLook = model_->columns()[column];
        if (columnLook.color.isValid())
            style.background = columnLook.color;
        if (columnLook.fontColor.isValid())
            style.foreground = columnLook.fontColor;
        if (columnLook.font)
            style.font = *columnLook.font;
    }
    if (const auto* found = model_->cellAt(column, row)) {
        if (found->background.isValid())
            style.background = found->background;
        if (found->foreground.isValid())
            style.foreground = found->foreground;
    }
    if (activeRowShow_ && currentIndex().isValid() && row == currentRow())
        style.background = activeRowColor_;
    if (cellColorHandler_)
        cellColorHandler_(column, row, style);
    return style;
}

QStringList StringGrid::csvLines() const {
    return GridCsv::lines(*this, GridCsv::Quoting::Plain);
}

bool StringGrid::saveToCsv(const QString& path) const {
    return GridCsv::save(*this, path, GridCsv::Quoting::Plain);
}

bool StringGrid::loadFromCsv(const QString& path, int firstRow) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    firstRow = std::max(firstRow, 0);
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    beginUpdate();
    setRowCount(std::max(firstRow + static_cast<int>(lines.size()), 2));
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const QStringList fields =
            splitCsvLine(GbkText::toQString(std::string_view(line.constData(), line.size())));
        for (int column = 0; column < columnCount(); ++column)
            setCell(column, firstRow + i, column < fields.size() ? fields[column] : QString());
    }
    endUpdate();
    return true;
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    // A grid whose rows are chosen whole gives its arrows to the rows (its handler may take
    // Left and Right for Up and Down), so Ctrl with them is the way to the columns out of
    // view; neither the handler nor the row sees it.
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (ctrlOnly && selectionBehavior() == SelectRows &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        bringColumnIntoSight(event->key() == Qt::Key_Right);
        event->accept();
        return;
    }
    if (keyDownHandler_ && keyDownHandler_(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::bringColumnIntoSight(bool toRight) {
    const QHeaderView* header = horizontalHeader();
    const int count = header->count();
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        const int logical = header->logicalIndex(toRight ? i : count - 1 - i);
        if (header->isSectionHidden(logical) || columnWidth(logical) == 0)
            continue;
        const int left = columnViewportPosition(logical);
        if (toRight ? left + columnWidth(logical) > viewport()->width() : left < 0)
            found = logical;
    }
    if (found < 0)
        return;
    // The cursor's cell goes along, its row unchanged and nothing selected: the next row key
    // would otherwise scroll back to the cell's old column.
    const QModelIndex current = currentIndex();
    if (current.isValid())
        selectionModel()->setCurrentIndex(model_->index(current.row(), found),
                                          QItemSelectionModel::NoUpdate);
    // A column wider than the view shows its far end, so the next press goes on past it.
    const int left = columnViewportPosition(found);
    const int beyond =
        toRight ? std::max(left + columnWidth(found) - viewport()->width(), 0) : std::min(left, 0);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + beyond);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (!hit.isValid())
        return;
    if (event->button() == Qt::LeftButton)
        emit clickCell(hit.column(), hit.row() + 1);
    else if (event->button() == Qt::RightButton)
        emit rightClickCell(hit.column(), hit.row() + 1);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid() && event->button() == Qt::LeftButton)
        emit doubleClickCell(hit.column(), hit.row() + 1);
}
