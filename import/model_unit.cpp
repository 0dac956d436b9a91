/*
 * Finds the millimetres in one model unit by asking which reader loaded the scene: glTF, Collada
 * and FBX settle it themselves, and a scene from another reader takes the caller's unit and is
 * flagged as assumed.
 */
#include "model_unit.h"

#include <cmath>

#include "assimp_affine.h"
#include "assimp_text.h"

namespace modelimport {

ModelUnit UnitOf(const aiScene& scene, LengthUnit fileUnits) {
  if (ReadBy(scene, "glTF")) return {1000, false, ""};
  if (ReadBy(scene, "Collada")) {
    const Linear root = Local(scene.mRootNode->mTransformation).rows;
    if (Finite(root) && Determinant(root) > 0) return {1000, false, ""};
    return {1000, true,
            "its unit (<unit meter>) is no positive length: its sizes are taken in metres, "
            "Collada's own unit"};
  }
  if (ReadBy(scene, "FBX")) {
    // Centimetres per unit, 1 where the file says nothing.
    double centimetres = 1;
    float single;
    // Get leaves its output alone where the stored type differs, so the entry is tried as a float,
    // then as a double; 2.54 gives 25.4 mm.
    if (scene.mMetaData->Get("UnitScaleFactor", single)) centimetres = single;
    scene.mMetaData->Get("UnitScaleFactor", centimetres);
    if (std::isfinite(centimetres) && centimetres > 0) return {centimetres * 10, false, ""};
    return {10, false,
            "its UnitScaleFactor is no positive length: its sizes are taken in centimetres, "
            "FBX's own unit"};
  }
  return {MillimetresPer(fileUnits), false, "", true};
}

}  // namespace modelimport
