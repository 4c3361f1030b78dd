#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/notify_event.h"

class TForm;

using TExceptionEvent = std::function<void(const std::exception_ptr& error)>;

/// The application object of the page: the forms it owns and the handlers the page calls.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    template <typename Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AddForm(std::move(form));
        reference->AfterConstruction();
    }

    /// Shows the main form. The page's own event loop runs the handlers from then on.
    void Run();

    /// Runs a handler once from the page's event loop, after what is waiting.
    void Post(TNotifyEvent handler);

    TForm* MainForm() const { return mainForm_; }

    /// The title of the error box: the program's name.
    std::string Title() const;

    /// Runs an event handler; an exception that escapes it goes to HandleException, and the
    /// page goes on. Then the changed pixels go to the page.
    void CallHandler(const TNotifyEvent& handler) noexcept;

    void HandleException(const std::exception_ptr& error) noexcept;

    /// Shows the error's message in a modal <dialog>. While one is open a further error is not
    /// shown in a second one: a failing timer would stack one every tick.
    void ShowException(const std::exception_ptr& error);

    static std::string ExceptionMessage(const std::exception_ptr& error);

    TExceptionEvent OnException;

    /// From the page: a posted handler is due, the error box was closed.
    void RunPosted(int id);
    void ErrorClosed() { showingError_ = false; }

private:
    void AddForm(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<TNotifyEvent> posted_;
    TForm* mainForm_ = nullptr;
    bool showingError_ = false;
};

extern TApplication Application;
