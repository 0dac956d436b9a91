#pragma once
#include "output/rows.h"
