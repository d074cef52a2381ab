#pragma once

#include <QString>

class QAction;

// A menu item's caption as designed, before TransForm translated it: what names the item
// in files that every interface language shares.
QString DesignedCaption(const QAction* item);
// Names an item's designed caption where it was made from another item's.
void SetDesignedCaption(QAction* item, const QString& caption);
