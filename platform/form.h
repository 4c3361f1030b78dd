#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/control.h"
#include "platform/font.h"
#include "platform/notify_event.h"

/// A top-level window (in the browser, the page's one window) that holds controls. Its OnCreate
/// fires once the window and all its controls exist: AfterConstruction fires it, which
/// TApplication::CreateForm and MakeForm call right after the derived class's constructor.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    /// Fired once, after the form and all its controls are built.
    TNotifyEvent OnCreate;

    /// Fires OnCreate and puts the keyboard focus on the first tab stop.
    void AfterConstruction();

    /// The window title.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    /// The background colour of the client area.
    void SetColor(TColor color);

    /// The font of the form and, unless they set their own, of its controls.
    void SetFont(const TFont& font);

    /// Places the window's outer frame, in screen pixels.
    void SetPosition(int left, int top);

    /// Sizes the client area, the part the controls fill, in pixels.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return Width(); }    ///< in pixels
    int ClientHeight() const { return Height(); }  ///< in pixels

    /// The smallest client area the window can be sized to, in pixels; the window manager
    /// gets it as the window's minimum size hint.
    void SetMinClientSize(int width, int height);
    int MinClientWidth() const;   ///< in pixels, 0 when there is no minimum
    int MinClientHeight() const;  ///< in pixels, 0 when there is no minimum

    /// Shows the window.
    void Show();

    /// Device pixels per pixel of the window's screen (1 on a plain screen), as the window is
    /// drawn.
    double ScaleFactor() const;

    /// Closes the window; closing the main form ends the message loop.
    void Close();

    /// The control that has the keyboard focus in this window, or nullptr.
    TWinControl* ActiveControl();

    /// Run for a key typed in the window that no control took, with the printable ASCII
    /// character it types ('.' for the full stop): a control that takes text (a spin edit)
    /// keeps every key it types, and a key with Ctrl, Alt or Meta stays the system's, the
    /// browser's and the screen reader's.
    std::function<void(char key)> OnKeyPress;
};

/// Creates a form of the given class outside the application's list (tests use it) and
/// fires its OnCreate.
template <typename Form>
std::unique_ptr<Form> MakeForm() {
    auto form = std::make_unique<Form>();
    form->AfterConstruction();
    return form;
}
