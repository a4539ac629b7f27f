#pragma once

#include <QObject>

class QQuickWindow;

// Return, Enter and Space press the control that has the keyboard's focus, as a click would:
// every control of the app reports a click through a clicked() signal. Keys meant for an item
// that is no such control (a text field, a dialog waiting for Return) go on to it.
class ControlKeys : public QObject {
    Q_OBJECT
public:
    explicit ControlKeys(QQuickWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickWindow& window_;
};
