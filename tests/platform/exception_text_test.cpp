/*
 * Runs a table of exception pointers through platform_detail::ExceptionText and compares each
 * result with an optional string, covering standard exceptions, thrown values of other types and a
 * null pointer.
 */
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/exception_text.h"

namespace {

// An error of the program's own kind: its message is its own what(), not std::exception's.
struct FieldError : std::exception {
    const char* what() const noexcept override { return "field too small"; }
};

}  // namespace

TEST(ExceptionText, IsTheMessageOfAStandardExceptionAndNothingElse) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        // Holds nullopt where there is no message to give: the thrown value does not derive from
        // std::exception, or the pointer is null. An empty string is a different result, that of a
        // standard exception whose what() is empty.
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"a standard error", std::make_exception_ptr(std::out_of_range("index 3")), "index 3"},
        {"a class of its own", std::make_exception_ptr(FieldError()), "field too small"},
        {"an empty message", std::make_exception_ptr(std::runtime_error("")), ""},
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), std::bad_alloc().what()},
        {"a thrown string", std::make_exception_ptr(std::string("text")), std::nullopt},
        {"a thrown int", std::make_exception_ptr(42), std::nullopt},
        {"no exception", std::exception_ptr(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform_detail::ExceptionText(c.error), c.text) << c.name;
    }
}
