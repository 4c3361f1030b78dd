/*
 * Turns the text of options into start values for two balls and puts them into the form. A ball's
 * values come from the scene table or from five comma-separated fields, which can be laid over a
 * table entry. Both readers return nothing on success and a one-line message on failure, and write
 * their result only on success. Ranges, value names and defaults come from the form's spin edit
 * definitions, so text and window keep the same limits. ApplyStartValues fills only the spin
 * edits; the balls take the values when the form's Start handler reads them.
 */
#include "window/scene.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "core/translatable.h"
#include "platform/echo_text.h"
#include "platform/spin_edit.h"
#include "platform/translation.h"
#include "window/simulation_form.h"

namespace {

std::string RangeText(TValueRange range) {
    return std::to_string(range.minValue) + ".." + std::to_string(range.maxValue);
}

// Strips spaces and tabs at both ends and leaves inner ones alone: " 40 " has its first other
// character at 1 and its last at 2, so 2 - 1 + 1 = 2 characters are kept.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank text ends here, because substr throws when it starts at npos.
    if (first == std::string_view::npos) {
        return "";
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The field is 560 × 465 pixels; a ball of radius r has mass (r / 20)^3. Each scene's balls
// meet well inside the field, before either reaches a wall.
// clang-format off
constexpr TNamedScene kScenes[] = {
    {"head-on",
     TRANSLATABLE("Scene", "Head-on, equal masses"),
     TRANSLATABLE("Scene", "Two equal balls meet head-on at the same speed and fly apart with "
                           "their speeds exchanged."),
     {100, 232, 8, 0, 30}, {460, 232, -8, 0, 30}},
    {"at-rest",
     TRANSLATABLE("Scene", "Onto a ball at rest"),
     TRANSLATABLE("Scene", "A ball hits an equal one at rest head-on: it stops, and the other "
                           "goes on with its velocity."),
     {100, 232, 8, 0, 25}, {330, 232, 0, 0, 25}},
    {"heavy-light",
     TRANSLATABLE("Scene", "Heavy on light"),
     TRANSLATABLE("Scene", "A heavy ball hits a light one at rest: it goes on almost as fast, "
                           "and the light one flies off at almost twice its speed."),
     {110, 232, 6, 0, 50}, {300, 232, 0, 0, 15}},
    {"light-heavy",
     TRANSLATABLE("Scene", "Light on heavy"),
     TRANSLATABLE("Scene", "A light ball hits a heavy one at rest: it bounces back almost as "
                           "fast, and the heavy one moves off slowly."),
     {100, 232, 8, 0, 15}, {330, 232, 0, 0, 50}},
    {"glancing",
     TRANSLATABLE("Scene", "Glancing, leaving at 90°"),
     TRANSLATABLE("Scene", "A ball hits an equal one at rest off-centre: the two leave at a "
                           "right angle to each other."),
     {100, 207, 8, 0, 25}, {330, 232, 0, 0, 25}},
    {"overtaking",
     TRANSLATABLE("Scene", "Overtaking"),
     TRANSLATABLE("Scene", "A fast ball catches up with an equal slow one: they exchange their "
                           "speeds, and the front one pulls away."),
     {60, 232, 9, 0, 20}, {200, 232, 3, 0, 20}},
    {"momentum",
     TRANSLATABLE("Scene", "Total momentum zero"),
     TRANSLATABLE("Scene", "A heavy slow ball and a light fast one meet with equal and opposite "
                           "momenta: both bounce back at their own speeds."),
     {120, 232, 2, 0, 40}, {440, 232, -16, 0, 20}},
};
// clang-format on

}  // namespace

// The span views a constant table with static lifetime, so callers may keep it.
std::span<const TNamedScene> NamedScenes() {
    return kScenes;
}

// The name must match exactly, case included. On a match only the two balls change; `scene.start`
// stays as it was.
std::optional<std::string> ReadNamedScene(std::string_view option, std::string_view name,
                                          TScene& scene) {
    std::string names;
    for (const TNamedScene& named : kScenes) {
        if (name == named.name) {
            scene.ball1 = named.ball1;
            scene.ball2 = named.ball2;
            return std::nullopt;
        }
        // The list grows with each name that fails to match, so it is complete by the time the
        // message needs it.
        names += (names.empty() ? "" : ", ") + std::string(named.name);
    }
    return std::string(option) + ": " +
           Substitute(Translate("Scene", "\"%1\" is no scene: %2"), {EchoText(name), names});
}

std::string NamedSceneList() {
    std::string list;
    for (const TNamedScene& named : kScenes) {
        list += std::string(named.name) + ": " + Translate("Scene", named.title) + ". " +
                Translate("Scene", named.description) + "\n";
    }
    return list;
}

// `values` is written only after all five fields pass. `ball` must be 1 or 2, which
// StartValueDefinitions asserts.
std::optional<std::string> ParseStartValues(std::uint32_t ball, std::string_view text,
                                            TStartValues& values, const TStartValues* base) {
    // Each value is held to the range of the spin edit it goes into.
    const std::span<const TSpinEditDefinition, 5> spinEdits = StartValueDefinitions(ball);
    const std::string prefix = "--ball" + std::to_string(ball) + ": ";
    // Counting commas keeps empty fields in the count: ",,,,40" has four commas and so five
    // fields, while an empty text has one field and is refused.
    const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    if (commas + 1 != values.size()) {
        std::string ranges;
        for (const TSpinEditDefinition& value : spinEdits) {
            ranges += (ranges.empty() ? "" : ", ") + std::string(value.name) + " " +
                      RangeText(value.range);
        }
        return prefix +
               Substitute(Translate("CommandLine", "\"%1\" is not five integers X,Y,VX,VY,R (%2)"),
                          {EchoText(text), ranges});
    }
    // Collected apart from `values`, so that an error halfway leaves the caller's values whole,
    // and `base` may point to `values` itself.
    TStartValues read{};
    for (std::size_t i = 0, begin = 0; i < read.size(); ++i) {
        const TSpinEditDefinition& value = spinEdits[i];
        const std::size_t comma = text.find(',', begin);
        const std::string field =
            Trimmed(text.substr(begin, comma == std::string_view::npos ? comma : comma - begin));
        // After the fifth field `comma` is npos and this wraps to 0, which is harmless because the
        // loop ends there; the comma count above rules out an earlier npos.
        begin = comma + 1;
        // The spin edit's own reading of a text: an integer beyond int reads as the nearer
        // end of it, which is outside every range, and the message shows the text as given.
        if (field.empty() && base != nullptr) {
            // Copied without the range check below, so a base has to hold values in range already.
            read[i] = (*base)[i];  // the scene's value, kept
            continue;
        }
        const std::optional<int> number = TSpinEdit::ParseInteger(field);
        if (!number) {
            return prefix +
                   Substitute(Translate("CommandLine", "%1 \"%2\" is not an integer in %3"),
                              {value.name, EchoText(field), RangeText(value.range)});
        }
        // Both ends belong to the range: for x, 0 and 521 pass and 522 is refused.
        if (*number < value.range.minValue || *number > value.range.maxValue) {
            return prefix + Substitute(Translate("CommandLine", "%1 %2 is outside %3"),
                                       {value.name, EchoText(field), RangeText(value.range)});
        }
        read[i] = *number;
    }
    values = read;
    return std::nullopt;
}

// The fallback is the definition table's value column, not what the spin edits hold at the moment:
// ball 1 without values gives 100, 210, 8, 0, 22.
TStartValues SceneStartValues(const TScene& scene, std::uint32_t ball) {
    if (const std::optional<TStartValues>& given = ball == 1 ? scene.ball1 : scene.ball2) {
        return *given;
    }
    TStartValues values{};
    const std::span<const TSpinEditDefinition, 5> rows = StartValueDefinitions(ball);
    std::transform(rows.begin(), rows.end(), values.begin(),
                   [](const TSpinEditDefinition& row) { return row.value; });
    return values;
}

// A ball without values keeps whatever its spin edits show. `scene.start` is not read here, so
// starting the run is left to the caller.
void ApplyStartValues(TSimulationForm& form, const TScene& scene) {
    const std::optional<TStartValues>* const given[] = {&scene.ball1, &scene.ball2};
    for (std::uint32_t ball = 1; ball <= 2; ++ball) {
        const std::optional<TStartValues>& values = *given[ball - 1];
        if (!values) {
            continue;
        }
        const std::array<TSpinEdit*, 5> spinEdits = form.StartValueSpinEdits(ball);
        for (std::size_t i = 0; i < spinEdits.size(); ++i) {
            // Index i means the same quantity on both sides, since StartValueSpinEdits follows the
            // definition rows, whose order a static_assert checks.
            spinEdits[i]->SetValue((*values)[i]);
        }
    }
}

// Only words the message; the caller decides that the value is wrong. The accepted names are part
// of the translated text, so a change to them has to be made here too.
std::string RecordFormError(std::string_view value) {
    return "--record-form: " +
           Substitute(Translate("CommandLine", "\"%1\" is not a record form: de or international"),
                      {EchoText(value)});
}
