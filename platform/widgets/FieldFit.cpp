#include "FieldFit.h"

#include <algorithm>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The room a line edit keeps each side of its text inside its contents, as Qt lays it out.
constexpr int kInnerMargin = 2;

} // namespace

namespace FieldFit {

int widthToShow(const QLineEdit& field, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    const QMargins margins = field.textMargins();
    // The caret's pixel beside the last character.
    const int contents = field.fontMetrics().horizontalAdvance(text) + 2 * kInnerMargin +
                         margins.left() + margins.right() + 1;
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, field.height()), &field)
        .width();
}

void widenToText(QLineEdit& field) {
    field.setMinimumWidth(std::max(field.minimumWidth(), widthToShow(field, field.text())));
    field.setCursorPosition(0);
}

} // namespace FieldFit
