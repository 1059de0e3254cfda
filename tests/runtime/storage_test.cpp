// Files on disk: names stay inside the data directory and a failed write never damages the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/sprites.h"
#include "runtime/storage.h"

namespace {

namespace fs = std::filesystem;

// Checks what the store does with real files: which names it accepts, and how a save either
// replaces a file whole or leaves the old one as it was. This fixture gives each disk test a fresh
// temporary folder; a test usually prepares it with plain filesystem calls, acts through the
// store, then looks with plain calls again, so the store is not judged by its own answers alone.
// Many tests also count the other files in the folder, which reveals a temporary file left behind.
// Later tests cover the asset manifest, the default data directory and the store kept in memory.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "velmo-store-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in the string's own buffer, so root can
    // be set only after the call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
  }
  void TearDown() override {
    // A test may have taken away write permission on the folder and ended before giving it back;
    // without that permission its contents could not be removed.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  // Everything in a directory except the listed file: leftovers of a write.
  static int other_files(const fs::path& dir, const std::string& keep) {
    int n = 0;
    // An empty keep matches no name, so the count then covers the whole directory. Folders inside
    // it count as one entry each and are not entered.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != keep) ++n;
    return n;
  }
  // Reads past the store, byte for byte, so its writes are checked independently. A file that
  // cannot be opened gives an empty string.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path root;
};

using DiskStoreTest = TempDir;

constexpr uid_t kNobody = 65534;

// Root writes into read-only directories, so as root `code` runs in a child process as the unprivileged user,
// who is made the owner of `dir` and all in it; otherwise it runs here. Its answer, or none when the child could
// not drop to that user or did not end by itself.
std::optional<bool> unprivileged(const fs::path& dir, const std::function<bool()>& code) {
  if (::geteuid() != 0) return code();
  ::lchown(dir.c_str(), kNobody, kNobody);
  // lchown changes a link itself and not what it leads to, so nothing outside the folder changes
  // owner.
  for (const auto& e : fs::recursive_directory_iterator(dir)) ::lchown(e.path().c_str(), kNobody, kNobody);
  const pid_t pid = ::fork();
  // The child leaves through _exit on both paths, so it does not run the exit handlers or flush
  // the buffered output it inherited from the test runner.
  if (pid == 0) {
    // The order matters: groups first, then the group id, then the user id, because a process that
    // has given up root may no longer change its groups. The code 126 stays apart from 0 and 1,
    // which carry the answer.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    ::_exit(code() ? 0 : 1);
  }
  int status = 0;
  // A child ended by a signal fails WIFEXITED, and 126 is above 1. Both give no answer, so neither
  // can pass for a code that returned false.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

TEST_F(DiskStoreTest, CreatesTheDirectoryOnFirstWrite) {
  // Neither a nor velmo exists yet, so the first write has to make two levels of folders.
  rt::DiskStore store((root / "a" / "velmo").string());
  EXPECT_FALSE(store.exists("estadisticas.ini"));
  EXPECT_EQ(store.read("estadisticas.ini"), std::nullopt);
  EXPECT_FALSE(fs::exists(root / "a"));  // reading creates nothing
  ASSERT_TRUE(store.write("estadisticas.ini", "[dato1]\nScore=3\n"));
  EXPECT_TRUE(store.exists("estadisticas.ini"));
  EXPECT_EQ(store.read("estadisticas.ini"), "[dato1]\nScore=3\n");
  EXPECT_EQ(store.path("estadisticas.ini"), (root / "a" / "velmo" / "estadisticas.ini").string());
  EXPECT_EQ(other_files(root / "a" / "velmo", "estadisticas.ini"), 0);
}

TEST_F(DiskStoreTest, ReplacesWholeFilesIncludingBinaryAndEmpty) {
  rt::DiskStore store(root.string());
  // The length is given because the content begins with a zero byte, which would otherwise end the
  // string at once.
  const std::string binary("\0\x01\xff\r\n", 5);
  // The long content goes first: if the next write went over it in place without cutting the file,
  // the old tail would show after the five new bytes.
  ASSERT_TRUE(store.write("f", std::string(100000, 'x')));
  ASSERT_TRUE(store.write("f", binary));
  EXPECT_EQ(store.read("f"), binary);
  ASSERT_TRUE(store.write("f", ""));
  // An empty file is told apart from a missing one: it reads as an empty string, not as nullopt.
  EXPECT_EQ(store.read("f"), "");
  EXPECT_TRUE(store.exists("f"));
}

TEST_F(DiskStoreTest, RefusesNamesThatAreNotPlainFileNames) {
  rt::DiskStore store((root / "data").string());
  // The folder and the file beside it both exist, so "../outside.ini" would reach a real file if
  // the name were simply joined to the path.
  ASSERT_TRUE(fs::create_directory(root / "data"));
  std::ofstream(root / "outside.ini") << "secret";
  // The backslash is refused too, although Linux allows it in a file name. The name with a zero
  // byte is built with its length of 3; passed on as a C string it would be cut to "a" and name a
  // different file.
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "../outside.ini", "a/b", "/etc/passwd", "..\\outside.ini", "a\\b",
                           std::string("a\0b", 3), "sub/"}) {
    EXPECT_FALSE(store.write(name, "x")) << name;
    EXPECT_FALSE(store.exists(name)) << name;
    EXPECT_EQ(store.read(name), std::nullopt) << name;
    EXPECT_EQ(store.path(name), "") << name;
  }
  EXPECT_EQ(slurp(root / "outside.ini"), "secret");
  EXPECT_EQ(other_files(root / "data", ""), 0);
  // Dots inside a name are fine.
  EXPECT_TRUE(store.write("..hidden.ini", "ok"));
  EXPECT_TRUE(store.write("pausa.png", "ok"));
}

TEST_F(DiskStoreTest, ADirectoryIsNotAFile) {
  rt::DiskStore store(root.string());
  fs::create_directory(root / "estadisticas.ini");
  EXPECT_FALSE(store.exists("estadisticas.ini"));
  EXPECT_EQ(store.read("estadisticas.ini"), std::nullopt);
  EXPECT_FALSE(store.write("estadisticas.ini", "x"));  // the rename fails: the temporary file must go
  EXPECT_EQ(other_files(root, "estadisticas.ini"), 0);
}

TEST_F(DiskStoreTest, LeftoverOfAnInterruptedWriteDoesNotDisturb) {
  rt::DiskStore store(root.string());
  ASSERT_TRUE(store.write("estadisticas.ini", "old"));
  // What a crash between creating the temporary file and renaming it leaves behind.
  std::ofstream(root / ".estadisticas.ini.tmp-ABC123") << "half-writ";
  // The half-written text was never renamed to the real name, so the last complete content is what
  // must be read.
  EXPECT_EQ(store.read("estadisticas.ini"), "old");
  ASSERT_TRUE(store.write("estadisticas.ini", "new"));
  EXPECT_EQ(store.read("estadisticas.ini"), "new");
}

// The write is cut off half-way by the file size limit (as a full disk would), whoever runs the test.
TEST_F(DiskStoreTest, WriteCutOffHalfWayKeepsTheOldFileWhole) {
  rt::DiskStore store(root.string());
  const std::string old_content = "[dato1]\nScore=37\n";
  ASSERT_TRUE(store.write("estadisticas.ini", old_content));

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. While it is ignored,
  // the write fails with an ordinary error that the store can handle, so this must come before the
  // limit is lowered.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; with the hard one untouched, any user can raise it again
  // afterwards. Of the 1048576 bytes written below, at most 4096 fit in the file.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, because the limit holds for the whole process and could
  // also cut off a test log that is being written to a file.
  bool ok = store.write("estadisticas.ini", std::string(1 << 20, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(slurp(root / "estadisticas.ini"), old_content);
  EXPECT_EQ(other_files(root, "estadisticas.ini"), 0);
}

TEST_F(DiskStoreTest, ReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  rt::DiskStore store(root.string());
  ASSERT_TRUE(store.write("estadisticas.ini", "old"));
  // Making a temporary file and renaming it both need write permission on the folder, whatever the
  // mode of the file itself. Removing that permission therefore stops the save.
  fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
  // Compared with an optional that holds false, so a child that could give no answer fails the
  // test instead of counting as a refused write.
  EXPECT_EQ(unprivileged(root, [&] { return store.write("estadisticas.ini", "new"); }), std::optional<bool>(false));
  fs::permissions(root, fs::perms::owner_all);
  EXPECT_EQ(slurp(root / "estadisticas.ini"), "old");
  EXPECT_EQ(other_files(root, "estadisticas.ini"), 0);
}

TEST_F(DiskStoreTest, IniFileOnDiskRoundTrips) {
  rt::DiskStore store((root / "velmo").string());
  {
    // The inner block ends this object before the second one opens the file, so the values read
    // below can only have come through the disk.
    rt::IniFile f(store, "estadisticas.ini");
    f.write_string("dato1", "nombre0", "Ñ");
    f.write_real("dato1", "Score", 37);
  }
  rt::IniFile f(store, "estadisticas.ini");
  EXPECT_EQ(f.read_string("dato1", "nombre0", ""), "Ñ");
  EXPECT_EQ(f.read_real("dato1", "Score", 0), 37);
}

// Anything at the name that cannot be read stops the save: the thing there stays as it was.
TEST_F(DiskStoreTest, WhatCannotBeReadIsNeverReplaced) {
  // Each case puts something at the file's name with make, and reason is the exact text the store
  // must give for not reading it.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  // The pipe has no writer, so a plain blocking open for reading would hang the test; the store
  // has to report it instead. The large file is 17 MiB, one above the limit, and gets its size
  // from resize_file without that much data being written.
  const Case cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
      {"pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"too large", [](const fs::path& p) { std::ofstream(p) << "x"; fs::resize_file(p, (17u << 20)); },
       "larger than 16 MiB"},
      {"no read permission",
       [](const fs::path& p) {
         std::ofstream(p) << "[dato3]\nsol1=37\n";
         fs::permissions(p, fs::perms::owner_write);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    fs::path dir = root / c.what;
    fs::create_directory(dir);
    const fs::path file = dir / "estadisticas.ini";
    c.make(file);
    if (std::string(c.what) == "no read permission" && ::access(file.c_str(), R_OK) == 0) continue;  // root reads all
    const auto before = fs::symlink_status(file);
    // Only a regular file has a size to compare; asking for the size of a directory or a pipe may
    // throw.
    const auto size = before.type() == fs::file_type::regular ? fs::file_size(file) : 0;
    rt::DiskStore store(dir.string());
    EXPECT_EQ(store.load("estadisticas.ini").status, rt::FileText::Status::Unreadable) << c.what;
    EXPECT_EQ(store.load("estadisticas.ini").why, c.reason) << c.what;
    {
      // What is there could not be loaded, so saving this one key would lose all the rest. close
      // is called for its result, since a destructor cannot return one.
      rt::IniFile f(store, "estadisticas.ini");
      f.write_real("dato1", "Score", 40);
      EXPECT_FALSE(f.close()) << c.what;
    }
    EXPECT_EQ(fs::symlink_status(file).type(), before.type()) << c.what;
    if (before.type() == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(file), size) << c.what;
    }
    EXPECT_EQ(other_files(dir, "estadisticas.ini"), 0) << c.what;
  }
}

// A temporary file goes only if it belongs to the file being saved, has exactly six characters
// after the dash and is not locked. So .other.ini stays, LONGER1 with its seven characters stays,
// and LIVE00 stays because of its lock.
TEST_F(DiskStoreTest, StaleTemporaryFilesGoAtTheNextSaveButALiveWritersStays) {
  rt::DiskStore store(root.string());
  for (const char* stale : {".estadisticas.ini.tmp-ABC123", ".estadisticas.ini.tmp-zz9zz9"})
    std::ofstream(root / stale) << "half-writ";
  std::ofstream(root / ".other.ini.tmp-ABC123") << "not ours";
  std::ofstream(root / ".estadisticas.ini.tmp-LONGER1") << "not ours";
  const fs::path live = root / ".estadisticas.ini.tmp-LIVE00";
  std::ofstream(live) << "being written";
  // A flock belongs to the open file, not to the process, so the store meets this lock as it would
  // another program's. The descriptor has to stay open until the save is over, because closing it
  // releases the lock.
  int fd = ::open(live.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  ASSERT_TRUE(store.write("estadisticas.ini", "new"));
  ::close(fd);
  // Collected in a set because a directory is listed in no particular order.
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(root)) left.insert(e.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"estadisticas.ini", ".other.ini.tmp-ABC123", ".estadisticas.ini.tmp-LONGER1",
                                         ".estadisticas.ini.tmp-LIVE00"}));
}

TEST_F(DiskStoreTest, AReplacedFileKeepsItsModeAndANewOneIsPrivate) {
  rt::DiskStore store(root.string());
  ASSERT_TRUE(store.write("estadisticas.ini", "one"));
  EXPECT_EQ(fs::status(root / "estadisticas.ini").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A save puts a new file in the old one's place, so the mode has to be carried over: without
  // that, a file set to 0644 would come back as 0600.
  for (fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0600)}) {
    fs::permissions(root / "estadisticas.ini", mode);
    ASSERT_TRUE(store.write("estadisticas.ini", "again"));
    EXPECT_EQ(fs::status(root / "estadisticas.ini").permissions(), mode);
  }
}

// A player who keeps the save elsewhere and links to it keeps the link; the file it leads to is replaced
// from its own folder, so the rename stays atomic. A link that leads to no file, or to another user's, is
// never written through: the save is refused and nothing is made or changed.
TEST_F(DiskStoreTest, ASymbolicLinkIsWrittenThroughOnlyToThePlayersOwnFile) {
  // The refusal is the exact text save returns, and an empty one means that the file behind the
  // link was replaced.
  struct Case {
    const char* what;
    std::string link;  // relative to the data folder
    bool target_exists;
    uid_t owner;         // of the target, when root runs the tests
    std::string refusal;  // "" when written through
  };
  const std::string target = (root / "elsewhere" / "mine.ini").string();
  // A relative link is followed from the folder that holds it, not from the current one. The
  // dangling case shows this in its message, where the link's text is joined to the data folder
  // with the ".." still in it.
  const Case cases[] = {
      {"absolute", target, true, 0, ""},
      {"relative", "../elsewhere/mine.ini", true, 0, ""},
      {"dangling", "../elsewhere/mine.ini", false, 0,
       "it is a link to " + (root / "data").string() + "/../elsewhere/mine.ini, which is not there"},
      {"another user's", target, true, 65534, "it is a link to " + target + ", a file of another user"},
  };
  for (const Case& c : cases) {
    // Only root can give a file to another user, so other users skip this case.
    if (c.owner != 0 && ::geteuid() != 0) continue;
    // Starts each case from nothing, as the one before left a link and perhaps a target file with
    // its own owner.
    fs::remove_all(root / "data");
    fs::remove_all(root / "elsewhere");
    fs::create_directories(root / "data");
    fs::create_directories(root / "elsewhere");
    const std::string before = "[dato3]\nsol1=37\n";
    if (c.target_exists) std::ofstream(root / "elsewhere" / "mine.ini") << before;
    if (c.owner != 0) {
      ASSERT_EQ(::chown(target.c_str(), c.owner, c.owner), 0);
    }
    fs::create_symlink(c.link, root / "data" / "estadisticas.ini");
    rt::DiskStore store((root / "data").string());
    EXPECT_EQ(store.save("estadisticas.ini", "[dato1]\nScore=40\n"), c.refusal) << c.what;
    EXPECT_TRUE(fs::is_symlink(root / "data" / "estadisticas.ini")) << c.what;
    if (c.refusal.empty()) {
      EXPECT_EQ(slurp(target), "[dato1]\nScore=40\n") << c.what;
    } else {
      // For the dangling link this shows that the refused save did not create the missing file at
      // its far end.
      EXPECT_EQ(fs::exists(target), c.target_exists) << c.what;
      if (c.target_exists) {
        EXPECT_EQ(slurp(target), before) << c.what;
      }
    }
    // The temporary file for a linked save is made beside the target, so both folders are searched
    // for leftovers.
    EXPECT_EQ(other_files(root / "data", "estadisticas.ini"), 0) << c.what;
    EXPECT_EQ(other_files(root / "elsewhere", "mine.ini"), 0) << c.what;
  }
}

// The pause picture and the copies never follow a link: replace puts the file in the link's place, create
// refuses any name that is taken, and move and remove act on the link itself.
TEST_F(DiskStoreTest, ScratchFilesAndCopiesNeverFollowALink) {
  fs::create_directories(root / "elsewhere");
  std::ofstream(root / "elsewhere" / "theirs") << "theirs";
  // The first link leads to a file and the second to nothing: following the first would overwrite
  // theirs, and following the second would create gone. The last checks of the test look for
  // exactly that.
  fs::create_symlink(root / "elsewhere" / "theirs", root / "pausa.png");
  fs::create_symlink(root / "elsewhere" / "gone", root / "estadisticas.ini.bak");
  rt::DiskStore store(root.string());

  EXPECT_EQ(store.replace("pausa.png", "picture"), "");
  EXPECT_FALSE(fs::is_symlink(root / "pausa.png"));
  EXPECT_EQ(slurp(root / "pausa.png"), "picture");

  // The name is taken even though its link leads nowhere. A check that follows links would find no
  // file and call the name free.
  EXPECT_EQ(store.create("estadisticas.ini.bak", "copy"), "File exists");
  EXPECT_EQ(store.move("estadisticas.ini.bak", "estadisticas.ini.bak.2"), "");
  EXPECT_TRUE(fs::is_symlink(root / "estadisticas.ini.bak.2"));
  EXPECT_EQ(store.create("estadisticas.ini.bak", "copy"), "");
  EXPECT_EQ(slurp(root / "estadisticas.ini.bak"), "copy");
  EXPECT_EQ(store.move("pausa.png", "estadisticas.ini.bak"), "File exists") << "a move never replaces";
  EXPECT_EQ(store.remove("estadisticas.ini.bak.2"), "");
  // Moving or removing a name that does not exist counts as success, so the caller need not look
  // first.
  EXPECT_EQ(store.move("nothing", "at all"), "");
  EXPECT_EQ(store.remove("nothing"), "");

  EXPECT_EQ(slurp(root / "elsewhere" / "theirs"), "theirs");
  EXPECT_FALSE(fs::exists(root / "elsewhere" / "gone"));
  EXPECT_EQ(other_files(root / "elsewhere", "theirs"), 0);
}

// The write side refuses what the read side would: nothing larger than the limit is ever written.
TEST_F(DiskStoreTest, NothingLargerThanTheReadLimitIsWritten) {
  rt::DiskStore store(root.string());
  // Exactly the limit is still accepted, by the save and by the load; one byte more is refused
  // before the old content is touched, as the size check below shows.
  const std::string largest(rt::FileStore::kMaxFileBytes, 'x');
  EXPECT_EQ(store.save("estadisticas.ini", largest), "");
  EXPECT_EQ(store.load("estadisticas.ini").status, rt::FileText::Status::Found);
  EXPECT_EQ(store.save("estadisticas.ini", largest + "x"), "it would be larger than 16 MiB");
  EXPECT_EQ(store.create("other", largest + "x"), "it would be larger than 16 MiB");
  EXPECT_EQ(store.load("estadisticas.ini").text.size(), largest.size());
  // A load can be given a smaller limit of its own, and the reason then names that limit in bytes.
  EXPECT_EQ(store.load("estadisticas.ini", 100).why, "larger than 100 bytes");
}

// One game a data folder: a second lock on it is refused while the first is held, and is free once it goes.
TEST_F(DiskStoreTest, OneLockAFolder) {
  const std::string dir = (root / "made").string();
  {
    // Both locks are taken in the same process, so a kind that counts per process, as fcntl record
    // locks do, would let the second one through. The end of the block releases the first by
    // destroying it.
    rt::FolderLock first(dir);
    EXPECT_TRUE(first.held()) << first.why();
    EXPECT_TRUE(fs::is_directory(dir)) << "a missing folder is made";
    rt::FolderLock second(dir);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.taken_by_another());
    EXPECT_EQ(second.why(), "another game is using " + dir);
  }
  rt::FolderLock again(dir);
  EXPECT_TRUE(again.held());
  EXPECT_TRUE(fs::is_empty(dir)) << "the lock adds no file";
}

TEST_F(DiskStoreTest, ALinkLoopIsAnErrorNotAHang) {
  // Each link names the other, so following them never reaches a file. The first can be made
  // before its target exists, since a link may dangle.
  fs::create_symlink("b", root / "estadisticas.ini");
  fs::create_symlink("estadisticas.ini", root / "b");
  rt::DiskStore store(root.string());
  EXPECT_EQ(store.load("estadisticas.ini").status, rt::FileText::Status::Unreadable);
  EXPECT_EQ(store.save("estadisticas.ini", "x"), "Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(root / "b"));
}

// ---------------------------------------------------------------------------------------------------------------
// The baked asset manifest, read from its folder.

using ManifestTest = TempDir;

TEST_F(ManifestTest, ReadsEveryKindAndResolvesPathsFromItsFolder) {
  fs::create_directory(root / "assets");
  // A sprite line gives name, file, frames, width, height, origin and the box as left, top, right,
  // bottom: sprNota has 3 frames of 40 by 30, its origin at 20,15 and a box from 2,1 to 37,28. The
  // first sound line ends in a carriage return that must not spoil its 180. Lines that do not fit
  // are passed over and the load still succeeds.
  std::ofstream(root / "assets" / "manifest.txt")
      << "# baked\n"
      << "\n"
      << "sprite sprNota sprites/sprNota.png 3 40 30 20 15 2 1 37 28\n"
      << "font fontBotones /usr/share/fonts/truetype/andika/Andika-Bold.ttf 36\n"
      << "sound sndBotones sound/sndBotones.wav 180\r\n"
      << "sprite sprShort a.png 1 2\n"              // too few fields
      << "sprite sprZero a.png 0 10 10 0 0 0 0 9 9\n"  // no frames
      << "sound sndBad b.wav long\n"
      << "sound sndExtra b.wav 10 20\n"
      << "music m m.ogg 3\n";
  rt::AssetManifest m;
  ASSERT_TRUE(m.load((root / "assets" / "manifest.txt").string()));

  const rt::SpriteInfo* s = m.sprite("sprNota");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->file, (root / "assets" / "sprites" / "sprNota.png").string());
  EXPECT_EQ(s->frames, 3);
  EXPECT_EQ(s->width, 40);
  EXPECT_EQ(s->height, 30);
  EXPECT_EQ(s->xorig, 20);
  EXPECT_EQ(s->yorig, 15);
  EXPECT_EQ(s->bbox.left, 2);
  EXPECT_EQ(s->bbox.top, 1);
  EXPECT_EQ(s->bbox.right, 37);
  EXPECT_EQ(s->bbox.bottom, 28);

  ASSERT_NE(m.font("fontBotones"), nullptr);
  EXPECT_EQ(m.font("fontBotones")->file, "/usr/share/fonts/truetype/andika/Andika-Bold.ttf");
  EXPECT_EQ(m.font("fontBotones")->size, 36);
  ASSERT_NE(m.sound("sndBotones"), nullptr);
  EXPECT_EQ(m.sound("sndBotones")->length_ms, 180);
  EXPECT_EQ(m.sound("sndBotones")->file, (root / "assets" / "sound" / "sndBotones.wav").string());

  // The counts also cover the bad lines that are not looked up by name, such as sprZero and
  // sndExtra.
  EXPECT_EQ(m.sprites().size(), 1u);
  EXPECT_EQ(m.fonts().size(), 1u);
  EXPECT_EQ(m.sounds().size(), 1u);
  EXPECT_EQ(m.sprite("sprShort"), nullptr);
  EXPECT_EQ(m.sound("sndBad"), nullptr);
}

// Whatever a file's path looks like, it comes out absolute and normal, as if joined to the manifest's folder.
TEST_F(ManifestTest, FilePathsComeOutAbsoluteAndNormal) {
  fs::create_directories(root / "assets" / "baked");
  const fs::path folder = root / "assets" / "baked";
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"plain", "art/a.png"},        {"up", "../shared/b.png"}, {"here", "./c.png"},
               {"doubled", "art//d.png"},     {"dotted", "art/./e.png"}, {"absolute", "/opt/x/../f.png"},
               {"deep", "a/b/../../g.png"}};
  {
    // The block closes the stream, which puts its buffered lines on disk before the manifest is
    // loaded.
    std::ofstream out(folder / "manifest.txt");
    for (const auto& c : cases) out << "sound " << c.name << " " << c.file << " 10\n";
  }
  rt::AssetManifest m;
  ASSERT_TRUE(m.load((folder / "manifest.txt").string()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file(c.file);
    // Worked out from the text of the path alone, as none of these files exist: "../shared/b.png"
    // seen from assets/baked becomes assets/shared/b.png, and an absolute path ignores the folder.
    const fs::path expected = (file.is_absolute() ? file : folder / file).lexically_normal();
    ASSERT_NE(m.sound(c.name), nullptr);
    EXPECT_EQ(m.sound(c.name)->file, expected.string());
  }

  // A manifest named without a folder is read from the current one.
  const fs::path was = fs::current_path();
  fs::current_path(folder);
  rt::AssetManifest here;
  const bool loaded = here.load("manifest.txt");
  // Restored before the result is asserted. A failed assertion leaves the test at once, and the
  // process would otherwise stay in a folder that is about to be deleted.
  fs::current_path(was);
  ASSERT_TRUE(loaded);
  ASSERT_NE(here.sound("plain"), nullptr);
  EXPECT_EQ(here.sound("plain")->file, (folder / "art" / "a.png").string());
}

TEST_F(ManifestTest, MissingFileLeavesItEmpty) {
  rt::AssetManifest m;
  EXPECT_FALSE(m.load((root / "nope" / "manifest.txt").string()));
  // Linux lets a directory be opened for reading and fails only when data is read, so this is a
  // different case from the missing file above.
  EXPECT_FALSE(m.load(root.string()));  // a directory is not a manifest
  EXPECT_TRUE(m.sprites().empty());
  EXPECT_TRUE(m.fonts().empty());
  EXPECT_TRUE(m.sounds().empty());
}

// ---------------------------------------------------------------------------------------------------------------

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // The text is copied because later changes to the environment may overwrite what getenv points
    // to.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  void set(const char* v) {
    if (v) ::setenv(name_, v, 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgThenHome) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    // nullptr leaves the variable unset, which is tried separately from an empty value; both must
    // fall back to the home folder.
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/ana", "/x/data/velmo"},
      {nullptr, "/home/ana", "/home/ana/.local/share/velmo"},
      {"", "/home/ana", "/home/ana/.local/share/velmo"},
      {"relative/dir", "/home/ana", "/home/ana/.local/share/velmo"},  // XDG: relative values are ignored
  };
  for (const Case& c : cases) {
    xdg.set(c.xdg);
    home.set(c.home);
    EXPECT_EQ(rt::default_data_dir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DefaultDataDir, WithoutHomeStillGivesADirectory) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  xdg.set(nullptr);
  home.set(nullptr);
  std::string dir = rt::default_data_dir();
  // Only the end is checked, since without HOME the part before it depends on the machine and the
  // user.
  EXPECT_TRUE(dir.ends_with("/.local/share/velmo")) << dir;
}

// ---------------------------------------------------------------------------------------------------------------

TEST(MemoryStore, FailingWritesChangeNothing) {
  rt::MemoryStore store;
  ASSERT_TRUE(store.write("estadisticas.ini", "old"));
  store.fail_writes = true;
  EXPECT_FALSE(store.write("estadisticas.ini", "new"));
  EXPECT_EQ(store.read("estadisticas.ini"), "old");
  EXPECT_EQ(store.read("other"), std::nullopt);
  store.fail_writes = false;
  // Writes work again at this point, so the refusal can only come from the name.
  EXPECT_FALSE(store.write("../x", "y"));  // the same names as on disk, so tests catch paths
  // Looks into the map itself, because a refused read would not prove that nothing was stored.
  EXPECT_TRUE(store.files.count("../x") == 0);
}

}  // namespace
