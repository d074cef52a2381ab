#pragma once

#include <QDialog>

#include "SiteConnectTest.h"

class QPushButton;
class QTimer;
class StringGrid;

// "站点连通性测试": how fast each login site accepts a connection; OK takes the
// fastest.
class TfrmTestSpeed : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTestSpeed(QWidget* parent = nullptr);
    ~TfrmTestSpeed() override;

    // Reads the sites of Client.ini; a missing file leaves the test empty.
    void LoadTestSites(const QString& clientIniPath);
    void btnTestClick();
    void btnOKClick();
    // The chosen site, from 1.
    int chosenSite() const;

    const SiteConnectTest& test() const { return test_; }
    StringGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A site's state as the grid shows it, in the interface language.
    static QString shownStatus(SiteConnectTest::Status status);
    void showSite(int index);
    void tmrEnableTimer();

    SiteConnectTest test_;
    StringGrid* grid_ = nullptr;
    QPushButton* btnTest_ = nullptr;
    QTimer* tmrEnable_ = nullptr;
};
