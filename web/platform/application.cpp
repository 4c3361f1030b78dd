/*
 * Holds the page's forms and runs the handlers the page calls. A handler goes through CallHandler,
 * which hands what it throws to HandleException and then sends changed pixels to the page. Posted
 * handlers wait in a vector, known to the page by their index. One flag, set when an error box
 * opens and cleared when the page reports it closed, keeps a second box from opening.
 */
#include "platform/application.h"

#include <emscripten/emscripten.h>

#include "platform/dom.h"
#include "platform/exception_text.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/translation.h"
#include "web/page_text.h"

TApplication Application;

extern "C" EMSCRIPTEN_KEEPALIVE void sf_posted(int id) {
    Application.RunPosted(id);
}

extern "C" EMSCRIPTEN_KEEPALIVE void sf_error_closed() {
    Application.ErrorClosed();
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (mainForm_ == nullptr) {
        // The first form added stays the main one. The pointer survives growth of forms_, which
        // moves the owners and not the forms.
        mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
}

void TApplication::Run() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
    }
    TImage::FlushAll();
}

void TApplication::Post(TNotifyEvent handler) {
    posted_.push_back(std::move(handler));
    // The index is the id. Slots are emptied but not erased, so after handler 0 has run the next
    // is still 1.
    sf_post(static_cast<int>(posted_.size() - 1));
}

void TApplication::RunPosted(int id) {
    if (id >= 0 && static_cast<std::size_t>(id) < posted_.size()) {
        // Moved out before the call: a handler that posts again may make posted_ reallocate while
        // it runs.
        TNotifyEvent handler = std::move(posted_[static_cast<std::size_t>(id)]);
        posted_[static_cast<std::size_t>(id)] = nullptr;
        CallHandler(handler);
    }
}

std::string TApplication::Title() const {
    return mainForm_ != nullptr ? mainForm_->Caption() : std::string(page_text::kProgramName);
}

void TApplication::CallHandler(const TNotifyEvent& handler) noexcept {
    if (handler) {
        try {
            handler();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    // Also reached after an exception, so what was drawn before it still shows.
    TImage::FlushAll();
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
    try {
        if (OnException) {
            OnException(error);
        } else {
            ShowException(error);
        }
    } catch (...) {
        // The error box itself failed: nothing is left to tell it with.
    }
}

void TApplication::ShowException(const std::exception_ptr& error) {
    if (showingError_) {
        return;
    }
    showingError_ = true;
    sf_alert(Title().c_str(), ExceptionMessage(error).c_str(),
             Translate("ErrorBox", page_text::kOk).c_str());
}

std::string TApplication::ExceptionMessage(const std::exception_ptr& error) {
    // The program's own errors are translated by their text, as on the desktop; any other
    // stays as it is.
    const std::string text =
        platform_detail::ExceptionText(error).value_or(page_text::kUnknownError);
    return Translate("Error", text.c_str());
}
