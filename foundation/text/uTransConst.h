#pragma once

#include <span>

// One row of the translation key table: the key of a translatable property
// (module.form.component.property), the id of the string resource in the
// language library that holds its translation, and the designed Chinese text
// (reference only). Forms add their rows here and their translations to the
// language library's string table under the same ids.
struct TransKeyRow {
    const char* key;
    int resourceId;
    const char* source;
};

std::span<const TransKeyRow> TransKeyTable();
