#pragma once

#include "uTranslation.h"

// The interface language read from the program folder and its library loaded, as at the
// program's start; the library is freed when the scope ends.
class LanguageLibraryScope {
public:
    LanguageLibraryScope() { LoadLanguageLibrary(); }
    ~LanguageLibraryScope() { FreeLanguageLibrary(); }
    LanguageLibraryScope(const LanguageLibraryScope&) = delete;
    LanguageLibraryScope& operator=(const LanguageLibraryScope&) = delete;
};
