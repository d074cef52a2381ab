#pragma once

#include <functional>

#include "TfrmBaseForm.h"

class ISoundManager;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StringGrid;
class TAlarmMng;
class TfrmAddAlarm;

// "预警设置": the account's fund alarms, the switch and how a fired alarm is shown.
// OK replaces the manager's list and writes alarm.ini; Cancel changes nothing.
class TfrmAlarm : public TfrmBaseForm {
    Q_OBJECT
public:
    // `sounds` holds the alarm sound slot that the dialog edits; null leaves it out.
    explicit TfrmAlarm(TAlarmMng& manager, ISoundManager* sounds = nullptr,
                       QWidget* parent = nullptr);

    void FormShow();
    void btnAddClick();
    void btnModifyClick();
    void btnDelClick();
    void btnOkClick();
    // True when a data row already has this name (case-sensitive).
    bool NameTaken(const QString& name) const;

    using EditorRunner = std::function<int(TfrmAddAlarm& editor)>;
    void SetEditorRunner(EditorRunner runner) { runEditor_ = std::move(runner); }

    StringGrid* AdvGridAlarm;
    QPushButton* btnAdd;
    QPushButton* btnModify;
    QPushButton* btnDel;
    QCheckBox* chkEnable;
    QRadioButton* rbSound;
    QRadioButton* rbBox;
    QLineEdit* edtSound;
    QLineEdit* edtTime;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int SelectedRow() const;

    TAlarmMng& manager_;
    ISoundManager* sounds_;
    EditorRunner runEditor_;
    bool shown_ = false;
};

// "预警增加" / "预警修改": one alarm's name, kind, comparison and threshold.
class TfrmAddAlarm : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmAddAlarm(TfrmAlarm& settings, QWidget* parent = nullptr);

    void btnOkClick();

    QLineEdit* edtName;
    QComboBox* cbbType;
    QComboBox* cbbConType;
    QLineEdit* edtValue;
    QPushButton* btnOk;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TfrmAlarm& settings_;
};
