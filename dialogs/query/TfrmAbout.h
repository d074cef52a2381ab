#pragma once

#include <QDialog>

class IHostWindow;
class QLabel;

// "关于": the product, its maker and the version of the program file, on a picture that
// moves the borderless window when dragged.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // The program's web page, opened by the link label.
    static constexpr const char* kHomePage = "https://www.velontra.example/";

    explicit TfrmAbout(IHostWindow& host, QWidget* parent = nullptr);

    // The file whose version the box shows; the running program by default.
    void setProgramFile(const QString& path) { programFile_ = path; }
    void lblHomePageClick();

    QLabel* versionLabel() const { return lblVersion_; }
    QLabel* picture() const { return imgAbout_; }

protected:
    void showEvent(QShowEvent* event) override;
    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IHostWindow& host_;
    QString programFile_;
    QLabel* imgAbout_ = nullptr;
    QLabel* lblVersion_ = nullptr;
};
