// The program in the browser: the ball set (built before main, in the core), the application,
// the window, and what the page's address asks for: a scene, and the run's record as a
// download. main returns at once; the page's event loop runs the handlers from then on.
#include <emscripten/console.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/ball.h"
#include "core/record_row.h"
#include "platform/application.h"
#include "platform/image.h"
#include "platform/spin_edit.h"
#include "platform/translation.h"
#include "window/field_png.h"
#include "window/page_address.h"
#include "window/simulation_form.h"

// The page's side of the record's link (record_link.js).
extern "C" {
void sf_record_link(const char* text, const char* file);
void sf_record_begin(const char* rows, int size);
void sf_record_rows(const char* rows, int size);
void sf_picture_link(const char* text, const char* file);
void sf_numbers_line(const char* text);   // the numbers' line below the window
void sf_keyboard_help(const char* text);  // the keys' help below the window
void sf_scene_link(const char* text);     // the link to the scene on the screen (scene_link.js)
void sf_scene_link_update();              // its address made again from the spin edits
}

namespace {

std::string fieldPng;  // the picture the link gives, kept until it is made again

}  // namespace

// The page's link asks for the field's picture as it stands (picture_link.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* sf_field_png() {
    const TImage& image = SimulationForm->SimulationImage;
    const int width = std::min(image.Width(), image.BitmapWidth());
    const int height = std::min(image.Height(), image.BitmapHeight());
    fieldPng = PngOfCanvas(SimulationForm->SimulationImage.Canvas(), width, height);
    return fieldPng.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int sf_field_png_size() {
    return static_cast<int>(fieldPng.size());
}

// The scene the spin edits hold, as the page's address writes it: "ball1=X,Y,VX,VY,R&ball2=...",
// each value as Start reads it (clamped to its range, an empty text its minimum), so that the
// link opens what Start would run now, and never a value the page would refuse.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sf_scene_query() {
    static std::string query;
    query.clear();
    for (std::uint32_t ball = 1; ball <= 2; ++ball) {
        query += ball == 1 ? "ball1=" : "&ball2=";
        const char* separator = "";
        for (const TSpinEdit* spinEdit : SimulationForm->StartValueSpinEdits(ball)) {
            const int value =
                std::clamp(spinEdit->Value(), spinEdit->MinValue(), spinEdit->MaxValue());
            query += separator + std::to_string(value);
            separator = ",";
        }
    }
    return query.c_str();
}

namespace {

// The current run's record, row by row, as the desktop's record makes it.
struct TPageRecord {
    TRecordForm form = TRecordForm::International;
    TRecordRowWriter rows;
    std::uint64_t tick = 0;  // of the last row
    std::string text;        // the rows being handed to the page, kept to reuse its memory
};

// Offers each run of the form in the page's link: a new record at Start, a row at each tick.
void OfferRecords(TSimulationForm& form, TPageRecord& record) {
    // The link names the file it gives.
    constexpr const char* kFile = "run.csv";
    sf_record_link(
        Substitute(Translate("Page", "Download this run's record (%1)"), {kFile}).c_str(), kFile);
    form.OnRunStarted = [&record] {
        record.rows = TRecordRowWriter(record.form);
        record.tick = 0;
        record.text.assign(RecordHeader(record.form));
        record.rows.Append(record.text, 0, Balls[1], Balls[2], {});
        sf_record_begin(record.text.data(), static_cast<int>(record.text.size()));
    };
    form.OnTicked = [&record](const TTickEvents& events) {
        record.text.clear();
        record.rows.Append(record.text, ++record.tick, Balls[1], Balls[2], events);
        sf_record_rows(record.text.data(), static_cast<int>(record.text.size()));
    };
}

}  // namespace

int main() {
    // The browser's language, for every text from here on.
    UseSystemLanguage();
    Application.CreateForm(SimulationForm);  // the window, then its OnCreate
    TPageOptions options;
    const std::optional<std::string> error =
        ReadPageOptions(emscripten_run_script_string("location.search"), options);
    ApplyStartValues(*SimulationForm, options);
    SimulationForm->SetSlowMotion(options.slowMotion);
    // Said once, in the console's one line, as the desktop says it on standard error: a screen
    // reader hears nothing of it, and the run goes on.
    SimulationForm->Sound.OnUnavailable = [](const std::string& reason) {
        emscripten_console_warn(
            Substitute(Translate("CommandLine", "cannot play sound: %1"), {reason}).c_str());
    };
    if (options.sound) {
        SimulationForm->Sound.SetEnabled(true);  // heard from the first gesture the page sees
    }
    SimulationForm->NumbersForm =
        options.recordForm.value_or(RecordFormForLanguage(ProgramLanguage()));
    sf_keyboard_help(Translate("Page",
                               "Keys: after Stop, \".\" steps one tick forward and \",\" one "
                               "tick back; \"m\" switches the sound on and off (not in a spin "
                               "edit). The field's tooltip shows the numbers below.")
                         .c_str());
    SimulationForm->OnNumbers = [](const std::string& numbers) {
        sf_numbers_line(numbers.c_str());
    };
    if (options.record) {
        static TPageRecord record;  // main returns at once, and the page runs on
        // Written as a spreadsheet of the page's language reads it, unless asked otherwise.
        record.form = options.recordForm.value_or(RecordFormForLanguage(ProgramLanguage()));
        OfferRecords(*SimulationForm, record);
    }
    if (options.picture) {
        // After the record's link, as the address asks.
        constexpr const char* kPicture = "field.png";
        sf_picture_link(
            Substitute(Translate("Page", "Download the field as a picture (%1)"), {kPicture})
                .c_str(),
            kPicture);
    }
    // Always there, after the other links: the scene on the screen, for a teacher to copy.
    sf_scene_link(Translate("Page", "Link to this scene").c_str());
    // Start reads the spin edits as the link writes them; a scene started by the address
    // (without a click) is in the link too.
    SimulationForm->OnRunStarted = [started = SimulationForm->OnRunStarted] {
        if (started) {
            started();
        }
        sf_scene_link_update();
    };
    Application.Run();
    // The form is shown now. A wrong value is said in the error box, as any error is, and the
    // scene is not used; else Start is pressed if asked, as a handler (Post would do the same
    // later, with more code in the page).
    if (error) {
        Application.HandleException(std::make_exception_ptr(std::runtime_error(*error)));
    } else if (options.start) {
        Application.CallHandler([] { SimulationForm->StartButton.Click(); });
    }
    return 0;
}
