#pragma once

#include <span>

// One row of the translation key table: the key of a translatable property
// (module.form.component.property), the id of the string resource in the
// language library that holds its translation, and the designed Chinese text
// (reference only). Each form keeps its rows, with their English texts, in a
// <Form>.trans.inc beside its sources; the build gathers them into this table and
// into the English language library under the same ids.
struct TransKeyRow {
    const char* key;
    int resourceId;
    const char* source;
};

std::span<const TransKeyRow> TransKeyTable();
