/*
 * Shows the alarms fired on a day and keeps them in a CSV file for that day. The constructor loads
 * today's file into the grid; each new record line goes in at the top, after which the whole file
 * is rewritten from the grid. Kind texts are translated on the way into the grid and turned back
 * on the way out, so the file does not depend on the interface language. Closing only hides the
 * window and saves again.
 */
#include "TfrmAlarmQuery.h"

#include <stdexcept>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "AlarmItem.h"
#include "ClockService.h"
#include "GbkLineFile.h"
#include "GridColumn.h"
#include "StringGrid.h"
#include "WindowPlace.h"
#include "uTranslation.h"

namespace {

constexpr const char* kAlarmQueryHeaders[] = {"预警名称", "预警类型", "预警条件",
                                              "预警值",   "发生值",   "发生时间"};
constexpr int kAlarmQueryColumns = 6;
constexpr int kKindColumn = 1;

// The grid's CSV form: fields with a comma or a quote are quoted, quotes doubled.
QString csvField(const QString& field) {
    // A name a"b,c is written as "a""b,c"; a field with neither character stays bare.
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

TfrmAlarmQuery::TfrmAlarmQuery(const QString& accountFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), folder_(accountFolder) {
    setObjectName(QStringLiteral("frmAlarmQuery"));
    setWindowTitle(QStringLiteral("预警查询"));
    resize(560, 300);
    auto* layout = new QVBoxLayout(this);
    AdvGridAlarm = new StringGrid(this);
    AdvGridAlarm->setObjectName(QStringLiteral("AdvGridAlarm"));
    for (int i = 0; i < kAlarmQueryColumns; ++i) {
        GridColumn column;
        column.tag = i;
        column.width = i == 5 ? 100 : 85;
        column.readOnly = true;
        AdvGridAlarm->addColumn(column, QString::fromUtf8(kAlarmQueryHeaders[i]));
    }
    AdvGridAlarm->setRowCount(2);
    AdvGridAlarm->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(AdvGridAlarm);
    // Today's records must be in the grid before the first new one arrives: saving rewrites the
    // file from the grid and would lose them otherwise.
    LoadRecords(ClockService::current().now().date());
}

QString TfrmAlarmQuery::RecordFile(const QDate& day) const {
    return QDir(folder_).filePath(QStringLiteral("alarmMsg/") +
                                  day.toString(QStringLiteral("yyyyMMdd")) +
                                  QStringLiteral(".csv"));
}

void TfrmAlarmQuery::LoadRecords(const QDate& day) {
    const QStringList lines = GbkLineFile::read(RecordFile(day));
    StringGrid* grid = AdvGridAlarm;
    grid->beginUpdate();
    grid->setRowCount(std::max<int>(2, int(lines.size())));
    grid->clearRows(1, grid->rowCount() - 1);
    for (int i = 1; i < lines.size(); ++i) {
        // Record fields hold no comma or quote of their own but a name may.
        QStringList fields;
        QString field;
        bool quoted = false;
        const QString& line = lines[i];
        // Reads one CSV line character by character: "a""b,c",x gives the fields a"b,c and x.
        for (int at = 0; at < line.size(); ++at) {
            const QChar c = line[at];
            // A doubled quote inside quotes is one literal quote. This test must come before the
            // plain quote test, which would end the quoted part; the extra step skips the second
            // quote.
            if (quoted && c == u'"' && at + 1 < line.size() && line[at + 1] == u'"') {
                field += c;
                ++at;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if (c == u',' && !quoted) {
                fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        // The last field has no comma after it, so it is added here.
        fields << field;
        if (fields.size() > kKindColumn)
            fields[kKindColumn] = AlarmItem::ShownKind(fields[kKindColumn]);
        // Missing fields at the end of a short line become empty cells.
        for (int column = 0; column < kAlarmQueryColumns; ++column)
            grid->setCell(column, i, fields.value(column));
    }
    grid->endUpdate();
}

void TfrmAlarmQuery::FillAlarmRecord(const QString& line) {
    QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() > kKindColumn)
        fields[kKindColumn] = AlarmItem::ShownKind(fields[kKindColumn]);
    StringGrid* grid = AdvGridAlarm;
    // The first record fills the blank row; later ones push the existing rows down, so the newest
    // stands on top.
    if (!grid->cell(0, 1).isEmpty())
        grid->insertRows(1, 1);
    for (int column = 0; column < kAlarmQueryColumns; ++column)
        grid->setCell(column, 1, fields.value(column));
    SaveRecords(ClockService::current().now().date());
}

bool TfrmAlarmQuery::SaveRecords(const QDate& day) const {
    const QString file = RecordFile(day);
    // Makes the alarmMsg folder on first use; without it the write has nowhere to go.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // The file keeps the designed header and kind texts in every interface language.
    QStringList header;
    for (const char* title : kAlarmQueryHeaders)
        header << QString::fromUtf8(title);
    QStringList lines{header.join(QLatin1Char(','))};
    // With no records, the blank row is written as five commas and loads again as a blank row, so
    // the next record still fills it.
    for (int row = 1; row < AdvGridAlarm->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < kAlarmQueryColumns; ++column) {
            const QString cell = AdvGridAlarm->cell(column, row);
            fields << csvField(column == kKindColumn ? AlarmItem::KeptKind(cell) : cell);
        }
        lines << fields.join(QLatin1Char(','));
    }
    return GbkLineFile::write(file, lines);
}

void TfrmAlarmQuery::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // Placed over the main window once, before the window system would put it wherever
    // there is room, a part of it below the screen's edge; the user's moves stay.
    if (placed_)
        return;
    placed_ = true;
    // Moves centre onto centre: over a main window centred at (1000, 600), a 560 by 300 window
    // goes to (721, 451).
    if (const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr)
        move(over->frameGeometry().center() - rect().center());
    // Comes after the move, since a main window near an edge could put this one partly off the
    // screen.
    WindowPlace::keepOnScreen(*this);
}

void TfrmAlarmQuery::keyPressEvent(QKeyEvent* event) {
    // Plain Escape takes the same path as the close button, so the records are saved as well.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmAlarmQuery::closeEvent(QCloseEvent* event) {
    // Refusing the close keeps the window object and its rows, so records can still be added while
    // it is hidden.
    event->ignore();
    hide();
    const QString folder = QDir(folder_).filePath(QStringLiteral("alarmMsg"));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(folder.toStdString());
    SaveRecords(ClockService::current().now().date());
}
