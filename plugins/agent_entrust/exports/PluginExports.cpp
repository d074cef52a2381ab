#include "FileVersionInfo.h"

// Exports of the agent entrust plug-in are added with its window.
VELONTRA_FILE_VERSION(VELONTRA_VERSION_TEXT);
