/*
 * Shows a list of named links read from a CSV file and opens the web address of a double-clicked
 * row. LoadLinks() fills the grid; a double-click passes its row to openLink(), which checks the
 * row and then the address before the shell service gets it. An address that isWebAddress()
 * refuses brings a warning instead.
 */
#include "TfrmCommonLink.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "DialogLook.h"
#include "GridCellStyle.h"
#include "IHostWindow.h"
#include "MessageBoxService.h"
#include "ShellService.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// Follows the column order given to addColumns() in the constructor: 0 is the name, 1 the address.
constexpr int kAddressColumn = 1;

} // namespace

TfrmCommonLink::TfrmCommonLink(IHostWindow& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmCommonLink"));
    setWindowTitle(QStringLiteral("个性化链接"));
    resize(520, 340);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("双击打开链接"), this);
    group->setObjectName(QStringLiteral("grpLinks"));
    auto* inner = new QVBoxLayout(group);
    grid_ = new StringGrid(group);
    grid_->setObjectName(QStringLiteral("AdvGrid_Link"));
    grid_->addColumns({{"LinkName", "名称", 130}, {"LinkAddress", "地址", 345}});
    grid_->setCellColorHandler(
        [](int, int row, GridCellStyle& style) { DialogLook::bandEvenRows(row, style); });
    connect(grid_, &StringGrid::doubleClickCell, this, [this](int, int row) { openLink(row); });
    inner->addWidget(grid_);
    layout->addWidget(group, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btnOK);
    layout->addLayout(bottom);
}

void TfrmCommonLink::LoadLinks(const QString& path) {
    if (QFileInfo::exists(path))
        grid_->loadFromCsv(path, 1);
}

bool TfrmCommonLink::isWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool TfrmCommonLink::openLink(int row) {
    // Row 0 holds the titles, so a double-click there opens nothing.
    if (row < 1 || row >= grid_->rowCount())
        return false;
    const QString address = grid_->cell(kAddressColumn, row).trimmed();
    if (address.isEmpty())
        return false;
    if (!isWebAddress(address)) {
        DialogLook::operationHint(this, "只能打开以http://或https://开头的网页链接！",
                                  MessageIcon::Warning);
        return false;
    }
    return ShellService::current().open(address);
}

void TfrmCommonLink::setVisible(bool visible) {
    // Settled on the change from hidden to shown, before the window appears; a repeated call on an
    // open window leaves it alone.
    if (visible && !isVisible())
        DialogLook::followStayOnTop(this, host_.StayOnTop());
    QDialog::setVisible(visible);
}

void TfrmCommonLink::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        TransForm(this, QStringLiteral("Velontra"));
}
