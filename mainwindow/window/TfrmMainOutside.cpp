/*
 * Binds the outside libraries, then adapts the startup layout when English is chosen.
 */
#include "MainLoginHost.h"
#include "OutsideLibraryHost.h"
#include "TfrmMain.h"
#include "uTranslation.h"

void TfrmMain::StartOutsidePlugins() {
    outside_->BindAll(login_->NewVersionTip());
    if (EnglishChosen())
        ApplyEnglishStartupLayout();
}
