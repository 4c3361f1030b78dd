#include "platform/form.h"

#include <cstdio>

#include "platform/dom.h"

using platform_detail::Px;

TForm::TForm() : TWinControl(nullptr, "main") {}

TForm::~TForm() = default;

void TForm::AfterConstruction() {
    UpdateTabOrder();
    if (OnCreate) {
        OnCreate();
    }
}

void TForm::SetCaption(std::string_view caption) {
    caption_ = caption;
    sf_title(caption_.c_str());
}

void TForm::SetColor(TColor color) {
    // The face colour of dialogs is the browser's own, as the desktop takes its palette's.
    const std::string css = color == clBtnFace ? "ButtonFace" : [color] {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color & 0xFFu, (color >> 8) & 0xFFu,
                      (color >> 16) & 0xFFu);
        return std::string(hex);
    }();
    sf_style(Element(), "background-color", css.c_str());
}

void TForm::SetFont(const TFont& font) {
    // A negative height is the character height in pixels, as the desktop reads it.
    const int pixels = font.Height < 0 ? -font.Height : font.Height * 4 / 3;
    const std::string css = Px(pixels) + " \"" + font.Name + "\", sans-serif";
    sf_style(Element(), "font", css.c_str());
}

void TForm::SetPosition(int, int) {}

void TForm::SetClientSize(int width, int height) {
    SetBounds(0, 0, width, height);
}

void TForm::SetMinClientSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
}

void TForm::Show() {
    sf_style(Element(), "visibility", "visible");
    // Only a visible element takes the focus.
    sf_focus_first(Element());
}

void TForm::Close() {}
