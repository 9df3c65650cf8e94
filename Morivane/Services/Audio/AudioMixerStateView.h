#pragma once

#include "Model/AudioStateView.h"

class AudioMixer;

// The still copy of the mixer's state and its sound catalogue that the
// audio wording reads.
AudioStateView audioStateView(const AudioMixer &mixer);
