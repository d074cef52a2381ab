/*
 * Runs a modal-style preview that fills a grid with one result row per queued member. Showing the
 * dialog starts a timer; each tick stops it and handles the member at the front of the queue,
 * either through the check callback or, when unverified, with zeros at once. AddResult takes that
 * member off the queue, writes its row and restarts the timer while others wait. Members therefore
 * have to be queued before the dialog is shown, since adding one does not start the timer.
 */
#include "TfrmEntrustDetail.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "AgentDialogKit.h"
#include "GridCellStyle.h"
#include "StringGrid.h"
#include "uTranslation.h"

TfrmEntrustDetail::TfrmEntrustDetail(QWidget* parent,
                                     std::function<void(const DetailMember&)> checkMember,
                                     std::function<bool()> orderBlocked)
    : QDialog(parent), checkMember_(std::move(checkMember)),
      orderBlocked_(std::move(orderBlocked)) {
    setObjectName(QStringLiteral("frmEntrustDetail"));
    setWindowTitle(QStringLiteral("委托明细"));
    resize(379, 235);
    auto* layout = new QVBoxLayout(this);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint);
    AdvGridDetail = new StringGrid(this);
    AdvGridDetail->setObjectName(QStringLiteral("AdvGridDetail"));
    AdvGridDetail->addColumns({{"FundAccount", "客户帐号", 80},
                               {"EntrustAmount", "委托数量", 80},
                               {"EnableAmount", "实际可委托数量", 91},
                               {"MaxEnableAmount", "最大可委托数量", 89}});
    AdvGridDetail->setRowCount(2);
    // The handler reads the mode and the cells on each call, so the group mode may be set after
    // construction. A font sized in pixels reports a point size of -1 and keeps its size.
    AdvGridDetail->setCellColorHandler([this](int, int row, GridCellStyle& style) {
        if (!groupMode_ || !ShortOfLots(row))
            return;
        style.foreground = Qt::red;
        // Larger, so a short member stands out among many rows.
        if (style.font.pointSizeF() > 0)
            style.font.setPointSizeF(style.font.pointSizeF() + 2);
    });
    layout->addWidget(AdvGridDetail, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn1 = AgentDialogKit::Button(*this, "btn1", "确定");
    btn2 = AgentDialogKit::Button(*this, "btn2", "取消");
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    layout->addLayout(buttons);
    tmrCheckAmount = new QTimer(this);
    tmrCheckAmount->setObjectName(QStringLiteral("tmrCheckAmount"));
    tmrCheckAmount->setInterval(50);
    connect(tmrCheckAmount, &QTimer::timeout, this, [this] { tmrCheckAmountTimer(); });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmEntrustDetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("c_sorbane"));
    tmrCheckAmount->start();
}

void TfrmEntrustDetail::AddMember(const std::string& account, const std::string& plannedLots,
                                  bool verified) {
    members_.push_back({account, plannedLots, verified});
}

void TfrmEntrustDetail::tmrCheckAmountTimer() {
    // Stopped before the check: the timer repeats and would ask for the same member again, and a
    // stop placed after the check could cancel a restart made by AddResult.
    tmrCheckAmount->stop();
    if (members_.empty())
        return;
    if (members_.front().verified)
        checkMember_(members_.front());
    else
        AddResult(QStringLiteral("0"), 0);
}

void TfrmEntrustDetail::AddResult(const QString& enableLots, long long maxLots) {
    // A result carries no account and is matched to the front member by order alone; one that
    // arrives after ClearMembers is dropped here.
    if (members_.empty())
        return;
    int row = AdvGridDetail->rowCount() - 1;
    // The last row is free while its account cell is empty: the first result goes into row 1 of
    // the initial two, the second adds row 2.
    if (!AdvGridDetail->cell(0, row).isEmpty()) {
        AdvGridDetail->addRow();
        row = AdvGridDetail->rowCount() - 1;
    }
    // Copied, because pop_front destroys the queued element.
    const DetailMember member = members_.front();
    members_.pop_front();
    const QString planned = QString::fromStdString(member.plannedLots).trimmed();
    AdvGridDetail->setCell(0, row, QString::fromStdString(member.account).trimmed());
    AdvGridDetail->setCell(1, row, planned);
    AdvGridDetail->setCell(2, row, enableLots);
    AdvGridDetail->setCell(3, row, QString::number(maxLots));
    AdvGridDetail->setCurrentCell(0, row);
    if (!members_.empty())
        tmrCheckAmount->start();
}

bool TfrmEntrustDetail::ShortOfLots(int row) const {
    // Planned 5 with 3 available is short, 5 with 5 is not; text that is no number counts as 0.
    return AdvGridDetail->cell(2, row).toLongLong() < AdvGridDetail->cell(1, row).toLongLong();
}

void TfrmEntrustDetail::btn1Click() {
    // An empty callback means no block. When blocked, the dialog stays open with its rows.
    if (orderBlocked_ && orderBlocked_()) {
        AgentDialogKit::Warn(this, "交易服务器断开连接，请稍候重试！");
        return;
    }
    accept();
}
