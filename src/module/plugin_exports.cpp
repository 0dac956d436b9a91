// The entry points through which the host learns the module's classes. The .def file
// gives them their undecorated names and fixed ordinals.

#include "class_descs.h"
#include "host/plugin.h"

extern "C" {

const char* LibDescription() {
  return "Kitroll Utility (www.quendel-workshop.example/kitroll.html)";
}

int LibNumberClasses() {
  return 2;
}

ClassDesc* LibClassDesc(int i) {
  switch (i) {
    case 0:
      return &censusClassDesc;
    case 1:
      return &attribEditClassDesc;
  }
  return nullptr;
}

ULONG LibVersion() {
  return VERSION_3DSMAX;
}

ULONG CanAutoDefer() {
  return 1;
}
}
