// The module's resources read back from the built Kitroll.dlu: dialog templates, row
// bitmaps, version record and the language of each.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "dialog_template.h"
#include "kitroll_module.h"

namespace {

// Styles are compared as whole values, so the constants must hold each bit, including these two,
// which resource compilers give to controls by default.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// A child dialog without a frame or caption of its own. DS_SETFONT is part of the stored style and
// tells the reader that a font follows the caption.
constexpr DWORD kPage = WS_CHILD | WS_VISIBLE | DS_SETFONT;
constexpr DWORD kCheckBox = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
// BS_PUSHBUTTON is 0, so this has the same bits as kCustom; only the window class tells the two
// kinds apart.
constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = kChild | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCustom = kChild | WS_TABSTOP;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
constexpr DWORD kCentred = kChild | SS_CENTER;
// SS_LEFT is 0, so this equals kChild, and the name just states the alignment.
constexpr DWORD kLeft = kChild | SS_LEFT;

// What one dialog should hold. The origin and the font are not listed here because the test
// expects the same ones of every dialog.
struct TemplateCase {
  int id;
  DWORD style;
  int cx, cy;
  const char* caption;
  std::vector<DialogItem> items;  // in template order
};

// Items follow the member order of DialogItem: id, class, text, x, y, cx, cy, style. Their
// sequence is part of the check, since Windows creates controls and moves the focus with Tab in
// template order. Ids need to be unique only within a dialog: 1018 is a check box in both 103 and
// 104, with different texts. Labels and frames that carry no id of their own have -1.
const TemplateCase kTemplates[] = {
    {103,
     kPage,
     108,
     116,
     "",
     {{1004, "CustButton", "Attribute File", 20, 22, 66, 13, kCustom},
      {1017, "Button", "Explode groups", 20, 65, 65, 10, kCheckBox},
      {1003, "CustButton", "Select Parts", 19, 77, 66, 13, kCustom},
      {1, "Button", "Close", 31, 102, 46, 13, kPushButton},
      {1029, "Static", "None", 4, 10, 95, 8, kCentred},
      {-1, "Button", "Attributes", 0, 0, 106, 51, kGroupBox},
      {-1, "Button", "Kitroll", 2, 54, 104, 42, kGroupBox},
      {1018, "Button", "Ignore attributes", 20, 38, 67, 10, kCheckBox}}},
    {104,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
     186,
     124,
     "Kitroll",
     {{1, "Button", "&Save", 2, 108, 50, 14, kDefaultButton},
      {2, "Button", "&Close", 134, 108, 50, 14, kDefaultButton},
      {1018, "Button", "Display Subgroups", 5, 94, 75, 10, kCheckBox},
      {1015, "SysListView32", "List1", 2, 2, 182, 89,
       kChild | LVS_REPORT | WS_BORDER | WS_TABSTOP}}},
    {105,
     kPage,
     108,
     124,
     "",
     {{-1, "Static", "Attributes:", 4, 30, 32, 8, kLeft},
      {1019, "ComboBox", "", 4, 42, 98, 44, kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
      {-1, "Static", "Data:", 4, 59, 18, 8, kLeft},
      {1022, "CustEdit", "", 4, 70, 98, 12, kCustom},
      {1005, "Button", "Get", 4, 87, 47, 14, kPushButton},
      {1006, "Button", "Put", 55, 87, 47, 14, kPushButton},
      {1, "Button", "Close", 29, 109, 46, 13, kPushButton},
      {1004, "CustButton", "Attribute File", 21, 12, 66, 13, kCustom},
      {1029, "Static", "None", 5, 2, 95, 8, kCentred}}},
    {108,
     kPage,
     108,
     65,
     "",
     {{-1, "Static", "Kitroll V3.0", 3, 4, 100, 8, kCentred},
      {-1, "Static", "Jul 11th, 1999", 3, 14, 100, 8, kCentred},
      {-1, "Static", "by Merle Quendel", 3, 24, 100, 8, kCentred},
      {-1, "Static", "www.quendel-workshop.example", 3, 40, 100, 8, kCentred},
      {-1, "Static", "/kitroll.html", 3, 50, 100, 8, kCentred}}},
};

TEST(DialogTemplates, HoldTheirControlsInOrderWithIdsClassesTextsPlacesAndStyles) {
  ASSERT_NE(KitrollModule(), nullptr);
  for (const TemplateCase& expected : kTemplates) {
    SCOPED_TRACE("dialog " + std::to_string(expected.id));
    DialogTemplate dialog = ReadDialogTemplate(KitrollModule(), expected.id);
    EXPECT_EQ(dialog.style, expected.style);
    EXPECT_EQ(std::tie(dialog.x, dialog.y, dialog.cx, dialog.cy),
              std::make_tuple(0, 0, expected.cx, expected.cy));
    EXPECT_EQ(dialog.caption, expected.caption);
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.font, "MS Sans Serif");
    // The loop below uses one index for both lists, so it must not run when their lengths differ.
    ASSERT_EQ(dialog.items.size(), expected.items.size());
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
      const DialogItem& got = dialog.items[i];
      const DialogItem& want = expected.items[i];
      SCOPED_TRACE("control #" + std::to_string(i) + " \"" + want.text + "\"");
      EXPECT_EQ(got.id, want.id);
      // Window class names are not case-sensitive, and the resource compiler writes them
      // in capitals.
      EXPECT_EQ(_stricmp(got.windowClass.c_str(), want.windowClass.c_str()), 0)
          << got.windowClass << " vs " << want.windowClass;
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(std::tie(got.x, got.y, got.cx, got.cy), std::tie(want.x, want.y, want.cx, want.cy));
      EXPECT_EQ(got.style, want.style) << std::hex << got.style << " vs " << want.style;
    }
  }
}

// The header of bitmap resource `id`.
const BITMAPINFOHEADER* BitmapHeader(int id) {
  // Type 2 is RT_BITMAP. Such a resource starts directly with the info header, without the file
  // header that a .bmp file has in front.
  HRSRC found = FindResourceA(KitrollModule(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
  if (found == nullptr) return nullptr;
  // The memory belongs to the loaded module: it needs no release and stays valid while the module
  // is loaded.
  return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(KitrollModule(), found)));
}

// The palette colour of pixel (x, y), counted from the top left, of a 4-bit bitmap.
RGBQUAD Pixel(const BITMAPINFOHEADER* header, int x, int y) {
  // The palette follows the header and the pixel rows follow the palette. This holds only for a
  // bitmap that stores all 16 palette entries.
  const auto* palette = reinterpret_cast<const RGBQUAD*>(header + 1);
  const auto* bits = reinterpret_cast<const BYTE*>(palette + 16);
  // Rows are padded to whole 32-bit units: 32 pixels take 128 bits, and (128 + 31) / 32 * 4 gives
  // 16 bytes.
  int stride = (header->biWidth * 4 + 31) / 32 * 4;
  // Rows are stored from the bottom up, so with a height of 15 the top row, y = 0, is stored row
  // 14. A byte holds two pixels with the left one in its high half: x = 7 is the low half of byte
  // 3.
  BYTE pair = bits[(header->biHeight - 1 - y) * stride + x / 2];
  return palette[x % 2 == 0 ? pair >> 4 : pair & 0x0F];
}

// The fourth byte, rgbReserved, is no part of the colour and is left out.
bool IsWhite(RGBQUAD c) {
  return c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255;
}

// Each strip holds two images of 16 by 15 pixels side by side, the filled symbol first and the
// outline second, so column x of the second one is at 16 + x.
TEST(RowBitmaps, AreTwoImageStripsAtFourBitsWithAMaskThatIsWhiteAroundTheSymbols) {
  ASSERT_NE(KitrollModule(), nullptr);
  for (int id : {105, 106}) {
    SCOPED_TRACE("bitmap " + std::to_string(id));
    const BITMAPINFOHEADER* header = BitmapHeader(id);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, 32);
    EXPECT_EQ(header->biHeight, 15);
    // Pixel reads uncompressed rows of 4-bit values, so the colour checks further down mean
    // something only if this and the next check hold.
    EXPECT_EQ(header->biBitCount, 4);
    EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
  }
  const BITMAPINFOHEADER* images = BitmapHeader(105);
  const BITMAPINFOHEADER* mask = BitmapHeader(106);
  // Corners show the background; the filled symbol covers its centre, the outline not.
  for (int x : {0, 15, 16, 31}) EXPECT_TRUE(IsWhite(Pixel(mask, x, 0))) << x;
  // (7, 7) is the middle of an image. It is covered in the filled symbol but white in the outline,
  // whose left edge is met at column 2.
  EXPECT_FALSE(IsWhite(Pixel(mask, 7, 7)));
  EXPECT_TRUE(IsWhite(Pixel(mask, 16 + 7, 7)));
  EXPECT_FALSE(IsWhite(Pixel(mask, 16 + 2, 7)));
  // Where the mask draws, the image is not the background colour of a white list.
  EXPECT_FALSE(IsWhite(Pixel(images, 7, 7)));
  EXPECT_FALSE(IsWhite(Pixel(images, 16 + 2, 7)));
}

using ResourceKey = std::tuple<int, int, LANGID>;  // type, id, language

// Innermost of three nested enumerations: types, then names, then languages, with the result set
// passed through all of them as a LONG_PTR. The ids come as small integers inside the pointers. A
// resource named by a string would give a number made from its address, which the expected set
// does not hold.
BOOL CALLBACK AddLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR out) {
  reinterpret_cast<std::set<ResourceKey>*>(out)->insert(
      {static_cast<int>(reinterpret_cast<ULONG_PTR>(type)),
       static_cast<int>(reinterpret_cast<ULONG_PTR>(name)), language});
  // TRUE asks for the next language; FALSE would end the enumeration after the first.
  return TRUE;
}

BOOL CALLBACK AddNames(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR out) {
  // The inner result is passed on, so a failure ends the outer walk early and shows up as missing
  // entries.
  return EnumResourceLanguagesA(module, type, name, AddLanguage, out);
}

BOOL CALLBACK AddTypes(HMODULE module, LPSTR type, LONG_PTR out) {
  return EnumResourceNamesA(module, type, AddNames, out);
}

// Whole sets are compared, so a resource too many, or a second copy in another language, fails
// just as a missing one does.
TEST(Resources, AreExactlyTheTemplatesBitmapsAndVersionAllInUsEnglish) {
  ASSERT_NE(KitrollModule(), nullptr);
  std::set<ResourceKey> found;
  EnumResourceTypesA(KitrollModule(), AddTypes, reinterpret_cast<LONG_PTR>(&found));
  constexpr LANGID kUsEnglish = 0x0409;
  // Type 5 is a dialog, 2 a bitmap and 16 the version record. Ids are counted separately for each
  // type, so dialog 105 and bitmap 105 do not clash.
  const std::set<ResourceKey> expected = {
      {5, 103, kUsEnglish}, {5, 104, kUsEnglish}, {5, 105, kUsEnglish}, {5, 108, kUsEnglish},
      {2, 105, kUsEnglish}, {2, 106, kUsEnglish}, {16, 1, kUsEnglish}};
  EXPECT_EQ(found, expected);
}

// Reads the version record afresh for each test. The pointers that Query gives out lead into
// data_, so they must not be used after the fixture is gone or the buffer is resized.
class VersionRecord : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(KitrollModule(), nullptr);
    char path[MAX_PATH];
    // The path is taken from the loaded module, so the record comes from the very file that the
    // other tests examine.
    GetModuleFileNameA(KitrollModule(), path, MAX_PATH);
    DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    // A size of 0 means that the file has no version record to read.
    ASSERT_GT(size, 0u);
    data_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data_.data()));
  }

  // The value at `path` and its length in characters, or false when it is missing.
  bool Query(const std::string& path, void** value, UINT* length) {
    return VerQueryValueA(data_.data(), path.c_str(), value, length);
  }

  std::vector<char> data_;
};

// Each version value packs two 16-bit numbers: 0x00030000 is 3 and 0, and 0x0000000B is 0 and 11,
// together 3.0.0.11.
TEST_F(VersionRecord, FixedPartGivesVersion3_0_0_11ForAWindowsNtLibrary) {
  void* value;
  UINT length;
  ASSERT_TRUE(Query("\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00030000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x0000000Bu);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00030000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x0000000Bu);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  // A subtype has a meaning only for drivers and fonts, so a plain library has 0.
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST_F(VersionRecord, HasOneUsEnglishUnicodeBlockWithEveryField) {
  void* value;
  UINT length;
  ASSERT_TRUE(Query("\\VarFileInfo\\Translation", &value, &length));
  // A translation is a pair of WORDs, language and code page, so 4 bytes mean exactly one.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);

  const std::pair<const char*, const char*> fields[] = {
      {"Comments", "www.quendel-workshop.example/kitroll.html"},
      {"CompanyName", "Quendel Workshop"},
      {"FileDescription", "Kitroll Utility Plugin"},
      {"FileVersion", "3, 0, 0, 11"},
      {"InternalName", "Kitroll"},
      {"LegalCopyright", "Copyright (C) 1999 Merle Quendel"},
      {"LegalTrademarks", "Kitroll is a mark of Quendel Workshop"},
      {"OriginalFilename", "Kitroll.dlu"},
      {"PrivateBuild", ""},
      {"ProductName", "Kitroll Utility Plugin"},
      {"ProductVersion", "3, 0, 0, 11"},
      {"SpecialBuild", ""},
  };
  // The fields with an empty text must still be present, because a missing one makes the query
  // fail.
  for (const auto& [name, text] : fields) {
    SCOPED_TRACE(name);
    // The block's name is the translation pair in hex: 0409 for the language and 04b0, which is
    // 1200, for the Unicode code page. A missing field ends the test here, before value is read.
    ASSERT_TRUE(Query(std::string("\\StringFileInfo\\040904b0\\") + name, &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), text);
  }
}

}  // namespace
