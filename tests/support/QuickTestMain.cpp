#include "support/QuickTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(TunevalePlugin)

// Runs a folder's QML tests against the Tunevale module, in a home of their own.
QUICK_TEST_MAIN_WITH_SETUP(tunevale, QuickTestSetup)
