/*
 * Shows a raised box whose caption lives in the Qt widget itself: setting it stores the text and
 * requests a repaint, and the paint handler draws it.
 */
#include "platform/panel.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QString>

#include "platform/detail/qt_string.h"

namespace {

class PanelWidget final : public QFrame {
public:
    explicit PanelWidget(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
    }

    QString caption;

protected:
    void paintEvent(QPaintEvent* event) override {
        // The frame is painted first and the caption over it; child widgets paint later, covering
        // both.
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter, caption);
    }
};

}  // namespace

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, new PanelWidget(parent->Widget())) {
    // A QFrame is a frame to a screen reader, which takes that for a window.
    SetAccessibleRole(TAccessibleRole::Grouping);
}

void TPanel::SetCaption(std::string_view caption) {
    // The cast holds because the constructor always creates a PanelWidget.
    auto* panel = static_cast<PanelWidget*>(Widget());
    panel->caption = platform_detail::ToQString(caption);
    // Qt cannot see a plain member change; without this the old text could stay on screen.
    panel->update();
}

int TPanel::BevelWidth() const {
    // For a Panel frame this equals the line width, here 1.
    return static_cast<const PanelWidget*>(Widget())->frameWidth();
}

std::string TPanel::Caption() const {
    return static_cast<const PanelWidget*>(Widget())->caption.toStdString();
}
