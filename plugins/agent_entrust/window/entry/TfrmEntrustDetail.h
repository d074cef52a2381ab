#pragma once

#include <deque>
#include <functional>
#include <string>

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class StringGrid;

// One member waiting in the preview for its available lots.
struct DetailMember {
    std::string account;
    std::string plannedLots;
    bool verified = false;
};

// The preview "委托明细" of an agent order: each member's planned lots beside the lots the
// server says it can take, asked for one member after the other. It refuses nothing:
// the agent decides with "确定" or "取消".
class TfrmEntrustDetail : public QDialog {
    Q_OBJECT
public:
    // `checkMember` sends the price check of a verified member; its answer comes back
    // through AddResult. `orderBlocked` is asked on "确定": the trade link is down while
    // the order button's click runs.
    TfrmEntrustDetail(QWidget* parent, std::function<void(const DetailMember&)> checkMember,
                      std::function<bool()> orderBlocked);

    void AddMember(const std::string& account, const std::string& plannedLots, bool verified);
    // The first waiting member's row; the next member is asked 50 ms later.
    void AddResult(const QString& enableLots, long long maxLots);
    void ClearMembers() { members_.clear(); }
    std::size_t Waiting() const { return members_.size(); }
    // Group mode draws members short of lots in red, larger.
    void SetGroupMode(bool groupMode) { groupMode_ = groupMode; }

    QLabel* lblHint = nullptr;
    StringGrid* AdvGridDetail = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QTimer* tmrCheckAmount = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tmrCheckAmountTimer();
    void btn1Click();
    // The row's available lots are below its planned lots.
    bool ShortOfLots(int row) const;

    std::function<void(const DetailMember&)> checkMember_;
    std::function<bool()> orderBlocked_;
    std::deque<DetailMember> members_;
    bool groupMode_ = false;
};
