// The tutorial now lives in its own folder; this keeps the old include path working.
#pragma once

#include "gui/tutorial/NewUserExperience.h"
