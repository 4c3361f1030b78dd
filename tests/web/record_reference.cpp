// The record of the core's trajectory from the given start values, as the page must offer it
// after `ticks` ticks: the header and the rows of ticks 0 .. ticks, each made on its own by
// AppendRecordRow, in a field of 560 × 465 with each tick's moves and collision as the window
// runs them. Written to stdout as they are, CR LF included.
//
// usage: record_reference FORM TICKS X1 Y1 VX1 VY1 R1 X2 Y2 VX2 VY2 R2
// FORM: "de" or "international", as the page's address names it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/ball.h"
#include "core/collision.h"
#include "core/record_row.h"

int main(int argc, char** argv) {
    const std::optional<TRecordForm> form = argc == 13 ? RecordFormNamed(argv[1]) : std::nullopt;
    if (!form) {
        std::fprintf(stderr,
                     "usage: record_reference FORM TICKS X1 Y1 VX1 VY1 R1 X2 Y2 VX2 VY2 R2\n");
        return 2;
    }
    const long ticks = std::atol(argv[2]);
    for (int i = 0; i < 2; ++i) {
        const auto value = [&](int field) { return std::strtof(argv[3 + 5 * i + field], nullptr); };
        Balls[static_cast<std::uint32_t>(i + 1)].Init(value(0), value(1), value(2), value(3),
                                                      value(4), 0x0000FF);
    }
    std::string record(RecordHeader(*form));
    AppendRecordRow(record, 0, Balls[1], Balls[2], {}, *form);
    for (long k = 1; k <= ticks; ++k) {
        TTickEvents events;
        events.wall1 = Balls[1].Move(560, 465);
        events.wall2 = Balls[2].Move(560, 465);
        events.collision = Collide();
        AppendRecordRow(record, static_cast<std::uint64_t>(k), Balls[1], Balls[2], events, *form);
    }
    std::fwrite(record.data(), 1, record.size(), stdout);
    return 0;
}
