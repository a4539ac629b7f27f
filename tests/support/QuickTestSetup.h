#pragma once

#include <QObject>
#include <QTemporaryDir>

class QQmlContext;
class QQmlEngine;

// The setup of every QML test program: a home of its own in TUNEVALE_HOME, the Basic style and
// the app's QML modules. A program's own setup derives from it to make its harnesses once the
// application exists and to hand them to each engine as context properties.
class QuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);

protected:
    virtual void applicationReady() { }
    virtual void engineReady(QQmlContext&) { }

private:
    QTemporaryDir home_;
};
