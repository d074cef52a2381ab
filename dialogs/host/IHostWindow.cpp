#include "IHostWindow.h"

// Not built yet: does nothing until the main window overrides it.
void IHostWindow::ApplyEnglishLayout() {}
