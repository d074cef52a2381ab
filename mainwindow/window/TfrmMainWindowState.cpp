/*
 * Reacts to the user reshaping the window. Minimising may hide it to the tray, maximising stores
 * the place it had before, and dragging the quote panel shut unticks its menu item.
 */
#include <QAction>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include "AccountSession.h"
#include "MainMenus.h"
#include "TfrmMain.h"
#include "TradeIniFile.h"
#include "WindowLayout.h"

void TfrmMain::WindowStateChanged(Qt::WindowStates oldState) {
    const Qt::WindowStates now = windowState();
    if ((now & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized) && MiniToTray()) {
        // Hidden once the minimising is through; the tray icon brings the window back.
        QTimer::singleShot(0, this, [this] {
            // The window may have been restored before the timer fired, so its state is asked
            // again.
            if (isMinimized())
                hide();
        });
    }
    if ((now & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized) &&
        !session_->AccountFolder().isEmpty()) {
        // The normal geometry is the place to return to; the current one would already be the
        // maximised size.
        const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
        WindowLayout::Saved layout;
        layout.top = place.top();
        layout.left = place.left();
        layout.height = place.height();
        layout.width = place.width();
        layout.priceHeight = widgets_.pricePages->height();
        WindowLayout::saveMaximised(session_->TradeIni(), layout);
    }
}

void TfrmMain::QuotePanelDragged() {
    if (splPrice_->sizes().value(0) > 0)
        return;
    if (QAction* item = widgets_.menus->item(QStringLiteral("NShowPrice")))
        item->setChecked(false);
}
