/*
 * Lets the agent give one new price to the cancellable entrusts of a batch, and holds the price
 * rules that TfrmNormalModiPrice shares. The owner sets the public options after construction and
 * passes in two answers: ShowLimits keeps the price limits, LoadDetails fills the grid and one
 * replace record per row. btnModiPriceOkClick joins both, checking the typed price against the
 * limits and copying typed lots into the records. Accepting sends nothing by itself; the result
 * stays readable through ReplaceDetails and TypedPrice. Grid row r belongs to details_[r - 1], and
 * a change to either must keep that pairing.
 */
#include "TfrmModiPrice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "AgentModel.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "GridHeaderFit.h"
#include "MessageBoxService.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

QString ModiPriceTr(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// A trading word of the order: side, open/close, hedge, status.
QString ModiPriceTerm(const std::string& term) {
    return TransText(QString::fromStdString(term).trimmed(), '2');
}

// A field the answer lacks reads as 0, which the price checks below take as no limit, so a short
// answer switches a check off instead of failing.
double ModiPriceFieldNumber(TBizUnpacker& reader, const char* name) {
    TBizField* field = reader.GetField(std::string_view(name));
    return field ? field->AsFloat() : 0.0;
}

QString ModiPriceNumber(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text).trimmed();
}

// text must arrive translated, while caption is translated here.
void ModiPriceBox(QWidget* parent, const QString& text, const char* caption) {
    MessageBoxService::current().show(parent, text, ModiPriceTr(caption), MessageButtons::Ok,
                                      MessageIcon::Warning);
}

} // namespace

// Reads the record the reader stands on and does not move it, so the reader must already be
// placed.
ReplaceLimits ReplaceLimitsOf(TBizUnpacker& reader) {
    ReplaceLimits limits;
    limits.exchange = QString::fromStdString(AnswerText::TrimmedField(reader, "futu_exch_type"));
    limits.upLimit = ModiPriceFieldNumber(reader, "uplimited_price");
    limits.downLimit = ModiPriceFieldNumber(reader, "downlimited_price");
    limits.step = ModiPriceFieldNumber(reader, "futu_price_step");
    return limits;
}

// Runs the checks in a fixed order and returns at the first that fails, so the later ones can
// count on a parsed number. A limit or step of 0 counts as absent and skips its check.
QString ReplacePriceFault(const QString& price, const ReplaceLimits& limits, bool marketToLimit) {
    if (price.trimmed().isEmpty())
        return ModiPriceTr("请输入价格!");
    bool ok = false;
    // The input validator lets through any mix of digits and dots, so "1.2.3" is caught here.
    const double value = price.trimmed().toDouble(&ok);
    if (!ok)
        return ModiPriceTr("价格输入非法,请重新输入!");
    // With marketToLimit set, a market price passes on such an exchange, because ReplaceOrderPrice
    // is there to turn it into a limit price.
    if (!ExchangeRules::TakesMarketOrders(limits.exchange) && ExchangeRules::IsMarketPrice(value) &&
        !marketToLimit)
        return ModiPriceTr("该市场暂不支持市价委托！");
    // The value > 0 tests keep a price of 0 out of both range checks; without the one in the lower
    // check, 0 would fall under any down limit that is set.
    if (limits.upLimit > 0 && value > 0 && value > limits.upLimit)
        return ModiPriceTr("价格输入大于涨停价,请重新输入!");
    if (limits.downLimit > 0 && value > 0 && value < limits.downLimit)
        return ModiPriceTr("价格输入小于跌停价,请重新输入!");
    if (limits.step > 0) {
        // Compared with the nearest whole number, because decimal fractions seldom divide exactly
        // in binary. With a step of 0.2, 3501.2 gives 17506 and passes; 3501.3 gives 17506.5, is
        // off by 0.5 and fails.
        const double steps = value / limits.step;
        if (std::fabs(steps - std::round(steps)) > 0.000001)
            return ModiPriceTr("价格必须是最小价差[%s]的整数倍,请重新输入!")
                .replace(QLatin1String("%s"), QString::number(limits.step));
    }
    return QString();
}

// Only the sides "1" and "2" are converted. Another side, or no value from OrderPrice, gives back
// the typed text trimmed.
QString ReplaceOrderPrice(const QString& typed, const std::string& bs, const ReplaceLimits& limits,
                          bool marketToLimit) {
    if (bs != "1" && bs != "2")
        return typed.trimmed();
    // Fifteen digits keep the limits whole as text: the default six would turn 1234567.5 into
    // 1.23457e+06.
    return ExchangeRules::OrderPrice(limits.exchange, bs == "1", typed.trimmed(),
                                     QString::number(limits.upLimit, 'g', 15),
                                     QString::number(limits.downLimit, 'g', 15), marketToLimit)
        .value_or(typed.trimmed());
}

TfrmModiPrice::TfrmModiPrice(QWidget* parent, const AgentModel& model, const Order& order)
    : QDialog(parent), model_(model), order_(order) {
    setObjectName(QStringLiteral("frmModiPrice"));
    setWindowTitle(
        ModiPriceTr("撤单改价 | 代理委托") + QLatin1Char(' ') +
        ModiPriceTr("[委托批号:%d]").replace(QLatin1String("%d"), QString::number(order.batchNo)));
    resize(460, 289);
    grp1 = new QGroupBox(this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setGeometry(8, 4, 444, 84);
    // Adds a caption and a read-only box to fields_ without placing them. PlaceFields lays them
    // out by index, so the order of the calls below is the order on screen: left, right, then the
    // next row.
    const auto labelled = [&](QLineEdit*& edit, const char* name, const char* caption,
                              QLabel** label = nullptr) {
        auto* text = new QLabel(ModiPriceTr(caption), grp1);
        edit = new QLineEdit(grp1);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        fields_.push_back({text, edit});
        if (label)
            *label = text;
    };
    labelled(lbledtGroupName, "lbledtGroupName", "小组名称:", &lblGroupName);
    labelled(lbledtCode, "lbledtCode", "合约:");
    labelled(lbledtBS, "lbledtBS", "买卖:");
    labelled(lbledtKP, "lbledtKP", "开平:");
    labelled(lbledtHedge, "lbledtHedge", "投机/套保:");
    lblPrice_ = new QLabel(ModiPriceTr("价格:"), this);
    edtPrice = new QLineEdit(this);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtPrice));
    // Enter in the price box has to be caught before the dialog's default button gets it; see
    // eventFilter.
    edtPrice->installEventFilter(this);
    lblUpPrice = new QLabel(this);
    lblUpPrice->setObjectName(QStringLiteral("lblUpPrice"));
    lblDownPrice = new QLabel(this);
    lblDownPrice->setObjectName(QStringLiteral("lblDownPrice"));
    chkShowDetail = new QCheckBox(ModiPriceTr("显示可撤委托明细"), this);
    chkShowDetail->setObjectName(QStringLiteral("chkShowDetail"));
    advGridDetials = new StringGrid(this);
    advGridDetials->setObjectName(QStringLiteral("advGridDetials"));
    advGridDetials->addColumns({{"Name", "代理客户", 70},
                                {"FundAccount", "资产账号", 70},
                                {"Price", "价格", 60},
                                {"Amount", "委手", 45},
                                {"RealAmount", "成手", 45},
                                {"Status", "状态", 55},
                                {"NewAmount", "新委手", 60}});
    for (int column = 0; column < 6; ++column)
        advGridDetials->setColumnReadOnly(column, true);
    // withdrawOnlyPrice still has its initial false here, since the owner can set it only after
    // construction; showEvent applies the real value.
    advGridDetials->setColumnReadOnly(6, withdrawOnlyPrice);
    // The header plus one blank row, the same shape LoadDetails leaves when nothing is
    // cancellable.
    advGridDetials->setRowCount(2);
    advGridDetials->setCellColorHandler([this](int column, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        if (row % 2 == 0)
            style.background = QColor(250, 250, 250);
        if (advGridDetials->column(column).name == QLatin1String("Status")) {
            // The cell holds the translated word, so it is compared with translated words; the raw
            // ones would stop matching in another interface language.
            const QString status = advGridDetials->cell(column, row).trimmed();
            const bool live = status == ModiPriceTerm("未报") || status == ModiPriceTerm("已报") ||
                              status == ModiPriceTerm("部成");
            style.foreground = live ? QColor(0, 128, 0) : QColor(Qt::red);
        }
    });
    // A new lot count that is not a whole number goes back to the default.
    connect(advGridDetials->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Model rows count from 0 below the header, so model row r is grid row r + 1. If
                // writing the default raises dataChanged again, the second pass finds the default
                // word and stops. Negative numbers and 0 are whole and stay in the cell;
                // btnModiPriceOkClick passes over them.
                for (int r = from.row(); r <= to.row(); ++r) {
                    const QString text = advGridDetials->cell(6, r + 1).trimmed();
                    bool whole = false;
                    text.toInt(&whole);
                    if (!whole && text != ModiPriceTr("默认值") && from.column() <= 6 &&
                        to.column() >= 6)
                        advGridDetials->setCell(6, r + 1, ModiPriceTr("默认值"));
                }
            });
    lblStatus = new QLabel(ModiPriceTr("正在查询代理委托明细..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setToolTip(lblStatus->text());
    btnRefresh = new QPushButton(ModiPriceTr("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnModiPriceOk = new QPushButton(ModiPriceTr("确定"), this);
    btnModiPriceOk->setObjectName(QStringLiteral("btnModiPriceOk"));
    btnModiPriceOk->setDefault(true);
    btnModiPriceCancel = new QPushButton(ModiPriceTr("取消"), this);
    btnModiPriceCancel->setObjectName(QStringLiteral("btnModiPriceCancel"));
    // Both stay off until LoadDetails has taken in an answer for this batch.
    btnRefresh->setEnabled(false);
    btnModiPriceOk->setEnabled(false);
    connect(chkShowDetail, &QCheckBox::clicked, this, [this] { chkShowDetailClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    connect(btnModiPriceOk, &QPushButton::clicked, this, [this] { btnModiPriceOkClick(); });
    connect(btnModiPriceCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (order_.groupNo != 0) {
        grp1->setTitle(
            ModiPriceTr(order_.orderType == 2 ? "按小组下单(总数)" : "按小组下单(基数)"));
        lbledtGroupName->setText(QString::fromStdString(model_.GroupNameOf(order_.groupNo)));
    } else {
        // The client's name is not known yet; LoadDetails fills it in from the account of the
        // first record.
        grp1->setTitle(ModiPriceTr("按个人下单"));
        lblGroupName->setText(ModiPriceTr("客户名称") + QLatin1Char(':'));
    }
    lbledtCode->setText(QString::fromStdString(order_.code));
    lbledtBS->setText(ModiPriceTerm(TBusinessToolKit::BsName(order_.bs)));
    lbledtKP->setText(ModiPriceTerm(TBusinessToolKit::KpName(order_.kp)));
    lbledtHedge->setText(order_.hedge == "0"   ? ModiPriceTerm("投机")
                         : order_.hedge == "1" ? ModiPriceTerm("套保")
                                               : ModiPriceTerm("未知"));
    edtPrice->setText(QString::fromStdString(order_.price));
    // Comes last because the layout measures the captions, and the first one may just have been
    // changed for a single client.
    PlaceFields();
}

void TfrmModiPrice::PlaceFields() {
    // Two columns of captioned fields, each caption as wide as the widest one in the
    // language's words.
    int caption = 64;
    for (const auto& [label, edit] : fields_)
        caption = std::max(caption, label->sizeHint().width() + 2);
    constexpr int fieldWidth = 140;
    const int column = caption + fieldWidth + 12;
    // With captions of 64 a column takes 216 and two need 436, so the frame keeps 444; captions of
    // 80 make it 2 * 232 + 4 = 468.
    grp1->setGeometry(8, 4, std::max(444, 2 * column + 4), 84);
    // The first row starts below the frame's top line, which the title's height sets: the
    // group's contents margin.
    const int contentTop = grp1->contentsRect().top();
    // How far the rows must drop to clear the title: a content top of 20 gives 20 + 2 - 16 = 6,
    // one of 14 or less gives 0. The price row, the grid and the fixed window height add it too.
    titleRoom_ = std::max(0, contentTop + 2 - 16);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Field i sits in column i % 2 and row i / 2, so the fifth one, i = 4, stands on the left
        // at 16 + 44 = 60 plus titleRoom_.
        const int x = 8 + static_cast<int>(i % 2) * column;
        const int y = 16 + titleRoom_ + static_cast<int>(i / 2) * 22;
        fields_[i].first->setGeometry(x, y, caption, 20);
        fields_[i].second->setGeometry(x + caption, y, fieldWidth, 20);
    }
    grp1->resize(grp1->width(), 84 + titleRoom_);
    const int priceCaption = std::max(40, lblPrice_->sizeHint().width() + 2);
    lblPrice_->setGeometry(16, 96 + titleRoom_, priceCaption, 20);
    edtPrice->setGeometry(16 + priceCaption, 96 + titleRoom_, 100, 20);
    // QRect::right() is the last pixel inside, x + width - 1: with a price caption of 40 the box
    // spans 56 to 155 and the limits start at 164.
    limitsLeft_ = edtPrice->geometry().right() + 9;
    // Room for the limits with their decimals and the check box whole at the right.
    const int limits = fontMetrics().horizontalAdvance(QStringLiteral(">=99999999.999"));
    setMinimumWidth(std::max({460, grp1->geometry().right() + 9,
                              limitsLeft_ + limits + 16 + chkShowDetail->sizeHint().width() + 8}));
    if (width() < minimumWidth())
        resize(minimumWidth(), height());
    PlaceByWidth();
}

// Options set between construction and showing take effect here. Translation comes before the
// fitting, because the widths have to suit the final titles.
void TfrmModiPrice::showEvent(QShowEvent* event) {
    TransForm(this, QStringLiteral("c_sorbane"));
    GridHeaderFit::widenToTitles(*advGridDetials);
    GridHeaderFit::widenWindowToColumns(*this, *advGridDetials);
    advGridDetials->setColumnReadOnly(6, withdrawOnlyPrice);
    chkShowDetail->setChecked(showDetail);
    // setChecked does not emit clicked, so the handler is called by hand to set visibility and
    // height.
    chkShowDetailClick();
    edtPrice->selectAll();
    edtPrice->setFocus();
    QDialog::showEvent(event);
}

// The height is fixed in both states, so only the width can be dragged. PlaceByWidth has to follow
// a change of height as well, because the status line and the buttons are measured from the bottom
// edge.
void TfrmModiPrice::chkShowDetailClick() {
    const bool shown = chkShowDetail->isChecked();
    advGridDetials->setVisible(shown);
    btnRefresh->setVisible(shown);
    setFixedHeight((shown ? 327 : 167) + titleRoom_);
    PlaceByWidth();
}

void TfrmModiPrice::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceByWidth();
}

// Relies on titleRoom_ and limitsLeft_, so PlaceFields must have set them before the first call.
void TfrmModiPrice::PlaceByWidth() {
    const int check = chkShowDetail->sizeHint().width();
    chkShowDetail->setGeometry(width() - 8 - check, 96 + titleRoom_, check, 20);
    for (QLabel* limit : {lblUpPrice, lblDownPrice})
        limit->setGeometry(limitsLeft_, (limit == lblUpPrice ? 90 : 106) + titleRoom_,
                           chkShowDetail->x() - 16 - limitsLeft_, 16);
    advGridDetials->setGeometry(8, 124 + titleRoom_, width() - 16, 130);
    lblStatus->setGeometry(12, height() - 60, width() - 24, 16);
    // At a width of 460 the buttons start at 220, 298 and 376. Refresh comes first, so hiding it
    // leaves the other two where they were.
    int x = width() - 3 * 80;
    for (QPushButton* button : {btnRefresh, btnModiPriceOk, btnModiPriceCancel}) {
        button->setGeometry(x, height() - 65 + 24, 72, 24);
        x += 78;
    }
}

// Replaces the limits whole; btnModiPriceOkClick checks against this copy. Until the first call
// the limits are 0 and no range or step check applies.
void TfrmModiPrice::ShowLimits(const ReplaceLimits& limits) {
    limits_ = limits;
    lblUpPrice->setText(QStringLiteral("<=") + QString::number(limits.upLimit));
    lblDownPrice->setText(QStringLiteral(">=") + QString::number(limits.downLimit));
}

// The tooltip repeats the text, so a message cut off by the label can still be read.
void TfrmModiPrice::SetStatus(const QString& text, const QColor& colour) {
    lblStatus->setText(text);
    lblStatus->setToolTip(text);
    lblStatus->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
}

// Rebuilds the grid and the records from an answer. An empty answer closes the dialog; one for
// another batch is dropped without touching what is shown. Each reload puts the new lots back to
// the default, so lots typed before a refresh are not kept.
void TfrmModiPrice::LoadDetails(TBizUnpacker& reader) {
    reader.First();
    if (reader.Eof()) {
        ModiPriceBox(this, ModiPriceTr("检测到该笔代理委托当前没有可撤委托,无法进行撤单改价!"),
                     "操作提示");
        reject();
        return;
    }
    const auto text = [&](const char* name) { return AnswerText::TrimmedField(reader, name); };
    // The first record alone decides which batch the whole answer belongs to.
    if (QString::fromStdString(text("batch_no")).toInt() != order_.batchNo)
        return;
    if (order_.groupNo == 0) {
        const std::string account = text("fund_account");
        lbledtGroupName->setText(
            QString::fromStdString(account) +
            QStringLiteral("(%1)").arg(QString::fromStdString(
                TToolKit::GetSubField(model_.ClientNameAndCheck(account), 0, ';'))));
    }
    // Off while rows and records are being rebuilt, on again at the end; eventFilter asks it
    // before letting Enter confirm.
    loaded_ = false;
    details_.clear();
    SetStatus(ModiPriceTr("正在刷新列表..."), Qt::black);
    int row = 0;
    for (; !reader.Eof(); reader.Next()) {
        const std::string status = text("entrust_status");
        // A skipped record takes no row, because row grows only along with a pushed record. If the
        // second of three records is skipped, the third lands in row 2 and in details_[1].
        if (status != "0" && status != "2" && status != "7")
            continue;
        ++row;
        if (advGridDetials->rowCount() <= row)
            advGridDetials->setRowCount(row + 1);
        const std::string account = text("fund_account");
        advGridDetials->setCell(0, row,
                                QString::fromStdString(TToolKit::GetSubField(
                                    model_.ClientNameAndCheck(account), 0, ';')));
        advGridDetials->setCell(1, row, QString::fromStdString(account));
        advGridDetials->setCell(
            2, row, ModiPriceNumber("%10.3f", ModiPriceFieldNumber(reader, "futu_entrust_price")));
        advGridDetials->setCell(
            3, row, ModiPriceNumber("%10.0f", ModiPriceFieldNumber(reader, "entrust_amount")));
        advGridDetials->setCell(
            4, row, ModiPriceNumber("%10.0f", ModiPriceFieldNumber(reader, "business_amount")));
        advGridDetials->setCell(5, row, ModiPriceTerm(text("status_name")));
        advGridDetials->setCell(6, row, ModiPriceTr("默认值"));

        PendingReplaceOrder record = AgentPendingOrders::MakeRecord(
            1, 0, static_cast<std::int32_t>(ModiPriceFieldNumber(reader, "entrust_no")));
        record.batchNo = order_.batchNo;
        FixedText::write(record.fundAccount, account);
        FixedText::write(record.password, model_.ClientPassword(account));
        FixedText::write(record.contractCode, order_.code);
        FixedText::write(record.entrustBs, order_.bs);
        FixedText::write(record.futuresDirection, order_.kp);
        // The record carries the old price; the new one is held apart and read through TypedPrice.
        FixedText::write(record.price, order_.price);
        FixedText::write(record.hedgeType, order_.hedge);
        // Stands for no lots typed, until btnModiPriceOkClick writes a number over it.
        FixedText::write(record.amount, "-1");
        FixedText::write(record.futuresAccount, text("futures_account"));
        details_.push_back(record);
    }
    // Cuts off rows left from a longer earlier answer but keeps one blank row under the header: 3
    // records give 4 rows, none gives 2.
    advGridDetials->setRowCount(std::max(row, 1) + 1);
    // The row kept here may still hold the first entrust of the previous load.
    if (row == 0)
        advGridDetials->clearRows(1, 1);
    // Prices with their three decimals, names and status words whole: the window widens
    // to show every column.
    GridHeaderFit::widenToCells(*advGridDetials);
    GridHeaderFit::widenWindowToColumns(*this, *advGridDetials);
    loaded_ = true;
    SetStatus(ModiPriceTr("查询代理委托明细成功."), QColor(0, 128, 0));
    // Enabled even when no record qualified: confirming then finds details_ empty, tells the agent
    // and closes.
    btnModiPriceOk->setEnabled(true);
    btnRefresh->setEnabled(true);
}

// Both callbacks are tested before use, since calling an empty std::function throws.
void TfrmModiPrice::btnRefreshClick() {
    if (linkDown && linkDown())
        return;
    if (refresh)
        refresh();
}

// The text as typed; turning a market price into a limit price is left to ReplaceOrderPrice.
QString TfrmModiPrice::TypedPrice() const {
    return edtPrice->text().trimmed();
}

// The refusals differ: without records the dialog closes, a bad price keeps it open with the text
// selected, and a dead link keeps it open with the input intact.
void TfrmModiPrice::btnModiPriceOkClick() {
    if (details_.empty()) {
        ModiPriceBox(this, ModiPriceTr("当前代理委托没有可撤委托明细,无法进行撤单改价!"), "提示");
        reject();
        return;
    }
    const QString fault = ReplacePriceFault(edtPrice->text(), limits_, marketToLimit);
    if (!fault.isEmpty()) {
        ModiPriceBox(this, fault, "提示");
        edtPrice->setFocus();
        edtPrice->selectAll();
        return;
    }
    for (std::size_t i = 0; i < details_.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // toInt gives 0 for the default word, so only a number above 0 is written: a 3 in row 2
        // goes to details_[1]. The row test guards against a grid shorter than the records.
        if (row < advGridDetials->rowCount() && advGridDetials->cell(6, row).trimmed().toInt() > 0)
            FixedText::write(details_[i].amount,
                             advGridDetials->cell(6, row).trimmed().toStdString());
    }
    if (linkDown && linkDown())
        return;
    accept();
}

// Returning true swallows Enter, so the default button does not confirm a second time. Before the
// first load that button is disabled, and the message tells the agent why Enter has no effect.
bool TfrmModiPrice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPrice && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (loaded_)
                btnModiPriceOkClick();
            else
                ModiPriceBox(this, ModiPriceTr("正在查询委托明细,请稍候..."), "提示");
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
