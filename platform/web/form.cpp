#include "platform/form.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <map>

#include "platform/web/control_part.h"
#include "platform/web/dom.h"

using platform_detail::Px;

namespace {

// The page's one window: the root element, at the client size, with the page's title.
struct FormPart final : platform_backend::ControlPart {
    explicit FormPart(TControl& form) : ControlPart(form, nullptr, "main") {}

    std::string caption;
    int minWidth = 0, minHeight = 0;
};

FormPart& FormPartOf(const TControl& form) {
    return platform_backend::Part<FormPart>(form);
}

}  // namespace

namespace {

std::map<int, TForm*>& Forms() {
    static std::map<int, TForm*> forms;
    return forms;
}

}  // namespace

// A key that no control took (sf_listen_keys): whether the form had a handler for it.
extern "C" EMSCRIPTEN_KEEPALIVE int sf_key(int element, int code) {
    const auto found = Forms().find(element);
    if (found == Forms().end() || !found->second->OnKeyPress) {
        return 0;
    }
    TForm* form = found->second;
    const char key = static_cast<char>(code);
    RunHandler([form, key] { form->OnKeyPress(key); });
    return 1;
}

void platform_web::ShowForm(const TControl& form) {
    const int element = platform_web::ElementOf(form);
    sf_style(element, "visibility", "visible");
    // Only a visible element takes the focus.
    sf_focus_first(element);
}

std::string platform_web::FormCaption(const TControl& form) {
    return FormPartOf(form).caption;
}

TForm::TForm() : TWinControl(nullptr, platform_backend::ControlPartPtr(new FormPart(*this))) {
    SetAccessibleRole(TAccessibleRole::Window);
    Forms()[platform_web::ElementOf(*this)] = this;
    sf_listen_keys(platform_web::ElementOf(*this));
}

TForm::~TForm() {
    Forms().erase(platform_web::ElementOf(*this));
}

void TForm::SetCaption(std::string_view caption) {
    FormPart& part = FormPartOf(*this);
    part.caption = caption;
    sf_title(part.caption.c_str());
}

std::string TForm::Caption() const {
    return FormPartOf(*this).caption;
}

void TForm::SetColor(TColor color) {
    // The face colour of dialogs is the browser's own, as the desktop takes its palette's.
    const std::string css = color == clBtnFace ? "ButtonFace" : [color] {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color & 0xFFu, (color >> 8) & 0xFFu,
                      (color >> 16) & 0xFFu);
        return std::string(hex);
    }();
    sf_style(platform_web::ElementOf(*this), "background-color", css.c_str());
}

void TForm::SetFont(const TFont& font) {
    // A negative height is the character height in pixels, as the desktop reads it.
    const int pixels = font.Height < 0 ? -font.Height : font.Height * 4 / 3;
    const std::string css = Px(pixels) + " \"" + font.Name + "\", sans-serif";
    sf_style(platform_web::ElementOf(*this), "font", css.c_str());
}

// A page has no place on the screen.
void TForm::SetPosition(int, int) {}

void TForm::SetClientSize(int width, int height) {
    SetBounds(0, 0, width, height);
    AlignControls();
}

// The page has its definition's size and keeps it: the minimum is kept, not used.
void TForm::SetMinClientSize(int width, int height) {
    FormPartOf(*this).minWidth = width;
    FormPartOf(*this).minHeight = height;
}

int TForm::MinClientWidth() const {
    return FormPartOf(*this).minWidth;
}
int TForm::MinClientHeight() const {
    return FormPartOf(*this).minHeight;
}

void TForm::Show() {
    platform_web::ShowForm(*this);
}

double TForm::ScaleFactor() const {
    return emscripten_get_device_pixel_ratio();
}

// The page stays as long as the browser shows it.
void TForm::Close() {}

TWinControl* TForm::ActiveControl() {
    for (TWinControl* stop : TabSequence()) {
        if (stop->Focused()) {
            return stop;
        }
    }
    return nullptr;
}
