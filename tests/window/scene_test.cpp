// The named scenes: each does what its title says when the core runs it, and the command line
// and the page's address take a scene whose values --ball1 and --ball2 then change.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/ball.h"
#include "core/collision.h"
#include "platform/desktop/command_line.h"
#include "window/page_address.h"
#include "window/program_options.h"
#include "window/scene.h"
#include "window/simulation_form.h"

namespace {

struct Velocities {
    double vx1, vy1, vx2, vy2;
};

// The velocities right after a scene's first collision, from the textbook's formulas for a
// central elastic collision of masses (r / 20)^3; nothing for the glancing one, whose two
// velocities must be at a right angle instead.
struct SceneCase {
    const char* name;
    std::optional<Velocities> after;
};

constexpr double Mass(double r) {
    return (r / 20) * (r / 20) * (r / 20);
}

// u1 onto u2, central: what each has after.
Velocities Central(double u1, double r1, double u2, double r2) {
    const double m1 = Mass(r1);
    const double m2 = Mass(r2);
    return {((m1 - m2) * u1 + 2 * m2 * u2) / (m1 + m2), 0,
            ((m2 - m1) * u2 + 2 * m1 * u1) / (m1 + m2), 0};
}

class NamedScene : public testing::TestWithParam<SceneCase> {};

TEST_P(NamedScene, DoesWhatItsTitleSays) {
    const SceneCase& given = GetParam();
    TScene scene;
    ASSERT_EQ(ReadNamedScene("--scene", given.name, scene), std::nullopt);
    TBall a;
    TBall b;
    InitBall(a, *scene.ball1);
    InitBall(b, *scene.ball2);
    const double energy =
        Mass(a.radius) * (a.vx * a.vx + a.vy * a.vy) + Mass(b.radius) * (b.vx * b.vx + b.vy * b.vy);
    // The collision comes before either ball reaches a wall, within 5 s of run.
    int tick = 0;
    for (; tick < 100; ++tick) {
        ASSERT_FALSE(a.Move(TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight));
        ASSERT_FALSE(b.Move(TSimulationForm::kFieldWidth, TSimulationForm::kFieldHeight));
        if (Collide(a, b)) {
            break;
        }
    }
    ASSERT_LT(tick, 100) << "no collision";
    EXPECT_NEAR(
        Mass(a.radius) * (a.vx * a.vx + a.vy * a.vy) + Mass(b.radius) * (b.vx * b.vx + b.vy * b.vy),
        energy, 1e-4 * energy);
    if (given.after) {
        EXPECT_NEAR(a.vx, given.after->vx1, 1e-4);
        EXPECT_NEAR(a.vy, given.after->vy1, 1e-4);
        EXPECT_NEAR(b.vx, given.after->vx2, 1e-4);
        EXPECT_NEAR(b.vy, given.after->vy2, 1e-4);
    } else {
        EXPECT_NEAR(a.vx * b.vx + a.vy * b.vy, 0, 1e-4) << "not at a right angle";
        EXPECT_GT(std::abs(a.vy), 1) << "not glancing";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NamedScene,
                         testing::Values(SceneCase{"head-on", Velocities{-8, 0, 8, 0}},
                                         SceneCase{"at-rest", Velocities{0, 0, 8, 0}},
                                         SceneCase{"heavy-light", Central(6, 50, 0, 15)},
                                         SceneCase{"light-heavy", Central(8, 15, 0, 50)},
                                         SceneCase{"glancing", std::nullopt},
                                         SceneCase{"overtaking", Velocities{3, 0, 9, 0}},
                                         SceneCase{"momentum", Velocities{-2, 0, 16, 0}}),
                         [](const testing::TestParamInfo<SceneCase>& scene) {
                             std::string name = scene.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// --ball1 after --scene changes what it gives; an empty field keeps the scene's value, and
// the page's address reads the same.
TEST(NamedScenes, BallValuesChangeTheScenesOnTheCommandLineAndInTheAddress) {
    TCommandLine commandLine("simulationsfeld", "1", "");
    DefineProgramOptions(commandLine);
    ASSERT_EQ(commandLine.Parse({"simulationsfeld", "--scene", "head-on", "--ball1", ",,,,40"}),
              std::nullopt);
    TProgramOptions options;
    ASSERT_EQ(ReadProgramOptions(commandLine, options), std::nullopt);
    EXPECT_EQ(options.ball1, (TStartValues{100, 232, 8, 0, 40}));
    EXPECT_EQ(options.ball2, (TStartValues{460, 232, -8, 0, 30}));

    TPageOptions page;
    ASSERT_EQ(ReadPageOptions("?ball2=400,,-5,,&scene=at-rest&picture", page), std::nullopt);
    EXPECT_EQ(page.ball1, (TStartValues{100, 232, 8, 0, 25}));
    EXPECT_EQ(page.ball2, (TStartValues{400, 232, -5, 0, 25}));
    EXPECT_TRUE(page.picture);

    // Without a scene an empty field is still wrong.
    TPageOptions plain;
    EXPECT_EQ(ReadPageOptions("?ball1=,200,1,1,10", plain),
              "--ball1: x \"\" is not an integer in 0..521");
}

TEST(NamedScenes, AnUnknownNameListsTheScenes) {
    TScene scene;
    EXPECT_EQ(ReadNamedScene("--scene", "billiards", scene),
              "--scene: \"billiards\" is no scene: head-on, at-rest, heavy-light, light-heavy, "
              "glancing, overtaking, momentum");
    EXPECT_EQ(scene.ball1, std::nullopt);
}

}  // namespace
