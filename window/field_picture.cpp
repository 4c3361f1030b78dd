/*
 * Turns the field into a PNG or SVG picture and saves it under a name not yet taken. TFieldBitmap
 * gives the drawing code a canvas over pixels in memory, while SvgOfField builds its text from the
 * global Balls, a trail of dots and a caption. TFieldPicture writes the finished bytes and
 * remembers which number to try next. PictureRuns ties this to the form: its handlers collect the
 * start values and dots while a run goes on, and each pause writes one picture of what the run has
 * reached.
 */
#include "window/field_picture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/ball.h"
#include "platform/application.h"
#include "platform/desktop/console.h"
#include "platform/echo_text.h"
#include "platform/image.h"
#include "platform/translation.h"
#include "window/field_drawing.h"
#include "window/record_file.h"
#include "window/run_record.h"
#include "window/simulation_form.h"

namespace {

// The desktop bitmap's pixel of a plain colour, 0xffRRGGBB, so that pmNotXor gives the
// window's values here too.
constexpr std::uint32_t PixelOfColor(TColor color) {
    // TColor keeps red in its lowest byte and the pixel keeps blue there, so the outer bytes
    // change places: 0x112233 becomes 0xFF332211. The top byte is set to full opacity.
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// The inverse of PixelOfColor; the top byte is dropped, so 0xFF332211 gives 0x112233 again.
constexpr TColor ColorOfPixel(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

}  // namespace

// Both sizes are widened before they are multiplied, so that the product is not formed in int.
// Neither may be negative. The canvas draws through this very object, which must therefore stay
// where it is while the canvas is in use.
TFieldBitmap::TFieldBitmap(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              PixelOfColor(clWhite)),
      canvas_(*this) {}

// Hands out a pointer into pixels_, not a copy, so it is good only as long as the bitmap lives.
// The rows lie one after another without a gap.
raster::TPixelBuffer TFieldBitmap::Pixels() {
    return {pixels_.data(), width_, height_, width_};
}

std::uint32_t TFieldBitmap::PixelOf(TColor color) const {
    return PixelOfColor(color);  // the field is drawn in plain colours only
}

TColor TFieldBitmap::ColorOf(std::uint32_t pixel) const {
    return ColorOfPixel(pixel);
}

namespace {

// Only the path's characters are lowered, so the extension must be given in lower case:
// "FIELD.PNG" ends in ".png", but nothing would match ".PNG".
bool EndsIn(const std::string& path, std::string_view extension) {
    // Without this the start of the comparison would lie before the beginning of a short path.
    if (path.size() < extension.size()) {
        return false;
    }
    return std::equal(extension.begin(), extension.end(),
                      path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char want, char given) {
                          // tolower is undefined for negative values, which a plain char can have
                          // for bytes above 127.
                          return want == std::tolower(static_cast<unsigned char>(given));
                      });
}

// Escapes what matters in element text. Quotes stay as they are, so the result does not fit inside
// an attribute. Bytes of a multi-byte UTF-8 character are never equal to these three and pass
// unchanged.
std::string XmlText(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// A coordinate of the picture: pixel edges are integers, and every value here is a multiple
// of 0.5.
std::string Number(double value) {
    // %g drops trailing zeros and keeps six significant digits: 100.5 stays "100.5" and 180.0
    // becomes "180".
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool IsPicturePath(const std::string& path) {
    return EndsIn(path, ".png") || IsSvgPath(path);
}

bool IsSvgPath(const std::string& path) {
    return EndsIn(path, ".svg");
}

// Must run before the balls move, with the same rounding as TrailDot, so that an SVG marks the
// pixels a bitmap would.
void AddTrailDots(TTrail& trail) {
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        trail.emplace(RoundToPixel(Balls[i].xpos), RoundToPixel(Balls[i].ypos));
    }
}

// Later elements cover earlier ones, so the order is background, frame, dots, discs. The discs
// come from Balls as they are now, the start values from the caption. The width must not be zero,
// since the scale divides by it.
std::string SvgOfField(int width, int height, const TTrail& trail, const TPictureCaption& caption) {
    // A4's text width (about 180 mm) for the field; the caption's lines below it.
    constexpr int kLine = 18;
    // Room for three caption lines and 8 pixels below the last baseline. A field of 600 by 400
    // gives a height of 462.
    const int pictureHeight = height + 3 * kLine + 8;
    // One scale for both directions keeps the proportions: at a width of 600 a pixel is 0.3 mm, so
    // a height of 462 becomes 138.6 mm.
    const double millimetres = 180.0 / width;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width * millimetres) +
           "mm\" height=\"" + Number(pictureHeight * millimetres) + "mm\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(pictureHeight) + "\">\n";
    svg += "<title>Simulationsfeld</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The frame's pen lies inside the field's edge, 5 pixels wide, as the window draws it.
    svg += "<rect x=\"2.5\" y=\"2.5\" width=\"" + std::to_string(width - 5) + "\" height=\"" +
           std::to_string(height - 5) + "\" fill=\"white\" stroke=\"black\" stroke-width=\"" +
           std::to_string(kFramePenWidth) + "\"/>\n";
    // Each dot on its pixel's centre, 2.4 pixels across: about 0.8 mm on paper at 180 mm.
    svg += "<g fill=\"black\">\n";
    for (const auto& [x, y] : trail) {
        svg +=
            "<circle cx=\"" + Number(x + 0.5) + "\" cy=\"" + Number(y + 0.5) + "\" r=\"1.2\"/>\n";
    }
    svg += "</g>\n";
    // The disc in the rectangle the window draws it in, its outline inside that rectangle.
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        const TBall& ball = Balls[i];
        // Widened and rounded exactly as in TBall::Draw, or the disc could land a pixel away from
        // the window's.
        const long double x = ball.xpos;
        const long double y = ball.ypos;
        const int x1 = RoundToPixel(x - ball.radius);
        const int y1 = RoundToPixel(y - ball.radius);
        const int x2 = RoundToPixel(x + ball.radius);
        const int y2 = RoundToPixel(y + ball.radius);
        // Halved as a double, because the sum may be odd: edges at 216 and 257 give a centre of
        // 236.5.
        const double cx = (x1 + x2) / 2.0;
        const double cy = (y1 + y2) / 2.0;
        // An SVG stroke straddles its path, so half the pen width comes off the radius: edges at
        // 216 and 256 give 20 - 1 = 19. The lower limit keeps a tiny disc from getting a radius of
        // zero or less.
        const double r = std::max(0.5, (x2 - x1) / 2.0 - kBallPenWidth / 2.0);
        svg += "<g><circle cx=\"" + Number(cx) + "\" cy=\"" + Number(cy) + "\" r=\"" + Number(r) +
               "\" fill=\"red\" fill-opacity=\"0.75\" stroke=\"black\" stroke-width=\"" +
               std::to_string(kBallPenWidth) + "\"/>";
        svg += "<text x=\"" + Number(cx) + "\" y=\"" + Number(cy) +
               "\" text-anchor=\"middle\" dominant-baseline=\"central\" font-family=\"sans-serif\" "
               "font-weight=\"bold\" font-size=\"" +
               Number(std::clamp(r, 6.0, 16.0)) + "\">" + std::to_string(i) + "</text></g>\n";
    }
    // Lets the loop reach the pair's two members by ball number.
    const std::array<int, 5>* const start[] = {&caption.start.first, &caption.start.second};
    std::vector<std::string> lines;
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        const std::array<int, 5>& v = *start[i - 1];
        // The array's order is x, y, vx, vy, radius, and it must match the placeholders %2 to %6.
        lines.push_back(
            Substitute(Translate("Picture", "Ball %1 at the start: x %2, y %3, vx %4, vy %5, r %6"),
                       {std::to_string(i), std::to_string(v[0]), std::to_string(v[1]),
                        std::to_string(v[2]), std::to_string(v[3]), std::to_string(v[4])}));
    }
    lines.push_back(Substitute(Translate("Picture", "After tick %1"),
                               {LocaleInteger(static_cast<long long>(caption.tick))}));
    // The baselines fall 18, 36 and 54 pixels below the field. A further line would need a larger
    // pictureHeight.
    int baseline = height + kLine;
    for (const std::string& line : lines) {
        // A translation may contain characters that are markup in XML.
        svg += "<text x=\"0\" y=\"" + std::to_string(baseline) +
               "\" font-family=\"sans-serif\" font-size=\"14\">" + XmlText(line) + "</text>\n";
        baseline += kLine;
    }
    svg += "</svg>\n";
    return svg;
}

// The extension is judged first; only a path that passes goes on to the checks a record's path
// gets, with this option's name for the message.
std::optional<std::string> TFieldPicture::Check(const std::string& path) {
    if (!IsPicturePath(path)) {
        return "--picture: " +
               Substitute(Translate("Picture", "\"%1\" ends in neither .png nor .svg"),
                          {EchoText(path)});
    }
    return TRunRecord::Check(path, "--picture");
}

TFieldPicture::TFieldPicture(const std::string& path) : path_(RecordNameAsRead(path)) {}

// Tries one number after another until the answer is something other than Exists; name then holds
// the last path tried. If 5 and 6 are taken, 7 is created and the next call begins at 8. In the
// result exactly one of path and failure carries the outcome, and callers test failure.
TFieldPicture::TWritten TFieldPicture::Write(const std::string& bytes) {
    KeepWriteSignalsAway();  // a reader gone or a size limit fails the write, not the program
    TRecordFile file;
    std::string name;
    int error = 0;
    TRecordOpen opened = TRecordOpen::Exists;
    std::uint32_t number = next_;
    for (; (opened = OpenRecordFile(name = RecordPath(path_, number), file, error)) ==
           TRecordOpen::Exists;
         ++number) {
    }
    if (opened == TRecordOpen::Stream) {
        error = OpenRecordStream(file);  // a stream takes every picture under its one name
    } else if (opened == TRecordOpen::Created) {
        // Moved on before the bytes are written, so the number is used up even when the write
        // fails.
        next_ = number + 1;
    }
    std::uint64_t written = 0;
    // A stream that did not open leaves its error here and skips the write.
    if (opened != TRecordOpen::Failed && error == 0) {
        error = WriteRecordFile(file, bytes, written);
    }
    if (opened == TRecordOpen::Failed || error != 0) {
        // Only a file that this call created is removed; a stream is merely closed.
        if (opened == TRecordOpen::Created) {
            RemoveRecordFile(file);  // no half picture is left
        } else {
            CloseRecordFile(file);
        }
        return {"", Substitute(Translate("Picture", "The picture %1 cannot be written (%2)."),
                               {name, RecordErrorReason(error)})};
    }
    CloseRecordFile(file);
    return {name, ""};
}

// The handlers keep references to form and picture, so both must outlive them. The state of the
// run is shared by all three handlers and lives as long as one of them does.
void PictureRuns(TSimulationForm& form, TFieldPicture& picture, bool svg) {
    // What a picture for print needs of the run: its start values, its trail and its ticks.
    struct TRunSoFar {
        TPictureCaption caption;
        TTrail trail;
        TTrail next;  // the dots the next tick makes
    };
    const auto run = std::make_shared<TRunSoFar>();
    if (svg) {
        // The handler set before is kept by value and called first, so that an earlier listener
        // goes on working.
        form.OnRunStarted = [run, started = form.OnRunStarted] {
            if (started) {
                started();
            }
            const auto values = [](const TBall& ball) {
                return std::array<int, 5>{static_cast<int>(ball.xpos), static_cast<int>(ball.ypos),
                                          static_cast<int>(ball.vx), static_cast<int>(ball.vy),
                                          static_cast<int>(ball.radius)};
            };
            // Balls must already hold the start values when this handler is called.
            run->caption = {{values(Balls[1]), values(Balls[2])}, 0};
            run->trail.clear();
            run->next.clear();
            // OnTicked comes after the move, when the old centres are gone, so they are noted one
            // tick ahead.
            AddTrailDots(run->next);
        };
        form.OnTicked = [run, ticked = form.OnTicked](const TTickEvents& events) {
            if (ticked) {
                ticked(events);
            }
            // The noted centres join the trail only once their tick is done. After tick 1 the
            // trail holds the start positions, and the balls' present centres wait in next.
            run->trail.merge(run->next);
            run->next.clear();
            AddTrailDots(run->next);
            ++run->caption.tick;
        };
    }
    form.OnRunPaused = [&form, &picture, run, svg] {
        const TImage& image = form.SimulationImage;
        if (!image.HasBitmap()) {
            return;
        }
        // What shows: the control's part of the bitmap, which only grows between resets.
        TCanvas& canvas = form.SimulationImage.Canvas();
        // The smaller of the two sizes, so that nothing outside the bitmap is read: a control 600
        // wide over a bitmap 700 wide gives 600.
        const int width = std::min(image.Width(), image.BitmapWidth());
        const int height = std::min(image.Height(), image.BitmapHeight());
        const TFieldPicture::TWritten written =
            picture.Write(svg ? SvgOfField(width, height, run->trail, run->caption)
                              : PngOfCanvas(canvas, width, height));
        // The message is copied into the posted function, because written is gone by the time it
        // runs.
        if (!written.failure.empty()) {
            // The error box opens from the message loop, after the Stop, not inside it.
            Application.Post([message = written.failure] { throw std::runtime_error(message); });
            return;
        }
        const std::string message = Substitute(Translate("Picture", "The field is saved in %1."),
                                               {EscapeControls(written.path)});
        // Said at once: Stop has made its own announcement already.
        ConnectConsole();
        // Output redirected to a file or a pipe does not get this line mixed into it.
        if (StandardOutputIsTerminal()) {
            std::printf("%s\n", message.c_str());
            std::fflush(stdout);
        }
        form.RunAnnouncement.Announce(message);
    };
}
