// The runs' record as the window writes it: a file a Start, a row a tick, nothing
// overwritten, nothing written but the file or stream named, and a disk that fills, a file
// size limit or a reader that does not read under a running record. The file systems and
// devices these tests need are their own: a tmpfs in a mount namespace of the test's own
// process, a device node (of a number no driver has) in the test's folder.
#include <gtest/gtest.h>

#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "temp_folder.h"
#include "window/record_target.h"
#include "window/run_record.h"
#include "window_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The file's lines, each of which must end in CR LF: the last line is whole.
std::vector<std::string> WholeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
        lines.push_back(text.substr(begin, end - begin));
    }
    EXPECT_EQ(begin, text.size()) << "the last line is not whole: " << text.substr(begin);
    return lines;
}

std::string TickOf(const std::string& line) {
    return line.substr(0, line.find(','));
}

std::size_t Entries(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The tick a message says a record stopped after, or -1.
long StoppedAfter(const std::string& message) {
    const std::size_t at = message.find("stopped after tick ");
    return at == std::string::npos ? -1 : std::stol(message.substr(at + 19));
}

constexpr std::chrono::seconds kWrittenWithin{5};

// Where a test runs that changes its process for good (a mount, a file size limit).
enum class TChild { Here, Done, Refused, NoExec };

constexpr const char* kInChild = "SIMULATIONSFELD_RECORD_TEST_CHILD";

// Runs the calling test once more in a process of its own (the test binary again, this test
// alone), in a mount namespace of its own when `privateMounts`: what it mounts there no other
// process sees, and it goes with the process. Here: in that process, the test goes on. Done:
// in the test itself, the child's result is in. Refused: no namespace here (not root).
TChild RunInAChild(bool privateMounts) {
    if (std::getenv(kInChild) != nullptr) {
        return TChild::Here;
    }
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> variables{std::string(kInChild) + "=1"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = fs::read_symlink("/proc/self/exe").string();
    char* arguments[] = {program.data(), const_cast<char*>(filter.c_str()), nullptr};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The child has one thread: the namespace can be its alone.
        if (privateMounts && (unshare(CLONE_NEWNS) != 0 ||
                              mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)) {
            _exit(77);
        }
        execve(arguments[0], arguments, environment.data());
        _exit(78);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        return TChild::Refused;
    }
#ifdef __aarch64__
    if (WIFEXITED(status) && WEXITSTATUS(status) == 78) {
        // The arm64 tests run under qemu-user started directly, with no binfmt_misc: the test
        // binary cannot be started again from inside it. Natively an exec that fails is a fault.
        return TChild::NoExec;
    }
#endif
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test failed in its own process (status " << status << "), above";
    return TChild::Done;
}

#define RUN_IN_A_CHILD(privateMounts)                                                     \
    switch (RunInAChild(privateMounts)) {                                                 \
        case TChild::Refused:                                                             \
            GTEST_SKIP() << "no mount namespace of its own can be made (needs root)";     \
        case TChild::NoExec:                                                              \
            GTEST_SKIP() << "the test binary cannot be started again here (an emulator)"; \
        case TChild::Done:                                                                \
            return;                                                                       \
        case TChild::Here:                                                                \
            break;                                                                        \
    }

// A tmpfs of `options` at a new folder in `folder`, unmounted again before the folder goes.
struct SmallDisk {
    fs::path at;
    bool mounted = false;
    SmallDisk(const fs::path& folder, const char* options, unsigned long flags = 0)
        : at(folder / "small") {
        fs::create_directory(at);
        mounted = mount("tmpfs", at.c_str(), "tmpfs", flags, options) == 0;
    }
    ~SmallDisk() {
        if (mounted) {
            umount(at.c_str());
        }
    }
};

// A major device number no driver of this machine has (from the ranges Linux keeps for
// local use), so that a node of it leads nowhere even if it were opened.
unsigned FreeMajor(const std::string& section) {
    std::ifstream list("/proc/devices");
    std::set<unsigned> used;
    bool in = false;
    for (std::string line; std::getline(list, line);) {
        if (line.find("devices:") != std::string::npos) {
            in = line.rfind(section, 0) == 0;
        } else if (in && !line.empty()) {
            used.insert(static_cast<unsigned>(std::stoul(line)));
        }
    }
    for (const unsigned major : {60U, 61U, 62U, 63U, 120U, 121U, 122U, 123U, 124U, 125U}) {
        if (!used.contains(major)) {
            return major;
        }
    }
    return 0;
}

// Everything a FIFO's reader gets until the writer closes it.
std::string ReadToTheEnd(int reader) {
    std::string text;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + kWrittenWithin;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{reader, POLLIN, 0};
        poll(&wait, 1, 100);
        const ssize_t count = read(reader, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 && (wait.revents & POLLHUP) != 0) {
            break;
        }
    }
    return text;
}

TEST(RunRecord, NamesOfTheSeries) {
    const struct {
        const char* path;
        std::uint32_t number;
        const char* name;
    } cases[] = {
        {"run.csv", 1, "run.csv"},
        {"run.csv", 2, "run-2.csv"},
        {"run.csv", 12, "run-12.csv"},
        {"run", 2, "run-2"},
        {"a.b/run", 3, "a.b/run-3"},
        {"data/.csv", 2, "data/.csv-2"},
        {"x.tar.csv", 2, "x.tar-2.csv"},
        {"C:\\Klasse 7\\lauf.csv", 2, "C:\\Klasse 7\\lauf-2.csv"},
        {"C:\\a.b\\run", 2, "C:\\a.b\\run-2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordPath(c.path, c.number), c.name);
    }
}

TEST(RunRecord, WhatANameStandsFor) {
    // The nodes that are not files: taken as a stream, or refused for what they are.
    const struct {
        TNodeKind kind;
        unsigned major, minor;
        int refusal;
    } nodes[] = {
        {TNodeKind::Fifo, 0, 0, 0},
        {TNodeKind::CharDevice, 1, 3, 0},                    // /dev/null
        {TNodeKind::CharDevice, 5, 0, 0},                    // /dev/tty
        {TNodeKind::CharDevice, 136, 4, 0},                  // /dev/pts/4
        {TNodeKind::CharDevice, 4, 1, 0},                    // /dev/tty1
        {TNodeKind::CharDevice, 1, 7, kRecordDevice},        // /dev/full
        {TNodeKind::CharDevice, 1, 1, kRecordDevice},        // /dev/mem
        {TNodeKind::CharDevice, 5, 2, kRecordDevice},        // /dev/ptmx
        {TNodeKind::CharDevice, 10, 130, kRecordDevice},     // /dev/watchdog
        {TNodeKind::BlockDevice, 8, 0, kRecordBlockDevice},  // /dev/sda
        {TNodeKind::BlockDevice, 1, 3, kRecordBlockDevice},
        {TNodeKind::Directory, 0, 0, EISDIR},
        {TNodeKind::Socket, 0, 0, kRecordSocket},
        {TNodeKind::Other, 0, 0, kRecordNoFile},
    };
    for (const auto& node : nodes) {
        EXPECT_EQ(StreamRefusal(node.kind, node.major, node.minor), node.refusal)
            << static_cast<int>(node.kind) << " " << node.major << ":" << node.minor;
    }
    const struct {
        const char* path;
        std::optional<int> descriptor;
    } descriptors[] = {
        {"/dev/stdout", 1},           {"/dev/stderr", 2},           {"/dev/fd/1", 1},
        {"/proc/self/fd/7", 7},       {"/dev/fd/12", 12},           {"/dev/stdout-2", std::nullopt},
        {"/dev/fd/", std::nullopt},   {"/dev/fd/1x", std::nullopt}, {"/dev/fd/01", std::nullopt},
        {"/dev/fd/+1", std::nullopt}, {"dev/stdout", std::nullopt}, {"/dev/null", std::nullopt},
    };
    for (const auto& c : descriptors) {
        EXPECT_EQ(NamedDescriptor(c.path), c.descriptor) << c.path;
    }
    const struct {
        const char* path;
        TWindowsName name;
    } windowsNames[] = {
        {"CON", TWindowsName::Device},       {"con.csv", TWindowsName::Device},
        {"Con .txt", TWindowsName::Device},  {"C:\\Daten\\LPT9.csv", TWindowsName::Device},
        {"aux", TWindowsName::Device},       {"PRN.tar.gz", TWindowsName::Device},
        {"COM1", TWindowsName::Device},      {"d:/x/com5.csv", TWindowsName::Device},
        {"NUL", TWindowsName::Null},         {"nul.csv", TWindowsName::Null},
        {"COM0", TWindowsName::File},        {"COM10", TWindowsName::File},
        {"CONSOLE.csv", TWindowsName::File}, {"con\\run.csv", TWindowsName::File},
        {"lauf.csv", TWindowsName::File},    {"LPT", TWindowsName::File},
    };
    for (const auto& c : windowsNames) {
        EXPECT_EQ(WindowsDeviceName(c.path), c.name) << c.path;
    }
    const struct {
        const char* path;
        const char* read;
    } windowsPaths[] = {
        {"run.csv.", "run.csv"},
        {"run.csv. . ", "run.csv"},
        {"C:\\a.\\b \\run.csv", "C:\\a\\b\\run.csv"},
        {"..\\x.csv.", "..\\x.csv"},
        {".\\run.", ".\\run"},
        {"\\\\?\\C:\\run.csv.", "\\\\?\\C:\\run.csv."},
        {"run.csv", "run.csv"},
    };
    for (const auto& c : windowsPaths) {
        EXPECT_EQ(WindowsPathAsRead(c.path), c.read) << c.path;
    }
    // The series of a name with a trailing dot is that of the name Windows reads.
    EXPECT_EQ(RecordPath(WindowsPathAsRead("run.csv."), 2), "run-2.csv");
}

// Runs a check that may wait (for a FIFO's reader); `release` ends such a wait.
std::optional<std::string> CheckWithin(const std::string& path, const fs::path& fifo) {
    std::promise<std::optional<std::string>> result;
    std::future<std::optional<std::string>> checked = result.get_future();
    std::thread([&path, promise = std::move(result)]() mutable {
        promise.set_value(TRunRecord::Check(path));
    }).detach();
    if (checked.wait_for(std::chrono::seconds(3)) == std::future_status::ready) {
        return checked.get();
    }
    ADD_FAILURE() << path << ": the check waits for the FIFO's reader";
    // A reader ends the wait, so that the thread is done before `path` goes.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    checked.wait();
    close(reader);
    return checked.get();
}

TEST(RunRecord, CheckAtStartUp) {
    TempFolder folder;
    const fs::path kept = folder.path / "run.csv";
    std::ofstream(kept) << "a class's data";
    fs::create_symlink(folder.path / "nowhere.csv", folder.path / "dangling.csv");
    fs::create_symlink(kept, folder.path / "link.csv");
    const fs::path fifo = folder.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const struct {
        std::string path;
        const char* problem;  // a part of the message, or nullptr when it can be written
    } cases[] = {
        {(folder.path / "new.csv").string(), nullptr},
        {kept.string(), nullptr},                                   // the record goes to run-2.csv
        {(folder.path / "link.csv").string(), nullptr},             // to link-2.csv
        {"/proc/self/fd/" + std::to_string(pipeEnds[1]), nullptr},  // the program's own
        {fifo.string(), nullptr},  // looked at, not opened: it has no reader
        {"", "empty"},
        {(folder.path / "missing" / "run.csv").string(), "the folder does not exist"},
        {folder.path.string(), "folder"},
        {(kept / "run.csv").string(), "not a folder"},
        {(folder.path / "dangling.csv").string(), "a symbolic link to nothing"},
        {"/proc/self/mem", "the system's own files"},
        {"/proc/self/run.csv", "the system's own files"},
        {"/dev/fd/999", "that descriptor is not open"},
        {(folder.path / std::string(300, 'a')).string(), "the name is too long"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem = CheckWithin(c.path, fifo);
        if (c.problem == nullptr) {
            EXPECT_FALSE(problem) << c.path << ": " << *problem;
        } else {
            ASSERT_TRUE(problem) << c.path;
            EXPECT_EQ(problem->rfind("--record: cannot write ", 0) == 0 ||
                          problem->find("empty") != std::string::npos,
                      true)
                << *problem;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
            EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
            // No series: no "-2" in a name (the folder's random name may hold one itself).
            std::string names = *problem;
            for (std::size_t at; (at = names.find(folder.path.string())) != std::string::npos;) {
                names.replace(at, folder.path.string().size(), "FOLDER");
            }
            EXPECT_EQ(names.find("-2"), std::string::npos) << *problem;
        }
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // The check leaves nothing behind and touches nothing there.
    EXPECT_EQ(Entries(folder.path), 4u);
    EXPECT_EQ(Contents(kept), "a class's data");
}

// Device nodes of the test's own, never the machine's: of numbers no driver has (refused for
// what they are, and never opened: a driver's node might do something when opened), and of
// the null and the full device's numbers, which nothing a program does to them can harm.
TEST(RunRecord, DevicesAreTakenOrRefusedForWhatTheyAre) {
    TempFolder folder;
    const struct {
        const char* name;
        mode_t kind;
        unsigned major, minor;
    } nodes[] = {
        {"disk", S_IFBLK, FreeMajor("Block"), 0},
        {"device", S_IFCHR, FreeMajor("Character"), 0},
        {"full", S_IFCHR, 1, 7},
        {"null", S_IFCHR, 1, 3},
    };
    for (const auto& node : nodes) {
        if (mknod((folder.path / node.name).c_str(), node.kind | 0600,
                  makedev(node.major, node.minor)) != 0) {
            GTEST_SKIP() << "no device node can be made here (needs root)";
        }
    }
    fs::create_symlink(folder.path / "disk", folder.path / "to-disk.csv");
    const struct {
        const char* name;
        const char* problem;  // a part of the message, or nullptr when it is taken
    } cases[] = {
        {"disk", "it is a disk (a block device)"},
        {"to-disk.csv", "it is a disk (a block device)"},
        {"device", "it is a device"},
        {"full", "it is a device"},
        {"null", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem =
            TRunRecord::Check((folder.path / c.name).string());
        if (c.problem == nullptr) {
            EXPECT_FALSE(problem) << c.name << ": " << *problem;
        } else {
            ASSERT_TRUE(problem) << c.name;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
    EXPECT_EQ(Entries(folder.path), 5u);
}

TEST(RunRecord, AReadOnlyFileSystemIsNamed) {
    RUN_IN_A_CHILD(true);
    TempFolder folder;
    const SmallDisk disk(folder.path, "size=16k", MS_RDONLY);
    ASSERT_TRUE(disk.mounted) << "no tmpfs in the test's own mount namespace";
    const std::optional<std::string> problem = TRunRecord::Check((disk.at / "run.csv").string());
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("the file system is read-only"), std::string::npos) << *problem;
}

TEST_F(SimulationWindow, EachStartRecordsInANewFileAndStopWritesNothing) {
    TempFolder folder;
    std::ofstream(folder.path / "run.csv") << "yesterday";
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((folder.path / "run.csv").string());
    ErrorRecorder errors;
    form->StartButtonClick();
    Ticks(3);
    form->StopButtonClick();
    ASSERT_TRUE(record.WaitWritten(kWrittenWithin));
    const std::string paused = Contents(folder.path / "run-2.csv");
    form->WeiterButtonClick();
    Ticks(2);
    form->StartButtonClick();  // a new run: run-3.csv, run-2.csv kept as it is
    Ticks(1);
    ASSERT_TRUE(record.WaitWritten(kWrittenWithin));
    QTest::qWait(1);
    EXPECT_TRUE(errors.messages.empty());

    EXPECT_EQ(Contents(folder.path / "run.csv"), "yesterday");
    const std::vector<std::string> first = WholeLines(Contents(folder.path / "run-2.csv"));
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0] + "\r\n", RecordHeader());
    for (std::size_t tick = 0; tick <= 5; ++tick) {
        EXPECT_EQ(TickOf(first[tick + 1]), std::to_string(tick));
    }
    EXPECT_EQ(WholeLines(paused).size(), 5u);  // header, ticks 0 to 3
    const std::vector<std::string> second = WholeLines(Contents(folder.path / "run-3.csv"));
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1],
              "0,0,100,210,8,0,22,1.33099997,10.6479998,0,42.5919991,400,190,-8,0,16,0.512000024,"
              "-4.09600019,0,16.3840008,6.55199957,0,58.9759998,");
    EXPECT_EQ(TickOf(second[2]), "1");
}

// The form set is the form written, and each Start says its file to a screen reader, after
// the run's own announcement.
TEST_F(SimulationWindow, TheRecordsFormAndItsFileSaid) {
    TempFolder folder;
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((folder.path / "run.csv").string());
    record.SetForm(TRecordForm::German);
    form->StartButtonClick();
    EXPECT_EQ(form->RunAnnouncement.Message().rfind("Running", 0), 0u);
    Ticks(1);
    QTest::qWait(1);
    const std::string said = form->RunAnnouncement.Message();
    EXPECT_EQ(said, "This run is recorded in " + (folder.path / "run.csv").string() + ".");
    const std::string text = Contents(folder.path / "run.csv");
    EXPECT_EQ(text.substr(0, RecordHeader(TRecordForm::German).size()),
              RecordHeader(TRecordForm::German));
    EXPECT_EQ(text.substr(RecordHeader(TRecordForm::German).size(), 20), "0;0;100;210;8;0;22;1");
    form->StartButtonClick();
    QTest::qWait(1);
    EXPECT_EQ(form->RunAnnouncement.Message(),
              "This run is recorded in " + (folder.path / "run-2.csv").string() + ".");
}

// A FIFO that nobody reads yet: opening it holds up no tick, and the reader that comes
// gets every row from the header on.
TEST_F(SimulationWindow, AFifoWaitsForItsReaderAndNotTheTicks) {
    TempFolder folder;
    const fs::path fifo = folder.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath(fifo.string());
    ErrorRecorder errors;
    const auto began = std::chrono::steady_clock::now();
    form->StartButtonClick();
    Ticks(30);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Ticks(5);
    record.End();
    const std::vector<std::string> lines = WholeLines(ReadToTheEnd(reader));
    close(reader);
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0] + "\r\n", RecordHeader());
    for (std::size_t tick = 0; tick <= 35; ++tick) {
        EXPECT_EQ(TickOf(lines[tick + 1]), std::to_string(tick));
    }
    QTest::qWait(20);
    EXPECT_TRUE(errors.messages.empty());
}

// A reader that does not read: the ticks go on, the rows wait up to the bound, then the
// record stops, said once; what waited still reaches the reader, whole.
TEST_F(SimulationWindow, AReaderThatDoesNotReadStopsTheRecordOnceAndNotTheRun) {
    TempFolder folder;
    const fs::path fifo = folder.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);  // the smallest pipe: full after about 30 rows
    TRunRecord record(4096);
    RecordRuns(*form, record);
    record.SetPath(fifo.string());
    ErrorRecorder errors;
    form->StartButtonClick();
    const auto began = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 200; ++tick) {
        Ticks(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // the writer fills the pipe
    }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return !errors.messages.empty(); }, 5000));
    QTest::qWait(100);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("it is not read as fast as the rows come"), std::string::npos)
        << errors.messages[0];
    const long last = StoppedAfter(errors.messages[0]);
    EXPECT_GT(last, 20) << errors.messages[0];
    EXPECT_LT(last, 100) << errors.messages[0];
    EXPECT_TRUE(form->FlugTimer.Enabled());
    const std::vector<std::string> lines = WholeLines(ReadToTheEnd(reader));
    close(reader);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(last) + 2);
    for (std::size_t tick = 0; tick + 1 < lines.size(); ++tick) {
        EXPECT_EQ(TickOf(lines[tick + 1]), std::to_string(tick));
    }
}

// A disk that is full before Start: the record is not made, no empty file is left, and the
// run goes on.
TEST_F(SimulationWindow, ADiskFullBeforeStartLeavesNoFile) {
    RUN_IN_A_CHILD(true);
    TempFolder folder;
    const SmallDisk small(folder.path, "size=16k");
    ASSERT_TRUE(small.mounted) << "no tmpfs in the test's own mount namespace";
    const fs::path* disk = &small.at;
    {
        std::ofstream filler(*disk / "filler", std::ios::binary);
        filler << std::string(64 * 1024, 'x');
    }
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((*disk / "run.csv").string());
    ErrorRecorder errors;
    form->StartButtonClick();
    Ticks(5);
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return !errors.messages.empty(); }, 5000));
    QTest::qWait(20);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("not recorded"), std::string::npos) << errors.messages[0];
    EXPECT_NE(errors.messages[0].find("the disk is full"), std::string::npos);
    ASSERT_TRUE(record.WaitWritten(kWrittenWithin));
    EXPECT_FALSE(fs::exists(*disk / "run.csv"));
    EXPECT_EQ(Entries(*disk), 1u);
    EXPECT_TRUE(form->FlugTimer.Enabled());
}

// A small file system of its own fills in the middle of a run.
TEST_F(SimulationWindow, ADiskThatFillsStopsTheRecordAtItsLastWholeRow) {
    RUN_IN_A_CHILD(true);
    TempFolder folder;
    const SmallDisk disk(folder.path, "size=16k");
    ASSERT_TRUE(disk.mounted) << "no tmpfs in the test's own mount namespace";
    const fs::path& mountPoint = disk.at;
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((mountPoint / "run.csv").string());
    ErrorRecorder errors;
    form->StartButtonClick();
    Ticks(400);  // about 230 bytes a row: the 16 kB are full after about 70 ticks
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return !errors.messages.empty(); }, 5000));
    QTest::qWait(20);
    ASSERT_EQ(errors.messages.size(), 1u);
    ASSERT_TRUE(record.WaitWritten(kWrittenWithin));
    const std::vector<std::string> lines = WholeLines(Contents(mountPoint / "run.csv"));
    ASSERT_GT(lines.size(), 50u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(TickOf(lines[i]), std::to_string(i - 1));
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 23) << lines[i];
    }
    EXPECT_EQ(StoppedAfter(errors.messages[0]), static_cast<long>(lines.size()) - 2)
        << errors.messages[0];
    EXPECT_NE(errors.messages[0].find("the disk is full"), std::string::npos);
    // The run went on: 400 ticks from the start values.
    Ticks(1);
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_EQ(WholeLines(Contents(mountPoint / "run.csv")).size(), lines.size());
}

// A file size limit (ulimit -f) is a write error like a full disk: its signal ends nothing.
TEST_F(SimulationWindow, AFileSizeLimitStopsTheRecordAndNotTheProgram) {
    RUN_IN_A_CHILD(false);
    TempFolder folder;
    const rlimit limit{10240, 10240};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((folder.path / "run.csv").string());
    ErrorRecorder errors;
    form->StartButtonClick();
    Ticks(200);
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return !errors.messages.empty(); }, 5000));
    QTest::qWait(20);
    ASSERT_EQ(errors.messages.size(), 1u);
    ASSERT_TRUE(record.WaitWritten(kWrittenWithin));
    EXPECT_NE(errors.messages[0].find("the file is too large"), std::string::npos)
        << errors.messages[0];
    const std::string text = Contents(folder.path / "run.csv");
    EXPECT_LE(text.size(), 10240u);
    const std::vector<std::string> lines = WholeLines(text);
    EXPECT_EQ(StoppedAfter(errors.messages[0]), static_cast<long>(lines.size()) - 2)
        << errors.messages[0];
    EXPECT_TRUE(form->FlugTimer.Enabled());
}

}  // namespace
