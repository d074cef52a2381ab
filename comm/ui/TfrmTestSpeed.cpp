/*
 * Runs a connection test over the login sites and shows each one's state and time in a grid.
 * LoadTestSites gives the sites to the test and lays out one row per site; after that the test's
 * siteChanged signal keeps the rows current. Showing the dialog starts a round, and the button for
 * another stays off until no row is still connecting. The caller takes the result from chosenSite.
 */
#include "TfrmTestSpeed.h"

#include <QFileInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "GridCellStyle.h"
#include "GridHeaderFit.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// Used as grid column numbers, so the order must match the addColumns call in the constructor.
enum SpeedColumn { ColNumber, ColName, ColStatus, ColTime };

} // namespace

// Cells are written and compared through this one function. A comparison with the untranslated
// word would fail in another interface language.
QString TfrmTestSpeed::shownStatus(SiteConnectTest::Status status) {
    return TransText(SiteConnectTest::statusText(status), '0');
}

TfrmTestSpeed::TfrmTestSpeed(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTestSpeed"));
    setWindowTitle(QStringLiteral("站点连通性测试"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new StringGrid(this);
    grid_->setObjectName(QStringLiteral("AdvGridServerList"));
    grid_->addColumns({{"colNumber", "序号", 40},
                       {"colName", "站点名称", 140},
                       {"colStatus", "状态", 100},
                       {"colTime", "时间", 100}});
    // Goes by the text in the cell, not by the test's results. Row 0 holds the titles, and a text
    // that is none of the three keeps the default colour.
    grid_->setCellColorHandler([this](int column, int row, GridCellStyle& style) {
        if (column != ColStatus || row < 1)
            return;
        const QString status = grid_->cell(column, row);
        if (status == shownStatus(SiteConnectTest::Status::Connecting))
            style.foreground = Qt::blue;
        else if (status == shownStatus(SiteConnectTest::Status::Connected))
            style.foreground = Qt::darkGreen;
        else if (status == shownStatus(SiteConnectTest::Status::Failed))
            style.foreground = Qt::red;
    });
    // The row only tells a site from the title row. A double click does what OK does and does not
    // choose the clicked site: chosenSite still follows the test.
    connect(grid_, &StringGrid::doubleClickCell, this, [this](int, int row) {
        if (row >= 1)
            btnOKClick();
    });
    layout->addWidget(grid_);

    btnTest_ = new QPushButton(QStringLiteral("重新测试"), this);
    btnTest_->setObjectName(QStringLiteral("btnTest"));
    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnTest_, &QPushButton::clicked, this, &TfrmTestSpeed::btnTestClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmTestSpeed::btnOKClick);
    layout->addWidget(btnTest_);
    layout->addWidget(btnOK);

    tmrEnable_ = new QTimer(this);
    tmrEnable_->setInterval(1000);
    connect(tmrEnable_, &QTimer::timeout, this, &TfrmTestSpeed::tmrEnableTimer);
    connect(&test_, &SiteConnectTest::siteChanged, this, &TfrmTestSpeed::showSite);
}

TfrmTestSpeed::~TfrmTestSpeed() = default;

// A missing file gives an empty list, which also clears the sites of an earlier load and leaves
// only the title row.
void TfrmTestSpeed::LoadTestSites(const QString& clientIniPath) {
    QStringList sites;
    if (QFileInfo::exists(clientIniPath))
        sites = LoginSiteList::readSites(IniFile(clientIniPath));
    test_.setSites(sites);
    grid_->beginUpdate();
    grid_->setRowCount(1 + static_cast<int>(sites.size()));
    // Site i stands on row i + 1 because of the title row: site 0 is on row 1 and is numbered 1.
    for (int i = 0; i < static_cast<int>(test_.sites().size()); ++i) {
        grid_->setCell(ColNumber, i + 1, QString::number(i + 1));
        grid_->setCell(ColName, i + 1, test_.sites()[static_cast<std::size_t>(i)].name);
        showSite(i);
    }
    grid_->endUpdate();
}

// Takes the index from 0, as the test counts, and is called both on loading and for each
// siteChanged signal.
void TfrmTestSpeed::showSite(int index) {
    const auto& result = test_.results()[static_cast<std::size_t>(index)];
    grid_->setCell(ColStatus, index + 1, shownStatus(result.status));
    grid_->setCell(ColTime, index + 1, SiteConnectTest::timeText(result));
}

// With no sites it returns before the button is disabled.
void TfrmTestSpeed::btnTestClick() {
    if (test_.sites().empty())
        return;
    test_.start();
    btnTest_->setEnabled(false);
    tmrEnable_->start();
}

// Runs once a second while a round is on, so the button stays off for at least a second. One row
// still connecting is enough to wait for the next tick; otherwise the timer stops itself until
// btnTestClick starts it again.
void TfrmTestSpeed::tmrEnableTimer() {
    for (int row = 1; row < grid_->rowCount(); ++row)
        if (grid_->cell(ColStatus, row) == shownStatus(SiteConnectTest::Status::Connecting))
            return;
    btnTest_->setEnabled(true);
    tmrEnable_->stop();
}

int TfrmTestSpeed::chosenSite() const {
    return test_.chosenIndex() + 1;
}

void TfrmTestSpeed::btnOKClick() {
    accept();
}

void TfrmTestSpeed::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // Four columns: the window shows them all, each status word whole and the time beside.
    GridHeaderFit::widenToTitles(*grid_, [](const StringGrid&, int column) {
        // Measures the three status words up front, so the column need not grow when a site
        // changes its state.
        QStringList words;
        if (column == ColStatus)
            for (const auto status :
                 {SiteConnectTest::Status::Connecting, SiteConnectTest::Status::Connected,
                  SiteConnectTest::Status::Failed})
                words << shownStatus(status);
        return words;
    });
    GridHeaderFit::widenWindowToColumns(*this, *grid_);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and must not start a new round.
    if (!event->spontaneous())
        btnTestClick();
}

void TfrmTestSpeed::closeEvent(QCloseEvent* event) {
    test_.closeAll();
    QDialog::closeEvent(event);
}
