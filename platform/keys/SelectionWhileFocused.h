#pragma once

#include <QObject>

class QLineEdit;

// A field shows its selected text, and its text cursor, only while it has the keyboard: a
// price that a contract answer selected must not look like the place the next keys go while
// the cursor stands in another field.
class SelectionWhileFocused : public QObject {
public:
    // Watches the field for its lifetime.
    static void install(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SelectionWhileFocused(QLineEdit* field);
    void Show(bool shown);

    QLineEdit* field_;
};
