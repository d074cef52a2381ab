/*
 * Stores a grid's cells as a vector of rows and tells attached views about each change. Writes
 * through Qt's roles (setData, setHeaderData) end in the same setters that callers use with grid
 * coordinates; these drop a write that changes nothing and report the rest through cellChanged.
 * Inserts, removals and moves change the vectors between Qt's begin and end calls, so the two must
 * stay paired. The code relies on two rules: rows_ keeps at least the header row, and each row has
 * exactly one cell per entry of columns_.
 */
#include "StringGridModel.h"

#include <algorithm>

#include "GridHeaderRole.h"

namespace {

// A text read as a number for sorting: thousands separators and a trailing '%' allowed.
std::optional<double> sortNumber(const QString& text) {
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    // Commas go wherever they stand, and a percent sign is dropped without scaling: "1,250" reads
    // as 1250, and "12.5%" as 12.5, level with a plain "12.5".
    plain.remove(QLatin1Char(','));
    if (plain.endsWith(QLatin1Char('%')))
        plain.chop(1);
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Negative, zero or positive as a sorts before, with or after b.
int compareTexts(const QString& a, const QString& b) {
    const auto numberA = sortNumber(a);
    const auto numberB = sortNumber(b);
    if (numberA && numberB)
        return *numberA < *numberB ? -1 : (*numberB < *numberA ? 1 : 0);
    return a.compare(b);
}

} // namespace

// The one row made here is the header, still without cells; addColumn() writes its text into
// rows_[0] and needs it to exist.
StringGridModel::StringGridModel(QObject* parent) : QAbstractTableModel(parent), rows_(1) {}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    // Table cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : gridRowCount() - 1;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    const Cell* cell = index.isValid() ? cellAt(index.column(), index.row() + 1) : nullptr;
    if (cell == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell->text;
    case Qt::CheckStateRole:
        if (cell->checked)
            return *cell->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // An unset colour is returned as an empty value, which leaves the choice to whoever draws
        // the cell.
        return cell->background.isValid() ? QVariant(cell->background) : QVariant();
    case Qt::ForegroundRole:
        return cell->foreground.isValid() ? QVariant(cell->foreground) : QVariant();
    default:
        return {};
    }
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int column = index.column();
    const int row = index.row() + 1;
    if (role == Qt::CheckStateRole) {
        const Cell* cell = cellAt(column, row);
        // A view can tick only a cell that already has a check box; this write never creates one.
        if (cell == nullptr || !cell->checked)
            return false;
        setChecked(column, row, value.toInt() == Qt::Checked);
        return true;
    }
    if (role == Qt::EditRole) {
        setText(column, row, value.toString());
        return true;
    }
    return false;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The design index is stored in the column's entry and moves with it, so it still identifies
    // the column after the display order has changed.
    if (role == kDesignedColumnRole && orientation == Qt::Horizontal && section >= 0 &&
        section < static_cast<int>(columns_.size()))
        return columns_[section].designIndex;
    if (role != Qt::DisplayRole)
        return {};
    // Gives the grid row number: section 0 is labelled 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return text(section, 0);
}

bool StringGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        !validCell(section, 0))
        return false;
    setText(section, 0, value.toString());
    return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag a view opens no editor of its own; texts come in through setText()
    // or a direct setData().
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Cell* cell = cellAt(index.column(), index.row() + 1);
    // A read-only column only withholds the user's tick; setChecked() still works on it.
    if (cell != nullptr && cell->checked && !columns_[index.column()].readOnly)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

void StringGridModel::setGridRowCount(int count) {
    // The header row always stays: with 5 rows, a count of 0 becomes 1 and removeGridRows(1, 4)
    // takes the data rows.
    count = std::max(count, 1);
    const int current = gridRowCount();
    if (count > current)
        insertGridRows(current, count - current);
    else if (count < current)
        removeGridRows(count, current - count);
}

bool StringGridModel::validCell(int column, int row) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) && row >= 0 &&
           row < gridRowCount();
}

const StringGridModel::Cell* StringGridModel::cellAt(int column, int row) const {
    // The pointer leads into the row vectors, so use it at once: inserting, removing, moving or
    // sorting can leave it dangling or on another cell.
    return validCell(column, row) ? &rows_[row][column] : nullptr;
}

QString StringGridModel::text(int column, int row) const {
    const Cell* cell = cellAt(column, row);
    return cell == nullptr ? QString() : cell->text;
}

void StringGridModel::cellChanged(int column, int row) {
    // The header has no model index (its model row would be -1), so its changes go out as header
    // data.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed);
}

void StringGridModel::setText(int column, int row, const QString& text) {
    if (!validCell(column, row) || rows_[row][column].text == text)
        return;
    rows_[row][column].text = text;
    cellChanged(column, row);
}

void StringGridModel::setChecked(int column, int row, std::optional<bool> checked) {
    // An empty optional means no check box, which differs from an unchecked one; passing it
    // removes the box.
    if (!validCell(column, row) || rows_[row][column].checked == checked)
        return;
    rows_[row][column].checked = checked;
    cellChanged(column, row);
}

void StringGridModel::setCellColors(int column, int row, const QColor& background,
                                    const QColor& foreground) {
    if (!validCell(column, row))
        return;
    Cell& cell = rows_[row][column];
    if (cell.background == background && cell.foreground == foreground)
        return;
    cell.background = background;
    cell.foreground = foreground;
    cellChanged(column, row);
}

void StringGridModel::insertGridRows(int at, int count) {
    at = std::clamp(at, 1, gridRowCount());
    if (count <= 0)
        return;
    // Qt wants the first and last new model rows, both inclusive: 2 rows at grid row 3 are
    // announced as 2 to 3.
    beginInsertRows({}, at - 1, at - 1 + count - 1);
    rows_.insert(rows_.begin() + at, count, emptyRow(static_cast<int>(columns_.size())));
    endInsertRows();
}

void StringGridModel::removeGridRows(int at, int count) {
    // Removing from the position just past the last row removes the last rows.
    if (at >= gridRowCount())
        at = gridRowCount() - count;
    // With 5 rows, removing 2 at position 5 starts at 3 and takes rows 3 and 4. Removing 9 there
    // gives -4, raised to 1 to spare the header, and the count is cut to 4.
    at = std::max(at, 1);
    count = std::min(count, gridRowCount() - at);
    if (count <= 0)
        return;
    beginRemoveRows({}, at - 1, at - 1 + count - 1);
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    endRemoveRows();
}

void StringGridModel::clearGridRows(int from, int count) {
    from = std::max(from, 1);
    const int end = std::min(from + std::max(count, 0), gridRowCount());
    if (from >= end || columns_.empty())
        return;
    // Resets whole cells, so their own colours go along with text and check box.
    for (int row = from; row < end; ++row)
        for (Cell& cell : rows_[row])
            cell = Cell{};
    // One signal covers the block: from 2 with count 3 gives end 5, hence model rows 1 to 3.
    emit dataChanged(index(from - 1, 0), index(end - 2, static_cast<int>(columns_.size()) - 1));
}

void StringGridModel::addColumn(const GridColumn& column, const QString& header) {
    const int at = static_cast<int>(columns_.size());
    beginInsertColumns({}, at, at);
    columns_.push_back(column);
    // A negative design index or width means none was given; the position and the starting width
    // are recorded instead.
    if (columns_.back().designIndex < 0)
        columns_.back().designIndex = at;
    if (columns_.back().designWidth < 0)
        columns_.back().designWidth = std::max(columns_.back().width, 0);
    for (auto& row : rows_)
        row.emplace_back();
    rows_[0][at].text = header;
    endInsertColumns();
}

void StringGridModel::moveColumn(int from, int to) {
    const int count = static_cast<int>(columns_.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    // Qt names the column before which the moved one lands, counted before the move: from 1 to 3
    // needs destination 4, while from 3 to 1 needs 1.
    beginMoveColumns({}, from, from, {}, to > from ? to + 1 : to);
    auto move = [from, to](auto& items) {
        // Rotating shifts the columns between by one place: moving 1 to 3 turns A B C D into A C D
        // B.
        if (from < to)
            std::rotate(items.begin() + from, items.begin() + from + 1, items.begin() + to + 1);
        else
            std::rotate(items.begin() + to, items.begin() + from, items.begin() + from + 1);
    };
    move(columns_);
    for (auto& row : rows_)
        move(row);
    endMoveColumns();
}

void StringGridModel::sortRows(int column, bool ascending) {
    // Fewer than two data rows leave nothing to order.
    if (column < 0 || column >= static_cast<int>(columns_.size()) || gridRowCount() < 3)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::stable_sort(rows_.begin() + 1, rows_.end(),
                     [column, ascending](const auto& a, const auto& b) {
                         const int order = compareTexts(a[column].text, b[column].text);
                         // Descending order flips the test instead of reversing the result, so
                         // rows with equal keys keep their order both ways.
                         return ascending ? order < 0 : order > 0;
                     });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
