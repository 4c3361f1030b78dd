// The start values a desktop shortcut gives on the command line, in the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "window/program_options.h"
#include "window_test_support.h"

// Both ends of every range are taken, and each ball's five values go into its own spin edits.
TEST_F(SimulationWindow, StartValuesFromTheCommandLineFillEachBallsSpinEdits) {
    TCommandLine commandLine("simulationsfeld", "1", "");
    DefineProgramOptions(commandLine);
    ASSERT_EQ(commandLine.Parse(
                  {"simulationsfeld", "--ball1", "0,0,-20,-20,1", "--ball2", "521,477,20,20,100"}),
              std::nullopt);
    TProgramOptions options;
    ASSERT_EQ(ReadProgramOptions(commandLine, options), std::nullopt);
    ApplyStartValues(*form, options);
    std::vector<std::string> shown;
    for (const TSpinEdit* spinEdit : SpinEdits(*form)) {
        shown.push_back(spinEdit->Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "-20", "-20", "1", "521", "477", "20",
                                               "20", "100"}));
}
