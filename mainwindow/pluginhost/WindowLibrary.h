#pragma once

#include <cstdint>

#include <QString>

class QWidget;

// Outside libraries that open a window of their own for a text (the printing
// library with the path of the bill): loaded by full path from the program folder
// for one call of `DllRegisterServer` and freed afterwards.
class WindowLibrary {
public:
    using RegisterServerFn = void (*)(std::uint64_t window, const char* gbkText,
                                      std::int32_t messageTag);
    static constexpr const char* PrinterLibrary = "Printer.so";
    static constexpr const char* ExportName = "DllRegisterServer";

    // Failures are shown in a box titled "错误信息"; false then.
    static bool OpenWindowLibrary(QWidget* owner, const QString& fileName, const QString& text,
                                  std::uint64_t window, std::int32_t messageTag);
};
