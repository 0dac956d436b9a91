#pragma once

#include <windows.h>

extern const char kCustEditClass[];

// Registers "CustEdit" as a global class of `coreInstance`; true when it is registered.
bool RegisterCustEdit(HINSTANCE coreInstance);
