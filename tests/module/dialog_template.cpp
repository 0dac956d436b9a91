/*
 * Copies a dialog resource out of a loaded module into plain structs that a test can compare field
 * by field. One cursor moves through the template's 16-bit words, so fields must be read in the
 * order they are stored, and unwanted ones still have to be consumed. A missing resource fails the
 * calling test and gives back an empty result.
 */
#include "dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Walks the WORD stream of a template.
class WordReader {
 public:
  explicit WordReader(const void* data) : p_(static_cast<const WORD*>(data)) {}

  WORD Word() { return *p_++; }
  DWORD Dword() {
    // The low word is stored first. Reading it in its own statement fixes the order, which two
    // calls in one expression would leave open.
    DWORD low = Word();
    return low | (DWORD{Word()} << 16);
  }
  short Short() { return static_cast<short>(Word()); }
  std::string WideText() {
    std::string text;
    for (WORD c = Word(); c != 0; c = Word()) text += static_cast<char>(c);
    return text;
  }
  // A name or, after 0xFFFF, an ordinal.
  std::string NameOrOrdinal(WORD* ordinal) {
    *ordinal = 0;
    if (*p_ == 0xFFFF) {
      ++p_;
      *ordinal = Word();
      return {};
    }
    // An absent name is a single 0 word, which is consumed here and gives an empty string.
    return WideText();
  }
  void AlignDword() {
    // The cursor is always on an even address, so one word of padding is enough.
    if (reinterpret_cast<std::uintptr_t>(p_) % 4 != 0) ++p_;
  }

 private:
  const WORD* p_;
};

std::string ClassName(WORD atom) {
  switch (atom) {
    case 0x80:
      return "Button";
    case 0x81:
      return "Edit";
    case 0x82:
      return "Static";
    case 0x83:
      return "ListBox";
    case 0x84:
      return "ScrollBar";
    case 0x85:
      return "ComboBox";
  }
  return "atom " + std::to_string(atom);
}

}  // namespace

DialogTemplate ReadDialogTemplate(HMODULE module, int id) {
  DialogTemplate dialog{};
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
  EXPECT_NE(found, nullptr) << "no dialog " << id;
  if (found == nullptr) return dialog;
  WordReader in(LockResource(LoadResource(module, found)));
  dialog.style = in.Dword();
  in.Dword();  // extended style
  EXPECT_NE(dialog.style, 0xFFFF0001u) << "dialog " << id << " is an extended template";
  int count = in.Word();
  dialog.x = in.Short();
  dialog.y = in.Short();
  dialog.cx = in.Short();
  dialog.cy = in.Short();
  WORD ordinal;
  in.NameOrOrdinal(&ordinal);  // menu
  in.NameOrOrdinal(&ordinal);  // class
  dialog.caption = in.WideText();
  // Without this flag the template holds no font, and these words already belong to the controls.
  if (dialog.style & DS_SETFONT) {
    dialog.pointSize = in.Word();
    dialog.font = in.WideText();
  }
  for (int i = 0; i < count; ++i) {
    in.AlignDword();
    DialogItem item{};
    item.style = in.Dword();
    in.Dword();  // extended style
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    // Read as signed, so that the stored 0xFFFF becomes -1.
    item.id = in.Short();
    WORD atom;
    item.windowClass = in.NameOrOrdinal(&atom);
    if (atom != 0) item.windowClass = ClassName(atom);
    item.text = in.NameOrOrdinal(&ordinal);
    EXPECT_EQ(in.Word(), 0) << "control " << item.id << " of dialog " << id
                            << " carries creation data";
    dialog.items.push_back(item);
  }
  return dialog;
}
