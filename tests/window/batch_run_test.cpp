// A run with no window: the record of --ticks N is, byte for byte, the window's record of the
// same run, and a floating-point error stops it with the window's message.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "core/ball.h"
#include "platform/command_line.h"
#include "window/batch_run.h"
#include "window/program_options.h"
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

struct TempFolder {
    fs::path path;
    TempFolder() {
        char name[] = "/tmp/simulationsfeld-batch-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
};

struct BatchCase {
    const char* name;
    TScene scene;
    TRecordForm form;
    std::uint32_t ticks;
};

class BatchRecord : public SimulationWindow, public testing::WithParamInterface<BatchCase> {};

// The window's run, ticked by its timer's handler, against the run with no window, from the
// command line's options on.
TEST_P(BatchRecord, EqualsTheWindowsRecordOfTheSameRun) {
    const BatchCase& given = GetParam();
    TempFolder folder;
    {
        TRunRecord record;
        RecordRuns(*form, record);
        record.SetPath((folder.path / "window.csv").string());
        record.SetForm(given.form);
        ApplyStartValues(*form, given.scene);
        form->StartButtonClick();
        Ticks(static_cast<int>(given.ticks));
        record.Finish();
    }
    TProgramOptions options;
    static_cast<TScene&>(options) = given.scene;
    options.record = (folder.path / "batch.csv").string();
    options.ticks = given.ticks;
    const TCommandLine commandLine("simulationsfeld", "1", "");
    ASSERT_EQ(RunWithoutWindow(options, given.form, commandLine), 0);

    const std::string window = Contents(folder.path / "window.csv");
    EXPECT_EQ(std::count(window.begin(), window.end(), '\n'), given.ticks + 2);
    EXPECT_TRUE(Contents(folder.path / "batch.csv") == window) << "the records differ";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchRecord,
    testing::Values(
        // the window's own start values: a collision and walls within the first 100 ticks
        BatchCase{"Defaults", {}, TRecordForm::International, 400},
        BatchCase{"German", {}, TRecordForm::German, 400},
        // large balls at full speed, colliding again and again in a corner
        BatchCase{"Crowded",
                  {TStartValues{100, 100, 20, -20, 100}, TStartValues{400, 300, -20, 17, 90}},
                  TRecordForm::International,
                  2000}),
    [](const testing::TestParamInfo<BatchCase>& run) { return run.param.name; });

TEST(BatchRun, AFloatingPointErrorStopsTheRunWithTheWindowsMessage) {
    TempFolder folder;
    TRunRecord record;
    record.SetWithoutWindow();
    record.SetPath((folder.path / "run.csv").string());
    constexpr float kMax = std::numeric_limits<float>::max();
    Balls[1].Init(100, 100, 8, 0, 22, 0);
    Balls[2].Init(400, 100, -8, 0, 16, 0);
    record.Begin(Balls[1], Balls[2]);
    ASSERT_EQ(RunTicks(3, record, nullptr), std::nullopt);
    Balls[1].vx = kMax;
    Balls[1].xpos = kMax;
    EXPECT_EQ(RunTicks(3, record, nullptr), "Floating point overflow");
    record.Drain();
    const std::string text = Contents(folder.path / "run.csv");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << "header, ticks 0 to 3";
}

}  // namespace
