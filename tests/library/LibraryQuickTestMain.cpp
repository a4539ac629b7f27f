#include "LibraryHarness.h"
#include "support/QuickTestSetup.h"

#include <QQmlContext>
#include <QtQuickTest/quicktest.h>

#include <memory>

// Runs the library screens' QML tests in a home of their own, on a library they fill through
// the context property `library`.
class LibraryQuickTestSetup : public QuickTestSetup {
    Q_OBJECT
protected:
    void applicationReady() override { harness_ = std::make_unique<LibraryHarness>(); }
    void engineReady(QQmlContext& context) override
    {
        context.setContextProperty(QStringLiteral("library"), harness_.get());
    }

private:
    std::unique_ptr<LibraryHarness> harness_;
};

QUICK_TEST_MAIN_WITH_SETUP(tunevale, LibraryQuickTestSetup)

#include "LibraryQuickTestMain.moc"
