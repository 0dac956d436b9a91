#pragma once

// A scene as compact bytes for the reader process's reply: every node in depth-first
// scene order with its depth, name, group flags and data chunks. Much quicker to write and
// to read than the scene file's JSON, which matters for models of 100k nodes.

#include <string>

#include "scene/scene.h"

namespace modelimport {

std::string EncodeSceneWire(const scene::Scene& scene);
// Replaces `scene` with the nodes of `bytes`, its handles continuing after the old ones;
// false, with `scene` unchanged, when the bytes are no such scene.
bool DecodeSceneWire(const std::string& bytes, scene::Scene& scene);

}  // namespace modelimport
