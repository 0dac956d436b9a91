#pragma once

#include <windows.h>

extern const char kCustButtonClass[];

// Registers "CustButton" as a global class of `coreInstance`; true when it is registered.
bool RegisterCustButton(HINSTANCE coreInstance);
