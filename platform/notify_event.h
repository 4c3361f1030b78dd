#pragma once

#include <functional>

/// An event handler of a control or a form: OnClick, OnTimer, OnCreate. An empty handler is
/// not called.
using TNotifyEvent = std::function<void()>;
