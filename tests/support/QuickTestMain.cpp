#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

// Runs a folder's QML tests against the Tunevale module, in a home of their own.
class QuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("TUNEVALE_HOME", home_.path().toUtf8());
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }

private:
    QTemporaryDir home_;
};

QUICK_TEST_MAIN_WITH_SETUP(tunevale, QuickTestSetup)

#include "QuickTestMain.moc"
