#pragma once
// The machine's configuration is the host's to describe (a script sets it); the PC is built from
// it.
#include "host/machine_config.h"
