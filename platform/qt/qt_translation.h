#pragma once
// Internal to the platform layer: Qt's own texts in the program's language.

#include <memory>

class QCoreApplication;

namespace platform_detail {

/// Gives the application object, when there is one, Qt's translations of the chosen
/// language (its translators belong to the application object, and go with it).
void InstallQtTranslations();

/// While it lives, Qt's own texts come in the program's language even before the program's
/// application object exists: a core application stands in for it until then.
class TQtTranslationScope {
public:
    TQtTranslationScope();
    ~TQtTranslationScope();
    TQtTranslationScope(const TQtTranslationScope&) = delete;
    TQtTranslationScope& operator=(const TQtTranslationScope&) = delete;

private:
    std::unique_ptr<QCoreApplication> application_;
};

}  // namespace platform_detail
