#pragma once
// The interface kit moved beside the widget model; files that still include it here get it there.
#include "platform/ui/Build.h"
