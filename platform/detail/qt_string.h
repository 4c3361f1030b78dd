#pragma once
// Where the command line's code finds the Qt backend's string helper.
#include "platform/qt/qt_string.h"
