#include "platform/spin_edit.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QValidator>
#include <QVariant>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/qt/control_part.h"
#include "platform/qt/qt_string.h"
#include "platform/qt/widget.h"

namespace {

// QSpinBox refuses keystrokes that leave its range and keeps its value clamped; this
// spin edit keeps any text and clamps only when the focus leaves, so it does its own text
// handling on the abstract spin box.
class Box final : public QAbstractSpinBox {
public:
    Box(TSpinEdit& owner, QWidget* parent) : QAbstractSpinBox(parent), owner_(owner) {
        // Up and Down step; the buttons are the arrows.
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setAccelerated(false);
    }

    QLineEdit* Edit() const { return lineEdit(); }
    TSpinEdit& Owner() const { return owner_; }

    // Any text is acceptable while typing: 900 must go in with a maximum of 521.
    QValidator::State validate(QString& /*input*/, int& /*pos*/) const override {
        return QValidator::Acceptable;
    }

    void stepBy(int steps) override { platform_backend::Access::StepBy(owner_, steps); }

    // Whether a screen reader is to hear of the line edit's selection and caret now: while
    // the box has the focus, but not while the focus arrives or goes. The selection made as
    // the focus arrives is read with the focus; an event before the focus event would be
    // taken for the focus move and leave the spin edit's name unsaid, and the line edit
    // deselects its text as the focus leaves, which must not be heard on the next control.
    bool TellsTextChanges() const { return hasFocus() && !focusChanging_; }

protected:
    // Both arrows stay usable at the bounds; stepping clamps.
    StepEnabled stepEnabled() const override {
        if (isReadOnly()) {
            return StepNone;
        }
        return StepUpEnabled | StepDownEnabled;
    }

    void focusInEvent(QFocusEvent* event) override {
        focusChanging_ = true;
        QAbstractSpinBox::focusInEvent(event);  // selects the text on Tab and Backtab
        // As in a classic edit control, the text is also selected when the window opens or
        // comes back, or when code moves the focus here; only a click places the caret.
        if (event->reason() == Qt::ActiveWindowFocusReason ||
            event->reason() == Qt::OtherFocusReason) {
            selectAll();
        }
        focusChanging_ = false;
    }

    void focusOutEvent(QFocusEvent* event) override {
        focusChanging_ = true;
        QAbstractSpinBox::focusOutEvent(event);
        focusChanging_ = false;
        platform_backend::Access::ClampText(owner_);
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
    bool focusChanging_ = false;  // in focusInEvent or focusOutEvent
};

// What a screen reader sees of a spin edit: a spin button whose Value is the spin edit's own
// integer and range, stepped by 1 and set with the clamping of leaving the control, and whose
// text is the line edit's. Qt's own wrapper of a QAbstractSpinBox reads the value and the
// range as QSpinBox properties, which this control does not have, so a screen reader got 0
// in 0..0; the text is served here from the line edit, to which Qt gives no interface.
class Accessible final : public QAccessibleWidget,
                         public QAccessibleValueInterface,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit Accessible(Box* box) : QAccessibleWidget(box, QAccessible::SpinBox), box_(box) {}

    // Makes a box, with the factory installed first, once: it must be there before the
    // box's first accessibility event asks for its interface, as Qt keeps the first one.
    static Box* NewBox(TSpinEdit& owner, QWidget* parent) {
        static const bool installed = [] {
            QAccessible::installFactory(&Create);
            return true;
        }();
        static_cast<void>(installed);
        return new Box(owner, parent);
    }

    static QAccessibleInterface* Create(const QString& /*className*/, QObject* object) {
        auto* box = dynamic_cast<Box*>(object);
        return box != nullptr ? new Accessible(box) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(type);
    }

    // Value: the integer as Value reads it, and its range.
    QVariant currentValue() const override { return Owner().Value(); }
    QVariant minimumValue() const override { return Owner().MinValue(); }
    QVariant maximumValue() const override { return Owner().MaxValue(); }
    QVariant minimumStepSize() const override { return 1; }

    void setCurrentValue(const QVariant& value) override {
        // AT-SPI writes a double: the nearest integer, clamped as typing it and leaving would.
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (!isNumber || std::isnan(number) || !box_->isEnabled()) {
            return;
        }
        const double inInt =
            std::clamp(std::nearbyint(number), static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
        Owner().SetValue(static_cast<int>(inInt));
    }

    // Actions: Increase and Decrease are the arrows.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        names << increaseAction() << decreaseAction();
        return names;
    }

    void doAction(const QString& name) override {
        if (name == increaseAction() || name == decreaseAction()) {
            if (box_->isEnabled()) {
                box_->stepBy(name == increaseAction() ? 1 : -1);
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == increaseAction()) {
            return {QStringLiteral("Up")};
        }
        if (name == decreaseAction()) {
            return {QStringLiteral("Down")};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }

    // Text: the line edit's, with its caret and selection.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Edit()->hasSelectedText()) {
            *startOffset = Edit()->selectionStart();
            *endOffset = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            Edit()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            const int start = Offset(startOffset);
            Edit()->setSelection(start, Offset(endOffset) - start);
        }
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(Offset(position)); }
    QString text(int startOffset, int endOffset) const override {
        const int start = Offset(startOffset);
        return Edit()->text().mid(start, std::max(Offset(endOffset) - start, 0));
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override {
        // Measured in the font from the text's left edge: these texts are too short to scroll.
        const QString text = Edit()->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics(Edit()->font());
        const QRect area = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
        const int left = area.left() + kTextMargin + metrics.horizontalAdvance(text.left(offset));
        const int top = area.top() + (area.height() - metrics.height()) / 2;
        const QRect rect(left, top, metrics.horizontalAdvance(text.mid(offset, 1)),
                         metrics.height());
        return rect.translated(Edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Edit()->setCursorPosition(Offset(endIndex));
        Edit()->setCursorPosition(Offset(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;  // no text attributes
        return {};
    }

    // Editable text: written as code would write it, without the focus.
    void deleteText(int startOffset, int endOffset) override {
        const int start = Offset(startOffset);
        Edit()->setText(Edit()->text().remove(start, std::max(Offset(endOffset) - start, 0)));
    }
    void insertText(int offset, const QString& text) override {
        Edit()->setText(Edit()->text().insert(Offset(offset), text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        const int start = Offset(startOffset);
        Edit()->setText(
            Edit()->text().replace(start, std::max(Offset(endOffset) - start, 0), text));
    }

private:
    // QLineEdit's space between its frame and its text, in pixels.
    static constexpr int kTextMargin = 2;

    QLineEdit* Edit() const { return box_->Edit(); }
    TSpinEdit& Owner() const { return box_->Owner(); }
    // An offset from a client, kept inside the text: QString counts a negative one from the end.
    int Offset(int offset) const { return std::clamp(offset, 0, characterCount()); }

    Box* box_;  // the widget, which outlives its interface
};

Box* BoxOf(const TSpinEdit& spinEdit) {
    return static_cast<Box*>(platform_qt::Widget(spinEdit));
}

}  // namespace

// The box only keeps the reference while this object is being built.
TSpinEdit::TSpinEdit(TWinControl* parent)
    : TWinControl(parent,
                  platform_qt::PartOf(Accessible::NewBox(*this, platform_qt::Widget(*parent)))) {
    SetValue(0);
    // A screen reader hears of a new value whenever the integer the text holds changes, as
    // from any spin box; the line edit reports the text changes on the box itself.
    Box* box = BoxOf(*this);
    // The value a screen reader last heard of.
    QObject::connect(box->Edit(), &QLineEdit::textChanged, box,
                     [this, box, announced = 0]() mutable {
                         const int value = Value();
                         if (value != announced) {
                             announced = value;
                             QAccessibleValueChangeEvent event(box, value);
                             QAccessible::updateAccessibility(&event);
                         }
                     });
    // The line edit raises its selection and caret events on itself, an object without a
    // Text interface to a screen reader, which drops them; raised again on the box, whose
    // Text is the line edit's, they are heard: Ctrl+A, Shift+arrows and the text selected
    // when the focus comes.
    QLineEdit* edit = box->Edit();
    QObject::connect(edit, &QLineEdit::selectionChanged, box, [box, edit] {
        if (!box->TellsTextChanges()) {
            return;
        }
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        QAccessibleTextSelectionEvent event(box, start, end);
        QAccessible::updateAccessibility(&event);
    });
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, box, [box](int, int position) {
        if (!box->TellsTextChanges()) {
            return;
        }
        QAccessibleTextCursorEvent event(box, position);
        QAccessible::updateAccessibility(&event);
    });
}

std::string TSpinEdit::Text() const {
    return BoxOf(*this)->text().toStdString();
}

void TSpinEdit::SetText(std::string_view text) {
    BoxOf(*this)->Edit()->setText(platform_detail::ToQString(text));
}

// Qt's accessible wrapper asks for the range when it needs it.
void TSpinEdit::RangeChanged() {}
