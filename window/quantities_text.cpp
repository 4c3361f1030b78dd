#include "window/quantities_text.h"

#include <array>
#include <cstddef>
#include <vector>

#include "platform/translation.h"

namespace {

// The columns shown, by their place in the record's row: each ball's m, vx, vy, px, py and E,
// then the totals px, py and E.
constexpr std::array<std::size_t, 6> kBall1 = {7, 4, 5, 8, 9, 10};
constexpr std::array<std::size_t, 6> kBall2 = {16, 13, 14, 17, 18, 19};
constexpr std::array<std::size_t, 3> kTotals = {20, 21, 22};
constexpr std::size_t kEventsColumn = 23;

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = line.find(separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(at + 1);
    }
}

// The record's header and row of these balls, split into their fields. No name or number of
// the record holds its separator or a quote, so a plain split is the CSV's own.
struct TRow {
    std::string header;
    std::string row;
    std::vector<std::string_view> names;
    std::vector<std::string_view> values;

    TRow(const TBall& ball1, const TBall& ball2, TTickEvents events, TRecordForm form)
        : header(RecordHeader(form)) {
        AppendRecordRow(row, 0, ball1, ball2, events, form);
        const char separator = form == TRecordForm::German ? ';' : ',';
        std::string_view headerLine = header;
        if (headerLine.starts_with("\xEF\xBB\xBF")) {
            headerLine.remove_prefix(3);  // the byte-order mark
        }
        headerLine.remove_suffix(2);  // CR LF
        names = Split(headerLine, separator);
        std::string_view rowLine = row;
        rowLine.remove_suffix(2);
        values = Split(rowLine, separator);
    }
};

template <std::size_t N>
void AppendGroup(std::string& out, const TRow& row, const std::array<std::size_t, N>& columns) {
    for (std::size_t i = 0; i < N; ++i) {
        out += row.names[columns[i]];
        out += ' ';
        out += row.values[columns[i]];
        if (i + 1 < N) {
            out += "; ";
        }
    }
}

}  // namespace

std::string QuantitiesText(const TBall& ball1, const TBall& ball2, TRecordForm form,
                           std::string_view groupEnd) {
    const TRow row(ball1, ball2, {}, form);
    std::string text;
    AppendGroup(text, row, kBall1);
    text += groupEnd;
    AppendGroup(text, row, kBall2);
    text += groupEnd;
    AppendGroup(text, row, kTotals);
    return text;
}

std::string EventWords(const TEventValues& event, TRecordForm form) {
    const TRow row(event.after[0], event.after[1], event.events, form);
    return std::string(row.values[kEventsColumn]);
}

std::string EventLine(const TEventValues& event, TRecordForm form) {
    return Substitute(Translate("Events", "tick %1 %2: before %3; after %4"),
                      {std::to_string(event.tick), EventWords(event, form),
                       QuantitiesText(event.before[0], event.before[1], form, "; "),
                       QuantitiesText(event.after[0], event.after[1], form, "; ")});
}

std::string NumbersText(const TBall& ball1, const TBall& ball2, const TEventValues* lastEvent,
                        TRecordForm form, std::string_view groupEnd) {
    std::string text = QuantitiesText(ball1, ball2, form, groupEnd);
    if (lastEvent != nullptr) {
        // A heading and its three groups: on lines of their own in a tooltip, else in a row.
        const std::string_view headingEnd = groupEnd == "\n" ? "\n" : " ";
        text += groupEnd;
        text += Substitute(Translate("Events", "Tick %1 %2, just before:"),
                           {std::to_string(lastEvent->tick), EventWords(*lastEvent, form)});
        text += headingEnd;
        text += QuantitiesText(lastEvent->before[0], lastEvent->before[1], form, groupEnd);
        text += groupEnd;
        text += Translate("Events", "Just after:");
        text += headingEnd;
        text += QuantitiesText(lastEvent->after[0], lastEvent->after[1], form, groupEnd);
    }
    return text;
}
