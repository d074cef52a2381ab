#include "TfrmMiniEntrust.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "AnswerText.h"
#include "ContractCheckAnswer.h"
#include "IOrderPanelHost.h"
#include "OrderPanel.h"
#include "TProcessRecvData.h"
#include "uTranslation.h"

// The main window's services, except that messages go to the window's hint line,
// the window never turns the trade pages, never stores the price mode and keeps the
// open/close the user chose.
class TfrmMiniEntrust::PanelHost : public IOrderPanelHost {
public:
    PanelHost(const OrderPanelRoles& main, TfrmMiniEntrust& window)
        : main_(main), window_(window) {}

    bool IsTradeLinkUp() const override { return main_.checks.IsTradeLinkUp(); }
    bool BillUnconfirmed() const override { return main_.checks.BillUnconfirmed(); }
    bool OpenWithoutBillRight() const override { return main_.checks.OpenWithoutBillRight(); }
    bool ShfeMarketToLimitPrice() const override { return main_.options.ShfeMarketToLimitPrice(); }
    bool DonotClearLastEntrustData() const override {
        return main_.options.DonotClearLastEntrustData();
    }
    bool AutoJumpToQuery() const override { return false; }
    bool UsePriceLink() const override { return main_.options.UsePriceLink(); }
    bool FollowAsLastPrice() const override { return main_.options.FollowAsLastPrice(); }
    bool OpenDropTodayAndHis() const override { return main_.options.OpenDropTodayAndHis(); }
    bool ShFirstCloseToday() const override { return main_.options.ShFirstCloseToday(); }
    int NormalDefaultKp() const override { return 0; }
    bool AutoToStable() const override { return main_.options.AutoToStable(); }
    bool UpDownTab() const override { return main_.window.UpDownTab(); }
    bool LeftRightTab() const override { return main_.window.LeftRightTab(); }
    QString ShortcutContract(int index) const override {
        return main_.window.ShortcutContract(index);
    }
    int DefaultFocusField() const override {
        const int first = window_.options_.fieldOrder.left(1).toInt();
        return first >= 1 && first <= 5 ? first : 1;
    }
    QStringList DefaultAmountLines() const override { return main_.window.DefaultAmountLines(); }
    std::vector<TradingCodeEntry> TradingCodes() const override {
        return main_.checks.TradingCodes();
    }
    QString FormatPriceByStep(const QString& code, double price, double step) const override {
        return main_.window.FormatPriceByStep(code, price, step);
    }
    bool MiniMarketOrderBusy() const override {
        return window_.options_.mainMarketBusy && window_.options_.mainMarketBusy();
    }
    void ShowReturnMessage(int kind, const QString& text) override {
        window_.ShowHint(kind == 0 ? 0 : 1, text);
    }
    void QueryContractInfo(const QString& code) override { main_.checks.QueryContractInfo(code); }
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override {
        return main_.checks.CheckContractText(code, record);
    }
    void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                           const QString& price, const QString& hedge) override {
        main_.checks.QueryEnableAmount(code, bs, kp, price, hedge);
    }
    void QueryTradeAccountInfo() override { main_.checks.QueryTradeAccountInfo(); }
    void SubscribeQuotes(const QString& code) override { main_.window.SubscribeQuotes(code); }
    // The mini window keeps the price mode of the main panel, turns no trade page and
    // feeds no plug-in: those calls are no-ops here.
    void SaveFlashEntrustPrice(int) override {}
    QString NormalizeContractCode(const QString& code) const override {
        return main_.window.NormalizeContractCode(code);
    }
    QString FindContractEntry(const QString& code) const override {
        return main_.window.FindContractEntry(code);
    }
    void SelectQuoteRow(const QString& code) override { main_.window.SelectQuoteRow(code); }
    const StringGrid* QuickFillGrid() const override { return main_.window.QuickFillGrid(); }
    int TradePageIndex() const override { return main_.window.TradePageIndex(); }
    bool OrderPageShowing() const override { return main_.window.OrderPageShowing(); }
    void ShowOrderPage() override {}
    bool GeneralEntrustLoaded() const override { return false; }
    void SendQuoteTextToPlugin(const QString&) override {}
    bool GeneralEntrustMode() const override { return false; }
    void ClearPluginEntry() override {}

private:
    OrderPanelRoles main_;
    TfrmMiniEntrust& window_;
};

TfrmMiniEntrust::TfrmMiniEntrust(const OrderPanelRoles& mainHost, IOrderRoad& road,
                                 const Options& options, QWidget* owner)
    : TfrmBaseForm(owner), options_(options) {
    setObjectName(QStringLiteral("frmMiniEntrust"));
    setWindowTitle(QStringLiteral("迷你委托"));
    // Its owner keeps it above the main window and off the taskbar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    host_ = std::make_unique<PanelHost>(mainHost, *this);
    auto* column = new QVBoxLayout(this);
    // Tight, so that the hint's two lines fit the designed height.
    column->setContentsMargins(4, 1, 4, 1);
    column->setSpacing(0);
    panel_ = new OrderPanel(*host_, road, this);
    panel_->setObjectName(QStringLiteral("pnlMiniEntrust"));
    panel_->SetMiniMode(true);
    panel_->lblFutuAccount->setText(QStringLiteral("编码"));
    panel_->lblEntrustAmount->setText(QStringLiteral("数量"));
    lblHint_ = new QLabel(this);
    lblHint_->setObjectName(QStringLiteral("lblHint"));
    // The window's width decides the lines', never the text; two lines hold an order's answer
    // whole, its time first and its order number last.
    lblHint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblHint_->setTextFormat(Qt::PlainText);
    lblHint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label's own measure of two lines of its texts: a Chinese glyph stands taller than
    // the font's line spacing.
    lblHint_->setText(QStringLiteral("0委\n0委"));
    lblHint_->setFixedHeight(
        std::max(lblHint_->minimumSizeHint().height(), lblHint_->fontMetrics().lineSpacing() * 2));
    lblHint_->clear();
    lblHint_->installEventFilter(this);
    chkTopShow_ = new QCheckBox(QStringLiteral("窗体置顶"), this);
    chkTopShow_->setObjectName(QStringLiteral("chkTopShow"));
    column->addWidget(panel_);
    column->addWidget(lblHint_);
    column->addWidget(chkTopShow_);
    connect(chkTopShow_, &QCheckBox::clicked, this, [this](bool ticked) {
        if (options_.setOnTop)
            options_.setOnTop(ticked);
    });
}

TfrmMiniEntrust::~TfrmMiniEntrust() = default;

void TfrmMiniEntrust::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // Always stacked top to bottom, whatever the main panel's style.
    panel_->ArrangeFields(options_.fieldOrder);
    panel_->ArrangeInfoFields(options_.hideBestPrices);
    panel_->ArrangeButtons(options_.marketOrder, false, false);
    chkTopShow_->setChecked(options_.onTop);
    // Its designed client area, unless the fonts of the machine or the language need
    // more to show every field whole; the texts and fonts just translated reach the
    // layout's measures only once it has run.
    layout()->activate();
    setFixedSize(layout()->totalMinimumSize().expandedTo(kClientArea));
    if (place_)
        move(*place_);
    // Focus once the window is active, else the window system hands it elsewhere.
    QTimer::singleShot(0, this, [this] { panel_->FocusDefaultEntryField(); });
}

void TfrmMiniEntrust::changeEvent(QEvent* event) {
    TfrmBaseForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && options_.miniToTray) {
        // The tray icon brings it back.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                hide();
            }
        });
    }
}

bool TfrmMiniEntrust::MarketOrderBusy() const {
    return !panel_->btnMarketOrder->isEnabled();
}

void TfrmMiniEntrust::OnContractChecked(bool success, TBizUnpacker& reader) {
    if (!success) {
        ShowHint(0, TransText(QStringLiteral("检查合约代码失败"), '0'));
        return;
    }
    panel_->ApplyContractCheck(
        ContractCheckAnswer::Read(reader),
        TProcessRecvData::PriceStepTag(AnswerText::TrimmedField(reader, "futu_price_step")));
}

void TfrmMiniEntrust::ShowHint(int kind, const QString& text) {
    QPalette palette = lblHint_->palette();
    palette.setColor(QPalette::WindowText, kind == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    lblHint_->setPalette(palette);
    hintText_ = text;
    ElideHint();
    lblHint_->setToolTip(text);
}

void TfrmMiniEntrust::ElideHint() {
    // Before the window is laid out the line has no width of its own yet.
    if (!lblHint_->isVisible()) {
        lblHint_->setText(hintText_);
        return;
    }
    const int width = lblHint_->contentsRect().width();
    QTextLayout lines(hintText_, lblHint_->font());
    lines.beginLayout();
    lines.createLine().setLineWidth(width);
    QTextLine second = lines.createLine();
    if (second.isValid())
        second.setLineWidth(width);
    lines.endLayout();
    if (!second.isValid()) {
        lblHint_->setText(hintText_);
        return;
    }
    // A longer text keeps its start and is cut at the right; the tip holds it whole.
    const int secondStart = second.textStart();
    lblHint_->setText(
        hintText_.left(secondStart).trimmed() + QLatin1Char('\n') +
        lblHint_->fontMetrics().elidedText(hintText_.mid(secondStart), Qt::ElideRight, width));
}

bool TfrmMiniEntrust::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblHint_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                                event->type() == QEvent::FontChange))
        ElideHint();
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmMiniEntrust::OnOrderSent(bool success, const QString& text) {
    if (!success) {
        ShowHint(0, TransText(QStringLiteral("委托指令发送失败"), '0') + QStringLiteral("！"));
        lblHint_->setToolTip(text);
        return;
    }
    ShowHint(1, text);
    const QString code = panel_->cbbEntrustCode->currentText().trimmed();
    if (!code.isEmpty())
        host_->QueryContractInfo(code);
}
