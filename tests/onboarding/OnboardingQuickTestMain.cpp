#include "HelpVideoHarness.h"
#include "onboarding/WebViewProcess.h"
#include "support/ManualAnimationDriver.h"
#include "support/QuickTestSetup.h"

#include <QQmlContext>
#include <QtQuickTest/quicktest.h>

#include <memory>

// Runs the onboarding and help QML tests in a home of their own, on animation time that only the
// context property `animationClock` moves on (animationClock.advanceBy(milliseconds)), with the
// help video's surroundings in `helpVideo`. The web engine is readied before the application, as
// in the app.
class OnboardingQuickTestSetup : public QuickTestSetup {
    Q_OBJECT
public slots:
    void cleanupTestCase() { clock_.reset(); }

protected:
    void applicationReady() override
    {
        clock_ = std::make_unique<ManualAnimationDriver>();
        helpVideo_ = std::make_unique<HelpVideoHarness>();
    }
    void engineReady(QQmlContext& context) override
    {
        context.setContextProperty(QStringLiteral("animationClock"), clock_.get());
        context.setContextProperty(QStringLiteral("helpVideo"), helpVideo_.get());
    }

private:
    std::unique_ptr<ManualAnimationDriver> clock_;
    std::unique_ptr<HelpVideoHarness> helpVideo_;
};

int main(int argc, char** argv)
{
    prepareWebViews();
    QTEST_SET_MAIN_SOURCE_PATH
    OnboardingQuickTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "tunevale", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "OnboardingQuickTestMain.moc"
