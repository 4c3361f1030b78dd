#pragma once

#include <string>
#include <string_view>

#include "platform/control.h"

/// A line of static text. It takes no focus and no input. With AutoSize, the platform's
/// default, its width and height follow the caption in the current font from its Left and
/// Top, so a font wider than the designed one does not cut the caption off.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    ~TLabel() override;

    /// The text shown.
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    /// Whether the size follows the caption; on by default.
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return autoSize_; }

private:
    void AdjustSize();

    bool autoSize_ = true;
    platform_detail::EventWatcher* fontWatcher_;  // owned by the widget; removed before this goes
};
