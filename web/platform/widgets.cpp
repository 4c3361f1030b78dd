// The panel, the label, the button and the timer of the browser's platform layer.
#include <emscripten/emscripten.h>

#include <map>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/dom.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/timer.h"

using namespace platform_detail;

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, "div"), captionElement_(sf_create("span", Element())) {
    sf_attr(Element(), "role", "group");
    sf_attr(Element(), "class", "panel");
    sf_attr(captionElement_, "class", "caption");
    sf_attr(captionElement_, "aria-hidden", "true");  // beneath the controls, seen by nobody
}

void TPanel::SetCaption(std::string_view caption) {
    caption_ = caption;
    sf_text(captionElement_, caption_.c_str());
}

TLabel::TLabel(TWinControl* parent) : TControl(parent, "label") {}

void TLabel::Place() {
    // AutoSize: the caption's own width and height from Left and Top.
    sf_style(Element(), "left", Px(Left()).c_str());
    sf_style(Element(), "top", Px(Top()).c_str());
}

void TLabel::SetCaption(std::string_view caption) {
    caption_ = caption;
    sf_text(Element(), caption_.c_str());
}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control != nullptr) {
        // The spin edit gives its input an id of this form: for element 12 both sides say "c12".
        // FocusElement is asked because the spin edit's own element is a div, which a label cannot
        // point to.
        sf_attr(Element(), "for", ("c" + std::to_string(control->FocusElement())).c_str());
    } else {
        sf_attr(Element(), "for", nullptr);
    }
}

TButton::TButton(TWinControl* parent) : TWinControl(parent, "button") {
    sf_attr(Element(), "type", "button");
    sf_listen(Element(), kClick);
}

void TButton::SetCaption(std::string_view caption) {
    caption_ = caption;
    sf_text(Element(), caption_.c_str());
}

// A click made by the program, as main does for the start option. The focus moves before OnClick
// runs, so that a spin edit being left can clamp its text before the handler reads it.
void TButton::Click() {
    if (!Enabled()) {
        return;
    }
    SetFocus();
    if (OnClick) {
        OnClick();
    }
}

void TButton::HandleEvent(int, int kind) {
    // The page's click has moved the focus already, and the spin edit left has clamped.
    if (kind == kClick && Enabled() && OnClick) {
        OnClick();
    }
}

namespace {

std::map<int, TTimer*>& Timers() {
    static std::map<int, TTimer*> timers;
    return timers;
}

}  // namespace

// The page calls this with the number given to sf_timer_start. Looking the number up, rather than
// passing a pointer, lets a call for a destroyed timer end here without effect.
extern "C" EMSCRIPTEN_KEEPALIVE void sf_timer(int id) {
    const auto found = Timers().find(id);
    if (found != Timers().end()) {
        found->second->Fire();
    }
}

// A new timer runs at once, at the default 1000 ms; an owner that wants it still has to switch it
// off. Numbers are never reused, so a late call cannot reach a newer timer.
TTimer::TTimer(TControl*) {
    static int next = 0;
    id_ = next++;
    Timers()[id_] = this;
    sf_timer_start(id_, interval_);
}

TTimer::~TTimer() {
    sf_timer_stop(id_);
    Timers().erase(id_);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled) {
        sf_timer_start(id_, interval_);
    } else {
        sf_timer_stop(id_);
    }
}

// On a stopped timer the interval is only stored, and SetEnabled passes it on at the next start.
void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) {
        return;
    }
    interval_ = milliseconds;
    if (enabled_) {
        sf_timer_stop(id_);
        sf_timer_start(id_, interval_);
    }
}

void TTimer::Fire() {
    // A call that arrives after the timer was switched off runs no handler.
    if (enabled_) {
        Application.CallHandler(OnTimer);
    }
}
