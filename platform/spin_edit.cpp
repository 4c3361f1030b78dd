#include "platform/spin_edit.h"

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWheelEvent>

#include <charconv>
#include <limits>
#include <string>

#include "platform/qt_string.h"

// QSpinBox refuses keystrokes that leave its range and keeps its value clamped; this
// spin edit keeps any text and clamps only when the focus leaves, so it does its own text
// handling on the abstract spin box.
class TSpinEdit::Box final : public QAbstractSpinBox {
public:
    Box(TSpinEdit& owner, QWidget* parent) : QAbstractSpinBox(parent), owner_(owner) {
        // Up and Down step; the buttons are the arrows.
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setAccelerated(false);
    }

    QLineEdit* Edit() const { return lineEdit(); }

    // Any text is acceptable while typing: 900 must go in with a maximum of 521.
    QValidator::State validate(QString& /*input*/, int& /*pos*/) const override {
        return QValidator::Acceptable;
    }

    void stepBy(int steps) override { owner_.StepBy(steps); }

protected:
    // Both arrows stay usable at the bounds; stepping clamps.
    StepEnabled stepEnabled() const override {
        if (isReadOnly()) {
            return StepNone;
        }
        return StepUpEnabled | StepDownEnabled;
    }

    void focusOutEvent(QFocusEvent* event) override {
        QAbstractSpinBox::focusOutEvent(event);
        owner_.ClampText();
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Only Up and Down step, by 1; Page Up and Page Down would step by 10.
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
            event->ignore();
            return;
        }
        QAbstractSpinBox::keyPressEvent(event);
    }

    // The wheel does not step: a value must not change by a scroll over the panel.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    TSpinEdit& owner_;
};

// The box only keeps the reference while this object is being built.
TSpinEdit::TSpinEdit(TWinControl* parent) : TWinControl(parent, new Box(*this, parent->Widget())) {
    SetValue(0);
}

std::optional<int> TSpinEdit::ParseInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes a minus but no plus
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || last != end) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // Still an integer, only beyond int: it reads, and clamps, as the nearer end of int,
        // so 99999999999 typed into a position becomes its maximum, not its minimum.
        return text.front() == '-' ? std::numeric_limits<int>::min()
                                   : std::numeric_limits<int>::max();
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

int TSpinEdit::Value() const {
    return ParseInteger(Text()).value_or(minValue_);
}

int TSpinEdit::Clamped(long long value) const {
    // The lower bound wins over an upper bound below it.
    if (value > maxValue_) {
        value = maxValue_;
    }
    if (value < minValue_) {
        value = minValue_;
    }
    return static_cast<int>(value);
}

void TSpinEdit::SetValue(int value) {
    SetText(std::to_string(Clamped(value)));
}

std::string TSpinEdit::Text() const {
    return static_cast<const Box*>(Widget())->text().toStdString();
}

void TSpinEdit::SetText(std::string_view text) {
    static_cast<Box*>(Widget())->Edit()->setText(platform_detail::ToQString(text));
}

void TSpinEdit::StepBy(int steps) {
    // From a text that holds no integer the step starts at MinValue, as Value reads it.
    SetValue(Clamped(static_cast<long long>(Value()) + steps));
}

void TSpinEdit::ClampText() {
    const std::optional<int> value = ParseInteger(Text());
    if (value.has_value() && Clamped(*value) != *value) {
        SetValue(*value);
    }
}
