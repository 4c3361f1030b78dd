#include "window/scene.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/echo_text.h"
#include "platform/spin_edit.h"
#include "platform/translation.h"
#include "window/simulation_form.h"

namespace {

std::string RangeText(TValueRange range) {
    return std::to_string(range.minValue) + ".." + std::to_string(range.maxValue);
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return "";
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

std::optional<std::string> ParseStartValues(std::uint32_t ball, std::string_view text,
                                            TStartValues& values) {
    // Each value is held to the range of the spin edit it goes into.
    const std::span<const TSpinEditDefinition, 5> spinEdits = StartValueDefinitions(ball);
    const std::string prefix = "--ball" + std::to_string(ball) + ": ";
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
    TStartValues read{};
    for (std::size_t i = 0, begin = 0; i < read.size(); ++i) {
        const TSpinEditDefinition& value = spinEdits[i];
        const std::size_t comma = text.find(',', begin);
        const std::string field =
            Trimmed(text.substr(begin, comma == std::string_view::npos ? comma : comma - begin));
        begin = comma + 1;
        // The spin edit's own reading of a text: an integer beyond int reads as the nearer
        // end of it, which is outside every range, and the message shows the text as given.
        const std::optional<int> number = TSpinEdit::ParseInteger(field);
        if (!number) {
            return prefix +
                   Substitute(Translate("CommandLine", "%1 \"%2\" is not an integer in %3"),
                              {value.name, EchoText(field), RangeText(value.range)});
        }
        if (*number < value.range.minValue || *number > value.range.maxValue) {
            return prefix + Substitute(Translate("CommandLine", "%1 %2 is outside %3"),
                                       {value.name, EchoText(field), RangeText(value.range)});
        }
        read[i] = *number;
    }
    values = read;
    return std::nullopt;
}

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

void ApplyStartValues(TSimulationForm& form, const TScene& scene) {
    const std::optional<TStartValues>* const given[] = {&scene.ball1, &scene.ball2};
    for (std::uint32_t ball = 1; ball <= 2; ++ball) {
        const std::optional<TStartValues>& values = *given[ball - 1];
        if (!values) {
            continue;
        }
        const std::array<TSpinEdit*, 5> spinEdits = form.StartValueSpinEdits(ball);
        for (std::size_t i = 0; i < spinEdits.size(); ++i) {
            spinEdits[i]->SetValue((*values)[i]);
        }
    }
}

std::string RecordFormError(std::string_view value) {
    return "--record-form: " +
           Substitute(Translate("CommandLine", "\"%1\" is not a record form: de or international"),
                      {EchoText(value)});
}
