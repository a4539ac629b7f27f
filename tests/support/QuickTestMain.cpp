#include "support/QuickTestSetup.h"

#include <QtQuickTest/quicktest.h>

// Runs a folder's QML tests against the app's QML modules, in a home of their own.
QUICK_TEST_MAIN_WITH_SETUP(tunevale, QuickTestSetup)
