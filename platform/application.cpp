// What every backend's application object shares: the forms it owns and the way every event
// handler runs.
#include "platform/application.h"

#include <optional>

#include "platform/exception_text.h"
#include "platform/translation.h"

TApplication Application;

void RunHandler(const TNotifyEvent& handler) noexcept {
    Application.CallHandler(handler);
}

void TApplication::AddForm(std::unique_ptr<TControl> form, TForm* asForm) {
    if (mainForm_ == nullptr) {
        mainForm_ = asForm;
        mainControl_ = form.get();
    }
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    mainForm_ = nullptr;
    mainControl_ = nullptr;
}

void TApplication::CallHandler(const TNotifyEvent& handler) noexcept {
    if (handler) {
        try {
            handler();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    HandlerDone();
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
    try {
        if (OnException) {
            OnException(error);
        } else {
            ShowException(error);
        }
    } catch (...) {
        // The error handler itself failed; there is nobody left to tell, and the backend
        // must not see it.
    }
}

std::string TApplication::ExceptionMessage(const std::exception_ptr& error) {
    if (const std::optional<std::string> text = platform_detail::ExceptionText(error)) {
        // The program's own errors are translated by their text; any other stays as it is.
        return Translate("Error", text->c_str());
    }
    return Translate("Error", "Unknown exception");
}
