#pragma once

#include <Qt>

#include <optional>

// The application's state as the platform reports it; tests pin it with setOverride.
namespace ApplicationState {
[[nodiscard]] Qt::ApplicationState current();
void setOverride(std::optional<Qt::ApplicationState> state);
} // namespace ApplicationState
