#pragma once

class QLineEdit;
class QString;

// A one-line field that shows a word of the program (a side, a mode, a notice) is made as
// wide as the word needs in its font, frame and margins, so that it shows whole rather
// than scrolled to its end.
namespace FieldFit {

// The width the field needs to show the text whole.
int widthToShow(const QLineEdit& field, const QString& text);
// The field made at least that wide for the text it holds now; its start in view.
void widenToText(QLineEdit& field);

} // namespace FieldFit
