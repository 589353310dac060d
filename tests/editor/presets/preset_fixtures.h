#pragma once

// A private common folder for the whole test process, alerts answered by the
// test, and the components the preset tests save and load.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/presets/preset_manager.h"
#include "engine/effect_factory.h"
#include "engine/velmora.h"
#include "shared/fixtures.h"
#include "german_locale.h"
#include "shared/iutils.h"

namespace hv1::test {

namespace fs = std::filesystem;

// HOME points into a fresh temporary folder before the first test runs: the
// preset folder is computed once per process and kept.
class temporary_home : public ::testing::Environment {
public:
    static const fs::path& path()
    {
        static const fs::path home = [] {
            std::string pattern = (fs::temp_directory_path() / "velmora-presets-XXXXXX").string();
            const char* made = ::mkdtemp(pattern.data());
            if (made == nullptr)
                std::abort();
            ::setenv("HOME", made, 1);
            return fs::path(made);
        }();
        return home;
    }

    void SetUp() override { path(); }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(path(), ignored);
    }
};

// The folder presets of components named "Velmora" go to.
inline fs::path preset_folder()
{
    return temporary_home::path() / "Halvorn" / "Plugin Presets" / "Velmora";
}

inline std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_text(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Records every alert and answers with the queued answers (the default
// button once the queue is empty).
class recording_presenter : public alert_presenter {
public:
    struct alert {
        std::string title;
        std::string message;
        std::string alternate_button;
    };

    bool present(void*, const std::string& title, const std::string& message, const std::string&,
                 const std::string& alternate_button) override
    {
        alerts.push_back({title, message, alternate_button});
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<alert> alerts;
    std::deque<bool> answers;
};

// The effect with a stand-in view, so that its undo ring records the steps
// of an editor session.
class effect_with_view : public velmora {
public:
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<fake_view>();
        keep_view(view);
        return view;
    }
};

// Every test starts with an empty preset folder and a presenter of its own.
class preset_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        temporary_home::path();
        std::error_code ignored;
        fs::remove_all(preset_folder(), ignored);
        fs::create_directories(preset_folder());
        set_alert_presenter(presenter);
    }

    void TearDown() override { set_alert_presenter(nullptr); }

    // The effect (or a variant of it), initialised, with its view open.
    template <typename Effect = effect_with_view>
    std::shared_ptr<Effect> make_effect()
    {
        auto effect = std::make_shared<Effect>();
        effect->initialize(std::make_shared<recording_host>(effect));
        std::static_pointer_cast<fake_view>(effect->create_view())->opened = true;
        return effect;
    }

    std::shared_ptr<recording_presenter> presenter = std::make_shared<recording_presenter>();
};

} // namespace hv1::test
