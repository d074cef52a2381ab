#pragma once

#include <QStringList>

#include "QueryRateGuard.h"
#include "TfrmBaseForm.h"

class IAccountQueryHost;
class QComboBox;
class QLineEdit;
class QPushButton;
class StringGrid;

// "查询合约保证金": the margin settings of every contract as function 1510 gave them,
// filtered by exchange and by one column. "刷新" asks the server again, at most once
// in ten seconds; the main window refills the grid when the new list is complete.
class TfrmQueryBail : public TfrmBaseForm {
    Q_OBJECT
public:
    enum Column {
        ColExchange,
        ColCode,
        ColName,
        ColAmountPerHand,
        ColPriceStep,
        ColMinLots,
        ColMaxLots,
        ColMarginRatio
    };

    explicit TfrmQueryBail(IAccountQueryHost& host, QWidget* parent = nullptr);

    // The account's BailInfo.csv, which the main window writes from the same list.
    void setBailFile(const QString& path) { bailFile_ = path; }
    QString bailFile() const { return bailFile_; }

    // Rebuilds the grid from the main window's margin lines with the two filters.
    void FillGrid();
    void btnQueryClick();
    void btnRefreshClick();

    // Whether a margin line passes the filters: the exchange (0 all, 1 to 4 for "F1" to
    // "F4"), the condition (0 code to 6 margin ratio) and the value as typed.
    static bool linePasses(const QStringList& fields, int exchange, int condition,
                           const QString& typed);
    // "郑州" for "F1" … "中金" for "F4", translated; other codes as they are.
    static QString exchangeName(const QString& code);

    StringGrid* grid() const { return grid_; }
    QComboBox* exchangeBox() const { return cbbExchType_; }
    QComboBox* conditionBox() const { return cbbCondition_; }
    QLineEdit* valueEdit() const { return edtQueryValue_; }
    QPushButton* refreshButton() const { return btnRefresh_; }

protected:
    void showEvent(QShowEvent* event) override;
    void setVisible(bool visible) override;

private:
    IAccountQueryHost& host_;
    QString bailFile_;
    QueryRateGuard refreshGuard_{10000};
    StringGrid* grid_ = nullptr;
    QComboBox* cbbExchType_ = nullptr;
    QComboBox* cbbCondition_ = nullptr;
    QLineEdit* edtQueryValue_ = nullptr;
    QPushButton* btnQuery_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
};
