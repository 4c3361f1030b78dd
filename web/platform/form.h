#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/control.h"
#include "platform/font.h"
#include "platform/notify_event.h"

/// The page's one window: the root element, at the client size, with the page's title. Its
/// OnCreate fires once the form and all its controls exist (AfterConstruction).
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    /// Fired once, after the form and all its controls are built.
    TNotifyEvent OnCreate;

    /// Orders the page by the tab order and fires OnCreate.
    void AfterConstruction();

    /// The page's title, and the name of its main landmark.
    void SetCaption(std::string_view caption);
    std::string Caption() const { return caption_; }

    /// The background of the client area: a system colour is the browser's own.
    void SetColor(TColor color);

    /// The font of the page's controls.
    void SetFont(const TFont& font);

    /// A page has no place on the screen: kept, not used.
    void SetPosition(int left, int top);

    /// Sizes the client area, in CSS pixels.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }

    /// The smallest client area; the page has its definition's size and keeps it.
    void SetMinClientSize(int width, int height);
    int MinClientWidth() const { return minWidth_; }
    int MinClientHeight() const { return minHeight_; }

    /// Shows the form, the focus on its first tab stop.
    void Show();
    void Close();

private:
    std::string caption_;
    int minWidth_ = 0, minHeight_ = 0;
};

template <typename Form>
std::unique_ptr<Form> MakeForm() {
    auto form = std::make_unique<Form>();
    form->AfterConstruction();
    return form;
}
