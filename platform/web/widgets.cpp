// The panel, the label, the button and the timer of the browser backend.
#include <emscripten/emscripten.h>

#include <map>

#include "platform/button.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/timer.h"
#include "platform/web/control_part.h"
#include "platform/web/dom.h"

using namespace platform_detail;

namespace {

// A caption in an element of its own: the panel's, the label's, the button's.
struct CaptionPart : platform_backend::ControlPart {
    CaptionPart(TControl& control, TWinControl* parent, const char* tag)
        : ControlPart(control, parent, tag) {}

    std::string caption;
};

// A raised panel; its caption beneath the controls, seen by nobody.
struct PanelPart final : CaptionPart {
    PanelPart(TControl& panel, TWinControl* parent)
        : CaptionPart(panel, parent, "div"), captionElement(sf_create("span", element)) {
        sf_attr(element, "class", "panel");
        sf_attr(captionElement, "class", "caption");
        sf_attr(captionElement, "aria-hidden", "true");
    }

    int captionElement;
};

// A <label> for its focus control, so that a screen reader names the control by it and a
// click on it focuses the control.
struct LabelPart final : CaptionPart {
    LabelPart(TLabel& label, TWinControl* parent) : CaptionPart(label, parent, "label") {}

    // AutoSize: the caption's own width and height from Left and Top.
    void Place() override {
        sf_style(element, "left", Px(left).c_str());
        sf_style(element, "top", Px(top).c_str());
    }

    TWinControl* Labels() const override { return static_cast<TLabel&>(owner).FocusControl(); }
};

// A <button>: the page's click has moved the focus already, and the spin edit left has
// clamped.
struct ButtonPart final : CaptionPart {
    ButtonPart(TButton& button, TWinControl* parent) : CaptionPart(button, parent, "button") {
        sf_attr(element, "type", "button");
        sf_listen(element, kClick);
    }

    bool TabStop() const override { return true; }

    void HandleEvent(int, int kind) override {
        auto& button = static_cast<TButton&>(owner);
        if (kind == kClick && button.Enabled() && button.OnClick) {
            button.OnClick();
        }
    }
};

CaptionPart& CaptionOf(const TControl& control) {
    return static_cast<CaptionPart&>(control.Part());
}

}  // namespace

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, platform_backend::ControlPartPtr(new PanelPart(*this, parent))) {
    SetAccessibleRole(TAccessibleRole::Grouping);
}

void TPanel::SetCaption(std::string_view caption) {
    auto& part = static_cast<PanelPart&>(Part());
    part.caption = caption;
    sf_text(part.captionElement, part.caption.c_str());
}

std::string TPanel::Caption() const {
    return CaptionOf(*this).caption;
}

// The page's panels have the desktop's bevel of one pixel.
int TPanel::BevelWidth() const {
    return 1;
}

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, platform_backend::ControlPartPtr(new LabelPart(*this, parent))) {}

void TLabel::SetCaption(std::string_view caption) {
    CaptionPart& part = CaptionOf(*this);
    part.caption = caption;
    sf_text(part.element, part.caption.c_str());
}

std::string TLabel::Caption() const {
    return CaptionOf(*this).caption;
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control != nullptr) {
        sf_attr(Part().element, "for",
                ("c" + std::to_string(control->Part().FocusElement())).c_str());
    } else {
        sf_attr(Part().element, "for", nullptr);
    }
}

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, platform_backend::ControlPartPtr(new ButtonPart(*this, parent))) {}

void TButton::SetCaption(std::string_view caption) {
    CaptionPart& part = CaptionOf(*this);
    part.caption = caption;
    sf_text(part.element, part.caption.c_str());
}

std::string TButton::Caption() const {
    return CaptionOf(*this).caption;
}

void TButton::Click() {
    if (!Enabled()) {
        return;
    }
    SetFocus();
    if (OnClick) {
        OnClick();
    }
}

// A timer of the page's setInterval, which keeps its rhythm.
struct TTimer::Impl {
    int id;
    int interval = 1000;
    bool enabled = false;
};

namespace {

std::map<int, TTimer*>& Timers() {
    static std::map<int, TTimer*> timers;
    return timers;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sf_timer(int id) {
    const auto found = Timers().find(id);
    if (found != Timers().end() && found->second->Enabled()) {
        RunHandler(found->second->OnTimer);
    }
}

TTimer::TTimer(TControl*) : impl_(std::make_unique<Impl>()) {
    static int next = 0;
    impl_->id = next++;
    Timers()[impl_->id] = this;
}

TTimer::~TTimer() {
    sf_timer_stop(impl_->id);
    Timers().erase(impl_->id);
}

void TTimer::Start() {
    impl_->enabled = true;
    sf_timer_start(impl_->id, impl_->interval);
}

void TTimer::Stop() {
    impl_->enabled = false;
    sf_timer_stop(impl_->id);
}

bool TTimer::Enabled() const {
    return impl_->enabled;
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == impl_->interval) {
        return;
    }
    impl_->interval = milliseconds;
    if (impl_->enabled) {
        Stop();
        Start();
    }
}

int TTimer::Interval() const {
    return impl_->interval;
}
