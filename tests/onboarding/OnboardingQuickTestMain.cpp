#include "support/ManualAnimationDriver.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

// Runs the onboarding's QML tests in a home of their own, on animation time that only the
// context property `animationClock` moves on (animationClock.advanceBy(milliseconds)).
class OnboardingQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qputenv("TUNEVALE_HOME", home_.path().toUtf8());
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        clock_ = std::make_unique<ManualAnimationDriver>();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("animationClock"), clock_.get());
    }
    void cleanupTestCase() { clock_.reset(); }

private:
    QTemporaryDir home_;
    std::unique_ptr<ManualAnimationDriver> clock_;
};

QUICK_TEST_MAIN_WITH_SETUP(tunevale, OnboardingQuickTestSetup)

#include "OnboardingQuickTestMain.moc"
