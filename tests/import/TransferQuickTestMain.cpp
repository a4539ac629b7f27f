#include "LibraryHarness.h"
#include "cloud/CloudHarness.h"
#include "support/QuickTestSetup.h"
#include "transfer/TransferHarness.h"

#include <QQmlContext>
#include <QtQuickTest/quicktest.h>

#include <memory>

// Runs the import screens' QML tests in a home of their own, on a library they fill through the
// context property `library`, with the transfer's surroundings in `transfer` and the cloud
// services' in `cloud`.
class TransferQuickTestSetup : public QuickTestSetup {
    Q_OBJECT
protected:
    void applicationReady() override
    {
        library_ = std::make_unique<LibraryHarness>();
        transfer_ = std::make_unique<TransferHarness>();
        cloud_ = std::make_unique<CloudHarness>();
    }
    void engineReady(QQmlContext& context) override
    {
        context.setContextProperty(QStringLiteral("library"), library_.get());
        context.setContextProperty(QStringLiteral("transfer"), transfer_.get());
        context.setContextProperty(QStringLiteral("cloud"), cloud_.get());
    }

private:
    std::unique_ptr<LibraryHarness> library_;
    std::unique_ptr<TransferHarness> transfer_;
    std::unique_ptr<CloudHarness> cloud_;
};

QUICK_TEST_MAIN_WITH_SETUP(tunevale, TransferQuickTestSetup)

#include "TransferQuickTestMain.moc"
