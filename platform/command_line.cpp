#include "platform/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/qt_string.h"

namespace {

using platform_detail::ToQString;

// Qt's own options, which QGuiApplication and QApplication take out of the arguments they are
// given. Read before the application object exists, they would be unknown options; known here
// and hidden from the help, they reach Qt as before.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "name",          "style",
    "stylesheet",      "qmljsdebugger",
};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

TCommandLine::TCommandLine(std::string_view name, std::string_view version,
                           std::string_view description)
    : name_(name), version_(version), parser_(std::make_unique<QCommandLineParser>()) {
    parser_->setApplicationDescription(ToQString(description));
    // Qt's options are single words after one dash (-platform, not -p -l -a ...).
    parser_->setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_->addHelpOption();
    parser_->addOption(QCommandLineOption({"v", "version"}, "Displays version information."));
    for (const char* option : kQtOptionsWithValue) {
        QCommandLineOption qtOption(option, QString(), "value");
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_->addOption(qtOption);
    }
    for (const char* flag : kQtFlags) {
        QCommandLineOption qtFlag(flag);
        qtFlag.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_->addOption(qtFlag);
    }
}

TCommandLine::~TCommandLine() = default;

void TCommandLine::AddOption(std::string_view name, std::string_view valueName,
                             std::string_view description) {
    parser_->addOption(
        QCommandLineOption(ToQString(name), ToQString(description), ToQString(valueName)));
}

void TCommandLine::AddFlag(std::string_view name, std::string_view description) {
    parser_->addOption(QCommandLineOption(ToQString(name), ToQString(description)));
}

std::optional<int> TCommandLine::Parse(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(
            QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size())));
    }
    if (!parser_->parse(list)) {
        // Qt's own message, as QCommandLineParser::process prints it, but with the status of
        // a usage error.
        return UsageError(parser_->errorText().toStdString());
    }
    if (parser_->isSet("help") || parser_->isSet("help-all")) {
        ConnectConsole();
        std::fputs(HelpText().c_str(), stdout);
        if (parser_->isSet("help-all")) {
            // Lines of at most 79 columns, each indented by two. Appended piece by piece:
            // g++ 12 at -O3 warns falsely (-Wrestrict) about short strings built with +.
            std::string text = "\nQt's own options, passed on to Qt:\n ";
            std::size_t column = 1;
            const auto add = [&](std::string_view option, std::string_view value) {
                const std::size_t width = 2 + option.size() + value.size();
                if (column + width > 79) {
                    text.append("\n ");
                    column = 1;
                }
                text.append(" -").append(option).append(value);
                column += width;
            };
            for (const char* option : kQtOptionsWithValue) {
                add(option, " VALUE");
            }
            for (const char* flag : kQtFlags) {
                add(flag, "");
            }
            text.append("\n");
            std::fputs(text.c_str(), stdout);
        }
        return 0;
    }
    if (parser_->isSet("version")) {
        ConnectConsole();
        std::printf("%s %s\n", name_.c_str(), version_.c_str());
        return 0;
    }
    if (const QStringList rest = parser_->positionalArguments(); !rest.isEmpty()) {
        return UsageError("Unexpected argument '" + rest.first().toStdString() + "'.");
    }
    return std::nullopt;
}

bool TCommandLine::IsSet(std::string_view name) const {
    return parser_->isSet(ToQString(name));
}

std::string TCommandLine::Value(std::string_view name) const {
    return parser_->value(ToQString(name)).toStdString();
}

int TCommandLine::Report(std::string_view message, int status) const {
    ConnectConsole();
    std::fprintf(stderr, "%s: %.*s\n", name_.c_str(), static_cast<int>(message.size()),
                 message.data());
    return status;
}

std::string TCommandLine::HelpText() const {
    // Without an application object Qt cannot name the executable in the usage line.
    QString text = parser_->helpText();
    text.replace("<executable_name>", QString::fromStdString(name_));
    return text.toStdString();
}
