/*
 * Opens the query and small windows and lets answer handlers reach them while they show. Modal
 * windows live on the stack for one call, and two of them are published through a guarded pointer
 * during exec(). The others are created at first use and shown again later, so their file or
 * folder is passed anew each time.
 */
#include "QueryWindows.h"

#include <QFileInfo>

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

QueryWindows::QueryWindows(IHostWindow& window, IHistoryQueryHost& history,
                           IAccountQueryHost& account, QWidget* mainWindow)
    : window_(window), historyHost_(history), accountHost_(account), mainWindow_(mainWindow) {}

QueryWindows::~QueryWindows() {
    // The margin window belongs to the main window, which may already have freed it.
    delete bail_.data();
}

// The modal windows live on the stack without an owner: nothing else can free them
// while they run.
void QueryWindows::openHistoryQuery(int tradingDate) {
    TfrmQueryHisdata window(historyHost_);
    window.setTradingDate(tradingDate);
    // Set before exec(), because its nested event loop is where handlers call historyGrid();
    // without the pointer they would find no window.
    history_ = &window;
    window.exec();
    history_ = nullptr;
}

void QueryWindows::showMarginRates(const QString& bailFile) {
    // The guarded pointer turns null when the main window frees its child, so this test covers the
    // first call as well as that case.
    if (!bail_)
        bail_ = new TfrmQueryBail(accountHost_, mainWindow_);
    bail_->setBailFile(bailFile);
    ShowWithoutWaiting(bail_);
}

int QueryWindows::openOwnListDialog(int kind, const QStringList& contracts,
                                    const QString& accountFolder) {
    TfrmSelfPriceSelect dialog(accountHost_);
    dialog.setKind(kind);
    // For own combinations the contracts argument is ignored.
    if (kind != TfrmSelfPriceSelect::OwnCombinations)
        dialog.setContractList(contracts);
    dialog.setAccountFolder(accountFolder);
    ownList_ = &dialog;
    const int result = dialog.exec();
    ownList_ = nullptr;
    return result;
}

void QueryWindows::showOrderLog(const QString& accountFolder) {
    // Owned by this object and kept after closing, so a later call reuses the same window.
    if (!logView_)
        logView_ = std::make_unique<TfrmLogView>();
    logView_->setAccountFolder(accountFolder);
    ShowWithoutWaiting(logView_.get());
}

void QueryWindows::openPersonalLinks(const QString& linkFile) {
    if (!QFileInfo::exists(linkFile))
        return;
    TfrmCommonLink window(window_);
    window.LoadLinks(linkFile);
    window.exec();
}

void QueryWindows::openAbout() {
    TfrmAbout about(window_);
    about.exec();
}

TfrmWaitting2* QueryWindows::showStartupProgress() {
    if (!progress_)
        progress_ = std::make_unique<TfrmWaitting2>();
    ShowWithoutWaiting(progress_.get());
    return progress_.get();
}

TfrmWaitting2* QueryWindows::startupProgress() const {
    return progress_.get();
}

void QueryWindows::closeStartupProgress() {
    // Hiding keeps the object, so startupProgress() still returns it afterwards and is null only
    // before the first show.
    if (progress_ && progress_->isVisible())
        progress_->hide();
}

bool QueryWindows::historyShowing() const {
    // The pointer is set slightly before exec() shows the window, so visibility is tested too.
    return history_ && history_->isVisible();
}

StringGrid* QueryWindows::historyGrid(const QString& name) const {
    return historyShowing() ? history_->gridByName(name) : nullptr;
}

bool QueryWindows::marginRatesShowing() const {
    return bail_ && bail_->isVisible();
}

void QueryWindows::fillMarginRates() {
    // An answer that arrives with the window closed or never opened is dropped here.
    if (marginRatesShowing())
        bail_->FillGrid();
}

bool QueryWindows::ownListDialogShowing() const {
    return ownList_ && ownList_->isVisible();
}

void QueryWindows::reloadArbitCodes() {
    if (ownListDialogShowing())
        ownList_->ReloadArbitCodes();
}

TfrmQueryHisdata* QueryWindows::historyWindow() const {
    return history_;
}

TfrmQueryBail* QueryWindows::marginRatesWindow() const {
    return bail_;
}

TfrmSelfPriceSelect* QueryWindows::ownListDialog() const {
    return ownList_;
}

TfrmLogView* QueryWindows::orderLogWindow() const {
    return logView_.get();
}
