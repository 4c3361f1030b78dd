#pragma once
// Internal to the platform layer: the program's text as Qt's strings.

#include <QString>

#include <string_view>

namespace platform_detail {

/// The UTF-8 text of a view as a Qt string; the view need not end in a NUL.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace platform_detail
