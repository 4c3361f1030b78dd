#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/control.h"
#include "platform/notify_event.h"

class TForm;

namespace platform_backend {
struct ApplicationPart;  // the backend's application
}

/// Called with an exception that escaped an event handler, in place of the error box.
using TExceptionEvent = std::function<void(const std::exception_ptr& error)>;

/// The application object: the backend's application (Qt's, or the page), the forms it owns
/// and the message loop. The program has one, Application.
class TApplication {
public:
    TApplication();
    /// Destroys nothing on the desktop: what Finalize has not destroyed (the program ends
    /// through exit() from inside the message loop) is left to the end of the process, since
    /// Qt's own static objects are already gone when this one is destroyed.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    /// Creates the backend's application from the command line; call once, before any form
    /// exists. When the desktop's window system cannot start (no display, a refused
    /// connection), the program ends with Qt's message and status 1. The page needs none.
    void Initialize(int& argc, char** argv);

    /// Creates a form of the given class, owned by the application, sets `reference` to it
    /// and then fires its OnCreate. The first form created is the main form.
    template <typename Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        TForm* asForm = reference;
        AddForm(std::move(form), asForm);
        reference->AfterConstruction();
    }

    /// Shows the main form and runs the message loop until the main form is closed. The page's
    /// own event loop runs the handlers from then on: there it returns at once.
    void Run();

    /// Runs a handler once from the message loop, after the events already waiting (the main
    /// form's showing among them, when called before Run).
    void Post(TNotifyEvent handler);

    /// The icon of every window: the PNG files in the folder `folder` (a path, or a folder of
    /// resources built into the program, ":/name"), one for each size. Called after
    /// CreateForm, it is set once the main form has painted its first frame. The page's icon
    /// is its own.
    void SetIcon(std::string_view folder);

    /// The name of the program's desktop entry, without ".desktop": the Wayland app id, and
    /// what desktops match the windows to the entry with.
    static void SetDesktopFileName(std::string_view name);

    /// Destroys the forms, the last created first, and then the backend's application.
    void Finalize();

    /// The main form, or nullptr before the first CreateForm.
    TForm* MainForm() const { return mainForm_; }

    /// The title of the error box: the program's name.
    std::string Title() const;

    /// Runs an event handler. An exception that escapes it goes to HandleException and never
    /// to the backend; the program goes on. Then what the handler drew goes to the screen.
    void CallHandler(const TNotifyEvent& handler) noexcept;

    /// The default error handler: calls OnException when it is set, else ShowException.
    void HandleException(const std::exception_ptr& error) noexcept;

    /// Shows the error's message in a modal error box. While one box is open a further
    /// error is not shown in a second one: a failing timer would stack a box every tick.
    void ShowException(const std::exception_ptr& error);

    /// The message of an error: what() of a std::exception, else a fixed text, translated.
    static std::string ExceptionMessage(const std::exception_ptr& error);

    /// When set, receives every error in place of the error box (tests use it).
    TExceptionEvent OnException;

private:
    void AddForm(std::unique_ptr<TControl> form, TForm* asForm);
    /// The backend's part of CallHandler, after the handler.
    void HandlerDone() noexcept;
    /// Destroys the forms, the last created first.
    void DestroyForms();

    std::unique_ptr<platform_backend::ApplicationPart> part_;
    std::vector<std::unique_ptr<TControl>> forms_;
    TForm* mainForm_ = nullptr;
    TControl* mainControl_ = nullptr;  // the main form, as a control
};

/// The program's application object.
extern TApplication Application;
