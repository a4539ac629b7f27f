#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The app's windows in the order they were added, which of them is key, and for each its root
// screen with the chain of screens presented over it (sheets, covers, dialogs). QML registers
// what it presents; sign-in flows, ads and the consent form look up where to present from.
class PresentationStack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static PresentationStack& shared();
    static PresentationStack* create(QQmlEngine*, QJSEngine*);

    void addWindow(QWindow* window, QObject* rootScreen);
    void removeWindow(QWindow* window);
    // Marks a window key or not. The application's focus window becomes the one key window.
    void setWindowKey(QWindow* window, bool isKey);

    // Presents `screen` over the top-most screen of the window showing `over` (the key window
    // when `over` is null). Dismissing a screen also dismisses what it presented.
    Q_INVOKABLE void present(QObject* screen, QObject* over = nullptr);
    Q_INVOKABLE void dismiss(QObject* screen);

    [[nodiscard]] QWindow* activeKeyWindow() const;
    // The first window, in the order added, that is on screen while the application is active.
    [[nodiscard]] QWindow* foregroundActiveWindow() const;
    [[nodiscard]] Q_INVOKABLE QObject* topMostViewController() const;

signals:
    void changed();

private:
    PresentationStack();

    struct Entry {
        QPointer<QWindow> window;
        QPointer<QObject> root;
        QList<QPointer<QObject>> presented;
        bool isKey = false;
    };

    Entry* entryFor(const QWindow* window);
    Entry* entryShowing(const QObject* screen);
    void prune();

    QList<Entry> windows_;
};
