#include "gui/gui_test_support.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace hv1::gui::test {

void writeResource(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    // Written beside and renamed: tests running in parallel may write the
    // same fixture.
    const std::string path = std::string(HV_GUI_TEST_RESOURCES) + "/" + name;
    const std::string temporary = path + "." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::rename(temporary.c_str(), path.c_str());
}

} // namespace hv1::gui::test
