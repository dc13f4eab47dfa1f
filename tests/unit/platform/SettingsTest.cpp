/*
 * Maps a registry-style key to an ini file below a configuration folder and checks creating,
 * reading and writing it. The tests change the file behind the store's back with WriteText, which
 * shows that reads go to the disk each time and not to a cached copy. An empty section name stands
 * for the values of the key itself.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/Streams.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

const std::string Key = "Software\\Halvorn\\QWRIGHT";

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The leading Software is dropped, the middle part becomes a folder and the last part names the
// file. An empty configuration folder or a ".." in the key yields an empty name.
TEST(TSettingsStore, KeyMapsToAnIniFileUnderTheConfigurationFolder) {
  EXPECT_EQ(TSettingsStore::FileNameOf("/home/u/.config", Key), "/home/u/.config/Halvorn/QWRIGHT.ini");
  EXPECT_EQ(TSettingsStore::FileNameOf("/home/u/.config/", Key), "/home/u/.config/Halvorn/QWRIGHT.ini");
  EXPECT_EQ(TSettingsStore::FileNameOf("", Key), "");
  EXPECT_EQ(TSettingsStore::FileNameOf("/c", "Software\\..\\x"), "");
}

TEST(TSettingsStore, OpeningCreatesTheFileWhenMissing) {
  test::TTempFolder root;
  // This folder does not exist yet, so opening the store must create the folders as well as the
  // file.
  const std::string config = root.Path() + "/config";
  const TSettingsStore store(config, Key);
  EXPECT_EQ(store.FileName(), config + "/Halvorn/QWRIGHT.ini");
  EXPECT_TRUE(FileExists(store.FileName()));
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", "none"), "none");
}

TEST(TSettingsStore, OpeningKeepsAnExistingFile) {
  test::TTempFolder root;
  const std::string file = root.Path() + "/Halvorn/QWRIGHT.ini";
  std::filesystem::create_directories(root.Path() + "/Halvorn");
  WriteText(file, "RuntimePackagePath=/opt/package\n");
  const TSettingsStore store(root.Path(), Key);
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", ""), "/opt/package");
}

TEST(TSettingsStore, ReadsTheFileAnewOnEveryCall) {
  test::TTempFolder root;
  // Opening the store also makes the folders that WriteText needs, as an ofstream creates none.
  const TSettingsStore store(root.Path(), Key);
  WriteText(store.FileName(), "RuntimePackagePath=/one\n");
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", ""), "/one");
  WriteText(store.FileName(), "RuntimePackagePath=/two\n");
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", ""), "/two");
  std::filesystem::remove(store.FileName());
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", "gone"), "gone");
}

TEST(TSettingsStore, KeysOwnValuesMayStandInASectionNamedAfterIt) {
  test::TTempFolder root;
  const TSettingsStore store(root.Path(), Key);
  // The section matches the key's last part without regard to case; the full key works too, while
  // a foreign section is ignored.
  WriteText(store.FileName(), "[qwright]\nRuntimePackagePath=/short\n");
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", ""), "/short");
  WriteText(store.FileName(), "[Software\\Halvorn\\QWRIGHT]\r\nRuntimePackagePath=/full\r\n");
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", ""), "/full");
  WriteText(store.FileName(), "[Other]\nRuntimePackagePath=/other\n");
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", ""), "");
}

TEST(TSettingsStore, WritesAreReadBack) {
  test::TTempFolder root;
  TSettingsStore store(root.Path(), Key);
  store.WriteString("", "RuntimePackagePath", "/pkg");
  store.WriteString("Sub", "Count", "12");
  // A second store on the same key shows that the values reached the file.
  const TSettingsStore again(root.Path(), Key);
  EXPECT_EQ(again.ReadString("", "RuntimePackagePath", ""), "/pkg");
  EXPECT_EQ(again.ReadInteger("Sub", "Count", 0), 12);
  EXPECT_FALSE(again.ReadBool("Sub", "Missing", false));
}

TEST(TSettingsStore, WithoutAConfigurationFolderEverythingIsDefault) {
  TSettingsStore store("", Key);
  EXPECT_EQ(store.FileName(), "");
  EXPECT_EQ(store.ReadString("", "RuntimePackagePath", "d"), "d");
  // Reads fall back to the default, but a write with nowhere to go must raise rather than be lost
  // silently.
  EXPECT_THROW(store.WriteString("", "RuntimePackagePath", "x"), EIniFileException);
}

}  // namespace
}  // namespace qw
