#include "scene/scene.h"
#include <assimp/scene.h>
#include "cut/plan.h"
