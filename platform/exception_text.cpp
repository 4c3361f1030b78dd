/*
 * Rethrows a stored exception to read its message, as an exception_ptr cannot be inspected
 * directly.
 */
#include "platform/exception_text.h"

namespace platform_detail {

std::optional<std::string> ExceptionText(const std::exception_ptr& error) {
    // Rethrowing a null pointer would be undefined.
    if (!error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace platform_detail
