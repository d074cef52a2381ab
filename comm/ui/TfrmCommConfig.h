/*
 * Declares a dialog that works on a list of site strings in memory, shows it in a grid and stores
 * it, with the proxy fields, through one ini file object that it owns.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QStringList>

#include "TfrmSetConfig.h"

class IniFile;
class QCheckBox;
class QComboBox;
class QLineEdit;
class StringGrid;

// "通讯配置": the login sites and the proxy of Client.ini.
class TfrmCommConfig : public QDialog {
    Q_OBJECT
public:
    // Runs the site edit dialog; the new site value after OK, nothing after Cancel.
    using SiteEditor =
        std::function<std::optional<QString>(TfrmSetConfig::Mode mode, const QString& current)>;

    explicit TfrmCommConfig(const QString& clientIniPath, QWidget* parent = nullptr);
    ~TfrmCommConfig() override;

    // Call this before showing the dialog; the constructor reads only the proxy part.
    void LoadSiteSettings();
    void SaveSiteList();
    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOKClick();

    const QStringList& sites() const { return sites_; }
    StringGrid* grid() const { return grid_; }
    // Must not be given an empty function, since the new and modify handlers call it without a
    // test.
    void setSiteEditor(SiteEditor editor) { siteEditor_ = std::move(editor); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillGrid();
    void readProxy();
    void updateProxyControls();

    std::unique_ptr<IniFile> clientIni_;
    // Entry i belongs to grid row i + 1, as row 0 holds the titles.
    QStringList sites_;
    SiteEditor siteEditor_;
    StringGrid* grid_ = nullptr;
    QCheckBox* chkAutoFast_ = nullptr;
    QCheckBox* chkUseProxy_ = nullptr;
    QComboBox* cbbServer_ = nullptr;
    QLineEdit* edtProxyIP_ = nullptr;
    QLineEdit* edtProxyPort_ = nullptr;
    QCheckBox* chkCheckUser_ = nullptr;
    QLineEdit* edtUserName_ = nullptr;
    QLineEdit* edtPassword_ = nullptr;
};
