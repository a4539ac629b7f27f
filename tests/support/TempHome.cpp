#include "support/TempHome.h"

#include "platform/core/AppContainer.h"

TempHome::TempHome()
    : previous_(qgetenv("TUNEVALE_HOME"))
{
    qputenv("TUNEVALE_HOME", dir_.path().toUtf8());
}

TempHome::~TempHome()
{
    if (previous_.isEmpty())
        qunsetenv("TUNEVALE_HOME");
    else
        qputenv("TUNEVALE_HOME", previous_);
}

QString TempHome::documents() const
{
    return AppContainer::documentsPath();
}
