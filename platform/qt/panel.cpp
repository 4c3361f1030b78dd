/*
 * Draws a raised frame with a centred caption. The text lives in the widget: TPanel writes it and
 * paintEvent reads it, so a new caption shows only after a repaint, which SetCaption requests.
 */
#include "platform/panel.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QString>

#include "platform/qt/control_part.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/widget.h"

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
        QFrame::paintEvent(event);
        // Created after the base class has painted, since a widget takes only one active painter
        // at a time.
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter, caption);
    }
};

PanelWidget* PanelOf(const TPanel& panel) {
    // The cast holds because the constructor makes the widget a PanelWidget.
    return static_cast<PanelWidget*>(platform_qt::Widget(panel));
}

}  // namespace

TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, platform_qt::PartOf(new PanelWidget(platform_qt::Widget(*parent)))) {
    // A QFrame is a frame to a screen reader, which takes that for a window.
    SetAccessibleRole(TAccessibleRole::Grouping);
}

void TPanel::SetCaption(std::string_view caption) {
    PanelWidget* panel = PanelOf(*this);
    panel->caption = platform_detail::ToQString(caption);
    panel->update();
}

int TPanel::BevelWidth() const {
    // For a Panel frame this equals the line width, here 1.
    return PanelOf(*this)->frameWidth();
}

std::string TPanel::Caption() const {
    return PanelOf(*this)->caption.toStdString();
}
