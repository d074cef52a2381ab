#pragma once

#include <string>
#include <vector>

#include <QDialog>

class IProxyGroupHost;
class QLineEdit;
class QPushButton;

// "增加代理客户": asks for one client account and its trading password, checks them
// with the server and adds the account to the agent's group. Result 1 added, 2 cancelled.
class TfrmAddProxyClient : public QDialog {
    Q_OBJECT
public:
    // The agent client list's state the checks compare against.
    struct ListState {
        std::string groupNo;
        std::string mainAccount;
        std::vector<std::string> accounts; // the grid's member accounts
    };

    TfrmAddProxyClient(IProxyGroupHost& host, ListState list, QWidget* parent = nullptr);

    // The first account of a group is the investor's own: preset and fixed.
    void PresetMainAccount(const QString& account);

    // "确认": the checks in their order; the window stays open on a refusal.
    void btnOkClick();
    void btnCancelClick();

    QLineEdit* edtFundAccount = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    static constexpr int ResultAdded = 1;
    static constexpr int ResultCancelled = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Refuse(const char* text, QLineEdit* field);

    IProxyGroupHost& host_;
    ListState list_;
};
