#pragma once

#include <QByteArrayList>
#include <QDialog>

class LinkLabel;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;

// "委托日志": the account's order log of a chosen day, 100 lines a page, each line turned
// back from its scrambled form. It only reads; every load reads the file again, so a
// refresh shows the entries written since.
class TfrmLogView : public QDialog {
    Q_OBJECT
public:
    static constexpr int LinesPerPage = 100;

    explicit TfrmLogView(QWidget* parent = nullptr);

    // Without a trailing separator.
    void setAccountFolder(const QString& folder) { accountFolder_ = folder; }
    // Log/MyEntrust<YYYYMMDD>.log of the account folder for the picked date.
    QString logPath() const;

    // "查询", "刷新", a date change and showing: the newest page of the file.
    void loadLog();
    void lblFirstPageClick();
    void lblPageUpClick();
    void lblPageDnClick();
    void lblLastPageClick();

    int pageCount() const { return pageCount_; }
    int currentPage() const { return currentPage_; }

    // The text of one stored line; a damaged or half-written line gives one line that
    // says it cannot be read.
    static QString decodeLine(const QByteArray& line);
    static QString unreadableLine();

    QDateEdit* datePicker() const { return dtpQueryDate_; }
    QPlainTextEdit* memo() const { return mmoLog_; }
    QLabel* totalLabel() const { return lblTotal_; }
    QLabel* currentLabel() const { return lblCurrent_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPage(int page, bool toEnd);
    void showCounts();
    void refuse(const char* text);

    QString accountFolder_;
    QByteArrayList lines_;
    int pageCount_ = 0;
    int currentPage_ = 0;
    bool keepAtEnd_ = false;
    QDateEdit* dtpQueryDate_ = nullptr;
    QPlainTextEdit* mmoLog_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QLabel* lblCurrent_ = nullptr;
    QHBoxLayout* pageCounts_ = nullptr; // the two labels above
};
