/*
 * Each TempHome sets its own TUNEVALE_HOME and preferences; innermost points at the newest and
 * each keeps the one it hid, so destruction in reverse order restores the outer defaults and
 * environment.
 */
#include "support/TempHome.h"

#include "platform/core/AppContainer.h"

namespace {
TempHome* innermost = nullptr;
} // namespace

TempHome::TempHome()
    : previous_(qgetenv("TUNEVALE_HOME"))
    , outer_(innermost)
{
    qputenv("TUNEVALE_HOME", dir_.path().toUtf8());
    defaults_.emplace(AppContainer::preferencesFilePath());
    UserDefaults::setStandard(&*defaults_);
    innermost = this;
}

TempHome::~TempHome()
{
    innermost = outer_;
    UserDefaults::setStandard(outer_ ? &*outer_->defaults_ : nullptr);
    // An unset and an empty variable both read as empty, and either way it ends up unset.
    if (previous_.isEmpty())
        qunsetenv("TUNEVALE_HOME");
    else
        qputenv("TUNEVALE_HOME", previous_);
}

QString TempHome::documents() const
{
    return AppContainer::documentsPath();
}
