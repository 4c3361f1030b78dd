#include "platform/application.h"

#include <emscripten/emscripten.h>

#include "platform/translation.h"
#include "platform/web/control_part.h"
#include "platform/web/dom.h"
#include "platform/web/page_text.h"

// The page's own event loop runs the handlers: the application keeps only what is posted.
struct platform_backend::ApplicationPart {};

namespace {

// The handlers posted and not yet run, by the page's id.
std::vector<TNotifyEvent>& Posted() {
    static std::vector<TNotifyEvent> posted;
    return posted;
}

// Whether the error box is open.
bool showingError = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sf_posted(int id) {
    if (id >= 0 && static_cast<std::size_t>(id) < Posted().size()) {
        TNotifyEvent handler = std::move(Posted()[static_cast<std::size_t>(id)]);
        Posted()[static_cast<std::size_t>(id)] = nullptr;
        Application.CallHandler(handler);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void sf_error_closed() {
    showingError = false;
}

TApplication::TApplication() : part_(std::make_unique<platform_backend::ApplicationPart>()) {}

TApplication::~TApplication() = default;

// The page is its own application.
void TApplication::Initialize(int&, char**) {}

void TApplication::Run() {
    if (mainControl_ != nullptr) {
        platform_web::ShowForm(*mainControl_);
    }
    platform_web::FlushImages();
}

void TApplication::Post(TNotifyEvent handler) {
    Posted().push_back(std::move(handler));
    sf_post(static_cast<int>(Posted().size() - 1));
}

// The page's icon is the shell's.
void TApplication::SetIcon(std::string_view) {}

// A page has no desktop entry.
void TApplication::SetDesktopFileName(std::string_view) {}

void TApplication::Finalize() {
    DestroyForms();
}

std::string TApplication::Title() const {
    return mainControl_ != nullptr ? platform_web::FormCaption(*mainControl_)
                                   : std::string(page_text::kProgramName);
}

// What the handler drew goes to the page.
void TApplication::HandlerDone() noexcept {
    platform_web::FlushImages();
}

void TApplication::ShowException(const std::exception_ptr& error) {
    if (showingError) {
        return;
    }
    showingError = true;
    sf_alert(Title().c_str(), ExceptionMessage(error).c_str(),
             Translate("ErrorBox", page_text::kOk).c_str());
}
