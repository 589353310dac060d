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
    std::ranges::sort(names);
    return names;
}

class PresetSave : public test::preset_test {
protected:
    test::component_fixture f;
    preset_manager presets{f.component};
};

TEST_F(PresetSave, TheFolderLivesInTheCommonFolderAndStaysForTheProcess)
{
    const std::string folder = presets.get_preset_folder();
    EXPECT_EQ(folder, preset_folder().string());
    EXPECT_TRUE(fs::is_directory(folder));

    const std::string home = std::getenv("HOME");
    ::setenv("HOME", "/nonexistent-home", 1);
    EXPECT_EQ(presets.get_preset_folder(), folder);
    ::setenv("HOME", home.c_str(), 1);

    EXPECT_EQ(presets.get_preset_path("Warm"), folder + "/Warm.json");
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
    EXPECT_EQ(presets.save_preset("Warm", false), preset_manager::preset_exists);
    EXPECT_EQ(read_text(file), first);

    EXPECT_EQ(presets.save_preset("Warm", true), preset_manager::preset_saved);
    EXPECT_EQ(read_text(file), compose_preset(*f.component));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Warm.json"});
}

TEST_F(PresetSave, NamesThatAreNoFileNamesWriteNothing)
{
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("../Escaped"), std::string("x.json"), std::string("a\0b", 3)})
        EXPECT_EQ(presets.save_preset(name, true), preset_manager::preset_not_written) << name;
    EXPECT_TRUE(folder_entries().empty());
    EXPECT_FALSE(fs::exists(preset_folder().parent_path() / "Escaped.json"));
}

// A disk that fills up half-way through the file.
ssize_t write_half_then_fail(int fd, const void* data, std::size_t size)
{
    const ssize_t written = ::write(fd, data, size / 2);
    if (written <= 0)
        return written;
    errno = ENOSPC;
    return -1;
}

// A write that takes at most 1000 bytes at a time.
ssize_t write_in_small_pieces(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, std::min<std::size_t>(size, 1000));
}

TEST_F(PresetSave, AFailedWriteKeepsTheOldPreset)
{
    const fs::path file = preset_folder() / "Warm.json";
    ASSERT_EQ(presets.save_preset("Warm", false), preset_manager::preset_saved);
    const std::string old = read_text(file);

    f.component->set_gain(0.5f);
    preset_manager failing(f.component, write_half_then_fail);
    EXPECT_EQ(failing.save_preset("Warm", true), preset_manager::preset_not_written);
    EXPECT_EQ(failing.save_preset("New", false), preset_manager::preset_not_written);
    EXPECT_EQ(read_text(file), old);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Warm.json"}); // no temporary file left
}

TEST_F(PresetSave, ShortWritesStillWriteTheWholeFile)
{
    preset_manager pieces(f.component, write_in_small_pieces);
    ASSERT_EQ(pieces.save_preset("Warm", false), preset_manager::preset_saved);
    EXPECT_EQ(read_text(preset_folder() / "Warm.json"), compose_preset(*f.component));
}

TEST_F(PresetSave, AFolderInThePresetsPlaceIsNotReplaced)
{
    fs::create_directory(preset_folder() / "Taken.json");
    EXPECT_EQ(presets.save_preset("Taken", true), preset_manager::preset_not_written);
    EXPECT_TRUE(fs::is_directory(preset_folder() / "Taken.json"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Taken.json"});
}

TEST_F(PresetSave, AFifoInThePresetsPlaceExistsWithoutBlocking)
{
    ASSERT_EQ(::mkfifo((preset_folder() / "Pipe.json").c_str(), 0600), 0);
    EXPECT_EQ(presets.save_preset("Pipe", false), preset_manager::preset_exists);
    EXPECT_EQ(presets.save_preset("Pipe", true), preset_manager::preset_saved);
    EXPECT_TRUE(fs::is_regular_file(preset_folder() / "Pipe.json"));
}

TEST_F(PresetSave, DeleteRemovesOnlyThatPreset)
{
    ASSERT_EQ(presets.save_preset("Warm", false), preset_manager::preset_saved);
    ASSERT_EQ(presets.save_preset("Cold", false), preset_manager::preset_saved);
    test::write_text(preset_folder().parent_path() / "Outside.json", "{}");

    EXPECT_TRUE(presets.delete_preset("Warm"));
    EXPECT_FALSE(presets.delete_preset("Warm"));
    EXPECT_FALSE(presets.delete_preset("../Outside"));
    EXPECT_TRUE(fs::exists(preset_folder().parent_path() / "Outside.json"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"Cold.json"});
}

TEST_F(PresetSave, AComponentThatIsGoneWritesAndLoadsNothing)
{
    auto component = std::make_shared<test::test_component>();
    preset_manager orphan(component);
    component.reset();
    EXPECT_EQ(orphan.save_preset("Warm", false), preset_manager::preset_not_written);
    EXPECT_FALSE(orphan.load_preset((preset_folder() / "Warm.json").string()));
    EXPECT_TRUE(folder_entries().empty());
}

} // namespace
} // namespace hv1
