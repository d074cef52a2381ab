#pragma once

#include <string>

#include <QDialog>

class IProxyGroupHost;
class QLabel;
class QPushButton;
class StringGrid;
class TBizUnpacker;

// "设置代理客户信息": the client accounts of the investor's associated agent group, with
// adding (after a password check) and deleting. Shown modally while the trade link is up.
class TfrmSetProxy : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetProxy(IProxyGroupHost& host, QWidget* parent = nullptr);

    // Runs the group query; its answer fills the window.
    void QueryGroup();
    // The group answer (function 1017) with its return code.
    void FillGroupList(TBizUnpacker& reader, int returnCode);
    void btnAddClick();
    void btnDeleteClick();

    const std::string& GroupNo() const { return groupNo_; }
    const std::string& GroupName() const { return groupName_; }
    const std::string& MainAccount() const { return mainAccount_; }

    StringGrid* AdvGridProxyClient = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QLabel* lblHint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool LinkUpOrWarn();
    // The member accounts the grid lists.
    std::vector<std::string> Accounts() const;

    IProxyGroupHost& host_;
    std::string groupNo_ = "0";
    std::string groupName_;
    std::string mainAccount_;
};
