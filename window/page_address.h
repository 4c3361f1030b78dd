#pragma once
// What the page's address asks for: a scene in its query, with the command line's values and
// rules, and the run's record. "simulationsfeld.html?ball1=100,200,10,0,30&start&record"

#include <optional>
#include <string>
#include <string_view>

#include "core/record_row.h"
#include "window/scene.h"

/// The page's options: the scene of scene=NAME, ball1=X,Y,VX,VY,R, ball2=X,Y,VX,VY,R and
/// start, record and record-form, and picture.
struct TPageOptions : TScene {
    bool record = false;   ///< record: the page offers the current run's record as run.csv
    bool picture = false;  ///< picture: the page offers the field as it stands as field.png
    /// record-form=de|international: how the record is written; nothing for the form of the
    /// page's language
    std::optional<TRecordForm> recordForm;
    int slowMotion = 1;  ///< slow=N: the tick's period N × 50 ms, 1 at full speed
    bool sound = false;  ///< sound: each wall bounce and the collision heard
};

/// `text` with its percent escapes decoded and each '+' a space, as a query encodes them. An
/// escape that is not two hex digits stays as it is.
std::string PercentDecoded(std::string_view text);

/// Reads the page's options from its query, as the page's location gives it ("?ball1=...",
/// the '?' optional). The parameters are split at '&', each name from its value at the first
/// '='; both are percent-decoded. Names the page does not know are ignored; start, record and
/// picture count with any value or none; of a ball given twice the last counts, as on the
/// command line. scene=NAME sets both balls to a named scene first, whose values ball1 and
/// ball2 then change as --ball1 and --ball2 change --scene's. A ball's values are read as --ball1
/// and --ball2 read theirs: when one is wrong, returns the command line's message for it and leaves
/// the scene as the window has it (no start values, no start). The record is read all the same. A
/// record-form that is none of the names is wrong in the same way (checked after the balls), and
/// leaves the form to the page's language. A slow that is not a whole number from 1 to 20 gets
/// --slow's message (checked after the record form) and, like them, leaves the scene and full
/// speed.
std::optional<std::string> ReadPageOptions(std::string_view query, TPageOptions& options);
