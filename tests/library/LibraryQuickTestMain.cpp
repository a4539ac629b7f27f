#include "LibraryHarness.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

// Runs the library screens' QML tests in a home of their own, on a library they fill through
// the context property `library`.
class LibraryQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("TUNEVALE_HOME", home_.path().toUtf8());
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        harness_ = std::make_unique<LibraryHarness>();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("library"), harness_.get());
    }

private:
    QTemporaryDir home_;
    std::unique_ptr<LibraryHarness> harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(tunevale, LibraryQuickTestSetup)

#include "LibraryQuickTestMain.moc"
