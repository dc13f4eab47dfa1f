// The silent sink moved to platform/AudioSilentSink.h, since both back ends use it.
#pragma once

#include "platform/AudioSilentSink.h"
