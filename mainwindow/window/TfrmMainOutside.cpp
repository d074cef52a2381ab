#include "MainLoginHost.h"
#include "OutsideLibraryHost.h"
#include "PluginHost.h"
#include "TfrmMain.h"
#include "uTranslation.h"

void TfrmMain::StartOutsidePlugins() {
    outside_->BindAll(login_->NewVersionTip());
    if (EnglishChosen())
        ApplyEnglishStartupLayout();
}

// What the receiving threads ask of the plug-ins and the outside libraries.
ReceiveModes TfrmMain::Modes() const {
    ReceiveModes modes;
    modes.entrustPluginLoaded = pluginHost_ && pluginHost_->HasModule();
    modes.generalMode = generalMode_.load();
    modes.agentMode = agentMode_.load();
    outside_->AddReceiveModes(modes);
    return modes;
}
