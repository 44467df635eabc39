// Settings store: round trips of a field tree, missing and refused keys, damaged files, and
// saves that fail part way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/fields/SettingsFixture.h"
#include "toolkit/fields/VekFields.h"
#include "toolkit/fields/VekRegistry.h"

namespace {

using settingstest::ConfigFolder;
using settingstest::fileContents;
using settingstest::Ptr;
using settingstest::Tree;

// One backslash separates the parts in the actual string. The last part names the file and the
// ones before it name folders, giving tarnel/Software/Tarnel.keys below the configuration folder.
constexpr char kKey[] = "Software\\Tarnel";

TEST(VekRegistryTest, SaveAndLoadRestoreEveryField) {
  // Has to exist before the first save or load, because it points XDG_CONFIG_HOME at the private
  // folder.
  ConfigFolder folder;
  Tree tree;
  const std::string saved = tree.snapshot();
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  tree.change();
  // Without this check a change() that altered nothing would let the comparison after the load
  // pass even if the load did nothing.
  ASSERT_NE(tree.snapshot(), saved);
  ASSERT_TRUE(loadRegistry(tree.root, kKey));
  EXPECT_EQ(tree.snapshot(), saved);

  // One readable file for the key path, one section per group, doubles with their bytes.
  const std::string text = fileContents(folder.path + "/tarnel/Software/Tarnel.keys");
  EXPECT_NE(text.find("\n[tarnel]\n\"flag\"=\"true\"\n\"count\"=\"-17\"\n"), std::string::npos)
      << text;
  // A nested group's section carries its full path from the root group, not just its own name.
  EXPECT_NE(text.find("\n[tarnel\\display\\deeper]\n\"inner\"=\"7\"\n"), std::string::npos);
  // The x of position, 1.5, has the bits 0x3FF8000000000000; the file lists its bytes lowest
  // first, so F83F comes last. The six decimals alone would lose values such as the 1e-300 in z.
  // The tab is stored escaped, as a backslash and a t.
  EXPECT_NE(text.find("\"x\"=\"1.500000\\t# 0x000000000000F83F \"\n"), std::string::npos);
}

TEST(VekRegistryTest, MissingKeysChangeNothing) {
  ConfigFolder folder;
  Tree tree;
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  tree.change();
  const std::string changed = tree.snapshot();
  // Neither path has a store file: "Other" was never saved, and "Software" exists only as the
  // folder around Tarnel.keys.
  EXPECT_FALSE(loadRegistry(tree.root, "Software\\Other"));
  EXPECT_FALSE(loadRegistry(tree.root, "Software"));
  EXPECT_EQ(tree.snapshot(), changed);

  // A root group of another name finds no key below the key path: opened, nothing read.
  static_cast<VekFields&>(*tree.root).name = "renamed";
  // The result tells whether the store could be opened, not whether any field found a value in it.
  EXPECT_TRUE(loadRegistry(tree.root, kKey));
  EXPECT_EQ(tree.snapshot(), changed);
}

TEST(VekRegistryTest, FieldsAddedOrRemovedSinceTheSave) {
  ConfigFolder folder;
  {
    // Plays the earlier program, with one more field and a longer enum. The scope ends its tree
    // before the newer one is built, so only the file connects the two.
    Tree old;
    int gone = 3;
    static_cast<VekFields&>(*old.root).addInt(gone, "gone");
    old.shape = 3;  // "Torus", a name the newer program no longer has
    ASSERT_TRUE(saveRegistry(old.root, kKey));
  }
  Tree tree;
  // Moves the values away from the saved ones: count becomes 99 and inner -1, so finding -17 and 7
  // later proves they were read.
  tree.change();
  int added = 42;
  auto& root = static_cast<VekFields&>(*tree.root);
  // New fields go to the end, so shape keeps index 7 for the replacement below: flag is 0, count
  // 1, and so on up to label at 6.
  root.addInt(added, "added");
  // The newer enum knows three shapes only.
  root.children[7] =
      Ptr(new VekFields::VekFieldEnum(tree.shape, 3, settingstest::kShapes, "shape"));
  ASSERT_TRUE(loadRegistry(tree.root, kKey));
  EXPECT_EQ(added, 42) << "a field the store does not know keeps its value";
  // The stored name "Torus" is not among the first three shapes, so the 0 set by change() stays.
  EXPECT_EQ(tree.shape, 0) << "an enum name the field no longer has changes nothing";
  EXPECT_EQ(tree.count, -17);
  EXPECT_EQ(tree.inner, 7);

  // Saving again keeps the value of the removed field, as the registry keeps unknown values.
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  // "gone" has no field in this tree, so it can only be in the file if the save merged its values
  // into the stored ones.
  const std::string text = fileContents(folder.path + "/tarnel/Software/Tarnel.keys");
  EXPECT_NE(text.find("\"gone\"=\"3\""), std::string::npos);
  EXPECT_NE(text.find("\"added\"=\"42\""), std::string::npos);
}

TEST(VekRegistryTest, ValuesOfAnyBytesAndLength) {
  ConfigFolder folder;
  std::string awkward;
  for (int c = 0; c < 256; ++c) awkward += static_cast<char>(c);
  // Takes in bytes 0 to 199, among them the zero byte, line ends, the quote and the backslash, and
  // adds blanks and a tab at the end that a trimming reader would lose.
  awkward = "\"quoted\" \\ " + awkward.substr(0, 200) + " \t ";
  const std::vector<std::string> values = {awkward,
                                           std::string(),
                                           std::string(1, '\0'),
                                           "a\nb\r\nc",
                                           "ends in a carriage return\r",
                                           std::string(255, 'x'),
                                           std::string(256, 'x'),
                                           std::string(5000, 'y') + "\r\n",
                                           "\xff\xfe trailing  "};
  for (const std::string& value : values) {
    // The field works on this copy, so value stays untouched for the comparison.
    std::string text = value;
    auto* group = new VekFields("tarnel");
    const Ptr root(group);
    group->addString(text, "text");
    ASSERT_TRUE(saveRegistry(root, kKey));
    // Differs from every value in the list, so a load that leaves the field alone fails the
    // comparison, even for the empty string.
    text = "before";
    ASSERT_TRUE(loadRegistry(root, kKey));
    EXPECT_EQ(text, value) << "length " << value.size();
  }

  // A large double writes a text of more than 300 bytes; it comes back bit for bit.
  double position = 1e300;
  auto* group = new VekFields("tarnel");
  const Ptr root(group);
  group->addDouble(position, "x");
  // Makes sure the case is really a long one: 1e300 written with six decimals has 301 digits
  // before the point.
  ASSERT_GT(group->children[0]->text().size(), 255u);
  ASSERT_TRUE(saveRegistry(root, kKey));
  position = 0.0;
  ASSERT_TRUE(loadRegistry(root, kKey));
  // Exact comparison on purpose: the value must come back from its stored bytes, not from rounded
  // decimals.
  EXPECT_EQ(position, 1e300);
}

TEST(VekRegistryTest, NamesThatCouldLeaveTheFolderAreRefused) {
  ConfigFolder folder;
  int value = 5;
  // Besides "." and "..", the list has empty parts (a leading or trailing separator, or no text at
  // all), a slash and control characters. One bad part refuses the whole path, for loading as well
  // as saving.
  for (const char* keyPath : {"", "..", "Software\\..\\..\\x", "Software\\", "\\Software", "a/b",
                              "Soft\nware", ".", "Software\\\x7f"}) {
    auto* group = new VekFields("tarnel");
    const Ptr root(group);
    group->addInt(value, "value");
    EXPECT_FALSE(saveRegistry(root, keyPath)) << '"' << keyPath << '"';
    EXPECT_FALSE(loadRegistry(root, keyPath)) << '"' << keyPath << '"';
  }
  // The refusal comes before any folder is made, so not even "tarnel" exists.
  EXPECT_TRUE(settingstest::folderEntries(folder.path).empty()) << "nothing was written";

  auto* group = new VekFields("tarnel");
  const Ptr root(group);
  // Every bad name is tried both as a value and as a group. Unlike a bad key path, it does not
  // fail the save: the entry is left out, and a refused group takes its "inner" value with it.
  for (const char* name : {"../up", "..", "a\\b", "", "tab\there"}) {
    group->addInt(value, name);
    auto* sub = new VekFields(name);
    sub->addInt(value, "inner");
    group->add(sub);
  }
  ASSERT_TRUE(saveRegistry(root, kKey));
  EXPECT_EQ(settingstest::folderEntries(folder.path + "/tarnel/Software"),
            std::vector<std::string>{"Tarnel.keys"});
  const std::string text = fileContents(folder.path + "/tarnel/Software/Tarnel.keys");
  EXPECT_EQ(text.find("inner"), std::string::npos) << text;
  // Searches the whole text, so the words "up" and "inner" must not appear in any other line the
  // store writes, comments included.
  EXPECT_EQ(text.find("up"), std::string::npos) << text;

  VekRegistryNote note;
  // The same name rules hold when a key is used directly, without a field tree in between.
  VekRegistryKey key = VekRegistryKey::create(kKey, note);
  EXPECT_FALSE(key.createKey("../x"));
  EXPECT_FALSE(key.setValue("a/b", "1"));
  EXPECT_TRUE(key.setValue("a b", "1")) << "blanks are fine";
  VekRegistryKey reading = VekRegistryKey::open(kKey, note);
  EXPECT_FALSE(reading.setValue("x", "1")) << "a key opened for reading takes no values";
  EXPECT_FALSE(reading.createKey("x"));
}

// Hand edits, damage and truncation: only lines that name a value validly change anything.
TEST(VekRegistryTest, DamagedFilesChangeOnlyWhatTheyNameValidly) {
  ConfigFolder folder;
  Tree tree;
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  const std::string file = folder.path + "/tarnel/Software/Tarnel.keys";
  const std::string whole = fileContents(file);

  // Only two lines take effect: count, in spite of its blanks and carriage return, and the inner
  // that follows the well-formed header. The others fail through text after the closing quote, an
  // unknown escape, a missing quote, an empty name, ".." in a section, a header without its
  // bracket, and a hex escape one digit short.
  settingstest::writeContents(file,
                              "garbage without quotes\n"
                              "[tarnel]\r\n"
                              "  \"count\" = \"123\"  \r\n"
                              "\"flag\"=\"false\" trailing\n"
                              "\"label\"=\"bad escape \\q\"\n"
                              "\"shape\"=\"Box\n"
                              "\"\"=\"empty name\"\n"
                              "[tarnel\\..]\n"
                              "\"inner\"=\"55\"\n"
                              "[tarnel\\display\\deeper\n"
                              "\"inner\"=\"66\"\n"
                              "[tarnel\\display\\deeper]\n"
                              "\"inner\"=\"77\"\n"
                              "\"ratio\"=\"\\x4\"\n");
  Tree edited;
  ASSERT_TRUE(loadRegistry(edited.root, kKey));
  EXPECT_EQ(edited.count, 123);
  EXPECT_EQ(edited.inner, 77);
  // The expected result is a default tree with just those two values changed, so the snapshots
  // also show that flag, label, shape and ratio kept their defaults.
  Tree untouched;
  untouched.count = 123;
  untouched.inner = 77;
  EXPECT_EQ(edited.snapshot(), untouched.snapshot());

  // Cut the saved file at every length: each field holds its old value or the saved one.
  Tree saved;
  Tree other;
  other.change();
  const std::string changed = other.snapshot();
  // Runs up to and including the full length, so the last round reads the complete file. A cut may
  // leave some fields loaded and others not, but never a field with half a value.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    settingstest::writeContents(file, whole.substr(0, length));
    Tree cut;
    cut.change();
    VekRegistryNote note;
    // A cut file, even an empty one, still counts as loaded; the damage is reported through the
    // note only.
    ASSERT_TRUE(loadRegistry(cut.root, kKey, note));
    // Only the last line end may go unnoticed: nothing is lost without it.
    EXPECT_EQ(note.damaged, length + 1 < whole.size()) << length << ": " << note.problem;
    EXPECT_TRUE(cut.count == saved.count || cut.count == other.count) << length;
    EXPECT_TRUE(cut.label == saved.label || cut.label == other.label) << length;
    // The last matrix entry stands for the others: 1.6 when loaded, -1/18 when left alone.
    EXPECT_TRUE(cut.matrix[15] == saved.matrix[15] || cut.matrix[15] == other.matrix[15]);
    if (length == whole.size()) {
      EXPECT_EQ(cut.snapshot(), saved.snapshot());
    }
    if (length == 0) {
      EXPECT_EQ(cut.snapshot(), changed);
    }
  }
}

TEST(VekRegistryTest, AFailedSaveLeavesTheOldSettings) {
  ConfigFolder folder;
  Tree tree;
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  const std::string folderPath = folder.path + "/tarnel/Software";
  const std::string before = fileContents(folderPath + "/Tarnel.keys");
  tree.change();
  VekRegistryNote note;
  {
    // The disk fills up in the middle of the new file.
    settingstest::FileSizeLimit limit(before.size() / 2);
    // The limit applies to the whole process, so it is confined to this block; the writes further
    // down need it lifted.
    EXPECT_FALSE(saveRegistry(tree.root, kKey, note));
  }
  EXPECT_EQ(note.file, folderPath + "/Tarnel.keys");
  // The text in brackets is the system's message for EFBIG, which a write past the limit gives
  // once its signal is ignored.
  EXPECT_EQ(note.problem, "cannot be written (File too large)");
  // The old store keeps its bytes because the new content goes to another file first, and that
  // file never got complete.
  EXPECT_EQ(fileContents(folderPath + "/Tarnel.keys"), before);
  EXPECT_EQ(settingstest::folderEntries(folderPath), std::vector<std::string>{"Tarnel.keys"})
      << "the unfinished file is removed";

  // A folder that cannot be made: the place of the key path's folder is taken by a file.
  settingstest::writeContents(folder.path + "/tarnel/Blocked", "a file");
  // This key path needs a folder at tarnel/Blocked, where a plain file now stands, so making it
  // fails with ENOTDIR.
  EXPECT_FALSE(saveRegistry(tree.root, "Blocked\\Tarnel", note));
  EXPECT_EQ(note.problem, "cannot be written (Not a directory)");

  Tree loaded;
  // Starts from changed values so that the defaults, saved before the first change(), can only
  // come from the store.
  loaded.change();
  ASSERT_TRUE(loadRegistry(loaded.root, kKey));
  EXPECT_EQ(loaded.snapshot(), Tree().snapshot());
}

// A store that is no whole store (garbage, a file cut short, a hand edit gone wrong) gives what
// it names validly and says where it is damaged; the save keeps its bytes beside the new store,
// never over an earlier copy, and the new store is whole.
TEST(VekRegistryTest, DamagedStoresAreKeptBesideTheNewOne) {
  ConfigFolder folder;
  Tree tree;
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  const std::string file = folder.path + "/tarnel/Software/Tarnel.keys";
  const std::string whole = fileContents(file);
  const std::size_t countLine = whole.find("\"count\"");
  ASSERT_NE(countLine, std::string::npos);
  // The literal is split after \x7f because the E that follows would be read as another hex digit.
  // It contains zero bytes, so the string below is built with an explicit length that drops just
  // the terminating zero.
  const char garbage[] =
      "\x7f"
      "ELF\x02\x01\0\0\xff\xfe\n[tarnel]\n\"count\"=\"5\"\n";
  struct Case {
    const char* name;
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {"garbage", std::string(garbage, sizeof garbage - 1),
       "is damaged (line 1 is no key, value or comment)"},
      {"cut in a line", whole.substr(0, countLine + 5),
       "is damaged (line 6 is no key, value or comment)"},
      {"cut at a line end", whole.substr(0, whole.find('\n', countLine) + 1),
       "is damaged (it ends before its closing line)"},
      {"empty", "", "is damaged (it ends before its closing line)"},
      {"a line after the end", whole + "\"count\"=\"5\"\n",
       "is damaged (it ends before its closing line)"},
  };
  std::vector<std::string> kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settingstest::writeContents(file, c.text);
    Tree loaded;
    VekRegistryNote note;
    // Damage does not make the load fail; the caller learns of it from the note.
    EXPECT_TRUE(loadRegistry(loaded.root, kKey, note));
    EXPECT_TRUE(note.damaged);
    EXPECT_EQ(note.file, file);
    EXPECT_EQ(note.problem, c.problem);
    // The first copy ends in ".damaged" and later ones are numbered from 2: with one copy kept the
    // next is ".damaged.2", then ".damaged.3".
    const std::string keptAs =
        file + ".damaged" + (kept.empty() ? "" : "." + std::to_string(kept.size() + 1));
    EXPECT_EQ(note.keptAs, keptAs) << "the next save keeps it there";

    // None of the damaged texts holds this value, so reading 11 back shows that the new store was
    // used.
    loaded.count = 11;
    ASSERT_TRUE(saveRegistry(loaded.root, kKey, note));
    EXPECT_EQ(note.keptAs, keptAs);
    EXPECT_EQ(fileContents(keptAs), c.text);
    kept.push_back(keptAs);
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(fileContents(kept[i]), cases[i].text) << "an earlier copy stays as it was";
    }
    Tree reloaded;
    // The same note has been through a load and a save already, so its earlier findings must be
    // gone after this one.
    ASSERT_TRUE(loadRegistry(reloaded.root, kKey, note));
    EXPECT_FALSE(note.damaged) << note.problem;
    EXPECT_EQ(note.problem, "");
    EXPECT_EQ(reloaded.count, 11);
  }
  // A whole store is saved without a copy.
  Tree again;
  VekRegistryNote note;
  ASSERT_TRUE(saveRegistry(again.root, kKey, note));
  EXPECT_EQ(note.keptAs, "");
  // The five copies and the store itself: six entries, with no leftover from any save.
  EXPECT_EQ(settingstest::folderEntries(folder.path + "/tarnel/Software").size(), kept.size() + 1);
}

// A store that cannot be read is neither read nor replaced: a folder in its place, a FIFO (not
// waited on), one too large. A read-only store, told by its mode bits as root may write
// anything, is read and left as it is.
TEST(VekRegistryTest, StoresThatCannotServeAreLeftAlone) {
  ConfigFolder folder;
  Tree tree;
  ASSERT_TRUE(saveRegistry(tree.root, kKey));
  const std::string file = folder.path + "/tarnel/Software/Tarnel.keys";
  const std::string whole = fileContents(file);
  struct Case {
    const char* name;
    // Puts the obstacle at the store's path, which must be free by then. An ASSERT_ that fails
    // inside returns from the lambda only.
    std::function<void()> make;
    bool loads;
    std::string loadProblem;
    std::string saveProblem;
  };
  const Case cases[] = {
      {"folder", [&] { ASSERT_EQ(mkdir(file.c_str(), 0700), 0); }, false, "is a directory",
       "is a directory"},
      {"fifo", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, false, "is not a regular file",
       "is not a regular file"},
      {"too large",
       [&] {
         settingstest::writeContents(file, whole);
         // Lengthens the file to one byte over the limit without writing the data, as truncate
         // fills the gap with zeros.
         ASSERT_EQ(truncate(file.c_str(), settingsFileLimit + 1), 0);
       },
       false, "is larger than 16 MB", "is larger than 16 MB"},
      {"read-only",
       [&] {
         settingstest::writeContents(file, whole);
         ASSERT_EQ(chmod(file.c_str(), 0444), 0);
       },
       true, "", "is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the round before left, be it a folder, a FIFO or a file; in the first round it
    // is the store saved above.
    std::filesystem::remove_all(file);
    c.make();
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    Tree loaded;
    loaded.change();
    VekRegistryNote note;
    EXPECT_EQ(loadRegistry(loaded.root, kKey, note), c.loads);
    EXPECT_EQ(note.problem, c.loadProblem);
    // loaded starts at 99 and tree holds -17, so they agree exactly when the store was read.
    EXPECT_EQ(loaded.count == tree.count, c.loads);
    EXPECT_FALSE(saveRegistry(loaded.root, kKey, note));
    EXPECT_EQ(note.problem, c.saveProblem);
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // An unchanged mode and inode show that nothing was renamed over the entry, which a comparison
    // of contents could not tell and which works for the folder and the FIFO too.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file is still there";
    // Neither an unfinished file nor a ".damaged" copy may appear: a refused store is not treated
    // as a damaged one.
    EXPECT_EQ(settingstest::folderEntries(folder.path + "/tarnel/Software"),
              std::vector<std::string>{"Tarnel.keys"});
  }
}

TEST(VekRegistryTest, TheFolderFollowsTheXdgRules) {
  ConfigFolder folder;
  const std::string home = folder.path + "/home";
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because the setenv that follows may invalidate the pointer getenv returned.
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  Tree tree;
  // Both values count as not set, so the store goes to .config below HOME. That home does not
  // exist yet, and the save has to make the whole chain of folders.
  for (const char* xdg : {"", "relative/config"}) {
    setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_TRUE(saveRegistry(tree.root, kKey)) << '"' << xdg << '"';
  }
  // With the variable gone the load finds what was saved above, so the empty, relative and missing
  // settings lead to one place. The fixture still restores the variable's former value at the end.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(loadRegistry(tree.root, kKey));
  struct stat status {};
  ASSERT_EQ(stat((home + "/.config/tarnel/Software/Tarnel.keys").c_str(), &status), 0);
  ASSERT_EQ(stat((home + "/.config/tarnel").c_str(), &status), 0);
  // The mask removes the file type bits and leaves the permissions: full access for the owner,
  // none for others.
  EXPECT_EQ(status.st_mode & 0777, 0700u) << "the store's folders are private";
  EXPECT_FALSE(std::filesystem::exists("relative")) << "a relative XDG_CONFIG_HOME is ignored";
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
