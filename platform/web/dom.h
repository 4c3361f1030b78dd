#pragma once
// Internal to the browser's platform layer: the calls into the page (dom.js), and what it
// calls back. Elements are handles, small integers; strings go as UTF-8.

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
int sf_create(const char* tag, int parent);
void sf_destroy(int element);
void sf_style(int element, const char* property, const char* value);
void sf_attr(int element, const char* name, const char* value);  // nullptr removes it
void sf_text(int element, const char* text);
void sf_focus(int element);
void sf_focus_first(int element);  // the first control inside that takes the focus
void sf_blur();                    // the focus leaves whatever has it
int sf_focused(int element);
void sf_select(int element);
int sf_value(int element, char* buffer, int size);  // the length of the whole value
void sf_set_value(int element, const char* value);
void sf_listen(int element, int kinds);
void sf_listen_keys(int form);  // the keys no control takes, to sf_key
void sf_order(int parent, const int* children, int count);
void sf_timer_start(int timer, int milliseconds);
void sf_timer_stop(int timer);
void sf_post(int callback);
double sf_device_ratio();  // device pixels per CSS pixel: the screen's and the zoom's
// The canvas's size in device pixels, shown at `ratio` of them per CSS pixel.
void sf_canvas_size(int element, int width, int height, double ratio);
// Puts width × height pixels at (left, top) of the canvas.
void sf_canvas_put(int element, const void* pixels, int width, int height, int left, int top);
void sf_status(const char* text);
void sf_title(const char* text);
void sf_alert(const char* title, const char* message, const char* button);
int sf_languages(char* buffer, int size);  // navigator.languages, joined by commas
void sf_language(const char* language, const char* numbers);  // <html lang>, the numbers' locale
int sf_integer(const char* digits, char* buffer, int size);   // as the numbers' locale writes it
// The sound on (`page` called back at sf_sound_failed) or off (0): 0 when there is no Web Audio.
int sf_sound(std::uintptr_t page, int on);
// Plays `frames` stereo frames, left and right interleaved, at `rate` frames a second.
void sf_sound_play(const float* samples, int frames, int rate);
}

namespace platform_detail {

/// The kinds of events an element reports (bits for sf_listen).
enum EventKind {
    kClick = 1,
    kFocus = 2,  // by keyboard or code, not by a click
    kBlur = 4,
    kInput = 8,
    kStepUp = 16,    // Up arrow
    kStepDown = 32,  // Down arrow
    kTap = 64,       // a click made by touch or a pen (else it is a kClick)
};

/// A string the page fills: up to `size` bytes into `buffer`, returning the whole length.
template <typename Fill>
std::string FromPage(Fill fill) {
    char small[64];
    const int length = fill(small, static_cast<int>(sizeof small));
    if (length < static_cast<int>(sizeof small)) {
        return std::string(small, static_cast<std::size_t>(length));
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    fill(large.data(), length + 1);
    return std::string(large.data(), static_cast<std::size_t>(length));
}

/// A CSS length in pixels: "12px".
inline std::string Px(int pixels) {
    return std::to_string(pixels) + "px";
}

}  // namespace platform_detail
