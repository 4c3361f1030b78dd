/*
 * Sends Qt's messages through FollowRules, which holds them during the start and afterwards passes
 * them, escaped, to the handler that was installed before. InstallQtMessageRules has to run first,
 * as it creates the list and saves that handler; EndQtStart then releases the list in order. A
 * fatal message during the start ends the process instead, and the held ones only serve to word
 * its line.
 */
#include "platform/qt/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/start_failure.h"
#include "platform/echo_text.h"
#include "platform/qt/qt_string.h"

namespace platform_detail {
namespace {

QtMessageHandler qtHandler = nullptr;  // Qt's own, which writes where Qt writes
std::string programName;
bool starting = false;

// A message held until the start is over. The context's strings are the callers' literals,
// alive for good.
struct THeld {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString message;
};
std::vector<THeld>* held = nullptr;  // while starting

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    qtHandler(type, context, ToQString(EscapeControls(message.toStdString())));
}

void FollowRules(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!starting) {
        PassOn(type, context, message);
        return;
    }
    if (type != QtFatalMsg) {
        held->push_back(
            {type, context.file, context.line, context.function, context.category, message});
        return;
    }
    std::vector<std::string> earlier;
    for (const THeld& before : *held) {
        earlier.push_back(before.message.toStdString());
    }
    const std::string line = StartFailureLine(earlier, message.toStdString());
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), EscapeControls(line).c_str());
    std::fflush(stderr);
    // `starting` is still true here, so a message Qt prints during exit is held too, and not
    // shown.
    std::exit(1);
}

}  // namespace

void InstallQtMessageRules(const char* argv0) {
    std::string name = argv0 != nullptr ? argv0 : "";
    // Without a separator find_last_of gives npos, and npos + 1 is 0: the whole name stays.
    // "C:\bin\app.exe" becomes "app.exe", then "app".
    name = name.substr(name.find_last_of("/\\") + 1);
    if (name.size() > 4 && name.ends_with(".exe")) {
        name.resize(name.size() - 4);
    }
    programName = EchoText(name);
    held = new std::vector<THeld>();  // for the rest of the process: Qt may print at exit
    starting = true;
    // Last, because FollowRules may be called at once and needs `held` and `starting` set.
    qtHandler = qInstallMessageHandler(FollowRules);
}

void EndQtStart() {
    // Cleared before the release, so that a message arriving meanwhile is passed on, not held with
    // nothing left to release it.
    starting = false;
    std::vector<THeld> messages = std::exchange(*held, {});
    for (const THeld& message : messages) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        PassOn(message.type, context, message.message);
    }
}

}  // namespace platform_detail
