// The module as the host first sees it: its export table, its entry points, its class
// descriptors and its module entry.

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kitroll_module.h"

namespace {

// An HMODULE is the address at which the image is mapped, so adding a relative virtual address to
// it gives a pointer into the loaded module. Headers and tables can be read in place, without
// opening the file.
template <typename T>
const T* AtRva(HMODULE module, DWORD rva) {
  return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

// The DOS header lies at the very start of the image, and its e_lfanew holds the offset of the PE
// headers.
const IMAGE_NT_HEADERS* NtHeaders(HMODULE module) {
  return AtRva<IMAGE_NT_HEADERS>(module, AtRva<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
}

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
  return NtHeaders(module)->OptionalHeader.DataDirectory[entry];
}

// Walks the export table itself instead of only looking names up, so that an additional or renamed
// export fails the test too.
TEST(ExportTable, NamesTheModuleAndGivesEachEntryItsFixedOrdinal) {
  HMODULE module = KitrollModule();
  ASSERT_NE(module, nullptr);
  const auto* exports = AtRva<IMAGE_EXPORT_DIRECTORY>(
      module, Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
  EXPECT_STREQ(AtRva<char>(module, exports->Name), "Kitroll.dlu");

  std::map<std::string, DWORD> ordinals;
  const DWORD* names = AtRva<DWORD>(module, exports->AddressOfNames);
  const WORD* indexes = AtRva<WORD>(module, exports->AddressOfNameOrdinals);
  // The two arrays run in parallel. The second holds indexes counted from 0, and Base turns them
  // into ordinals: with a base of 1, index 2 is ordinal 3.
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    ordinals[AtRva<char>(module, names[i])] = exports->Base + indexes[i];
  const std::map<std::string, DWORD> expected = {{"LibDescription", 1},
                                                 {"LibNumberClasses", 2},
                                                 {"LibClassDesc", 3},
                                                 {"LibVersion", 4},
                                                 {"CanAutoDefer", 5}};
  EXPECT_EQ(ordinals, expected);
  // This also counts functions exported without a name, which the loop above cannot meet.
  EXPECT_EQ(exports->NumberOfFunctions, 5u);
  // A host may look up an entry by number or by name, so both ways must lead to the same address.
  for (const auto& [name, ordinal] : expected)
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)),
              GetProcAddress(module, name.c_str()))
        << name;
}

// A host has no MinGW runtime beside its plug-ins: the module needs only Windows' own
// libraries and the host's core library.
TEST(ImportTable, NamesOnlySystemLibrariesAndTheHostCore) {
  HMODULE module = KitrollModule();
  ASSERT_NE(module, nullptr);
  const std::set<std::string> allowed = {"comctl32.dll", "comdlg32.dll", "gdi32.dll",
                                         "kernel32.dll", "msvcrt.dll",   "user32.dll",
                                         "core.dll"};
  const IMAGE_DATA_DIRECTORY& imports = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
  std::set<std::string> found;
  // The descriptors have no count; an entry filled with zeros ends them.
  for (const auto* desc = AtRva<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
       desc->Name != 0; ++desc) {
    std::string name = AtRva<char>(module, desc->Name);
    // Windows ignores case in library names and the import table keeps whatever spelling it was
    // linked with, while the set compares exactly. The cast is needed because tolower is undefined
    // for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    found.insert(name);
  }
  // Without this check, a walk that found no imports at all would pass.
  EXPECT_TRUE(found.count("core.dll"));
  for (const std::string& name : found) EXPECT_TRUE(allowed.count(name)) << name;
}

TEST(EntryPoints, AnswerTheHostsFirstQuestions) {
  auto description = KitrollExport<LibDescriptionFn>("LibDescription");
  auto numberClasses = KitrollExport<LibNumberClassesFn>("LibNumberClasses");
  auto version = KitrollExport<LibVersionFn>("LibVersion");
  auto canAutoDefer = KitrollExport<CanAutoDeferFn>("CanAutoDefer");
  // Stops here if an export is missing, before a null pointer would be called.
  ASSERT_TRUE(description && numberClasses && version && canAutoDefer);
  EXPECT_STREQ(description(), "Kitroll Utility (www.quendel-workshop.example/kitroll.html)");
  EXPECT_EQ(numberClasses(), 2);
  EXPECT_EQ(version(), 0x0BB80700u);
  EXPECT_EQ(canAutoDefer(), 1u);
}

struct ClassCase {
  int index;
  const char* name;
  Class_ID id;
};

// Create must give one and the same object whatever its argument and however often it is called,
// and asking again for an index must give the same descriptor. The objects stay the module's own,
// so the test deletes none of them.
TEST(ClassDescriptors, DescribeBothUtilitiesAndCreateTheirStaticObjects) {
  auto classDesc = KitrollExport<LibClassDescFn>("LibClassDesc");
  ASSERT_NE(classDesc, nullptr);
  const ClassCase cases[] = {{0, "Kitroll", Class_ID(0x633f0da7, 0x260827ca)},
                             {1, "Kitnote", Class_ID(0x20241fe9, 0x18884810)}};
  std::vector<void*> created;
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClassDesc* desc = classDesc(c.index);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->IsPublic(), 1);
    EXPECT_STREQ(desc->ClassName(), c.name);
    EXPECT_EQ(desc->SuperClassID(), 0x1020u);
    EXPECT_TRUE(desc->ClassID() == c.id);
    EXPECT_STREQ(desc->Category(), "Quendel Utilities");
    EXPECT_EQ(desc->OkToCreate(nullptr), 1);
    void* object = desc->Create(FALSE);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(desc->Create(TRUE), object);
    EXPECT_EQ(desc->Create(FALSE), object);
    EXPECT_EQ(classDesc(c.index), desc);
    created.push_back(object);
  }
  // The two classes must not share one object.
  EXPECT_NE(created[0], created[1]);
}

// 2 and -1 lie just outside the valid range of 0 to 1, and the extremes show that negative and
// huge indexes are refused as well.
TEST(ClassDescriptors, AnyOtherIndexGivesNull) {
  auto classDesc = KitrollExport<LibClassDescFn>("LibClassDesc");
  ASSERT_NE(classDesc, nullptr);
  for (int i : {2, 3, 1000, INT_MAX, -1, -2, INT_MIN}) EXPECT_EQ(classDesc(i), nullptr) << i;
}

// Counts calls that the module makes through one of its import slots.
int customControlCalls = 0;
int commonControlCalls = 0;
void CountCustomControls(HINSTANCE) {
  ++customControlCalls;
}
// Stands in for InitCommonControls, so it must have the same calling convention.
void WINAPI CountCommonControls() {
  ++commonControlCalls;
}

// Whether an import is `function`, by its C name or as a mangled C++ function.
bool ImportIs(const char* import, const std::string& function) {
  // A mangled name holds the length before the name: InitCustomControls has 18 letters and starts
  // with _Z18InitCustomControls. Only the start is compared, because the parameter types follow
  // it.
  std::string mangled = "_Z" + std::to_string(function.size()) + function;
  return import == function || std::string(import).rfind(mangled, 0) == 0;
}

// Points the import slot of `function` from `dll` at `replacement`; what the slot held,
// or 0 when the module imports no such function.
ULONG_PTR RedirectImport(HMODULE module, const char* dll, const std::string& function,
                         ULONG_PTR replacement) {
  const IMAGE_DATA_DIRECTORY& imports = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
  for (const auto* desc = AtRva<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
       desc->Name != 0; ++desc) {
    if (_stricmp(AtRva<char>(module, desc->Name), dll) != 0) continue;
    // The loader overwrites the FirstThunk array with function addresses, while OriginalFirstThunk
    // keeps the names. Both have the same order, so they advance together.
    const auto* name = AtRva<IMAGE_THUNK_DATA>(module, desc->OriginalFirstThunk);
    auto* slot = const_cast<IMAGE_THUNK_DATA*>(AtRva<IMAGE_THUNK_DATA>(module, desc->FirstThunk));
    for (; name->u1.AddressOfData != 0; ++name, ++slot) {
      // An import by ordinal has no name record, and its value must not be followed as an address.
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      if (!ImportIs(AtRva<IMAGE_IMPORT_BY_NAME>(module, name->u1.AddressOfData)->Name, function))
        continue;
      ULONG_PTR held = slot->u1.Function;
      DWORD old;
      // The slot may lie in a read-only page, so it is made writable for this one store and then
      // gets its former protection back. The second call needs a valid pointer for its last
      // argument, hence old again.
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
      slot->u1.Function = replacement;
      VirtualProtect(slot, sizeof *slot, old, &old);
      return held;
    }
  }
  return 0;
}

DWORD WINAPI DoNothing(LPVOID) {
  return 0;
}

// The module is loaded already, so its first call is over before the slots are redirected. What
// the counters see can come only from later calls, and they must stay at 0.
TEST(ModuleEntry, InitialisesTheControlsOnItsFirstCallOnly) {
  HMODULE module = KitrollModule();
  ASSERT_NE(module, nullptr);
  // The first call, at load, registered the host's custom controls for the module.
  WNDCLASSA info;
  EXPECT_TRUE(GetClassInfoA(module, "CustButton", &info));
  EXPECT_TRUE(GetClassInfoA(module, "CustEdit", &info));

  ULONG_PTR custom = RedirectImport(module, "core.dll", "InitCustomControls",
                                    reinterpret_cast<ULONG_PTR>(&CountCustomControls));
  ULONG_PTR common = RedirectImport(module, "comctl32.dll", "InitCommonControls",
                                    reinterpret_cast<ULONG_PTR>(&CountCommonControls));
  // A 0 means that nothing was redirected, and the counters would then stay at 0 without proving
  // anything.
  ASSERT_NE(custom, 0u);
  ASSERT_NE(common, 0u);
  // Each thread that starts and ends calls the module entry twice more.
  for (int i = 0; i < 3; ++i) {
    HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The thread counts as ended only after the module entry has had its detach call, so the
    // counters are read after all these calls.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  EXPECT_EQ(customControlCalls, 0);
  EXPECT_EQ(commonControlCalls, 0);
  // The module stays loaded for the rest of the run, so the real addresses must go back into its
  // slots.
  RedirectImport(module, "core.dll", "InitCustomControls", custom);
  RedirectImport(module, "comctl32.dll", "InitCommonControls", common);
}

}  // namespace
