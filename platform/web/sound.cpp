// The browser's Web Audio. To be built: until then the output is silent.
#include "platform/sound.h"

struct platform_backend::SoundPart {};

TSound::TSound() = default;
TSound::~TSound() = default;

void TSound::SetEnabled(bool enabled) { enabled_ = enabled; }

bool TSound::Enabled() const { return enabled_; }

void TSound::Play(const TSoundClip&) {}
