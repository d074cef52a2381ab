#pragma once

#include <cstdint>

// The export of the printing library Printer.so, loaded by its full path in the program
// folder for one call and freed afterwards. `text` is the full path of the text file to
// print, in the file system's encoding; `window` and `tag` name the window that asked and
// the program's message tag. The result is 0 when the file was printed; anything else is
// a failure of the library.
extern "C" {
using PrinterRegisterFunc = int (*)(std::intptr_t window, const char* text, int tag);
}

inline constexpr const char* kPrinterExport = "DllRegisterServer";
