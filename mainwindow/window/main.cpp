#include "CoreDumps.h"
#include "FileVersionInfo.h"
#include "FocusMarkStyle.h"
#include "TfrmMain.h"
#include "ToolkitTexts.h"
#include "VelontraApplication.h"
#include "uTranslation.h"

VELONTRA_FILE_VERSION(VELONTRA_VERSION_TEXT);

int main(int argc, char* argv[]) {
    // Before any password can be typed.
    CoreDumps::DisableUnlessAsked();
    VelontraApplication app(argc, argv);
    FocusMarkStyle::Install();
    // The language library is there before any window is.
    LoadLanguageLibrary();
    // Without a usable library the interface is Chinese, whatever the setting says.
    ToolkitTexts::Install(TranslationEnabled() ? LType() : ToolkitTexts::kChineseLanguageId);
    int result = 0;
    {
        TfrmMain window;
        window.resize(1024, 700);
        window.Start();
        result = app.exec();
    }
    FreeLanguageLibrary();
    return result;
}
