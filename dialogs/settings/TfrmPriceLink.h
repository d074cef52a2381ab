#pragma once

#include <functional>

#include <QStringList>

#include "TfrmBaseForm.h"

class QCheckBox;
class QPushButton;
class StringGrid;
class TfrmSetPriceLinkConfig;

// "行情关联下单": the switch of the price link and the table DefaultAmount.csv of
// the account. Every add, modify and delete rewrites the file at once; OK writes the
// switch and closes with 1, Cancel closes with 2.
class TfrmPriceLink : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmPriceLink(QWidget* parent = nullptr);

    // The account folder (with or without its closing "/").
    void SetAccountFolder(const QString& folder);
    void FormShow();

    void chkUsePriceLinkEntrustClick();
    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOKClick();
    void ReloadGrid();
    const QStringList& Rows() const { return rows_; }
    QString FileName() const;

    // How an editor is run; tests fill it in place of the modal loop. The result is
    // the editor's modal result.
    using EditorRunner = std::function<int(TfrmSetPriceLinkConfig& editor)>;
    void SetEditorRunner(EditorRunner runner) { runEditor_ = std::move(runner); }

    QCheckBox* chkUsePriceLinkEntrust;
    StringGrid* AdvGrid_DefaultAmount;
    QPushButton* btnNew;
    QPushButton* btnModify;
    QPushButton* btnDelete;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SaveRows();
    int SelectedRow() const;
    bool HasDataRow() const;

    QString folder_;
    QString tradeIni_;
    QStringList rows_;
    EditorRunner runEditor_;
    bool shown_ = false;
};
