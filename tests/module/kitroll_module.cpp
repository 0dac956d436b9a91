/*
 * Loads the module on the first call; later calls reuse the handle, even a null one.
 */
#include "kitroll_module.h"

#include <gtest/gtest.h>

HMODULE KitrollModule() {
  static HMODULE module = LoadLibraryA("Kitroll.dlu");
  EXPECT_NE(module, nullptr) << "Kitroll.dlu did not load: error " << GetLastError();
  return module;
}
