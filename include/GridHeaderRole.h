#pragma once

// The header role under which a grid's model gives a column's designed index (its
// position when the grid was built), which stays with the column wherever the user or
// the style moves it: translation rows name a column's header by that index.
inline constexpr int kDesignedColumnRole = 0x0100 + 1; // Qt::UserRole + 1
