// The module's static objects. They share this one translation unit so that they are
// constructed in this order, and destroyed in the reverse one.

#include "attrib/attrib_store.h"
#include "census/census_util.h"
#include "class_descs.h"
#include "editor/attrib_edit_util.h"

AttribEditUtil theAttribEditUtil;
AttribEditClassDesc attribEditClassDesc;
CensusUtil theCensusUtil;
CensusClassDesc censusClassDesc;

void* CensusClassDesc::Create(BOOL) {
  return static_cast<UtilityObj*>(&theCensusUtil);
}

void* AttribEditClassDesc::Create(BOOL) {
  return static_cast<UtilityObj*>(&theAttribEditUtil);
}

Class_ID AttribEditClassDesc::ClassID() {
  return ATTRIB_EDIT_CLASS_ID;
}
