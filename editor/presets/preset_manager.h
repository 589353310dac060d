#pragma once

#include <memory>
#include <string>

#include "shared/icomponent.h"

namespace hv1 {

struct preset_contents;

// Finds the preset folder and reads, writes and deletes the preset files of
// one component. Runs on the editor's thread.
class preset_manager {
public:
    // Results of save_preset.
    static constexpr int preset_saved = 0;
    static constexpr int preset_not_written = 1;
    static constexpr int preset_exists = 2;

    explicit preset_manager(std::weak_ptr<icomponent_v1> component);

    // The common folder + "Plugin Presets" + the component's name, created on
    // the first call and the same for the rest of the process. Empty while
    // there is no common folder or no live component; the next call then
    // tries again.
    std::string get_preset_folder();

    // The file of the named preset; empty without a preset folder.
    std::string get_preset_path(const std::string& name);

    // Whether the component rejects the state stored in the preset file;
    // reason receives its explanation. A file without a usable state is not
    // rejected (loading it will fail instead).
    bool check_preset(const std::string& path, std::string& reason);
    // The same for a file already read (read_preset).
    bool check_preset(const preset_contents& contents, std::string& reason);

    // Resets the component's parameters, sets those the file names, then
    // hands the file's state to the component. True when the state was
    // handed over; on false the component holds what the steps before the
    // failing one gave it (unchanged when the file is unusable or another
    // plug-in's).
    bool load_preset(const std::string& path);
    // The same for a file already read (read_preset): a load that checks
    // first applies the very contents it checked.
    bool load_preset(const preset_contents& contents);

    // Writes the component as the named preset: preset_saved,
    // preset_not_written (also for a name that is no file name in the preset
    // folder), or preset_exists when anything has the file's name and
    // overwrite is false. An existing file is replaced as a whole or not at
    // all, and never when the user may not write it; a link stays and the
    // file it names receives the preset.
    int save_preset(const std::string& name, bool overwrite);

    // Removes the named preset's file; false when there was none to remove
    // or the name is no file name in the preset folder.
    bool delete_preset(const std::string& name);

    // The component the presets are for; empty once it is gone.
    std::shared_ptr<icomponent_v1> component() const { return component_.lock(); }

private:
    std::weak_ptr<icomponent_v1> component_;
};

} // namespace hv1
