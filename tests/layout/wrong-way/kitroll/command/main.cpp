#include "logic/rules.h"
#include "scene/scene.h"
