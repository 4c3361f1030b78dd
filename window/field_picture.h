#pragma once
// The field as a picture (--picture FILE): its pixels as the window shows them, drawn in
// memory when there is no window, and written as a PNG file of the record's series of names.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "window/field_png.h"

class TSimulationForm;

/// A field drawn in memory, with no window: the same pixel values as the desktop's bitmap,
/// drawn by the same rasteriser. White at first.
class TFieldBitmap final : TCanvasSurface {
public:
    /// A bitmap of `width` × `height` pixels.
    TFieldBitmap(int width, int height);
    TFieldBitmap(const TFieldBitmap&) = delete;
    TFieldBitmap& operator=(const TFieldBitmap&) = delete;

    /// The canvas that draws on it.
    TCanvas& Canvas() { return canvas_; }

private:
    raster::TPixelBuffer Pixels() override;
    std::uint32_t PixelOf(TColor color) const override;
    TColor ColorOf(std::uint32_t pixel) const override;
    void Changed(const raster::TPixelRect&) override {}

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    TCanvas canvas_;
};

/// Whether `path` names a picture the program can write: one ending in .png or .svg (in any
/// case).
bool IsPicturePath(const std::string& path);
/// Whether `path` names an SVG picture: one ending in .svg (in any case).
bool IsSvgPath(const std::string& path);

/// The pixels of a field's trail: the centre of each ball at the start of each tick, rounded
/// as the window dots it.
using TTrail = std::set<std::pair<int, int>>;

/// Adds the program's balls' centres, as the next tick dots them, to `trail`.
void AddTrailDots(TTrail& trail);

/// What a picture for print shows besides the field: the scene's start values and the tick.
struct TPictureCaption {
    std::pair<std::array<int, 5>, std::array<int, 5>> start;  ///< each ball's x, y, vx, vy, r
    std::uint64_t tick = 0;                                   ///< the ticks run
};

/// The SVG picture of a field of `width` × `height` pixels for print: the frame and the
/// program's balls as vectors, each disc with its ball's number, the trail as round dots that
/// print at A4 width, and a caption with the start values and the tick below the field.
std::string SvgOfField(int width, int height, const TTrail& trail, const TPictureCaption& caption);

/// The series of pictures of --picture FILE: FILE, then FILE-2, ... as the record names
/// them, each a new file, never one that exists already.
class TFieldPicture {
public:
    /// Whether pictures can be written as `path` asks (its extension, and its first free name
    /// as the record checks it). Returns what is wrong, in one line that names the option, or
    /// nothing.
    static std::optional<std::string> Check(const std::string& path);

    /// Writes pictures from now on to the series of `path`.
    explicit TFieldPicture(const std::string& path);

    /// Writes the picture `bytes` in the next free name of the series. Returns the name
    /// written, or the message for the user when it cannot be written.
    struct TWritten {
        std::string path;     ///< the file written, empty when none
        std::string failure;  ///< what went wrong, empty when nothing did
    };
    TWritten Write(const std::string& bytes);

private:
    std::string path_;
    std::uint32_t next_ = 1;
};

/// Writes the picture of the form's field, as it shows, at each Stop, to `picture`, which must
/// outlive the form's runs: a PNG, or the picture for print when `svg`, whose trail and
/// caption it follows from each Start on (after the record, when one is kept). The file written
/// is said like the record's; one that cannot be written is said in the error box. Both from
/// the message loop.
void PictureRuns(TSimulationForm& form, TFieldPicture& picture, bool svg = false);
