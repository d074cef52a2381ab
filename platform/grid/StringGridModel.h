#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include "GridColumn.h"

// The cells of a StringGrid. Grid rows count the header as row 0; the model's rows are
// the data rows (model row = grid row - 1), the header texts are its header data.
// Column positions are display positions: moving a column moves its cells.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Cell {
        QString text;
        std::optional<bool> checked; // a check-box cell
        QColor background;
        QColor foreground;
    };

    explicit StringGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The header texts are row 0: translating a header writes that row.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Grid coordinates (row 0 = header).
    int gridRowCount() const { return static_cast<int>(rows_.size()); }
    void setGridRowCount(int count);
    const Cell* cellAt(int column, int row) const;
    QString text(int column, int row) const;
    void setText(int column, int row, const QString& text);
    void setChecked(int column, int row, std::optional<bool> checked);
    void setCellColors(int column, int row, const QColor& background, const QColor& foreground);

    void insertGridRows(int at, int count);
    void removeGridRows(int at, int count);
    void clearGridRows(int from, int count);

    const std::vector<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int index) { return columns_.at(index); }
    void addColumn(const GridColumn& column, const QString& header);
    void moveColumn(int from, int to);
    // Stable: rows with equal keys keep their order. Numbers compare as numbers.
    void sortRows(int column, bool ascending);

private:
    static std::vector<Cell> emptyRow(int columns) { return std::vector<Cell>(columns); }
    bool validCell(int column, int row) const;
    void cellChanged(int column, int row);

    std::vector<GridColumn> columns_;
    std::vector<std::vector<Cell>> rows_; // rows_[0] is the header row
};
