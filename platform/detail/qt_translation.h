#pragma once
// Where the command line's code finds the Qt backend's translation helper.
#include "platform/qt/qt_translation.h"
