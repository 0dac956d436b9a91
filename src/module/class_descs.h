#pragma once

#include "host/host.h"

constexpr Class_ID CENSUS_CLASS_ID(0x633f0da7, 0x260827ca);

// The census utility's class: the host lists it as "Kitroll" and creates the static
// CensusUtil through it.
class CensusClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // The one static utility object, whatever the loading flag.
  void* Create(BOOL loading = FALSE) override;
  const char* ClassName() override { return "Kitroll"; }
  SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
  Class_ID ClassID() override { return CENSUS_CLASS_ID; }
  const char* Category() override { return "Quendel Utilities"; }
};

// The attribute editor's class, "Kitnote"; its class id also keys every attribute text
// chunk.
class AttribEditClassDesc : public ClassDesc {
 public:
  int IsPublic() override { return 1; }
  // The one static utility object, whatever the loading flag.
  void* Create(BOOL loading = FALSE) override;
  const char* ClassName() override { return "Kitnote"; }
  SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
  Class_ID ClassID() override;
  const char* Category() override { return "Quendel Utilities"; }
};

extern AttribEditClassDesc attribEditClassDesc;
extern CensusClassDesc censusClassDesc;
