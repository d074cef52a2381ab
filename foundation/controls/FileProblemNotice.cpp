/*
 * Builds a hidden, word-wrapped label without text, owned by its parent, for the caller to fill
 * and show.
 */
#include "FileProblemNotice.h"

#include <QLabel>

QLabel* NewFileProblemNotice(QWidget* parent, const QString& name) {
    auto* notice = new QLabel(parent);
    notice->setObjectName(name);
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->setStyleSheet(QStringLiteral("color: #ff0000;"));
    notice->hide();
    return notice;
}
