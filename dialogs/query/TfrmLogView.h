#pragma once

#include <QByteArrayList>
#include <QDialog>

class LinkLabel;
class QDateEdit;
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
    void SetAccountFolder(const QString& folder) { accountFolder_ = folder; }
    // Log/MyEntrust<YYYYMMDD>.log of the account folder for the picked date.
    QString LogPath() const;

    // "查询", "刷新", a date change and showing: the newest page of the file.
    void LoadLog();
    void lblFirstPageClick();
    void lblPageUpClick();
    void lblPageDnClick();
    void lblLastPageClick();

    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return currentPage_; }

    // The text of one stored line; a damaged or half-written line gives one line that
    // says it cannot be read.
    static QString DecodeLine(const QByteArray& line);
    static QString UnreadableLine();

    QDateEdit* DatePicker() const { return dtpQueryDate_; }
    QPlainTextEdit* Memo() const { return mmoLog_; }
    QLabel* TotalLabel() const { return lblTotal_; }
    QLabel* CurrentLabel() const { return lblCurrent_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowPage(int page, bool toEnd);
    void ShowCounts();
    void Refuse(const char* text);

    QString accountFolder_;
    QByteArrayList lines_;
    int pageCount_ = 0;
    int currentPage_ = 0;
    QDateEdit* dtpQueryDate_ = nullptr;
    QPlainTextEdit* mmoLog_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QLabel* lblCurrent_ = nullptr;
};
