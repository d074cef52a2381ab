#pragma once

#include <QLabel>

// A one-line label that keeps its whole text but, when the text is wider than the label,
// shows it cut at the right with an ellipsis, so that a cut is seen as one; whoever sets
// the text puts it whole in the tip. A label set to wrap words runs on to its next lines
// instead.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as the label paints it at its present width; a wrapped label's whole text.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
