#pragma once

#include <functional>

#include <QStringList>

#include "TfrmBaseForm.h"

class IShortcutListHost;
class QLineEdit;
class QPushButton;
class StringGrid;
class TfrmSetHotkey;

// "快捷合约" / "快捷品种": the 36 shortcut keys ("0"-"9", "A"-"Z") of one of the main
// window's two lists. Every accepted change is saved at once through the host.
class TfrmSetHexlune : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSetHexlune(IShortcutListHost& host, bool quickModes, QWidget* parent = nullptr);

    void FormShow();
    void btnAddClick();
    void btnModyClick();
    void btnDelClick();
    void ReloadRows();
    QStringList& Table() const;
    bool QuickModes() const { return quickModes_; }
    // "合约" or "品种", as the grid's third header shows it.
    QString ContentCaption() const;
    void SaveTables();

    // How the key editor is run; tests fill it in place of the modal loop.
    using EditorRunner = std::function<int(TfrmSetHotkey& editor)>;
    void SetEditorRunner(EditorRunner runner) { runEditor_ = std::move(runner); }

    // The key index of "0"-"9", "A"-"Z" (either case), or -1.
    static int KeyIndex(const QString& key);
    static QString KeyName(int index);

    StringGrid* AdvGridQuick;
    QPushButton* btnAdd;
    QPushButton* btnMody;
    QPushButton* btnDel;

    IShortcutListHost& host() const { return host_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenEditor(bool modify);
    int SelectedRow() const;

    IShortcutListHost& host_;
    bool quickModes_;
    EditorRunner runEditor_;
    bool shown_ = false;
};

// "设置": one key and its entry, added or modified.
class TfrmSetHotkey : public TfrmBaseForm {
    Q_OBJECT
public:
    // In modify mode `key` and `content` are the row's.
    TfrmSetHotkey(TfrmSetHexlune& table, bool modify, const QString& key, const QString& content,
                  QWidget* parent = nullptr);

    void btnOKClick();

    QLineEdit* edtKey;
    QLineEdit* edtContent;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    TfrmSetHexlune& table_;
    bool modify_;
    QString oldKey_;
    QString oldContent_;
};
