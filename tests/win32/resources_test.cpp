// The resources compiled into the built wallo.exe, read back from the file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/course_template.h"
#include "tests/win32/test_files.h"
#include "texts/japanese.h"

namespace {

// Maps the built program once for the whole suite and hands its resources to the tests as raw
// bytes. The module is shared and must stay loaded until the last test ends, because resources are
// looked up in it on demand.
class ExeResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // As a data file the program is only mapped for reading; none of its code runs.
    module =
        LoadLibraryExA((ProgramFolder() + "wallo.exe").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() { FreeLibrary(module); }

  // The bytes of one resource in Japanese, empty when it is missing.
  static std::string Resource(LPCSTR type, LPCSTR name) {
    HRSRC found = FindResourceExA(module, type, name, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    if (!found) return std::string();
    // The locked pointer leads into the mapped module and needs no release. The copy is made with
    // an explicit size, since resource data is full of zero bytes that would end a C string.
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(bytes, SizeofResource(module, found));
  }

  static HMODULE module;
};
HMODULE ExeResources::module;

// Reads a dialog template field by field.
struct TemplateReader {
  // The read position, moved on by every read. Nothing here checks it against the end of the
  // template, so the reads must follow the layout exactly: one field too few or too many shifts
  // all that come after.
  const BYTE* at;
  WORD Word() {
    WORD value;
    // Copied rather than read through a cast pointer, because the position need not be aligned for
    // the type.
    memcpy(&value, at, 2);
    at += 2;
    return value;
  }
  DWORD Dword() {
    DWORD value;
    memcpy(&value, at, 4);
    at += 4;
    return value;
  }
  std::wstring String() {
    std::wstring text;
    // The terminating zero is consumed too, so an empty string still moves the position by one
    // word.
    for (WORD c; (c = Word()) != 0;) text += static_cast<wchar_t>(c);
    return text;
  }
  // A name or an ordinal; ordinals of the standard classes become names.
  std::wstring NameOrOrdinal() {
    // Peeks without moving on, since the first word decides the form. 0 stands alone and means
    // nothing is given; 0xFFFF announces an ordinal in the next word; anything else is already the
    // first character of a string. So FFFF 0080 gives "BUTTON", and FFFF 0085 gives "#133".
    WORD first;
    memcpy(&first, at, 2);
    if (first == 0) return Word(), L"";
    if (first != 0xFFFF) return String();
    Word();
    WORD ordinal = Word();
    if (ordinal == 0x80) return L"BUTTON";
    if (ordinal == 0x82) return L"STATIC";
    return L"#" + std::to_wstring(ordinal);
  }
  // Each control in an extended template starts on a 4-byte boundary counted from the template's
  // start, not from a memory address. An offset of 74 moves to 76, and 76 stays.
  void AlignToDword(const BYTE* start) {
    while ((at - start) % 4) ++at;
  }
};

// A Shift-JIS text of the program as UTF-16.
std::wstring Wide(const char* text) {
  wchar_t wide[512];
  // With -1 as the input length the result counts the terminating zero, which is dropped below. A
  // text that does not fit in 512 characters makes the call return 0, and the result is then
  // empty.
  int length = MultiByteToWideChar(932, 0, text, -1, wide, 512);
  return length > 0 ? std::wstring(wide, length - 1) : L"";
}

// Class names compare without regard to case: a template may spell the name out, as in "Button",
// where NameOrOrdinal would give "BUTTON" for the ordinal.
std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = towupper(c);
  return text;
}

// One expected control, with place and size in dialog units. The id is a full DWORD, as extended
// templates store it, so the controls without an id of their own appear as 0xFFFFFFFF.
struct Control {
  DWORD id;
  const wchar_t* className;
  DWORD style;
  short x, y, cx, cy;
  const wchar_t* text;  // nullptr: only the start is checked (the title line)
};

// The rows stand in template order, because the test walks both side by side. A new control needs
// its row at the same position here and a new count in the test.
const Control COURSE_CONTROLS[] = {
    {0xFFFFFFFF, L"STATIC", 0x50021201, 7, 7, 214, 21, nullptr},
    {0xFFFFFFFF, L"BUTTON", 0x50000007, 7, 39, 213, 44, L"ストーリー"},
    {0xFFFFFFFF, L"STATIC", 0x50020000, 14, 56, 198, 21,
     L"　あなたはP2Pネットワークを守るファイヤーウォールです。"
     L"あなたは情報漏洩になるような通信をシャットアウトしなければなりません。"},
    {0xFFFFFFFF, L"BUTTON", 0x50000007, 7, 90, 213, 52, L"ルール"},
    {0xFFFFFFFF, L"STATIC", 0x50020000, 14, 107, 198, 27,
     L"　中央のバーを移動させ、情報漏洩パケット（●＝黒丸）に当てて打ち返します。"
     L"通常のパケット（○＝白丸）は通過させます。逆のことをすると1ミスになります。"
     L"5回ミスをするとゲームオーバーです。"},
    {0xFFFFFFFF, L"STATIC", 0x50020000, 7, 155, 213, 8, L"コースを選択してください。"},
    {1002, L"BUTTON", 0x50000009, 7, 175, 69, 10, L"ダイヤルアップ(&D)"},
    {1003, L"BUTTON", 0x50000009, 85, 175, 37, 10, L"ISDN(&I)"},
    {1004, L"BUTTON", 0x50000009, 133, 175, 42, 10, L"ADSL(&A)"},
    {1005, L"BUTTON", 0x50000009, 186, 175, 31, 10, L"光(&F)"},
    {3, L"BUTTON", 0x50010000, 7, 202, 73, 14, L"ハイスコア表示(&H)"},
    {IDOK, L"BUTTON", 0x50010000, 119, 202, 50, 14, L"スタート(&S)"},
    {IDCANCEL, L"BUTTON", 0x50010000, 170, 202, 50, 14, L"終了(&X)"},
};

// Reads the template once from front to back, so the order of the checks is the order of the
// stored fields. Swapping two of them would misread both.
TEST_F(ExeResources, CourseDialogMatchesItsControlTable) {
  std::string bytes = Resource(RT_DIALOG, MAKEINTRESOURCEA(129));
  ASSERT_FALSE(bytes.empty()) << "no Japanese dialog 129";
  const BYTE* start = reinterpret_cast<const BYTE*>(bytes.data());
  TemplateReader in{start};
  EXPECT_EQ(in.Word(), 1) << "dlgVer";
  EXPECT_EQ(in.Word(), 0xFFFF) << "an extended template";
  EXPECT_EQ(in.Dword(), 0u) << "help id";
  EXPECT_EQ(in.Dword(), 0u) << "extended style";
  EXPECT_EQ(in.Dword(), 0x80C808C0u) << "style";
  WORD count = in.Word();
  EXPECT_EQ(count, 13);
  // Left, top, width and height of the dialog, in dialog units.
  short frame[4];
  for (short& v : frame) v = static_cast<short>(in.Word());
  EXPECT_EQ(frame[0], 0);
  EXPECT_EQ(frame[1], 0);
  EXPECT_EQ(frame[2], 227);
  EXPECT_EQ(frame[3], 223);
  EXPECT_EQ(in.NameOrOrdinal(), L"") << "menu";
  EXPECT_EQ(in.NameOrOrdinal(), L"") << "window class";
  EXPECT_EQ(in.String(), L"Fendra - モード選択");
  EXPECT_EQ(in.Word(), 9) << "point size";
  EXPECT_EQ(in.Word(), 400) << "weight";
  // Italic and character set take one byte each; together they make up a word, so the font name
  // after them is read from the right place.
  EXPECT_EQ(*in.at++, 0) << "italic";
  EXPECT_EQ(*in.at++, 128) << "character set";
  EXPECT_EQ(in.String(), L"ＭＳ Ｐゴシック");

  // Stops the test here on a mismatch, since the loop reads as many controls as the table has rows
  // and would otherwise run past the template's end or leave controls unread.
  ASSERT_EQ(count, sizeof COURSE_CONTROLS / sizeof COURSE_CONTROLS[0]);
  for (const Control& want : COURSE_CONTROLS) {
    // The texts before a control vary in length, so the padding has to be skipped afresh each
    // time.
    in.AlignToDword(start);
    SCOPED_TRACE(want.id);
    EXPECT_EQ(in.Dword(), 0u) << "help id";
    EXPECT_EQ(in.Dword(), 0u) << "extended style";
    EXPECT_EQ(in.Dword(), want.style);
    EXPECT_EQ(static_cast<short>(in.Word()), want.x);
    EXPECT_EQ(static_cast<short>(in.Word()), want.y);
    EXPECT_EQ(static_cast<short>(in.Word()), want.cx);
    EXPECT_EQ(static_cast<short>(in.Word()), want.cy);
    EXPECT_EQ(in.Dword(), want.id);
    EXPECT_EQ(Upper(in.NameOrOrdinal()), want.className);
    std::wstring text = in.NameOrOrdinal();
    if (want.text) {
      EXPECT_EQ(text, want.text);
    } else {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(text.rfind(L"Fendra", 0), 0u) << "the title line starts with the title";
    }
    // The size in bytes of the control's creation data. It is skipped so that the next control is
    // found even when there is some.
    WORD extra = in.Word();
    in.at += extra;
  }
}

// The course screen of the Linux program draws this dialog from a table of
// its own: the same places and texts (Shift-JIS there) in the same order.
TEST_F(ExeResources, CourseScreenTableMatchesTheDialogTemplate) {
  std::string bytes = Resource(RT_DIALOG, MAKEINTRESOURCEA(129));
  ASSERT_FALSE(bytes.empty());
  const BYTE* start = reinterpret_cast<const BYTE*>(bytes.data());
  TemplateReader in{start};
  in.at += 2 + 2 + 4 + 4 + 4;  // version, signature, help id, extended style, style
  WORD count = in.Word();
  // The count bounds the loop over the template, the control table and the texts alike, so a
  // difference has to end the test.
  ASSERT_EQ(count, COURSE_CONTROL_COUNT);
  in.at += 4 * 2;  // the dialog's place and size
  in.NameOrOrdinal();
  in.NameOrOrdinal();
  EXPECT_EQ(in.String(), Wide(JA_COURSE_SCREEN_CAPTION));
  in.at += 2 + 2 + 1 + 1;  // point size, weight, italic, character set
  in.String();
  for (int i = 0; i < COURSE_CONTROL_COUNT; ++i) {
    // The leading :: picks the table from the global namespace; the plain name would find the
    // table of expected controls above.
    const CourseControl& mine = ::COURSE_CONTROLS[i];
    const char* text = TEXT_TABLES[LANGUAGE_JAPANESE].courseScreen[i];
    in.AlignToDword(start);
    SCOPED_TRACE(text);
    in.at += 4 + 4 + 4;  // help id, extended style, style
    EXPECT_EQ(static_cast<short>(in.Word()), mine.x);
    EXPECT_EQ(static_cast<short>(in.Word()), mine.y);
    EXPECT_EQ(static_cast<short>(in.Word()), mine.width);
    EXPECT_EQ(static_cast<short>(in.Word()), mine.height);
    // The id and then the class are read only to get past them; this test compares places, sizes
    // and texts.
    in.Dword();
    in.NameOrOrdinal();
    EXPECT_EQ(in.NameOrOrdinal(), Wide(text));
    WORD extra = in.Word();
    in.at += extra;
  }
}

TEST_F(ExeResources, VersionIsJapanese101) {
  std::string bytes = Resource(RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO));
  ASSERT_FALSE(bytes.empty());
  // VerQueryValue needs a writable copy of the block.
  std::vector<char> block(bytes.begin(), bytes.end());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  // The results of these queries point into the block itself, so it must outlive every use of
  // them.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
  // Each half packs two numbers of 16 bits: 0x00010000 is 1.0, and the two halves together give
  // 1.0.1.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &size));
  // Four bytes are exactly one pair of language and code page, so there is no second translation.
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(translation[0], 0x0411);
  EXPECT_EQ(translation[1], 1200);
  char* fileVersion = nullptr;
  // The folder name is the translation pair in hexadecimal: 0411 is the language and 04b0 is 1200,
  // the code page checked above.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\041104b0\\FileVersion",
                             reinterpret_cast<void**>(&fileVersion), &size));
  EXPECT_STREQ(fileVersion, "1.0.1.0");
  char* productVersion = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\041104b0\\ProductVersion",
                             reinterpret_cast<void**>(&productVersion), &size));
  EXPECT_STREQ(productVersion, "1.0.1.0");
}

// Counts the names through a pointer to the caller's int, passed as the LONG_PTR. Returning TRUE
// keeps the enumeration going; FALSE would end it after the first name.
BOOL CALLBACK CountName(HMODULE, LPCSTR, LPSTR, LONG_PTR count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

TEST_F(ExeResources, OneManifestAskingForCommonControls6AsInvoker) {
  int manifests = 0;
  EnumResourceNamesA(module, RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&manifests));
  EXPECT_EQ(manifests, 1);
  std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEA(1));
  // These searches compare literal text, so another order of attributes or other spacing in the
  // manifest fails them even if the meaning is the same.
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(manifest.find("name=\"Fendra.Wallo\" version=\"1.0.1.0\""), std::string::npos);
  // Shift-JIS as the program's code page on any Windows 11, whatever its
  // language: inside application/windowsSettings, in the 2019 namespace.
  const std::string codePage =
      "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">ja-JP"
      "</activeCodePage>";
  size_t settings = manifest.find("<windowsSettings>");
  size_t entry = manifest.find(codePage);
  EXPECT_NE(entry, std::string::npos);
  // The order of positions stands in for nesting. An opening tag that is not found gives npos, the
  // largest value, and so fails this comparison as well.
  EXPECT_LT(settings, entry);
  EXPECT_LT(entry, manifest.find("</windowsSettings>"));
  EXPECT_LT(manifest.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">"), settings);
}

// Reads pixels of a bitmap resource as stored: bottom-up rows.
struct StoredBitmap {
  // The header is a copy, but palette and bits point into the resource's bytes, which must stay
  // alive as long as this is in use.
  BITMAPINFOHEADER header;
  const RGBQUAD* palette;
  const BYTE* bits;
  COLORREF At(int x, int y) const {
    // Rows are padded to whole 32-bit units. A picture 113 pixels wide at 24 bits needs 339 bytes
    // and is stored in 340.
    int stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
    // The last stored row is the top one: with a height of 9, y 0 reads stored row 8.
    const BYTE* row = bits + (header.biHeight - 1 - y) * stride;
    // Stored pixels run blue, green, red, so the bytes are taken in reverse.
    if (header.biBitCount == 24) return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    // Two pixels share a byte, the left one in the high half: x 5 is the low half of byte 2.
    int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    return RGB(palette[index].rgbRed, palette[index].rgbGreen, palette[index].rgbBlue);
  }
};

// The standard 16-colour palette, in its order.
const COLORREF STANDARD_PALETTE[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

TEST_F(ExeResources, PicturesHaveTheirSizeDepthPaletteAndWhiteGround) {
  struct Case {
    int id;
    int width, height, depth;
    COLORREF inside;  // a colour the picture must hold
  } cases[] = {
      // node, bar, leak, normal, get, thanks, boo
      {130, 32, 32, 4, RGB(0, 255, 255)},   {131, 32, 9, 4, RGB(255, 0, 0)},
      {137, 8, 8, 4, RGB(0, 0, 0)},         {138, 8, 8, 4, RGB(0, 0, 0)},
      {139, 64, 32, 24, RGB(247, 150, 70)}, {140, 113, 35, 24, RGB(0, 176, 240)},
      {141, 72, 35, 24, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string bytes = Resource(RT_BITMAP, MAKEINTRESOURCEA(c.id));
    // Must hold before the header is copied out, or the copy would read past the resource.
    ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
    StoredBitmap picture;
    memcpy(&picture.header, bytes.data(), sizeof picture.header);
    EXPECT_EQ(picture.header.biWidth, c.width);
    EXPECT_EQ(picture.header.biHeight, c.height);
    EXPECT_EQ(picture.header.biBitCount, c.depth);
    EXPECT_EQ(picture.header.biCompression, static_cast<DWORD>(BI_RGB));
    picture.palette = reinterpret_cast<const RGBQUAD*>(bytes.data() + picture.header.biSize);
    // Only the 4-bit pictures carry a palette; with 24 bits the pixels follow the header directly,
    // and At never looks at the palette.
    int colours = c.depth == 4 ? 16 : 0;
    picture.bits = reinterpret_cast<const BYTE*>(bytes.data()) + picture.header.biSize +
                   colours * sizeof(RGBQUAD);
    int stride = ((c.width * c.depth + 31) / 32) * 4;
    // Covers all the reads below. For picture 130 with a 40-byte header it asks for 40 + 64 + 16 *
    // 32 = 616 bytes.
    ASSERT_GE(bytes.size(), picture.header.biSize + colours * sizeof(RGBQUAD) + stride * c.height);
    for (int i = 0; i < colours; ++i) {
      const RGBQUAD& entry = picture.palette[i];
      EXPECT_EQ(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue), STANDARD_PALETTE[i]) << i;
    }
    int w = c.width - 1, h = c.height - 1;
    // At the corners, a wrong row order, stride or start of the pixels is likely to show as well
    // as a wrong ground.
    for (POINT corner : {POINT{0, 0}, POINT{w, 0}, POINT{0, h}, POINT{w, h}}) {
      EXPECT_EQ(picture.At(corner.x, corner.y), RGB(255, 255, 255))
          << "corner " << corner.x << "," << corner.y;
    }
    bool found = false;
    // Both loops stop at the first hit; one pixel of the colour is enough.
    for (int y = 0; y < c.height && !found; ++y)
      for (int x = 0; x < c.width && !found; ++x) found = picture.At(x, y) == c.inside;
    EXPECT_TRUE(found) << "the picture's own colour";
  }
}

// Each effect is a RIFF WAVE file of exactly "fmt " and "data" chunks: PCM
// mono 22,050 Hz 16-bit, of its own length, loud up to one below full scale.
TEST_F(ExeResources, EffectSoundsArePcmMonoOfTheirLengthAndPeak) {
  struct Case {
    int id;
    DWORD frames;
  } cases[] = {{145, 38400}, {146, 9538}, {147, 21487}, {148, 23360}};  // thanks, boo, deflect, get
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::string wave = Resource("WAVE", MAKEINTRESOURCEA(c.id));
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the head of
    // the data chunk. Each frame adds one 2-byte sample, so 38400 frames make 76844 bytes. Once
    // this holds, the fixed offsets below lie inside the file.
    ASSERT_EQ(wave.size(), 44 + c.frames * 2);
    auto word = [&](size_t at) { return *reinterpret_cast<const WORD*>(wave.data() + at); };
    auto dword = [&](size_t at) { return *reinterpret_cast<const DWORD*>(wave.data() + at); };
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte head, the tag and the size field.
    EXPECT_EQ(dword(4), wave.size() - 8);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(dword(16), 16u) << "fmt chunk size";
    EXPECT_EQ(word(20), WAVE_FORMAT_PCM);
    EXPECT_EQ(word(22), 1) << "channels";
    EXPECT_EQ(dword(24), 22050u);
    EXPECT_EQ(dword(28), 44100u) << "bytes per second";
    EXPECT_EQ(word(32), 2) << "block align";
    EXPECT_EQ(word(34), 16) << "bits per sample";
    EXPECT_EQ(wave.substr(36, 4), "data");
    EXPECT_EQ(dword(40), c.frames * 2);
    int peak = 0;
    for (size_t at = 44; at + 1 < wave.size(); at += 2) {
      // The cast gives the sample its sign back. The absolute value is taken as an int, so even
      // -32768 would come out as 32768 and not overflow.
      peak = std::max(peak, abs(static_cast<short>(word(at))));
    }
    EXPECT_EQ(peak, 32766);
  }
}

TEST_F(ExeResources, IconIsOne32By32SixteenColourImageWithAMask) {
  std::string group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(107));
  // A 6-byte head and one 14-byte entry; a second image would add another 14.
  ASSERT_EQ(group.size(), 6u + 14u) << "one image";
  const BYTE* entry = reinterpret_cast<const BYTE*>(group.data()) + 6;
  EXPECT_EQ(entry[0], 32);
  EXPECT_EQ(entry[1], 32);
  EXPECT_EQ(entry[2], 16) << "colours";
  HICON icon = LoadIconA(module, MAKEINTRESOURCEA(107));
  ASSERT_NE(icon, nullptr);
  ICONINFO info;
  // This creates two bitmaps, colour and mask, that belong to the caller and are deleted at the
  // end. The icon itself is shared, as LoadIconA returns it, and is not destroyed.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  // Drawn over black and over white: the corners show the ground (transparent),
  // the middle row shows the bar either way.
  HDC dc = CreateCompatibleDC(NULL);
  // Two grounds tell transparent from painted: a pixel painted black would match the black ground
  // but not the white one.
  for (COLORREF ground : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
    HBITMAP canvas = CreateBitmap(32, 32, 1, 32, NULL);
    HGDIOBJ kept = SelectObject(dc, canvas);
    HBRUSH brush = CreateSolidBrush(ground);
    RECT all = {0, 0, 32, 32};
    FillRect(dc, &all, brush);
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, NULL, DI_NORMAL);
    EXPECT_EQ(GetPixel(dc, 0, 0), ground);
    EXPECT_EQ(GetPixel(dc, 16, 3), ground);
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(192, 192, 192)) << "the bar's centre line";
    EXPECT_EQ(GetPixel(dc, 4, 16), RGB(255, 0, 0)) << "a red end";
    // The canvas has to leave the DC before it can be deleted, and the DC is used again for the
    // second ground.
    SelectObject(dc, kept);
    DeleteObject(brush);
    DeleteObject(canvas);
  }
  DeleteDC(dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

}  // namespace
