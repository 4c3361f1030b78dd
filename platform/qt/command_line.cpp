#include "platform/desktop/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/desktop/console.h"
#include "platform/echo_text.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/qt_translation.h"
#include "platform/translation.h"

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

// Qt's own text for --version, looked up in Qt's translations (QCommandLineParser's
// addVersionOption would also take over --version's output, which this class prints itself).
// Out of the call, so that lupdate leaves it to Qt's catalogue.
constexpr const char* kVersionHelp = "Displays version information.";

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // The lead byte gives the length and the second byte's range (no overlong form, no
    // surrogate, nothing beyond U+10FFFF).
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// An argument as Qt's string, losing no byte. Where the system's own encoding takes it back
// to the same bytes, as that; else read as UTF-8 with each byte that is not UTF-8 kept as a
// lone low surrogate U+DC80..U+DCFF (as Python's surrogateescape does), which ToBytes turns
// back into that byte: a file name of Latin-1 bytes stays that name.
QString FromArgument(const std::string& argument) {
    const auto size = static_cast<qsizetype>(argument.size());
    QString text = QString::fromLocal8Bit(argument.data(), size);
    if (text.toLocal8Bit() == QByteArray(argument.data(), size)) {
        return text;
    }
    text.clear();
    for (std::size_t i = 0; i < argument.size();) {
        const std::size_t length = Utf8SequenceLength(std::string_view(argument).substr(i));
        if (length == 0) {
            text.append(
                QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(argument[i]))));
            ++i;
        } else {
            text.append(QString::fromUtf8(argument.data() + i, static_cast<qsizetype>(length)));
            i += length;
        }
    }
    return text;
}

// A string from Qt as the bytes it came from: UTF-8, and each kept byte as itself.
std::string ToBytes(const QString& text) {
    std::string bytes;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0xDC80 && unit <= 0xDCFF &&
            (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()))) {
            bytes.push_back(static_cast<char>(unit - 0xDC00));
            continue;
        }
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            length = 2;
        }
        bytes.append(text.mid(i, length).toStdString());
        i += length - 1;
    }
    return bytes;
}

// Qt's options that name a file Qt reads whole, at its start: a style sheet, a window icon.
constexpr const char* kQtFileOptions[] = {"stylesheet", "qwindowicon"};
// The largest such file taken: far more than any style sheet or icon, and read in a blink.
constexpr std::uintmax_t kLargestQtFile = 1024 * 1024;

// What is wrong with `path`, given to Qt's option -`option`, as a file for Qt to read; nothing
// when it is a regular file of at most kLargestQtFile bytes. Looked at with stat, which opens
// nothing: Qt's own read has no bound (/dev/zero grows it by gigabytes a second) and hangs on a
// FIFO without a writer.
std::optional<std::string> QtFileProblem(std::string_view option, const QString& path) {
    std::error_code error;
#ifdef _WIN32
    const std::filesystem::path file(path.toStdU16String());
#else
    const std::filesystem::path file(ToBytes(path));  // the name's own bytes, none lost
#endif
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Appended, not built with +: g++ 12 at -O3 warns falsely (-Wrestrict) about the latter.
    std::string named = "-";
    named.append(option);
    const std::string shown = EchoText(ToBytes(path));
    if (status.type() == std::filesystem::file_type::not_found) {
        return Substitute(Translate("CommandLine", "%1: \"%2\" does not exist"), {named, shown});
    }
    if (error) {
        return Substitute(Translate("CommandLine", "%1: \"%2\" cannot be read (%3)"),
                          {named, shown, error.message()});
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return Substitute(Translate("CommandLine", "%1: \"%2\" is not a regular file"),
                          {named, shown});
    }
    if (const std::uintmax_t size = std::filesystem::file_size(file, error);
        !error && size > kLargestQtFile) {
        return Substitute(Translate("CommandLine", "%1: \"%2\" is larger than 1 MiB"),
                          {named, shown});
    }
    return std::nullopt;
}

// Qt's sentences for unknown options, looked up in Qt's translations as errorText words them.
constexpr const char* kUnknownOption = "Unknown option '%1'.";
constexpr const char* kUnknownOptions = "Unknown options: %1.";
// How many unknown options the message names before it counts the rest.
constexpr qsizetype kNamedUnknownOptions = 5;

// What the parser has to say about a command line it refused, in Qt's words and with what was
// typed made safe to show. A list of unknown options names the first few and counts the rest:
// 100,000 of them would be one line of half a megabyte.
std::string ParseErrorMessage(const QCommandLineParser& parser) {
    const QString error = parser.errorText();
    const QStringList unknown = parser.unknownOptionNames();
    const char* sentence = unknown.size() == 1 ? kUnknownOption : kUnknownOptions;
    if (unknown.isEmpty() || error != QCoreApplication::translate("QCommandLineParser", sentence)
                                          .arg(unknown.join(QStringLiteral(", ")))) {
        // Another error (a missing value): Qt's own message, the names it repeats made safe.
        std::string message = ToBytes(error);
        for (const QString& name : unknown) {
            const std::string typed = ToBytes(name);
            if (const std::size_t at = message.find(typed); at != std::string::npos) {
                message.replace(at, typed.size(), EchoText(typed));
            }
        }
        return message;
    }
    std::string list;
    for (qsizetype i = 0; i < std::min(unknown.size(), kNamedUnknownOptions); ++i) {
        list.append(i == 0 ? "" : ", ").append(EchoText(ToBytes(unknown[i])));
    }
    if (unknown.size() > kNamedUnknownOptions) {
        list = Substitute(Translate("CommandLine", "%1 and %2 more"),
                          {list, LocaleInteger(unknown.size() - kNamedUnknownOptions)});
    }
    return QCoreApplication::translate("QCommandLineParser", sentence)
        .arg(ToQString(list))
        .toStdString();
}

}  // namespace

struct platform_backend::CommandLinePart {
    // Qt's own texts in the program's language, until Parse ends: made first.
    std::unique_ptr<platform_detail::TQtTranslationScope> qtTexts =
        std::make_unique<platform_detail::TQtTranslationScope>();
    QCommandLineParser parser;
};

TCommandLine::TCommandLine(std::string_view name, std::string_view version,
                           std::string_view description)
    : name_(name), version_(version), part_(std::make_unique<platform_backend::CommandLinePart>()) {
    part_->parser.setApplicationDescription(ToQString(description));
    // Qt's options are single words after one dash (-platform, not -p -l -a ...).
    part_->parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    part_->parser.addHelpOption();
    part_->parser.addOption(QCommandLineOption(
        {"v", "version"}, QCoreApplication::translate("QCommandLineParser", kVersionHelp)));
    for (const char* option : kQtOptionsWithValue) {
        QCommandLineOption qtOption(option, QString(), "value");
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        part_->parser.addOption(qtOption);
    }
    for (const char* flag : kQtFlags) {
        QCommandLineOption qtFlag(flag);
        qtFlag.setFlags(QCommandLineOption::HiddenFromHelp);
        part_->parser.addOption(qtFlag);
    }
}

TCommandLine::~TCommandLine() = default;

void TCommandLine::AddOption(std::string_view name, std::string_view valueName,
                             std::string_view description) {
    part_->parser.addOption(
        QCommandLineOption(ToQString(name), ToQString(description), ToQString(valueName)));
}

void TCommandLine::AddFlag(std::string_view name, std::string_view description) {
    part_->parser.addOption(QCommandLineOption(ToQString(name), ToQString(description)));
}

std::optional<int> TCommandLine::Parse(const std::vector<std::string>& arguments) {
    const std::optional<int> status = ParseArguments(arguments);
    part_->qtTexts.reset();  // the program's application object may come now
    return status;
}

std::optional<int> TCommandLine::ParseArguments(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(FromArgument(argument));
    }
    if (!part_->parser.parse(list)) {
        // Qt's own message, as QCommandLineParser::process prints it, but with the status of
        // a usage error.
        return UsageError(ParseErrorMessage(part_->parser));
    }
    if (part_->parser.isSet("help") || part_->parser.isSet("help-all")) {
        ConnectConsole();
        std::fputs(HelpText().c_str(), stdout);
        if (part_->parser.isSet("help-all")) {
            // Lines of at most 79 columns, each indented by two. Appended piece by piece:
            // g++ 12 at -O3 warns falsely (-Wrestrict) about short strings built with +.
            std::string text = "\n";
            text.append(Translate("CommandLine", "Qt's own options, passed on to Qt:"))
                .append("\n ");
            const std::string value = Translate("CommandLine", "VALUE");
            std::size_t column = 1;
            const auto add = [&](std::string_view option, bool withValue) {
                const std::size_t width =
                    2 + option.size() + (withValue ? 1 + value.size() : std::size_t{0});
                if (column + width > 79) {
                    text.append("\n ");
                    column = 1;
                }
                text.append(" -").append(option);
                if (withValue) {
                    text.append(" ").append(value);
                }
                column += width;
            };
            for (const char* option : kQtOptionsWithValue) {
                add(option, true);
            }
            for (const char* flag : kQtFlags) {
                add(flag, false);
            }
            text.append("\n");
            std::fputs(text.c_str(), stdout);
        }
        return Written();
    }
    if (part_->parser.isSet("version")) {
        ConnectConsole();
        std::printf("%s %s\n", name_.c_str(), version_.c_str());
        return Written();
    }
    if (const QStringList rest = part_->parser.positionalArguments(); !rest.isEmpty()) {
        return UsageError(Substitute(Translate("CommandLine", "Unexpected argument '%1'."),
                                     {EchoText(ToBytes(rest.first()))}));
    }
    for (const char* option : kQtFileOptions) {
        for (const QString& path : part_->parser.values(option)) {
            if (const auto problem = QtFileProblem(option, path)) {
                return UsageError(*problem);
            }
        }
    }
    return std::nullopt;
}

bool TCommandLine::IsSet(std::string_view name) const {
    return part_->parser.isSet(ToQString(name));
}

std::size_t TCommandLine::Count(std::string_view name) const {
    return static_cast<std::size_t>(part_->parser.values(ToQString(name)).size());
}

std::string TCommandLine::Value(std::string_view name) const {
    return ToBytes(part_->parser.value(ToQString(name)));
}

int TCommandLine::Report(std::string_view message, int status) const {
    ConnectConsole();
    // The parts that repeat input are cut where they are made; no control character of the
    // whole reaches the terminal.
    const std::string line = EscapeControls(message);
    std::fprintf(stderr, "%s: %s\n", name_.c_str(), line.c_str());
    return status;
}

int TCommandLine::Written() const {
    // As GNU tools do: output that did not arrive (a full disk, a closed standard output)
    // is a failure, told where that still works.
    const bool failed = std::ferror(stdout) != 0;
    if (std::fflush(stdout) != 0 || failed) {
        const int error = errno;
        const std::string cause =
            failed && error == 0 ? Translate("CommandLine", "output failed") : std::strerror(error);
        std::fprintf(stderr, "%s: %s\n", name_.c_str(),
                     Substitute(Translate("CommandLine", "write error: %1"), {cause}).c_str());
        return 1;
    }
    return 0;
}

std::string TCommandLine::HelpText() const {
    const platform_detail::TQtTranslationScope qtTexts;  // "Usage:", "Options:"
    // Without an application object Qt cannot name the executable in the usage line.
    QString text = part_->parser.helpText();
    text.replace("<executable_name>", QString::fromStdString(name_));
    return text.toStdString();
}
