// The runs' record as the window writes it: a file a Start, a row a tick, nothing
// overwritten, and a disk that fills under a running record.
#include <gtest/gtest.h>

#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/application.h"
#include "window/run_record.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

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

struct TempFolder {
    fs::path path;
    TempFolder() {
        char name[] = "/tmp/simulationsfeld-record-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(RunRecord, NamesOfTheSeries) {
    const struct {
        const char* path;
        std::uint32_t number;
        const char* name;
    } cases[] = {
        {"run.csv", 1, "run.csv"},       {"run.csv", 2, "run-2.csv"},
        {"run.csv", 12, "run-12.csv"},   {"run", 2, "run-2"},
        {"a.b/run", 3, "a.b/run-3"},     {"data/.csv", 2, "data/.csv-2"},
        {"x.tar.csv", 2, "x.tar-2.csv"}, {"C:\\Klasse 7\\lauf.csv", 2, "C:\\Klasse 7\\lauf-2.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordPath(c.path, c.number), c.name);
    }
}

TEST(RunRecord, CheckAtStartUp) {
    TempFolder folder;
    const fs::path kept = folder.path / "run.csv";
    std::ofstream(kept) << "a class's data";
    const struct {
        std::string path;
        const char* problem;  // a part of the message, or nullptr when it can be written
    } cases[] = {
        {(folder.path / "new.csv").string(), nullptr},
        {kept.string(), nullptr},  // the record goes to run-2.csv
        {"", "empty"},
        {(folder.path / "missing" / "run.csv").string(), "does not exist"},
        {folder.path.string(), "folder"},
        {(kept / "run.csv").string(), "not a folder"},
        {"/dev/full", nullptr},  // a device: opened, written at the first Start
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem = TRunRecord::Check(c.path);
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
        }
    }
    // The check leaves nothing behind and touches nothing there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
    EXPECT_EQ(Contents(kept), "a class's data");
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
    const std::string paused = Contents(folder.path / "run-2.csv");
    form->WeiterButtonClick();
    Ticks(2);
    form->StartButtonClick();  // a new run: run-3.csv, run-2.csv kept as it is
    Ticks(1);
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

TEST_F(SimulationWindow, ADeviceThatIsFullGetsOneMessageAndTheRunGoesOn) {
    if (!fs::is_character_file("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath("/dev/full");
    ErrorRecorder errors;
    form->StartButtonClick();
    Ticks(5);
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return !errors.messages.empty(); }, 5000));
    QTest::qWait(20);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("not recorded"), std::string::npos) << errors.messages[0];
    EXPECT_NE(errors.messages[0].find("the disk is full"), std::string::npos);
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_EQ(Balls[1].xpos, 140.0f);  // five ticks of 8 pixels
}

// A small file system of its own fills in the middle of a run. Needs root (mount); skipped
// where it cannot be mounted.
TEST_F(SimulationWindow, ADiskThatFillsStopsTheRecordAtItsLastWholeRow) {
    TempFolder folder;
    const fs::path mountPoint = folder.path / "small";
    fs::create_directory(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    }
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{mountPoint};
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((mountPoint / "run.csv").string());
    ErrorRecorder errors;
    form->StartButtonClick();
    Ticks(400);  // about 130 bytes a row: the 16 kB are full after about 120 ticks
    ASSERT_TRUE(QTest::qWaitFor([&errors] { return !errors.messages.empty(); }, 5000));
    QTest::qWait(20);
    ASSERT_EQ(errors.messages.size(), 1u);
    const std::vector<std::string> lines = WholeLines(Contents(mountPoint / "run.csv"));
    ASSERT_GT(lines.size(), 50u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(TickOf(lines[i]), std::to_string(i - 1));
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 23) << lines[i];
    }
    const std::string lastTick = std::to_string(lines.size() - 2);
    EXPECT_NE(errors.messages[0].find("stopped after tick " + lastTick), std::string::npos)
        << errors.messages[0];
    EXPECT_NE(errors.messages[0].find("the disk is full"), std::string::npos);
    // The run went on: 400 ticks from the start values.
    Ticks(1);
    EXPECT_TRUE(form->FlugTimer.Enabled());
    EXPECT_EQ(WholeLines(Contents(mountPoint / "run.csv")).size(), lines.size());
}

}  // namespace
