#pragma once

// The entry points that every plug-in module exports, undecorated, for the host to find
// with GetProcAddress.

#include "host.h"

constexpr ULONG HOST_RELEASE = 3000;
constexpr ULONG HOST_API_NUMBER = 7;
// LibVersion: release in bits 16-31, interface number in bits 8-15, SDK revision in 0-7.
constexpr ULONG VERSION_3DSMAX = (HOST_RELEASE << 16) | (HOST_API_NUMBER << 8);

using LibDescriptionFn = const char* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int i);
using LibVersionFn = ULONG (*)();
using CanAutoDeferFn = ULONG (*)();
