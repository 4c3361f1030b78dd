// A run with no window: the record of --ticks N is, byte for byte, the window's record of the
// same run, its picture the window's field pixel for pixel, and a floating-point error stops it
// with the window's message.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "core/ball.h"
#include "core/collision.h"
#include "platform/desktop/command_line.h"
#include "temp_folder.h"
#include "window/batch_run.h"
#include "window/field_picture.h"
#include "window/program_options.h"
#include "window/run_record.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

struct BatchCase {
    const char* name;
    TScene scene;
    TRecordForm form;
    std::uint32_t ticks;
    // Whether the field shows nothing but the frame and the trail besides the discs: not when
    // a disc has passed over the other ball's dots, which the erase then inverts.
    bool plainTrail = true;
};

class BatchRecord : public SimulationWindow, public testing::WithParamInterface<BatchCase> {};

// The window's run, ticked by its timer's handler, against the run with no window, from the
// command line's options on.
TEST_P(BatchRecord, EqualsTheWindowsRecordOfTheSameRun) {
    const BatchCase& given = GetParam();
    TempFolder folder("batch");
    {
        TRunRecord record;
        RecordRuns(*form, record);
        record.SetPath((folder.path / "window.csv").string());
        record.SetForm(given.form);
        ApplyStartValues(*form, given.scene);
        form->StartButtonClick();
        Ticks(static_cast<int>(given.ticks));
        record.Finish();
        QTest::qWait(1);  // the file said, while the window is there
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

class BatchPicture : public SimulationWindow, public testing::WithParamInterface<BatchCase> {};

// The centres each tick begins with, from the core alone: the trail a field must show.
std::set<Pixel> ReferenceTrail(const TScene& scene, std::uint32_t ticks) {
    TBall a;
    TBall b;
    InitBall(a, SceneStartValues(scene, 1));
    InitBall(b, SceneStartValues(scene, 2));
    std::set<Pixel> dots;
    for (std::uint32_t tick = 0; tick < ticks; ++tick) {
        for (const TBall* ball : {&a, &b}) {
            dots.insert({static_cast<int>(std::lrint(ball->xpos)),
                         static_cast<int>(std::lrint(ball->ypos))});
            const_cast<TBall*>(ball)->Move(TSimulationForm::kFieldWidth,
                                           TSimulationForm::kFieldHeight);
        }
        Collide(a, b);
    }
    return dots;
}

QImage Picture(const fs::path& path) {
    QImage image(QString::fromStdString(path.string()), "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

// The window's picture at Stop, the picture of --ticks N and the window's own bitmap at that
// tick are one and the same, and show the core's trajectory as their trail.
TEST_P(BatchPicture, IsTheWindowsFieldAtTheSameTick) {
    const BatchCase& given = GetParam();
    TempFolder folder("batch");
    TFieldPicture pictures((folder.path / "window.png").string());
    PictureRuns(*form, pictures);
    ApplyStartValues(*form, given.scene);
    form->StartButtonClick();
    Ticks(static_cast<int>(given.ticks));
    form->StopButtonClick();
    const QImage window = Field().copy();
    EXPECT_TRUE(Picture(folder.path / "window.png") == window) << "the Stop's picture differs";

    TProgramOptions options;
    static_cast<TScene&>(options) = given.scene;
    options.picture = (folder.path / "batch.png").string();
    options.ticks = given.ticks;
    const TCommandLine commandLine("simulationsfeld", "1", "");
    ASSERT_EQ(RunWithoutWindow(options, given.form, commandLine), 0);
    const QImage batch = Picture(folder.path / "batch.png");
    ASSERT_EQ(batch.size(), QSize(560, 465));
    EXPECT_TRUE(batch == window) << "the picture of --ticks differs from the window's field";

    if (!given.plainTrail) {
        return;
    }
    // The discs taken off as the next tick would: frame, white and the reference trail.
    QImage trail = batch.copy();
    CanvasOn on(trail);
    on.canvas.Pen.Width = 2;
    on.canvas.Pen.Mode = pmNotXor;
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(on.canvas);
    }
    ExpectEmptyFieldWithDots(trail, ReferenceTrail(given.scene, given.ticks));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchPicture,
    testing::Values(BatchCase{"AfterTheCollision", {}, TRecordForm::International, 137},
                    BatchCase{
                        "Crowded",
                        {TStartValues{100, 100, 20, -20, 100}, TStartValues{400, 300, -20, 17, 90}},
                        TRecordForm::International,
                        700,
                        false}),
    [](const testing::TestParamInfo<BatchCase>& run) { return run.param.name; });

// A picture at each Stop of a running run, in the record's series of names; a Stop while
// paused adds none, and a file there already is kept.
TEST_F(SimulationWindow, EachStopOfARunSavesAPictureInANewFile) {
    TempFolder folder("batch");
    std::ofstream(folder.path / "field.png") << "yesterday";
    TFieldPicture pictures((folder.path / "field.png").string());
    PictureRuns(*form, pictures);
    form->StopButtonClick();  // nothing runs yet
    form->StartButtonClick();
    Ticks(3);
    form->StopButtonClick();
    form->StopButtonClick();
    form->WeiterButtonClick();
    Ticks(2);
    form->StopButtonClick();
    EXPECT_EQ(Contents(folder.path / "field.png"), "yesterday");
    EXPECT_TRUE(Picture(folder.path / "field-3.png") == Field());
    EXPECT_FALSE(Picture(folder.path / "field-2.png") == Field());
    EXPECT_FALSE(fs::exists(folder.path / "field-4.png"));
}

// The window's picture for print at Stop: one dot a pixel of the core's trail, both discs, and
// the caption of the run's start values and ticks, with a record kept beside it.
TEST_F(SimulationWindow, TheSvgAtStopHoldsTheRunsTrailAndStartValues) {
    TempFolder folder("batch");
    TRunRecord record;
    RecordRuns(*form, record);
    record.SetPath((folder.path / "run.csv").string());
    TFieldPicture pictures((folder.path / "field.svg").string());
    PictureRuns(*form, pictures, true);
    const TScene scene{TStartValues{100, 200, 10, 0, 30}, TStartValues{450, 200, -10, 0, 30}};
    ApplyStartValues(*form, scene);
    form->StartButtonClick();
    Ticks(40);
    form->StopButtonClick();
    record.Finish();
    QTest::qWait(1);  // the record's file said, while the window is there
    const std::string svg = Contents(folder.path / "field.svg");
    const std::string dots = svg.substr(svg.find("<g fill=\"black\">"));
    std::size_t circles = 0;
    for (std::size_t at = 0; (at = dots.find("<circle", at)) < dots.find("</g>"); ++at) {
        ++circles;
    }
    EXPECT_EQ(circles, ReferenceTrail(scene, 40).size());
    EXPECT_NE(svg.find(">1</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2</text>"), std::string::npos);
    EXPECT_NE(svg.find("Ball 2 at the start: x 450, y 200, vx -10, vy 0, r 30"), std::string::npos);
    EXPECT_NE(svg.find("After tick 40<"), std::string::npos);
    const std::string rows = Contents(folder.path / "run.csv");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 42) << "header, ticks 0 to 40";
}

TEST(BatchRun, AFloatingPointErrorStopsTheRunWithTheWindowsMessage) {
    TempFolder folder("batch");
    TRunRecord record;
    record.SetWithoutWindow();
    record.SetPath((folder.path / "run.csv").string());
    constexpr float kMax = std::numeric_limits<float>::max();
    Balls[1].Init(100, 100, 8, 0, 22, 0);
    Balls[2].Init(400, 100, -8, 0, 16, 0);
    record.Begin(Balls[1], Balls[2]);
    ASSERT_EQ(RunTicks(3, record, nullptr).error, std::nullopt);
    Balls[1].vx = kMax;
    Balls[1].xpos = kMax;
    const TTicksRun run = RunTicks(3, record, nullptr);
    EXPECT_EQ(run.error, "Floating point overflow");
    EXPECT_EQ(run.ran, 0u);
    record.Drain();
    const std::string text = Contents(folder.path / "run.csv");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << "header, ticks 0 to 3";
}

}  // namespace
