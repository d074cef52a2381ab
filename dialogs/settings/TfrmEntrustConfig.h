#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include "TfrmBaseForm.h"

class IConditionSettingsHost;
class ISoundManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// What the dialog takes from the main window when it loads: these values are the
// window's own, not the file's.
struct EntrustConfigContext {
    QString programFolder;
    QColor profitColor = Qt::red;
    QColor lossColor = Qt::darkGreen;
    int fundHold = 0;
    bool levelPriceShown = false; // the main window's "行情盘口" box
    bool reverseButtonsEnabled = true;
    bool english = false;
    // The link-drop sounds and the sound source are edited in place; null leaves them out.
    ISoundManager* sounds = nullptr;
    // The stop-loss page hosts a bound condition-order library's settings form; null
    // when the opener binds none.
    IConditionSettingsHost* condition = nullptr;
};

// "委托参数": the account's order-entry and display preferences in MyTrade.ini. It
// applies nothing: after OK (1) the opener reads the file again. Cancel (2) writes
// nothing beyond the two corrections made while loading.
class TfrmEntrustConfig : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmEntrustConfig(EntrustConfigContext context, QWidget* parent = nullptr);

    void SetConfigFile(const QString& path);
    const QString& ConfigFile() const { return file_; }

    void FormShow();
    void btnOKClick();
    void btnUpClick();
    void btnDownClick();
    void btnDefaultOrderClick();
    // The time edit as it stays after it is left: trimmed "HH:MM", or empty.
    static QString CheckedTime(const QString& text);
    // The five field names of the list as stored: Chinese, each followed by "|".
    QString FieldOrderText() const;

    QTabWidget* pgcConfig = nullptr;
    // The stop-loss page's panel, where a condition-order library puts its settings form.
    QWidget* pnlStopLoss = nullptr;
    QListWidget* lstEntrustOrder = nullptr;
    QLabel* lblHint = nullptr;
    QLabel* pnlColorSample = nullptr;
    QComboBox* cbbColorKind = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnDefaultOrder = nullptr;
    QRadioButton* rbHorizontal = nullptr;
    QRadioButton* rbVertical = nullptr;
    QCheckBox* chkDisConnectSound = nullptr;
    QLineEdit* edtTradeDisConnect = nullptr;
    QLineEdit* edtTradeDisConnectDelay = nullptr;
    QLineEdit* edtHQDisConnect = nullptr;
    QLineEdit* edtHQDisConnectDelay = nullptr;
    QRadioButton* rbMultimedia = nullptr;
    QRadioButton* rbPCSpeaker = nullptr;

    // A control of the key table by its key ("UseHexlune", "ZZOT"); null when unknown.
    QWidget* control(const QString& key) const { return controls_.value(key, nullptr); }
    QColor ProfitColor() const { return profit_; }
    QColor LossColor() const { return loss_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void LoadValues();
    void FillFieldOrder(const QStringList& names);
    void SwapFieldRows(int from, int to);
    void ShowColorSample();
    void PickColor();
    void HideReverseControls();
    void LoadConditionSettings();
    // The window grows until every page shows whole, within the screen.
    void FitPages();

    EntrustConfigContext context_;
    QString file_;
    QColor profit_;
    QColor loss_;
    QHash<QString, QWidget*> controls_;
    bool shown_ = false;
};
