// The INI document: what is written comes back, and no file can crash the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/storage.h"

namespace {

// Checks the INI text format at two levels: IniDocument alone, text in and text out, and then
// IniFile, which loads such a document from a store and saves it on close or destruction. The
// document tests mostly write values, serialise them, parse the result through reread and compare,
// so writer and reader have to agree with each other. The IniFile tests seed a MemoryStore, open a
// file over it, read or write, close, and then look at the store's files and reports. The store
// outlives each IniFile, so it carries the state from one save to the next and is where failing
// writes and unreadable files are switched on.
rt::IniDocument reread(const rt::IniDocument& doc) { return rt::IniDocument::parse(doc.serialise()); }

TEST(IniReals, WholeNumbersAreWrittenWithoutDecimals) {
  struct Case {
    double v;
    const char* text;
  };
  // Negative zero must lose its sign in the text; the read-back still passes because 0 and -0.0
  // compare equal. The fifteen-digit number is below 2^53, so a double holds it exactly and no
  // digit may change or turn into an exponent.
  for (const Case& c : {Case{40, "k=40\n"}, Case{-3, "k=-3\n"}, Case{0, "k=0\n"}, Case{-0.0, "k=0\n"},
                        Case{113, "k=113\n"}, Case{1000000, "k=1000000\n"}, Case{123456789012345, "k=123456789012345\n"}}) {
    rt::IniDocument doc;
    doc.write_real("dato1", "k", c.v);
    EXPECT_EQ(doc.serialise(), std::string("[dato1]\n") + c.text) << c.v;
    // The fallback -99 is not one of the cases, so a key that was lost or did not parse cannot
    // pass as a match.
    EXPECT_EQ(reread(doc).read_real("dato1", "k", -99), c.v);
  }
}

TEST(IniReals, OtherRealsRoundTripExactly) {
  // 1.0 / 3.0 has no finite decimal form, and the last two values are the ends of the positive
  // range: a reader that treated the tiny one as underflow would return the fallback. The
  // comparison is exact, so too few digits in the text fail the test.
  for (double v : {0.1, -2.5, 1.0 / 3.0, 3.141592653589793, 1e-300, 1e300, 123456789.123456789, -1e20,
                   std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
    rt::IniDocument doc;
    doc.write_real("s", "k", v);
    EXPECT_EQ(reread(doc).read_real("s", "k", -99), v) << doc.serialise();
  }
  rt::IniDocument doc;
  doc.write_real("s", "k", 0.1);
  EXPECT_EQ(doc.serialise(), "[s]\nk=0.1\n");  // the shortest text that round-trips
}

// Only numbers that read back: past the largest number is the largest, and what is no number leaves the key.
TEST(IniReals, OnlyFiniteNumbersAreWritten) {
  const double inf = std::numeric_limits<double>::infinity(), max = std::numeric_limits<double>::max();
  struct Case {
    double v;
    double read_back;  // -99: the key as it was before
  };
  for (const Case& c : {Case{inf, max}, Case{-inf, -max}, Case{std::numeric_limits<double>::quiet_NaN(), 12}}) {
    rt::IniDocument doc;
    // A valid number goes in first so that a replaced key and an untouched one can be told apart.
    // Infinity overwrites the 12 with the largest double, while NaN leaves the 12 standing; a NaN
    // write that erased the key would read back as -99.
    doc.write_real("dato1", "Score", 12);
    doc.write_real("dato1", "Score", c.v);
    EXPECT_EQ(doc.serialise().find("inf"), std::string::npos) << doc.serialise();
    EXPECT_EQ(doc.serialise().find("nan"), std::string::npos) << doc.serialise();
    EXPECT_EQ(reread(doc).read_real("dato1", "Score", -99), c.read_back) << doc.serialise();
  }
}

TEST(IniStrings, EverySpecialCharacterRoundTrips) {
  // Starts at 1 because the zero byte has its own case below. Bytes from 128 up are included, so
  // the writer and reader must cope with chars that are negative where char is signed.
  const std::string all_bytes = [] {
    std::string s;
    for (int c = 1; c < 256; ++c) s += char(c);
    return s;
  }();
  // The zero-byte case passes its length, 10, because a std::string built from the bare literal
  // would end at "nul". The case with evil=1 would forge a key and a section if its line breaks
  // reached the text unescaped.
  const std::string cases[] = {
      "",
      "A",
      "Velmo",
      "José Ñandú",
      "a\\b",
      "say \"hi\"",
      "a=b",
      "x;comment",
      "[dato2]",
      "]",
      "line1\nline2",
      "cr\rlf\r\n",
      "tab\there",
      std::string("nul\0inside", 10),
      "\x7f",
      "\\x41",  // looks like an escape but must stay literal
      "  padded  ",
      "\"",
      "\nevil=1\n[dato2]\ncara=5",
      all_bytes,
  };
  for (const std::string& v : cases) {
    rt::IniDocument doc;
    doc.write_string("dato1", "nombre0", v);
    // This second key follows the string in the text, so a value that ran past its closing quote
    // would swallow or damage it.
    doc.write_real("dato1", "Score", 7);
    std::string text = doc.serialise();
    rt::IniDocument back = rt::IniDocument::parse(text);
    EXPECT_EQ(back.read_string("dato1", "nombre0", "fallback"), v) << text;
    EXPECT_EQ(back.read_real("dato1", "Score", -1), 7) << text;
    EXPECT_FALSE(back.has("dato1", "evil"));
    EXPECT_FALSE(back.has("dato2", "cara"));
    // One header and two key lines: no value can add a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    for (char ch : text) {
      // The cast matters: where char is signed, the bytes of "José" above 0x7F are negative and
      // would fail the test against 0x20. Such bytes may stand in the text as they are; only
      // control codes and 0x7F must be escaped.
      auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u != 0x7F)) << "control byte " << int(u) << " in " << text;
    }
  }
}

// The quotes are what make an empty value visible in the text, and reading it must give "" and not
// the fallback "Z".
TEST(IniStrings, EmptyStringIsStoredNotMissing) {
  rt::IniDocument doc;
  doc.write_string("dato1", "nombre3", "");
  EXPECT_EQ(doc.serialise(), "[dato1]\nnombre3=\"\"\n");
  rt::IniDocument back = reread(doc);
  EXPECT_TRUE(back.has("dato1", "nombre3"));
  EXPECT_EQ(back.read_string("dato1", "nombre3", "Z"), "");
}

TEST(IniStrings, SpecialCharactersInSectionAndKeyNamesRoundTrip) {
  // Written raw, these names would be taken for something else: "a=b" would split at its equals
  // sign, "[x]" would look like a header, "#hash" and ";semi" like comments, and " edge " would
  // lose its spaces.
  for (std::string name : {"a=b", "[x]", "#hash", ";semi", " edge ", "in side", "new\nline", "Juan Pérez"}) {
    rt::IniDocument doc;
    // The same name serves as section and as key, so one case covers the escaping in both places.
    doc.write_string(name, name, "v");
    doc.write_real("dato1", "Score", 3);
    rt::IniDocument back = reread(doc);
    EXPECT_EQ(back.read_string(name, name, "missing"), "v") << doc.serialise();
    EXPECT_EQ(back.read_real("dato1", "Score", -1), 3) << doc.serialise();
  }
}

TEST(IniReads, RealOfAStringValue) {
  // A quoted value still counts as a number when its whole text is one, with spaces around it
  // ignored: " 3 " gives 3. Both "doce" and the empty string give the fallback, so an empty value
  // does not read as 0.
  rt::IniDocument doc = rt::IniDocument::parse("[s]\nnum=\"12.5\"\nword=\"doce\"\nempty=\"\"\nlead=\" 3 \"\n");
  EXPECT_EQ(doc.read_real("s", "num", -1), 12.5);
  EXPECT_EQ(doc.read_real("s", "word", -1), -1);
  EXPECT_EQ(doc.read_real("s", "empty", -1), -1);
  EXPECT_EQ(doc.read_real("s", "lead", -1), 3);
}

// A value can be read either way whatever call wrote it, and as a string it is the same text the
// file holds: "40", not "40.0".
TEST(IniReads, StringOfANumberIsItsText) {
  rt::IniDocument doc;
  doc.write_real("s", "k", 40);
  EXPECT_EQ(doc.read_string("s", "k", "x"), "40");
}

TEST(IniReads, MissingSectionOrKeyGivesTheFallback) {
  rt::IniDocument doc = rt::IniDocument::parse("[dato1]\nScore=5\n");
  // "Scor" is a prefix of the key that exists, so this also rules out a partial match.
  EXPECT_EQ(doc.read_real("dato1", "Scor", 9), 9);
  EXPECT_EQ(doc.read_real("dato2", "Score", 9), 9);
  EXPECT_EQ(doc.read_string("dato1", "nombre0", "Q"), "Q");
}

TEST(IniReads, NamesAreCaseSensitive) {
  // Three keys differ only in the case of a letter and hold 7, 8 and 9, so folding case in either
  // the section or the key would merge two of them and change a result.
  rt::IniDocument doc = rt::IniDocument::parse("[dato4]\nfa12=7\nFa12=8\n[Dato4]\nfa12=9\n");
  EXPECT_EQ(doc.read_real("dato4", "fa12", -1), 7);
  EXPECT_EQ(doc.read_real("dato4", "Fa12", -1), 8);
  EXPECT_EQ(doc.read_real("Dato4", "fa12", -1), 9);
  EXPECT_EQ(doc.read_real("DATO4", "fa12", -1), -1);
}

// The writes alternate between two sections, yet each section comes out once, placed by its first
// write, with its keys gathered under it.
TEST(IniOrder, SectionsAndKeysKeepTheirFirstWrittenOrder) {
  rt::IniDocument doc;
  doc.write_real("dato2", "cara", 1);
  doc.write_real("dato1", "nivel", 2);
  doc.write_real("dato2", "ojos", 3);
  doc.write_real("dato1", "Score", 4);
  doc.write_real("dato2", "cara", 5);  // rewriting keeps the place
  EXPECT_EQ(doc.serialise(), "[dato2]\ncara=5\nojos=3\n[dato1]\nnivel=2\nScore=4\n");
  EXPECT_EQ(reread(doc).serialise(), doc.serialise());
}

// The new key rit1 goes to the end of its own section, not to the end of the file, and Score
// changes where it stands.
TEST(IniOrder, EditingAParsedFileKeepsItsOtherKeys) {
  rt::IniDocument doc = rt::IniDocument::parse("[dato3]\nsol1=37\nsol2=0\n[dato1]\nScore=37\n");
  doc.write_real("dato3", "rit1", 12);
  doc.write_real("dato1", "Score", 49);
  EXPECT_EQ(doc.serialise(), "[dato3]\nsol1=37\nsol2=0\nrit1=12\n[dato1]\nScore=49\n");
}

TEST(IniOrder, KeysWithoutASectionAreKept) {
  rt::IniDocument doc;
  doc.write_real("dato1", "a", 1);
  // The nameless section is written after dato1 on purpose. If its key were simply appended to the
  // text, b would fall under the [dato1] header and be read from there, which the last check rules
  // out.
  doc.write_real("", "b", 2);
  rt::IniDocument back = reread(doc);
  EXPECT_EQ(back.read_real("", "b", -1), 2);
  EXPECT_EQ(back.read_real("dato1", "b", -1), -1);
}

TEST(IniParse, HandWrittenFilesAreRead) {
  // The spaced header opens a section whose name includes the spaces, so the keys below belong to
  // the plain [dato1]. Spaces around a key, an equals sign or an unquoted value are dropped, and
  // the carriage returns must not end up in the values.
  rt::IniDocument doc = rt::IniDocument::parse(
      "; made by hand\r\n"
      "# another comment\r\n"
      "\r\n"
      "  [ dato1 ]  \r\n"  // the name is what stands between the brackets
      "[dato1]\r\n"
      "  Score = 37  \r\n"
      "nombre0 = \"A\"  ; trailing comment\r\n"
      "marcador=12 ; points\r\n"
      "plus=+4\r\n");
  EXPECT_EQ(doc.read_real("dato1", "Score", -1), 37);
  EXPECT_EQ(doc.read_string("dato1", "nombre0", "?"), "A");
  EXPECT_EQ(doc.read_real("dato1", "marcador", -1), 12);
  EXPECT_EQ(doc.read_real("dato1", "plus", -1), 4);
}

TEST(IniParse, BadEscapesStayLiteral) {
  // An escape without two hex digits after \x is kept as written. The last backslash stands right
  // before the closing quote and does not escape it, so the value ends in a backslash instead of
  // running on past the line.
  rt::IniDocument doc = rt::IniDocument::parse("[s]\nk=\"\\x\\xZZ\\x4\\\"\n");
  EXPECT_EQ(doc.read_string("s", "k", "?"), "\\x\\xZZ\\x4\\");
  // The writer has to escape these backslashes so that they are not read as escapes the second
  // time.
  EXPECT_EQ(reread(doc).read_string("s", "k", "?"), "\\x\\xZZ\\x4\\");
}

TEST(IniParse, LaterDuplicateWins) {
  // Reopening [s] after [t] continues the first section: k goes from 1 to 2 to 3, and j joins it.
  rt::IniDocument doc = rt::IniDocument::parse("[s]\nk=1\nk=2\n[t]\n[s]\nk=3\nj=4\n");
  EXPECT_EQ(doc.read_real("s", "k", -1), 3);
  EXPECT_EQ(doc.read_real("s", "j", -1), 4);
}

TEST(IniParse, GarbledInputNeverCrashesAndFallsBack) {
  struct Case {
    const char* what;
    std::string text;
  };
  // No case leaves a usable Score or nombre0 in dato1, so the same two fallbacks fit them all. A
  // number must take up its whole value: "5abc" is not 5 and "3,5" is not 3. The binary case
  // passes its length because it holds zero bytes.
  const Case cases[] = {
      {"empty", ""},
      {"only newlines", "\n\n\r\n"},
      {"no equals", "[dato1]\nScore\n"},
      {"empty key", "[dato1]\n=5\n"},
      {"unclosed header", "[dato1\nScore=5\n"},
      {"lone bracket", "[\nScore=5\n"},
      {"truncated string", "[dato1]\nnombre0=\"Ju"},
      {"truncated header", "[dat"},
      {"not a number", "[dato1]\nScore=cinco\n"},
      {"number with junk", "[dato1]\nScore=5abc\n"},
      {"nan", "[dato1]\nScore=nan\n"},
      {"infinity", "[dato1]\nScore=inf\n"},
      {"huge exponent", "[dato1]\nScore=1e999999\n"},
      {"decimal comma", "[dato1]\nScore=3,5\n"},
      {"binary", std::string("\0\xff\xfe[\x01=\x02\n\x80\x81=\"\0", 13)},
      {"very long line", std::string(100000, '[') + "\n" + std::string(100000, '=')},
  };
  for (const Case& c : cases) {
    rt::IniDocument doc = rt::IniDocument::parse(c.text);
    // 1e999999 gives the fallback too: an overflowing number in a file is not clamped to the
    // largest double, unlike an infinity passed to write_real.
    EXPECT_EQ(doc.read_real("dato1", "Score", 77), 77) << c.what;
    EXPECT_EQ(doc.read_string("dato1", "nombre0", "fb"), "fb") << c.what;
    rt::IniDocument again = reread(doc);  // whatever survived is written back in a form that reads the same
    EXPECT_EQ(again.serialise(), doc.serialise()) << c.what;
  }
}

TEST(IniParse, GoodLinesAroundGarbageSurvive) {
  // The broken header closes dato1 even though it names no section, so Score=99 cannot overwrite
  // 37 and cara=2 does not land in dato1. Reading recovers at the next valid header, [dato2].
  rt::IniDocument doc = rt::IniDocument::parse(
      "[dato1]\nScore=37\n\x01\x02garbage\n[broken\nScore=99\ncara=2\n[dato2]\ncara=4\nnombre0=\"cut");
  EXPECT_EQ(doc.read_real("dato1", "Score", -1), 37);  // the key under the broken header is not filed here
  EXPECT_EQ(doc.read_real("dato1", "cara", -1), -1);
  EXPECT_EQ(doc.read_real("dato2", "cara", -1), 4);
  // A string without its closing quote is dropped whole; keeping "cut" would pass off a partial
  // value as the real one.
  EXPECT_FALSE(doc.has("dato2", "nombre0"));
}

// What editors write around the game's own lines reads as the editor meant it.
TEST(IniParse, EditorFormsReadAsMeant) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each case is a variation on the same five lines, so one set of expectations serves them all.
  // The third has no line break at its end, and its last key must still be read.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF[dato1]\nScore=37\nnombre0=\"A\"\n[dato3]\nsol1=12\n"},
      {"CRLF", "[dato1]\r\nScore=37\r\nnombre0=\"A\"\r\n[dato3]\r\nsol1=12\r\n"},
      {"mark and CRLF", "\xEF\xBB\xBF[dato1]\r\nScore=37\r\nnombre0=\"A\"\r\n[dato3]\r\nsol1=12"},
      {"comments", "; mine\n# also mine\n[dato1]\n;x=1\nScore=37\n#y=2\nnombre0=\"A\"\n[dato3]\nsol1=12\n"},
      {"comment after a header", "[dato1] ; the name\nScore=37\nnombre0=\"A\"\n[dato3]\t# scores\nsol1=12\n"},
      {"comment after a value", "[dato1]\nScore=37 # total\nnombre0=\"A\" # first letter\n[dato3]\nsol1=12;x\n"},
  };
  for (const Case& c : cases) {
    rt::IniDocument doc = rt::IniDocument::parse(c.text);
    EXPECT_EQ(doc.read_real("dato1", "Score", -1), 37) << c.what;
    EXPECT_EQ(doc.read_string("dato1", "nombre0", "?"), "A") << c.what;
    EXPECT_EQ(doc.read_real("dato3", "sol1", -1), 12) << c.what;
    // Serialising gives the plain form: the mark, carriage returns and comments are gone. That
    // loss is why IniFile keeps a copy of such a file before it writes.
    EXPECT_EQ(doc.serialise(), "[dato1]\nScore=37\nnombre0=\"A\"\n[dato3]\nsol1=12\n") << c.what;
  }
}

TEST(IniParse, AMarkOrHashInsideANameOrWordStays) {
  // A hash within an unquoted word does not start a comment, and the byte-order mark is skipped
  // only at the start of the text; elsewhere it is part of the key's name.
  rt::IniDocument doc = rt::IniDocument::parse("[s]\nword=do#re\nk\xEF\xBB\xBF=1\n");
  EXPECT_EQ(doc.read_string("s", "word", "?"), "do#re");
  EXPECT_EQ(doc.read_real("s", "k\xEF\xBB\xBF", -1), 1);
  EXPECT_EQ(reread(doc).serialise(), doc.serialise());
}

// 80,000 keys, the size at which reading once took seconds.
TEST(IniParse, ManyKeysAllReadBack) {
  std::string text;
  constexpr int kSections = 40, kKeys = 2000;
  for (int s = 0; s < kSections; ++s) {
    text += "[dato" + std::to_string(s) + "]\n";
    // The value is s * 2000 + k, different for each key in the file, so a key filed in the wrong
    // section would show.
    for (int k = 0; k < kKeys; ++k) text += "sol" + std::to_string(k) + "=" + std::to_string(s * kKeys + k) + "\n";
  }
  rt::IniDocument doc = rt::IniDocument::parse(text);
  EXPECT_EQ(doc.serialise(), text);
  // The exact text comparison has covered each line; this samples lookups by name. The steps visit
  // sections 0, 13, 26 and 39 and keys 0, 997 and 1994, so the last section is reached and the
  // highest value expected is 79994.
  for (int s = 0; s < kSections; s += 13)
    for (int k = 0; k < kKeys; k += 997)
      EXPECT_EQ(doc.read_real("dato" + std::to_string(s), "sol" + std::to_string(k), -1), s * kKeys + k);
}

// ---------------------------------------------------------------------------------------------------------------
// IniFile over a store

TEST(IniFile, WritesOnlyWhenSomethingWasWritten) {
  // The first IniFile lives in its own block so that its destructor has run before the store is
  // checked.
  rt::MemoryStore store;
  { rt::IniFile f(store, "estadisticas.ini"); EXPECT_EQ(f.read_real("dato1", "Score", 3), 3); }
  EXPECT_FALSE(store.exists("estadisticas.ini"));  // a load with no file must not create one
  {
    rt::IniFile f(store, "estadisticas.ini");
    f.write_real("dato1", "Score", 37);
  }  // the destructor closes
  EXPECT_EQ(store.files["estadisticas.ini"], "[dato1]\nScore=37\n");
}

TEST(IniFile, KeepsKeysItDidNotWrite) {
  rt::MemoryStore store;
  store.files["estadisticas.ini"] = "[dato2]\ncara=3\n[dato1]\nScore=10\n";
  rt::IniFile f(store, "estadisticas.ini");
  EXPECT_EQ(f.read_real("dato2", "cara", -1), 3);
  f.write_real("dato1", "Score", 20);
  EXPECT_TRUE(f.close());
  // The untouched section survives because saving writes out the loaded document with the change
  // in it, not just the keys written this time.
  EXPECT_EQ(store.files["estadisticas.ini"], "[dato2]\ncara=3\n[dato1]\nScore=20\n");
}

TEST(IniFile, FailedCloseLeavesTheOldFileAndReportsIt) {
  rt::MemoryStore store;
  store.files["estadisticas.ini"] = "[dato1]\nScore=10\n";
  // Set after the old file is in place, so that only the save fails.
  store.fail_writes = true;
  rt::IniFile f(store, "estadisticas.ini");
  f.write_real("dato1", "Score", 20);
  EXPECT_FALSE(f.close());
  EXPECT_EQ(store.files["estadisticas.ini"], "[dato1]\nScore=10\n");
}

TEST(IniFile, CloseTwiceWritesOnce) {
  rt::MemoryStore store;
  rt::IniFile f(store, "estadisticas.ini");
  f.write_real("dato1", "Score", 1);
  EXPECT_TRUE(f.close());
  // A direct change to the store acts as a marker: a second write would put the Score text back
  // over it. Closing with nothing left to write still counts as success.
  store.files["estadisticas.ini"] = "changed elsewhere";
  EXPECT_TRUE(f.close());
  EXPECT_EQ(store.files["estadisticas.ini"], "changed elsewhere");
}

// What did not read cleanly is kept, once, before the first write replaces it.
TEST(IniFileCopies, AFileThatDoesNotReadBackAsItWasIsKeptBeforeTheFirstWrite) {
  // Each text yields sol1=37 in dato3 but would not serialise to the same bytes; even the spaces
  // in "sol1 = 37" are enough. The case with a zero byte passes its length so that the literal
  // does not stop there.
  const std::string cases[] = {
      "\xEF\xBB\xBF[dato3]\nsol1=37\n",
      "[dato3]\r\nsol1=37\r\n",
      "; my notes\n[dato3]\nsol1=37\n",
      "[dato3] ; scores\nsol1=37\n",
      "[dato3]\nsol1 = 37\n",
      "[dato3]\nsol1=37\nnombre0=\"Ju",
      std::string("[dato3]\nsol1=37\n\x01\xff\x00garbage", 25),
      "[dato3]\nsol1=37\n[dato3]\nsol2=5\n",  // one section twice
  };
  for (const std::string& text : cases) {
    rt::MemoryStore store;
    store.files["estadisticas.ini"] = text;
    // The first save copies the original and leaves a plain file; the second finds that plain file
    // and must not copy again. A second copy would push the original out of the .bak name and add
    // a second report.
    for (int save = 0; save < 2; ++save) {
      rt::IniFile f(store, "estadisticas.ini");
      EXPECT_EQ(f.read_real("dato3", "sol1", -1), 37) << text;
      f.write_real("dato1", "Score", 40 + save);
      EXPECT_TRUE(f.close()) << text;
    }
    EXPECT_EQ(store.files["estadisticas.ini.bak"], text);
    EXPECT_EQ(store.reports, std::vector<std::string>{"estadisticas.ini held lines the game does not write; kept it as "
                                                      "estadisticas.ini.bak"});
    rt::IniDocument now = rt::IniDocument::parse(store.files["estadisticas.ini"]);
    EXPECT_EQ(now.read_real("dato3", "sol1", -1), 37);
    EXPECT_EQ(now.read_real("dato1", "Score", -1), 41);
  }
}

TEST(IniFileCopies, TheGamesOwnFileIsRewrittenWithoutACopy) {
  rt::MemoryStore store;
  store.files["estadisticas.ini"] = "[dato1]\nnombre0=\"A\"\nScore=37\n[dato3]\nsol1=37\n";
  rt::IniFile f(store, "estadisticas.ini");
  f.write_real("dato1", "Score", 40);
  EXPECT_TRUE(f.close());
  // Asking with count leaves the store as it is, whereas indexing a standard map would add the
  // missing name.
  EXPECT_EQ(store.files.count("estadisticas.ini.bak"), 0u);
  EXPECT_TRUE(store.reports.empty());
}

// The newest copy is NAME.bak; each new one moves the others down a place. The same bad file again (a save
// that failed after its copy was kept) is not copied twice.
TEST(IniFileCopies, ANewCopyMovesTheOlderOnesDown) {
  rt::MemoryStore store;
  store.files["estadisticas.ini.bak"] = "first incident";
  store.files["estadisticas.ini"] = "; second incident\n[dato3]\nsol1=37\n";
  for (int save = 1; save <= 2; ++save) {
    // The same text is put back before each pass. The first pass moves "first incident" to .bak.2
    // and stores this text as .bak; the second finds the newest copy equal to the file, so nothing
    // moves and no report is added.
    store.files["estadisticas.ini"] = "; second incident\n[dato3]\nsol1=37\n";
    rt::IniFile f(store, "estadisticas.ini");
    // There is no call to close here: the destructor saves at the end of each pass.
    f.write_real("dato1", "Score", save);
  }
  EXPECT_EQ(store.files["estadisticas.ini.bak"], "; second incident\n[dato3]\nsol1=37\n");
  EXPECT_EQ(store.files["estadisticas.ini.bak.2"], "first incident");
  EXPECT_EQ(store.files.count("estadisticas.ini.bak.3"), 0u);
  EXPECT_EQ(store.reports.size(), 1u);
}

// Copies never stop a save: with all nine there, a tenth hand edit keeps its copy, the oldest goes and the
// save is written, edit after edit.
TEST(IniFileCopies, WithEveryCopyThereTheOldestGoes) {
  rt::MemoryStore store;
  // Fills each place with the newest edit first: place 1 gets "edit 9" and place 9 gets "edit 1".
  for (int n = 1; n <= rt::IniFile::kCopies; ++n)
    store.files[rt::IniFile::copy_name("estadisticas.ini", n)] = "edit " + std::to_string(10 - n);
  for (int edit = 10; edit <= 12; ++edit) {
    // The leading comment makes the file one that does not serialise to itself, so each pass needs
    // a new copy. Three passes push the old ones down three places: "edit 9" goes from place 1 to
    // 4 and "edit 4" from 6 to 9.
    store.files["estadisticas.ini"] = "; edit " + std::to_string(edit) + "\n[dato3]\nsol1=" + std::to_string(edit) + "\n";
    rt::IniFile f(store, "estadisticas.ini");
    f.write_real("dato1", "Score", edit);
    EXPECT_TRUE(f.close()) << edit;
    EXPECT_EQ(rt::IniDocument::parse(store.files["estadisticas.ini"]).read_real("dato1", "Score", 0), edit);
  }
  EXPECT_EQ(store.files["estadisticas.ini.bak"], "; edit 12\n[dato3]\nsol1=12\n");
  EXPECT_EQ(store.files["estadisticas.ini.bak.3"], "; edit 10\n[dato3]\nsol1=10\n");
  EXPECT_EQ(store.files["estadisticas.ini.bak.4"], "edit 9");
  EXPECT_EQ(store.files["estadisticas.ini.bak.9"], "edit 4") << "edits 1 to 3 went, the oldest first";
  EXPECT_EQ(store.files.count("estadisticas.ini.bak.10"), 0u);
  EXPECT_EQ(store.files.size(), 10u) << "the file and nine copies, no more";
}

// Asked for, the file as read is kept whole before the first write, even in the game's own form; an empty
// file, or one kept already as the newest copy, is not copied again.
TEST(IniFileCopies, AWholeCopyIsKeptWhenAsked) {
  // This text serialises to itself, so without the request below no copy would be made.
  const std::string own = "[dato1]\nnombre0=\"A\"\nScore=37\n[dato3]\nsol1=37\n";
  struct Case {
    const char* what;
    std::string file, newest_before;
    bool copied;
  };
  const Case cases[] = {
      {"the game's own form", own, "", true},
      {"kept already", own, own, false},
      {"empty", "", "", false},
  };
  for (const Case& c : cases) {
    rt::MemoryStore store;
    store.files["estadisticas.ini"] = c.file;
    // An empty newest_before means that no earlier copy exists, not that an empty one does.
    if (!c.newest_before.empty()) store.files["estadisticas.ini.bak"] = c.newest_before;
    rt::IniFile f(store, "estadisticas.ini");
    f.keep_whole_copy();
    f.write_real("dato2", "cara", 4);
    EXPECT_TRUE(f.close()) << c.what;
    EXPECT_EQ(store.files.count("estadisticas.ini.bak.2"), 0u) << c.what;
    // The condition covers the whole or-expression: one .bak is expected if it was made now or was
    // there before, and none for the empty file.
    EXPECT_EQ(store.files.count("estadisticas.ini.bak"), c.copied || !c.newest_before.empty() ? 1u : 0u) << c.what;
    if (c.copied) {
      EXPECT_EQ(store.files["estadisticas.ini.bak"], c.file) << c.what;
      EXPECT_EQ(store.reports, std::vector<std::string>{"estadisticas.ini held the save of the player before; kept it as "
                                                        "estadisticas.ini.bak"});
    }
  }
}

// The write side and the read side agree: a save that would grow the file past the limit is refused, and
// the file stays one the next start reads.
TEST(IniFileRefusals, ASaveNeverGrowsTheFilePastTheReadLimit) {
  rt::MemoryStore store;
  std::string text = "[dato3]\nsol1=37\n[x]\n";
  // Stops at most 16 bytes short of the limit. The last line added has at most 11 bytes and starts
  // from more than 16 below, so the text itself still fits.
  for (int k = 0; text.size() + 16 < rt::FileStore::kMaxFileBytes; ++k) text += "k" + std::to_string(k) + "=0\n";
  ASSERT_EQ(rt::IniDocument::parse(text).serialise(), text) << "in the game's own form: no copy is asked for";
  store.files["estadisticas.ini"] = text;
  rt::IniFile f(store, "estadisticas.ini");
  // The new header takes 8 bytes and the first two keys 6 each, 20 in total, which already exceeds
  // the room left.
  for (int n = 1; n <= 113; ++n) f.write_real("dato4", "fa" + std::to_string(n), n);
  EXPECT_FALSE(f.close());
  EXPECT_EQ(store.files["estadisticas.ini"], text);
  EXPECT_EQ(store.files.count("estadisticas.ini.bak"), 0u);
  EXPECT_EQ(store.reports, std::vector<std::string>{"cannot save estadisticas.ini: it would be larger than 16 MiB; "
                                                    "it was left as it is"});
  // The store must still accept the file on loading, since its size has not changed.
  EXPECT_EQ(store.load("estadisticas.ini").status, rt::FileText::Status::Found);
}

TEST(IniFileCopies, WhenNoCopyCanBeKeptTheFileStays) {
  rt::MemoryStore store;
  const std::string text = "; hand made\n[dato3]\nsol1=37\n";
  store.files["estadisticas.ini"] = text;
  // The leading comment means a copy is needed first, and this makes that copy fail. The save must
  // stop there, because going on would replace the only version of the text; the report therefore
  // blames the copy and not the write.
  store.fail_writes = true;
  rt::IniFile f(store, "estadisticas.ini");
  f.write_real("dato1", "Score", 1);
  EXPECT_FALSE(f.close());
  EXPECT_EQ(store.files["estadisticas.ini"], text);
  ASSERT_EQ(store.reports.size(), 1u);
  EXPECT_EQ(store.reports[0], "cannot save estadisticas.ini: no copy of it could be kept (No space left on device); "
                              "it was left as it is");
}

// A file that is there but cannot be read is never taken for a missing one.
TEST(IniFileRefusals, AFileThatCannotBeReadIsNeverReplaced) {
  struct Case {
    const char* what;
    std::function<void(rt::MemoryStore&)> make;
    std::string reason;
  };
  const Case cases[] = {
      {"I/O error", [](rt::MemoryStore& s) { s.unreadable["estadisticas.ini"] = "Input/output error"; },
       "Input/output error"},
      {"too large", [](rt::MemoryStore& s) { s.files["estadisticas.ini"].resize(rt::FileStore::kMaxFileBytes + 1, 'x'); },
       "larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    rt::MemoryStore store;
    store.files["estadisticas.ini"] = "[dato3]\nsol1=37\n";
    c.make(store);
    // Taken after make has run, since the second case changes the file itself.
    const std::string before = store.files["estadisticas.ini"];
    {
      rt::IniFile f(store, "estadisticas.ini");
      EXPECT_EQ(f.read_real("dato1", "Score", 12), 12) << c.what;  // what memory holds stays
      f.write_real("dato1", "Score", 40);
      EXPECT_FALSE(f.close()) << c.what;
    }
    EXPECT_EQ(store.files["estadisticas.ini"], before) << c.what;
    EXPECT_EQ(store.files.count("estadisticas.ini.bak"), 0u) << c.what;
    // One report covers both the failed read and the refused save, so the reason for the read
    // error is carried inside it.
    EXPECT_EQ(store.reports, std::vector<std::string>{"cannot save estadisticas.ini: it could not be read (" + c.reason +
                                                      "); it was left as it is"})
        << c.what;
    // Cleared so that the next check sees only what a plain load reports. With no write pending
    // the message says "cannot read" instead of "cannot save".
    store.reports.clear();
    { rt::IniFile reader(store, "estadisticas.ini"); }
    EXPECT_EQ(store.reports, std::vector<std::string>{"cannot read estadisticas.ini: " + c.reason}) << c.what;
  }
}

// No file exists beforehand, so there is nothing to copy and the failure comes from the write
// itself; the message has no mention of a copy.
TEST(IniFileRefusals, AFailedSaveIsReportedWithItsReason) {
  rt::MemoryStore store;
  store.fail_writes = true;
  rt::IniFile f(store, "estadisticas.ini");
  f.write_real("dato1", "Score", 1);
  EXPECT_FALSE(f.close());
  EXPECT_EQ(store.reports, std::vector<std::string>{"cannot save estadisticas.ini: No space left on device"});
}

}  // namespace
