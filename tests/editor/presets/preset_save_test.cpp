/*
 * Tests saving and deleting presets through preset_manager. It covers the folder's location,
 * overwriting only when asked, refusing names that are no file names, and keeping the old file
 * when a write fails on a size limit or full disk. It also covers directories, FIFOs and symbolic
 * links in a preset's place, confining delete to the folder, and a component that is gone.
 * folder_entries lists the folder after each action, so tests also prove no temporary or stray
 * file was left behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "editor/presets/preset_manager.h"
#include "editor/presets/preset_writer.h"
#include "preset_fixtures.h"
#include "support/file_size_limit.h"
#include "support/small_tmpfs.h"

namespace hv1 {
namespace {

using test::preset_folder;
using test::read_text;
namespace fs = std::filesystem;

// Everything in the preset folder, hidden files included.
std::vector<std::string> folder_entries()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(preset_folder()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare against literal vectors.
    std::ranges::sort(names);
    return names;
}

class PresetSave : public test::preset_test {
protected:
    // Declared before presets, so the component exists when presets is initialised from it.
    test::component_fixture f;
    preset_manager presets{f.component};
};

TEST_F(PresetSave, TheFolderLivesInTheCommonFolderAndStaysForTheProcess)
{
    const std::string folder = presets.get_preset_folder();
    EXPECT_EQ(folder, preset_folder().string());
    EXPECT_TRUE(fs::is_directory(folder));

    // Pointing HOME elsewhere after the first lookup must not move the folder. The old value is
    // restored so later tests see the real HOME.
    const std::string home = std::getenv("HOME");
    ::setenv("HOME", "/nonexistent-home", 1);
    EXPECT_EQ(presets.get_preset_folder(), folder);
    ::setenv("HOME", home.c_str(), 1);

    EXPECT_EQ(presets.get_preset_path("Warm"), folder + "/Warm.json");
    // A name that is no file name yields an empty path rather than one outside the folder.
    EXPECT_EQ(presets.get_preset_path("a/b"), "");
}

TEST_F(PresetSave, WritesAsksAndOverwrites)
{
    const fs::path file = preset_folder() / "Warm.json";
    f.component->set_gain(0.25f);
    ASSERT_EQ(presets.save_preset("Warm", false), preset_manager::preset_saved);
    const std::string first = compose_preset(*f.component);
    EXPECT_EQ(read_text(file), first);

    f.component->set_gain(-0.25f);
    // Without the overwrite flag, an existing file is reported as preset_exists and left byte for
    // byte as it was.
    EXPECT_EQ(presets.save_preset("Warm", false), preset_manager::preset_exists);
    EXPECT_EQ(read_text(file), first);

    EXPECT_EQ(presets.save_preset("Warm", true), preset_manager::preset_saved);
    EXPECT_EQ(read_text(file), compose_preset(*f.component));
    // Overwriting replaced the file in place: the folder holds only Warm.json.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Warm.json"});
}

TEST_F(PresetSave, NamesThatAreNoFileNamesWriteNothing)
{
    // The three-argument string keeps its embedded NUL. Every name here must give
    // preset_not_written.
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("../Escaped"), std::string("x.json"), std::string("a\0b", 3)})
        EXPECT_EQ(presets.save_preset(name, true), preset_manager::preset_not_written) << name;
    EXPECT_TRUE(folder_entries().empty());
    // "../Escaped" must not land in the parent folder either.
    EXPECT_FALSE(fs::exists(preset_folder().parent_path() / "Escaped.json"));
}

TEST_F(PresetSave, AFailedWriteKeepsTheOldPreset)
{
    const fs::path file = preset_folder() / "Warm.json";
    ASSERT_EQ(presets.save_preset("Warm", false), preset_manager::preset_saved);
    const std::string old = read_text(file);

    f.component->set_gain(0.5f);
    {
        // The limit lasts for this scope and is smaller than a preset. Both an overwrite and a new
        // file fail, and afterwards the old text and a single entry remain.
        const test::file_size_limit full_disk(256); // the preset holds more
        EXPECT_EQ(presets.save_preset("Warm", true), preset_manager::preset_not_written);
        EXPECT_EQ(presets.save_preset("New", false), preset_manager::preset_not_written);
    }
    EXPECT_EQ(read_text(file), old);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Warm.json"}); // no temporary file left
}

TEST_F(PresetSave, AFullDiskKeepsTheOldPreset)
{
    // Runs the body on a 512 KiB tmpfs mounted at the preset folder. The first save succeeds, then
    // filler takes the remaining space, so the overwrite must fail.
    const auto run = test::run_on_small_tmpfs(preset_folder().string(), 512 * 1024, [this] {
        const fs::path file = preset_folder() / "Warm.json";
        ASSERT_EQ(presets.save_preset("Warm", false), preset_manager::preset_saved);
        const std::string old = read_text(file);
        ASSERT_TRUE(test::fill_up(preset_folder().string(), "filler", 0));
        f.component->set_gain(0.5f);
        EXPECT_EQ(presets.save_preset("Warm", true), preset_manager::preset_not_written);
        EXPECT_EQ(read_text(file), old);
        // Only the old preset and the filler remain; no partial file is left.
        EXPECT_EQ(folder_entries(), (std::vector<std::string>{"Warm.json", "filler"}));
    });
    if (run == test::tmpfs_run::not_permitted)
        GTEST_SKIP() << "no small file system can be mounted here (needs root): the full disk is left to "
                        "AFailedWriteKeepsTheOldPreset";
    EXPECT_EQ(run, test::tmpfs_run::passed);
}

TEST_F(PresetSave, AFolderInThePresetsPlaceIsNotReplaced)
{
    fs::create_directory(preset_folder() / "Taken.json");
    // Even with overwrite, a directory named like the preset is refused and stays a directory.
    EXPECT_EQ(presets.save_preset("Taken", true), preset_manager::preset_not_written);
    EXPECT_TRUE(fs::is_directory(preset_folder() / "Taken.json"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Taken.json"});
}

TEST_F(PresetSave, AFifoInThePresetsPlaceExistsWithoutBlockingAndStays)
{
    ASSERT_EQ(::mkfifo((preset_folder() / "Pipe.json").c_str(), 0600), 0);
    // The FIFO counts as an existing preset without the save blocking on it. Overwriting is
    // refused and the FIFO stays.
    EXPECT_EQ(presets.save_preset("Pipe", false), preset_manager::preset_exists);
    EXPECT_EQ(presets.save_preset("Pipe", true), preset_manager::preset_not_written);
    EXPECT_TRUE(fs::is_fifo(preset_folder() / "Pipe.json"));
}

TEST_F(PresetSave, ALinkedPresetStaysALinkAndItsFileGetsThePreset)
{
    const fs::path elsewhere = preset_folder().parent_path() / "Elsewhere";
    fs::create_directory(elsewhere);
    test::write_text(elsewhere / "kept.json", "old");
    // A relative link to an existing file, and at 562 an absolute link to a file not yet there.
    // Both count as existing presets.
    fs::create_symlink("../Elsewhere/kept.json", preset_folder() / "Kept.json");
    fs::create_symlink(elsewhere / "new.json", preset_folder() / "New.json"); // names no file yet

    f.component->set_gain(0.25f);
    for (const char* name : {"Kept", "New"}) {
        EXPECT_EQ(presets.save_preset(name, false), preset_manager::preset_exists) << name;
        EXPECT_EQ(presets.save_preset(name, true), preset_manager::preset_saved) << name;
    }
    // After overwriting, both entries are still the same links. The preset text was written to
    // their targets outside the folder.
    EXPECT_EQ(fs::read_symlink(preset_folder() / "Kept.json"), "../Elsewhere/kept.json");
    EXPECT_EQ(fs::read_symlink(preset_folder() / "New.json"), elsewhere / "new.json");
    EXPECT_EQ(read_text(elsewhere / "kept.json"), compose_preset(*f.component));
    EXPECT_EQ(read_text(elsewhere / "new.json"), compose_preset(*f.component));
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"Kept.json", "New.json"}));
    fs::remove_all(elsewhere);
}

TEST_F(PresetSave, DeleteRemovesOnlyThatPreset)
{
    ASSERT_EQ(presets.save_preset("Warm", false), preset_manager::preset_saved);
    ASSERT_EQ(presets.save_preset("Cold", false), preset_manager::preset_saved);
    test::write_text(preset_folder().parent_path() / "Outside.json", "{}");

    EXPECT_TRUE(presets.delete_preset("Warm"));
    // The second delete finds nothing. "../Outside" is refused and the file beside the folder
    // survives.
    EXPECT_FALSE(presets.delete_preset("Warm"));
    EXPECT_FALSE(presets.delete_preset("../Outside"));
    EXPECT_TRUE(fs::exists(preset_folder().parent_path() / "Outside.json"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Cold.json"});
}

TEST_F(PresetSave, AComponentThatIsGoneWritesAndLoadsNothing)
{
    auto component = std::make_shared<test::test_component>();
    preset_manager orphan(component);
    // After the test's pointer is released, save writes nothing, load returns false and the folder
    // stays empty.
    component.reset();
    EXPECT_EQ(orphan.save_preset("Warm", false), preset_manager::preset_not_written);
    EXPECT_FALSE(orphan.load_preset((preset_folder() / "Warm.json").string()));
    EXPECT_TRUE(folder_entries().empty());
}

} // namespace
} // namespace hv1
