#pragma once

#include <functional>

/// An event handler of a control or a form: OnClick, OnTimer, OnCreate. An empty handler is
/// not called.
using TNotifyEvent = std::function<void()>;

/// Runs an event handler as the application runs every one: an exception that escapes it
/// goes to the application's error handler, never to the backend.
void RunHandler(const TNotifyEvent& handler) noexcept;
