#pragma once
// A prepared scene: start values for either ball and whether to press "Start", as the
// command line and the page's address give them. Shared by the desktop program and the page.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TSimulationForm;

/// The start values of one ball, in the order of its spin edits: x, y, vx, vy, radius.
using TStartValues = std::array<int, 5>;

/// A scene: what goes into the window's spin edits, and whether a run starts at once.
struct TScene {
    std::optional<TStartValues> ball1;  ///< ball 1's start values, or the window's own
    std::optional<TStartValues> ball2;  ///< ball 2's start values, or the window's own
    bool start = false;                 ///< press "Start" once the window is shown
};

/// Reads "X,Y,VX,VY,R", given to --ball1 or --ball2 (`ball` 1 or 2), into `values`. Returns
/// what is wrong instead, in one line that names the option, the value and the range
/// ("--ball1: x 900 is outside 0..521"), or nothing when the five integers all lie in the
/// ranges of the ball's spin edits. With `base` (a named scene's values), an empty field keeps
/// the base's value: "--scene head-on --ball1 ,,,,40" changes ball 1's radius only.
std::optional<std::string> ParseStartValues(std::uint32_t ball, std::string_view text,
                                            TStartValues& values,
                                            const TStartValues* base = nullptr);

/// A classic scene of a physics lesson, kept in the one table of NamedScenes.
struct TNamedScene {
    const char* name;         ///< as --scene NAME and scene=NAME give it
    const char* title;        ///< a few words, untranslated (context Scene)
    const char* description;  ///< what it shows, in a sentence, untranslated (context Scene)
    TStartValues ball1;       ///< ball 1's start values
    TStartValues ball2;       ///< ball 2's start values
};

/// The named scenes, in the order --help lists them.
std::span<const TNamedScene> NamedScenes();

/// Sets both balls of `scene` to the named scene's start values. Returns what is wrong
/// instead, in one line that names `option` and lists the names ("--scene: "x" is no scene:
/// head-on, ..."), or nothing.
std::optional<std::string> ReadNamedScene(std::string_view option, std::string_view name,
                                          TScene& scene);

/// The named scenes for --help and the manual, one line each: "name: title. Description"
/// (translated).
std::string NamedSceneList();

/// The message for a record form (--record-form, or record-form in the page's address) that
/// is none of the names: "--record-form: "xls" is not a record form: de or international".
std::string RecordFormError(std::string_view value);

/// Ball 1's or ball 2's start values in the scene, or the window's own where it gives none.
TStartValues SceneStartValues(const TScene& scene, std::uint32_t ball);

/// Puts the start values the scene gives into the window's spin edits.
void ApplyStartValues(TSimulationForm& form, const TScene& scene);
