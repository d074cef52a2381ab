#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QString>

#include "AgentPendingOrders.h"

class AgentModel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class TBizUnpacker;

// What the contract check tells a replace dialog.
struct ReplaceLimits {
    QString exchange;
    double upLimit = 0;
    double downLimit = 0;
    double step = 0;
};

// The limits from a 1002 answer.
ReplaceLimits ReplaceLimitsOf(TBizUnpacker& reader);
// The first fault of a typed price with its text, empty when the price passes.
QString ReplacePriceFault(const QString& price, const ReplaceLimits& limits, bool marketToLimit);
// The price of the new order: a market price where the exchange takes none becomes the
// limit of the side when the setting says so.
QString ReplaceOrderPrice(const QString& typed, const std::string& bs, const ReplaceLimits& limits,
                          bool marketToLimit);

// "撤单改价 | 代理委托": every cancellable entrust of one batch moves to one new price.
class TfrmModiPrice : public QDialog {
    Q_OBJECT
public:
    struct Order {
        int batchNo = -1;
        int groupNo = 0;   // 0: a batch of one client
        int orderType = 0; // 1 by base, 2 by total
        std::string code, bs, kp, price, lots, hedge;
    };

    TfrmModiPrice(QWidget* parent, const AgentModel& model, const Order& order);

    // Options and the window's services.
    bool withdrawOnlyPrice = false;
    bool marketToLimit = false;
    bool showDetail = true;
    std::function<bool()> linkDown; // shows the link message itself when down
    std::function<void()> refresh;  // asks for the batch's cancellable entrusts

    void ShowLimits(const ReplaceLimits& limits);
    void LoadDetails(TBizUnpacker& reader);
    void chkShowDetailClick();
    void btnRefreshClick();
    void btnModiPriceOkClick();

    const Order& OldOrder() const { return order_; }
    const ReplaceLimits& Limits() const { return limits_; }
    const std::vector<PendingReplaceOrder>& ReplaceDetails() const { return details_; }
    QString TypedPrice() const;
    bool DetailsLoaded() const { return loaded_; }

    QGroupBox* grp1 = nullptr;
    QLabel* lblGroupName = nullptr;
    QLineEdit* lbledtGroupName = nullptr;
    QLineEdit* lbledtCode = nullptr;
    QLineEdit* lbledtBS = nullptr;
    QLineEdit* lbledtKP = nullptr;
    QLineEdit* lbledtHedge = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLabel* lblUpPrice = nullptr;
    QLabel* lblDownPrice = nullptr;
    QCheckBox* chkShowDetail = nullptr;
    StringGrid* advGridDetials = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnModiPriceOk = nullptr;
    QPushButton* btnModiPriceCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetStatus(const QString& text, const QColor& colour);
    // The fields and the price row placed for their texts in the interface language.
    void PlaceFields();
    // The grid across the window's width, the status line and the buttons at its foot.
    void PlaceByWidth();

    QLabel* lblPrice_ = nullptr;
    std::vector<std::pair<QLabel*, QLineEdit*>> fields_;
    int limitsLeft_ = 0;
    // How far the group's title pushes the rows below it down.
    int titleRoom_ = 0;
    const AgentModel& model_;
    Order order_;
    ReplaceLimits limits_;
    bool loaded_ = false;
    std::vector<PendingReplaceOrder> details_;
};
