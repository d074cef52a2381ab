#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPoint>
#include <QSize>
#include <QString>

#include "OrderPanelRoles.h"
#include "TfrmBaseForm.h"

class IOrderRoad;
class OrderPanel;
class TBizUnpacker;
class QCheckBox;
class QLabel;

// The small always-on-top order entry that stands in for the main window while it
// shows. Its entry fields are an order panel of their own on the main window's
// services; its messages go to its own hint line.
class TfrmMiniEntrust : public TfrmBaseForm {
    Q_OBJECT
public:
    // The main window's settings the window obeys, set by the opener before showing.
    struct Options {
        QString fieldOrder = QStringLiteral("12345"); // order digits
        bool marketOrder = false;                     // MarketOrder
        bool hideBestPrices = false;                  // HideBuySalePrice
        bool miniToTray = false;                      // MiniToTray
        bool onTop = false;                           // the main window's "总在最前"
        // The top check box ticked or unticked by the user.
        std::function<void(bool)> setOnTop;
        // The main window's own market button is disabled (an order being placed).
        std::function<bool()> mainMarketBusy;
    };

    static constexpr QSize kClientArea{186, 417};

    TfrmMiniEntrust(const OrderPanelRoles& mainHost, IOrderRoad& road, const Options& options,
                    QWidget* owner);
    ~TfrmMiniEntrust() override;

    OrderPanel& Panel() const { return *panel_; }
    // Where the window opens (its top-left), instead of the dialogs' centre.
    void SetPlace(const QPoint& topLeft) { place_ = topLeft; }
    QLabel* HintLabel() const { return lblHint_; }
    QCheckBox* TopShowBox() const { return chkTopShow_; }
    // The market button is disabled while a market order is placed.
    bool MarketOrderBusy() const;

    // The contract check's answer (function 1002) while the window shows.
    void OnContractChecked(bool success, TBizUnpacker& reader);
    // Kind 0 red (an error), 1 black (a notice); the tool-tip says the same.
    void ShowHint(int kind, const QString& text);
    // An order's result (function 1004): the text starts with the answer's time stamp.
    void OnOrderSent(bool success, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The hint cut from the left to the line's width, so an order number at its end
    // always shows in the narrow window.
    void ElideHint();

    class PanelHost;
    std::unique_ptr<PanelHost> host_;
    OrderPanel* panel_ = nullptr;
    QLabel* lblHint_ = nullptr;
    QCheckBox* chkTopShow_ = nullptr;
    Options options_;
    std::optional<QPoint> place_;
    QString hintText_; // the whole hint; the lines show its start
};
