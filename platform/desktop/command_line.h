#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_backend {
struct CommandLinePart;  // the backend's parser
}

/// The program's command line, read by Qt's conventions (QCommandLineParser) before the
/// application object exists, so that --help, --version and a wrong option need no display.
/// Besides the options added here it knows --help (-h), --version (-v) and, hidden from the
/// help, Qt's own options (-platform, -display, -style, ...), which it leaves to Qt.
class TCommandLine {
public:
    /// `name` and `version` are what --version prints and what messages start with;
    /// `description` is the first line of --help.
    TCommandLine(std::string_view name, std::string_view version, std::string_view description);
    ~TCommandLine();
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    /// An option that takes a value, shown in --help as `--name valueName`.
    void AddOption(std::string_view name, std::string_view valueName, std::string_view description);
    /// An option without a value.
    void AddFlag(std::string_view name, std::string_view description);

    /// Reads the arguments (argv[0] is the program). Returns the status to exit with when
    /// the program ends here: 0 after printing the help or the version on standard output
    /// (1 when that output could not be written), 2 after printing what is wrong (an unknown
    /// option, a missing value, an argument that is no option, a file for Qt's -stylesheet or
    /// -qwindowicon that is not a regular one of at most 1 MiB) on standard error. Returns nothing
    /// when the program goes on. Until it returns, no application object may be created: Qt's
    /// texts come through a stand-in one.
    std::optional<int> Parse(const std::vector<std::string>& arguments);

    /// Whether the option was given.
    bool IsSet(std::string_view name) const;
    /// How often the option was given.
    std::size_t Count(std::string_view name) const;
    /// The option's value, the last one when it was given more than once; empty if unset.
    std::string Value(std::string_view name) const;

    /// The window system Qt was told to use with -platform, empty when none was named.
    std::string Platform() const { return Value("platform"); }
    /// The X display Qt was told to use with -display, empty when none was named.
    std::string Display() const { return Value("display"); }

    /// Prints "name: message" on standard error and returns `status`. Control characters
    /// in the message are shown escaped; a part that repeats input should be EchoText'ed.
    int Report(std::string_view message, int status) const;
    /// Prints "name: message" on standard error and returns 2, the status of a usage error.
    int UsageError(std::string_view message) const { return Report(message, 2); }

    /// The full help text, as --help prints it.
    std::string HelpText() const;

private:
    std::optional<int> ParseArguments(const std::vector<std::string>& arguments);

    // 0 when standard output took all that was printed, else 1 after saying why.
    int Written() const;

    std::string name_;
    std::string version_;
    // The backend's parser, and its own texts in the program's language from the
    // constructor to the end of Parse.
    std::unique_ptr<platform_backend::CommandLinePart> part_;
};
