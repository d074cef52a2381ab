#include "FileVersionInfo.h"

// Exports of the general entrust plug-in are added with its window.
VELONTRA_FILE_VERSION(VELONTRA_VERSION_TEXT);
