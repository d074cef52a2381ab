#pragma once

#include <array>
#include <functional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "TfrmBaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class StringGrid;

// "外观自定义": which columns of one grid show, its header and body fonts and
// backgrounds, the order status colours of the entrust grids and the quote grids' two
// options. OK writes the grid's style file (and MyTrade.ini where it applies); the
// opener reloads it into the grid.
class TfrmGridStyleConfig : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int kStatusCount = 17;
    using StatusColors = std::array<QColor, kStatusCount>;

    // `colorText` is the style files' colour notation.
    TfrmGridStyleConfig(std::function<QString(const QColor&)> colorText, QWidget* parent = nullptr);

    // The field list from the grid's columns with a header; the English interface leaves a
    // few columns out.
    void LoadFromGrid(StringGrid* grid, bool english);
    void SetDemoStyle(const QFont& headerFont, const QColor& headerFontColor,
                      const QColor& headerColor, const QFont& font, const QColor& fontColor,
                      const QColor& bgColor);
    // The account folder, without or with its final '/'.
    void SetAccountFolder(const QString& folder);
    void SetStatusColors(const StatusColors& colors) { statusColors_ = colors; }
    const StatusColors& Colors() const { return statusColors_; }
    void SetQuoteOptions(bool useQuotationNet, bool useHqFlash);
    // The agent plug-in's use: style files in "style/link", every headed column offered,
    // the status colours written on every OK, the status list on the named grids.
    void SetAgentCopy(const QStringList& statusGrids);

    void FormShow();
    void chklstFiledSelectClick();
    void CbbEntrustStatusColorChange();
    void btnOKClick();

    QString StyleFile() const;
    bool QuoteGrid() const;
    bool EntrustGrid() const;
    static QString StatusKey(int status);
    static QString StatusName(int status);

    // Null until built: the event filter sees child events while the form is still being made.
    QListWidget* chklstFiledSelect = nullptr;
    QLabel* pnlDemoHeader = nullptr;
    QLabel* pnlDemo = nullptr;
    QPushButton* btnHeaderFont = nullptr;
    QPushButton* btnFont = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QComboBox* CbbEntrustStatusColor = nullptr;
    QLabel* pnlDemoStatus = nullptr;
    QCheckBox* chkUseHQGrid = nullptr;
    QCheckBox* chkUseHQFlash = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowWholeRows();
    void PaintSample(QLabel* sample, const QFont& font, const QColor& text, const QColor& back);
    // What the user changed, by part of the style; OK writes only these parts, so that a
    // style the grid could not hand over exactly stays as the grid has it.
    enum Changed { HeaderFontChanged = 1, HeaderColorChanged = 2, FontChanged = 4, BgChanged = 8 };

    std::function<QString(const QColor&)> colorText_;
    StringGrid* grid_ = nullptr;
    QList<int> itemColumns_; // the grid column of each item
    QList<bool> shownTicks_; // each item's tick as the dialog showed it
    int changed_ = 0;
    QString folder_;
    StatusColors statusColors_{};
    QFont headerFont_;
    QFont font_;
    QColor headerFontColor_ = Qt::black;
    QColor headerColor_ = Qt::lightGray;
    QColor fontColor_ = Qt::black;
    QColor bgColor_ = Qt::white;
    bool useNet_ = false;
    bool useFlash_ = false;
    bool shown_ = false;
    bool agent_ = false;
    QStringList statusGrids_;
};
