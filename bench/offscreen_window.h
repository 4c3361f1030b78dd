#pragma once
// The program's window, shown on Qt's offscreen platform, for the in-process figures.

#include <QRect>

class TSimulationForm;

/// Creates the application and the window as the program's entry does, shows the window and
/// lets it paint once. One per process: the application object is the program's.
class OffscreenWindow {
public:
    /// Forces the offscreen platform; `argc` must outlive the object.
    OffscreenWindow(int& argc, char** argv);
    ~OffscreenWindow();
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    TSimulationForm& Form() const;

    /// Resizes the window so that the field (the image, beside the fixed-width panel) is
    /// `width` × `height` pixels, and repaints it.
    void SetFieldSize(int width, int height);

    /// Clicks Start: the field reset makes the bitmap the field's size, the balls are drawn
    /// at their start values and the timer runs.
    void Start();

    /// Delivers what the tick has asked Qt to repaint, as the event loop would next: the
    /// posted update request of the window, which paints the dirty rectangles of the field
    /// into the backing store and flushes them.
    void Repaint();

    /// How many paint events have reached the field so far, and what the last one covered.
    long FieldPaints() const;
    QRect LastFieldPaint() const;

    /// Resident memory of this process in kB (VmRSS of /proc/self/status).
    static long ResidentKb();
};
