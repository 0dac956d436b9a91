#include "platform/read_file.h"
#include "scene/scene.h"
