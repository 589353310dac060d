#pragma once

// Preset files for the preset fuzz targets: half of the inputs are taken as
// the file itself, the other half edit a good preset of the test component
// (so that the parser gets past the first bytes and the loader's later steps
// are reached). The file lives in the temporary folder for the whole run.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/presets/preset_writer.h"
#include "shared/fixtures.h"

namespace hv1::fuzz {

inline const std::string& good_preset()
{
    static const std::string text = [] {
        test::component_fixture f;
        f.component->set_gain(0.5f);
        return compose_preset(*f.component);
    }();
    return text;
}

// Each edit takes three input bytes: a position (two bytes, scaled to the
// text), and a byte that replaces, inserts or removes there.
inline std::string preset_text(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || (data[0] & 1) == 0)
        return std::string(reinterpret_cast<const char*>(data), size);
    std::string text = good_preset();
    for (std::size_t i = 1; i + 2 < size && !text.empty(); i += 3) {
        const std::size_t at = ((std::size_t{data[i]} << 8) | data[i + 1]) * text.size() / 65536;
        const char byte = static_cast<char>(data[i + 2]);
        switch (data[i + 2] % 3) {
        case 0:
            text[at] = byte;
            break;
        case 1:
            text.insert(at, 1, byte);
            break;
        default:
            text.erase(at, 1);
            break;
        }
    }
    return text;
}

// Writes the text to this process's preset file and returns its path.
inline std::string preset_file(const std::string& text)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("velmora-fuzz-preset-" + std::to_string(::getpid()) + ".json"))
            .string();
    static const struct remover {
        ~remover() { std::remove(path.c_str()); }
    } remove_at_exit;
    // A new file each time: rewriting a truncated one makes some file
    // systems flush it to disk on close.
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        std::abort();
    return path;
}

} // namespace hv1::fuzz
