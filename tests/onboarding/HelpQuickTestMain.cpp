#include "HelpVideoHarness.h"
#include "onboarding/WebViewProcess.h"
#include "support/QuickTestSetup.h"

#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

// Runs the onboarding and help QML tests in a home of their own, with the help video's
// surroundings in the context property `helpVideo`. The web engine is readied before the
// application, as in the app.
class HelpQuickTestSetup : public QuickTestSetup {
    Q_OBJECT
protected:
    void applicationReady() override { helpVideo_ = std::make_unique<HelpVideoHarness>(); }
    void engineReady(QQmlContext& context) override
    {
        context.setContextProperty(QStringLiteral("helpVideo"), helpVideo_.get());
    }

private:
    std::unique_ptr<HelpVideoHarness> helpVideo_;
};

int main(int argc, char** argv)
{
    prepareWebViews();
    QTEST_SET_MAIN_SOURCE_PATH
    HelpQuickTestSetup setup;
    return quick_test_main_with_setup(argc, argv, "tunevale", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "HelpQuickTestMain.moc"
