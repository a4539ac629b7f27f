/*
 * Returns the pinned state while one is set; setOverride(std::nullopt) goes back to the platform's
 * state.
 */
#include "platform/core/ApplicationState.h"

#include <QGuiApplication>

namespace {
std::optional<Qt::ApplicationState> pinned;
}

Qt::ApplicationState ApplicationState::current()
{
    return pinned.value_or(QGuiApplication::applicationState());
}

void ApplicationState::setOverride(std::optional<Qt::ApplicationState> state)
{
    pinned = state;
}
