#include "QueryWindows.h"

#include <QFileInfo>

#include "IQueryDialogHost.h"
#include "TfrmAbout.h"
#include "TfrmCommonLink.h"
#include "TfrmLogView.h"
#include "TfrmQueryBail.h"
#include "TfrmQueryHisdata.h"
#include "TfrmSelfPriceSelect.h"
#include "TfrmWaitting2.h"

namespace {

void ShowWithoutWaiting(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

QueryWindows::QueryWindows(IQueryDialogHost& host, QWidget* mainWindow)
    : host_(host), mainWindow_(mainWindow) {}

QueryWindows::~QueryWindows() {
    // The margin window belongs to the main window, which may already have freed it.
    delete bail_.data();
}

// The modal windows live on the stack without an owner: nothing else can free them
// while they run.
void QueryWindows::OpenHistoryQuery(int tradingDate) {
    TfrmQueryHisdata window(host_);
    window.SetTradingDate(tradingDate);
    history_ = &window;
    window.exec();
    history_ = nullptr;
}

void QueryWindows::ShowMarginRates(const QString& bailFile) {
    if (!bail_)
        bail_ = new TfrmQueryBail(host_, mainWindow_);
    bail_->SetBailFile(bailFile);
    ShowWithoutWaiting(bail_);
}

int QueryWindows::OpenOwnListDialog(int kind, const QStringList& contracts,
                                    const QString& accountFolder) {
    TfrmSelfPriceSelect dialog(host_);
    dialog.SetKind(kind);
    if (kind != TfrmSelfPriceSelect::OwnCombinations)
        dialog.SetContractList(contracts);
    dialog.SetAccountFolder(accountFolder);
    ownList_ = &dialog;
    const int result = dialog.exec();
    ownList_ = nullptr;
    return result;
}

void QueryWindows::ShowOrderLog(const QString& accountFolder) {
    if (!logView_)
        logView_ = std::make_unique<TfrmLogView>();
    logView_->SetAccountFolder(accountFolder);
    ShowWithoutWaiting(logView_.get());
}

void QueryWindows::OpenPersonalLinks(const QString& linkFile) {
    if (!QFileInfo::exists(linkFile))
        return;
    TfrmCommonLink window(host_);
    window.LoadLinks(linkFile);
    window.exec();
}

void QueryWindows::OpenAbout() {
    TfrmAbout about(host_);
    about.exec();
}

TfrmWaitting2* QueryWindows::ShowStartupProgress() {
    if (!progress_)
        progress_ = std::make_unique<TfrmWaitting2>();
    ShowWithoutWaiting(progress_.get());
    return progress_.get();
}

TfrmWaitting2* QueryWindows::StartupProgress() const {
    return progress_.get();
}

void QueryWindows::CloseStartupProgress() {
    if (progress_ && progress_->isVisible())
        progress_->hide();
}

bool QueryWindows::HistoryShowing() const {
    return history_ && history_->isVisible();
}

StringGrid* QueryWindows::HistoryGrid(const QString& name) const {
    return HistoryShowing() ? history_->GridByName(name) : nullptr;
}

bool QueryWindows::MarginRatesShowing() const {
    return bail_ && bail_->isVisible();
}

void QueryWindows::FillMarginRates() {
    if (MarginRatesShowing())
        bail_->FillGrid();
}

bool QueryWindows::OwnListDialogShowing() const {
    return ownList_ && ownList_->isVisible();
}

void QueryWindows::ReloadArbitCodes() {
    if (OwnListDialogShowing())
        ownList_->ReloadArbitCodes();
}

TfrmQueryHisdata* QueryWindows::HistoryWindow() const {
    return history_;
}

TfrmQueryBail* QueryWindows::MarginRatesWindow() const {
    return bail_;
}

TfrmSelfPriceSelect* QueryWindows::OwnListDialog() const {
    return ownList_;
}

TfrmLogView* QueryWindows::OrderLogWindow() const {
    return logView_.get();
}
