#include "LibraryHarness.h"
#include "TransferHarness.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

// Runs the import screens' QML tests in a home of their own, on a library they fill through the
// context property `library`, with the transfer's surroundings in `transfer`.
class TransferQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("TUNEVALE_HOME", home_.path().toUtf8());
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        library_ = std::make_unique<LibraryHarness>();
        transfer_ = std::make_unique<TransferHarness>();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("library"), library_.get());
        engine->rootContext()->setContextProperty(QStringLiteral("transfer"), transfer_.get());
    }

private:
    QTemporaryDir home_;
    std::unique_ptr<LibraryHarness> library_;
    std::unique_ptr<TransferHarness> transfer_;
};

QUICK_TEST_MAIN_WITH_SETUP(tunevale, TransferQuickTestSetup)

#include "TransferQuickTestMain.moc"
