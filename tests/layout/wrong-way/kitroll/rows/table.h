#pragma once
#include "output/rows.h"
#include "rows/walk.h"
