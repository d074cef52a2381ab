#pragma once

#include <QDialog>

class IHostWindow;
class StringGrid;

// "个性化链接": the links of CommonLink.csv of the program folder; a double-click opens a
// row's web address through the shell service.
class TfrmCommonLink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCommonLink(IHostWindow& host, QWidget* parent = nullptr);

    // Loads the file into the grid when it exists.
    void LoadLinks(const QString& path);
    // Opens the address of a data row; false when nothing was opened.
    bool openLink(int row);
    // Only web addresses are opened: a file's entries must not start programs or open
    // local files.
    static bool isWebAddress(const QString& address);

    StringGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void setVisible(bool visible) override;

private:
    IHostWindow& host_;
    StringGrid* grid_ = nullptr;
};
