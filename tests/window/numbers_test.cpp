// The numbers pupils compare, in the field's tooltip, its description and the event lines, held
// against the record's own rows, name by name, in both forms.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/record_row.h"
#include "window/quantities_text.h"
#include "window_test_support.h"

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t at; (at = text.find(separator, begin)) != std::string::npos;
         begin = at + separator.size()) {
        parts.push_back(text.substr(begin, at - begin));
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// One record row by column name.
using TRow = std::map<std::string, std::string>;

struct RecordedWindow : SimulationWindow {
    std::vector<TRow> rows;  // by tick
    std::vector<std::string> eventLines;
    std::vector<std::string> names;
    TRecordForm form_ = TRecordForm::International;
    char separator = ',';

    void Use(TRecordForm recordForm) {
        form_ = recordForm;
        form->NumbersForm = recordForm;
        separator = recordForm == TRecordForm::German ? ';' : ',';
        std::string header(RecordHeader(recordForm));
        if (header.starts_with("\xEF\xBB\xBF")) {
            header.erase(0, 3);
        }
        names = Split(header.substr(0, header.size() - 2), std::string(1, separator));
        const auto add = [this](const TTickEvents& events) {
            std::string row;
            AppendRecordRow(row, rows.size(), Balls[1], Balls[2], events, form_);
            const auto values = Split(row.substr(0, row.size() - 2), std::string(1, separator));
            TRow byName;
            for (std::size_t i = 0; i < names.size(); ++i) {
                byName[names[i]] = values[i];
            }
            rows.push_back(byName);
        };
        form->OnRunStarted = [add] { add({}); };
        form->OnTicked = add;
        form->OnEvent = [this](const TEventValues& event) {
            eventLines.push_back(EventLine(event, form_));
        };
    }

    // Each "name value" of a group of quantities ("m1 (MU) 1.331; vx1 (px/tick) 8") equals the
    // row's column of that name; all three groups are there.
    void ExpectRow(const std::string& groups, const TRow& row, const std::string& what) {
        std::size_t quantities = 0;
        for (const std::string& quantity : Split(groups, "; ")) {
            const std::size_t space = quantity.rfind(' ');
            ASSERT_NE(space, std::string::npos) << what << ": " << quantity;
            const std::string name = quantity.substr(0, space);
            ASSERT_TRUE(row.contains(name)) << what << ": no column " << name;
            EXPECT_EQ(quantity.substr(space + 1), row.at(name)) << what << ": " << name;
            ++quantities;
        }
        EXPECT_EQ(quantities, 15U) << what;
    }
};

}  // namespace

// Through the collision on tick 17 and the wall bounces after it: the tooltip holds the row of
// the tick shown and, after an event, the rows of the ticks just before and just after it; the
// description says the same.
TEST_F(RecordedWindow, TheTooltipAndTheDescriptionAreTheRecordsRows) {
    for (const TRecordForm recordForm : {TRecordForm::International, TRecordForm::German}) {
        SCOPED_TRACE(std::string(RecordFormName(recordForm)));
        rows.clear();
        Use(recordForm);
        form->StartButtonClick();
        for (int tick = 1; tick <= 60; ++tick) {
            form->FlugTimerTimer();
            const std::vector<std::string> lines = Split(form->SimulationImage.Hint(), "\n");
            // Now: ball 1, ball 2, totals.
            ExpectRow(lines[0] + "; " + lines[1] + "; " + lines[2], rows.back(),
                      "tick " + std::to_string(tick));
            if (tick < 17) {
                EXPECT_EQ(lines.size(), 3U) << tick;
                continue;
            }
            ASSERT_EQ(lines.size(), 11U) << tick;
            const std::uint64_t event = std::stoull(Split(lines[3], " ")[1]);
            ASSERT_LE(event, static_cast<std::uint64_t>(tick));
            EXPECT_NE(rows[event].at(names.back()), "") << "no event in the row of tick " << event;
            ExpectRow(lines[4] + "; " + lines[5] + "; " + lines[6], rows[event - 1], "before");
            ExpectRow(lines[8] + "; " + lines[9] + "; " + lines[10], rows[event], "after");
            if (tick == 17) {
                EXPECT_NE(lines[3].find(rows[17].at(names.back())), std::string::npos) << lines[3];
            }
        }
        form->StopButtonClick();  // describes the field at once
        EXPECT_TRUE(
            form->SimulationImage.AccessibleDescription().ends_with(". " + form->Numbers(". ")));
        form->FlugTimer.SetEnabled(false);
    }
}

// One event line per tick with an event, in order: its tick and words are the row's, and its
// values before and after are the rows of the tick before and of its own.
TEST_F(RecordedWindow, EventLinesAreTheRecordsRowsAroundEachEvent) {
    Use(TRecordForm::International);
    form->StartButtonClick();
    for (int tick = 1; tick <= 200; ++tick) {
        form->FlugTimerTimer();
    }
    form->FlugTimer.SetEnabled(false);
    std::vector<std::uint64_t> withEvents;
    for (std::uint64_t tick = 1; tick < rows.size(); ++tick) {
        if (!rows[tick].at("events").empty()) {
            withEvents.push_back(tick);
        }
    }
    ASSERT_EQ(eventLines.size(), withEvents.size());
    ASSERT_GE(withEvents.size(), 5U);
    for (std::size_t i = 0; i < eventLines.size(); ++i) {
        const std::uint64_t tick = withEvents[i];
        const std::string& line = eventLines[i];
        SCOPED_TRACE(line);
        const std::string head =
            "tick " + std::to_string(tick) + " " + rows[tick].at("events") + ": before ";
        ASSERT_TRUE(line.starts_with(head));
        const std::size_t after = line.find("; after ");
        ASSERT_NE(after, std::string::npos);
        ExpectRow(line.substr(head.size(), after - head.size()), rows[tick - 1], "before");
        ExpectRow(line.substr(after + 8), rows[tick], "after");
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}
